// The View menu's arrangements. The frame's area also holds the top bar, the
// console panel, the button screen and the other frameless windows of the
// console; they are its furniture, not windows to arrange.
#include "playback/frame/PlaybackArrange.h"
#include "core/Main.h"
#include "core/WindowNames.h"
#include "core/services/AppShell.h"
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

// The area under the top bar: a window arranged under the bar would hide it.
QRect roomUnderTheBars(QMdiArea& area) {
    QRect room = area.viewport()->rect();
    const QWidget* bar = services::appShell().windowByName(win::topBar);
    const QWidget* place = bar ? bar->parentWidget() : nullptr;
    if (place && place->parentWidget() == area.viewport() && place->isVisible() &&
        place->geometry().bottom() < room.bottom())
        room.setTop(std::max(room.top(), place->geometry().bottom() + 1));
    return room;
}

// The console strip and the stage plot, where they show inside the area.
std::vector<QRect> furnitureOf(QMdiArea& area) {
    std::vector<QRect> found;
    auto add = [&](const QWidget* w) {
        const QWidget* place = w ? (w->parentWidget() ? w->parentWidget() : w) : nullptr;
        if (place && place->parentWidget() == area.viewport() && place->isVisible() && w->isVisible())
            found.push_back(place->geometry());
    };
    if (Main::exists()) add(&Main::instance());
    add(services::appShell().windowByName(win::stagePlot));
    return found;
}

} // namespace

namespace frame {

QRect roomBesideFurniture(const QRect& room, const std::vector<QRect>& furniture) {
    QRect left = room;
    for (const QRect& f : furniture) {
        if (!f.intersects(left)) continue;
        if (f.top() > left.top() + left.height() / 3)
            left.setBottom(f.top() - 1);
        else if (f.left() > left.left() + left.width() / 3)
            left.setRight(f.left() - 1);
        else if (f.right() < left.right() - left.width() / 3)
            left.setLeft(f.right() + 1);
    }
    return left.isEmpty() ? room : left;
}

} // namespace frame

void frmPlayBackManager::cascadePlaybacks() {
    const std::vector<QMdiSubWindow*> subs = visiblePlaybacks(*mdi_);
    if (subs.empty()) return;
    const QRect room = roomUnderTheBars(*mdi_);
    // One title bar's height further down and right for each; a window too
    // large for its place in the stack (one tiled across the room) shrinks
    // to fit it.
    const int title = subs.front()->contentsMargins().top();
    const int step = title > 0 ? title : 20;
    const int spread = step * int(subs.size() - 1);
    for (size_t k = 0; k < subs.size(); ++k) {
        QMdiSubWindow* sub = subs[k];
        const QSize fits(std::max(1, std::min(sub->width(), room.width() - spread)),
                         std::max(1, std::min(sub->height(), room.height() - spread)));
        sub->setMinimumSize(1, 1);
        sub->setGeometry(QRect(QPoint(room.left() + int(k) * step, room.top() + int(k) * step), fits));
        sub->raise();
    }
}

void frmPlayBackManager::tilePlaybacks() {
    const std::vector<QMdiSubWindow*> subs = visiblePlaybacks(*mdi_);
    if (subs.empty()) return;
    // The console strip and the stage plot stay in sight beside the bands.
    const QRect room = frame::roomBesideFurniture(roomUnderTheBars(*mdi_), furnitureOf(*mdi_));
    // Horizontally: one band of the room's width for each, top to bottom.
    const int n = int(subs.size());
    for (int k = 0; k < n; ++k) {
        const int top = room.top() + room.height() * k / n;
        const int bottom = room.top() + room.height() * (k + 1) / n;
        subs[size_t(k)]->setMinimumSize(1, 1);
        subs[size_t(k)]->setGeometry(room.left(), top, room.width(), std::max(1, bottom - top));
    }
}
