/*
 * Checks the placing of fixtures in a matrix and the painting of sound levels onto it. Both halves
 * work on the global ZLC1 tables, indexed by fixture or channel number, so each setup resets the
 * show before a grid is built. The layout tests call autoLayout or swapPixels and read back
 * columns, rows and icon positions. The sound tests configure a SoundToMatrix, feed it spectra,
 * and read its column levels or the channel values it wrote.
 */
#include "MatrixShow.h"
#include "matrix/MatrixLayout.h"
#include "matrix/SoundToMatrix.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace matrix;

namespace {

class LayoutTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        matrixshow::reset();
        matrixshow::grid(QStringLiteral("Wall"), 4, 2, 11); // fixtures 11..18
    }
    // Gives column and row counted from 1, whereas fixtureAtCell takes them counted from 0.
    std::pair<int, int> place(long j) { return {ZLC1::fixtureMatrixColumn(j), ZLC1::fixtureMatrixRow(j)}; }
};

} // namespace

TEST_F(LayoutTest, TheEightStandardOrdersOfAFourByTwoMatrix) {
    struct Case {
        // The flags say, in order: start at the left, start at the top, go along the rows. With
        // {false, true, false} the first fixture is at the top right and the next one goes below
        // it.
        AutoOrder order;
        std::vector<std::pair<int, int>> places; // fixtures 11..18
    };
    const Case cases[] = {
        {{true, true, true}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {{false, true, false}, {{4, 1}, {4, 2}, {3, 1}, {3, 2}, {2, 1}, {2, 2}, {1, 1}, {1, 2}}},
        {{false, false, true}, {{4, 2}, {3, 2}, {2, 2}, {1, 2}, {4, 1}, {3, 1}, {2, 1}, {1, 1}}},
        {{true, false, false}, {{1, 2}, {1, 1}, {2, 2}, {2, 1}, {3, 2}, {3, 1}, {4, 2}, {4, 1}}},
    };
    // The orders run one after another on the same matrix, so each must replace every place the
    // one before it set.
    for (const Case& c : cases) {
        ASSERT_TRUE(autoLayout(QStringLiteral("Wall"), c.order));
        for (long j = 11; j <= 18; ++j)
            EXPECT_EQ(place(j), c.places[static_cast<size_t>(j - 11)]) << j;
    }
    // The icons follow in the matrix's shape, 270 twips apart.
    // The last order put fixture 13 at (2, 2) and 14 at (2, 1).
    EXPECT_EQ(ZLC1::fixtureIconX(13), 270);
    EXPECT_EQ(ZLC1::fixtureIconY(13), 270);
    EXPECT_EQ(ZLC1::fixtureIconX(14), 0);
    EXPECT_EQ(ZLC1::fixtureIconY(14), 270);
}

TEST_F(LayoutTest, AnOrderChangesOnlyTheEditedMatrixAndIsRefusedWhenItCannotFit) {
    // Fixture 15 belongs to another matrix: a hole in Wall's numbering.
    // It sits where Wall's order leaves a hole, at (1, 2).
    matrixshow::pixel(15, QStringLiteral("Floor"), 1, 2, 100);
    // The order would give (1, 2) to this number too, so the place alone cannot show that fixture
    // 15 was left untouched. These odd icon positions can.
    ZLC1::fixtureIconX(15) = 4321;
    ZLC1::fixtureIconY(15) = 1234;
    ASSERT_TRUE(autoLayout(QStringLiteral("Wall"), {true, true, true}));
    EXPECT_EQ(place(15), (std::pair<int, int>{1, 2}));
    EXPECT_EQ(ZLC1::fixtureIconX(15), 4321);
    EXPECT_EQ(ZLC1::fixtureIconY(15), 1234);
    // Places follow the distance from the first fixture number, holes included: k = 16 - 11 = 5
    // gives column 5 % 4 + 1 = 2 and row 5 / 4 + 1 = 2.
    EXPECT_EQ(place(16), (std::pair<int, int>{2, 2})); // k = 5
    // Fixture 15 has these coordinates but belongs to Floor; 0 means that Wall has no fixture in
    // the cell.
    EXPECT_EQ(fixtureAtCell(QStringLiteral("Wall"), 0, 1), 0);

    // Nine fixture numbers cannot go into four by two places.
    matrixshow::pixel(19, QStringLiteral("Wall"), 4, 2, 200);
    // A successful order would move fixture 11 back to column 1, so the 2 still being there shows
    // that a refusal writes nothing.
    ZLC1::fixtureMatrixColumn(11) = 2;
    EXPECT_FALSE(autoLayout(QStringLiteral("Wall"), {true, true, true}));
    EXPECT_EQ(place(11), (std::pair<int, int>{2, 1}));
}

TEST_F(LayoutTest, DraggingSwapsTwoPixelsAndTheirIcons) {
    ZLC1::fixtureIconX(11) = 1;
    ZLC1::fixtureIconY(11) = 2;
    ZLC1::fixtureIconX(17) = 3;
    ZLC1::fixtureIconY(17) = 4;
    const long drag = fixtureAtCell(QStringLiteral("Wall"), 0, 0);
    // Cell (2, 1) is the third column of the second row: 11 + 4 + 2 = 17.
    const long target = fixtureAtCell(QStringLiteral("Wall"), 2, 1);
    ASSERT_EQ(drag, 11);
    ASSERT_EQ(target, 17);
    swapPixels(drag, 0, 0, target);
    EXPECT_EQ(place(11), (std::pair<int, int>{3, 2}));
    EXPECT_EQ(place(17), (std::pair<int, int>{1, 1}));
    EXPECT_EQ(ZLC1::fixtureIconX(11), 3);
    EXPECT_EQ(ZLC1::fixtureIconY(17), 2);
    // The label is the channel within its block of 512, then the number of the block. 512 is still
    // in the first block, and 600 is 600 - 512 = 88 in the second.
    const std::pair<long, const char*> labels[] = {
        {512, "512:1"}, {513, "1:2"}, {1025, "1:3"}, {600, "88:2"}};
    for (const auto& [start, text] : labels)
        EXPECT_EQ(addressLabel(start), QString::fromLatin1(text));
}

namespace {

class SoundTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        matrixshow::reset();
    }
    // The colour fixture j shows in the output.
    std::array<int, 3> shown(long j) {
        // A pixel takes three channels in a row from its start channel: red, green, blue.
        const long s = ZLC1::fixtureStartChannel(j);
        return {ZLC1::dmxValues(s), ZLC1::dmxValues(s + 1), ZLC1::dmxValues(s + 2)};
    }
    SoundToMatrix start(const QString& name, int mode, int front, int back) {
        SoundToMatrix s;
        s.setMatrixName(name);
        // The mode is set before the colours, so a random mode is already in force when its front
        // colour arrives.
        s.setMode(mode);
        s.setFrontColor(front);
        s.setBackColor(back);
        s.setMyPlayback(1);
        s.setActive(true);
        return s;
    }
};

// A spectrum with value v at the listed elements and 0 elsewhere.
std::vector<float> spectrum(std::initializer_list<int> elements, float v) {
    std::vector<float> s(1025, 0.f);
    for (int e : elements)
        s[static_cast<size_t>(e)] = v;
    return s;
}

} // namespace

TEST_F(SoundTest, ColumnsTakeTheirElementsOfTheSpectrumAndDecay) {
    EXPECT_EQ(sensitivityDivisor(1000, 200), 15);
    EXPECT_EQ(sensitivityDivisor(1000, 974), 0);
    matrixshow::grid(QStringLiteral("Wall"), 10, 9);
    SoundToMatrix s = start(QStringLiteral("Wall"), NormalEq, 65280, 0);
    // 40 * 100 in element 30 (column 2's first) adds sqrt(100) = 10.
    s.receiveAudioData(spectrum({30}, 4000.f), 0);
    // A divisor of 0 leaves the levels undivided, so the full 10 stays.
    EXPECT_EQ(s.columnLevels, (std::vector<long>{0, 10, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Column 1 reads elements 2..20 in steps of two: 1900 * 9 gives 3 each.
    s.receiveAudioData(spectrum({2, 4, 20, 446}, 1900.f * 9), 2);
    EXPECT_EQ(s.columnLevels[0], 4); // 9 / 2 to the even
    // Column 2 gets nothing from this spectrum. Its 10 from the previous call is carried over and
    // halved, which is why both calls must use the same object.
    EXPECT_EQ(s.columnLevels[1], 5); // 10 / 2
    // Column 10 reads 446 and 498: sqrt(17100 / 40) = 20.7 gives 21, halved to the even 10.
    EXPECT_EQ(s.columnLevels[9], 10);
}

TEST_F(SoundTest, TheModesPaintBarsZonesFlashesAndTheMeter) {
    matrixshow::grid(QStringLiteral("Wall"), 10, 9);
    const int front = 255 + 128 * 256, back = 16711680;
    // column 1 at level 9, every other column at 3
    auto levels = [](SoundToMatrix& s) {
        // The levels are planted directly, then a silent spectrum with divisor 0 triggers the
        // painting: it adds nothing and does not divide, so the planted numbers are the ones
        // drawn.
        s.columnLevels.assign(10, 3);
        s.columnLevels[0] = 9;
        s.receiveAudioData(std::vector<float>(1025, 0.f), 0);
    };
    // Fixtures are numbered row by row from 1, ten to a row: column 2 of row 8 is fixture 72.
    auto at = [](int column, int row) { return static_cast<long>((row - 1) * 10 + column); };
    {
        SoundToMatrix s = start(QStringLiteral("Wall"), MultiColorEq, front, back);
        levels(s);
        // r = 10 - row: rows 9, 8 green; 7..5 yellow; 4..2 red; 1 back
        const std::pair<int, std::array<int, 3>> rows[] = {
            {9, {0, 255, 0}}, {8, {0, 255, 0}}, {7, {255, 255, 0}}, {5, {255, 255, 0}},
            {4, {255, 0, 0}}, {2, {255, 0, 0}}, {1, {0, 0, 255}}};
        for (const auto& [row, colour] : rows)
            EXPECT_EQ(shown(at(1, row)), colour) << row;
    }
    {
        SoundToMatrix s = start(QStringLiteral("Wall"), NormalEq, front, back);
        levels(s);
        // The bar grows from the bottom row, and a pixel takes the front colour while its r is
        // below the level of its column.
        EXPECT_EQ(shown(at(2, 8)), (std::array<int, 3>{255, 128, 0})); // r = 2 < 3
        EXPECT_EQ(shown(at(2, 7)), (std::array<int, 3>{0, 0, 255}));   // r = 3
    }
    {
        SoundToMatrix s = start(QStringLiteral("Wall"), UpsideDownEq, front, back);
        levels(s);
        // Here the rows count from the top, so level 3 lights row 2 and leaves row 3 in the back
        // colour.
        EXPECT_EQ(shown(at(2, 2)), (std::array<int, 3>{255, 128, 0}));
        EXPECT_EQ(shown(at(2, 3)), (std::array<int, 3>{0, 0, 255}));
    }
    {
        SoundToMatrix s = start(QStringLiteral("Wall"), LevelMeter, front, back);
        levels(s);                                                     // mean 3.6: a = round(7.2) = 7
        // The mean is (9 + 9 * 3) / 10 = 3.6. Column 5 itself is only at 3, so a lit pixel at r =
        // 6 shows that the meter follows the mean and not the column.
        EXPECT_EQ(shown(at(5, 4)), (std::array<int, 3>{255, 128, 0})); // r = 6
        EXPECT_EQ(shown(at(5, 3)), (std::array<int, 3>{0, 0, 255}));   // r = 7
    }
    {
        SoundToMatrix s = start(QStringLiteral("Wall"), ColorFlash, front, back);
        s.columnLevels.assign(10, 20);
        s.receiveAudioData(std::vector<float>(1025, 0.f), 0);
        // Twice the front colour is 510 red and 256 green; both are capped at 255.
        EXPECT_EQ(shown(at(7, 7)), (std::array<int, 3>{255, 255, 0})); // 20 / 10 times, limited
        // A value planted in the output reveals whether the next, quiet frame writes to this
        // channel at all.
        ZLC1::dmxValues(ZLC1::fixtureStartChannel(at(7, 7))) = 1;
        s.columnLevels.assign(10, 1);
        s.receiveAudioData(std::vector<float>(1025, 0.f), 0);
        EXPECT_EQ(shown(at(7, 7))[0], 1); // silence keeps the last flash
    }
    {
        SoundToMatrix s = start(QStringLiteral("Wall"), ColorFrequency, front, back);
        // Replacing the random source makes the draws repeatable.
        s.random = [] { return 0.0; }; // every draw gives row 1
        levels(s);
        EXPECT_EQ(shown(at(2, 5)), (std::array<int, 3>{255, 128, 0})); // 1 < 3 / 2
    }
}

TEST_F(SoundTest, RandomModesIgnoreTheCommandColourUntilTheSeventeenthFrame) {
    matrixshow::grid(QStringLiteral("Wall"), 2, 2);
    SoundToMatrix s = start(QStringLiteral("Wall"), RandomColorFlash, 255, 0);
    // The 255 passed to start has no effect in a random mode.
    EXPECT_EQ(s.frontColor(), 0);
    s.random = [] { return 0.0; }; // table entry 0 then... (7 * 0 + 1) - 1
    for (int i = 0; i < 16; ++i)
        s.receiveAudioData(std::vector<float>(1025, 0.f), 0);
    EXPECT_EQ(s.frontColor(), 0);
    // The source changes only after sixteen frames, so yellow can only come from a draw made on
    // the seventeenth.
    s.random = [] { return 0.99; }; // round(7.93) = 8: yellow
    s.receiveAudioData(std::vector<float>(1025, 0.f), 0);
    EXPECT_EQ(s.frontColor(), 65535);
}

TEST_F(SoundTest, SwitchingOffDarkensUnownedChannelsButKeepsPanAndTilt) {
    matrixshow::grid(QStringLiteral("Wall"), 2, 1);
    SoundToMatrix s = start(QStringLiteral("Wall"), NormalEq, 255, 0);
    // Every channel starts at 50, so both a darkened and a spared channel can be told apart
    // afterwards.
    for (long c = 1; c <= 10; ++c)
        ZLC1::dmxValues(c) = 50;
    ZLC1::channelProperty(7) = QStringLiteral("pan");
    ZLC1::channelProperty(8) = QStringLiteral("tilt");
    ZLC1::channelProperty(9) = QStringLiteral("Dimmer");
    // This channel belongs to playback 2, while the effect runs as playback 1, so it must keep its
    // value.
    ZLC1::channelOwner(10) = 2;
    ZLC1::channelDisplayColor(1) = 255;
    // Switching off does the darkening itself, with no further audio frame, and also clears the
    // display colour of the channel.
    s.setActive(false);
    EXPECT_EQ(ZLC1::dmxValues(1), 0);
    EXPECT_EQ(ZLC1::dmxValues(7), 50);
    EXPECT_EQ(ZLC1::dmxValues(8), 50);
    EXPECT_EQ(ZLC1::dmxValues(9), 0);
    EXPECT_EQ(ZLC1::dmxValues(10), 50);
    EXPECT_EQ(ZLC1::channelDisplayColor(1), 0);
    s.receiveAudioData(spectrum({30}, 4000.f), 0);
    EXPECT_EQ(ZLC1::dmxValues(1), 0); // off: nothing drawn
}
