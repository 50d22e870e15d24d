#pragma once
// What the window system shows of a widget now, as the repaints so far left
// its window's picture (the offscreen platform's backing store): for tests
// that a partial repaint leaves the same picture as a whole drawing.
#include <QBackingStore>
#include <QImage>
#include <QPaintDevice>
#include <QRect>
#include <QWidget>

namespace testsupport {

// The rectangle `r` of `widget`, in the widget's own coordinates; a null
// image where the window has no picture of its own yet.
inline QImage onScreen(QWidget* widget, const QRect& r) {
    QWidget* top = widget->window();
    QPaintDevice* store = top->backingStore() ? top->backingStore()->paintDevice() : nullptr;
    if (!store || store->devType() != QInternal::Image) return QImage();
    return static_cast<QImage*>(store)
        ->copy(QRect(widget->mapTo(top, r.topLeft()), r.size()))
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace testsupport
