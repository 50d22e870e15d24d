/*
 * Checks the icon that stands for one fixture on the stage: its selection rules, frame colours,
 * labels, gobo, layout sizes, matrix mode and mouse presses. Most tests call a setter and read
 * back the icon's named parts, whose geometry is in twips, not pixels. Wing and highlight state
 * reaches the icon through two callbacks that SetUp ties to plain bools of the fixture. The last
 * two tests are about text: they draw the same strings with a plain QPainter and compare images,
 * one within a tolerance and the other to the pixel.
 */
#include "patch/FixtureIcon.h"

#include "platform/Error.h"
#include "platform/Twips.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FixtureIconTest : public testsupport::ProgramFolderTest {
  protected:
    FixtureIcon icon;
    bool wing = false;
    bool anyHighlighted = false;
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // The callbacks read the bools when they are called, so a test changes the answer by
        // assigning wing or anyHighlighted. Both capture the test object, which owns the icon.
        icon.controlWingAttached = [this] { return wing; };
        icon.anyFixturesHiglighted = [this] { return anyHighlighted; };
    }
    QString goboFile(const QString& name) {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::blue);
        // Checking the save here makes a failed write show as such and not as a gobo that would
        // not load.
        EXPECT_TRUE(img.save(file(name), "PNG"));
        return file(name);
    }
};

TEST_F(FixtureIconTest, ControlWingShowsOnlyHighlightedAmongSelected) {
    FixtureIcon other;
    // The copies read the same two bools, so both icons see one wing and one highlight state, and
    // their answers differ through their own flags.
    other.controlWingAttached = icon.controlWingAttached;
    other.anyFixturesHiglighted = icon.anyFixturesHiglighted;
    // Fixture 1 (icon) and fixture 2 (other) selected, only 2 wing-highlighted.
    other.setIsWingHighLight(true);
    anyHighlighted = true;
    icon.setIsSelected(true);
    other.setIsSelected(true);

    EXPECT_TRUE(icon.isSelected()) << "without the wing the plain flag counts";
    EXPECT_TRUE(other.isSelected());
    // Without a wing this is false although the icon's flag is set. With a wing attached it
    // returns that flag, while isSelected applies the highlight filter.
    EXPECT_FALSE(icon.isNewSelected());

    wing = true;
    EXPECT_FALSE(icon.isSelected());
    EXPECT_TRUE(other.isSelected());
    EXPECT_TRUE(icon.isNewSelected()) << "the raw flag while a wing is attached";

    // The any-highlight record is the icon's own until it is told again.
    icon.setIsAnyHighLight(false);
    // The wing is still attached and anyHighlighted is still true, so this answer comes from the
    // icon's own record: with nothing highlighted the filter drops out and the plain selection
    // counts again.
    EXPECT_TRUE(icon.isSelected());
}

TEST_F(FixtureIconTest, FrameColoursFollowTheLastStateSet) {
    // Colours hold red in the low byte, so 0x00FFFF is yellow and 0x80FFFF a paler yellow; 0 is a
    // black frame.
    EXPECT_EQ(icon.borderColour(), 0);
    icon.setSoloMode(true);
    EXPECT_EQ(icon.borderColour(), 0x00C000);
    // Solo mode sets frame and background alike, whereas the highlight calls below touch the frame
    // and leave this green in place.
    EXPECT_EQ(icon.backgroundColour(), 0x00C000);

    icon.setHighlightMode(true);
    EXPECT_EQ(icon.borderColour(), 0x00FFFF);
    EXPECT_TRUE(icon.getHighLight());

    // A second call meets a yellow frame already and changes nothing, even
    // the flag: a wing highlight over it then turning it off keeps it set.
    icon.setIsWingHighLight(true);
    EXPECT_EQ(icon.borderColour(), 0x80FFFF);
    // Switching the wing highlight off paints the frame black; it does not bring back the yellow
    // that was there before.
    icon.setIsWingHighLight(false);
    EXPECT_EQ(icon.borderColour(), 0);
    icon.setHighlightMode(false);
    EXPECT_TRUE(icon.getHighLight()) << "the border was black already, so the flag is not touched";
    EXPECT_EQ(icon.backgroundColour(), 0x00C000) << "solo background stays";
}

TEST_F(FixtureIconTest, IntensityLabelRoundsToWholePercent) {
    struct Case {
        int16_t level;
        // The levels run from 0 to 255. 229 / 255 is 89.8 percent and must read 90, which
        // truncation would miss; 1 / 255 is 0.39 percent and reads 0, and 3 / 255 is 1.18 percent
        // and reads 1.
        const char* text;
    } cases[] = {{128, "50%"}, {255, "100%"}, {0, "0%"}, {1, "0%"}, {3, "1%"}, {229, "90%"}};
    EXPECT_FALSE(icon.hasDimmer);
    for (const Case& c : cases) {
        icon.changeDimmerValue(c.level);
        EXPECT_EQ(icon.part("lblIntensity").text, QString::fromLatin1(c.text)) << c.level;
    }
    EXPECT_TRUE(icon.hasDimmer);
    EXPECT_TRUE(icon.part("lblIntensity").visible);
}

TEST_F(FixtureIconTest, ColourAsTextMustBeANumber) {
    // Text is accepted when it holds a number, and the spaces around it do not matter; 65280 is
    // 0x00FF00, pure green.
    icon.changeColor(QStringLiteral(" 65280 "));
    EXPECT_EQ(icon.GetColor().toInt(), 65280);
    try {
        icon.changeColor(QStringLiteral("Red"));
        FAIL() << "a colour word is no colour";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::ErrTypeMismatch);
    }
    // The conversion has to fail before the colour is stored, so the last good value survives the
    // error.
    EXPECT_EQ(icon.GetColor().toInt(), 65280);
}

TEST_F(FixtureIconTest, GoboShowsOnlyWhileShutterOpen) {
    QString gobo = goboFile("gobo1.png");
    icon.changeGobo(gobo);
    EXPECT_TRUE(icon.hasGoboPicture());
    EXPECT_FALSE(icon.part("imgGobo").visible) << "all flags start false, the shutter too";

    // The picture was loaded while the shutter was closed, so opening it just has to show it; no
    // second changeGobo is needed.
    icon.setShutterState(true);
    EXPECT_TRUE(icon.part("imgGobo").visible);
    icon.setShutterState(false);
    EXPECT_FALSE(icon.part("imgGobo").visible);
    EXPECT_TRUE(icon.part("lblColor").visible) << "closing keeps the swatch";

    icon.setShutterState(true);
    icon.changeGobo(file("missing.png"));
    EXPECT_FALSE(icon.hasGoboPicture());
    EXPECT_FALSE(icon.part("imgGobo").visible) << "no file clears and hides, shutter open or not";
}

TEST_F(FixtureIconTest, NameAndIconPicture) {
    icon.setFixtureName(QStringLiteral("Spot"), QStringLiteral("12"));
    EXPECT_EQ(icon.myFixtureName, QStringLiteral("Spot"));
    // The label puts the number first and joins it with a dash, while myFixtureName keeps the bare
    // name.
    EXPECT_EQ(icon.part("LblFixtureName").text, QStringLiteral("12-Spot"));
    EXPECT_TRUE(icon.hasIconPicture()) << "a built-in picture until one is set";
    // A missing icon file leaves a picture in place, unlike a missing gobo file, which clears the
    // gobo.
    icon.setFixtureIcon(file("none.bmp"));
    EXPECT_TRUE(icon.hasIconPicture());
}

TEST_F(FixtureIconTest, SmallLayoutBelowHalfSize) {
    // Below 0.5 the icon changes to a compact layout: the fixture picture and the frame are
    // hidden, both labels go to 7 points, and the name stays visible.
    icon.changesize(0.4f, 0.4f);
    EXPECT_EQ(icon.Height(), 498);
    EXPECT_EQ(icon.Width(), 508);
    EXPECT_FALSE(icon.part("imgFixtureIcon").visible);
    EXPECT_FALSE(icon.part("Shape1").visible);
    EXPECT_EQ(icon.part("lblIntensity").fontSize, 7.0f);
    EXPECT_EQ(icon.part("LblFixtureName").fontSize, 7.0f);
    EXPECT_TRUE(icon.part("LblFixtureName").visible);
    EXPECT_EQ(icon.part("lblColor").height, 498 - 270);
    EXPECT_EQ(icon.part("lblColor").width, 488);
    EXPECT_EQ(icon.part("lblIntensity").top, 75);
    EXPECT_EQ(icon.part("LblFixtureName").top, 270 + 465 + 20) << "uses the gobo height from before";
}

TEST_F(FixtureIconTest, LargeLayoutScalesEveryPart) {
    icon.changesize(1.5f, 1.5f);
    const auto& frame = icon.part("Shape1");
    EXPECT_EQ(frame.left, 22); // 15 x 1.5 = 22.5, half to even
    // 1245 x 1.5 = 1867.5 goes up to the even 1868, while 22.5 above goes down to the even 22.
    // Together the two values pin the rounding mode, which plain rounding up at the half would not
    // satisfy.
    EXPECT_EQ(frame.width, 1868);
    EXPECT_EQ(icon.theWidth, 1868);
    EXPECT_EQ(icon.theHeigth, nearbyint(915 * 1.5));
    EXPECT_EQ(icon.part("lblIntensity").fontSize, 10.0f);
    for (const auto& p : icon.parts())
        EXPECT_TRUE(p.visible) << p.name.toStdString();
    EXPECT_GT(icon.Width(), icon.theWidth);

    // The same factors again do nothing; one equal factor is enough.
    auto before = icon.part("Shape1").width;
    // Just the height factor differs from the last call, and the layout is still skipped: a resize
    // takes effect when both factors have changed.
    icon.changesize(1.5f, 2.0f);
    EXPECT_EQ(icon.part("Shape1").width, before);

    // Between 0.5 and 1 fonts keep their last size.
    icon.changesize(0.8f, 0.8f);
    EXPECT_EQ(icon.part("lblIntensity").fontSize, 10.0f);
    // The geometry does follow the factor in this range, to 1245 x 0.8 = 996, although the fonts
    // stay at 10 points.
    EXPECT_EQ(icon.part("Shape1").width, nearbyint(1245 * 0.8));
}

TEST_F(FixtureIconTest, MatrixPixelModeIgnoresTheSimulation) {
    // The mode has to be entered first, because it is what makes the setters below do nothing.
    icon.placeInMatrixPixelMode(100, 100);
    EXPECT_FALSE(icon.part("LblFixtureName").visible);
    EXPECT_FALSE(icon.part("imgFixtureIcon").visible);
    icon.changeColor(255);
    icon.changeDimmerValue(200);
    icon.setShutterState(true);
    icon.changeGobo(goboFile("g.png"));
    icon.changesize(0.4f, 0.4f);
    EXPECT_EQ(icon.GetColor().toInt(), 0xFFFFFF);
    EXPECT_FALSE(icon.hasDimmer);
    EXPECT_FALSE(icon.shutterOpen());
    EXPECT_FALSE(icon.hasGoboPicture());
    // An ordinary icon would be 498 high after changesize(0.4f, 0.4f); here the height from the
    // pixel mode stands.
    EXPECT_EQ(icon.Height(), 960);
}

TEST_F(FixtureIconTest, FontSizeHelpers) {
    EXPECT_EQ(icon.SetFontSize(), 8);
    // The fraction is cut, not rounded: 6.75 gives 6.
    EXPECT_EQ(icon.SetFontSizeNew(6.75f), 6);
    // Both helpers depend on x_size and return 0 at 0.9, whatever size is passed in.
    icon.x_size = 0.9;
    EXPECT_EQ(icon.SetFontSize(), 0);
    EXPECT_EQ(icon.SetFontSizeNew(6.75f), 0);
}

TEST_F(FixtureIconTest, NameLabelTakesThePressWhileEnabled) {
    icon.setEnabled(true);
    icon.setVisible(true);
    int downs = 0, ups = 0;
    QObject::connect(&icon, &FixtureIcon::fixtureMouseDown, [&](int16_t b, int16_t s) {
        EXPECT_EQ(b, 1);
        EXPECT_EQ(s, 1);
        ++downs;
    });
    QObject::connect(&icon, &FixtureIcon::fixtureMouseUp, [&](int16_t) { ++ups; });
    // Set before the press, because the name label is expected to take on this colour when it is
    // pressed.
    icon.BackColor = 0x123456;
    const auto& n = icon.part("LblFixtureName");
    // Parts are measured in twips but mouse events in pixels, so the centre of the label is
    // converted before it is used.
    QPoint onLabel(platform::twipsToPixels(n.left + n.width / 2),
                   platform::twipsToPixels(n.top + n.height / 2));
    QTest::mousePress(&icon, Qt::LeftButton, Qt::ShiftModifier, onLabel);
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(icon.isSelected());
    EXPECT_TRUE(icon.isMoving);
    EXPECT_EQ(icon.nameLabelColour(), 0x123456);
    QTest::mouseRelease(&icon, Qt::LeftButton, Qt::ShiftModifier, onLabel);
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(icon.isMoving);
}

} // namespace

// Grabs the icon and compares the number and dash at the start of the name label with the same
// characters drawn here. A name that fits is centred, and one that is too wide starts at the left
// edge, so that the cut falls on its end and the number stays readable. Which case applies is
// measured with the font, not assumed.
TEST_F(FixtureIconTest, ALongNameKeepsTheFixtureNumberVisible) {
    struct Case {
        const char* name;
        const char* number;
        const char* shot;
    };
    for (const Case& c :
         {Case{"no LED RGBW", "12", "icon_long_name.png"}, Case{"Par", "3", "icon_short_name.png"}}) {
        SCOPED_TRACE(c.name);
        icon.setFixtureName(QLatin1String(c.name), QLatin1String(c.number));
        const QImage shot = icon.grab().toImage();
        shot.save(testsupport::screenshotFolder() + QLatin1Char('/') + QLatin1String(c.shot));
        // The label as drawn, against the number and dash drawn at its left edge.
        const FixtureIcon::Part& label = icon.part(QStringLiteral("LblFixtureName"));
        // Dividing twips by twips per pixel gives the label's place in the grabbed image; the
        // fractions are kept for the painter.
        const double tpp = platform::screenTwipsPerPixelX();
        const QRectF area(label.left / tpp, label.top / tpp, label.width / tpp, label.height / tpp);
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(label.fontSize);
        f.setBold(true);
        const QString lead = QLatin1String(c.number) + QLatin1Char('-');
        const bool fits = QFontMetricsF(f).horizontalAdvance(label.text) <= area.width();
        QImage expected(shot.size(), shot.format());
        expected.fill(Qt::black);
        {
            QPainter g(&expected);
            g.fillRect(area, QColor(255, 128, 0));
            g.setFont(f);
            g.setPen(Qt::black);
            QRectF at = area;
            // Moves the left edge to where the centred full text begins, because just its first
            // characters are drawn. In a label 60 wide with text 20 wide that is 30 - 10 = 20 from
            // the left.
            if (fits) at.setLeft(area.center().x() - QFontMetricsF(f).horizontalAdvance(label.text) / 2);
            g.drawText(at, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, lead);
        }
        // The compared strip starts at the same place as the text, one pixel in, and ends just
        // short of the dash's right edge, so that neighbouring letters stay out of it.
        const int from =
            int(area.left() +
                (fits ? (area.width() - QFontMetricsF(f).horizontalAdvance(label.text)) / 2 : 0)) +
            1;
        const int to = from + int(QFontMetricsF(f).horizontalAdvance(lead)) - 2;
        // Anti-aliased edges may differ; misplaced glyphs differ everywhere.
        int differing = 0, compared = 0;
        for (int y = int(area.top()) + 1; y < int(area.bottom()) - 1; ++y)
            for (int x = from; x < to; ++x, ++compared) {
                const QColor a = shot.pixelColor(x, y), b = expected.pixelColor(x, y);
                if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                        std::abs(a.blue() - b.blue()) >
                    200)
                    ++differing;
            }
        // Fewer than a fifth of the pixels may differ. The strict comparison also fails when
        // nothing was compared, since 0 is not less than 0.
        EXPECT_LT(differing * 5, compared)
            << "the number is drawn whole: " << differing << " of " << compared;
    }
}

namespace {

// The labels' texts, laid out once and drawn again, are the painter's own
// single lines to the pixel: every percent centred, and a name at the left,
// at the labels' sizes and at sizes whose line no longer fits (and is cut to
// the label), at the plot's view scales, on a place that does not start on
// a pixel.
TEST(FixtureIconText, ALaidOutLineIsThePaintersOwnToThePixel) {
    const QRectF r(44, 31.3, 38, 11);
    int compared = 0;
    for (const double points : {6.75, 7.0, 4.0, 9.0})
        for (const double scale : {1.0, 0.6, 0.45, 0.8123, 1.7})
            for (int percent = 0; percent <= 101; ++percent) {
                // 101 stands for a name too long for its place, at the left.
                const bool name = percent == 101;
                const QString text =
                    name ? QStringLiteral("12-Wash Left") : QString::number(percent) + QLatin1Char('%');
                const Qt::Alignment alignment = name ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
                QFont font(QStringLiteral("Arial"));
                font.setPointSizeF(points);
                font.setBold(name);
                QPixmap painters(90, 70), ours(90, 70);
                painters.fill(Qt::red);
                ours.fill(Qt::red);
                for (QPixmap* p : {&painters, &ours}) {
                    QPainter g(p);
                    // Hint, scale and pen are the same for both pixmaps, so a difference can come
                    // from nothing but the way the text is drawn.
                    g.setRenderHint(QPainter::TextAntialiasing);
                    g.scale(scale, scale);
                    g.setPen(QColor(0, 255, 255));
                    if (p == &painters) {
                        g.setFont(font);
                        g.drawText(r, int(alignment) | Qt::TextSingleLine, text);
                    } else if (name) {
                        // The layout is given the pixmap it will be drawn on, because a size in
                        // points turns into pixels through the resolution of the device.
                        fixtureicon::drawLine(g, r, alignment, *fixtureicon::layOutLine(text, font, p));
                    } else {
                        fixtureicon::drawCentredLine(g, r, text, font);
                    }
                    // The painter is left as it was: no cut stays.
                    EXPECT_FALSE(g.hasClipping());
                }
                ASSERT_EQ(ours.toImage(), painters.toImage())
                    << points << " pt at " << scale << ": " << text.toStdString();
                ++compared;
            }
    // Four sizes, five scales and 102 texts make 2040 comparisons; the count shows that the loops
    // ran in full.
    EXPECT_EQ(compared, 4 * 5 * 102);
}

} // namespace
