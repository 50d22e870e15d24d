#include "patch/StageLayout.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using stagelayout::Scale;

Scale scaleOf(std::vector<int32_t> x, std::vector<int32_t> y, double h, double w) {
    return stagelayout::computeScale(
        long(x.size()), [&](long i) { return x[size_t(i - 1)]; }, [&](long i) { return y[size_t(i - 1)]; }, h,
        w);
}

TEST(StageLayout, ScaleShiftsAndShrinksEachDirectionOnItsOwn) {
    // Everything fits: positions are used as stored, 50 twips down.
    Scale s = scaleOf({1000, 2000}, {500, 3000}, 9000, 12000);
    EXPECT_EQ(s.scaleTop, 1.0f);
    EXPECT_EQ(s.scaleLeft, 1.0f);
    EXPECT_EQ(stagelayout::screenTop(s, 1000), 1050);
    EXPECT_EQ(stagelayout::screenLeft(s, 500), 500);

    // A negative vertical position moves every icon down.
    s = scaleOf({-300, 1000}, {500, 500}, 9000, 12000);
    EXPECT_EQ(s.topOverflow, 300);
    EXPECT_EQ(stagelayout::screenTop(s, -300), 50);
    EXPECT_EQ(stagelayout::screenTop(s, 1000), 1350);

    // A horizontal position closer than 100 to the edge shifts everything right.
    s = scaleOf({0, 0}, {40, 1000}, 9000, 12000);
    EXPECT_EQ(s.leftShift, -60);
    EXPECT_EQ(stagelayout::screenLeft(s, 40), 100);
    EXPECT_EQ(stagelayout::screenLeft(s, 1000), 1060);

    // Too low for the window: only the vertical direction shrinks.
    s = scaleOf({7500, 100}, {200, 200}, 6000, 12000);
    EXPECT_FLOAT_EQ(s.scaleTop, 6000.0f / 9000.0f);
    EXPECT_EQ(s.scaleLeft, 1.0f);
    // Too wide: the 4000-twip margin counts.
    s = scaleOf({0}, {8000}, 6000, 6000);
    EXPECT_FLOAT_EQ(s.scaleLeft, 6000.0f / 12000.0f);
}

TEST(StageLayout, DroppedIconIsStoredUnscaled) {
    Scale s = scaleOf({-200, 7500}, {40, 9000}, 6000, 6500);
    ASSERT_LT(s.scaleTop, 1.0f);
    ASSERT_LT(s.scaleLeft, 1.0f);
    for (int32_t x : {-200, 0, 1234, 7500}) {
        int32_t top = stagelayout::screenTop(s, x);
        EXPECT_NEAR(stagelayout::storedX(s, top, false), x, 2) << x;
    }
    for (int32_t y : {40, 777, 9000}) {
        int32_t left = stagelayout::screenLeft(s, y);
        EXPECT_NEAR(stagelayout::storedY(s, left, false), y, 2) << y;
    }
    // A matrix pixel is stored without the division.
    EXPECT_EQ(stagelayout::storedX(s, 1000, true), 1000 - 200 - 50);
    EXPECT_EQ(stagelayout::storedY(s, 1000, true), 1000 - 60);
}

TEST(StageLayout, MatrixCells) {
    EXPECT_EQ(stagelayout::cellSize(9000, 16), 518);
    EXPECT_EQ(stagelayout::cellSize(4000, 8), 455);
    EXPECT_EQ(stagelayout::cellAt(0, 518), 0);
    EXPECT_EQ(stagelayout::cellAt(540, 518), 0) << "the gap belongs to the cell before it";
    EXPECT_EQ(stagelayout::cellAt(563, 518), 1);
    EXPECT_EQ(stagelayout::cellAt(562.6, 518), 1) << "the point is rounded first";
}

TEST(StageLayout, RubberBandFromEachCorner) {
    // Icons are 500 x 500; the band runs from (start, start) to (x, y).
    struct Case {
        double start, top, left, x, y;
        bool in;
    } cases[] = {
        // Down and right: the icon's top-left corner must lie inside.
        {1000, 1200, 1200, 2000, 2000, true},
        {1000, 2100, 1200, 2000, 2000, false},
        // Up and left: the icon's bottom-right corner must reach past the pointer.
        {3000, 2000, 2000, 2400, 2400, true},
        {3000, 1000, 1000, 2400, 2400, false},
        // Down and left, and up and right: one edge each way.
        {3000, 3200, 2000, 2400, 4000, true},
        {3000, 2000, 3200, 4000, 2400, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stagelayout::inRubberBand(c.top, c.left, 500, 500, c.start, c.start, c.x, c.y), c.in)
            << c.top << "," << c.left;
}

TEST(StageLayout, SelectionAndMemberTexts) {
    std::vector<long> chosen = {1, 3, 12};
    auto sel = [&](long n) { return std::find(chosen.begin(), chosen.end(), n) != chosen.end(); };
    EXPECT_EQ(stagelayout::selectionList(20, sel), QStringLiteral(" 1, 3, 12,"));
    EXPECT_EQ(stagelayout::selectionList(20, sel).size(), 10);
    EXPECT_EQ(stagelayout::memberList(20, sel), QStringLiteral("1,3,12,"));
    EXPECT_EQ(stagelayout::selectionList(20, [](long) { return false; }), QString());
}

TEST(StageLayout, LevelFromPercentageRoundsHalvesDownAndIsClamped) {
    struct Case {
        long percent;
        int level;
    } cases[] = {{100, 255}, {90, 229}, {50, 127}, {10, 25}, {1, 3}, {0, 0}, {120, 255}, {-5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(stagelayout::levelFromPercentage(c.percent), c.level) << c.percent;
}

} // namespace
