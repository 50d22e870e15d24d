#include "playback/frame/MasterTick.h"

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

void TickLead::record(Duration reach) {
    reach_[static_cast<size_t>(count_ % kept)] = std::max(Duration::zero(), reach);
    ++count_;
}

TickLead::Duration TickLead::lead(Duration period) const {
    Duration lead = floor;
    const int n = std::min(count_, kept);
    if (n > 0) {
        std::array<Duration, kept> sorted = reach_;
        const auto at = sorted.begin() + std::min(n - 1, (n * 9) / 10);
        std::nth_element(sorted.begin(), at, sorted.begin() + n);
        lead = std::max(lead, *at + margin);
    }
    return std::min(lead, period / 2);
}

MasterTick::MasterTick(OutputThread& wire) : wire_(wire) {
    timer_.onTick = [this] { run(false); };
    wire_.setPeriod(timer_.interval() > 0 ? timer_.interval() : 50);
}

MasterTick::~MasterTick() {
    platform::TickPump::uninstall(timer_);
}

void MasterTick::setHandler(std::function<void(bool)> handler) {
    handler_ = std::move(handler);
}

void MasterTick::setInterval(int ms) {
    timer_.setInterval(ms);
    if (ms > 0) wire_.setPeriod(ms);
    lead_.clear();
    aimed_ = false;
}

void MasterTick::setEnabled(bool on) {
    timer_.setEnabled(on);
    aimed_ = false;
    // The pump keeps the tick that runs: the one enabled last.
    if (on)
        platform::TickPump::install(timer_, [this] { run(true); });
    else
        platform::TickPump::uninstall(timer_);
}

void MasterTick::framePublished(Clock::time_point deadline) {
    deadline_ = deadline;
    publishedAt_ = Clock::now();
    published_ = true;
}

void MasterTick::run(bool levelsOnly) {
    published_ = false;
    struct Next {
        MasterTick& t;
        ~Next() { t.scheduleNext(); }
    } next{*this};
    if (handler_) handler_(levelsOnly);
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
        // Each deadline passed before the frame came was repeated on the wire.
        if (deadline_ > aimedFor_) late_ += (deadline_ - aimedFor_ + period / 2) / period;
    }
    const auto lead = lead_.lead(period);
    // The deadline after the one this frame caught; without a frame, the
    // wire's next.
    auto target = published_ ? deadline_ + period : wire_.nextDeadline();
    const auto now = Clock::now();
    // A tick that ran past the next aim leaves that deadline to a repeat.
    while (target - lead < now) {
        target += period;
        ++late_;
    }
    aimedAt_ = target - lead;
    aimedFor_ = target;
    aimed_ = true;
    ++aimedCount_;
    timer_.scheduleAt(toTimerMs(aimedAt_));
}

} // namespace playback
