#include "playback/frame/MasterTick.h"

#include "core/AppLog.h"
#include "platform/TickPump.h"
#include "playback/frame/OutputThread.h"

#include <algorithm>
#include <utility>

namespace playback {

namespace {
using Clock = std::chrono::steady_clock;

// nowMsF's clock and the steady clock run at the same rate from different
// origins; the offset is taken anew each time, as neither stops.
double toTimerMs(Clock::time_point t) {
    const auto ahead = std::chrono::duration<double, std::milli>(t - Clock::now()).count();
    return platform::nowMsF() + ahead;
}
} // namespace

TickLead::Duration TickLead::lead(Duration period) const {
    Duration lead = floor;
    if (const auto reach = reach_.fraction(9, 10)) lead = std::max(lead, *reach + margin);
    return std::min(lead, period / 2);
}

TickAim TickAim::next(Clock::time_point lastAimedFor, Clock::time_point lastCaught, Clock::duration period,
                      Clock::duration lead, Clock::time_point now, long maxOwed) {
    TickAim a;
    a.aimFor = std::max(lastAimedFor, lastCaught) + period;
    if (a.aimFor - lead < now) {
        // Every deadline whose aim has passed is left behind; the first whose
        // aim is still ahead is the one to aim at.
        a.aimFor += (long((now - (a.aimFor - lead)) / period) + 1) * period;
    }
    a.owed = long((a.aimFor - lastAimedFor + period / 2) / period) - 1;
    if (a.owed > maxOwed) {
        a.dropped = a.owed - std::max(0L, maxOwed);
        a.owed -= a.dropped;
    }
    return a;
}

MasterTick::MasterTick(OutputThread& wire) : wire_(wire) {
    timer_.onTick = [this] { run(TickKind::full); };
    wire_.setPeriod(timer_.interval() > 0 ? timer_.interval() : 50);
}

MasterTick::~MasterTick() {
    platform::TickPump::uninstall(timer_);
}

void MasterTick::setHandler(std::function<void(TickKind)> handler) {
    handler_ = std::move(handler);
}

void MasterTick::setInterval(int ms) {
    timer_.setInterval(ms);
    if (ms > 0) wire_.setPeriod(ms);
    lead_.clear();
    aimed_ = false;
    owed_ = 0;
}

void MasterTick::setEnabled(bool on) {
    timer_.setEnabled(on);
    // A stopped tick stops the show's time: nothing is owed for it.
    aimed_ = false;
    owed_ = 0;
    // The pump keeps the tick that runs: the one enabled last.
    if (on)
        platform::TickPump::install(timer_, [this] { run(TickKind::pumped); });
    else
        platform::TickPump::uninstall(timer_);
}

void MasterTick::framePublished(Clock::time_point deadline) {
    deadline_ = deadline;
    publishedAt_ = Clock::now();
    published_ = true;
    // The deadline is kept: what the tick does after its frame (the
    // windows, the pollers, the step commands) runs at the thread's own
    // priority, as any other work does.
    timer_.releaseHold();
}

void MasterTick::run(TickKind kind) {
    published_ = false;
    struct Next {
        MasterTick& t;
        ~Next() { t.scheduleNext(); }
    } next{*this};
    if (!handler_) return;
    // The deadlines this tick could not reach come first, so its own frame
    // shows the show where the wall's time has it.
    for (long owed = std::exchange(owed_, 0); owed > 0; --owed) {
        handler_(TickKind::catchUp);
        ++caughtUp_;
        ++engineTicks_;
    }
    handler_(kind);
    ++engineTicks_;
}

void MasterTick::scheduleNext() {
    if (!wire_.running() || platform::ManualTime::enabled() || !timer_.enabled() || timer_.interval() <= 0) {
        aimed_ = false;
        return;
    }
    const auto period = std::chrono::milliseconds(timer_.interval());
    // What this tick took from its aim to its frame teaches the lead.
    if (published_ && aimed_) {
        lead_.record(publishedAt_ - aimedAt_);
    }
    const auto lead = lead_.lead(period);
    const auto now = Clock::now();
    Clock::time_point target;
    if (aimed_) {
        const TickAim aim = TickAim::next(aimedFor_, published_ ? deadline_ : aimedFor_, period, lead, now,
                                          maxOwed(timer_.interval()));
        target = aim.aimFor;
        owed_ = aim.owed;
        // The deadlines from this tick's aim to the next that got no new
        // frame: all but the one this tick's frame went out at.
        if (published_) late_ += long((target - aimedFor_ + period / 2) / period) - 1;
        if (aim.dropped > 0) {
            dropped_ += aim.dropped;
            if (!toldDropped_) {
                toldDropped_ = true;
                writeAppLog(
                    QStringLiteral("The master tick was held for ") +
                    QString::number(double(aim.owed + aim.dropped) * timer_.interval() / 1000.0, 'f', 1) +
                    QStringLiteral(" s; the fades made up the last ") +
                    QString::number(double(aim.owed) * timer_.interval() / 1000.0, 'f', 1) +
                    QStringLiteral(" s of it"));
            }
        }
    } else {
        // A first tick, or one after a stop: the wire's next deadline that
        // it can still reach and that no frame has yet, nothing owed.
        target = published_ ? std::max(wire_.nextDeadline(), deadline_ + period) : wire_.nextDeadline();
        while (target - lead < now)
            target += period;
        owed_ = 0;
    }
    aimedAt_ = target - lead;
    aimedFor_ = target;
    aimed_ = true;
    ++aimedCount_;
    timer_.scheduleAt(toTimerMs(aimedAt_));
}

} // namespace playback
