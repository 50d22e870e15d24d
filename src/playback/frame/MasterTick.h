#pragma once
// The master tick: the one clock of the light output, phase-locked ahead of
// the wire. The wire sends at even deadlines of its own; the tick fires a lead
// before each, so that an on-time tick's frame waits at most that lead for
// its deadline and a press reaches the wire within one interval and the lead.
// The lead follows how long the tick took from its scheduled time to its
// publish. A tick that comes late costs one frame (the wire repeats the last
// at that deadline, the late one goes at the next, and the tick after it aims
// at the deadline after that); it never bends the wire's spacing.
//
// While the wire does not run, or with manual time (tests), the tick is a
// plain interval timer.
#include "platform/Timer.h"

#include <array>
#include <chrono>
#include <functional>

namespace playback {

class OutputThread;

// How far ahead of its deadline the tick fires: the 90th percentile of the
// last ticks' reach (scheduled time to publish) and a margin, never under a
// floor nor over half an interval.
class TickLead {
  public:
    using Duration = std::chrono::steady_clock::duration;
    void record(Duration reach);
    Duration lead(Duration period) const;
    void clear() { count_ = 0; }

    static constexpr Duration floor = std::chrono::microseconds(1500);
    static constexpr Duration margin = std::chrono::milliseconds(1);

  private:
    static constexpr int kept = 64;
    std::array<Duration, kept> reach_{};
    int count_ = 0; // reaches recorded, the newest at count_ % kept
};

class MasterTick {
  public:
    using Clock = std::chrono::steady_clock;
    explicit MasterTick(OutputThread& wire);
    ~MasterTick();
    MasterTick(const MasterTick&) = delete;
    MasterTick& operator=(const MasterTick&) = delete;

    // What a tick runs; `levelsOnly` for a tick the pump runs in a save.
    void setHandler(std::function<void(bool levelsOnly)> handler);

    // The interval is the wire's period too: both change together.
    void setInterval(int ms);
    int interval() const { return timer_.interval(); }
    void setEnabled(bool on);
    bool enabled() const { return timer_.enabled(); }
    bool running() const { return timer_.running(); }
    // Runs one tick now (a test's step), unless one is running.
    void fire() { timer_.fire(); }

    // The frame send: its frame goes out at `deadline`.
    void framePublished(Clock::time_point deadline);

    const TickLead& lead() const { return lead_; }
    // The deadlines the tick missed (its frame came after the deadline it
    // aimed at, or it ran past the next aim: the wire repeated the last frame
    // there), and the ticks aimed, since the start.
    long ticksLate() const { return late_; }
    long ticksAimed() const { return aimedCount_; }
    // The pump keeps this timer's time during a save.
    platform::Timer& timer() { return timer_; }

  private:
    void run(bool levelsOnly);
    void scheduleNext();

    OutputThread& wire_;
    platform::Timer timer_{nullptr, true};
    std::function<void(bool)> handler_;
    TickLead lead_;
    Clock::time_point aimedAt_{};   // when this tick was meant to fire
    Clock::time_point aimedFor_{};  // the deadline it aimed at
    bool aimed_ = false;
    long late_ = 0;
    long aimedCount_ = 0;
    Clock::time_point deadline_{};  // the deadline this tick's frame caught
    Clock::time_point publishedAt_{};
    bool published_ = false;
};

} // namespace playback
