// The beat detector over a fake capture device on the hand-stepped clock:
// the tempo filter, the hold between beats, the metronome and taps, and the
// device that goes away.
#include "showcontrol/audio/BeatDetector.h"
#include "support/TestEnv.h"

#include <deque>

using namespace showcontrol;
using platform::ManualTime;

namespace {

// A capture device whose buffers the test fills: each poll takes the next
// finished block, if any.
struct FakeSource : AudioBlockSource {
    bool present = true;
    bool opened = false;
    int opens = 0;
    int closes = 0;
    std::deque<std::array<int16_t, 512>> blocks;
    bool open(int) override {
        if (!present) return false;
        opened = true;
        ++opens;
        return true;
    }
    void close() override {
        opened = false;
        ++closes;
    }
    bool isOpen() const override { return opened; }
    bool takeFinished(std::array<int16_t, AudioFFT::kSize>& block) override {
        if (blocks.empty()) return false;
        std::copy(blocks.front().begin(), blocks.front().end(), block.begin());
        blocks.pop_front();
        return true;
    }
    bool queued() const override { return opened; }
};

struct Outputs : BeatOutputs {
    std::vector<int> tempos;
    int beats = 0;
    int spectra = 0;
    void setFadeTime(int t) override { tempos.push_back(t); }
    void spectrum(const AudioSpectrum&) override { ++spectra; }
    void beat() override { ++beats; }
};

std::array<int16_t, 512> loud() {
    std::array<int16_t, 512> b{};
    b.fill(20000); // DC: its odd bins carry the level in the low band
    return b;
}

class BeatDetectorTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ManualTime::advance(10'000); // the clock is well past zero
        detector = std::make_unique<BeatDetector>(source, out);
    }
    void TearDown() override {
        detector.reset();
        ProgramFolderTest::TearDown();
    }
    FakeSource source;
    Outputs out;
    std::unique_ptr<BeatDetector> detector;
};

TEST_F(BeatDetectorTest, BeatsFiveHundredMsApartGiveTempo105ThenConvergeTo120) {
    std::vector<float> tempos;
    for (int i = 0; i < 10; ++i) {
        detector->registerBeat();
        tempos.push_back(detector->tempo());
        ManualTime::advance(500);
    }
    EXPECT_EQ(tempos[0], 0.0f); // no earlier beat
    EXPECT_EQ(detector->tempoCaption(), "120 BPM");
    for (int i = 1; i < 8; ++i)
        EXPECT_FLOAT_EQ(tempos[size_t(i)], 105.0f) << i;
    EXPECT_FLOAT_EQ(tempos[8], 120.0f); // the eighth interval replaces the first 0
    EXPECT_EQ(out.tempos.front(), 0);
    EXPECT_EQ(out.tempos.back(), 120);
}

TEST_F(BeatDetectorTest, CapturedLevelBeatsAfterTheHoldAndSkipsCount) {
    detector->threshold = 10;
    detector->startButton();
    ASSERT_TRUE(detector->capturing());
    EXPECT_FALSE(detector->metronomeOn());
    source.blocks.push_back(loud());
    ManualTime::advance(15);
    EXPECT_EQ(out.spectra, 1);
    EXPECT_EQ(out.beats, 1);
    EXPECT_TRUE(detector->tapLight());
    // The level holds (no new block), but 400 ms must pass first.
    ManualTime::advance(390);
    EXPECT_EQ(out.beats, 1);
    EXPECT_FALSE(detector->tapLight()); // off after six ticks
    ManualTime::advance(30);
    EXPECT_EQ(out.beats, 2);

    // Skip number 2: the beat acts on the 16th qualifying tick after the hold.
    detector->skipTarget = 16;
    ManualTime::advance(375); // one tick after the beat, up to the end of the hold
    const int before = out.beats;
    ManualTime::advance(15 * 15);
    EXPECT_EQ(out.beats, before);
    ManualTime::advance(15);
    EXPECT_EQ(out.beats, before + 1);
}

TEST_F(BeatDetectorTest, AMissingDeviceIsReportedAndAVanishedOneIsClosed) {
    source.present = false;
    dialogs().answer(platform::vbOK);
    detector->startButton();
    EXPECT_FALSE(detector->capturing());

    source.present = true;
    detector->startButton();
    ASSERT_TRUE(detector->capturing());
    detector->startForMatrix(); // already capturing: nothing
    EXPECT_EQ(source.opens, 1);
    source.opened = false; // the device went away: capture ends itself
    ManualTime::advance(15);
    EXPECT_FALSE(detector->capturing());
    EXPECT_EQ(source.closes, 1); // what the device still holds is let go
    detector->startButton();
    EXPECT_TRUE(source.isOpen());
    EXPECT_EQ(source.opens, 2);
}

TEST_F(BeatDetectorTest, TheMetronomeBeatsAtTheTempoAndATapStopsCapture) {
    detector->setTempo(120);
    ASSERT_TRUE(detector->metronomeOn());
    ManualTime::advance(60 * 8);
    EXPECT_EQ(out.beats, 0);
    ManualTime::advance(60);
    EXPECT_EQ(out.beats, 1); // nine ticks, 540 ms
    ManualTime::advance(540);
    EXPECT_EQ(out.beats, 2);

    detector->startButton();
    ASSERT_TRUE(detector->capturing());
    detector->tap();
    EXPECT_FALSE(detector->capturing());
    EXPECT_FALSE(source.isOpen());
    EXPECT_TRUE(detector->metronomeOn());
}

} // namespace
