#pragma once
// The mouse pointer over a window: putting it on a point, hiding and showing
// it, and holding it inside a window while a drag aims something. Only the X11
// session lets a program place the pointer; elsewhere a hold grabs the mouse
// and the caller clamps the points it is given.
#include <QPoint>

class QWidget;

namespace platform {

// True when the session can place the pointer.
bool canWarpPointer();
// Puts the pointer on the widget's point (pixels); false when it could not.
bool warpPointer(QWidget* widget, QPoint point);
// Holds the mouse on the widget until releasePointer (the fallback where the
// pointer cannot be placed) and hides or shows the pointer over it.
void holdPointer(QWidget* widget, bool hide);
void releasePointer(QWidget* widget);

} // namespace platform
