// The caption strip: banded gradient from the bottom up, captions in white.
#include "playback/frame/cLogo.h"
#include "platform/Colour.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

QImage painted(const QLabel& box) {
    return box.pixmap().toImage();
}

TEST(cLogoTest, BandsAreOnePixelBelow255AndGrowWithTheHeight) {
    EXPECT_EQ(cLogo::bandHeight(221), 1);
    EXPECT_EQ(cLogo::bandHeight(600), 2);
    EXPECT_EQ(cLogo::bandHeight(0), 1);
}

TEST(cLogoTest, GradientRunsFromTheStartColourAtTheBottomToTheEndAtTheTop) {
    QLabel box;
    box.resize(28, 221);
    cLogo logo;
    logo.setDrawingObject(&box);
    logo.setStartColor(0);
    logo.setEndColor(platform::rgb(0, 200, 100));
    logo.Draw();
    const QImage img = painted(box);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixelColor(20, 220), QColor(0, 0, 0));
    const QColor top = img.pixelColor(20, 0);
    EXPECT_NEAR(top.green(), 200, 2);
    EXPECT_NEAR(top.blue(), 100, 2);
    EXPECT_GT(img.pixelColor(20, 110).green(), 80); // halfway, about half way there
    EXPECT_LT(img.pixelColor(20, 110).green(), 120);
}

TEST(cLogoTest, EqualColoursGiveAPlainStripAndSystemColoursResolve) {
    QLabel box;
    box.resize(20, 100);
    cLogo logo;
    logo.setDrawingObject(&box);
    const int face = static_cast<int>(0x8000000F);
    logo.setStartColor(face); // the default end colour: the button face
    const QColor want = QApplication::palette().color(QPalette::Button);
    const QImage img = painted(box);
    for (int y : {0, 50, 99})
        EXPECT_EQ(img.pixelColor(10, y).rgb(), want.rgb()) << y;
}

TEST(cLogoTest, SettingTheColourItHasPaintsNothing) {
    QLabel box;
    box.resize(20, 100);
    cLogo logo;
    logo.setDrawingObject(&box);
    logo.setStartColor(0); // already black
    EXPECT_TRUE(box.pixmap().isNull());
    logo.setEndColor(0x0000FF);
    EXPECT_FALSE(box.pixmap().isNull());
}

TEST(cLogoTest, CaptionsAreWrittenUpwardsInWhite) {
    QLabel box;
    box.setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    box.resize(28, 221);
    cLogo logo;
    logo.setDrawingObject(&box);
    logo.setEndColor(platform::rgb(200, 0, 0));
    logo.Draw();
    const QImage plain = painted(box);
    logo.Caption = QStringLiteral("Group 1");
    logo.secondCaption = QStringLiteral("02.50");
    logo.Draw();
    const QImage text = painted(box);
    // White only where the captions are: near the bottom and above a sixth.
    auto whiteIn = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < text.width(); ++x)
                if (text.pixelColor(x, y).lightness() > 200 &&
                    plain.pixelColor(x, y) != text.pixelColor(x, y))
                    ++n;
        return n;
    };
    EXPECT_GT(whiteIn(150, 213), 20);
    EXPECT_GT(whiteIn(0, 37), 10);
    EXPECT_EQ(whiteIn(214, 221), 0);
    const QString shot = testsupport::screenshotFolder() + QStringLiteral("/screenshots");
    QDir().mkpath(shot);
    QImage big = text.scaled(text.width() * 3, text.height() * 3);
    EXPECT_TRUE(big.save(shot + QStringLiteral("/caption_logo.png")));
}

} // namespace
