/*
 * Feeds hand-made Qt key events to `keyCodeOf` and compares each result with the console key code
 * in a table. The events carry a key and modifiers but no text, so the code has to come from those
 * two.
 */
#include "platform/InputCodes.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(InputCodes, KeyEventsGiveTheConsoleKeyCodes) {
    // The keypad modifier matters for digits: `Key_0` gives `Digit0` without it and `Pad0` with
    // it. Shift changes nothing for Z or Escape. Function keys are numbered in sequence, so F10 is
    // `F1 + 9`. A result of 0 means the key has no console code.
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        int code;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, 'A'},
        {Qt::Key_Z, Qt::ShiftModifier, 'Z'},
        {Qt::Key_0, Qt::NoModifier, keycode::Digit0},
        {Qt::Key_9, Qt::NoModifier, keycode::Digit9},
        {Qt::Key_0, Qt::KeypadModifier, keycode::Pad0},
        {Qt::Key_9, Qt::KeypadModifier, keycode::Pad9},
        {Qt::Key_F1, Qt::NoModifier, keycode::F1},
        {Qt::Key_F10, Qt::NoModifier, keycode::F1 + 9},
        {Qt::Key_F12, Qt::NoModifier, keycode::F1 + 11},
        {Qt::Key_Return, Qt::NoModifier, keycode::Enter},
        {Qt::Key_Enter, Qt::KeypadModifier, keycode::Enter},
        {Qt::Key_Backspace, Qt::NoModifier, keycode::Backspace},
        {Qt::Key_Tab, Qt::NoModifier, keycode::Tab},
        {Qt::Key_Delete, Qt::NoModifier, keycode::Delete},
        {Qt::Key_Pause, Qt::NoModifier, keycode::Pause},
        {Qt::Key_Escape, Qt::ShiftModifier, keycode::Escape},
        {Qt::Key_Space, Qt::NoModifier, keycode::Space},
        {Qt::Key_End, Qt::NoModifier, keycode::End},
        {Qt::Key_Insert, Qt::NoModifier, keycode::Insert},
        {Qt::Key_Left, Qt::NoModifier, 37},
        {Qt::Key_Down, Qt::NoModifier, 40},
        // Special keys without a console code must not fold into digits,
        // letters or arrows.
        {Qt::Key_Back, Qt::NoModifier, 0},
        {Qt::Key_Forward, Qt::NoModifier, 0},
        {Qt::Key_Refresh, Qt::NoModifier, 0},
        {Qt::Key_CapsLock, Qt::NoModifier, 0},
        {Qt::Key_F30, Qt::NoModifier, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const QKeyEvent e(QEvent::KeyPress, c.key, c.mods);
        EXPECT_EQ(keyCodeOf(&e), c.code);
    }
}
