/*
 * Steps a whole number with two arrow buttons. The arrows, setRange and the owner all go through
 * setValue, the one place that clamps, stores and announces the value.
 */
#include "patch/UpDown.h"

#include <QToolButton>
#include <algorithm>

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
    auto arrow = [this](Qt::ArrowType type) {
        auto* b = new QToolButton(this);
        b->setArrowType(type);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        // The style's arrow alone, with no minimum size the tiny halves cannot meet.
        b->setStyleSheet(QStringLiteral("QToolButton { padding: 0px; margin: 0px; }"));
        return b;
    };
    up_ = arrow(Qt::UpArrow);
    down_ = arrow(Qt::DownArrow);
    connect(up_, &QToolButton::clicked, this, [this] { stepUp(); });
    connect(down_, &QToolButton::clicked, this, [this] { stepDown(); });
}

void UpDown::setRange(int minimum, int maximum) {
    min_ = minimum;
    // std::clamp needs a maximum that is not below the minimum.
    max_ = std::max(minimum, maximum);
    // A value of 80 under a new range 1 to 50 becomes 50 and is announced.
    setValue(value_);
}

void UpDown::setValue(int v) {
    v = std::clamp(v, min_, max_);
    if (v == value_) return;
    value_ = v;
    emit valueChanged(v);
}

void UpDown::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}
