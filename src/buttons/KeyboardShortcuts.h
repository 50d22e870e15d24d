#pragma once
// Keys and MIDI notes bound to the buttons and pages of the button screen:
// the per-show keyboardShortcuts.ini and MIDIShortcuts.ini, each a two-way
// index (trigger -> target per page, target -> trigger per page), the key
// dispatcher that presses buttons from key presses and releases, and the
// control wing's printed labels.
#include <QString>
#include <functional>

namespace buttons {

class ButtonScreenModel;

// "spaceBar" for the space bar, else the character of the key code.
QString keyName(int keyCode);
// The wing's printed label of a note name ("48,33" -> "F::1"), empty for a
// note the wing has no control for.
QString wingLabel(const QString& noteName);
// What a face shows for a note: the wing label with a wing, else the note.
QString returnMidiWingString(const QString& noteName, bool wing);

QString keyboardShortcutsFile();
QString midiShortcutsFile();

// The operations work on the screen's current page.
class KeyboardShortcuts {
  public:
    explicit KeyboardShortcuts(ButtonScreenModel& screen) : m_(screen) {}

    // Page Up and Page Down move the page strip (true: towards later pages).
    std::function<void(bool)> scrollPageButtons = [](bool) {};

    // The console's key filter hands the keys no button or page takes (see
    // bound) to the console's own key commands; these press the buttons.
    void keyDown(int keyCode, int shift);
    void keyUp(int keyCode, int shift);
    bool bound(int keyCode) const;

    // The button the key presses on the current page, empty when none.
    QString returnIfShortcutIsAssigned(const QString& key) const;
    // The target the note presses on the current page, empty when none.
    QString returnIfMidiIsAssigned(const QString& note) const;
    void deleteKeyboardShortcut(const QString& button);
    // Stores note,channel for the target (empty: the current page). latch is
    // the dialog's Latch box, proportional its proportional box.
    void midiAssign(QString& current, const QString& target, const QString& channel, const QString& note,
                    int proportional, bool latch, bool wing);
    // Uses the screen's selectedButtonName as the working name.
    void deleteOldMidiAssignment(const QString& note, const QString& channel, bool sections);

  private:
    ButtonScreenModel& m_;
};

} // namespace buttons
