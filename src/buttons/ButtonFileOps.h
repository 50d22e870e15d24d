#pragma once
// The commands of the button screen's menus that change a page's files and
// keep what refers to a button by name in step with them: delete, rename and
// move or copy a button, rename and duplicate a page. A button's state
// (shortcutsStatus.ini), timers (buttonTimers.ini) and key or MIDI note
// (keyboardShortcuts.ini, MIDIShortcuts.ini) go with it on a rename or move.
#include <QString>
#include <QStringList>

namespace buttons {

class ButtonScreenModel;

// The kind of the button named `name` in the page folder (".zsq" first, then
// ".zto", ".mul", ".zsc"); false when none of its files exists.
bool buttonKindOnPage(const QString& page, const QString& name, QString& extension);

// The button's entries of the show's settings files follow it from
// oldPage/oldName to newPage/newName. A key or note that already presses
// another button on newPage stays with that one; the old button's entry of
// it is dropped.
void carryButtonEntries(const QString& oldPage, const QString& oldName, const QString& newPage,
                        const QString& newName);
// The entries of a button that no longer exists on the page.
void dropButtonEntries(const QString& page, const QString& name);
// The page's own key or note, and every button entry of the page, follow a
// renamed page.
void carryPageEntries(const QString& oldPage, const QString& newPage);

// The files of a multi button's hidden members, in the show folder.
void deleteHiddenMultiMembers(const QString& multiFile);

// The menu commands, acting on the model's selected button and current page.
void deleteSelectedButton(ButtonScreenModel& m);
void renameSelectedButton(ButtonScreenModel& m);
void renameCurrentPage(ButtonScreenModel& m);
void duplicateCurrentPage(ButtonScreenModel& m);
void toggleBump(ButtonScreenModel& m);

// Copies the button's files from `fromPage` to `toPage`; on the same page
// the copy is numbered ("Blue 2"). A same-named button on the target page is
// replaced only when the operator agrees. The operator is then asked whether
// the source goes (a move, which carries the button's entries along). The
// name the button has on the target page; empty when nothing was copied.
QString moveOrCopyButton(ButtonScreenModel& m, const QString& fromPage, const QString& name,
                         const QString& toPage);

} // namespace buttons
