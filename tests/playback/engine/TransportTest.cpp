// Transport commands, fades from the live output and the playback dimmer,
// stepped tick by tick at 50 ms (20 ticks a second).
#include "SeqFixture.h"
#include "core/services/EffectGenerators.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

using namespace seqtest;

namespace {

class TransportTest : public SeqTest {
  protected:
    void tick(Playback& p, int n = 1) {
        for (int i = 0; i < n; ++i)
            p.e().tmrPlayBackEvent_Timer();
    }
    // Ticks until the playback stands on `step` (at most 100 ticks).
    void runTo(Playback& p, int step) {
        for (int i = 0; i < 100 && p.e().currentStep != step; ++i)
            tick(p);
        ASSERT_EQ(p.e().currentStep, step);
    }
};

TEST_F(TransportTest, GoFromStepZeroReachesStepOneOnTheNextTick) {
    Playback& p = add(1);
    cueList(p, {{100, 0}, {200, 50}});
    p.e().sceneCommands(1) = QStringLiteral("1,Other,2,0");
    ZLC1::dmxValues(1) = 40;
    p.e().cmdGo_Click();
    EXPECT_TRUE(p.e().getTimerStatus());
    tick(p);
    EXPECT_EQ(p.e().currentStep, 1);
    EXPECT_EQ(ZLC1::dmxValues(1), 100);
    EXPECT_EQ(ZLC1::dmxValues(2), 0);
    // Step 1's command: once as the fade starts, once as step 1 is reached.
    const auto commands = p.e().takeStepCommands();
    ASSERT_EQ(commands.size(), 2u);
    for (const auto& c : commands) {
        EXPECT_EQ(c.command, QStringLiteral("1,Other,2,0"));
        EXPECT_EQ(c.playbackNumber, 1);
    }
}

TEST_F(TransportTest, FadeFromTheLiveOutputLandsOnStepOneOnItsLastTick) {
    Playback& p = add(1);
    cueList(p, {{100, 0}, {200, 50}});
    p.e().fadeFromCurrentFadeUpTime = 0.2f; // four ticks
    ZLC1::dmxValues(1) = 40;
    ZLC1::dmxValues(2) = 80;
    int one = 1;
    p.e().fadeFromCurrent(one, true, 0);
    const int ch1[] = {55, 70, 85, 100};
    const int ch2[] = {60, 40, 20, 0};
    for (int t = 0; t < 4; ++t) {
        tick(p);
        EXPECT_EQ(ZLC1::dmxValues(1), ch1[t]) << "tick " << t + 1;
        EXPECT_EQ(ZLC1::dmxValues(2), ch2[t]) << "tick " << t + 1;
        EXPECT_EQ(p.e().currentStep, t < 3 ? 0 : 1) << "tick " << t + 1;
    }
    // The borrowed slot has its stored values back.
    EXPECT_EQ(p.e().chaserValue(1, 0), 0);
    EXPECT_FALSE(p.e().fadingFromCurrent);
}

TEST_F(TransportTest, FadeFromCurrentOverideHoldsTheLiveLookForTheStepThenMovesOn) {
    Playback& p = add(1);
    cueList(p, {{10}, {20}, {30}});
    ZLC1::dmxValues(1) = 77;
    int step = 2;
    p.o().fadeFromCurrentOveride(step);
    for (int t = 1; t <= 4; ++t) {
        tick(p);
        EXPECT_EQ(ZLC1::dmxValues(1), t < 4 ? 77 : 30) << "tick " << t;
        EXPECT_EQ(p.e().currentStep, t < 4 ? 2 : 3) << "tick " << t;
    }
    EXPECT_EQ(p.e().chaserValue(1, 2), 20); // step 2 has its values back
}

TEST_F(TransportTest, PauseAndGoResumeMidFade) {
    Playback& p = add(1);
    cueList(p, {{0}, {100}, {0}}); // four ticks each way
    p.e().cmdGo_Click();
    tick(p);
    ASSERT_EQ(p.e().currentStep, 1);
    struct Row {
        const char* action;
        int level, step;
        bool running;
    };
    const Row rows[] = {
        {"tick", 25, 1, true},    {"tick", 50, 1, true},   {"pause", 50, 1, false}, {"tick", 50, 1, false},
        {"tick", 50, 1, false},   {"go", 50, 1, true},     {"tick", 75, 1, true},   {"tick", 100, 2, true},
        {"pause", 100, 2, false}, {"pause", 100, 2, true}, {"tick", 75, 2, true},
    };
    for (const Row& r : rows) {
        const std::string a = r.action;
        if (a == "tick")
            tick(p);
        else if (a == "pause")
            p.e().setTimerStatus();
        else
            p.e().cmdGo_Click();
        EXPECT_EQ(ZLC1::dmxValues(1), r.level) << a;
        EXPECT_EQ(p.e().currentStep, r.step) << a;
        EXPECT_EQ(p.e().getTimerStatus(), r.running) << a;
    }
}

TEST_F(TransportTest, BackAndForwardLandWhereTheAdvanceRulesSay) {
    Playback& p = add(1);
    cueList(p, {{10}, {20}, {30}});
    p.e().sceneCommands(2) = QStringLiteral("1,X,2,0");
    p.e().cmdGo_Click();
    runTo(p, 3);
    p.e().takeStepCommands();
    struct Row {
        const char* command;
        int step, level;
    };
    const Row rows[] = {
        {"back", 2, 20}, {"back", 1, 10}, {"back", 2, 20}, {"forward", 3, 30}, {"forward", 1, 10},
    };
    for (const Row& r : rows) {
        if (std::string(r.command) == "back")
            p.o().cmdBack_Click();
        else
            p.o().cmdFoward_Click();
        EXPECT_EQ(p.e().currentStep, r.step) << r.command;
        EXPECT_EQ(ZLC1::dmxValues(1), r.level) << r.command; // written at once
        EXPECT_FALSE(p.e().getTimerStatus());
        EXPECT_TRUE(p.e().stepByHand);
    }
    EXPECT_TRUE(p.e().takeStepCommands().empty()); // by hand, no command runs

    // Back from step 0 sets step 1 and advances; a one-step list stays on 1.
    p.o().cmdClear_Click();
    p.o().cmdBack_Click();
    EXPECT_EQ(p.e().currentStep, 2);
    Playback& single = add(2);
    cueList(single, {{5}});
    single.o().cmdBack_Click();
    single.o().cmdBack_Click();
    EXPECT_EQ(single.e().currentStep, 1);
}

TEST_F(TransportTest, ClearDarkensOwnedChannelsAndCentresPanAndTilt) {
    Playback& p = add(1);
    cueList(p, {{200, 200, 200, 200}});
    ZLC1::channelProperty(1) = QStringLiteral("pan");
    ZLC1::channelProperty(2) = QStringLiteral("red");
    ZLC1::channelProperty(3) = QStringLiteral("none");
    ZLC1::channelSpotlight(4) = true;
    p.o().cmdFoward_Click();
    for (long c = 1; c <= 4; ++c)
        ZLC1::dmxValues(c) = 200;
    p.o().changeDimmerValue(40);
    p.o().cmdClear_Click();
    EXPECT_EQ(ZLC1::dmxValues(1), 128);
    EXPECT_EQ(ZLC1::dmxValues(2), 0);
    EXPECT_EQ(ZLC1::dmxValues(3), 200);
    EXPECT_EQ(ZLC1::dmxValues(4), 200);
    EXPECT_EQ(p.o().getDimmerValue(), 100);
    EXPECT_EQ(p.e().currentStep, 0);
    EXPECT_EQ(p.e().nextStep, 1);
    EXPECT_EQ(p.e().maxSteps, 1); // the cue list stays
    EXPECT_EQ(ZLC1::channelOwner(2), 1);
}

TEST_F(TransportTest, ManualCrossfadeAtItsMidpoint) {
    Playback& p = add(1);
    cueList(p, {{0, 200}, {200, 0}}); // four ticks each way
    p.e().cmdGo_Click();
    tick(p);
    ASSERT_EQ(p.e().currentStep, 1);
    p.o().setManualCrossfade(true);
    p.e().fadeFromCurrentFadeUpTime = 5;
    p.o().setManualCrossfade(true); // already on: nothing changes
    EXPECT_FLOAT_EQ(p.e().fadeFromCurrentFadeUpTime, 5);
    tick(p, 3); // the tick does nothing while the crossfade holds
    EXPECT_EQ(ZLC1::dmxValues(1), 0);
    struct Row {
        float position;
        int rising, falling;
    };
    for (const Row& r : {Row{0.5f, 100, 100}, Row{0.25f, 50, 150}, Row{1.0f, 200, 0}}) {
        p.o().setCrossFadeStatus(r.position);
        EXPECT_EQ(ZLC1::dmxValues(1), r.rising) << r.position;
        EXPECT_EQ(ZLC1::dmxValues(2), r.falling) << r.position;
        EXPECT_EQ(p.e().currentStep, 1);
    }
    // Letting go while running completes the fade at the next tick.
    p.o().setManualCrossfade(false);
    EXPECT_FLOAT_EQ(p.e().fadeFromCurrentFadeUpTime, 1);
    tick(p);
    EXPECT_EQ(p.e().currentStep, 2);

    // Letting go on a stopped playback advances at once.
    p.e().timerRunning = false;
    p.o().setManualCrossfade(true);
    p.o().setManualCrossfade(false);
    EXPECT_EQ(p.e().currentStep, 1);
}

TEST_F(TransportTest, StopFadeoutCancelsOnlyARunningFadeOut) {
    Playback& p = add(1);
    cueList(p, {{50}});
    bool done = false;
    panel_.doneWithFade = [&](bool) { done = true; };
    p.o().stopFadeout();
    EXPECT_FALSE(done);
    EXPECT_EQ(p.e().maxSteps, 1);
    bool real = true;
    p.o().fadeOutFromCurrent(real, 0);
    ASSERT_TRUE(p.e().stopAndClearAfterFadeOut);
    p.o().stopFadeout();
    EXPECT_TRUE(done);
    EXPECT_FALSE(p.e().stopAndClearAfterFadeOut);
    EXPECT_EQ(p.e().maxSteps, 0);
    EXPECT_EQ(ZLC1::channelOwner(1), 0);
}

TEST_F(TransportTest, FadeOutFadesToTheLookBeneathThenClears) {
    Playback& p = add(1);
    cueList(p, {{200, 100, 70}});
    ZLC1::channelFadeOut(1) = true; // a dimmer channel
    ZLC1::channelProperty(2) = QStringLiteral("pan");
    p.o().cmdFoward_Click();
    ASSERT_EQ(ZLC1::dmxValues(1), 200);
    // Beneath: another playback holds channel 1 at 180 with its dimmer at 50.
    frameCalls_.valueBeneath = [](long c, int me, int32_t& v, int& dimmer) {
        EXPECT_EQ(me, 1);
        if (c != 1) return false;
        v = 180;
        dimmer = 50;
        return true;
    };
    p.e().fadeFromCurrentScene = true;
    p.e().fadeFromCurrentFadeDownTime = 0.2f; // four ticks
    bool real = true;
    p.o().fadeOutFromCurrent(real, 0);
    EXPECT_TRUE(real);
    EXPECT_EQ(p.e().chaserValue(1, 2), 90);  // 180 at 50 %
    EXPECT_EQ(p.e().chaserValue(2, 2), 100); // pan with nothing beneath holds
    EXPECT_TRUE(p.e().stackedChannel(1));
    EXPECT_FALSE(p.e().stackedChannel(3));
    const int ch1[] = {172, 145, 117};
    for (int t = 0; t < 3; ++t) {
        tick(p);
        EXPECT_EQ(ZLC1::dmxValues(1), ch1[t]) << "tick " << t + 1;
        EXPECT_EQ(ZLC1::dmxValues(3), 70) << "tick " << t + 1; // nothing beneath: not written
    }
    tick(p);
    EXPECT_FALSE(p.e().stopAndClearAfterFadeOut);
    EXPECT_EQ(p.e().maxSteps, 0);
    EXPECT_EQ(ZLC1::channelOwner(1), 0);

    // Without the fade-from-current flag and without an override it ends at once.
    frameCalls_.valueBeneath = nullptr;
    Playback& q = add(2);
    cueList(q, {{60}});
    q.o().cmdFoward_Click();
    bool again = true;
    q.o().fadeOutFromCurrent(again, 0);
    EXPECT_FALSE(again);
    tick(q);
    EXPECT_EQ(q.e().maxSteps, 0);
}

TEST_F(TransportTest, GoFromTheLiveLookGivesTheBorrowedChannelsBackAtTheNextAdvance) {
    // GO from before the first step and from the last step both borrow the
    // live look of every lit channel; once the chase has moved on, it visits
    // only its own channels again.
    for (const bool fromLastStep : {false, true}) {
        SCOPED_TRACE(fromLastStep ? "from the last step" : "from step 0");
        playbacks.clear();
        makeShow(512, 64);
        for (long c = 1; c <= 48; ++c) {
            ZLC1::dmxValues(c) = static_cast<qint32>(90 + c); // lit by playback 7
            ZLC1::channelOwner(c) = 7;
        }
        Playback& p = add(1);
        int three = 3;
        p.e().setMaxSequenceSteps(three);
        for (long s = 1; s <= 3; ++s) {
            for (long c = 49; c <= 52; ++c)
                p.e().setChaserValue(c, s, static_cast<int32_t>(40 * s + c));
            p.e().fadeUpTimes(s) = 0.2f;
            p.e().fadeDownTimes(s) = 0.2f;
        }
        for (long c = 49; c <= 52; ++c)
            ZLC1::channelOwner(c) = 1;
        if (fromLastStep) p.e().setCurrentStep(3);
        p.e().cmdGo_Click();
        runTo(p, 1);
        runTo(p, 2);
        EXPECT_EQ(p.e().workingSet(), (std::vector<int32_t>{49, 50, 51, 52}));
        for (long c = 1; c <= 48; ++c)
            ASSERT_EQ(ZLC1::dmxValues(c), 90 + c) << "channel " << c; // never written
    }
}

TEST_F(TransportTest, FadeOutIgnoresTheStepsDelaysOnEveryTick) {
    Playback& p = add(1);
    cueList(p, {{200, 40}});
    p.e().delayDownTimes(1) = 0.5f; // ten ticks each, were they counted
    p.e().delayUpTimes(1) = 0.5f;
    ZLC1::channelFadeOut(1) = true;
    ZLC1::channelFadeOut(2) = true;
    p.o().cmdFoward_Click();
    ASSERT_EQ(ZLC1::dmxValues(1), 200);
    // Beneath: channel 2 at 180, nothing under channel 1.
    frameCalls_.valueBeneath = [](long c, int, int32_t& v, int& dimmer) {
        if (c != 2) return false;
        v = 180;
        dimmer = 100;
        return true;
    };
    p.e().fadeFromCurrentScene = true;
    p.e().fadeFromCurrentFadeDownTime = 0.2f; // four ticks
    bool real = true;
    p.o().fadeOutFromCurrent(real, 0);
    // The falling and the rising channel move on every tick, never freeze.
    const int falling[] = {150, 100, 50};
    const int rising[] = {75, 110, 145};
    for (int t = 0; t < 3; ++t) {
        tick(p);
        EXPECT_EQ(ZLC1::dmxValues(1), falling[t]) << "tick " << t + 1;
        EXPECT_EQ(ZLC1::dmxValues(2), rising[t]) << "tick " << t + 1;
    }
    tick(p); // the fourth tick ends the fade-out and clears
    EXPECT_FALSE(p.e().stopAndClearAfterFadeOut);
    EXPECT_EQ(p.e().maxSteps, 0);
    frameCalls_.valueBeneath = nullptr;
}

// ---------------------------------------------------------------------------
// Dimmer and grand master

class DimmerTest : public TransportTest {
  protected:
    void SetUp() override {
        TransportTest::SetUp();
        ZLC1::numberOfFixtures = 3;
        // Fixture 1: a dimmer on its first channel (channels 1..2).
        ZLC1::lightClasses(1).dimmmerChannel = 1;
        ZLC1::fixtureLightClass(1) = 1;
        ZLC1::fixtureStartChannel(1) = 1;
        ZLC1::fixtureDimmerChannel(1) = 1;
        // Fixture 2: RGB without a dimmer (channels 3..6).
        ClsFixture& rgb = ZLC1::lightClasses(2);
        rgb.rgbFixture = true;
        rgb.redChannel = 1;
        rgb.greenChannel = 2;
        rgb.blueChannel = 3;
        ZLC1::fixtureLightClass(2) = 2;
        ZLC1::fixtureStartChannel(2) = 3;
        // Fixture 3: light class 0, skipped.
        ZLC1::fixtureLightClass(3) = 0;
        ZLC1::fixtureStartChannel(3) = 7;
    }
};

TEST_F(DimmerTest, DimmerFiftyScalesDimmerAndColourChannelsAtOnce) {
    Playback& p = add(1);
    cueList(p, {{255, 200, 255, 100, 7, 90, 80}});
    p.o().cmdFoward_Click();
    for (long c = 1; c <= 7; ++c)
        ZLC1::dmxValues(c) = 1;
    p.o().setTheSliderValue(50, false);
    EXPECT_FLOAT_EQ(p.o().getSliderValue(), 0.5f);
    EXPECT_EQ(ZLC1::dmxValues(1), 128); // 127.5 rounds to even
    EXPECT_EQ(ZLC1::dmxValues(2), 1);   // not a dimmer: left to the next pass
    EXPECT_EQ(ZLC1::dmxValues(3), 128);
    EXPECT_EQ(ZLC1::dmxValues(4), 50);
    EXPECT_EQ(ZLC1::dmxValues(5), 4); // 3.5 rounds to 4
    EXPECT_EQ(ZLC1::dmxValues(6), 1); // the RGB fixture's fourth channel
    EXPECT_EQ(ZLC1::dmxValues(7), 1); // light class 0

    p.e().setChannelLevel(1, 253);
    p.o().setTheSliderValue(50, false);
    EXPECT_EQ(ZLC1::dmxValues(1), 126); // 126.5 rounds to even

    // A channel of the fixture that another playback owns is never written.
    ZLC1::channelOwner(1) = 2;
    ZLC1::dmxValues(1) = 9;
    p.o().setTheSliderValue(20, false);
    EXPECT_EQ(ZLC1::dmxValues(1), 9);
}

TEST_F(DimmerTest, GrandMasterFoldsIntoEveryPlayback) {
    int gm = 100;
    frameCalls_.grandMaster = [&] { return gm; };
    Playback& p = add(1);
    cueList(p, {{200}});
    p.e().setChannelLevel(1, 200);
    // Nothing played yet: the dimmer changes, no channel is written.
    ZLC1::dmxValues(1) = 33;
    p.o().setTheSliderValue(40, true);
    EXPECT_EQ(ZLC1::dmxValues(1), 33);
    EXPECT_TRUE(p.e().dimmerScalesAll);
    EXPECT_FLOAT_EQ(p.o().getSliderValue(), 0.4f);
    gm = 50;
    p.o().changeGrandMaster(); // at any step
    EXPECT_FLOAT_EQ(p.o().getSliderValue(), 0.2f);
    EXPECT_EQ(ZLC1::dmxValues(1), 40);
    gm = 0;
    p.o().changeGrandMaster();
    EXPECT_EQ(ZLC1::dmxValues(1), 0);

    struct Row {
        int value, dimmer;
    };
    for (const Row& r : {Row{-5, 0}, Row{150, 100}, Row{70, 70}}) {
        p.o().setTheSliderValue(r.value, false);
        EXPECT_EQ(p.o().getDimmerValue(), r.dimmer) << r.value;
    }
    EXPECT_FALSE(p.e().dimmerScalesAll);
    p.o().changeDimmerValue(70);
    EXPECT_EQ(p.o().getDimmerValue(), 70);
}

TEST_F(DimmerTest, ScaledChannelsReachTheOutputAtTheDimmer) {
    // Fade-out channels are scaled by the factor as a step is reached.
    Playback& p = add(1);
    cueList(p, {{255, 253, 255}});
    ZLC1::channelFadeOut(1) = true;
    ZLC1::channelFadeOut(2) = true;
    p.o().changeDimmerValue(50);
    p.o().cmdFoward_Click();
    EXPECT_EQ(ZLC1::dmxValues(1), 128);
    EXPECT_EQ(ZLC1::dmxValues(2), 126);
    EXPECT_EQ(ZLC1::dmxValues(3), 255); // not a fade-out channel
}

TEST_F(TransportTest, AudioTriggerTakesTheMasterFadeTimeFromTheTempo) {
    Playback& p = add(1);
    fakes.detectedBpm = [] { return 127.5; };
    p.o().setAutoTrigger(2, false);
    EXPECT_EQ(p.o().getTriggerType(), 2);
    EXPECT_FALSE(p.e().useSequenceFadeTime);
    EXPECT_EQ(p.o().bpmTimer.myBpm(), 128);
    EXPECT_EQ(p.o().fadeTimeSlider, 781); // one beat of 128 per minute: 0.47 s
    EXPECT_TRUE(p.o().fadeSliderFromBpm);
    p.o().setAutoTrigger(0, false);
    EXPECT_EQ(p.o().getTriggerType(), 3);
    EXPECT_TRUE(p.e().useSequenceFadeTime);
    p.o().setAutoTrigger(7, false);
    EXPECT_EQ(p.o().getTriggerType(), 3);
}

TEST_F(TransportTest, ShortcutMarksGetThePathBelowTheSequencesFolder) {
    QStringList master, frame;
    fakes.masterShortcutsCheck = [&](const QString& n) { master << n; };
    window.on.frameShortcutsCheck = [&](const QString& n) { frame << n; };
    Playback& p = add(1);
    p.o().refreshPlaybackStatusOnShortcuts(); // no file: no mark changes
    p.e().theSequenceFilename = QStringLiteral("a.ZS");
    p.o().refreshPlaybackStatusOnShortcuts();
    EXPECT_TRUE(master.isEmpty());
    p.e().theSequenceFilename = folder() + QStringLiteral("/Sequences/Show/Page/Blue.ZSQ");
    p.o().refreshPlaybackStatusOnShortcuts();
    EXPECT_EQ(master, QStringList{QStringLiteral("Show/Page/Blue.ZSQ")});
    EXPECT_EQ(frame, master);
}

// The fade bars stand where the crossfade puts them, also on a step where no
// channel moves with them.
TEST_F(TransportTest, AManualCrossfadeSetsTheFadeCountsWhenNothingMoves) {
    Playback& p = add(1);
    cueList(p, {{100}, {100}}); // four ticks each way, the same level
    p.e().cmdGo_Click();
    tick(p);
    ASSERT_EQ(p.e().currentStep, 1);
    p.o().setManualCrossfade(true);
    p.o().setCrossFadeStatus(0.5f);
    EXPECT_EQ(p.e().fadeUpCount, 2);
    EXPECT_EQ(p.e().fadeDownCount, 2);
}

// Stepping a stopped playback by hand and moving its dimmer refresh the
// display colours of its colour mixers: no output pass runs for it.
TEST_F(TransportTest, BackForwardAndTheDimmerRefreshTheDisplayColoursOfAStoppedPlayback) {
    ZLC1::lightClasses(1).rgbFixture = true;
    ZLC1::lightClasses(1).redChannel = 1;
    ZLC1::lightClasses(1).greenChannel = 2;
    ZLC1::lightClasses(1).blueChannel = 3;
    ZLC1::numberOfFixtures = 1;
    ZLC1::fixtureLightClass(1) = 1;
    ZLC1::fixtureStartChannel(1) = 10;
    Playback& p = add(1);
    std::vector<int> one(12, 0), two(12, 0);
    one[9] = 255;  // red
    two[10] = 255; // green
    cueList(p, {one, two});
    p.o().cmdFoward_Click();
    ASSERT_EQ(p.e().currentStep, 1);
    EXPECT_EQ(ZLC1::channelDisplayColor(11), QString::number(255));
    p.o().cmdFoward_Click();
    ASSERT_EQ(p.e().currentStep, 2);
    EXPECT_EQ(ZLC1::channelDisplayColor(11), QString::number(255 * 256));
    p.o().setTheSliderValue(50, false);
    const int dimmed = ZLC1::channelDisplayColor(11).toInt();
    EXPECT_GT(dimmed, 0);
    EXPECT_LT(dimmed, 255 * 256) << "the dimmer reaches the display colour";
    p.o().cmdBack_Click();
    ASSERT_EQ(p.e().currentStep, 1);
    EXPECT_LT(ZLC1::channelDisplayColor(11).toInt(), 256) << "red again";
    EXPECT_GT(ZLC1::channelDisplayColor(11).toInt(), 0);
}

// While the shape generator resizes a shape or moves its centre, a fade from
// the live look leaves the steps it is changing as they are.
TEST_F(TransportTest, AFadeFromTheLiveLookBorrowsNoStepWhileAShapeIsAdjusted) {
    struct Shapes : services::AbsentEffectGenerators {
        bool adjusting = true;
        bool shapeBeingAdjusted() override { return adjusting; }
    } shapes;
    testsupport::ScopedService<services::EffectGenerators> inPlace(shapes);
    Playback& p = add(1);
    cueList(p, {{100}, {200}});
    p.e().currentStep = 1;
    ZLC1::dmxValues(1) = 40;
    int two = 2;
    p.e().fadeFromCurrent(two, true, 0);
    EXPECT_EQ(p.e().chaserValue(1, 1), 100);
    EXPECT_FALSE(p.e().fadingFromCurrent);
    EXPECT_EQ(p.e().nextStep, 2);
    shapes.adjusting = false;
    p.e().fadeFromCurrent(two, true, 0);
    EXPECT_EQ(p.e().chaserValue(1, 1), 40) << "the live look borrows step 1";
    EXPECT_TRUE(p.e().fadingFromCurrent);
}

} // namespace
