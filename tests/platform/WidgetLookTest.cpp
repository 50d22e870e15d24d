// How the console changes a widget's look while a show runs: the looks are
// made once and a change only repaints, and a control drawn under a style
// sheet makes the style cache its pictures once per look, not once per paint.
#include "support/StyleWatch.h"

#include "platform/WidgetLook.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QColor pixel(QWidget* w, int x, int y) {
    return w->grab().toImage().pixelColor(x, y);
}

// The style shades a bevel's face: red, however lightened.
bool reddish(const QColor& c) {
    return c.red() > 200 && c.red() - c.green() > 80 && c.red() - c.blue() > 80;
}

class WidgetLookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::installSteadyPaletteStyle();
        window.resize(300, 200);
        window.show();
        QApplication::processEvents();
    }
    QWidget window;
};

// Buttons drawn under style sheets that set a background with the style's own
// bevel (on the button, or inherited from an ancestor's sheet without a
// selector) and a background-coloured combo: a thousand paints each leave the
// cache as the first paints left it.
TEST_F(WidgetLookTest, ControlsUnderABackgroundSheetCacheTheirPicturesOnce) {
    auto* own = new QPushButton(QStringLiteral("own"), &window);
    own->setStyleSheet(QStringLiteral("background: rgb(255,0,0);"));
    own->setGeometry(0, 0, 90, 60);
    auto* strip = new QWidget(&window);
    strip->setStyleSheet(QStringLiteral("background:#404040"));
    strip->setGeometry(100, 0, 100, 70);
    auto* inherited = new QPushButton(QStringLiteral("<"), strip);
    inherited->setGeometry(5, 5, 80, 60);
    own->show();
    strip->show();
    testsupport::PixmapCacheWatch cache;
    for (QWidget* w : {static_cast<QWidget*>(own), static_cast<QWidget*>(inherited)})
        for (int i = 0; i < 5; ++i)
            w->repaint();
    const int warm = cache.usedKb();
    ASSERT_GT(warm, 0) << "the style caches its bevels";
    for (int i = 0; i < 1000; ++i) {
        own->repaint();
        inherited->repaint();
    }
    EXPECT_LE(cache.usedKb() - warm, 16);
    EXPECT_TRUE(reddish(pixel(own, 20, 10))) << "the sheet's background still shows";
}

// A button's looks: the style's bevel with the look's face, or a flat face in
// its frame; switching repaints without a style or palette change, an unknown
// look shows the button's own, and a new palette keeps the looks' own colours.
TEST_F(WidgetLookTest, ALookButtonSwitchesLooksByRepaintingOnly) {
    auto* b = new platform::LookButton(QStringLiteral("120 BPM"), &window);
    b->setGeometry(10, 10, 100, 60);
    b->show();
    const int red = b->addLook({QColor(255, 0, 0), {}, {}});
    const int framed = b->addLook({QColor(0x20, 0x20, 0x20), Qt::white, QColor(0, 0xFF, 0), 2});
    testsupport::RestyleCounter restyles;
    restyles.watch(b);
    const QColor own = pixel(b, 50, 12);
    testsupport::PixmapCacheWatch cache;
    int warm = 0;
    for (int i = 0; i < 1000; ++i) {
        b->setLook(i % 3 == 0 ? 0 : i % 3 == 1 ? red : framed);
        b->repaint();
        if (i == 5) warm = cache.usedKb();
    }
    EXPECT_GT(warm, 0) << "the bevelled looks are cached";
    EXPECT_LE(cache.usedKb() - warm, 16);
    EXPECT_EQ(restyles.styles[b], 0);
    EXPECT_EQ(restyles.palettes[b], 0);

    b->setLook(red);
    EXPECT_TRUE(reddish(pixel(b, 50, 12)));
    b->setLook(framed);
    EXPECT_EQ(pixel(b, 0, 0), QColor(0, 0xFF, 0));
    EXPECT_EQ(pixel(b, 1, 30), QColor(0, 0xFF, 0));
    EXPECT_EQ(pixel(b, 3, 3), QColor(0x20, 0x20, 0x20));
    b->setLook(99);
    EXPECT_EQ(b->look(), 0);
    EXPECT_EQ(pixel(b, 50, 12), own);

    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, Qt::blue);
    b->setPalette(p);
    b->setLook(red);
    const QImage shown = b->grab().toImage();
    bool blueText = false;
    for (int y = 0; y < shown.height() && !blueText; ++y)
        for (int x = 0; x < shown.width() && !blueText; ++x)
            blueText = shown.pixelColor(x, y).blue() > 200 && shown.pixelColor(x, y).red() < 100;
    EXPECT_TRUE(blueText) << "the red look keeps the button's new text colour";
    EXPECT_TRUE(reddish(pixel(b, 50, 12)));
}

// A fill under a label that draws no background: shown, changed, taken off,
// without restyling the label.
TEST_F(WidgetLookTest, ABackgroundFillShowsUnderTheLabelAndComesOff) {
    auto* l = new QLabel(QStringLiteral("New Button Area"), &window);
    l->setStyleSheet(QStringLiteral("color:#C0C0C0; font: bold 11pt Arial"));
    l->setGeometry(0, 100, 200, 60);
    l->show();
    testsupport::RestyleCounter restyles;
    restyles.watch(l);
    const QColor bare = pixel(l, 1, 1);
    platform::setBackgroundFill(l, QColor(0x30, 0x30, 0x30));
    EXPECT_EQ(pixel(l, 1, 1), QColor(0x30, 0x30, 0x30));
    platform::setBackgroundFill(l, QColor(0x40, 0x40, 0x40));
    EXPECT_EQ(platform::backgroundFill(l), QColor(0x40, 0x40, 0x40));
    EXPECT_EQ(pixel(l, 1, 1), QColor(0x40, 0x40, 0x40));
    platform::setBackgroundFill(l, QColor());
    EXPECT_EQ(pixel(l, 1, 1), bare);
    EXPECT_EQ(restyles.styles[l], 0);
    EXPECT_EQ(restyles.palettes[l], 0);
}

} // namespace

// The style shares one palette per set of colours, and each option still
// draws in its own colour group: a title bar behind another is filled with
// the inactive window colour even when the same colours were first drawn
// active.
TEST_F(WidgetLookTest, ASharedPaletteKeepsTheColourGroupItIsDrawnIn) {
    // Each title its own palette of the same colours, as two windows have.
    auto colours = [] {
        QPalette p;
        p.setColor(QPalette::Active, QPalette::Window, Qt::black);
        p.setColor(QPalette::Inactive, QPalette::Window, QColor(0x80, 0x80, 0x80));
        p.setColor(QPalette::Active, QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
        return p;
    };
    auto titleFill = [&](bool active) {
        QStyleOptionTitleBar o;
        o.initFrom(&window);
        o.palette = colours();
        o.palette.setCurrentColorGroup(active ? QPalette::Active : QPalette::Inactive);
        o.state = active ? QStyle::State_Active : QStyle::State_None;
        o.titleBarState = active ? int(QStyle::State_Active) : 0;
        o.titleBarFlags = Qt::SubWindow | Qt::WindowTitleHint;
        o.subControls = QStyle::SC_TitleBarLabel;
        o.rect = QRect(0, 0, 200, 22);
        QImage image(200, 22, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QApplication::style()->drawComplexControl(QStyle::CC_TitleBar, &o, &painter, &window);
        painter.end();
        return image.pixelColor(100, 11);
    };
    const QColor active = titleFill(true);
    const QColor inactive = titleFill(false);
    EXPECT_NE(active, inactive);
    EXPECT_GT(inactive.value(), 100) << "not the active group's black window colour";
}
