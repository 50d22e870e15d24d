/*
 * Draws the wheels and turns mouse input into calls on a shared EncoderWheels, which holds the
 * levels and writes the channels. A press notes the start height, moves go through moveWheel to
 * drag, and a double-click puts the one entry box over a wheel until Return commits it. Drags and
 * Return commits end with autoRecord. The row does not place its wheels by itself, so layoutWheels
 * has to be run after a width change.
 */
#include "palettes/EncoderWheelRow.h"

#include "core/services/Programmer.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace palettes {

EncoderWheelWidget::EncoderWheelWidget(EncoderWheelRow& row, int index)
    : QWidget(&row), row_(row), index_(index) {
    setFixedSize(EncoderWheelRow::wheelWidth, EncoderWheelRow::wheelHeight);
    setMouseTracking(true);
}

void EncoderWheelWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(32, 32, 32));
    const QRectF disc(4, 2, 40, 44);
    QRadialGradient g(disc.center(), 24);
    g.setColorAt(0, QColor(110, 110, 110));
    g.setColorAt(1, QColor(40, 40, 40));
    p.setBrush(g);
    p.setPen(QColor(150, 150, 150));
    p.drawEllipse(disc);
    const EncoderWheels& w = row_.wheels;
    p.setPen(Qt::white);
    if (w.hasLevel(index_)) p.drawText(QRect(0, 12, width(), 20), Qt::AlignCenter, w.shownText(index_));
    // The name is dimmed on a wheel that turns something.
    QFont f = p.font();
    f.setPointSizeF(6.5);
    p.setFont(f);
    // lighter(250) multiplies the brightness by 2.5, so grey 64 becomes about 160.
    p.setPen(w.hasLevel(index_) ? QColor(0x40, 0x40, 0x40).lighter(250) : Qt::white);
    p.drawText(QRect(0, 47, width(), 20), Qt::AlignCenter | Qt::TextWordWrap, w.name(index_));
}

void EncoderWheelWidget::mousePressEvent(QMouseEvent* e) {
    if (row_.onPressed) row_.onPressed();
    row_.wheels.press(e->position().y());
}

void EncoderWheelWidget::mouseMoveEvent(QMouseEvent* e) {
    // Left must be the only button held for a turn; any modifier key asks for a spread.
    row_.moveWheel(index_, e->buttons() == Qt::LeftButton, e->modifiers() != Qt::NoModifier,
                   e->position().y());
}

void EncoderWheelWidget::mouseDoubleClickEvent(QMouseEvent*) {
    row_.openEntry(index_);
}

EncoderWheelRow::EncoderWheelRow(EncoderWheels& w, QWidget* parent) : QWidget(parent), wheels(w) {
    for (int i = 0; i < wheelCount; ++i)
        wheel[std::size_t(i)] = new EncoderWheelWidget(*this, i);
    txtDirectWheelValue = new QLineEdit(QStringLiteral("000"), this);
    txtDirectWheelValue->setObjectName(QStringLiteral("txtDirectWheelValue"));
    txtDirectWheelValue->setFixedWidth(40);
    txtDirectWheelValue->hide();
    connect(txtDirectWheelValue, &QLineEdit::returnPressed, this, [this] {
        // Read first, because commitEntry resets the entry wheel to -1.
        const int k = wheels.entryWheel();
        if (!wheels.commitEntry(txtDirectWheelValue->text())) return;
        txtDirectWheelValue->hide();
        redraw(k);
        services::programmer().autoRecord();
    });
    setFixedHeight(wheelHeight);
}

// With rowWidth 800, ww 48 and barWidth 16, wheels 0 to 3 start at 0, 48, 96 and 144, wheels 4 to
// 7 at 592, 640, 688 and 736, and wheels 8 to 10 at 320, 368 and 416. Nothing keeps the groups
// apart in a narrow row.
std::array<int, wheelCount> EncoderWheelRow::wheelLefts(int rowWidth, int ww, int barWidth) {
    std::array<int, wheelCount> left{};
    for (int i = 0; i < 4; ++i)
        left[std::size_t(i)] = i * ww;
    left[7] = rowWidth - ww - barWidth;
    // Runs downward because each left is reckoned from its right neighbour's.
    for (int i = 6; i >= 4; --i)
        left[std::size_t(i)] = left[std::size_t(i + 1)] - ww;
    left[9] = (rowWidth - barWidth) / 2 - ww / 2;
    left[8] = left[9] - ww;
    left[10] = left[9] + ww;
    return left;
}

void EncoderWheelRow::layoutWheels(int barWidth) {
    const auto left = wheelLefts(width(), wheelWidth, barWidth);
    for (int i = 0; i < wheelCount; ++i)
        wheel[std::size_t(i)]->move(left[std::size_t(i)], 0);
}

// Accepts -1, which openEntry passes when no entry was pending.
void EncoderWheelRow::redraw(int i) {
    if (i >= 0 && i < wheelCount) wheel[std::size_t(i)]->update();
}

void EncoderWheelRow::redrawAll() {
    for (EncoderWheelWidget* w : wheel)
        w->update();
}

void EncoderWheelRow::moveWheel(int i, bool leftButton, bool modifier, double y) {
    if (i < 0 || i >= wheelCount || !wheels.hasLevel(i)) return;
    // Reported on hover too, before drag turns away a move without the left button.
    if (onPointerOver) onPointerOver(wheel[std::size_t(i)]->pos() + pos() + QPoint(1, 1));
    if (!wheels.drag(i, leftButton, modifier, y)) return;
    redraw(i);
    txtDirectWheelValue->setText(wheels.entryText());
    services::programmer().autoRecord();
}

void EncoderWheelRow::openEntry(int i) {
    // wheels.openEntry commits the previous wheel from its stored text, so what was typed in the
    // box has to be handed over first, and the pending wheel noted before it is replaced.
    if (wheels.entryWheel() >= 0) wheels.setEntryText(txtDirectWheelValue->text());
    const int pending = wheels.entryWheel();
    if (!wheels.openEntry(i)) return;
    redraw(pending);
    const QPoint at = wheel[std::size_t(i)]->pos();
    txtDirectWheelValue->move(at.x() + 4, at.y() + 16);
    txtDirectWheelValue->setText(wheels.entryText());
    txtDirectWheelValue->show();
    txtDirectWheelValue->raise();
    txtDirectWheelValue->setFocus();
    txtDirectWheelValue->setSelection(0, 3);
}

} // namespace palettes
