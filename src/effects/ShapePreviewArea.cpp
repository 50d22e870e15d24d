/*
 * Lays out a path of levels as numbered segments and paints them, on the screen or into an image.
 * previewSteps turns levels into places in twips, setSteps stores them, and paintOn draws them for
 * both paintEvent and renderImage, so the two outputs cannot drift apart. Presses and drags of the
 * left button go the other way, out through the joystick signal in twips.
 */
#include "effects/ShapePreviewArea.h"

#include "effects/ShapePresets.h"
#include "platform/Twips.h"

#include <QMouseEvent>
#include <QPainter>

namespace effects {

namespace {
// Fixed at 15 twips a pixel; fractions are kept for the antialiased drawing.
QPointF px(QPoint twips) {
    return {twips.x() / 15.0, twips.y() / 15.0};
}
} // namespace

QVector<PreviewStep> previewSteps(const QVector<QPoint>& levels, bool placed) {
    QVector<PreviewStep> out;
    const int n = int(levels.size());
    for (int j = 1; j <= n; ++j) {
        PreviewStep s;
        s.step = j;
        // A segment joins a step to the next, so n steps show n - 1 segments; the last step has
        // just its number, and its end point equals its start.
        s.segmentShown = j < n;
        if (placed) {
            const QPoint here = levels[j - 1];
            s.from = previewPoint(here.x(), here.y());
            s.to = j < n ? previewPoint(levels[j].x(), levels[j].y()) : s.from;
            s.label = previewLabel(here.x(), here.y());
        }
        out.append(s);
    }
    return out;
}

ShapePreviewArea::ShapePreviewArea(QWidget* parent) : QFrame(parent) {
    // Qt does not erase the background of an opaque widget, so paintOn must fill the whole area
    // first. The same fill covers the uninitialised pixels of the image in renderImage.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ShapePreviewArea::setSteps(const QVector<PreviewStep>& steps) {
    steps_ = steps;
    update();
}

void ShapePreviewArea::paintOn(QPainter& p) const {
    p.fillRect(QRect(QPoint(0, 0), size()), background);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (showCross) {
        p.setPen(QPen(Qt::yellow, 1, Qt::DotLine));
        p.drawLine(QPointF(0, 1245 / 15.0), QPointF(width(), 1245 / 15.0));
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
        p.drawLine(QPointF(1260 / 15.0, 0), QPointF(1260 / 15.0, height()));
    }
    p.setPen(QPen(segmentColour, segmentWidth));
    // Segments come before numbers so that no line crosses a number drawn earlier.
    for (const PreviewStep& s : steps_)
        if (s.segmentShown) p.drawLine(px(s.from), px(s.to));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    p.setFont(f);
    for (const PreviewStep& s : steps_) {
        const QString text = QString::number(s.step);
        QRectF box(px(s.label),
                   QSizeF(p.fontMetrics().horizontalAdvance(text) + 2, p.fontMetrics().height()));
        if (numberBackground.alpha() > 0) p.fillRect(box, numberBackground);
        p.setPen(numberColour);
        p.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
    }
    if (showMarker) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(px(marker), QSizeF(255 / 15.0, 255 / 15.0)));
    }
}

void ShapePreviewArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintOn(p);
}

QImage ShapePreviewArea::renderImage() const {
    QImage image(size(), QImage::Format_RGB32);
    QPainter p(&image);
    paintOn(p);
    return image;
}

void ShapePreviewArea::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        emit joystick(
            QPoint(platform::pixelsToTwips(e->position().x()), platform::pixelsToTwips(e->position().y())));
    QFrame::mousePressEvent(e);
}

void ShapePreviewArea::mouseMoveEvent(QMouseEvent* e) {
    // A move event carries no button of its own, so the held buttons are tested here, not button()
    // as in the press. A drag can leave the area, and the place sent is then negative or beyond
    // its size.
    if (e->buttons() & Qt::LeftButton)
        emit joystick(
            QPoint(platform::pixelsToTwips(e->position().x()), platform::pixelsToTwips(e->position().y())));
    QFrame::mouseMoveEvent(e);
}

} // namespace effects
