#pragma once
// Mouse-wheel turns over a console window, handed to that window's own
// wheel handler with the pointer in screen pixels. The turn still reaches
// the control under the pointer as before; the handler is only told of it
// while the pointer lies in the window's rectangle (its edges included).
#include <QRect>
#include <functional>

class QWidget;

namespace programmer {

// mouseKeys: the held buttons and keys (1 left, 2 right, 4 Shift, 8 Ctrl,
// 16 middle); rotation: +120 a notch turned away from the user, -120 towards.
using WheelHandler = std::function<void(int mouseKeys, int rotation, int x, int y)>;

// A window is hooked once; a second hook of the same window is refused (false).
bool hookMouseWheel(QWidget* window, WheelHandler handler);
// A window that is not hooked stays as it is.
void unhookMouseWheel(QWidget* window);
bool isMouseWheelHooked(const QWidget* window);
// Edges included, as the window's own rectangle counts them (right = left + width).
bool pointInWindow(const QRect& frame, int x, int y);

// The stage plot and the playback frame, hooked as the program starts.
void installMouseWheelHooks();

} // namespace programmer
