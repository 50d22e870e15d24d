/*
 * Turns key presses into presses of the current page's buttons, and keeps key and MIDI note
 * assignments in two ini files of the show folder. A section is named after the key or the
 * "note,channel" pair; in it the page's name gives the button, "PageName" gives a page to open,
 * and "Trigger" plus the button's name gives the press mode. A second section, named after the
 * button, points back to the key or note, so both directions must be changed together. Nothing is
 * cached here: each lookup asks the file again, using the model's current page.
 */
#include "buttons/KeyboardShortcuts.h"

#include "buttons/ButtonFiles.h"
#include "buttons/ButtonScreenModel.h"
#include "core/miscGlobalFunctions.h"
#include "platform/Numeric.h"

#include <QHash>

namespace buttons {

using miscGlobalFunctions::readIniValue;
using miscGlobalFunctions::removeIniKey;
using miscGlobalFunctions::removeIniSection;
using miscGlobalFunctions::writeIniValue;

namespace {

// Maps "note,channel" to a wing label; built once, at the first call.
const QHash<QString, QString>& wingTable() {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        // Notes step by 5 on channel 33: n = 3 gives 48 + 10 = 58, so "58,33" is "F::3".
        for (int n = 1; n <= 8; ++n)
            t.insert(QStringLiteral("%1,33").arg(48 + 5 * (n - 1)), QStringLiteral("F::%1").arg(n));
        // Notes count from 0 and labels from 1, with channel 2 carrying on after 16: "4,1" is
        // "A::5" and "4,2" is "A::21".
        for (int n = 1; n <= 16; ++n) {
            t.insert(QStringLiteral("%1,1").arg(n - 1), QStringLiteral("A::%1").arg(n));
            t.insert(QStringLiteral("%1,2").arg(n - 1), QStringLiteral("A::%1").arg(n + 16));
        }
        t.insert(QStringLiteral("97,1"), QStringLiteral("P::Prev"));
        t.insert(QStringLiteral("104,1"), QStringLiteral("P::Next"));
        t.insert(QStringLiteral("105,1"), QStringLiteral("FV::Prev"));
        t.insert(QStringLiteral("112,1"), QStringLiteral("FV::Next"));
        // Fills the gaps between the Prev and Next notes above: 98 to 103 for P and 106 to 111 for
        // FV, so no entry is overwritten.
        for (int n = 1; n <= 6; ++n) {
            t.insert(QStringLiteral("%1,1").arg(97 + n), QStringLiteral("P::%1").arg(n));
            t.insert(QStringLiteral("%1,1").arg(105 + n), QStringLiteral("FV::%1").arg(n));
        }
        return t;
    }();
    return table;
}

bool endsOn(const QString& tag) {
    return tag.endsWith(QLatin1String("on"));
}

// First comma field, as the stored assignments split a note name.
QString field(const QString& text, int n) {
    // For "60,1" field 1 is "60" and field 2 is "1". Without a comma the whole text is field 1 and
    // field 2 is empty.
    return text.contains(QLatin1Char(',')) ? text.section(QLatin1Char(','), n - 1, n - 1)
           : n == 1                        ? text
                                           : QString();
}

} // namespace

// The result is the section name in the ini file, so changing it would orphan stored shortcuts.
// Code 65 gives "A"; bits above the low 16 are dropped.
QString keyName(int keyCode) {
    if (keyCode == 32) return QStringLiteral("spaceBar");
    return QString(QChar(char16_t(keyCode & 0xFFFF)));
}

QString wingLabel(const QString& noteName) {
    // A note that is not in the table gives an empty string, also through returnMidiWingString
    // with wing set.
    return wingTable().value(noteName.trimmed());
}

QString returnMidiWingString(const QString& noteName, bool wing) {
    return wing ? wingLabel(noteName) : noteName;
}

QString keyboardShortcutsFile() {
    return showFolder() + QStringLiteral("/keyboardShortcuts.ini");
}

QString midiShortcutsFile() {
    return showFolder() + QStringLiteral("/MIDIShortcuts.ini");
}

// True when the key presses a button on the current page or opens a page; a button assigned on
// another page alone does not count.
bool KeyboardShortcuts::bound(int keyCode) const {
    const QString n = keyName(keyCode);
    const QString f = keyboardShortcutsFile();
    return !readIniValue(f, n, m_.currentPage, QString()).isEmpty() ||
           !readIniValue(f, n, QStringLiteral("PageName"), QString()).isEmpty();
}

// A button on the current page takes precedence over a page to open. Trigger "1", also the
// default, presses at each call; "0" turns the button on here and leaves turning it off to keyUp.
void KeyboardShortcuts::keyDown(int keyCode, int shift) {
    const QString n = keyName(keyCode);
    const QString f = keyboardShortcutsFile();
    const QString button = readIniValue(f, n, m_.currentPage, QString());
    const QString page = readIniValue(f, n, QStringLiteral("PageName"), QString());
    const QString mode = readIniValue(f, n, QStringLiteral("Trigger") + button, QStringLiteral("1"));
    // Page Up and Page Down move the strip whatever they are bound to.
    if (keyCode == 33 || keyCode == 34) {
        scrollPageButtons(keyCode == 33);
        return;
    }
    if (button.isEmpty() && !page.isEmpty()) {
        // Pages, like buttons, are counted from 1. A stored page name that no longer exists does
        // nothing.
        for (int i = 1; i < int(m_.pages.size()); ++i)
            if (m_.pages[size_t(i)].name == page) {
                m_.openPage(i);
                break;
            }
        return;
    }
    if (button.isEmpty()) return;
    for (int i = 1; i <= m_.currentPageButtonCount; ++i) {
        const Button& b = m_.buttons[size_t(i)];
        if (b.name != button) continue;
        bool press = false;
        if (mode.isEmpty() || mode == QLatin1String("1"))
            press = true;
        else if (mode == QLatin1String("0"))
            // A bump key repeats while held; only the first press turns it on.
            press = b.tag.endsWith(QLatin1String("off"));
        else
            return;
        // Goes on looking, as a later button of the same name may still be off.
        if (!press) continue;
        m_.pressSequenceButton(i, 1, 0, 0, shift > 0 ? 1200 : 0, false);
        // The press must not grow into a hold-to-move.
        m_.holdTicks = 0;
        m_.holdActive = false;
        m_.buttonTimer(false);
        return;
    }
}

// Ends a trigger "0" press; keys with another trigger ignore the release.
void KeyboardShortcuts::keyUp(int keyCode, int) {
    const QString n = keyName(keyCode);
    const QString f = keyboardShortcutsFile();
    const QString button = readIniValue(f, n, m_.currentPage, QString());
    const QString page = readIniValue(f, n, QStringLiteral("PageName"), QString());
    const QString trigger = readIniValue(f, n, QStringLiteral("Trigger") + button, QStringLiteral("1"));
    if (button.isEmpty() || trigger != QLatin1String("0")) return;
    for (int i = 1; i <= m_.currentPageButtonCount; ++i) {
        const Button& b = m_.buttons[size_t(i)];
        // Without the tag check, releasing the key over a button that is already off would press
        // it on again.
        if (b.name != button || !endsOn(b.tag)) continue;
        m_.pressSequenceButton(i, 1, 0, 0, 1600, false);
        m_.holdTicks = 0;
        m_.holdActive = false;
        m_.buttonTimer(false);
        return;
    }
}

QString KeyboardShortcuts::returnIfShortcutIsAssigned(const QString& key) const {
    return readIniValue(keyboardShortcutsFile(), key, m_.currentPage, QString());
}

QString KeyboardShortcuts::returnIfMidiIsAssigned(const QString& note) const {
    return readIniValue(midiShortcutsFile(), note, m_.currentPage, QString());
}

void KeyboardShortcuts::deleteKeyboardShortcut(const QString& button) {
    const QString f = keyboardShortcutsFile();
    const QString page = m_.currentPage;
    // Looked up before anything is removed, because the removals below need the key's name as
    // their section.
    const QString key = m_.getMyKeyboardShortcut(0, button);
    removeIniKey(f, key, page);
    removeIniKey(f, key.trimmed(), QStringLiteral("Trigger") + button);
    removeIniKey(f, key, QStringLiteral("Trigger"));
    removeIniKey(f, button, page);
    removeIniSection(f, button);
}

// Works on m_.selectedButtonName, which the caller must set first; when it is empty nothing is
// removed. Removes the note's and the button's entries for the current page, or with `sections`
// both sections whole, other pages included.
void KeyboardShortcuts::deleteOldMidiAssignment(const QString& note, const QString& channel, bool sections) {
    if (m_.selectedButtonName.isEmpty()) return;
    const QString f = midiShortcutsFile();
    const QString noteName = note + QLatin1Char(',') + channel;
    removeIniKey(f, noteName, m_.currentPage);
    removeIniKey(f, m_.selectedButtonName, m_.currentPage);
    if (sections) {
        removeIniSection(f, noteName);
        removeIniSection(f, m_.selectedButtonName);
    }
}

// Binds a note to the button `target`, or to the current page when `target` is empty. `current` is
// the assignment being replaced, and is itself overwritten for a wing on a channel below 3.
void KeyboardShortcuts::midiAssign(QString& current, const QString& target, const QString& channel,
                                   const QString& note, int proportional, bool latch, bool wing) {
    const QString n = note + QLatin1Char(',') + channel;
    const QString f = midiShortcutsFile();
    const QString page = m_.currentPage;
    if (wing && platform::val(channel) < 3) current = m_.getMyKeyboardShortcut(0, target);
    // Two clean-ups run before writing. If "60,1" pressed A and now gets B, which had "61,1", the
    // first removes A's link back and the second B's, both with the entry of "61,1". Otherwise A
    // would still point to a note that presses B.
    m_.selectedButtonName = returnIfMidiIsAssigned(n);
    // A key name has no comma: it names no note to remove.
    const bool isNote = current.contains(QLatin1Char(','));
    // For a key name both parts stay empty, so the removals aim at a section called "," and just
    // the button's own entry goes.
    const QString oldNote = isNote ? field(current, 1) : QString();
    const QString oldChannel = isNote ? field(current, 2) : QString();
    deleteOldMidiAssignment(oldNote, oldChannel, false);
    m_.selectedButtonName = target;
    deleteOldMidiAssignment(oldNote, oldChannel, false);
    if (!target.isEmpty()) {
        writeIniValue(f, n, page, target);
        writeIniValue(f, n, QStringLiteral("Channel"), channel);
        writeIniValue(f, target, page, n);
        // The button's name is part of the key, so one note can have a different trigger for each
        // button it presses.
        writeIniValue(f, n, QStringLiteral("Trigger") + target,
                      latch ? QStringLiteral("1") : QStringLiteral("0"));
        writeIniValue(f, n, QStringLiteral("Proportional") + target,
                      proportional != 0 ? QStringLiteral("1") : QStringLiteral("0"));
        m_.refreshCurrentPage();
    } else {
        // The page form: the note stores the page to open, and the section named after the page
        // points back to the note.
        writeIniValue(f, n, QStringLiteral("PageName"), page);
        writeIniValue(f, page, page, n);
        writeIniValue(f, n, QStringLiteral("Channel"), channel);
        m_.loadPageButtons();
    }
}

} // namespace buttons
