// The movement shape file: its layout, saving a head's path and applying a
// stored shape to the selected heads.
#include "effects/ShapeFile.h"

#include "FakeChase.h"
#include "effects/ShapeEngine.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace effectstest;
using effects::MovementShape;

namespace {

// Shapes are encoded to bytes, written into the Shapes folder and read back, and the engine
// carries them to and from a fake chase of four heads. Saving takes the path of the first selected
// head together with the spread held in ZLC1. Applying reads a file and appends its points after
// the last step of the chase, so a test that wants them at step 1 starts with an empty chase.
// Calls that ask for a file or show a message take their replies from dialogs(), which must be
// given beforehand.
class ShapeFileTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        makeRig({head(), head(), head(), head()});
    }
    FakeChase chase;
    effects::ShapeEngine engine{chase};

    MovementShape shapeOf(std::initializer_list<effects::ShapePoint> points, quint8 offset = 0,
                          qint16 group = 0) {
        MovementShape s;
        s.points = points;
        s.stepOffset = offset;
        s.groupSize = group;
        return s;
    }
    // The file written and the path returned have to name the same place, because the tests pass
    // that path on to ShapeGenerator.
    QString store(const QString& name, const MovementShape& s) {
        writeFile(QStringLiteral("Shapes/") + name + QStringLiteral(".ZSH"), effects::encodeShape(s));
        return effects::shapePath(name);
    }
};

TEST_F(ShapeFileTest, TwentyStepsAreEightyFiveBytesAndComeBackWhole) {
    MovementShape s;
    for (int i = 1; i <= 20; ++i)
        s.points.append({qint16(i * 12), qint16(255 - i)});
    s.stepOffset = 3;
    s.groupSize = -2;
    const QByteArray bytes = effects::encodeShape(s);
    // Two bytes of step count, 20 points of four bytes, one byte of step offset and two of group
    // size: 2 + 80 + 1 + 2 = 85.
    ASSERT_EQ(bytes.size(), 85);
    // Numbers are stored low byte first: 14 00 is 20, 0c 00 is 12 and fe 00 is 254. The group size
    // is signed, so fe ff at the end is -2.
    EXPECT_EQ(bytes.left(6), QByteArray::fromHex("14000c00fe00"));
    EXPECT_EQ(bytes.right(3), QByteArray::fromHex("03feff"));
    EXPECT_EQ(effects::decodeShape(bytes), s);
}

TEST_F(ShapeFileTest, ShortFileReadsItsMissingPartsAsZero) {
    const MovementShape s = effects::decodeShape(QByteArray::fromHex("03000a001400"));
    // The count of 3 is kept though there are bytes for just one point.
    ASSERT_EQ(s.points.size(), 3);
    EXPECT_EQ(s.points[0], (effects::ShapePoint{10, 20}));
    EXPECT_EQ(s.points[2], (effects::ShapePoint{0, 0}));
    EXPECT_EQ(s.stepOffset, 0);
    // As a signed number ff ff is -1, and a negative count reads as no points.
    EXPECT_EQ(effects::decodeShape(QByteArray::fromHex("ffff")).points.size(), 0);
}

TEST_F(ShapeFileTest, SavingWritesTheFirstSelectedHeadsPathAndTheSpread) {
    chase.steps = 20;
    // Head 3 is the first selected, so channels 7 and 8 are the ones to be saved.
    chase.stage = {3, 4};
    for (int s = 1; s <= 20; ++s) {
        chase.levels[{7, s}] = s;       // head 3 pan
        chase.levels[{8, s}] = 100 + s; // head 3 tilt
    }
    ZLC1::pilotOffset = 3;
    ZLC1::pilotGroupSize = 2;
    writeFile(QStringLiteral("Shapes/Sweep.ZSH"), QByteArray(400, 'x'));
    ASSERT_TRUE(effects::saveCurrentShapeFunction(engine, QStringLiteral("Sweep")));
    const QByteArray bytes = readFile(QStringLiteral("Shapes/Sweep.ZSH"));
    ASSERT_EQ(bytes.size(), 85) << "an older, longer file is replaced whole";
    const MovementShape s = effects::decodeShape(bytes);
    EXPECT_EQ(s.points[0], (effects::ShapePoint{1, 101}));
    EXPECT_EQ(s.points[19], (effects::ShapePoint{20, 120}));
    EXPECT_EQ(s.stepOffset, 3);
    EXPECT_EQ(s.groupSize, 2);
    EXPECT_EQ(ZLC1::currentFilePath, effects::shapePath(QStringLiteral("Sweep")));
}

TEST_F(ShapeFileTest, SavingAsksForTheFileAndACancelWritesNothing) {
    chase.steps = 2;
    chase.stage = {1};
    dialogs().answer(QString());
    EXPECT_FALSE(effects::saveCurrentShapeFunction(engine, QString()));
    dialogs().answer(file(QStringLiteral("Shapes/Asked")));
    // A name made up of blanks counts as no name, so the dialog is asked again.
    ASSERT_TRUE(effects::saveCurrentShapeFunction(engine, QStringLiteral("  ")));
    // Two points take 2 + 2 x 4 + 3 = 13 bytes, and the answer without an extension has been given
    // .ZSH.
    EXPECT_EQ(readFile(QStringLiteral("Shapes/Asked.ZSH")).size(), 13);
    EXPECT_FALSE(ZLC1::sequenceChanged);
}

TEST_F(ShapeFileTest, AppliedShapeLandsAfterTheLastStepAndRestoresTheSpread) {
    const QString path = store(QStringLiteral("Two"), shapeOf({{150, 127}, {127, 100}}, 3, 2));
    chase.steps = 12;
    chase.stage = {1};
    ZLC1::dmxValues(1) = 100;
    ZLC1::dmxValues(2) = 50;
    ASSERT_TRUE(effects::ShapeGenerator(engine, true, false, path, 0, 0, 0, 0, false));
    EXPECT_EQ(chase.steps, 14);
    EXPECT_EQ(chase.value(1, 13), 123) << "the live pan 100 moved by 150 - 127";
    // Tilt moves in the same way: 50 + 100 - 127 = 23.
    EXPECT_EQ(chase.value(2, 14), 23);
    EXPECT_EQ(chase.value(1, 1), 0) << "the steps before are left alone";
    EXPECT_EQ(chase.dedications, (std::vector<std::pair<QString, int>>{{QStringLiteral("Movement"), 2}}));
    EXPECT_EQ(chase.undos, 1);
    EXPECT_EQ(chase.fadeTimes, 1);
    EXPECT_EQ(ZLC1::pilotOffset, 3);
    EXPECT_EQ(ZLC1::pilotGroupSize, 2);
}

TEST_F(ShapeFileTest, PlacementRelativeScaledOrAroundStoredCentres) {
    const QString path = store(QStringLiteral("One"), shapeOf({{200, 255}}));
    chase.stage = {1};
    // A size of 0 places the shape relative to the live level, any other size scales it by size /
    // 255 about cx and cy. At size 128, pan is 127 + 73 x 128 / 255 = 163.6, written as 164. With
    // cx and cy at 0 the stored centre of 40 is used instead: 40 + 73 = 113 and 40 + 128 = 168.
    struct Case {
        const char* what;
        bool running;
        int size, cx, cy;
        int pan, tilt;
    } cases[] = {
        {"relative, chase stopped: live 250 + 73 clamps", false, 0, 0, 0, 255, 255},
        {"relative, chase running: the file's levels", true, 0, 0, 0, 200, 255},
        {"scaled 255 about 127: the file's levels", false, 255, 127, 127, 200, 255},
        {"scaled 128 about 127", false, 128, 127, 127, 164, 191},
        {"scaled about the stored centre", false, 255, 0, 0, 113, 168},
    };
    // The centres are stored before the loop, so the first four cases also show that they are
    // ignored there.
    engine.setCenterForFixtureX(1, 40);
    engine.setCenterForFixtureY(1, 40);
    for (const Case& c : cases) {
        chase.levels.clear();
        // With no steps left from the case before, the one point lands on step 1 again.
        chase.steps = 0;
        chase.running = c.running;
        ZLC1::dmxValues(1) = 250;
        ZLC1::dmxValues(2) = 250;
        ASSERT_TRUE(effects::ShapeGenerator(engine, false, false, path, c.size, c.size, c.cx, c.cy, false));
        EXPECT_EQ(chase.value(1, 1), c.pan) << c.what;
        EXPECT_EQ(chase.value(2, 1), c.tilt) << c.what;
    }
    EXPECT_TRUE(chase.dedications.empty()) << "stored centres keep the current playback";
}

TEST_F(ShapeFileTest, UnusedDimmerOfTheCurrentPlaybackKeepsItsLiveLevel) {
    const QString path = store(QStringLiteral("Three"), shapeOf({{127, 127}, {127, 127}, {127, 127}}));
    chase.stage = {1, 2};
    ZLC1::dmxValues(3) = 180;
    ZLC1::channelOwner(3) = 1;
    ZLC1::dmxValues(6) = 180;
    ZLC1::channelOwner(6) = 1;
    // Step 5 lies beyond the three steps of the shape, but one level anywhere is enough for the
    // channel to count as used.
    chase.levels[{6, 5}] = 9; // already used in the chase
    ASSERT_TRUE(effects::ShapeGenerator(engine, false, false, path, 0, 0, 0, 0, false));
    EXPECT_EQ(chase.channelSteps(3), (std::vector<int>{180, 180, 180}));
    EXPECT_EQ(chase.value(6, 1), 0);
}

TEST_F(ShapeFileTest, NothingSelectedOrAMissingFileGivesFalse) {
    const QString path = store(QStringLiteral("One"), shapeOf({{1, 2}}));
    // Each of the two failing calls shows a message, so each needs its own OK in advance.
    dialogs().answer(int(platform::vbOK));
    EXPECT_FALSE(effects::ShapeGenerator(engine, false, false, path, 0, 0, 0, 0, false));
    EXPECT_EQ(chase.undos, 1) << "the undo entry is pushed first";
    chase.stage = {1};
    chase.steps = 7;
    dialogs().answer(int(platform::vbOK));
    EXPECT_FALSE(effects::ShapeGenerator(engine, false, false, file(QStringLiteral("Shapes/None.ZSH")), 0, 0,
                                         0, 0, false));
    // A file that is not there adds no steps.
    EXPECT_EQ(chase.steps, 7);
}

} // namespace
