/*
 * Places, hides and holds the mouse pointer; canWarpPointer decides whether warpPointer may move
 * it or holdPointer grabs the mouse instead.
 */
#include "platform/Pointer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

namespace platform {

bool canWarpPointer() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool warpPointer(QWidget* widget, QPoint point) {
    if (!widget || !canWarpPointer()) return false;
    QCursor::setPos(widget->mapToGlobal(point));
    return true;
}

void holdPointer(QWidget* widget, bool hide) {
    if (!widget) return;
    if (hide) widget->setCursor(Qt::BlankCursor);
    if (!canWarpPointer()) widget->grabMouse();
}

void releasePointer(QWidget* widget) {
    if (!widget) return;
    // A hold on xcb took no grab, so only a grab this widget owns is released.
    if (QWidget::mouseGrabber() == widget) widget->releaseMouse();
    widget->setCursor(Qt::CrossCursor);
}

} // namespace platform
