/*
 * Watches wheel events for the whole application and reports them to the handlers registered per
 * window. hookMouseWheel puts a window and its handler in a map inside a single event filter,
 * which is made on first use. The filter climbs from the widget that receives the turn to the
 * nearest hooked window and calls that handler if the pointer lies inside. It answers false, so
 * the event goes on to its control whether or not a handler ran. qApp must exist before the first
 * call that reaches the filter.
 */
#include "programmer/MouseWheelHook.h"

#include "patch/fixture.h"
#include "playback/frame/frmPlayBackManager.h"

#include <QApplication>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>
#include <map>

namespace programmer {

namespace {

// One filter on the application sees a turn before any control takes it.
class Hook : public QObject {
  public:
    // The raw pointer serves just for lookup. The QPointer turns null when the window is
    // destroyed, so a left-over entry counts as not hooked even if a new widget gets the same
    // address.
    std::map<const QWidget*, std::pair<QPointer<QWidget>, WheelHandler>> windows;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
        auto* we = static_cast<QWheelEvent*>(e);
        QWidget* target = static_cast<QWidget*>(watched);
        // A turn that a control passes on to its parents arrives again, as a
        // copy, at each of them: it is the same turn.
        const Turn turn{we->timestamp(), we->globalPosition(), we->angleDelta()};
        // last_ moves up with the event, so a turn climbing from child to parent to grandparent is
        // recognised at each stage and the handler hears it once.
        const bool passedOn = last_ && target->isAncestorOf(last_) && turn == lastTurn_;
        last_ = target;
        lastTurn_ = turn;
        if (passedOn) return false;
        for (QWidget* w = target; w; w = w->parentWidget()) {
            auto it = windows.find(w);
            if (it == windows.end() || !it->second.first) continue;
            const QPoint at = we->globalPosition().toPoint();
            if (pointInWindow(w->frameGeometry(), at.x(), at.y()) && it->second.second)
                it->second.second(keysOf(we), we->angleDelta().y(), at.x(), at.y());
            break;
        }
        return false;
    }

  private:
    static int keysOf(const QWheelEvent* we) {
        int k = 0;
        if (we->buttons() & Qt::LeftButton) k |= 1;
        if (we->buttons() & Qt::RightButton) k |= 2;
        if (we->modifiers() & Qt::ShiftModifier) k |= 4;
        if (we->modifiers() & Qt::ControlModifier) k |= 8;
        if (we->buttons() & Qt::MiddleButton) k |= 16;
        return k;
    }
    struct Turn {
        quint64 time;
        QPointF at;
        QPoint delta;
        bool operator==(const Turn&) const = default;
    };
    QPointer<QWidget> last_;
    Turn lastTurn_{};
};

Hook& hook() {
    static Hook* h = [] {
        auto* made = new Hook;
        qApp->installEventFilter(made);
        return made;
    }();
    return *h;
}

} // namespace

// With left 100 and width 50 this accepts 100 to 150, one pixel more than QRect::right(), which is
// 149.
bool pointInWindow(const QRect& frame, int x, int y) {
    return x >= frame.left() && x <= frame.left() + frame.width() && y >= frame.top() &&
           y <= frame.top() + frame.height();
}

bool hookMouseWheel(QWidget* window, WheelHandler handler) {
    if (!window || isMouseWheelHooked(window)) return false;
    hook().windows[window] = {QPointer<QWidget>(window), std::move(handler)};
    return true;
}

void unhookMouseWheel(QWidget* window) {
    hook().windows.erase(window);
}

bool isMouseWheelHooked(const QWidget* window) {
    auto& w = hook().windows;
    auto it = w.find(window);
    return it != w.end() && it->second.first;
}

void installMouseWheelHooks() {
    // Their handlers take no action on a turn; the palette window hooks
    // itself with the one that does.
    auto none = [](int, int, int, int) {};
    if (!isMouseWheelHooked(&fixture::instance())) hookMouseWheel(&fixture::instance(), none);
    if (!isMouseWheelHooked(&frmPlayBackManager::instance()))
        hookMouseWheel(&frmPlayBackManager::instance(), none);
}

} // namespace programmer
