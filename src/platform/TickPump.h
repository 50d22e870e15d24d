#pragma once
// Keeps the master tick running while the user-interface thread waits for
// slow work that it must not return from early: a save's bytes written and
// flushed to the disk. The slow part runs on a
// worker thread; the calling thread meanwhile runs only the tick, at its
// timer's deadlines, and no input or other event, so the caller finds its
// state as it left it but for what a tick moves (levels, playback positions).
#include <functional>

namespace platform {

class Timer;

class TickPump {
  public:
    // The tick to keep: its timer (whose interval and running state the pump
    // follows) and the part of the tick a pump runs in its place.
    static void install(Timer& timer, std::function<void()> pumpedTick);
    static void uninstall(Timer& timer);

    // Runs `job` on a worker thread while this thread keeps the tick, and
    // returns when it ends (and a tick due within a few milliseconds of
    // that has run), raising what it raised. Where there is no tick to
    // keep (off the user-interface thread, inside a tick or another pump,
    // with manual time, the tick stopped) the job runs here.
    static void whileTicking(const std::function<void()>& job);
    // Inside a tick the pump runs.
    static bool inPumpedTick();

    // Before work on this thread that would overlap the next tick (a press
    // that reads a sequence, a save's copy of the show): when the tick's
    // time is known and comes within `withinMs`, waits for it and runs it
    // now, so the work starts just after a tick and its frame is on time.
    // Where the pump may not run, nothing happens.
    static void keepTheNextTick(double withinMs);
};

} // namespace platform
