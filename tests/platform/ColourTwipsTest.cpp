/*
 * Pins down colours held as ints with red in the lowest byte, and lengths converted between twips
 * and pixels. System colours are compared with the application's palette, so that test needs a
 * running QGuiApplication. The twips test covers rounding, other resolutions and lengths too large
 * for an int.
 */
#include "platform/Colour.h"
#include "platform/Twips.h"
#include "support/TestEnv.h"

#include <QGuiApplication>
#include <QPalette>
#include <climits>

using namespace platform;

TEST(Colour, ValuesAreBlueGreenRed) {
    EXPECT_EQ(rgb(0xFF, 0, 0), 0x000000FF);
    EXPECT_EQ(rgb(0x10, 0x20, 0x30), 0x00302010);
    EXPECT_EQ(rgb(300, -5, 128), 0x008000FF); // parts clamped to a byte
    const int dark = 0x00404040, olive = 0x00008080;
    EXPECT_EQ(toQColor(olive), QColor(0x80, 0x80, 0x00));
    EXPECT_EQ(fromQColor(QColor(0x12, 0x34, 0x56)), 0x00563412);
    EXPECT_EQ(fromQColor(toQColor(dark)), dark);
    EXPECT_EQ(redOf(0x00563412), 0x12);
    EXPECT_EQ(greenOf(0x00563412), 0x34);
    EXPECT_EQ(blueOf(0x00563412), 0x56);
    EXPECT_EQ(fromQColor(QColor::fromHsv(0, 255, 255)), 0x000000FF); // given as HSV
}

TEST(Colour, SystemColoursResolveThroughThePalette) {
    const int buttonFace = int(0x8000000Fu);
    EXPECT_TRUE(isSystemColour(buttonFace));
    EXPECT_EQ(toQColor(buttonFace), QGuiApplication::palette().color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(translateColour(int(0x80000012u)),
              fromQColor(QGuiApplication::palette().color(QPalette::Active, QPalette::ButtonText)));
    // Not a system colour: the low three bytes stand.
    EXPECT_FALSE(isSystemColour(int(0x80000019u)));
    // 0x19 is no system colour index, so dropping the high byte of 0x80000019 leaves 0x19; -1 is
    // 0xFFFFFFFF and becomes white the same way.
    EXPECT_EQ(translateColour(int(0x80000019u)), 0x19);
    EXPECT_EQ(translateColour(-1), 0x00FFFFFF);
    EXPECT_EQ(translateColour(0x00123456), 0x00123456);
}

TEST(Twips, FifteenTwipsAPixelAtNinetySixDpi) {
    EXPECT_EQ(twipsToPixels(1440), 96);
    EXPECT_EQ(twipsToPixels(15), 1);
    EXPECT_EQ(twipsToPixels(22.5), 2); // 1.5 pixels, half to even
    // Rounding half up would give 3 here; the 22.5 above gives 2 under either rule.
    EXPECT_EQ(twipsToPixels(37.5), 2); // 2.5 pixels
    EXPECT_EQ(twipsToPixels(-150), -10);
    EXPECT_EQ(twipsToPixels(1440, 144), 144);
    EXPECT_EQ(pixelsToTwips(96), 1440);
    EXPECT_EQ(pixelsToTwips(1), 15);
    // At 120 dpi a pixel is 1440 / 120 = 12 twips, so ten pixels make 120.
    EXPECT_EQ(pixelsToTwips(10, 120), 120);
    EXPECT_EQ(twipsToPixels(1e300), INT_MAX); // far off, not wrapped round
    EXPECT_EQ(twipsToPixels(-1e300), INT_MIN);
    EXPECT_GT(screenTwipsPerPixelX(), 0);
    EXPECT_GT(screenTwipsPerPixelY(), 0);
}
