#pragma once
// Services of the application shell: the top bar and the console mode.
#include "core/Services.h"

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
};

inline AppShell& appShell() {
    return get<AppShell>();
}

} // namespace services
