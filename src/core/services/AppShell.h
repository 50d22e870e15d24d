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
    // The top bar's clock.
    virtual void showTime() { absent(serviceName); }
};

inline AppShell& appShell() {
    return get<AppShell>();
}

} // namespace services
