// Step values for generators, the movement of a sequence, colour-mixer
// display colours and the joystick's moves on a playback.
#include "core/ZLC1.h"
#include "playback/engine/SeqFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>

namespace {

using seqtest::Playback;

class StepValuesTest : public seqtest::SeqTest {
  protected:
    // RGB heads of one class (red, green, blue as its channels 1 to 3),
    // starting at the given channels.
    static void rgbHeadsAt(std::initializer_list<long> starts) {
        auto& rgb = ZLC1::lightClasses(1);
        rgb.rgbFixture = true;
        rgb.redChannel = 1;
        rgb.greenChannel = 2;
        rgb.blueChannel = 3;
        ZLC1::numberOfFixtures = long(starts.size());
        long f = 0;
        for (long start : starts) {
            ZLC1::fixtureLightClass(++f) = 1;
            ZLC1::fixtureStartChannel(f) = start;
        }
    }
};

TEST_F(StepValuesTest, WritesGrowTheCueListAndTakeTheChannel) {
    Playback& p = add(1);
    cueList(p, {{0}, {0}, {0}, {0}});
    ZLC1::channelOwner(5) = 0;
    p.o().updateChaserValue(5, 4, 70, 1, false);
    EXPECT_EQ(p.e().maxSteps, 4);
    EXPECT_EQ(ZLC1::channelOwner(5), 1);
    p.o().updateChaserValue(5, 5, 80, 1, false);
    EXPECT_EQ(p.e().maxSteps, 6);
    EXPECT_EQ(p.e().chaserValue(5, 5), 80);
    p.o().updateChaserValue(6, 40, 256, 1, false); // not written, but the list still grows
    EXPECT_EQ(p.e().maxSteps, 41);
    EXPECT_GE(p.e().stepCapacity(), 41);
    EXPECT_EQ(p.e().chaserValue(6, 40), 0);
    p.o().updateChaserValue(5, 1, 90, 2, false); // another playback's write
    EXPECT_EQ(p.e().chaserValue(5, 1), 0);
    p.o().updateChaserValue(0, 1, 90, 1, false); // refused arguments change nothing
    p.o().updateChaserValue(5, -1, 90, 1, false);
    EXPECT_EQ(p.e().maxSteps, 41);
    EXPECT_EQ(p.o().sendChaserValue(5, 5, 1), 80);
    EXPECT_EQ(p.o().sendChaserValue(5, 5, 2), 0);
    EXPECT_EQ(p.o().getChaserValueTotal(5, 1, 1), 150);
    EXPECT_EQ(p.o().getChaserValueTotal(5, 2, 1), 0);
    EXPECT_EQ(p.o().getChaserValueTotal(5, 1, 50), 0);
}

TEST_F(StepValuesTest, ReadingTheLastStepOrBeyondSetsTheStepCount) {
    Playback& p = add(1);
    int ten = 10;
    p.e().setMaxSequenceSteps(ten);
    const std::vector<std::pair<long, int>> cases = {{8, 10}, {10, 10}, {12, 12}, {40, 40}};
    for (auto [step, count] : cases) {
        p.o().sendChaserValue(1, step, 1);
        EXPECT_EQ(p.e().maxSteps, count) << step;
        EXPECT_GE(p.e().stepCapacity(), step + 1) << step;
    }
}

TEST_F(StepValuesTest, FreeChannelsHaveNoPriorityAndPresetsDoNotAlter) {
    // A channel nobody owns counts as priority 0, so even a playback of
    // priority 3 that is the current one takes it.
    Playback& p = add(1, 3);
    cueList(p, {{0}});
    p.e().theSequenceFilename = folder() + QStringLiteral("/Sequences/Show/Blue.ZSQ");
    ZLC1::channelOwner(7) = 0;
    p.o().updateChaserValue(7, 1, 50, 1, true);
    EXPECT_EQ(ZLC1::channelOwner(7), 1);
    EXPECT_FALSE(p.e().alteredPlayback);
    Playback& high = add(2, 8);
    ZLC1::channelOwner(8) = 2;
    p.o().updateChaserValue(8, 1, 50, 1, false); // the owner's priority is higher
    EXPECT_EQ(ZLC1::channelOwner(8), 2);
    EXPECT_EQ(p.e().chaserValue(8, 1), 0);
    EXPECT_FALSE(p.e().alteredPlayback);
    p.o().updateChaserValue(7, 1, 60, 1, false);
    EXPECT_TRUE(p.e().alteredPlayback);
    EXPECT_EQ(p.e().livePlaybackName, QStringLiteral("Blue"));
    (void)high;
}

TEST_F(StepValuesTest, LiveEditsHoldARunningChaseOnly) {
    Playback& p = add(1);
    cueList(p, {{10}, {20}, {30}, {40}});
    ZLC1::dmxValues(1) = 99;
    p.o().adjustChaserValuesInRealTime(1, 0);
    EXPECT_EQ(p.e().chaserValue(1, 2), 20); // stopped: no step changes
    EXPECT_FLOAT_EQ(p.e().channelLevel(1), 99);
    p.e().timerRunning = true;
    p.o().adjustChaserValuesInRealTime(1, 0);
    for (long s = 1; s <= 4; ++s)
        EXPECT_EQ(p.e().chaserValue(1, s), 99) << s;
}

TEST_F(StepValuesTest, MovementCentreAndScaling) {
    ZLC1::numberOfFixtures = 2;
    ZLC1::fixturePanChannel(1) = 1;
    ZLC1::fixtureTiltChannel(1) = 2;
    ZLC1::fixturePanChannel(2) = 3;
    ZLC1::fixtureTiltChannel(2) = 0;
    for (long f : {1, 2}) {
        ZLC1::areaPanMax(f) = 255;
        ZLC1::areaPanMin(f) = 0;
        ZLC1::areaTiltMax(f) = 255;
        ZLC1::areaTiltMin(f) = 0;
    }
    Playback& p = add(1);
    int32_t x = -1, y = -1;
    p.o().returnCenter(1, x, y); // no steps
    EXPECT_EQ(std::pair(x, y), std::pair(0, 0));
    cueList(p, {{200, 50, 10}, {200, 50, 30}});
    p.o().returnCenter(1, x, y);
    EXPECT_EQ(std::pair(x, y), std::pair(200, 50));
    p.o().returnCenter(2, x, y); // no tilt
    EXPECT_EQ(std::pair(x, y), std::pair(20, 0));
    p.o().scaleSequence(1); // the whole range: nothing changes
    EXPECT_EQ(p.e().chaserValue(1, 1), 200);
    EXPECT_EQ(p.e().chaserValue(2, 1), 50);

    // Pan area 0..127 for a movement over the whole range.
    cueList(p, {{0, 100}, {255, 100}});
    ZLC1::areaPanMax(1) = 127;
    p.o().scaleSequence(1);
    EXPECT_EQ(p.e().chaserValue(1, 1), 0);
    EXPECT_EQ(p.e().chaserValue(1, 2), 127);
    EXPECT_EQ(p.e().chaserValue(2, 2), 100);
}

TEST_F(StepValuesTest, NudgeShiftsARunningChaseWithinRange) {
    Playback& p = add(1);
    cueList(p, {{250}, {10}});
    p.e().theSequenceFilename = folder() + QStringLiteral("/Sequences/Show/Sweep.ZSQ");
    p.e().fadeUpCount = p.e().fadeDownCount = 7;
    p.o().movementMoveChannel(1, 10); // stopped: steps stay, the fade starts over
    EXPECT_EQ(p.e().chaserValue(1, 1), 250);
    EXPECT_EQ(p.e().fadeUpCount, 0);
    EXPECT_TRUE(p.e().alteredPlayback);
    p.e().timerRunning = true;
    p.e().currentStep = 1;
    p.o().movementMoveChannel(1, 10);
    EXPECT_EQ(p.e().chaserValue(1, 1), 255);
    EXPECT_EQ(p.e().chaserValue(1, 2), 20);
    EXPECT_FLOAT_EQ(p.e().channelLevel(1), 255);
    p.o().movementMoveChannel(1, -30);
    EXPECT_EQ(p.e().chaserValue(1, 2), 0);
}

TEST_F(StepValuesTest, SoundToMatrixStartsOnThePlaybackAndStopsWithTheClear) {
    QStringList calls;
    fakes.soundToMatrix = [&](int n, const QString& m, int mode, int front, int back, bool on) {
        calls << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(n).arg(m).arg(mode).arg(front).arg(back).arg(on);
    };
    fakes.startBeatForMatrix = [&] { calls << QStringLiteral("capture"); };
    Playback& p = add(3);
    EXPECT_FALSE(p.o().returnAudioToMatrixStatus());
    p.o().startAudioMatrix(QStringLiteral("Wall"), 255, 0, 12);
    p.o().startAudioMatrix(QStringLiteral("Wall"), 255, 0, 14);
    EXPECT_TRUE(p.o().returnAudioToMatrixStatus());
    p.e().clearLoadedSequence();
    EXPECT_FALSE(p.o().returnAudioToMatrixStatus());
    EXPECT_TRUE(p.o().soundToMatrix.matrixName.isEmpty());
    p.e().clearLoadedSequence(); // already off: nothing more to stop
    EXPECT_EQ(calls, (QStringList{"3 Wall 12 255 0 1", "capture", "3 Wall 14 255 0 1", "capture",
                                  "3 Wall 14 255 0 0"}));
}

TEST_F(StepValuesTest, ColourMixersShowTheScaledMix) {
    // Class 1: RGB at roles 1..3. Class 2: CMY at 1..3. Class 3: RGB flagged
    // without a red role. Class 4: cells, the second without red.
    ZLC1::lightClasses(1).rgbFixture = true;
    ZLC1::lightClasses(1).redChannel = 1;
    ZLC1::lightClasses(1).greenChannel = 2;
    ZLC1::lightClasses(1).blueChannel = 3;
    ZLC1::lightClasses(2).cmyFixture = true;
    ZLC1::lightClasses(2).cyanChannel = 1;
    ZLC1::lightClasses(2).magentaChannel = 2;
    ZLC1::lightClasses(2).YellowChannel = 3;
    ZLC1::lightClasses(3).rgbFixture = true;
    ZLC1::lightClasses(3).greenChannel = 1;
    ZLC1::lightClasses(3).blueChannel = 2;
    auto& cells = ZLC1::lightClasses(4);
    cells.rgbMulti = true;
    cells.redChannel1 = 1;
    cells.greenChannel1 = 2;
    cells.blueChannel1 = 3;
    cells.greenChannel2 = 4;
    cells.blueChannel2 = 5;
    const int classes[] = {1, 2, 1, 3, 4};
    const int starts[] = {10, 20, 30, 1, 40};
    ZLC1::numberOfFixtures = 5;
    for (int f = 1; f <= 5; ++f) {
        ZLC1::fixtureLightClass(f) = qint16(classes[f - 1]);
        ZLC1::fixtureStartChannel(f) = qint16(starts[f - 1]);
    }
    Playback& p = add(1);
    for (long c : {10, 11, 12, 20, 21, 22, 1, 2, 40, 41, 42, 43, 44})
        ZLC1::channelOwner(c) = 1;
    ZLC1::channelOwner(30) = 0; // fixture 3's red: nobody's
    const std::vector<std::pair<long, int>> levels = {{10, 255}, {11, 253}, {12, 0}, {20, 0},  {21, 0},
                                                      {22, 0},   {30, 255}, {40, 0}, {41, 255}};
    for (auto [c, v] : levels)
        ZLC1::dmxValues(c) = v;
    for (long c = 1; c <= 50; ++c)
        ZLC1::channelDisplayColor(c) = -1; // not a colour: what stays untouched
    p.e().dimmerFactor = 0.5f;
    p.e().updateColorMixers();
    // Stored one above each role's channel.
    EXPECT_EQ(ZLC1::channelDisplayColor(11), 32384); // 128, 126, 0
    EXPECT_EQ(ZLC1::channelDisplayColor(13), 32384);
    EXPECT_EQ(ZLC1::channelDisplayColor(21), 128 + 256 * 128 + 65536 * 128);
    EXPECT_EQ(ZLC1::channelDisplayColor(31), 128); // an unowned red: any playback
    EXPECT_EQ(ZLC1::channelDisplayColor(2), -1);   // no red role: skipped
    EXPECT_EQ(ZLC1::channelDisplayColor(41), 128 * 256);
    EXPECT_EQ(ZLC1::channelDisplayColor(45), -1); // the cell without red
}

TEST_F(StepValuesTest, ColourMixersStoreOnlyWhenAnInputChanged) {
    // Two RGB heads of one class at 10 and 20; the second's red is nobody's.
    rgbHeadsAt({10, 20});
    Playback& a = add(1);
    Playback& b = add(2);
    for (long c : {10, 11, 12})
        ZLC1::channelOwner(c) = 1;
    ZLC1::dmxValues(10) = 200;
    ZLC1::dmxValues(20) = 100;
    a.e().dimmerFactor = 1.0f;
    b.e().dimmerFactor = 0.5f;
    const auto& colours = std::as_const(ZLC1::channelDisplayColor);
    auto pass = [&](Playback& p) {
        const uint64_t before = colours.generation();
        p.e().updateColorMixers();
        return colours.generation() != before; // something was stored
    };
    EXPECT_TRUE(pass(a));
    EXPECT_EQ(colours(11), 200);
    EXPECT_EQ(colours(21), 100); // nobody's red: any playback colours it
    EXPECT_FALSE(pass(a));       // nothing changed: nothing stored
    EXPECT_TRUE(pass(b));        // its own dimmer: the unowned head again
    EXPECT_EQ(colours(11), 200); // not its head
    EXPECT_EQ(colours(21), 50);
    EXPECT_FALSE(pass(b));
    EXPECT_TRUE(pass(a)); // a's dimmer made it last: the playback that passes last wins, as before
    EXPECT_EQ(colours(21), 100);

    const std::vector<std::function<void()>> changes = {
        [] { ZLC1::dmxValues(11) = 40; },          // a colour channel
        [&] { a.e().dimmerFactor = 0.25f; },       // the playback's dimmer
        [] { ZLC1::channelDisplayColor(11) = 7; }, // a colour written elsewhere
        [] { ZLC1::channelOwner(10) = ZLC1::channelOwner(11) = ZLC1::channelOwner(12) = 2; },
    };
    for (size_t k = 0; k < changes.size(); ++k) {
        EXPECT_FALSE(pass(a)) << k;
        changes[k]();
        EXPECT_TRUE(pass(a) || pass(b)) << k;
    }
    // Owned by b now: a leaves the head alone, b colours it with its dimmer.
    EXPECT_EQ(colours(11), 100 + 256 * 20); // half of 200 and of 40
    EXPECT_EQ(colours(21), 50);
}

// A playback that has not passed yet colours by its dimmer and the grand
// master as they stand (both full): its first colour is not black.
TEST_F(StepValuesTest, ANewPlaybacksFirstColourFollowsItsDimmer) {
    rgbHeadsAt({10});
    Playback& p = add(1);
    for (long c : {10, 11, 12})
        ZLC1::channelOwner(c) = 1;
    ZLC1::dmxValues(10) = 200;
    p.e().updateColorMixers();
    EXPECT_EQ(ZLC1::channelDisplayColor(11), 200);
}

// A level the output pass already scaled by the dimmer (a fade-out channel,
// or any channel when the dimmer scales all) shows as it goes out: the
// colour is not dimmed a second time.
TEST_F(StepValuesTest, ColourMixersDoNotDimALevelTheOutputAlreadyDimmed) {
    rgbHeadsAt({10});
    Playback& p = add(1);
    for (long c : {10, 11, 12})
        ZLC1::channelOwner(c) = 1;
    struct Case {
        const char* what;
        bool redFadeOut, scalesAll;
        int colour;
    };
    // Output levels 100, 200, 50 at half dimmer.
    for (const Case& k : {Case{"no channel scaled", false, false, 50 + 256 * 100 + 65536 * 25},
                          Case{"red scaled", true, false, 100 + 256 * 100 + 65536 * 25},
                          Case{"the dimmer scales all", false, true, 100 + 256 * 200 + 65536 * 50}}) {
        ZLC1::channelFadeOut(10) = k.redFadeOut;
        p.e().dimmerScalesAll = k.scalesAll;
        ZLC1::dmxValues(10) = 100;
        ZLC1::dmxValues(11) = 200;
        ZLC1::dmxValues(12) = 50;
        ZLC1::channelDisplayColor(11) = -1; // written from elsewhere: made again
        p.e().dimmerFactor = 0.5f;
        p.e().updateColorMixers();
        EXPECT_EQ(ZLC1::channelDisplayColor(11), k.colour) << k.what;
    }
    ZLC1::channelFadeOut(10) = false;
    p.e().dimmerScalesAll = false;
}

} // namespace
