#pragma once
// The console's codes for mouse buttons, shift states and keys, from Qt's
// events: buttons 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt;
// keys as the console's key codes (letters upper case, F1 = 112, arrows 37..40,
// numeric pad digits 96..105). A special key without a console code is 0.
#include <QKeyEvent>
#include <cstdint>

namespace platform {

// Key codes the console's handlers compare against.
namespace keycode {
constexpr int Backspace = 8, Tab = 9, Enter = 13, Delete = 46;
constexpr int Pause = 19, Escape = 27, Space = 32, End = 35, Insert = 45;
constexpr int Digit0 = 48, Digit9 = 57, Pad0 = 96, Pad9 = 105;
constexpr int F1 = 112;
} // namespace keycode

inline int16_t buttonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

inline int16_t buttonsOf(Qt::MouseButtons b) {
    return int16_t((b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
                   (b & Qt::MiddleButton ? 4 : 0));
}

inline int16_t shiftOf(Qt::KeyboardModifiers m) {
    return int16_t((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                   (m & Qt::AltModifier ? 4 : 0));
}

int keyCodeOf(const QKeyEvent* e);

} // namespace platform
