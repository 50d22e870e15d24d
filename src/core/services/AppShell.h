#pragma once
// Services of the application shell: the top bar, the console mode, the
// windows by name and the splash.
#include "core/Services.h"

#include <QRect>
#include <QString>

class QWidget;

namespace services {

class AbsentAppShell;

class AppShell {
  public:
    using Absent = AbsentAppShell;
    static constexpr const char* serviceName = "application shell";
    virtual ~AppShell() = default;

    // Console mode ([InterfaceType] oneConsole).
    virtual bool oneConsole() = 0;
    // Clears the top bar and draws text in bold grey (RGB 128,128,128) at
    // x = 150 twips, y = the bar's inner height - 250 twips.
    virtual void printOnTopBar(const QString& text) = 0;
    // frmTop.QuillonControlWing: a MIDI control wing drives the console.
    virtual bool quillonControlWing() = 0;
    virtual void setQuillonControlWing(bool on) = 0;
    // Marks the layer button of this layer.
    virtual void changeButtonColors(const QString& layer) = 0;
    // The layer buttons (cmdLayers) follow the stage plot's layers.
    virtual void refreshCurrentLayer() = 0;
    virtual void cmdProgramingMode_Click() = 0;
    // Windows by name (win::): created and hosted in the frame.
    virtual void loadWindow(const QString& name) = 0;
    virtual void showWindow(const QString& name) = 0;
    // Windows are kept until the program ends; unloading one hides it.
    virtual void unloadWindow(const QString& name) = 0;
    // The window of that name, created on first use; nullptr for one the console does not have yet.
    virtual QWidget* windowByName(const QString& name) = 0;
    // Place of the palette window inside the frame, in twips (docking the console).
    virtual QRect paletteWindowTwips() = 0;
    // Place of the top bar inside the frame, in twips (the stage plot sits under it).
    virtual QRect topBarTwips() = 0;
    // The splash window's status line (opens the splash), and closing it.
    virtual void splashStatus(const QString& text) = 0;
    virtual void closeSplash() = 0;
    // The top bar's software modes and layouts.
    virtual bool dualMode() = 0;
    virtual void programmingMode() = 0;
    virtual void playbackMode() = 0;
    virtual void switchSoftwareMode() = 0;
    virtual void switchMyDualMode() = 0;
    virtual void setProgrammingModeEnabled(bool enable) = 0;
    // The save, patch and delete controls of the top bar, button screen and palette window, and the fog
    // controller's lock.
    virtual void setSaveControlsEnabled(bool enable) = 0;
    // The top bar's blackout button: toggles the grand blackout.
    virtual void cmdBlackOut_Click() = 0;
    // The top bar's master pause: pauses every playback, or resumes them.
    virtual void cmdMasterPause_Click() = 0;
    // frmTop.programingMode: the console is in programming mode.
    virtual bool programingMode() = 0;
    // The previous (forward false) or next view of the stage plot.
    virtual void stepLayer(bool forward) = 0;
    // The view of a wing's view button (by its note).
    virtual void switchLayers(const QString& note) = 0;
    // Shows the incoming time code (the top bar's label, or the schedule
    // window's while it follows time code).
    virtual void showTimeCode(const QString& text) = 0;
    // The top bar's clock.
    virtual void showTime() = 0;
    // The sequence wizard: running, and moved on to a page by the palette
    // window when a shape or RGB macro is picked.
    virtual bool sequenceWizardActive() = 0;
    virtual void sequenceWizardStateChange(long state) = 0;
    // ---- the program's reset (core/ShowReset.h) ----
    // The update window idle again: a download in flight ended, its part
    // deleted, the last verified file forgotten.
    virtual void resetShow() = 0;
};

// The application shell absent: what the console answers before installAllSeams()
// and in tests that start below the windows.
class AbsentAppShell : public AppShell {
  public:
    void resetShow() override {}
    bool oneConsole() override { return false; }
    void printOnTopBar(const QString& text) override { (void)text; }
    bool quillonControlWing() override { return false; }
    void setQuillonControlWing(bool on) override { (void)on; }
    void changeButtonColors(const QString& layer) override { (void)layer; }
    void refreshCurrentLayer() override {}
    void cmdProgramingMode_Click() override {}
    void loadWindow(const QString& name) override { (void)name; }
    void showWindow(const QString& name) override { (void)name; }
    void unloadWindow(const QString& name) override { (void)name; }
    QWidget* windowByName(const QString& name) override {
        (void)name;
        return nullptr;
    }
    QRect paletteWindowTwips() override { return QRect(); }
    QRect topBarTwips() override { return QRect(); }
    void splashStatus(const QString& text) override { (void)text; }
    void closeSplash() override {}
    bool dualMode() override { return false; }
    void programmingMode() override {}
    void playbackMode() override {}
    void switchSoftwareMode() override {}
    void switchMyDualMode() override {}
    void setProgrammingModeEnabled(bool enable) override { (void)enable; }
    void setSaveControlsEnabled(bool enable) override { (void)enable; }
    void cmdBlackOut_Click() override {}
    void cmdMasterPause_Click() override {}
    bool programingMode() override { return false; }
    void stepLayer(bool forward) override { (void)forward; }
    void switchLayers(const QString& note) override { (void)note; }
    void showTimeCode(const QString& text) override { (void)text; }
    void showTime() override {}
    bool sequenceWizardActive() override { return false; }
    void sequenceWizardStateChange(long state) override { (void)state; }
};

inline AppShell& appShell() {
    return get<AppShell>();
}

} // namespace services
