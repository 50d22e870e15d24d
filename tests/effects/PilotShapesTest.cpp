// The spread of the random movement across a rig: the step shift by groups
// of fixtures and the rotation of the pilot fixtures.
#include "effects/PilotShapes.h"

#include "FakeChase.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace effectstest;

namespace {

class PilotShapesTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        fill();
    }
    // Apart from SetUp because tests call it again between cases: the shift changes levels in
    // place, and a fresh chase also sets the write count back to 0.
    void fill() {
        chase = FakeChase{};
        makeRig(std::vector<QStringList>(5, head()));
        chase.steps = 20;
        // Each head's own pattern: pan = 10 f + s, tilt = 100 + s.
        for (int f = 1; f <= 5; ++f)
            for (int s = 1; s <= 20; ++s) {
                // Put straight into the map, so writes stays 0. The pan levels differ from head to
                // head, which would expose a pattern copied from another head; the dimmers stay
                // unset.
                chase.levels[{3 * f - 2, s}] = 10 * f + s;
                chase.levels[{3 * f - 1, s}] = 100 + s;
            }
        // The starting point for each case: rate 3 moves both pan and tilt, groups hold one head,
        // and there is no rotation.
        ZLC1::pilotOffset = 1;
        ZLC1::pilotRate = 3;
        ZLC1::pilotGroupSize = 1;
        ZLC1::pilotPanPhase = 0;
        ZLC1::pilotTiltPhase = 0;
    }
    // How far each head's tilt pattern moved (its step 1 holds step 1 + shift).
    std::vector<int> tiltShifts() {
        std::vector<int> v;
        // A level of 106 at step 1 means 106 - 100 - 1 = 5 steps. Adding 20 before the remainder
        // keeps a small level from going negative; a full turn of 20 reads as 0.
        for (int f = 1; f <= 5; ++f)
            v.push_back((chase.value(3 * f - 1, 1) - 100 - 1 + 20) % 20);
        return v;
    }
    std::vector<int> panShifts() {
        std::vector<int> v;
        for (int f = 1; f <= 5; ++f)
            v.push_back((chase.value(3 * f - 2, 1) - 10 * f - 1 + 20) % 20);
        return v;
    }
    FakeChase chase;
};

TEST_F(PilotShapesTest, ShiftGrowsFromGroupToGroup) {
    // Group g moves by 1 + (g - 1) x offset, wrapped at the 20 steps: offset 5 gives the fifth
    // head 21, which is 1. Groups of two pair heads 1 and 2, then 3 and 4, leaving 5 alone. Size 0
    // acts like 1.
    struct Case {
        int offset, group;
        std::vector<int> shifts;
    } cases[] = {
        {1, 1, {1, 2, 3, 4, 5}}, {1, 2, {1, 1, 2, 2, 3}}, {5, 1, {1, 6, 11, 16, 1}}, {1, 0, {1, 2, 3, 4, 5}}};
    for (const Case& c : cases) {
        fill();
        // Follows fill(), which would put the offset and group size back to 1.
        ZLC1::pilotOffset = quint8(c.offset);
        ZLC1::pilotGroupSize = qint16(c.group);
        effects::dmxPilotShapeShift(chase, false);
        EXPECT_EQ(tiltShifts(), c.shifts) << "offset " << c.offset << " group " << c.group;
        EXPECT_EQ(panShifts(), c.shifts) << "each head keeps its own pattern";
    }
}

TEST_F(PilotShapesTest, RateChoosesWhatMoves) {
    ZLC1::pilotRate = 2;
    effects::dmxPilotShapeShift(chase, false);
    EXPECT_EQ(panShifts(), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(tiltShifts(), (std::vector<int>{1, 2, 3, 4, 5}));
    fill();
    // Rate 2 moved tilt alone; rate 4 moves neither, so not even an unchanged level is written.
    ZLC1::pilotRate = 4;
    effects::dmxPilotShapeShift(chase, false);
    EXPECT_EQ(chase.writes, 0);
}

TEST_F(PilotShapesTest, NoOffsetOrNoSelectionWritesNothing) {
    ZLC1::pilotOffset = 0;
    effects::dmxPilotShapeShift(chase, false);
    EXPECT_EQ(chase.writes, 0);
    ZLC1::pilotOffset = 1;
    effects::dmxPilotShapeShift(chase, true);
    EXPECT_EQ(chase.writes, 0) << "limited to a selection that is empty";
    chase.stage = {4};
    effects::dmxPilotShapeShift(chase, true);
    // Head 4 moves by 1 and not 4: groups are counted among the selected heads only.
    EXPECT_EQ(panShifts(), (std::vector<int>{0, 0, 0, 1, 0}));
}

TEST_F(PilotShapesTest, RotationTurnsPilotFixturesByTheirNumber) {
    for (int f = 1; f <= 5; ++f) {
        chase.levels[{3 * f - 2, 1}] = 200;
        chase.levels[{3 * f - 1, 1}] = 128;
    }
    ZLC1::dmxPilotEnabled(1) = true;
    ZLC1::dmxPilotEnabled(4) = true;
    ZLC1::dmxPilotEnabled(10) = true; // head 4
    ZLC1::pilotPanPhase = 90;
    ZLC1::pilotTiltPhase = 90;
    effects::rotatePilotShape(chase);
    EXPECT_EQ(chase.value(1, 1), 200) << "the first pilot fixture keeps its points";
    // 200 is 72 above the middle, 128, so half a turn puts it 72 below, at 56. Tilt sits on the
    // middle and stays there.
    EXPECT_EQ(chase.value(4, 1), 56) << "fixture 2 turns by 180 degrees";
    EXPECT_EQ(chase.value(5, 1), 128);
    EXPECT_EQ(chase.value(7, 1), 200) << "head 3 is no pilot fixture";
    // The angle follows the fixture number, 4 x 90. As the third pilot fixture it would otherwise
    // get 270 degrees and its pan would change.
    EXPECT_EQ(chase.value(10, 1), 200) << "fixture 4 turns by 360 degrees";
}

TEST_F(PilotShapesTest, RotationByNothingRewritesTheLevelsUnchanged) {
    // These are the pan channels of heads 1 to 5, which makes each head a pilot fixture; both
    // phases are still 0 from fill().
    for (long c : {1L, 4L, 7L, 10L, 13L})
        ZLC1::dmxPilotEnabled(c) = true;
    const auto before = chase.levels;
    effects::rotatePilotShape(chase);
    EXPECT_EQ(chase.levels, before);
    // 5 heads x 20 steps x pan and tilt = 200: the levels are written even when nothing turns.
    EXPECT_EQ(chase.writes, 5 * 20 * 2);
}

} // namespace
