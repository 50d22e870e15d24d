#include "matrix/ImageMotion.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace matrix;

namespace {

class ImageMotionTest : public testsupport::ProgramFolderTest {};

// A picture twice the matrix's size whose left half is red, right half blue.
Raster halves(int W, int H) {
    Raster r(2 * W, 2 * H);
    for (int y = 0; y < 2 * H; ++y)
        for (int x = 0; x < 2 * W; ++x)
            r.setPixel(x, y, x < W ? 255 : 16711680);
    return r;
}

} // namespace

TEST_F(ImageMotionTest, TheDefaultsGiveTenStillFramesOfTheWholePicture) {
    const Store frames = buildImageMotionFrames(halves(4, 2), 4, 2, MotionSettings{});
    ASSERT_EQ(frames->Count(), 10);
    for (long f = 0; f < 10; ++f)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(frames->GetFrame(f)->GetColor(4 * y + x), x < 2 ? 255 : 16711680) << f;
}

TEST_F(ImageMotionTest, MovingLeftSlidesTheWindowOnePixelPerFrameAndWraps) {
    MotionSettings s;
    s.lit = DirectionButton::Left;
    s.orientation = orientationOf(s.lit);
    s.rotationFrames = 2 * 16; // a direction click writes 2W
    const int W = 16, H = 1;
    Raster pic(W, H);
    pic.setPixel(0, 0, 255); // a marker in the first column
    const Store frames = buildImageMotionFrames(pic, W, H, s);
    ASSERT_EQ(frames->Count(), 32);
    // Window x = c - 1: the marker travels left and comes back in at the right.
    for (long f = 0; f < 32; ++f) {
        const long column = ((W - f % W) % W);
        EXPECT_EQ(frames->GetFrame(f)->GetColor(column), 255) << f;
    }
}

TEST_F(ImageMotionTest, ZoomInWithOneFrameAndADirectionMakesNoFrame) {
    MotionSettings s;
    s.zoomIn = true;
    s.zoomFrames = 1;
    s.rotationFrames = 0;
    s.orientation = Orientation::Left;
    EXPECT_EQ(buildImageMotionFrames(halves(4, 4), 4, 4, s)->Count(), 0);
    s.orientation = Orientation::None;
    s.zoomFrames = 8;
    s.rotationFrames = 10;
    EXPECT_EQ(buildImageMotionFrames(halves(4, 4), 4, 4, s)->Count(), 18);
}

TEST_F(ImageMotionTest, RotationFramesTurnTheKeyColourToBackground) {
    MotionSettings s;
    s.rotationEndAngle = 360;
    s.rotationFrames = 20;
    s.background = 65280;
    Raster pic(8, 8, 16711935); // all magenta
    pic.clear();
    const Store frames = buildImageMotionFrames(pic, 4, 4, s);
    ASSERT_EQ(frames->Count(), 20);
    EXPECT_EQ(frames->GetFrame(0)->GetColor(5), 16711935); // the plain copy keeps it
    EXPECT_EQ(frames->GetFrame(1)->GetColor(5), 65280);
}
