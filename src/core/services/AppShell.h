#pragma once
// Services of the application shell: the top bar, the console mode, the
// windows by name and the splash.
#include "core/Services.h"

#include <QRect>
#include <QString>

class QWidget;

namespace services {

class AppShell {
  public:
    static constexpr const char* serviceName = "application shell";
    virtual ~AppShell() = default;

    // Console mode ([InterfaceType] oneConsole).
    virtual bool oneConsole() {
        absent(serviceName);
        return false;
    }
    // Clears the top bar and draws text in bold grey (RGB 128,128,128) at
    // x = 150 twips, y = the bar's inner height - 250 twips.
    virtual void printOnTopBar(const QString& text) {
        (void)text;
        absent(serviceName);
    }
    // frmTop.QuillonControlWing: a MIDI control wing drives the console.
    virtual bool quillonControlWing() {
        absent(serviceName);
        return false;
    }
    virtual void setQuillonControlWing(bool on) {
        (void)on;
        absent(serviceName);
    }
    // Marks the layer button of this layer.
    virtual void changeButtonColors(const QString& layer) {
        (void)layer;
        absent(serviceName);
    }
    // The layer buttons (cmdLayers) follow the stage plot's layers.
    virtual void refreshCurrentLayer() { absent(serviceName); }
    virtual void cmdProgramingMode_Click() { absent(serviceName); }
    // Windows by name (win::): created and hosted in the frame.
    virtual void loadWindow(const QString& name) {
        (void)name;
        absent(serviceName);
    }
    virtual void showWindow(const QString& name) {
        (void)name;
        absent(serviceName);
    }
    // Windows are kept until the program ends; unloading one hides it.
    virtual void unloadWindow(const QString& name) {
        (void)name;
        absent(serviceName);
    }
    // The window of that name, created on first use; nullptr for one the console does not have yet.
    virtual QWidget* windowByName(const QString& name) {
        (void)name;
        absent(serviceName);
        return nullptr;
    }
    // Place of the palette window inside the frame, in twips (docking the console).
    virtual QRect paletteWindowTwips() {
        absent(serviceName);
        return QRect();
    }
    // Place of the top bar inside the frame, in twips (the stage plot sits under it).
    virtual QRect topBarTwips() {
        absent(serviceName);
        return QRect();
    }
    // The splash window's status line (opens the splash), and closing it.
    virtual void splashStatus(const QString& text) {
        (void)text;
        absent(serviceName);
    }
    virtual void closeSplash() { absent(serviceName); }
    // The top bar's software modes and layouts.
    virtual bool dualMode() {
        absent(serviceName);
        return false;
    }
    virtual void programmingMode() { absent(serviceName); }
    virtual void playbackMode() { absent(serviceName); }
    virtual void switchSoftwareMode() { absent(serviceName); }
    virtual void switchMyDualMode() { absent(serviceName); }
    virtual void setProgrammingModeEnabled(bool enable) {
        (void)enable;
        absent(serviceName);
    }
    // The save, patch and delete controls of the top bar, button screen and palette window, and the fog
    // controller's lock.
    virtual void setSaveControlsEnabled(bool enable) {
        (void)enable;
        absent(serviceName);
    }
    // The top bar's blackout button: toggles the grand blackout.
    virtual void cmdBlackOut_Click() { absent(serviceName); }
    // The top bar's master pause: pauses every playback, or resumes them.
    virtual void cmdMasterPause_Click() { absent(serviceName); }
    // frmTop.programingMode: the console is in programming mode.
    virtual bool programingMode() {
        absent(serviceName);
        return false;
    }
    // The previous (forward false) or next view of the stage plot.
    virtual void stepLayer(bool forward) {
        (void)forward;
        absent(serviceName);
    }
    // The view of a wing's view button (by its note).
    virtual void switchLayers(const QString& note) {
        (void)note;
        absent(serviceName);
    }
    // Shows the incoming time code (the top bar's label, or the schedule
    // window's while it follows time code).
    virtual void showTimeCode(const QString& text) {
        (void)text;
        absent(serviceName);
    }
    // The top bar's clock.
    virtual void showTime() { absent(serviceName); }
};

inline AppShell& appShell() {
    return get<AppShell>();
}

} // namespace services
