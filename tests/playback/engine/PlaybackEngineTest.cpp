// The step and fade engine of one playback, stepped tick by tick at 50 ms.
#include "playback/engine/PlaybackEngine.h"
#include "core/ZLC1.h"
#include "support/FrameCalls.h"
#include "support/RecordingEventTargets.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using playback::PlaybackEngine;

namespace {

class EngineTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        playbacktest::makeShow(512, 8);
        eng = std::make_unique<PlaybackEngine>();
        eng->host.tickIntervalMs = [] { return 50; };
        eng->setMyPlayBackNumber(1);
        for (long c = 1; c <= 8; ++c)
            ZLC1::channelOwner(c) = 1;
    }
    void TearDown() override {
        eng.reset();
        ProgramFolderTest::TearDown();
    }

    // A cue list of the given steps; every step fades up and down in `fade`
    // seconds, with no delays or follow.
    void cueList(const std::vector<std::vector<int>>& steps, float fade) {
        int n = static_cast<int>(steps.size());
        eng->setMaxSequenceSteps(n);
        for (size_t s = 0; s < steps.size(); ++s) {
            const long step = static_cast<long>(s + 1);
            for (size_t c = 0; c < steps[s].size(); ++c)
                eng->setChaserValue(static_cast<long>(c + 1), step, steps[s][c]);
            eng->fadeUpTimes(step) = fade;
            eng->fadeDownTimes(step) = fade;
        }
    }
    // Stands on step 1 with the timer running, as after GO's first tick.
    void startAtStep1() {
        eng->advanceStep(false);
        eng->timerRunning = true;
    }
    void tick() { eng->tmrPlayBackEvent_Timer(); }

    std::unique_ptr<PlaybackEngine> eng;
    // What the engine calls of the windows above it and of the masters.
    testsupport::PanelCalls panel_;
    testsupport::FrameCalls frameCalls_{testsupport::absentFrame()};
};

TEST_F(EngineTest, NewPlaybackStandsBeforeItsFirstStep) {
    EXPECT_EQ(eng->maxSteps, 0);
    EXPECT_EQ(eng->currentStep, 0);
    EXPECT_EQ(eng->nextStep, 1);
    EXPECT_EQ(eng->playbackPriority, 5);
    EXPECT_FALSE(eng->getTimerStatus());
    EXPECT_EQ(eng->stepCapacity(), 15);
}

TEST_F(EngineTest, TwoStepRiseAndFallLandOnExactValuesTickByTick) {
    // Channel 1 rises 0 -> 100 while channel 2 falls 200 -> 100, four ticks
    // each way; GO's first tick already reaches step 1.
    cueList({{0, 200}, {100, 100}}, 0.2f);
    eng->cmdGo_Click();
    struct Row {
        int ch1, ch2, step;
    };
    const Row expected[] = {
        {0, 200, 1},  {25, 175, 1}, {50, 150, 1}, {75, 125, 1}, {100, 100, 2},
        {75, 125, 2}, {50, 150, 2}, {25, 175, 2}, {0, 200, 1},  {25, 175, 1},
    };
    int t = 0;
    for (const Row& r : expected) {
        tick();
        ++t;
        EXPECT_EQ(ZLC1::dmxValues(1), r.ch1) << "tick " << t;
        EXPECT_EQ(ZLC1::dmxValues(2), r.ch2) << "tick " << t;
        EXPECT_EQ(eng->currentStep, r.step) << "tick " << t;
    }
}

struct PhaseCase {
    const char* name;
    float fade, follow;
    int ticksToAdvance; // the tick in which the next step becomes current
};

class StepLength : public EngineTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(StepLength, StepLastsItsTicks) {
    const PhaseCase& k = GetParam();
    cueList({{0}, {255}}, k.fade);
    eng->followTimes(1) = k.follow;
    startAtStep1();
    for (int t = 1; t < k.ticksToAdvance; ++t) {
        tick();
        ASSERT_EQ(eng->currentStep, 1) << "advanced early, tick " << t;
    }
    tick();
    EXPECT_EQ(eng->currentStep, 2);
    EXPECT_EQ(ZLC1::dmxValues(1), 255);
}

INSTANTIATE_TEST_SUITE_P(Timing, StepLength,
                         ::testing::Values(PhaseCase{"fade2s", 2.0f, 0, 40},
                                           PhaseCase{"fade201", 2.01f, 0, 41},
                                           PhaseCase{"zeroFadeIsOneSecond", 0.0f, 0, 20},
                                           PhaseCase{"follow1sThenFade", 1.0f, 1.0f, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, DelayUpHoldsARisingChannelThenItsFadeCounts) {
    // Delay-up 2 ticks, fade-up 4: nothing is written for two ticks, the
    // fade moves from tick 3 and the step ends on tick 6.
    cueList({{0}, {100}}, 0.2f);
    eng->delayUpTimes(1) = 0.1f;
    startAtStep1();
    ZLC1::dmxValues(1) = 77;
    const int expected[] = {77, 77, 25, 50, 75, 100};
    for (int t = 1; t <= 6; ++t) {
        tick();
        EXPECT_EQ(ZLC1::dmxValues(1), expected[t - 1]) << "tick " << t;
        EXPECT_EQ(eng->currentStep, t < 6 ? 1 : 2) << "tick " << t;
    }
}

TEST_F(EngineTest, MasterFadeTimeIgnoresDelaysAndFollow) {
    cueList({{0}, {100}}, 0.2f);
    eng->delayUpTimes(1) = 5.0f;
    eng->followTimes(1) = 5.0f;
    eng->useSequenceFadeTime = false;
    startAtStep1();
    for (int t = 1; t <= 3; ++t)
        tick();
    EXPECT_EQ(eng->currentStep, 1);
    tick();
    EXPECT_EQ(eng->currentStep, 2);
}

TEST_F(EngineTest, ChannelWithoutFadeOptionWaitsForTheAdvanceUnlessTheDimmerScalesAll) {
    ZLC1::channelFade(1) = false;
    cueList({{0}, {200}}, 0.2f);
    startAtStep1();
    tick();
    EXPECT_EQ(ZLC1::dmxValues(1), 0);
    eng->dimmerScalesAll = true;
    eng->dimmerSliderValue = 50;
    tick();
    EXPECT_EQ(ZLC1::dmxValues(1), 100); // the next step's value, scaled
}

TEST_F(EngineTest, TwoSecondFadeMovesThirtyNineTimesThenLandsExactly) {
    cueList({{0}, {255}}, 2.0f);
    startAtStep1();
    int moves = 0;
    int last = ZLC1::dmxValues(1);
    for (int t = 1; t <= 39; ++t) {
        tick();
        if (ZLC1::dmxValues(1) != last) ++moves;
        EXPECT_LT(ZLC1::dmxValues(1), 255) << "tick " << t;
        last = ZLC1::dmxValues(1);
    }
    EXPECT_EQ(moves, 39);
    tick();
    EXPECT_EQ(ZLC1::dmxValues(1), 255);
    EXPECT_EQ(eng->currentStep, 2);
}

TEST_F(EngineTest, FollowTimeWritesNothingForTwentyTicks) {
    cueList({{0}, {200}}, 1.0f);
    eng->followTimes(1) = 1.0f;
    startAtStep1();
    ZLC1::dmxValues(1) = 77; // anything written would show
    for (int t = 1; t <= 20; ++t) {
        tick();
        ASSERT_EQ(ZLC1::dmxValues(1), 77) << "tick " << t;
    }
    tick();
    EXPECT_EQ(ZLC1::dmxValues(1), 10); // first of 20 increments of 10
}

TEST_F(EngineTest, WaitForGoStepStopsTheTimerOnArrivalAndItsCommandIsQueued) {
    cueList({{0}, {100}, {0}}, 0.1f);
    eng->waitForGo(2) = true;
    eng->sceneCommands(2) = QStringLiteral("1,Cue,2,");
    startAtStep1();
    tick();
    EXPECT_TRUE(eng->getTimerStatus());
    tick();
    EXPECT_EQ(eng->currentStep, 2);
    EXPECT_FALSE(eng->getTimerStatus());
    const auto commands = eng->takeStepCommands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].command, QStringLiteral("1,Cue,2,"));
    EXPECT_EQ(commands[0].playbackNumber, 1);
    // Stopped: further ticks change nothing.
    tick();
    EXPECT_EQ(eng->currentStep, 2);
}

TEST_F(EngineTest, StepCommandsWaitForTheCallerNotTheTick) {
    cueList({{0}, {100}}, 0.05f);
    eng->sceneCommands(2) = QStringLiteral("3,Media,0,");
    testsupport::RecordingEventTargets targets;
    startAtStep1();
    tick();
    EXPECT_EQ(eng->currentStep, 2);
    EXPECT_TRUE(targets.calls.isEmpty());
    EXPECT_TRUE(eng->hasStepCommands());
}

TEST_F(EngineTest, TenThousandInACounterEndsItsPhaseOnTheNextTick) {
    cueList({{0}, {200}}, 10.0f);
    startAtStep1();
    tick();
    tick();
    ASSERT_EQ(eng->currentStep, 1);
    eng->fadeUpCount = 10000;
    eng->fadeDownCount = 10000;
    tick();
    EXPECT_EQ(eng->currentStep, 2);
    EXPECT_EQ(ZLC1::dmxValues(1), 200);
}

// The media player is told while the file is still known; the button screen
// once the playback has let go, since it reads the button's state from it.
TEST_F(EngineTest, FadeOutAndClearTellsTheMediaBeforeAndTheButtonsAfterClearing) {
    cueList({{100}, {0}}, 0.1f);
    eng->theSequenceFilename = QStringLiteral("/show/Sequences/a.ZSQ");
    startAtStep1();
    eng->stopAndClearAfterFadeOut = true;
    std::vector<QString> notices;
    panel_.doneWithFade = [&](bool byPass) {
        notices.push_back(QStringLiteral("buttons ") + QString::number(byPass) + QLatin1Char(' ') +
                          QString::number(eng->maxSteps));
    };
    panel_.mediaDoneWithFade = [&](const QString& file) {
        notices.push_back(QStringLiteral("media ") + file + QLatin1Char(' ') +
                          QString::number(eng->maxSteps));
    };
    bool hidden = false;
    eng->host.hideWindow = [&] { hidden = true; };
    eng->host.firstVisiblePlayback = [] { return 4; };
    tick();
    EXPECT_TRUE(notices.empty());
    tick();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0], QStringLiteral("media /show/Sequences/a.ZSQ 2"));
    EXPECT_EQ(notices[1], QStringLiteral("buttons 0 0"));
    EXPECT_EQ(eng->maxSteps, 0);
    EXPECT_TRUE(eng->theSequenceFilename.isEmpty());
    EXPECT_FALSE(eng->stopAndClearAfterFadeOut);
    EXPECT_FALSE(eng->getTimerStatus());
    EXPECT_TRUE(hidden);
    EXPECT_EQ(ZLC1::currentPlayback, 4);
    EXPECT_EQ(ZLC1::channelOwner(1), 0); // channels given back
}

// ---- the output pass ----

TEST_F(EngineTest, HeldAndLoneChannelsAreSkippedByPassAndSnap) {
    cueList({{10, 10, 10}, {200, 200, 200}}, 0.2f);
    ZLC1::channelSpotlight(2) = true;
    ZLC1::channelLone(3) = true;
    ZLC1::dmxValues(2) = 42;
    ZLC1::dmxValues(3) = 43;
    startAtStep1();
    EXPECT_EQ(ZLC1::dmxValues(1), 10); // the snap onto step 1 skipped them as well
    for (int t = 0; t < 4; ++t)
        tick();
    ASSERT_EQ(eng->currentStep, 2);
    EXPECT_EQ(ZLC1::dmxValues(1), 200);
    EXPECT_EQ(ZLC1::dmxValues(2), 42);
    EXPECT_EQ(ZLC1::dmxValues(3), 43);
}

// Many neighbouring channels fading up and down at once are moved several at
// a time; each must still come out, level and output, as when it fades alone:
// scaled or not, owned by another playback, beside a skipped channel.
TEST_F(EngineTest, ChannelsFadingTogetherComeOutAsEachDoesAlone) {
    constexpr long kChannels = 45;
    constexpr int kTicks = 24;
    struct Out {
        int32_t dmx;
        uint32_t level; // the float's bits
    };
    auto run = [&](long only) { // 0: every channel
        playbacktest::makeShow(512, kChannels);
        for (long c = 1; c <= kChannels; ++c) {
            ZLC1::channelOwner(c) = c % 5 == 0 ? 2 : 1;
            ZLC1::channelFadeOut(c) = c % 3 == 0;
        }
        ZLC1::channelProperty(20) = QStringLiteral("none");
        ZLC1::channelSpotlight(33) = true;
        eng = std::make_unique<PlaybackEngine>();
        eng->host.tickIntervalMs = [] { return 50; };
        eng->setMyPlayBackNumber(1);
        eng->dimmerSliderValue = 65;
        std::vector<std::vector<int>> steps(3, std::vector<int>(kChannels, 0));
        for (int s = 0; s < 3; ++s)
            for (long c = 1; c <= kChannels; ++c)
                if (only == 0 || c == only)
                    steps[static_cast<size_t>(s)][static_cast<size_t>(c - 1)] =
                        static_cast<int>((c * 37 + s * 101) % 256);
        cueList(steps, 0.35f);
        startAtStep1();
        std::vector<Out> out;
        for (int t = 0; t < kTicks; ++t) {
            tick();
            for (long c = 1; c <= kChannels; ++c)
                out.push_back({ZLC1::dmxValues(c), std::bit_cast<uint32_t>(eng->channelLevel(c))});
        }
        return out;
    };
    const std::vector<Out> together = run(0);
    for (long c = 1; c <= kChannels; ++c) {
        const std::vector<Out> alone = run(c);
        for (int t = 0; t < kTicks; ++t) {
            const size_t k = static_cast<size_t>(t * kChannels + c - 1);
            EXPECT_EQ(together[k].dmx, alone[k].dmx) << "channel " << c << ", tick " << t + 1;
            EXPECT_EQ(together[k].level, alone[k].level) << "channel " << c << ", tick " << t + 1;
        }
    }
}

TEST_F(EngineTest, OnlyTheOwnerWrites) {
    cueList({{0, 0}, {100, 100}}, 0.1f);
    ZLC1::channelOwner(2) = 7; // another playback took it
    ZLC1::dmxValues(2) = 55;
    startAtStep1();
    tick();
    tick();
    EXPECT_EQ(ZLC1::dmxValues(1), 100);
    EXPECT_EQ(ZLC1::dmxValues(2), 55);
    // The level still follows the fade, so taking the channel back shows it.
    EXPECT_EQ(eng->channelLevel(2), 100.0f);
}

TEST_F(EngineTest, ScaledWholeLevelRoundsHalfToEven) {
    // 251 -> 1 over 5 ticks: the first tick's level is 201, which at a factor
    // of 0.5 is 100.5 and goes out as 100.
    ZLC1::channelFadeOut(1) = true;
    eng->dimmerSliderValue = 50;
    cueList({{251}, {1}}, 0.25f);
    startAtStep1();
    EXPECT_EQ(ZLC1::dmxValues(1), 126); // snap: 251 x 0.5 = 125.5 -> 126
    tick();
    EXPECT_EQ(ZLC1::dmxValues(1), 100);
}

TEST_F(EngineTest, MotionfadeOffWritesNothingBetweenAdvances) {
    cueList({{0}, {200}}, 0.2f);
    eng->useMotionfade = false;
    startAtStep1();
    for (int t = 1; t <= 3; ++t) {
        tick();
        EXPECT_EQ(ZLC1::dmxValues(1), 0) << "tick " << t;
    }
    tick();
    EXPECT_EQ(ZLC1::dmxValues(1), 200); // the advance snaps
}

TEST_F(EngineTest, TakenChannelsFeedBlindValuesUnlessBlind) {
    // The store is read as its readers see it: after the pending feeds.
    auto blind = [](long c) {
        playback::ownership::syncBlindValues();
        return std::pair{std::as_const(ZLC1::blindValues)(c), std::as_const(ZLC1::blindValueTimes)(c)};
    };
    cueList({{0}, {100}}, 0.1f);
    eng->setChannelTaken(1, true);
    eng->blindTimestamp = 10;
    startAtStep1();
    tick();
    EXPECT_EQ(blind(1), std::pair(50, 10));
    // An older stamp never replaces a newer one.
    ZLC1::blindValueTimes(1) = 11;
    tick();
    EXPECT_EQ(blind(1).first, 50);
    ZLC1::blindValueTimes(1) = 0;
    eng->setBlindMode(true);
    startAtStep1();
    tick();
    EXPECT_EQ(blind(1).first, 50);
}

// ---- the step advance ----

TEST_F(EngineTest, ChaseOrderFollowsNextScenes) {
    struct Case {
        const char* name;
        std::vector<int> nextScenes; // per step, 0 = the following step
        std::vector<int> visits;     // current steps after each advance from step 0
    };
    const Case cases[] = {
        {"inOrder", {0, 0, 0, 0}, {1, 2, 3, 4, 1, 2}},
        {"reverse", {4, 1, 2, 3}, {1, 4, 3, 2, 1, 4}},
        {"jump", {0, 4, 0, 0}, {1, 2, 4, 1, 2}},
        {"pointerBeyondList", {0, 9, 0, 0}, {1, 2, 3, 4, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        eng = std::make_unique<PlaybackEngine>();
        eng->setMyPlayBackNumber(1);
        cueList({{1}, {2}, {3}, {4}}, 1);
        for (size_t s = 0; s < k.nextScenes.size(); ++s)
            eng->nextScenes(static_cast<long>(s + 1)) = k.nextScenes[s];
        std::vector<int> got;
        for (size_t i = 0; i < k.visits.size(); ++i) {
            eng->advanceStep(false);
            got.push_back(eng->currentStep);
        }
        EXPECT_EQ(got, k.visits);
    }
}

TEST_F(EngineTest, OneStepListFadesTowardItself) {
    cueList({{9}}, 1);
    eng->advanceStep(false);
    EXPECT_EQ(eng->currentStep, 1);
    EXPECT_EQ(eng->nextStep, 1);
    eng->advanceStep(false);
    EXPECT_EQ(eng->currentStep, 1);
}

TEST_F(EngineTest, GridClickKeepsTheStepOnce) {
    cueList({{1}, {2}, {3}, {4}, {5}, {6}}, 1);
    for (int i = 0; i < 3; ++i)
        eng->advanceStep(false);
    ASSERT_EQ(eng->currentStep, 3);
    eng->gridClicked = true;
    eng->advanceStep(false);
    EXPECT_EQ(eng->currentStep, 3);
    EXPECT_EQ(eng->nextStep, 1);
    eng->advanceStep(false);
    EXPECT_EQ(eng->currentStep, 4);
}

TEST_F(EngineTest, PlayTriggerStopsAfterEveryAdvanceAndRunsNoCommand) {
    cueList({{0}, {100}}, 0.05f);
    eng->autoAdvance = false;
    eng->sceneCommands(1) = QStringLiteral("1,x,1,");
    eng->timerRunning = true;
    eng->advanceStep(false);
    EXPECT_FALSE(eng->getTimerStatus());
    EXPECT_FALSE(eng->hasStepCommands());
}

TEST_F(EngineTest, PendingRecordMovesNoPointerAtTheLastStepAndSnapsNothing) {
    cueList({{10}, {20}}, 1);
    eng->advanceStep(false);
    eng->advanceStep(false);
    ASSERT_EQ(eng->currentStep, 2);
    ZLC1::dmxValues(1) = 99;
    eng->recordPending = true;
    eng->advanceStep(false);
    EXPECT_EQ(eng->currentStep, 2);
    EXPECT_EQ(ZLC1::dmxValues(1), 99);
    EXPECT_FALSE(eng->recordPending);
}

TEST_F(EngineTest, AdvanceHandsTheNewStepToTheSubmasterMemories) {
    cueList({{10, 20, 30}}, 1);
    ZLC1::channelOwner(2) = 9; // not ours: still handed on
    std::vector<int> seen;
    frameCalls_.submasterValueMem = [&](const int32_t* levels, long count) {
        seen.assign(levels, levels + 3);
        EXPECT_EQ(count, 512);
    };
    eng->advanceStep(false);
    EXPECT_EQ(seen, (std::vector<int>{10, 20, 30}));
}

// ---- ownership ----

TEST_F(EngineTest, PriorityTestComparesCurrentPlaybackWithTheOwner) {
    struct Case {
        const char* name;
        int currentPriority, ownerNumber, ownerPriority;
        bool allowed;
    };
    const Case cases[] = {
        {"equalPriorityTakes", 5, 2, 5, true},  {"lowerCannotTake", 5, 2, 10, false},
        {"higherTakes", 6, 2, 5, true},         {"unownedIsFree", 1, 0, 0, true},
        {"vanishedOwnerIsFree", 1, 3, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        playback::ownership::setPriorityLookup([&](int n) {
            if (n == 1) return k.currentPriority;
            if (n == k.ownerNumber && n != 0 && n != 3) return k.ownerPriority;
            return 0;
        });
        ZLC1::currentPlayback = 1;
        ZLC1::channelOwner(5) = static_cast<int16_t>(k.ownerNumber);
        EXPECT_EQ(playback::ownership::checkPriorities(5, false), k.allowed);
        EXPECT_EQ(playback::ownership::checkPriorities(5, true), k.allowed);
    }
    playback::ownership::setPriorityLookup(nullptr);
}

TEST_F(EngineTest, FineChannelsFollowTheCoarseLevel) {
    ZLC1::numberOfFixtures = 1;
    ZLC1::fixturePanChannel(1) = 1;
    ZLC1::fixturePanFineChannel(1) = 2;
    ZLC1::fixtureTiltChannel(1) = 3;
    ZLC1::fixtureTiltFineChannel(1) = 4;
    ZLC1::channelOwner(2) = 0;
    eng->setChannelLevel(1, 100.5f);
    eng->setChannelLevel(3, 100.0f);
    ZLC1::dmxValues(4) = 33;
    eng->updateFineChannels();
    EXPECT_EQ(ZLC1::dmxValues(2), 128);
    EXPECT_EQ(ZLC1::channelOwner(2), 1);
    EXPECT_EQ(ZLC1::dmxValues(4), 33); // 25500 mod 255 = 0 leaves it
    EXPECT_TRUE(eng->tookChannels());
}

// Many heads at once (the pairs are taken four at a time): each fine level is
// the coarse level times 255, rounded, less its whole part times 255; every
// fine channel is written, a whole level (or none) giving 0 and a level just
// below the next whole one 255.
TEST_F(EngineTest, FineLevelsOfManyHeadsFollowTheCoarseLevels) {
    struct Coarse {
        float level;
        int fine;
    };
    const Coarse table[] = {
        {100.5f, 128}, {100.0f, 0},        {30.6f, 153},   {-3.0f, 0},
        {300.25f, 64}, {0.0f, 0},          {254.9f, 230},  {0.002f, 1},
        {50.25f, 64},  {1e9f, 0},          {0.5f, 128},    {128.0f / 255.0f, 128},
        {255.0f, 0},   {2.0f / 255.0f, 2}, {10.999f, 255}, {199.9999f, 255},
    };
    constexpr long heads = std::size(table) / 2;
    ZLC1::numberOfFixtures = static_cast<qint32>(heads);
    for (long f = 1; f <= heads; ++f) {
        const long b = (f - 1) * 4 + 1;
        ZLC1::fixturePanChannel(f) = static_cast<qint16>(b);
        ZLC1::fixturePanFineChannel(f) = static_cast<qint16>(b + 1);
        ZLC1::fixtureTiltChannel(f) = static_cast<qint16>(b + 2);
        ZLC1::fixtureTiltFineChannel(f) = static_cast<qint16>(b + 3);
        for (long c = b; c < b + 4; ++c)
            ZLC1::channelOwner(c) = 1;
    }
    auto coarse = [](size_t k) { return static_cast<long>(k / 2 * 4 + (k % 2) * 2 + 1); };
    for (size_t k = 0; k < std::size(table); ++k)
        eng->setChannelLevel(coarse(k), 1.0f);
    // The first call takes the fine channels; from the second the pairs are known.
    eng->updateFineChannels();
    eng->updateFineChannels();
    for (size_t k = 0; k < std::size(table); ++k) {
        eng->setChannelLevel(coarse(k), table[k].level);
        ZLC1::dmxValues(coarse(k) + 1) = 7;
    }
    eng->updateFineChannels();
    for (size_t k = 0; k < std::size(table); ++k)
        EXPECT_EQ(ZLC1::dmxValues(coarse(k) + 1), table[k].fine) << "coarse level " << table[k].level;
}

// The fine levels are written from what the last call found while nothing
// changes; each change between two calls must be seen by the second.
TEST_F(EngineTest, FineChannelsFollowEveryChangeBetweenTwoCalls) {
    struct Case {
        const char* change;
        std::function<void(PlaybackEngine&)> apply;
        int panFine, tiltFine; // what the second call leaves, 7 for untouched
        int panFineOwner;
    };
    const Case cases[] = {
        {"nothing", [](PlaybackEngine&) {}, 128, 153, 1},
        {"the coarse level", [](PlaybackEngine& e) { e.setChannelLevel(1, 50.25f); }, 64, 153, 1},
        {"the pan fine taken by another", [](PlaybackEngine&) { ZLC1::channelOwner(2) = 7; }, 128, 153, 1},
        {"the pan coarse taken by another", [](PlaybackEngine&) { ZLC1::channelOwner(1) = 7; }, 7, 153, 1},
        {"the tilt fine pulled out", [](PlaybackEngine&) { ZLC1::channelLone(4) = true; }, 128, 7, 1},
        {"the pan fine under the spotlight", [](PlaybackEngine&) { ZLC1::channelSpotlight(2) = true; }, 7, 7,
         1},
    };
    for (const Case& k : cases) {
        TearDown();
        SetUp();
        ZLC1::numberOfFixtures = 1;
        ZLC1::fixturePanChannel(1) = 1;
        ZLC1::fixturePanFineChannel(1) = 2;
        ZLC1::fixtureTiltChannel(1) = 3;
        ZLC1::fixtureTiltFineChannel(1) = 4;
        eng->setChannelLevel(1, 100.5f);
        eng->setChannelLevel(3, 30.6f);
        eng->updateFineChannels();
        eng->updateFineChannels();
        k.apply(*eng);
        ZLC1::dmxValues(2) = 7;
        ZLC1::dmxValues(4) = 7;
        eng->updateFineChannels();
        EXPECT_EQ(ZLC1::dmxValues(2), k.panFine) << k.change;
        EXPECT_EQ(ZLC1::dmxValues(4), k.tiltFine) << k.change;
        EXPECT_EQ(ZLC1::channelOwner(2), k.panFineOwner) << k.change;
    }
}

// A 16-bit position follows its move every tick, read as a fixture reads it
// (coarse times 256 plus fine): the fine byte never lags a coarse step (a
// jump of a whole coarse step) and never wraps back to 0 just below the next
// coarse level; a position standing still keeps the fine byte its cue holds.
TEST_F(EngineTest, SixteenBitPositionsNeverReverseInAMove) {
    std::vector<std::vector<int>> circle;
    for (int i = 0; i < 16; ++i) {
        const double a = i * 2 * 3.14159265358979 / 16;
        // Even points over four ticks: every other tick lands on a whole level.
        auto even = [](double v) { return 2 * int(std::lround(v / 2)); };
        circle.push_back({even(128 + 100 * std::cos(a)), 0, even(128 + 100 * std::sin(a)), 0});
    }
    struct Case {
        const char* name;
        std::vector<std::vector<int>> steps; // pan, pan fine, tilt, tilt fine
        float fade;
        bool fineFades; // the fine channels have the fade option
        int ticks;
    };
    const Case cases[] = {
        // A quarter of a level a tick, and an uneven fall.
        {"2 s crossfade", {{10, 0, 240, 0}, {20, 0, 47, 0}}, 2.0f, false, 200},
        // Tilt stands still on its cue's fine byte while pan moves.
        {"2 s crossfade, fine bytes recorded", {{10, 30, 240, 90}, {20, 200, 240, 90}}, 2.0f, true, 200},
        {"circle", circle, 0.2f, false, 16 * 4 * 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        const char* roles[] = {"pan", "panfine", "tilt", "tiltfine"};
        for (long c = 1; c <= 4; ++c)
            ZLC1::channelProperty(c) = QLatin1String(roles[c - 1]);
        ZLC1::channelFade(2) = ZLC1::channelFade(4) = k.fineFades;
        ZLC1::numberOfFixtures = 1;
        ZLC1::fixturePanChannel(1) = 1;
        ZLC1::fixturePanFineChannel(1) = 2;
        ZLC1::fixtureTiltChannel(1) = 3;
        ZLC1::fixtureTiltFineChannel(1) = 4;
        cueList(k.steps, k.fade);
        startAtStep1();
        float lastLevel[2] = {eng->channelLevel(1), eng->channelLevel(3)};
        long lastWire[2] = {-1, -1};
        int moved = 0;
        for (int t = 1; t <= k.ticks; ++t) {
            const int step = eng->currentStep;
            tick();
            for (int axis = 0; axis < 2; ++axis) {
                const long coarse = axis == 0 ? 1 : 3;
                const long wire = ZLC1::dmxValues(coarse) * 256L + ZLC1::dmxValues(coarse + 1);
                const float level = eng->channelLevel(coarse);
                const bool still = level == lastLevel[axis];
                if (still && k.steps[0][coarse - 1] == k.steps[1][coarse - 1]) {
                    ASSERT_EQ(ZLC1::dmxValues(coarse + 1), k.steps[0][coarse]) << "tick " << t;
                } else if (!still && eng->currentStep == step) {
                    // Within one fine step of where the fade stands (where a
                    // step is reached, its cue's fine byte stands instead).
                    ASSERT_NEAR(wire / 256.0, level, 2.0 / 255)
                        << "tick " << t << " axis " << axis << ": " << ZLC1::dmxValues(coarse) << "/"
                        << ZLC1::dmxValues(coarse + 1);
                }
                if (lastWire[axis] >= 0 && !still) {
                    ++moved;
                    if (level > lastLevel[axis])
                        ASSERT_GE(wire, lastWire[axis]) << "reversed, tick " << t << " axis " << axis;
                    else
                        ASSERT_LE(wire, lastWire[axis]) << "reversed, tick " << t << " axis " << axis;
                }
                lastWire[axis] = wire;
                lastLevel[axis] = level;
            }
        }
        EXPECT_GT(moved, k.ticks / 2); // the moves were seen
    }
}

} // namespace
