// The button picture composed from a sequence's events: the gobo tinted in
// the sequence's colour, the movement shape in the middle, an RGB effect's
// picture on the right, and a picture alone filling the row.
#include "buttons/SequencePreview.h"
#include "platform/Twips.h"

#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace {

using buttons::SequencePreview;

std::shared_ptr<playback::clsEvent> event(const char* type, const char* name) {
    auto e = std::make_shared<playback::clsEvent>();
    e->eventType = QLatin1String(type);
    e->eventName = QLatin1String(name);
    e->eventStepNumber = 1;
    return e;
}

// The centre of a cell of the row, in pixels (cells 0, 1, 2 of 360 twips).
QColor at(const SequencePreview& p, double twipsX, double twipsY = 180) {
    return p.canvas().pixelColor(platform::twipsToPixels(twipsX), platform::twipsToPixels(twipsY));
}

class SequencePreviewTest : public testsupport::ProgramFolderTest {};

TEST_F(SequencePreviewTest, AColourTintsTheBuiltInGoboInTheLeftCell) {
    SequencePreview p;
    p.checkImageComposition({event("Color", "255")}); // red, 0x0000FF
    EXPECT_TRUE(p.hasColor);
    EXPECT_TRUE(p.hasGobo);
    const QColor gobo = at(p, 180, 60); // the white disc, away from its cut-outs
    EXPECT_GT(gobo.red(), 200);
    EXPECT_LT(gobo.green(), 40);
    EXPECT_LT(gobo.blue(), 40);
    EXPECT_EQ(at(p, 900).green(), 0) << "the tint covers the row";
    ASSERT_TRUE(
        p.canvas().save(testsupport::screenshotFolder() + QStringLiteral("/button_picture_colour.png")));
}

TEST_F(SequencePreviewTest, AShapeSitsInTheMiddleAndAnRgbPictureOnTheRightOrAloneAcrossTheRow) {
    QDir().mkpath(file(QStringLiteral("images/Rgb")));
    QImage fire(40, 20, QImage::Format_RGB32);
    fire.fill(QColor(250, 120, 0));
    ASSERT_TRUE(fire.save(file(QStringLiteral("images/Rgb/Fire.bmp")), "BMP"));

    SequencePreview p;
    p.checkImageComposition(
        {event("shapes", "Circle"), event("RGB-fx", "Fire"), event("Gobo", "None There")});
    EXPECT_FALSE(p.hasGobo) << "a gobo without its picture adds nothing";
    EXPECT_TRUE(p.hasShape);
    EXPECT_TRUE(p.hasMediaOrRgb);
    // Pictures are laid over the dark background with OR.
    EXPECT_GE(at(p, 900).red(), 250) << "the RGB picture on the right";
    EXPECT_LT(at(p, 900).blue(), 64);
    EXPECT_LT(at(p, 180).red(), 80) << "the gobo cell stays the background";
    bool drawn = false;
    for (int y = 0; y < p.canvas().height(); ++y)
        if (p.canvas().pixelColor(platform::twipsToPixels(540), y).blue() > 150) drawn = true;
    EXPECT_TRUE(drawn) << "the circle crosses the middle cell";
    ASSERT_TRUE(
        p.canvas().save(testsupport::screenshotFolder() + QStringLiteral("/button_picture_shape_rgb.png")));

    p.checkImageComposition({event("RGB-fx", "Fire")});
    EXPECT_GE(at(p, 180).red(), 250) << "alone, the picture fills the row";
    EXPECT_FALSE(p.enable) << "only a playing media file enables the picture";

    // A colour that is no number ends the composition: nothing new is painted.
    p.checkImageComposition({event("shapes", "Circle"), event("Color", "blue")});
    EXPECT_TRUE(p.hasShape);
    EXPECT_GE(at(p, 180).red(), 250) << "the canvas keeps what it had";
}

// A channel effect takes the right-hand cell beside a shape, its built-in
// picture of coloured waves, and fills the row alone.
TEST_F(SequencePreviewTest, AChannelEffectTakesTheRightCellWithItsOwnPicture) {
    SequencePreview p;
    p.checkImageComposition({event("shapes", "Circle"), event("FX", "Sine Wave")});
    EXPECT_TRUE(p.hasMediaOrRgb);
    auto lit = [&](int fromTwips, int toTwips) {
        int n = 0;
        for (int x = platform::twipsToPixels(fromTwips); x < platform::twipsToPixels(toTwips); ++x)
            for (int y = 0; y < p.canvas().height(); ++y)
                if (qRed(p.canvas().pixel(x, y)) > 150 || qGreen(p.canvas().pixel(x, y)) > 150) ++n;
        return n;
    };
    EXPECT_GT(lit(740, 1070), 0) << "the waves stand in the right cell";
    EXPECT_EQ(lit(10, 350), 0) << "the left cell stays the background";
    p.checkImageComposition({event("FX", "Sine Wave")});
    EXPECT_GT(lit(10, 350), 0) << "alone, the waves fill the row";
    EXPECT_FALSE(p.enable);
}

TEST_F(SequencePreviewTest, APlayingMediaFileFillsTheRowAndEnablesThePicture) {
    SequencePreview p;
    QImage frame(30, 30, QImage::Format_RGB32);
    frame.fill(QColor(0, 200, 0));
    p.mediaPicture = [&](const QString& f) { return f == QLatin1String("clip.mp4") ? frame : QImage(); };
    p.checkImageComposition({event("Media", "other.mp4")});
    EXPECT_FALSE(p.enable);
    p.checkImageComposition({event("Media", "clip.mp4")});
    EXPECT_TRUE(p.enable);
    EXPECT_GE(at(p, 540).green(), 200);
    EXPECT_LT(at(p, 540).red(), 64);
}

} // namespace
