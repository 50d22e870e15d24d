#include "core/Formontop.h"

namespace Formontop {

void setFormOnTop(QWidget& window, int position) {
    bool onTop;
    if (position == HWND_TOPMOST)
        onTop = true;
    else if (position == HWND_NOTOPMOST)
        onTop = false;
    else
        return;
    if (!window.isWindow()) {
        // A child of the frame's document area is only ever above its
        // siblings; the desktop's stacking does not apply to it.
        if (onTop) {
            QWidget* frame = window.parentWidget();
            if (frame && frame->inherits("QMdiSubWindow"))
                frame->raise();
            else
                window.raise();
        }
        return;
    }
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
    // Changing window flags re-creates the native window and hides it; put the
    // window back where it was, as it was.
    const bool visible = window.isVisible();
    const QRect place = window.geometry();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    window.setGeometry(place);
    if (visible) window.show();
}

} // namespace Formontop
