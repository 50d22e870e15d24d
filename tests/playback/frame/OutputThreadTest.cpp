// The wire's own thread: frames handed over by the frame send go out as soon
// as they come, each once, the last one again while no new one comes, and
// nothing once the sinks are forgotten.
#include "playback/frame/OutputThread.h"
#include "core/Main.h"
#include "core/ShowIO.h"
#include "core/ZLC1.h"
#include "platform/DurableFile.h"
#include "platform/Error.h"
#include "platform/Timer.h"
#include "playback/frame/OutputSink.h"
#include "playback/frame/frmPlayBackManager.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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
        ++entered_;
        while (hold_.load())
            std::this_thread::sleep_for(1ms);
        std::lock_guard<std::mutex> g(m_);
        firsts_.push_back(levels512[0]);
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
    bool fail_ = false;
    // While set, a send waits until it is cleared: the wire is busy.
    std::atomic<bool> hold_{false};
    std::atomic<int> entered_{0};

  private:
    int u_;
    std::mutex m_;
    std::vector<uint8_t> firsts_;
    std::vector<std::thread::id> threads_;
};

// Waits (bounded) until the sink has at least n frames.
bool waitFor(WireSink& s, size_t n) {
    for (int i = 0; i < 400 && s.count() < n; ++i)
        std::this_thread::sleep_for(5ms);
    return s.count() >= n;
}

void publishLevel(playback::OutputThread& wire, WireSink& sink, uint8_t first) {
    playback::WireFrame& f = wire.back();
    f.clear();
    const int u = f.addUniverse();
    f.universes[static_cast<size_t>(u)].fill(0);
    f.universes[static_cast<size_t>(u)][0] = first;
    f.packets.push_back({&sink, 1, false, u});
    wire.publish();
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

TEST(OutputThreadTest, EachFrameGoesOutOnceWhenItComesNotAtALaterDeadline) {
    playback::OutputThread wire;
    WireSink sink(1);
    // An interval far longer than the waits below: a frame that arrives
    // within them was sent because it came, not because a deadline passed.
    wire.start(60000);
    for (uint8_t v = 1; v <= 20; ++v) {
        publishLevel(wire, sink, v);
        ASSERT_TRUE(waitFor(sink, v)) << "frame " << int(v) << " waits for a deadline";
    }
    std::vector<uint8_t> want(20);
    for (int i = 0; i < 20; ++i)
        want[static_cast<size_t>(i)] = static_cast<uint8_t>(i + 1);
    EXPECT_EQ(sink.firsts(), want);
    EXPECT_EQ(wire.framesRepeated(), 0);
    EXPECT_EQ(wire.framesLost(), 0);

    // Frames that come while the wire is busy: the newest waits for the send
    // in progress, the one it replaced is counted lost.
    sink.hold_ = true;
    publishLevel(wire, sink, 30);
    for (int i = 0; i < 2000 && sink.entered_.load() < 21; ++i)
        std::this_thread::sleep_for(1ms); // 30 is being sent
    publishLevel(wire, sink, 31);
    publishLevel(wire, sink, 32);
    sink.hold_ = false;
    ASSERT_TRUE(waitFor(sink, 22));
    std::this_thread::sleep_for(20ms);
    wire.stop();
    const std::vector<uint8_t> seen = sink.firsts();
    ASSERT_EQ(seen.size(), 22u);
    EXPECT_EQ(seen[20], 30);
    EXPECT_EQ(seen[21], 32);
    EXPECT_EQ(wire.framesLost(), 1);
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
    playback::outputThread().start(50);
    ZLC1::dmxValues(1) = 42;
    frame().sendDmxFrame();
    EXPECT_EQ(playback::outputThread().period(), 5); // the tick's interval paces the wire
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
