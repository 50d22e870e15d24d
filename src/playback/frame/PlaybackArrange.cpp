// The View menu's arrangements. The frame's area also holds the top bar, the
// console panel and the other frameless windows of the console; they are its
// furniture, not windows to arrange.
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/frmPlayBackManager.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>
#include <vector>

namespace {

std::vector<QMdiSubWindow*> visiblePlaybacks(QMdiArea& area) {
    std::vector<QMdiSubWindow*> found;
    for (QMdiSubWindow* sub : area.subWindowList(QMdiArea::CreationOrder))
        if (sub->isVisible() && qobject_cast<frmPlayBackControl*>(sub->widget())) found.push_back(sub);
    return found;
}

// The area less the bars that span its top (the top bar): a window arranged
// under one would hide it.
QRect roomUnderTheBars(QMdiArea& area) {
    QRect room = area.viewport()->rect();
    for (QMdiSubWindow* sub : area.subWindowList()) {
        if (!sub->isVisible() || qobject_cast<frmPlayBackControl*>(sub->widget())) continue;
        const QRect g = sub->geometry();
        if (g.top() <= room.top() && g.width() * 2 >= room.width() && g.bottom() < room.bottom())
            room.setTop(g.bottom() + 1);
    }
    return room;
}

} // namespace

void frmPlayBackManager::cascadePlaybacks() {
    const std::vector<QMdiSubWindow*> subs = visiblePlaybacks(*mdi_);
    const QRect room = roomUnderTheBars(*mdi_);
    int step = 0;
    for (size_t k = 0; k < subs.size(); ++k) {
        QMdiSubWindow* sub = subs[k];
        // One title bar's height further down and right for each.
        if (step <= 0) step = sub->contentsMargins().top() > 0 ? sub->contentsMargins().top() : 20;
        QPoint at(room.left() + int(k) * step, room.top() + int(k) * step);
        at.setX(std::min(at.x(), std::max(room.left(), room.right() + 1 - sub->width())));
        at.setY(std::min(at.y(), std::max(room.top(), room.bottom() + 1 - sub->height())));
        sub->move(at);
        sub->raise();
    }
}

void frmPlayBackManager::tilePlaybacks() {
    const std::vector<QMdiSubWindow*> subs = visiblePlaybacks(*mdi_);
    if (subs.empty()) return;
    const QRect room = roomUnderTheBars(*mdi_);
    // Horizontally: one band of the room's width for each, top to bottom.
    const int n = int(subs.size());
    for (int k = 0; k < n; ++k) {
        const int top = room.top() + room.height() * k / n;
        const int bottom = room.top() + room.height() * (k + 1) / n;
        subs[size_t(k)]->setMinimumSize(1, 1);
        subs[size_t(k)]->setGeometry(room.left(), top, room.width(), std::max(1, bottom - top));
    }
}
