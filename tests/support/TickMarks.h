#pragma once
// Whether an operator can tell a ticked box or a chosen radio button from
// one that is not: the pixels of its indicator that change strongly when it
// is ticked. A tick drawn in the colour of the box it sits in changes none.
#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <cstdlib>

namespace testsupport {

inline int tickPixels(QAbstractButton* b) {
    const bool was = b->isChecked(), exclusive = b->autoExclusive();
    b->setAutoExclusive(false);
    QStyleOptionButton o;
    o.initFrom(b);
    const bool radio = qobject_cast<QRadioButton*>(b) != nullptr;
    const QRect r = b->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &o, b);
    b->setChecked(false);
    const QImage off = b->grab(r).toImage();
    b->setChecked(true);
    const QImage on = b->grab(r).toImage();
    b->setChecked(was);
    b->setAutoExclusive(exclusive);
    int n = 0;
    for (int y = 0; y < std::min(on.height(), off.height()); ++y)
        for (int x = 0; x < std::min(on.width(), off.width()); ++x)
            if (std::abs(qGray(on.pixel(x, y)) - qGray(off.pixel(x, y))) > 100) ++n;
    return n;
}

} // namespace testsupport
