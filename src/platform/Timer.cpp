#include "platform/Timer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace platform {

namespace {
bool g_manual = false;
qint64 g_manualNow = 0;
QDateTime g_manualDate;
// Never destroyed: timers held by other static objects are destroyed at
// the program's end in any order, and each still takes itself off the list.
std::vector<Timer*>& allTimers() {
    static auto* v = new std::vector<Timer*>;
    return *v;
}
QElapsedTimer& elapsed() {
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t;
}
} // namespace

// Keeps a timer's hold to the timer's own work on the user-interface
// thread: the wait for its wake and its handler. Any other event the thread
// handles meanwhile (an input, a paint, a request, another timer) would run
// real-time to its end, above every ordinary thread, however long it takes,
// so the hold ends before that event is handled; it is taken again as the
// thread goes back to waiting for events, still ahead of the wake.
class HoldGuard : public QObject {
  public:
    // Whether the guard keeps the timer's holds (only on the thread of the
    // application object, whose events it sees).
    static bool watch(Timer& t) {
        auto* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() != app->thread() || t.thread() != app->thread()) return false;
        // Never destroyed, as the list of timers above.
        if (!the()) the() = new HoldGuard;
        HoldGuard* guard = the();
        guard->follow(*app);
        if (std::find(guard->timers_.begin(), guard->timers_.end(), &t) == guard->timers_.end())
            guard->timers_.push_back(&t);
        return true;
    }
    static void forget(Timer& t) {
        if (HoldGuard* g = the())
            g->timers_.erase(std::remove(g->timers_.begin(), g->timers_.end(), &t), g->timers_.end());
    }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (timers_.empty()) return false;
        for (Timer* t : timers_) {
            if (!t->holding() || receiver == &t->qt_) continue;
            // The handler's own work (a widget it shows, an event it sends)
            // stays held; a nested event loop's events are not its own.
            if (t->inHandler_ && QThread::currentThread()->loopLevel() <= t->handlerLoopLevel_) continue;
            t->suspendHold();
        }
        return QObject::eventFilter(receiver, event);
    }

  private:
    static HoldGuard*& the() {
        static HoldGuard* guard = nullptr;
        return guard;
    }
    // Each test program may make its application object anew.
    void follow(QCoreApplication& app) {
        if (app_ != &app) {
            app_ = &app;
            app.installEventFilter(this);
        }
        auto* dispatcher = QAbstractEventDispatcher::instance(app.thread());
        if (dispatcher && dispatcher_ != dispatcher) {
            dispatcher_ = dispatcher;
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
                for (Timer* t : timers_)
                    t->resumeHold();
            });
        }
    }
    std::vector<Timer*> timers_;
    QPointer<QCoreApplication> app_;
    QPointer<QAbstractEventDispatcher> dispatcher_;
};

Timer::Timer(QObject* parent, bool precise) : QObject(parent) {
    qt_.setTimerType(precise ? Qt::PreciseTimer : Qt::CoarseTimer);
    connect(&qt_, &QTimer::timeout, this, [this] {
        if (scheduled_ && rising_) {
            rising_ = false;
            hold(true);
            qt_.start(static_cast<int>(std::max(0.0, wakeAt_ - nowMsF())));
            return;
        }
        if (scheduled_) {
            // The spin and the handler are the timer's own: held, even when
            // other events kept the thread from waiting since the hold began.
            resumeHold();
            margin_.record(nowMsF() - wakeAt_);
            // Until the handler names the next time, the interval's rhythm
            // keeps the timer going.
            qt_.start(std::max(1, interval_));
            waitUntilMs(scheduledAt_, wakeMargin() + 1.0);
        } else if (ranInstead_ && nowMs() - lastRun_ < interval_ / 2 + 1) {
            // A deadline a pump already kept while this thread was busy.
            return;
        }
        fire();
    });
    allTimers().push_back(this);
}

Timer::~Timer() {
    HoldGuard::forget(*this);
    auto& v = allTimers();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Timer::setInterval(int ms) {
    interval_ = std::max(0, ms);
    rearm();
}

void Timer::setEnabled(bool on) {
    enabled_ = on;
    rearm();
}

void Timer::rearm() {
    scheduled_ = false;
    rising_ = false;
    holdAfterHandler_ = false;
    hold(false);
    if (g_manual) {
        qt_.stop();
        due_ = g_manualNow + std::max(1, interval_);
        return;
    }
    if (enabled_ && interval_ > 0) {
        qt_.start(interval_);
    } else {
        qt_.stop();
    }
}

void Timer::fire() {
    if (inHandler_ || !onTick) return;
    ranInstead_ = false;
    lastRun_ = nowMs();
    InHandler in{*this};
    onTick();
}

Timer::InHandler::InHandler(Timer& t) : timer(t) {
    timer.inHandler_ = true;
    timer.handlerLoopLevel_ = QThread::currentThread()->loopLevel();
}

Timer::InHandler::~InHandler() {
    timer.inHandler_ = false;
    timer.handlerLoopLevel_ = -1;
    // Held on to the next wake when the handler named one that near, from
    // when the thread waits for it: the handler may have run inside another
    // event's (a pump's), whose rest is not the timer's.
    timer.hold(timer.holdAfterHandler_, false);
    timer.holdAfterHandler_ = false;
}

void Timer::hold(bool on, bool now) {
    wantHold_ = on && !OnTimeHold::refused();
    if (!wantHold_) {
        hold_.reset();
        return;
    }
    const bool guarded = HoldGuard::watch(*this);
    if ((now || !guarded) && !hold_) hold_.emplace();
}

void Timer::resumeHold() {
    if (wantHold_ && !hold_ && !OnTimeHold::refused()) hold_.emplace();
}

void Timer::releaseHold() {
    if (!inHandler_) return;
    wantHold_ = false;
    hold_.reset();
}

double Timer::holdMs() const {
    // Longer than an ordinary thread's wake-up waits on a busy machine
    // (a few milliseconds), so the held wake is the one that counts; at most
    // half the interval, so the thread is ordinary for most of it. Where the
    // system refuses the hold, the timer wakes once, as an ordinary timer.
    if (OnTimeHold::refused()) return 0;
    return std::min(8.0, interval_ / 2.0);
}

void Timer::scheduleAt(double atMs) {
    if (g_manual || !enabled_ || interval_ <= 0) return;
    scheduled_ = true;
    scheduledAt_ = atMs;
    wakeAt_ = atMs - wakeMargin();
    const double now = nowMsF();
    const double holdFor = holdMs();
    rising_ = holdFor > 0 && wakeAt_ - holdFor > now;
    if (inHandler_)
        holdAfterHandler_ = !rising_;
    else
        hold(!rising_, false);
    // Whole milliseconds, rounded down: early by less than one rather than late.
    qt_.start(static_cast<int>(std::max(0.0, (rising_ ? wakeAt_ - holdFor : wakeAt_) - now)));
}

void Timer::waitUntilScheduled() {
    if (!scheduled_ || g_manual) return;
    waitUntilMs(scheduledAt_, wakeMargin());
}

double Timer::fireIfDue(const std::function<void()>& instead) {
    if (!enabled_ || interval_ <= 0 || inHandler_) return interval_ > 0 ? interval_ : 1;
    if (scheduled_) {
        const double wait = scheduledAt_ - nowMsF();
        if (wait > 0) return wait;
        lastRun_ = nowMs();
        InHandler in{*this};
        // The handler in its place names the next time.
        instead();
        return scheduled_ ? std::max(0.0, scheduledAt_ - nowMsF()) : double(interval_);
    }
    const qint64 now = nowMs();
    if (lastRun_ >= 0 && now - lastRun_ < interval_) return interval_ - (now - lastRun_);
    // Deadlines keep their spacing from the last run unless a whole interval was missed.
    lastRun_ = (lastRun_ >= 0 && now - lastRun_ < 2 * interval_) ? lastRun_ + interval_ : now;
    ranInstead_ = true;
    InHandler in{*this};
    instead();
    return double(std::max<qint64>(1, lastRun_ + interval_ - nowMs()));
}

double WakeMargin::margin(double intervalMs) const {
    double m = floorMs;
    if (const auto late = late_.fraction(49, 50)) m = std::max(m, *late + extraMs);
    return std::min(m, std::max(floorMs, intervalMs / 5));
}

void waitUntilMs(double atMs, double spinMs) {
    if (g_manual) return;
    for (;;) {
        const double left = atMs - nowMsF();
        if (left <= 0) return;
        if (left > spinMs) {
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left - spinMs));
            continue;
        }
        // Spinning, the processor kept: given away (a yield), it may go to
        // another thread for a whole time slice on a busy machine.
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
}

qint64 nowMs() {
    return g_manual ? g_manualNow : elapsed().elapsed();
}
double nowMsF() {
    return g_manual ? double(g_manualNow) : double(elapsed().nsecsElapsed()) / 1e6;
}

QDateTime currentDateTime() {
    if (g_manual && g_manualDate.isValid()) return g_manualDate.addMSecs(g_manualNow);
    return QDateTime::currentDateTime();
}

void ManualTime::enable(bool on) {
    g_manual = on;
    for (Timer* t : allTimers()) {
        // A run timed on the other clock says nothing of when this one is due.
        t->lastRun_ = -1;
        t->ranInstead_ = false;
        t->setEnabled(t->enabled());
    }
}

bool ManualTime::enabled() {
    return g_manual;
}

void ManualTime::advance(qint64 ms) {
    const qint64 target = g_manualNow + ms;
    // On the real clock the timers run by themselves and re-arming leaves
    // their hand-stepped due times where they were: stepping them would
    // never end.
    if (!g_manual) {
        g_manualNow = target;
        return;
    }
    // Bounded: a timer with interval >= 1 fires at most ms times.
    for (;;) {
        Timer* next = nullptr;
        for (Timer* t : allTimers())
            if (t->enabled() && t->interval() > 0 && t->dueAt() <= target &&
                (!next || t->dueAt() < next->dueAt()))
                next = t;
        if (!next) break;
        g_manualNow = std::max(g_manualNow, next->dueAt());
        next->setEnabled(true); // re-arms from now
        next->fire();
    }
    g_manualNow = target;
}

void ManualTime::setDateTime(const QDateTime& dt) {
    g_manualDate = dt.addMSecs(-g_manualNow);
}

} // namespace platform
