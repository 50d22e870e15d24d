// The live movement of one fixture along a shape file's points.
#include "effects/MovementMacro.h"

#include "FakeChase.h"
#include "effects/ShapeFile.h"
#include "support/TestEnv.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace effectstest;

namespace {

// Keeps levels by channel and step and ignores the playback number, so all playbacks share one
// table. Events sent by the macro are collected for the tests to inspect.
struct Playback : effects::MacroPlayback {
    int prio = 5, step = 1;
    std::map<std::pair<long, long>, int> levels;
    std::vector<playback::clsEvent> events;
    int priority(int) override { return prio; }
    int currentStep(int) override { return step; }
    long chaseType(int) override { return 0; }
    // Indexing with [] adds a 0 for a step that was never set, so reading can enlarge the map.
    int value(long c, long s, int) override { return levels[{c, s}]; }
    void write(long c, long s, int v, int) override { levels[{c, s}] = v; }
    void sendEvent(int, const playback::clsEvent& e) override { events.push_back(e); }
    int tickIntervalMs() override { return 50; }
};

class MovementMacroTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Fixture 1 gets pan on channel 1, pan fine on 2, tilt on 3 and tilt fine on 4; the tests
        // below use these numbers directly.
        makeRig({{QStringLiteral("pan"), QStringLiteral("pan fine"), QStringLiteral("tilt"),
                  QStringLiteral("tilt fine")}});
        effects::MovementShape s;
        // The path starts at its left corner, (127, 127), and not at its middle, (137, 127).
        // Sizing works from 127, so that corner is the point that stays on the chosen centre.
        s.points = {{127, 127}, {137, 107}, {147, 127}, {137, 147}};
        writeFile(QStringLiteral("Shapes/Diamond.ZSH"), effects::encodeShape(s));
    }
    // Must be declared before the macro, which is constructed with it: members are built in this
    // order and destroyed in reverse.
    Playback pb;
    effects::clsMovementMacro macro{pb};
};

TEST_F(MovementMacroTest, SizingAndShiftingMoveThePointsAboutTheCentre) {
    macro.loadshape(effects::shapePath(QStringLiteral("Diamond")));
    ASSERT_EQ(macro.pointCount, 4);
    EXPECT_EQ(macro.myShapeName(), QStringLiteral("Diamond"));
    macro.macroXSize = 50;
    macro.macroYSize = 200;
    macro.fixtureFactor = 1;
    macro.stepOffset = 1;
    QSignalSpy changed(&macro, &effects::clsMovementMacro::changedProperty);
    macro.setCenter(100, 60);
    EXPECT_EQ(changed.count(), 1);
    // Shifted by one point, then sized: pan 0.5 (p - 127) + 100, tilt 2 (t - 127) + 60.
    EXPECT_EQ(macro.macroPanPoints.mid(1), (QVector<int>{105, 110, 105, 100}));
    // Entry 1 comes from the file's second point, (137, 107): pan 0.5 x 10 + 100 = 105, tilt 2 x
    // -20 + 60 = 20. Points count from 1, hence mid(1).
    EXPECT_EQ(macro.macroTiltPoints.mid(1), (QVector<int>{20, 60, 100, 60}));
}

TEST_F(MovementMacroTest, SpeedSetsTheTimeBetweenPoints) {
    EXPECT_FLOAT_EQ(effects::clsMovementMacro::secondsFor(100, 20), 0.02f);
    EXPECT_FLOAT_EQ(effects::clsMovementMacro::secondsFor(50, 0), 0.5f);
    // The distance from 100 is 95, giving 0.95 s, and three times that is 2.85 s. Speed 50 above
    // is 50 away and stays at a plain 0.5 s.
    EXPECT_FLOAT_EQ(effects::clsMovementMacro::secondsFor(5, 0), 2.85f) << "tripled beyond 90 away";
}

TEST_F(MovementMacroTest, EachUpdateMovesTowardsTheNextPointWithTheFractionOnTheFineChannel) {
    macro.loadshape(effects::shapePath(QStringLiteral("Diamond")));
    macro.myfixture = 1;
    macro.macroPlayback = 3;
    macro.macroEnabled = true;
    macro.startShape();
    // Set after startShape, so that the update works from known positions and increments whatever
    // the start left in them.
    macro.ticksPerSegment = 4;
    macro.pointIndex = 1;
    macro.currentPan = 127;
    macro.currentTilt = 127;
    macro.panIncrement = 2.5f;
    macro.tiltIncrement = -5;
    macro.updateMovement();
    // Pan goes to 127 + 2.5 = 129.5: the whole part lands here and the half on the fine channel.
    // Tilt goes to 127 - 5 = 122.
    EXPECT_EQ(ZLC1::dmxValues(1), 129);
    EXPECT_EQ(ZLC1::dmxValues(2), 128) << "0.5 of a level on the fine channel, halves to even";
    EXPECT_EQ(ZLC1::dmxValues(3), 122);
    EXPECT_TRUE(ZLC1::channelLone(1));
    EXPECT_EQ(ZLC1::channelOwner(3), 3);
    // Makes five updates against four ticks per segment. Four increments give 127 + 4 x 2.5 = 137,
    // the second point's pan, and the fifth must not carry it on to 139.5.
    for (int i = 0; i < 4; ++i)
        macro.updateMovement();
    EXPECT_EQ(macro.pointIndex, 2) << "the segment done, the next point is reached";
    EXPECT_FLOAT_EQ(macro.currentPan, 137);
}

TEST_F(MovementMacroTest, StopPutsTheStepLevelsBackUnlessThePlaybackHoldsPriorityTen) {
    macro.myfixture = 1;
    macro.macroPlayback = 2;
    ZLC1::channelLone(1) = true;
    // 99 plays the live level left by the movement and 33 the level stored at the current step, so
    // the value found after a stop shows whether it was restored.
    ZLC1::dmxValues(1) = 99;
    pb.step = 4;
    pb.levels[{1, 4}] = 33;
    pb.prio = 10;
    macro.stopShape();
    EXPECT_EQ(ZLC1::dmxValues(1), 99);
    pb.prio = 5;
    // Given a value only so that the second stop can be seen to clear it.
    macro.xCenter = 50;
    macro.stopShape();
    EXPECT_EQ(ZLC1::dmxValues(1), 33);
    EXPECT_FALSE(ZLC1::channelLone(1));
    EXPECT_EQ(macro.xCenter, 0);
}

TEST_F(MovementMacroTest, AnEventStartsTheShapeAndTheMacroWritesItselfBack) {
    playback::clsEvent ev;
    ev.eventType = QStringLiteral("m-fx");
    ev.eventName = QStringLiteral("Diamond");
    ev.setEventFixtureNumbers(QStringLiteral("1"));
    // Size 100 leaves the points unscaled, so with the centre at 127 the pan points below equal
    // those in the file.
    ev.theXSize = ev.theYSize = 100;
    ev.shapeSpeed = 50;
    // -1 makes the load start the shape; the same event with 0, at the end of the test, leaves the
    // macro disabled.
    ev.shortcutTop = -1;
    ev.shortcutLeft = 1;
    ev.eventStepNumber = 2;
    macro.loadShapeFromFile(ev, 4, true);
    EXPECT_TRUE(macro.macroEnabled);
    EXPECT_EQ(macro.macroPlayback, 4);
    // One tick every 50 ms makes 20 a second.
    EXPECT_EQ(macro.ticksPerSecond, 20);
    EXPECT_EQ(macro.xCenter, 127) << "an event centre of 0 is the middle";
    EXPECT_EQ(macro.macroPanPoints.mid(1), (QVector<int>{127, 137, 147, 137}));
    macro.setMyShapeName(QStringLiteral("Diamond"));
    ASSERT_EQ(pb.events.size(), 1u);
    EXPECT_EQ(pb.events[0].eventType, QStringLiteral("m-fx"));
    EXPECT_EQ(pb.events[0].eventStepNumber, 2);
    EXPECT_EQ(pb.levels[(std::pair<long, long>{1, 2})], 127) << "the first point at the event's step";
    ev.shortcutTop = 0;
    macro.loadShapeFromFile(ev, 4, true);
    EXPECT_FALSE(macro.macroEnabled);
}

} // namespace
