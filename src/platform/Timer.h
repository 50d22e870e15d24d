#pragma once
// Timers and the clock. In the program a Timer is a Qt timer (precise for the
// master tick); with manual time on (tests) nothing fires by itself: tests move
// the clock with ManualTime::advance, which fires due timers in time order, or
// fire one timer with fire(). A handler never runs inside itself: a tick that
// arrives while the handler is still running (a modal dialog pumps events) is
// dropped.
#include "platform/RecentSamples.h"
#include "platform/ThreadPriority.h"
#include <QDateTime>
#include <QObject>

#include <QTimer>
#include <functional>
#include <optional>

namespace platform {

// How early a phase-locked timer wakes before its aim: the waking thread may
// be slow to run again on a busy machine, so the timer wakes ahead by what
// its recent wakes were late and spins the rest, as the wire does before its
// deadlines. The 98th percentile of the last wakes' lateness (of 64, all
// but the latest one) and half a millisecond, never under half a
// millisecond nor over a fifth of the interval.
class WakeMargin {
  public:
    void record(double latenessMs) { late_.record(latenessMs); }
    double margin(double intervalMs) const;
    void clear() { late_.clear(); }

    static constexpr double floorMs = 0.5;
    static constexpr double extraMs = 0.5;

  private:
    RecentSamples<double> late_;
};

// Waits on this thread until `atMs` of nowMsF's clock: asleep while more
// than `spinMs` remain, then spinning, so the wait ends on time whatever the
// scheduler's wake-up delay.
void waitUntilMs(double atMs, double spinMs);

class Timer : public QObject {
    Q_OBJECT
  public:
    explicit Timer(QObject* parent = nullptr, bool precise = false);
    ~Timer() override;

    void setInterval(int ms);
    int interval() const { return interval_; }
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    bool running() const { return inHandler_; }

    // Runs the handler once now, unless it is already running.
    void fire();
    // Runs `instead` in the handler's place when the timer is on, its
    // handler not running and an interval has passed since the handler last
    // ran; the milliseconds until that is next so. The timer's own firing
    // that follows a run this way too closely is dropped.
    double fireIfDue(const std::function<void()>& instead);

    std::function<void()> onTick;

    // Phase-locked use (the master tick): the next firing at `atMs` on
    // nowMsF's clock instead of an interval after the last. The timer wakes
    // its wake margin early and spins to `atMs`, so the handler starts on
    // time. From a hold time before that wake until its handler has run (or
    // releases the hold), the thread is held on time (OnTimeHold) while it
    // waits: on a busy machine an ordinary thread's wake-up waits for another
    // thread's time slice, a held one's does not. Only the wait and the
    // handler run held: on the user-interface thread any other event that
    // comes meanwhile ends the hold before it is handled, and the hold is
    // taken again when the thread next waits. The owner names the one after
    // it from its handler; until then, and from the next setInterval or
    // setEnabled on, the timer keeps its interval. A pump's fireIfDue
    // follows the same time.
    void scheduleAt(double atMs);
    bool scheduled() const { return scheduled_; }
    double scheduledAt() const { return scheduledAt_; }
    // How early this timer wakes before a scheduled time, in milliseconds.
    double wakeMargin() const { return margin_.margin(interval_); }
    // Waits until the scheduled time the way the timer does (a pump that
    // keeps this timer's time waits so too). Returns at once when nothing is
    // scheduled.
    void waitUntilScheduled();
    // A pump waiting on this timer's behalf tells how late it woke.
    void recordWake(double latenessMs) { margin_.record(latenessMs); }
    // From the handler: the part of its work that keeps a deadline is done
    // (the tick's frame is out), and the rest runs at the thread's own
    // priority, not held.
    void releaseHold();

    // Manual time: the next time this timer is due.
    qint64 dueAt() const { return due_; }

  private:
    friend class ManualTime;
    friend class HoldGuard;
    void rearm();
    // A run of the handler, or of a pump's in its place.
    struct InHandler {
        explicit InHandler(Timer& t);
        ~InHandler();
        Timer& timer;
    };
    // Whether the thread is to be held while it waits; `now` takes the hold
    // at once (the timer's own wake), else it is taken when the thread next
    // waits for events.
    void hold(bool on, bool now = true);
    double holdMs() const;
    // The guard's: another event is handled, or the thread waits again.
    bool holding() const { return hold_.has_value(); }
    void suspendHold() { hold_.reset(); }
    void resumeHold();
    QTimer qt_;
    int interval_ = 0;
    bool enabled_ = false;
    bool inHandler_ = false;
    qint64 due_ = 0;
    qint64 lastRun_ = -1;
    bool ranInstead_ = false;
    bool scheduled_ = false;
    double scheduledAt_ = 0;
    double wakeAt_ = 0;   // when the Qt timer was asked to wake, for the margin
    bool rising_ = false; // the Qt timer wakes first to hold the thread
    bool holdAfterHandler_ = false;
    bool wantHold_ = false;     // held while the thread waits for the wake
    int handlerLoopLevel_ = -1; // the event loop the handler runs in
    std::optional<OnTimeHold> hold_;
    WakeMargin margin_;
};

// The monotonic clock in milliseconds; only orders and measures, never the
// time of day.
qint64 nowMs();
// Fractional milliseconds of the same clock, for fades measured in ticks.
double nowMsF();
// The time of day (the scheduler and button timers read it).
QDateTime currentDateTime();

class ManualTime {
  public:
    // Switch every timer and the clock to hand-stepped time.
    static void enable(bool on = true);
    static bool enabled();
    // Move the clock on by ms, firing each due timer at its due time, in order.
    static void advance(qint64 ms);
    static void setDateTime(const QDateTime& dt);
};

} // namespace platform
