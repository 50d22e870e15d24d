/*
 * Checks the picture effects against small cases worked out by hand: gradients, the turning
 * circle, colour steps, scrolling text, title casing and rotated pictures. The drawing calls paint
 * straight into a Raster, which the test then reads pixel by pixel. The frame makers return a
 * Store, whose frames are read with one index that runs row by row from the top left. Only the
 * circle carries state from one call to the next, so its steps must be checked in order.
 */
#include "matrix/Gradient.h"
#include "matrix/RotatePicture.h"
#include "matrix/TextFrames.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace matrix;

namespace {

// Red sits in the lowest byte, then green, then blue: 65280 is 255 * 256 and 16711680 is 255 *
// 65536.
constexpr int red = 255, green = 65280, blue = 16711680, black = 0;

// The editor's three stops at load and the spare.
std::vector<GradientStop> loadStops() {
    // The black stop at position 0 is an unused slot and must not count as a colour; with this
    // list the circle reports 3 colours, not 4.
    return {{red, 2}, {green, 50}, {blue, 98}, {black, 0}};
}

class EffectsTest : public testsupport::ProgramFolderTest {};

} // namespace

TEST_F(EffectsTest, BandsRunFromTheFirstStopToTheLastAndMirrorAt180) {
    Raster pic(20, 4);
    drawGradient(pic, loadStops(), 0, 0, 0, 0);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(pic.pixel(0, y), red);
        EXPECT_EQ(pic.pixel(9, y), green);
        EXPECT_EQ(pic.pixel(19, y), blue);
    }
    // Red is at column 0 and green at column 9, so column 5 is 5/9 of the way: red 255 * 4/9 =
    // 113.3 and green 255 * 5/9 = 141.7, both rounded.
    const RgbParts mid = splitColor(pic.pixel(5, 0)); // halfway from red to green
    EXPECT_EQ(mid.red, 113);
    EXPECT_EQ(mid.green, 142);
    Raster mirrored(20, 4);
    drawGradient(mirrored, loadStops(), 0, 180, 0, 0);
    EXPECT_EQ(mirrored.pixel(0, 2), blue);
    EXPECT_EQ(mirrored.pixel(19, 2), red);
    Raster rows(4, 20);
    // At 90 degrees the bands run down the rows, so the first stop is the whole top row and the
    // last stop the bottom one.
    drawGradient(rows, loadStops(), 0, 90, 0, 0);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(rows.pixel(x, 0), red);
        EXPECT_EQ(rows.pixel(x, 19), blue);
    }
}

TEST_F(EffectsTest, RingsPutTheLastStopAtTheCentreAndTheFirstOutside) {
    Raster pic(20, 20);
    drawGradient(pic, loadStops(), 1, 0, 0, 0);
    EXPECT_EQ(pic.pixel(9, 10), blue); // the centre is (9.5, 10)
    EXPECT_EQ(pic.pixel(0, 0), red);
    EXPECT_EQ(pic.pixel(9, 5), green); // halfway out
    Raster cleared(5, 5, 77);
    // Filling with 1 first means that the background 77 can only come back through the drawing
    // call: shape 2 leaves a cleared picture.
    cleared.fill(1);
    drawGradient(cleared, loadStops(), 2, 0, 0, 0);
    EXPECT_EQ(cleared.pixel(2, 2), 77);
}

TEST_F(EffectsTest, TheCircleMovesEachColourOneRingOutwardsPerStep) {
    Raster pic(20, 20);
    CircleEffect circle;
    // outermost, middle, centre
    const int turns[4][3] = {{green, blue, red}, {blue, red, green}, {red, green, blue}, {green, blue, red}};
    for (const auto& rings : turns) {
        // The effect object remembers its turn, as the stops passed in are the same each time. The
        // first step already moves on: green goes from the middle to the outside, blue from the
        // centre to the middle, and red wraps to the centre. With three colours the fourth step
        // repeats the first.
        EXPECT_EQ(circle.step(loadStops(), pic), 3);
        EXPECT_EQ(pic.pixel(0, 0), rings[0]);
        EXPECT_EQ(pic.pixel(9, 5), rings[1]);
        EXPECT_EQ(pic.pixel(9, 10), rings[2]);
    }
    // One colour cannot turn: it fills the picture; none draws nothing.
    const std::vector<GradientStop> one = {{green, 40}, {black, 0}};
    EXPECT_EQ(circle.step(one, pic), 1);
    EXPECT_EQ(pic.pixel(0, 0), green);
    EXPECT_EQ(pic.pixel(9, 9), green);
    // The return value is the number of usable colours, so a list holding only the spare gives 0.
    EXPECT_EQ(circle.step({{black, 0}}, pic), 0);
}

TEST_F(EffectsTest, ColourStepsMakeOneFramePerPixelPlusOne) {
    const std::vector<int> colours = {red, green, blue, black};
    const Store solid = makeColorSteps(colours, 10, 10, 1, 1);
    // 10 * 10 pixels plus one make 101 frames.
    ASSERT_EQ(solid->Count(), 101);
    for (long d = 0; d < 101; ++d) {
        // The spare black is left out of the cycle, hence modulo 3 with four entries: frame 3 is
        // red again and frame 100 is green.
        const int expected = colours[static_cast<size_t>(d % 3)];
        for (long j = 0; j < 100; ++j)
            ASSERT_EQ(solid->GetFrame(d)->GetColor(j), expected) << d << " " << j;
    }
    // Runs of two: the colour changes at one of every two pixels, carried on.
    const Store runs = makeColorSteps(colours, 2, 2, 2, 0);
    ASSERT_EQ(runs->Count(), 5);
    EXPECT_EQ(runs->GetFrame(0)->GetColor(0), red);
    EXPECT_EQ(runs->GetFrame(0)->GetColor(1), green);
    EXPECT_EQ(runs->GetFrame(0)->GetColor(2), green);
    EXPECT_EQ(runs->GetFrame(0)->GetColor(3), blue);
    EXPECT_EQ(makeColorSteps(colours, 10, 10, 0, 0)->Count(), 0); // the load-time offset
    EXPECT_EQ(makeColorSteps(colours, 0, 10, 1, 0)->Count(), 0);
}

TEST_F(EffectsTest, TextScrollsOnePixelPerFrame) {
    const int w = 10, h = 10, textWidth = 40;
    // The panel has a blank margin of one window on every side of the text, so the text can start
    // and end fully out of sight.
    Raster panel(2 * w + textWidth, 3 * h);
    for (int x = w; x < w + textWidth; ++x) // the text: a bar on row h + 2
        panel.setPixel(x, h + 2, red);
    panel.setPixel(w, h + 2, blue); // its first column
    const Store left = makeTextFrames(panel, w, h, Scroll::Left, false);
    // The window moves from column 0 to column w + textWidth = 50, both included, which makes 51
    // frames.
    ASSERT_EQ(left->Count(), 51);
    EXPECT_EQ(left->GetFrame(0)->GetColor(2 * w + 9), 0); // enters at the right edge
    EXPECT_EQ(left->GetFrame(1)->GetColor(2 * w + 9), blue);
    EXPECT_EQ(left->GetFrame(50)->GetColor(2 * w + 0), 0); // and has left
    const Store swing = makeTextFrames(panel, w, h, Scroll::Left, true);
    // The way back is a second full run of 51 frames, so the turning frame appears twice, as 50
    // and 51, and the last frame equals the first.
    ASSERT_EQ(swing->Count(), 102);
    EXPECT_EQ(swing->GetFrame(50)->GetColor(2 * w + 9), swing->GetFrame(51)->GetColor(2 * w + 9));
    for (long i = 0; i < 100; ++i)
        EXPECT_EQ(swing->GetFrame(101)->GetColor(i), swing->GetFrame(0)->GetColor(i));
    const Store right = makeTextFrames(panel, w, h, Scroll::Right, true);
    EXPECT_EQ(right->Count(), 102);
    // Moving right starts from window column 50; frame 1 begins at column 49, the last column of
    // the text.
    EXPECT_EQ(right->GetFrame(1)->GetColor(2 * w + 0), red); // enters at the left edge
    // The swing flag does not double a vertical scroll: 2 * h + 1 = 21 frames either way.
    EXPECT_EQ(makeTextFrames(panel, w, h, Scroll::Up, true)->Count(), 21);
    const Store down = makeTextFrames(panel, w, h, Scroll::Down, false);
    ASSERT_EQ(down->Count(), 21);
    EXPECT_EQ(down->GetFrame(0)->GetColor(0), 0);
    EXPECT_EQ(down->GetFrame(8)->GetColor(0), blue); // the window at row h + 2, the 9th from the bottom
}

TEST_F(EffectsTest, TitleCaseKeepsListedSmallWordsAndRomanNumerals) {
    // Listed small words stay in lower case even at the start of the title, and outer and repeated
    // spaces are dropped.
    const std::pair<const char*, const char*> cases[] = {
        {"  el rey de  los anillos capitulo iv ", "el Rey de los Anillos Capitulo IV"},
        {"x y z", "X y Z"},
        {"sin fin", "sin Fin"},
        {"on the road", "on The Road"},
        {"   ", ""},
        {"SANTA maria", "Santa Maria"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(titleCase(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    EXPECT_TRUE(isPreposition(QStringLiteral(" Sta "), false)); // an ending of a listed word
    EXPECT_FALSE(isRomanic(QStringLiteral("xiii")));
}

TEST_F(EffectsTest, RotationAtAngleZeroCopiesTheSourceAndBlendsByOpacity) {
    Raster source(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            source.setPixel(x, y, rgbColour(10 * x + 1, 10 * y + 1, 200));
    // Every other source pixel has blue 200, so this is the only one that can match the key and be
    // left out.
    source.setPixel(1, 1, 16711935); // magenta: the key colour
    const int grey = rgbColour(100, 100, 100);
    Raster target(20, 20, grey);
    // The value -32767 asks for the default pivot, which the call writes back: 4 / 2 = 2 on both
    // axes.
    int px = -32767, py = -32767;
    rotatePicture(target, 0, 10, 10, source, 16711935, 1, 1, px, py);
    EXPECT_EQ(px, 2);
    EXPECT_EQ(py, 2);
    // side 5 centred on (10, 10): the source's origin at (8, 8)
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const int expected = (x == 3 || y == 3 || (x == 1 && y == 1)) ? grey : source.pixel(x, y);
            EXPECT_EQ(target.pixel(8 + x, 8 + y), expected) << x << " " << y;
        }
    EXPECT_EQ(target.pixel(7, 7), grey);

    Raster half(20, 20, rgbColour(0, 0, 255));
    Raster redSource(3, 3, red);
    redSource.clear();
    int hx = -32767, hy = -32767;
    rotatePicture(half, 0, 10, 10, redSource, 16711935, 0.5, 1, hx, hy);
    // 255 * 0.5 is 127.5: the sum rounds to the even 128
    EXPECT_EQ(half.pixel(9, 9), rgbColour(128, 0, 128));
    Raster none(20, 20, grey);
    rotatePicture(none, 0, 10, 10, redSource, 16711935, 0, 1, hx, hy);
    EXPECT_EQ(none.pixel(9, 9), grey);
}

TEST_F(EffectsTest, RotationByAQuarterTurnsAMarkerRightOfThePivotToAboveIt) {
    Raster source(9, 9);
    // The angle below is about pi / 2 in radians. Rows count downwards, so landing above the pivot
    // means a smaller y.
    source.setPixel(6, 4, red); // two right of the pivot (4 or 5, 4 or 5)
    Raster target(30, 30);
    int px = 4, py = 4;
    rotatePicture(target, 1.5708, 15, 15, source, 16711935, 1, 1, px, py);
    // side 12: the source origin at (9 + 1, 9 + 1); the pivot at (14, 14)
    int found = 0, fx = 0, fy = 0;
    // Rotation may paint the marker on more than one pixel, so the scan accepts several hits and
    // keeps the position of the last.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if (splitColor(target.pixel(x, y)).red > 200) ++found, fx = x, fy = y;
    ASSERT_GE(found, 1);
    EXPECT_EQ(fx, 14);
    EXPECT_LT(fy, 14);
}
