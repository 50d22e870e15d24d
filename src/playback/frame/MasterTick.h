#pragma once
// The master tick: the one clock of the light output, phase-locked ahead of
// the wire. The wire sends at even deadlines of its own; the tick fires a lead
// before each, so that an on-time tick's frame waits at most that lead for
// its deadline and a press reaches the wire within one interval and the lead.
// The lead follows how long the tick took from its aim to its publish.
//
// The show's time is the wire's: the engine runs one tick per deadline. A
// tick that comes late costs the wire one frame (it repeats the last at the
// deadline missed) and the show nothing: the deadlines the tick could not
// reach are made up as catch-up steps before the next tick's own, which aims
// at the next deadline it can still reach.
//
// While the wire does not run, or with manual time (tests), the tick is a
// plain interval timer.
#include "platform/RecentSamples.h"
#include "platform/Timer.h"

#include <algorithm>
#include <chrono>
#include <functional>

namespace playback {

class OutputThread;

// What one run of the tick's handler is.
enum class TickKind {
    full,    // the whole tick: the levels, the send, the windows and pollers
    pumped,  // a save's pump runs it: the levels and the send only
    catchUp, // a deadline made up: the levels only, nothing sent or shown
};

// Where the next tick aims: the deadline after the later of the one the last
// tick aimed at and the one its frame caught (a late frame is never
// replaced), or, when that cannot be reached any more (its aim less the lead
// has passed), the first that can. The deadlines between the last aim and
// the new one are owed as catch-up steps, at most `maxOwed` (the rest dropped).
struct TickAim {
    using Clock = std::chrono::steady_clock;
    Clock::time_point aimFor; // the deadline aimed at
    long owed = 0;            // deadlines to make up before it
    long dropped = 0;         // deadlines past the bound, given up

    static TickAim next(Clock::time_point lastAimedFor, Clock::time_point lastCaught, Clock::duration period,
                        Clock::duration lead, Clock::time_point now, long maxOwed);
};

// How far ahead of its deadline the tick fires: the 90th percentile of the
// last ticks' reach (scheduled time to publish) and a margin, never under a
// floor nor over half an interval.
class TickLead {
  public:
    using Duration = std::chrono::steady_clock::duration;
    void record(Duration reach) { reach_.record(reach); }
    Duration lead(Duration period) const;
    void clear() { reach_.clear(); }

    static constexpr Duration floor = std::chrono::microseconds(1000);
    static constexpr Duration margin = std::chrono::milliseconds(1);

  private:
    platform::RecentSamples<Duration> reach_;
};

class MasterTick {
  public:
    using Clock = std::chrono::steady_clock;
    explicit MasterTick(OutputThread& wire);
    ~MasterTick();
    MasterTick(const MasterTick&) = delete;
    MasterTick& operator=(const MasterTick&) = delete;

    // What a tick runs, of which kind.
    void setHandler(std::function<void(TickKind)> handler);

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
    // The catch-up steps run, the deadlines given up past the bound, and
    // every engine step (catch-up or not) since the start.
    long ticksCaughtUp() const { return caughtUp_; }
    long ticksDropped() const { return dropped_; }
    long engineTicks() const { return engineTicks_; }
    // The most a run makes up: two seconds of ticks.
    static long maxOwed(int intervalMs) { return 2000 / std::max(1, intervalMs); }
    // The deadline the running tick aims at (inside its handler), or the
    // next tick's.
    Clock::time_point aimedFor() const { return aimedFor_; }
    Clock::time_point aimedAt() const { return aimedAt_; }
    // The pump keeps this timer's time during a save.
    platform::Timer& timer() { return timer_; }

  private:
    void run(TickKind kind);
    void scheduleNext();

    OutputThread& wire_;
    platform::Timer timer_{nullptr, true};
    std::function<void(TickKind)> handler_;
    TickLead lead_;
    Clock::time_point aimedAt_{};  // when this tick was meant to fire
    Clock::time_point aimedFor_{}; // the deadline it aimed at
    bool aimed_ = false;
    long late_ = 0;
    long aimedCount_ = 0;
    Clock::time_point deadline_{}; // the deadline this tick's frame caught
    Clock::time_point publishedAt_{};
    bool published_ = false;
    long owed_ = 0; // deadlines the next run makes up first
    long caughtUp_ = 0;
    long dropped_ = 0;
    long engineTicks_ = 0;
    bool toldDropped_ = false;
};

} // namespace playback
