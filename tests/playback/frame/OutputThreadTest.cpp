// The wire's own thread: frames handed over by the frame send go out at the
// wire's own deadlines, each once at the first deadline after it, the last
// one again at a deadline no new one reached, and nothing once the sinks are
// forgotten. The master tick aims itself a lead before those deadlines.
#include "playback/frame/OutputThread.h"
#include "core/Main.h"
#include "core/ShowIO.h"
#include "core/ZLC1.h"
#include "platform/DurableFile.h"
#include "platform/Error.h"
#include "platform/Timer.h"
#include "playback/frame/MasterTick.h"
#include "playback/frame/OutputSink.h"
#include "playback/frame/frmPlayBackManager.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

class WireSink : public OutputSink {
  public:
    explicit WireSink(int u) : u_(u) {}
    int universeNumber() const override { return u_; }
    void sendDmxData(const uint8_t* levels512) override {
        entering_ = levels512[0];
        while (holdLevel_.load() == levels512[0])
            std::this_thread::sleep_for(1ms);
        std::lock_guard<std::mutex> g(m_);
        firsts_.push_back(levels512[0]);
        times_.push_back(std::chrono::steady_clock::now());
        threads_.push_back(std::this_thread::get_id());
        if (fail_) platform::raise(platform::ErrPathFileAccess);
    }
    QString sinkName() const override { return QStringLiteral("wire sink"); }
    std::vector<uint8_t> firsts() {
        std::lock_guard<std::mutex> g(m_);
        return firsts_;
    }
    std::vector<std::thread::id> threads() {
        std::lock_guard<std::mutex> g(m_);
        return threads_;
    }
    size_t count() {
        std::lock_guard<std::mutex> g(m_);
        return firsts_.size();
    }
    std::vector<std::chrono::steady_clock::time_point> times() {
        std::lock_guard<std::mutex> g(m_);
        return times_;
    }
    bool seen(uint8_t level) {
        std::lock_guard<std::mutex> g(m_);
        return std::find(firsts_.begin(), firsts_.end(), level) != firsts_.end();
    }
    bool fail_ = false;
    // A send of this level waits until it is changed: the wire is busy with
    // that frame. (Only that frame: a repeat of an older one must not hold
    // the wire before the frame a test waits for has reached it.)
    std::atomic<int> holdLevel_{-1};
    std::atomic<int> entering_{-1}; // the level of the send begun last

  private:
    int u_;
    std::mutex m_;
    std::vector<uint8_t> firsts_;
    std::vector<std::thread::id> threads_;
    std::vector<std::chrono::steady_clock::time_point> times_;
};

// Waits until the condition holds, within a bound that a machine with every
// core busy keeps too.
template <typename Condition> bool waitUntil(Condition c) {
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (!c()) {
        if (std::chrono::steady_clock::now() > giveUp) return c();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Waits until the sink has at least n sends.
bool waitFor(WireSink& s, size_t n) {
    return waitUntil([&] { return s.count() >= n; });
}

// Each level once, in the order of its first send: the wire's repeats of a
// frame folded into it.
std::vector<uint8_t> withoutRepeats(const std::vector<uint8_t>& sent) {
    std::vector<uint8_t> out;
    std::unique_copy(sent.begin(), sent.end(), std::back_inserter(out));
    return out;
}

std::chrono::steady_clock::time_point publishLevel(playback::OutputThread& wire, WireSink& sink,
                                                   uint8_t first) {
    playback::WireFrame& f = wire.back();
    f.clear();
    const int u = f.addUniverse();
    f.universes[static_cast<size_t>(u)].fill(0);
    f.universes[static_cast<size_t>(u)][0] = first;
    f.packets.push_back({&sink, 1, false, u});
    return wire.publish();
}

} // namespace

TEST(OutputThreadTest, RepeatsTheLastFrameWhileNoNewOneComesAndStopsWhenTheSinksAreForgotten) {
    playback::OutputThread wire;
    WireSink sink(1);
    wire.start(4);
    publishLevel(wire, sink, 7);
    // No further frame: the user-interface thread is "late" for many ticks.
    ASSERT_TRUE(waitFor(sink, 6));
    for (uint8_t v : sink.firsts())
        EXPECT_EQ(v, 7);
    for (std::thread::id t : sink.threads())
        EXPECT_NE(t, std::this_thread::get_id()); // sent from the wire's thread
    EXPECT_GE(wire.framesRepeated(), 5);

    // A newer frame takes the older one's place for good.
    publishLevel(wire, sink, 9);
    const size_t before = sink.count();
    ASSERT_TRUE(waitFor(sink, before + 4));
    const std::vector<uint8_t> seen = sink.firsts();
    const auto firstNine = std::find(seen.begin(), seen.end(), 9);
    ASSERT_NE(firstNine, seen.end());
    EXPECT_TRUE(std::all_of(firstNine, seen.end(), [](uint8_t v) { return v == 9; }));

    // Forgotten sinks get nothing more, not even the repeat.
    wire.forgetSinks();
    const size_t atForget = sink.count();
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(sink.count(), atForget);
    wire.stop();
    EXPECT_FALSE(wire.running());
}

TEST(OutputThreadTest, EachFrameGoesOutOnceAtTheFirstDeadlineAfterItAndNeverBefore) {
    playback::OutputThread wire;
    WireSink sink(1);
    // The first deadline is a whole interval after the start: a frame
    // published at once must wait for it, however soon it came.
    const auto started = std::chrono::steady_clock::now();
    wire.start(250);
    const auto deadline = publishLevel(wire, sink, 1);
    EXPECT_GE(deadline - started, 250ms);
    std::this_thread::sleep_for(30ms);
    // Only while the deadline is still ahead (a loaded machine may have kept
    // this thread asleep past it): counted first, looked at the clock after.
    const size_t sentSoFar = sink.count();
    if (std::chrono::steady_clock::now() < deadline) {
        EXPECT_EQ(sentSoFar, 0u) << "a frame went out before its deadline";
    }
    ASSERT_TRUE(waitFor(sink, 1));
    EXPECT_GE(sink.times().front(), deadline);
    wire.stop();

    // Each frame is published once the one before it is on the wire. A
    // deadline that passes before the test publishes the next one (a loaded
    // machine may hold this thread that long) repeats the last frame, so the
    // test waits for each frame itself, never for a number of sends.
    playback::OutputThread fast;
    WireSink each(1);
    fast.start(8);
    std::vector<std::chrono::steady_clock::time_point> deadlines;
    for (uint8_t v = 1; v <= 20; ++v) {
        deadlines.push_back(publishLevel(fast, each, v));
        ASSERT_TRUE(waitUntil([&] { return each.seen(v); })) << "frame " << int(v);
    }
    // Read in this order: every repeat the sink has, the counter has too.
    const std::vector<uint8_t> firsts = each.firsts();
    const auto sent = each.times();
    const long repeated = fast.framesRepeated();
    const long sinceTheLast = long((std::chrono::steady_clock::now() - deadlines.back()) / 8ms);
    std::vector<uint8_t> want(20);
    for (int i = 0; i < 20; ++i)
        want[static_cast<size_t>(i)] = static_cast<uint8_t>(i + 1);
    EXPECT_EQ(withoutRepeats(firsts), want);
    // A frame's first send is at its own deadline or after; it repeats only
    // at the deadlines that passed before the next frame came.
    long passedWithoutAFrame = 0;
    for (size_t i = 0; i < deadlines.size(); ++i) {
        const auto first = std::find(firsts.begin(), firsts.end(), want[i]);
        ASSERT_NE(first, firsts.end());
        const size_t at = static_cast<size_t>(first - firsts.begin());
        EXPECT_GE(sent[at], deadlines[i]) << "frame " << i + 1 << " before its deadline";
        if (i + 1 == deadlines.size()) break;
        EXPECT_GE(deadlines[i + 1] - deadlines[i], 8ms) << "two frames for one deadline";
        const long free = std::lround((deadlines[i + 1] - deadlines[i]) / 1.0ms / 8.0) - 1;
        EXPECT_LE(std::count(firsts.begin(), firsts.end(), want[i]) - 1, free) << "frame " << i + 1;
        passedWithoutAFrame += free;
    }
    // The counter counts the repeats the sink got, and no more than the
    // deadlines without a frame (a stalled wire drops the ones it slept past,
    // so fewer is right), those since the last frame included.
    EXPECT_GE(repeated, long(firsts.size()) - 20);
    EXPECT_LE(repeated, passedWithoutAFrame + sinceTheLast);
    EXPECT_EQ(fast.framesLost(), 0);

    // Frames that come before one deadline: the newest goes out, the one it
    // replaced is counted lost. The wire is held inside the send of 30
    // itself, so both newer frames wait for the same deadline after it.
    each.holdLevel_ = 30;
    publishLevel(fast, each, 30);
    ASSERT_TRUE(waitUntil([&] { return each.entering_.load() == 30; })) << "30 is being sent";
    const auto d31 = publishLevel(fast, each, 31);
    const auto d32 = publishLevel(fast, each, 32);
    EXPECT_EQ(d31, d32);
    each.holdLevel_ = -1;
    ASSERT_TRUE(waitUntil([&] { return each.seen(32); }));
    fast.stop();
    want.push_back(30);
    want.push_back(32);
    EXPECT_EQ(withoutRepeats(each.firsts()), want);
    EXPECT_EQ(fast.framesLost(), 1);
}

// The deadlines' arithmetic: a steady grid, a new interval counted from the
// last deadline kept, a stall that drops the deadlines it passed and keeps the
// grid's phase.
TEST(WireClockTest, DeadlinesKeepTheirGridThroughLateWakesStallsAndNewIntervals) {
    using C = std::chrono::steady_clock;
    const C::time_point t0{};
    struct Case {
        const char* what;
        std::chrono::milliseconds wokeLate; // how late the thread kept the deadline
        int newPeriodMs;                    // 0: unchanged
        std::chrono::milliseconds next;     // the next deadline, from t0
    };
    const Case cases[] = {
        {"on time", 0ms, 0, 50ms},
        {"late by less than an interval", 20ms, 0, 50ms},
        {"late by exactly an interval", 25ms, 0, 75ms},
        {"a stall of several intervals", 110ms, 0, 150ms},
        {"a new interval counts from the last deadline", 0ms, 40, 65ms},
    };
    for (const Case& c : cases) {
        playback::WireClock clock;
        clock.start(t0, 25ms);
        ASSERT_EQ(clock.next(), t0 + 25ms) << c.what;
        clock.advance(clock.next() + c.wokeLate);
        if (c.newPeriodMs) clock.setPeriod(std::chrono::milliseconds(c.newPeriodMs));
        EXPECT_EQ(clock.next(), t0 + c.next) << c.what;
    }
}

// The lead before each deadline follows the ticks' reach: its 90th percentile
// and a margin, within a floor and half an interval; an odd slow tick does not
// move it, a run of slow ones does.
TEST(TickLeadTest, TheLeadFollowsTheReachOfMostTicksWithinItsBounds) {
    using namespace std::chrono;
    playback::TickLead lead;
    EXPECT_EQ(lead.lead(25ms), playback::TickLead::floor);
    for (int i = 0; i < 64; ++i)
        lead.record(i == 10 ? 20ms : 2ms);
    EXPECT_EQ(lead.lead(25ms), 3ms) << "one slow tick among 64";
    for (int i = 0; i < 64; ++i)
        lead.record(i % 4 == 0 ? 6ms : 2ms);
    EXPECT_EQ(lead.lead(25ms), 7ms) << "a quarter of the ticks slow";
    EXPECT_EQ(lead.lead(10ms), 5ms) << "never over half an interval";
    lead.clear();
    EXPECT_EQ(lead.lead(25ms), playback::TickLead::floor) << "the reach forgotten";
    lead.record(100us);
    EXPECT_EQ(lead.lead(25ms), 1100us) << "a quick tick's reach and the margin, over the floor";
}

TEST(OutputThreadTest, AFailingSinkIsReportedOnceAndNeverStopsTheOthers) {
    playback::OutputThread wire;
    WireSink bad(1), good(2);
    bad.fail_ = true;
    wire.start(4);
    playback::WireFrame& f = wire.back();
    f.clear();
    const int u = f.addUniverse();
    f.universes[static_cast<size_t>(u)].fill(3);
    f.packets.push_back({&bad, 1, false, u});
    f.packets.push_back({&good, 2, false, u});
    wire.publish();
    ASSERT_TRUE(waitFor(good, 3));
    wire.stop();
    const QStringList errors = wire.takeErrors();
    ASSERT_EQ(errors.size(), 1); // the same failure, repeated, is one text
    EXPECT_TRUE(errors.front().startsWith(QStringLiteral("sendDmxFrame wire sink: ")));
    EXPECT_TRUE(wire.takeErrors().isEmpty());
}

// The frame send of the running console hands its frames to the wire, which
// keeps the universe on the air while the tick is held up.
class WireFrameSendTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ZLC1::initialiseForStartup();
        for (auto* a : {&ZLC1::dmxValues, &ZLC1::lastSentValues, &ZLC1::blindValues})
            a->redim(1, ZLC1::numberOfChannels, 0);
        Main::DMXDongle = true;
        frame().addSink(&sink);
    }
    void TearDown() override {
        playback::outputThread().stop();
        frame().clearSinks();
        Main::DMXDongle = false;
        ZLC1::resetToEmpty();
        ProgramFolderTest::TearDown();
    }
    static frmPlayBackManager& frame() { return frmPlayBackManager::instance(); }
    WireSink sink{1};
};

TEST_F(WireFrameSendTest, TheFrameSendGoesOutOnTheWiresThreadAndIsRepeatedWhileTheTickIsLate) {
    frame().HiResTimer1.setInterval(5);
    EXPECT_EQ(playback::outputThread().period(), 5); // the tick tells the wire its interval
    playback::outputThread().start();
    ZLC1::dmxValues(1) = 42;
    frame().sendDmxFrame();
    ASSERT_TRUE(waitFor(sink, 4));
    for (uint8_t v : sink.firsts())
        EXPECT_EQ(v, 42);
    EXPECT_EQ(ZLC1::lastSentValues(1), 42);
    // The console stops its output: the repeats end with it.
    frame().stopDMXOutput();
    const size_t stopped = sink.count();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(sink.count(), stopped);
}

TEST_F(WireFrameSendTest, OnlyTheUniversesThatChangedAreCopiedIntoWhatWasSent) {
    ZLC1::numberOfChannels = 1024;
    for (auto* a : {&ZLC1::dmxValues, &ZLC1::lastSentValues, &ZLC1::blindValues})
        a->redim(1, 1024, 0);
    ZLC1::dmxValues(600) = 9;
    frame().sendDmxFrame(); // stepped by hand: no thread, the frame goes out at once
    EXPECT_EQ(ZLC1::lastSentValues(600), 9);
    const auto& sent = std::as_const(ZLC1::lastSentValues);
    const uint64_t copied = sent.generation();
    frame().sendDmxFrame();
    EXPECT_EQ(sent.generation(), copied) << "an unchanged show copies nothing";
    ZLC1::dmxValues(1024) = 3;
    ZLC1::dmxValues(1) = 4;
    frame().sendDmxFrame();
    EXPECT_EQ(ZLC1::lastSentValues(1024), 3);
    EXPECT_EQ(ZLC1::lastSentValues(1), 4);
    EXPECT_EQ(ZLC1::lastSentValues(600), 9);
    ASSERT_EQ(sink.firsts().size(), 3u);
    EXPECT_EQ(sink.firsts().back(), 4);
}

// A save on a slow disk: while the show's bytes are written and flushed the
// master tick goes on at its deadlines, so the levels keep reaching the wire.
TEST_F(WireFrameSendTest, TheTickKeepsSendingWhileAShowIsSavedOnASlowDisk) {
    platform::ManualTime::enable(false);
    struct Back {
        ~Back() {
            frame().HiResTimer1.setEnabled(false);
            platform::ManualTime::enable(true);
        }
    } back;
    ZLC1::showFileName = QStringLiteral("Slow.ZCF");
    ZLC1::showName = QStringLiteral("Slow");
    frame().HiResTimer1.setInterval(5);
    frame().HiResTimer1.setEnabled(true);
    const size_t before = sink.count();
    {
        platform::SlowDisk slow(120);
        ASSERT_TRUE(showio::saveConfiguration(false, false, false));
    }
    EXPECT_GE(sink.count(), before + 8) << "a 120 ms save at a 5 ms tick";
    EXPECT_FALSE(readFile(QStringLiteral("Configurations/Slow.ZCF")).isEmpty());
}

// The master tick on the real clock, phase-locked ahead of a running wire:
// each tick's frame catches a deadline of its own, one interval after the
// last, so no frame is lost and none waits for a later deadline than the one
// its tick aimed at unless the tick came late.
TEST(MasterTickTest, EachTickAimsAtTheDeadlineAfterTheOneItsFrameCaught) {
    platform::ManualTime::enable(false);
    struct Back {
        ~Back() { platform::ManualTime::enable(true); }
    } back;
    playback::OutputThread wire;
    WireSink sink(1);
    playback::MasterTick tick(wire);
    tick.setInterval(10);
    EXPECT_EQ(wire.period(), 10);
    std::vector<std::chrono::steady_clock::time_point> caught;
    uint8_t level = 0;
    tick.setHandler([&](playback::TickKind kind) {
        if (kind == playback::TickKind::catchUp) return; // a deadline made up sends nothing
        playback::WireFrame& f = wire.back();
        f.clear();
        const int u = f.addUniverse();
        f.universes[static_cast<size_t>(u)].fill(++level);
        f.packets.push_back({&sink, 1, false, u});
        caught.push_back(wire.publish());
        tick.framePublished(caught.back());
    });
    wire.start();
    tick.setEnabled(true);
    // At least 400 ms and a dozen frames: a machine with every core busy may
    // hold the ticks back for a while (at most 10 s).
    QEventLoop loop;
    QElapsedTimer ran;
    ran.start();
    QTimer enough;
    QObject::connect(&enough, &QTimer::timeout, &loop, [&] {
        if ((ran.elapsed() >= 400 && caught.size() >= 12) || ran.elapsed() >= 10000) loop.quit();
    });
    enough.start(20);
    loop.exec();
    tick.setEnabled(false);
    wire.stop();
    ASSERT_GE(caught.size(), 10u);
    for (size_t i = 1; i < caught.size(); ++i)
        EXPECT_GE(caught[i] - caught[i - 1], 10ms)
            << "ticks " << i - 1 << " and " << i << " share a deadline";
    EXPECT_EQ(wire.framesLost(), 0);
    // A repeat at a deadline is a tick that came late, never one lost.
    EXPECT_LE(wire.framesRepeated(), tick.ticksLate() + 2); // and the stop's own
    EXPECT_GE(tick.ticksAimed(), static_cast<long>(caught.size()) - 1);
}
