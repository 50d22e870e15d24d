#pragma once
// Where the console's own windows open and how they close: a window that
// would open over the top bar or off the screen opens centred in the area
// under the bar, at most as large as that area (a window inside the frame
// opens just under the bar); Escape closes it; and the texts of its labels
// and buttons are laid out to show whole.
#include <QRect>

class QMdiSubWindow;
class QWidget;

namespace shell {

// Installs the one application event filter that does this for every
// window as it is shown (once per program).
void installWindowPlacement();

// A window of the console that opens on its own (not the frame, a menu, a
// tool tip, a modal message or the video output).
bool isOwnWindow(const QWidget* w);

// The screen area under the top bar, in global coordinates.
QRect areaUnderTopBar(const QWidget* w);

// Moves w (a window) clear of the top bar and onto its screen when it is not.
void placeClearOfTopBar(QWidget* w);

// Inside the frame: moves a window's sub-window that lies over the top bar
// to just under it, within the frame's document area and at most as large
// as the room there.
void placeChildClearOfTopBar(QMdiSubWindow* sub);

// A window whose property "startsCentred" is true opens centred on the
// screen each time it is shown (before the top bar's rule above applies).
inline constexpr const char* startsCentred = "startsCentred";
void centreOnScreen(QWidget* w);

// Widens, or failing room sets a smaller font on, every label and button of
// the window whose text is wider than the control; not one whose property
// "keepsItsWidth" is true (a control that shows only part of its caption on
// purpose, as a bare tick box).
inline constexpr const char* keepsItsWidth = "keepsItsWidth";
void fitTexts(QWidget* window);

// The same for one control whose text has just changed.
void fitText(QWidget* control);

// The width a label's or a button's text needs, 0 for controls that show no
// single line of plain text.
int textWidthNeeded(const QWidget* control);

} // namespace shell
