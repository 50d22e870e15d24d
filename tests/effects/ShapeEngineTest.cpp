// The movement-shape engine on a table of steps: the angle step, the points
// of a figure around its centre, what else of the selected heads is carried
// into the steps, and the step shift, rotation and scaling of a written shape.
#include "effects/ShapeEngine.h"

#include "FakeChase.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace effectstest;
using effects::ShapeEngine;

namespace {

// The tests run the shape engine against a fake chase, which holds a level for each channel and
// step and notes what the engine asks of it. Live levels and channel owners come from the ZLC1
// globals, so a test sets those, the selected heads in chase.stage and the step count before it
// calls the engine, then reads the levels back from the chase. Steps, fixtures and channels count
// from 1. The default rig has four heads of three channels each; tests that make another rig have
// to use its own channel numbers.
class ShapeEngineTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        makeRig({head(), head(), head(), head()});
    }
    // The chase has to be declared before the engine, because members are initialised in this
    // order and the engine is built from it.
    FakeChase chase;
    ShapeEngine engine{chase};
    // These formulas hold only for rigs where each head has three channels: head 2 has pan 4, tilt
    // 5 and dimmer 6.
    static long pan(int f) { return 3 * f - 2; }
    static long tilt(int f) { return 3 * f - 1; }
    static long dimmer(int f) { return 3 * f; }
};

// The first rounding keeps two decimals, the second none. 360 / 712 = 0.5056 becomes 0.51 and then
// 1, while 360 / 713 = 0.5049 becomes 0.50 and then 0. A half goes to the even number: 360 / 16 =
// 22.5 gives 22 and 360 / 48 = 7.5 gives 8.
TEST_F(ShapeEngineTest, AngleStepRoundsTwiceHalvesToEven) {
    const std::pair<int, int> cases[] = {{20, 18}, {16, 22}, {7, 51},  {48, 8},  {64, 6},
                                         {80, 4},  {100, 4}, {712, 1}, {713, 0}, {2000, 0}};
    for (auto [n, d] : cases)
        EXPECT_EQ(ShapeEngine::angleStep(n), d) << n << " steps";
}

TEST_F(ShapeEngineTest, CircleRunsAroundTheLiveCentreOfAStoppedChase) {
    chase.steps = 20;
    chase.stage = {1};
    ZLC1::dmxValues(pan(1)) = 127;
    ZLC1::dmxValues(tilt(1)) = 127;
    engine.panUsesSine = false; // the circle's cosine pan
    // Both axes subtract from the centre: pan is 127 - 64 x cos and tilt 127 - 64 x sin. Step 20
    // is at 342 degrees, so pan is 127 - 60.9 = 66 and tilt 127 + 19.8 = 147.
    engine.drawCircle(64, 64, 1, 1, true);
    // 0, 90, 180 and 270 degrees are steps 1, 6, 11 and 16.
    const struct {
        int step, pan, tilt;
    } points[] = {{1, 63, 127}, {6, 127, 63}, {11, 191, 127}, {16, 127, 191}, {20, 66, 147}};
    for (auto p : points) {
        EXPECT_EQ(chase.value(pan(1), p.step), p.pan) << "step " << p.step;
        EXPECT_EQ(chase.value(tilt(1), p.step), p.tilt) << "step " << p.step;
    }
    EXPECT_EQ(chase.steps, 20) << "21 points keep 20 steps";
    EXPECT_EQ(ZLC1::channelOwner(pan(1)), 1);
    EXPECT_EQ(chase.value(pan(2), 1), 0) << "an unselected head is not drawn";
}

TEST_F(ShapeEngineTest, CentreFoldsAndClampsTheFigure) {
    chase.steps = 20;
    chase.stage = {1, 2};
    ZLC1::dmxValues(pan(1)) = 200;
    ZLC1::dmxValues(tilt(1)) = 40;
    // Head 2 stands at 0/0, which counts as the middle.
    engine.drawCircle(100, 64, 1, 1, true);
    // The two ends are treated differently. 200 - 100 = 100 fits, a level above 255 is cut to 255,
    // but one below 0 loses its sign: 40 - 64 = -24 is written as 24.
    EXPECT_EQ(chase.value(pan(1), 1), 100);
    EXPECT_EQ(chase.value(pan(1), 11), 255) << "200 + 100 is written as 255";
    EXPECT_EQ(chase.value(tilt(1), 6), 24) << "40 - 64 folds back at 0";
    // Around the middle of 127 the figure starts at 127 - 100 = 27, and tilt reaches 127 - 64 =
    // 63.
    EXPECT_EQ(chase.value(pan(2), 1), 27);
    EXPECT_EQ(chase.value(tilt(2), 6), 63);
}

// Each source of the centre is added while the earlier ones stay set, so the test also fixes their
// rank: a stored centre beats the joystick, and the joystick beats the running chase. With a size
// of 10, step 1 is the centre minus 10.
TEST_F(ShapeEngineTest, CentreComesFromStoredOrRunningShape) {
    chase.steps = 20;
    chase.stage = {1};
    chase.running = true;
    chase.centres[1] = {90, 150};
    engine.drawCircle(10, 10, 1, 1, true);
    EXPECT_EQ(chase.value(pan(1), 1), 80) << "the running chase's centre";
    engine.movingCenter = true;
    engine.setCenter(60, 60);
    engine.drawCircle(10, 10, 1, 1, true);
    EXPECT_EQ(chase.value(pan(1), 1), 50) << "the joystick's centre while it drags";
    engine.setCenterForFixtureX(1, 30);
    engine.setCenterForFixtureY(1, 30);
    EXPECT_TRUE(engine.centerModified);
    // The circles drawn before have filled this list, so it must be emptied for the last check to
    // mean anything.
    chase.filledIn.clear();
    engine.drawCircle(10, 10, 1, 1, true);
    EXPECT_EQ(chase.value(pan(1), 1), 20) << "the stored per-fixture centre";
    EXPECT_TRUE(chase.filledIn.empty()) << "no fill-in around stored centres";
}

TEST_F(ShapeEngineTest, StepCountFollowsThePointsOfAClosedShape) {
    // The rounded angle step decides how many points fit into 360 degrees. 100 steps give 4
    // degrees and so 90 steps, 48 give 8 degrees and so 45. 16 steps give 22 degrees, and the last
    // point at 352 leaves 16.
    const std::pair<int, int> cases[] = {{100, 90}, {48, 45}, {20, 20}, {16, 16}, {0, 0}};
    for (auto [n, kept] : cases) {
        chase.steps = n;
        chase.levels.clear();
        chase.stage = {1};
        engine.drawCircle(64, 64, 1, 1, false);
        EXPECT_EQ(chase.steps, kept) << n << " steps";
    }
    // The chase still counts 0 steps here, yet levels have been written up to step 20.
    EXPECT_EQ(chase.value(pan(1), 20), 66) << "an empty chase is drawn over 20 steps";
}

TEST_F(ShapeEngineTest, OtherChannelsKeepTheirLiveLevelOnlyWhereTheChaseHasNone) {
    chase.steps = 4;
    chase.stage = {1, 2, 3};
    for (int f = 1; f <= 3; ++f)
        ZLC1::dmxValues(dimmer(f)) = 200;
    ZLC1::channelOwner(dimmer(1)) = 1;  // the current playback's, empty in the chase
    ZLC1::channelOwner(dimmer(2)) = 1;  // the current playback's, programmed
    // The sum is chosen with care: cut to one byte, 256 would be 0 and the programmed channel
    // would look empty and be overwritten with 200.
    chase.levels[{dimmer(2), 3}] = 255; // a total of 256 ...
    chase.levels[{dimmer(2), 4}] = 1;   // ... over two steps
    ZLC1::channelOwner(dimmer(3)) = 2;  // another playback's
    engine.drawCircle(10, 10, 1, 1, false);
    EXPECT_EQ(chase.channelSteps(dimmer(1)), (std::vector<int>{200, 200, 200, 200}));
    EXPECT_EQ(chase.channelSteps(dimmer(2)), (std::vector<int>{0, 0, 255, 1}));
    EXPECT_EQ(chase.channelSteps(dimmer(3)), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(chase.filledIn, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ShapeEngineTest, NoSelectionDrawsNothingButStillFillsIn) {
    chase.steps = 12;
    engine.drawCircle(64, 64, 1, 1, false);
    EXPECT_EQ(chase.writes, 0);
    EXPECT_EQ(chase.steps, 12);
    // The list is the same with 12 steps as with 4 in the test above, so it does not follow the
    // step count; it matches the four heads of the rig.
    EXPECT_EQ(chase.filledIn, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ShapeEngineTest, HeadWithoutTiltGetsNoMovementButItsOtherChannels) {
    makeRig({{QStringLiteral("pan"), QStringLiteral("dimmer")}});
    chase.steps = 3;
    chase.stage = {1};
    ZLC1::dmxValues(2) = 90;
    ZLC1::channelOwner(2) = 1;
    engine.drawCircle(64, 64, 1, 1, false);
    // Pan alone is not enough for a movement: the head needs both channels, so its pan stays empty
    // as well.
    EXPECT_EQ(chase.channelSteps(1), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(chase.channelSteps(2), (std::vector<int>{90, 90, 90}));
}

// ---- step shift ----

// The shift of each processed fixture, in order.
std::vector<int> shifts(double stepOffset, double fixtureOffset, long steps, int fixtures) {
    effects::StepShift s{1, steps, stepOffset, fixtureOffset};
    std::vector<int> out;
    for (int f = 0; f < fixtures; ++f) {
        // The shift belongs to the fixture between begin() and next(), so it is read there.
        s.begin();
        out.push_back(int(s.shift));
        s.next();
    }
    return out;
}

TEST_F(ShapeEngineTest, StepShiftProgressesByGroups) {
    EXPECT_EQ(shifts(1, 1, 20, 4), (std::vector<int>{1, 2, 3, 4}));
    // The shifts stay within the range: the fifth is 1 + 4 x 5 = 21, which wraps to 1. Backwards,
    // 1 and 0 are followed by -1 + 20 = 19 and then 18.
    EXPECT_EQ(shifts(5, 1, 20, 6), (std::vector<int>{1, 6, 11, 16, 1, 6}));
    EXPECT_EQ(shifts(-1, 1, 20, 4), (std::vector<int>{1, 0, 19, 18}));
    // A group size of 2 gives neighbours the same shift; a size of 0 below acts like 1.
    EXPECT_EQ(shifts(1, 2, 20, 6), (std::vector<int>{1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(shifts(1, 0, 20, 3), (std::vector<int>{1, 2, 3}));
}

TEST_F(ShapeEngineTest, MovementShiftRotatesEachHeadsPatternCyclically) {
    chase.steps = 20;
    chase.stage = {1, 2, 3, 4};
    for (int f = 1; f <= 4; ++f)
        for (int s = 1; s <= 20; ++s) {
            // Each level names the step it was written for, so a level read later tells which step
            // it came from.
            chase.levels[{pan(f), s}] = s;
            chase.levels[{tilt(f), s}] = 100 + s;
        }
    engine.stepStart = 1;
    engine.stepEnd = 20;
    engine.shiftPanTilt(false, true, false);
    for (int f = 1; f <= 4; ++f) {
        EXPECT_EQ(chase.value(pan(f), 1), 1) << "pan stays";
        // Head f reads f steps ahead. For head 3, step 1 gets the level of step 4, which is 104,
        // and step 20 gets that of step 23 - 20 = 3, which is 103.
        EXPECT_EQ(chase.value(tilt(f), 1), 100 + 1 + f) << "head " << f << " moved by " << f;
        EXPECT_EQ(chase.value(tilt(f), 20), 100 + f) << "the pattern wraps";
    }
}

TEST_F(ShapeEngineTest, MovementShiftForgetsStoredCentres) {
    chase.steps = 4;
    engine.stepEnd = 4;
    engine.setCenterForFixtureX(1, 40);
    // No head is selected and neither pan nor tilt is to move, yet the stored centre is dropped.
    engine.shiftPanTilt(false, false, true);
    EXPECT_FALSE(engine.centerModified);
    EXPECT_EQ(chase.altered, (std::vector<bool>{false}));
    engine.shiftPanTilt(false, false, true);
    EXPECT_EQ(chase.altered.size(), 1u) << "only a stored centre clears the altered flag";
}

TEST_F(ShapeEngineTest, ChannelShiftSpreadsTheLastSelectedPattern) {
    chase.steps = 4;
    chase.stage = {1, 2, 4};
    for (int s = 1; s <= 4; ++s)
        chase.levels[{dimmer(4), s}] = 10 * s;
    engine.stepEnd = 4;
    // The blanks around the name do not keep it from matching the channel.
    engine.newShiftShape(QStringLiteral(" dimmer "), false);
    // The shift counts the selected fixtures, not their numbers, so fixture 4 comes third and
    // moves by 3. Its own pattern 10, 20, 30, 40 is the source for the others and is itself
    // rewritten, so it has to be read before anything is written.
    EXPECT_EQ(chase.channelSteps(dimmer(1)), (std::vector<int>{20, 30, 40, 10}));
    EXPECT_EQ(chase.channelSteps(dimmer(2)), (std::vector<int>{30, 40, 10, 20}));
    EXPECT_EQ(chase.channelSteps(dimmer(3)), (std::vector<int>{0, 0, 0, 0})) << "not selected";
    EXPECT_EQ(chase.channelSteps(dimmer(4)), (std::vector<int>{40, 10, 20, 30}));
    EXPECT_EQ(chase.filledIn, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ShapeEngineTest, RandomChannelShiftMovesLaterFixturesWithinTheRange) {
    // With one channel a fixture, the channel number equals the fixture number.
    makeRig(std::vector<QStringList>(12, {QStringLiteral("dimmer")}));
    chase.steps = 20;
    for (int f = 1; f <= 12; ++f)
        chase.stage.insert(f);
    for (int s = 1; s <= 20; ++s)
        chase.levels[{12, s}] = s;
    engine.stepEnd = 20;
    engine.newShiftShape(QStringLiteral("dimmer"), true);
    EXPECT_EQ(chase.value(1, 1), 2) << "the first fixture moves by one step";
    for (int f = 2; f <= 12; ++f) {
        const int first = chase.value(f, 1);
        EXPECT_GE(first, 1);
        EXPECT_LE(first, 20);
        // The shift is random, so the level at step 1 is taken as the start and the rest must
        // follow from it. Starting at 7, step 14 holds 20 and step 15 is back at 1.
        for (int s = 1; s <= 20; ++s)
            EXPECT_EQ(chase.value(f, s), (first - 1 + s - 1) % 20 + 1) << "a cyclic shift";
    }
}

TEST_F(ShapeEngineTest, EmptyRangeRewritesNothing) {
    chase.steps = 4;
    chase.stage = {1};
    engine.stepStart = 3;
    // The end lies before the start, so there is no step to shift, though a fixture is selected.
    engine.stepEnd = 2;
    engine.newShiftShape(QStringLiteral("dimmer"), false);
    engine.shiftPanTilt(true, true, true);
    EXPECT_EQ(chase.writes, 0);
}

// ---- rotation and scaling ----

TEST_F(ShapeEngineTest, RotationTurnsLaterGroupsByTheirFixtureNumber) {
    chase.steps = 1;
    chase.stage = {1, 2};
    for (int f = 1; f <= 2; ++f) {
        chase.levels[{pan(f), 1}] = 200;
        chase.levels[{tilt(f), 1}] = 128;
    }
    engine.rotatePan = engine.rotateTilt = 90;
    engine.fixtureOffset = 1;
    engine.rotateShape();
    EXPECT_EQ(chase.value(pan(1), 1), 200) << "the first group is not turned";
    EXPECT_EQ(chase.value(tilt(1), 1), 128);
    // The turn goes about 128: half a turn takes 200 to 128 - 72 = 56 and leaves a tilt of 128
    // where it is.
    EXPECT_EQ(chase.value(pan(2), 1), 56) << "fixture 2 turns by 2 x 90 degrees";
    EXPECT_EQ(chase.value(tilt(2), 1), 128);
}

TEST_F(ShapeEngineTest, RotationClampsAndSkipsHeadsWithoutTilt) {
    // The second head has one channel, so the third starts at channel 5 and pan(3) would point to
    // the wrong one.
    makeRig({head(), {QStringLiteral("pan")}, head()});
    chase.steps = 1;
    chase.stage = {1, 2, 3};
    chase.levels[{1, 1}] = 250;
    chase.levels[{2, 1}] = 250;
    chase.levels[{4, 1}] = 9;
    chase.levels[{5, 1}] = 250;
    chase.levels[{6, 1}] = 250;
    engine.rotatePan = engine.rotateTilt = 15;
    engine.fixtureOffset = 0; // every head takes the first one's angle
    engine.rotateShape();
    EXPECT_EQ(chase.value(4, 1), 9) << "no tilt, no rotation";
    EXPECT_EQ(chase.value(1, 1), chase.value(5, 1)) << "same angle for both heads";
    // The point lies 122 from 128 on both axes. Turned by 15 degrees, tilt comes to about 128 +
    // 149 = 277.
    EXPECT_EQ(chase.value(2, 1), 255) << "a point pushed past 255 is written as 255";
}

TEST_F(ShapeEngineTest, ScalingStretchesOnlyPanAndTiltAboutTheMiddle) {
    chase.steps = 2;
    chase.stage = {1};
    chase.levels[{pan(1), 1}] = 253;
    chase.levels[{pan(1), 2}] = 27;
    chase.levels[{tilt(1), 1}] = 100;
    chase.levels[{dimmer(1), 1}] = 254;
    engine.sizePercent = 102;
    engine.scaleShape(true, false);
    // Scaling works about 127, not 128: 127 + 126 x 1.02 = 255.52, and 127 - 100 x 1.02 = 25.
    EXPECT_EQ(chase.value(pan(1), 1), 255) << "255.52 rounds to 256, written as 255";
    EXPECT_EQ(chase.value(pan(1), 2), 25);
    EXPECT_EQ(chase.value(tilt(1), 1), 100) << "tilt not chosen";
    EXPECT_EQ(chase.value(dimmer(1), 1), 254);
    engine.sizePercent = 100;
    engine.scaleShape(true, true);
    EXPECT_EQ(chase.channelSteps(pan(1)), (std::vector<int>{255, 25}));
    EXPECT_EQ(chase.channelSteps(tilt(1)), (std::vector<int>{100, 0}));
}

TEST_F(ShapeEngineTest, CentresOfTheSelectionAreStoredPerFixture) {
    chase.stage = {2};
    chase.centres[1] = {10, 20};
    chase.centres[2] = {30, 40};
    // The centres are copied from the chase, and only for selected fixtures: head 1 has 10/20
    // there but keeps 0. Unlike setCenterForFixtureX and setCenterForFixtureY, this call does not
    // set centerModified.
    engine.setCenterForAllSelected();
    EXPECT_EQ(engine.getLocalX(1), 0) << "unselected fixtures keep 0";
    EXPECT_EQ(engine.getLocalX(2), 30);
    EXPECT_EQ(engine.getLocalY(2), 40);
    EXPECT_FALSE(engine.centerModified);
}

} // namespace
