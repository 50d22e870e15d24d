// The master fade time and the tap tempo.
#include "platform/Timer.h"
#include "playback/engine/SeqFixture.h"

#include <gtest/gtest.h>

namespace {

using seqtest::Playback;

class MasterFadeTimeTest : public seqtest::SeqTest {};

TEST_F(MasterFadeTimeTest, TapsEveryQuarterSecondClimbToTheirTempo) {
    playback::clsBpmTimer t;
    std::vector<int> tempos;
    for (int tap = 1; tap <= 10; ++tap) {
        t.beatPressed();
        tempos.push_back(t.myBpm());
        platform::ManualTime::advance(250);
    }
    EXPECT_EQ(tempos, (std::vector<int>{1, 135, 150, 165, 180, 195, 210, 225, 240, 240}));

    playback::clsBpmTimer half;
    half.beatPressed();
    platform::ManualTime::advance(500);
    half.beatPressed();
    EXPECT_EQ(half.myBpm(), 120);
}

TEST_F(MasterFadeTimeTest, TapTempoHoldsPastTheThirtyTwoBitMillisecond) {
    // 24.8 days after the clock's start.
    const qint64 late = (qint64(1) << 31) - 100;
    playback::clsBpmTimer t;
    t.beatPressed(late);
    t.beatPressed(late + 250);
    EXPECT_EQ(t.myBpm(), 135);
}

TEST_F(MasterFadeTimeTest, FirstTapOnAPlaybackAndTheSlidersTempo) {
    Playback& p = add(1);
    cueList(p, {{10}, {20}, {30}});
    p.e().currentStep = 1;
    p.o().cmbBeatSync_Click();
    // Tempo 1 puts the slider at its 3 s end, whose tempo 20 resets the history.
    EXPECT_EQ(p.o().fadeTimeSlider, 5000);
    EXPECT_EQ(p.o().lblBPM, QStringLiteral("20"));
    EXPECT_EQ(p.o().bpmTimer.myBpm(), 20);
    platform::ManualTime::advance(500);
    p.o().cmbBeatSync_Click();
    EXPECT_EQ(p.o().bpmTimer.myBpm(), 32); // (7 x 20 + 120) / 8
}

// A matrix or snap chase runs with the fade slider at 0: no fade is no beat,
// and the tempo shown stays the one that stands, never 600000.
TEST_F(MasterFadeTimeTest, AZeroFadeShowsTheStandingTempo) {
    Playback& p = add(1);
    cueList(p, {{10}, {20}, {30}});
    p.e().currentStep = 1;
    struct Case {
        int slider;
        const char* shown;
    };
    p.o().bpmTimer.resetBPM(128);
    for (const Case& c : {Case{0, "128"}, Case{1, "128"}, Case{833, "120"}, Case{0, "120"}}) {
        p.o().fadeTimeSlider = c.slider;
        p.o().vsliderFadeTime_Scroll();
        EXPECT_EQ(p.o().lblBPM, QLatin1String(c.shown)) << c.slider;
    }
}

TEST_F(MasterFadeTimeTest, SliderStepsAndTempoOnTheSlider) {
    Playback& p = add(1);
    cueList(p, {{10}, {20}, {30}});
    p.e().currentStep = 3;
    p.e().sequenceFadeUpTimes(3) = 0.2f; // the step's own time
    p.o().fadeTimeSlider = 833;
    p.o().vsliderFadeTime_Scroll();
    EXPECT_FLOAT_EQ(p.e().fadeUpTimes(3), 0.5f);
    EXPECT_FLOAT_EQ(p.e().fadeUpTimes(2), 0.2f); // stopped: only the current step
    EXPECT_EQ(p.o().lblBPM, QStringLiteral("120"));

    p.o().fadeTimeSlider = 4990;
    p.o().increaseFadeTimeSliderValue();
    EXPECT_EQ(p.o().fadeTimeSlider, 4990);
    EXPECT_TRUE(p.e().useSequenceFadeTime); // not even switched
    p.o().decreaseFadeTimeSliderValue();
    EXPECT_EQ(p.o().fadeTimeSlider, 4985);
    EXPECT_FALSE(p.e().useSequenceFadeTime);
    p.o().setUseSequenceFadetime(true); // the steps' own times come back
    EXPECT_FLOAT_EQ(p.e().fadeUpTimes(3), 0.2f);

    // A tempo reaches the slider only in Audio mode (or with the global tap sync).
    p.o().setFadeTimeSlider(120);
    EXPECT_EQ(p.o().fadeTimeSlider, 4985);
    p.o().optMode = 2;
    p.o().setFadeTimeSlider(0);
    EXPECT_EQ(p.o().fadeTimeSlider, 4985);
    p.o().setFadeTimeSlider(10); // 3 s at most
    EXPECT_EQ(p.o().fadeTimeSlider, 5000);
    p.o().setFadeTimeSlider(120);
    EXPECT_EQ(p.o().fadeTimeSlider, 833);
    EXPECT_EQ(p.o().bpmTimer.myBpm(), 120);
}

} // namespace
