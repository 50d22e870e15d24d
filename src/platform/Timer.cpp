#include "platform/Timer.h"

#include <QElapsedTimer>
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
}

Timer::InHandler::~InHandler() {
    timer.inHandler_ = false;
    // Held on to the next wake when the handler named one that near.
    timer.hold(timer.holdAfterHandler_);
    timer.holdAfterHandler_ = false;
}

void Timer::hold(bool on) {
    if (on && !hold_ && !OnTimeHold::refused()) hold_.emplace();
    if (!on) hold_.reset();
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
        // The handler's own work runs held to its end.
        holdAfterHandler_ = !rising_;
    else
        hold(!rising_);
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
