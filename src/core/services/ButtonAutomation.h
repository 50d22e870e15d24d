#pragma once
// Services of the button automation and remote control: the sequence button
// screen frmSequenceShortcuts, its keyboard shortcuts, button timers, the
// buttons waiting for a fade and the button groups of the group submaster
// page.
#include "core/Services.h"

#include <QString>
#include <optional>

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
    // ---- polled by the master tick ----
    // The button timers (every 26th tick).
    virtual void checkTimers() { absent(serviceName); }
    // The buttons waiting for a fade to end (every tick).
    virtual void checkDoneWithFadeDelay() { absent(serviceName); }
    // ---- a playback's fade out ----
    virtual void doneWithFade(bool byPass) {
        (void)byPass;
        absent(serviceName);
    }
    // The button of this sequence file shows how far its fade out is.
    virtual void updateFadeOutText(const QString& file, int percent) {
        (void)file;
        (void)percent;
        absent(serviceName);
    }
    // ---- button groups, for the group submaster page: groups are numbered
    // from 1 on the current page ----
    virtual void pressGoFromSubmaster(int group, int crossfade, float time, int timeOverride) {
        (void)group;
        (void)crossfade;
        (void)time;
        (void)timeOverride;
        absent(serviceName);
    }
    // The sequence of the group's newly highlighted button; no answer
    // without a button screen (the page keeps what it shows).
    virtual std::optional<QString> highlightNextButtonInGroup(int group) {
        (void)group;
        absent(serviceName);
        return std::nullopt;
    }
    virtual std::optional<QString> highlightPreviousButtonInGroup(int group) {
        (void)group;
        absent(serviceName);
        return std::nullopt;
    }
    virtual void adjustCurrentPageGroup(int group, int value) {
        (void)group;
        (void)value;
        absent(serviceName);
    }
    virtual void placeButtonInGroup(int group) {
        (void)group;
        absent(serviceName);
    }
    virtual int returnButtonIndexForGroup(int group) {
        (void)group;
        absent(serviceName);
        return 0;
    }
    virtual void releaseAllOnPage(int button) {
        (void)button;
        absent(serviceName);
    }
};

inline ButtonAutomation& buttonAutomation() {
    return get<ButtonAutomation>();
}

} // namespace services
