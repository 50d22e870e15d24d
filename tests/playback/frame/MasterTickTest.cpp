// The show's time is the wire's: the master tick runs one engine step for
// every deadline of the wire, making up the deadlines a held thread made it
// miss, and its timer wakes early enough to start on time.
#include "playback/frame/MasterTick.h"
#include "platform/Timer.h"
#include "playback/frame/OutputSink.h"
#include "playback/frame/OutputThread.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class CountingSink : public OutputSink {
  public:
    int universeNumber() const override { return 1; }
    void sendDmxData(const uint8_t*) override {}
    QString sinkName() const override { return QStringLiteral("counting sink"); }
};

TEST(TickAimTest, TheNextAimAndTheDeadlinesOwedFollowWhereTheLastTickLeftOff) {
    const Clock::time_point t0{};
    struct Case {
        const char* what;
        std::chrono::microseconds caughtAfterAim; // how much later the last frame went out than aimed
        std::chrono::microseconds now;            // when the next tick is scheduled, from t0
        long maxOwed;
        std::chrono::milliseconds aimFor; // from t0
        long owed;
        long dropped;
    };
    // At a 25 ms interval with a 2 ms lead: the next aim is 23 ms after t0.
    const Case cases[] = {
        {"on time", 0us, 1000us, 80, 25ms, 0, 0},
        {"scheduled right at the next aim", 0us, 23000us, 80, 25ms, 0, 0},
        {"just past the next aim", 0us, 23500us, 80, 50ms, 1, 0},
        {"the last frame came late", 25000us, 3000us, 80, 50ms, 1, 0},
        {"late, and held past the aim after", 25000us, 48500us, 80, 75ms, 2, 0},
        {"held three intervals", 0us, 80000us, 80, 100ms, 3, 0},
        {"held past the bound", 0us, 80000us, 2, 100ms, 2, 1},
    };
    for (const Case& c : cases) {
        const auto a = playback::TickAim::next(t0, t0 + c.caughtAfterAim, 25ms, 2ms, t0 + c.now, c.maxOwed);
        EXPECT_EQ(a.aimFor, t0 + c.aimFor) << c.what;
        EXPECT_EQ(a.owed, c.owed) << c.what;
        EXPECT_EQ(a.dropped, c.dropped) << c.what;
    }
}

// A wake-up that a busy machine makes late teaches the margin; an odd late
// one does not move it much, and it never exceeds a fifth of the interval.
TEST(WakeMarginTest, TheMarginFollowsMostWakesWithinItsBounds) {
    platform::WakeMargin m;
    EXPECT_DOUBLE_EQ(m.margin(25), platform::WakeMargin::floorMs);
    for (int i = 0; i < 64; ++i)
        m.record(i == 5 ? 9.0 : 0.2);
    EXPECT_DOUBLE_EQ(m.margin(25), 0.2 + platform::WakeMargin::extraMs) << "one late wake among 64";
    for (int i = 0; i < 64; ++i)
        m.record(i == 7 || i == 40 ? 3.0 : 0.1);
    EXPECT_DOUBLE_EQ(m.margin(25), 3.0 + platform::WakeMargin::extraMs) << "two late wakes among 64";
    for (int i = 0; i < 64; ++i)
        m.record(i % 4 == 0 ? 2.0 : 0.1);
    EXPECT_DOUBLE_EQ(m.margin(25), 2.0 + platform::WakeMargin::extraMs) << "a quarter of the wakes late";
    EXPECT_DOUBLE_EQ(m.margin(10), 2.0) << "never over a fifth of the interval";
    m.record(-3); // a wake that came early counts as on time
    m.clear();
    EXPECT_DOUBLE_EQ(m.margin(25), platform::WakeMargin::floorMs);
}

// On the real clock with a running wire: a handler that now and then holds
// the thread for several intervals (a window's long paint) makes the tick
// miss deadlines, and each following run makes up exactly those it missed,
// so the engine's steps match the deadlines between the first aim and the
// last, however loaded the machine. No published frame is lost.
TEST(MasterTickTest, EveryDeadlineGetsOneEngineStepThroughHeldTicks) {
    platform::ManualTime::enable(false);
    struct Back {
        ~Back() { platform::ManualTime::enable(true); }
    } back;
    playback::OutputThread wire;
    CountingSink sink;
    playback::MasterTick tick(wire);
    tick.setInterval(10);
    struct Run {
        Clock::time_point aimedFor;
        long caughtUpBefore;
        playback::TickKind kind;
    };
    std::vector<Run> runs;
    long caughtUp = 0;
    int full = 0;
    tick.setHandler([&](playback::TickKind kind) {
        if (kind == playback::TickKind::catchUp) {
            ++caughtUp;
            return;
        }
        runs.push_back({tick.aimedFor(), caughtUp, kind});
        caughtUp = 0;
        playback::WireFrame& f = wire.back();
        f.clear();
        const int u = f.addUniverse();
        f.universes[static_cast<size_t>(u)].fill(uint8_t(runs.size()));
        f.packets.push_back({&sink, 1, false, u});
        tick.framePublished(wire.publish());
        // Every fifth tick holds the thread for three and a half intervals.
        if (++full % 5 == 0) std::this_thread::sleep_for(35ms);
    });
    wire.start();
    tick.setEnabled(true);
    QEventLoop loop;
    QTimer::singleShot(600, &loop, &QEventLoop::quit);
    loop.exec();
    tick.setEnabled(false);
    wire.stop();

    ASSERT_GE(runs.size(), 10u);
    long owedSeen = 0;
    // The first run after the start is aimed fresh; from the second on each
    // aim is the last one plus one interval per step run.
    for (size_t i = 2; i < runs.size(); ++i) {
        const auto between = runs[i].aimedFor - runs[i - 1].aimedFor;
        EXPECT_EQ(between, (runs[i].caughtUpBefore + 1) * 10ms) << "run " << i;
        owedSeen += runs[i].caughtUpBefore;
    }
    EXPECT_GE(owedSeen, 2) << "the held ticks missed deadlines and made them up";
    EXPECT_EQ(tick.ticksCaughtUp(), owedSeen + runs[1].caughtUpBefore);
    EXPECT_EQ(tick.ticksDropped(), 0);
    EXPECT_EQ(wire.framesLost(), 0);
}

} // namespace
