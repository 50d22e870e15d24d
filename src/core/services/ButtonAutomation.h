#pragma once
// Services of the button automation and remote control: the sequence button
// screen's keyboard shortcuts.
#include "core/Services.h"

namespace services {

class ButtonAutomation {
  public:
    static constexpr const char* serviceName = "button automation and remote control";
    virtual ~ButtonAutomation() = default;

    // frmSequenceShortcuts.Form_KeyDown and Form_KeyUp.
    virtual void shortcutsKeyDown(int keyCode, int shift) {
        (void)keyCode;
        (void)shift;
        absent(serviceName);
    }
    virtual void shortcutsKeyUp(int keyCode, int shift) {
        (void)keyCode;
        (void)shift;
        absent(serviceName);
    }
    // The web remote.
    virtual void stopServer() { absent(serviceName); }
    virtual void updateWebInterface() { absent(serviceName); }
};

inline ButtonAutomation& buttonAutomation() {
    return get<ButtonAutomation>();
}

} // namespace services
