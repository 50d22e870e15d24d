#pragma once
// Message boxes, input boxes and file and colour dialogs. In the program they
// are Qt dialogs; under a DialogScript (tests) each prompt is recorded and
// answered from the script in order, and a prompt the script did not expect
// fails loudly.
#include "platform/DialogScript.h"

#include <QSize>

class QFont;
class QMessageBox;
class QWidget;

namespace platform {

// A modal message box; returns the button pressed.
int msgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());
// A message that must not block (shown from a timer, the network or device
// input): a non-modal box with the same text.
void notify(const QString& prompt, const QString& title = QString());
// Lays a message box out so that its whole text shows: as wide as its
// longest line up to 60 % of the screen, wrapped and as high as the wrapped
// text needs beyond that.
void sizeToText(QMessageBox& box);
// The window of the console a dialog opening now belongs above: of the
// windows on screen, a top-most one before the others, and among those the
// one that came to the front last. None while no window is on screen.
QWidget* topmostWindow(const QWidget* except = nullptr);
// False for the passing kinds of top-level widget (menus, tool tips,
// splashes, the desktop): no window an operator works in.
bool isOperatorWindowKind(const QWidget* w);
// The size the open and save dialogs take where the screen has room: the
// name, size, type and date columns all show.
constexpr QSize fileDialogSize{900, 540};
// Makes a dialog about to open lie above every window of the console: it is
// transient for the top-most window, top-most itself, and once shown it is
// raised and given the focus, after whatever else asked to come up.
void openAboveAll(QWidget& dialog);
// An input box; an empty text when cancelled.
QString inputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString());
// File dialogs: filter in Qt's form ("Shows (*.ZCF)"); an empty text when cancelled.
QString openFileDialog(const QString& title, const QString& folder, const QString& filter);
QString saveFileDialog(const QString& title, const QString& folder, const QString& filter,
                       const QString& defaultName = QString());
// Colour dialog on 0x00BBGGRR values; false when cancelled.
bool colorDialog(int& colour);
// The font dialog from the font given; false when cancelled (always while a
// test script answers the dialogs).
bool fontDialog(QFont& font);
// Opens a folder in the desktop's file browser (nothing while a test script
// answers the dialogs).
void openFolderInBrowser(const QString& folder);
// Closes every dialog that waits for the operator, each with the answer
// that changes nothing (as UnattendedDialogs answers): for the end of the
// program asked for from outside while a question is on screen.
void dismissOpenDialogs();

} // namespace platform
