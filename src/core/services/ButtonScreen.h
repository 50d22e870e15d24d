#pragma once
// Services of the sequence button screen: its pages and the keys the console
// passes on to it.
#include "core/Services.h"

#include <QString>

namespace services {

class ButtonScreen {
  public:
    static constexpr const char* serviceName = "button screen";
    virtual ~ButtonScreen() = default;

    virtual void loadPageButtons() { absent(serviceName); }
    virtual void pressActivePageButton() { absent(serviceName); }
    virtual void setButtonTimer(bool on) {
        (void)on;
        absent(serviceName);
    }
    virtual void deleteAllPages() { absent(serviceName); }
    virtual void refreshCurrentlyPlaying() { absent(serviceName); }
    // A key the console or a page passes on to the button screen.
    virtual void buttonScreenKey(int key, int shift, bool down) {
        (void)key;
        (void)shift;
        (void)down;
        absent(serviceName);
    }
};

inline ButtonScreen& buttonScreen() {
    return get<ButtonScreen>();
}

} // namespace services
