/*
 * Drives the stage plot widget the way a user and the rest of the program do, with mouse events,
 * page keys, typed commands, menu entries and timer ticks, and checks where icons land, what they
 * show, what gets selected and what is stored. StagePlotTest builds a fresh plot per test over a
 * reset show, and two derived classes add a gobo picture with known levels and a small pixel
 * matrix. Data runs both ways: patched positions and channel levels reach the icons through a
 * layout or a tick, while drags and commands write back to the ZLC1 state that the tests share. A
 * show must therefore be patched first, laid out second and clicked or ticked last. Stored
 * positions are in twips with X as the vertical direction, whereas the mouse helpers take pixels.
 */
#include "patch/fixture.h"

#include "StageShow.h"
#include "core/Main.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/StagePlot.h"
#include "patch/StagePlotSeams.h"
#include "platform/Colour.h"
#include "platform/Twips.h"
#include "support/OnScreen.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

namespace {

using platform::Prompt;

// Base for the plot tests: a temporary program folder, an emptied show with one light class, and a
// plot that is created anew for each test. The tests read the protected members directly, so a
// changed default here moves the numbers they expect.
class StagePlotTest : public testsupport::ProgramFolderTest {
  protected:
    // Holds the replaceable calls into the rest of the program. Tests overwrite single entries of
    // guard.calls to count or fake what the plot asks for.
    stageshow::SeamsGuard guard;
    std::unique_ptr<fixture> w;
    // Stands in for the program's control wing switch. The two lambdas set in SetUp read and write
    // it, so a test can see that the plot turned the mode on.
    bool wing = false;

    // The show state is global, so it is emptied and given its light class before the plot exists,
    // and the wing calls are in place before the plot's constructor runs. The size, 8790 by 6300
    // twips, is the base of the fractions and row counts expected further down.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        stageshow::resetState();
        stageshow::makeSpotClass();
        auto& calls = guard.calls;
        calls.quillonControlWing = [this] { return wing; };
        calls.setQuillonControlWing = [this](bool on) { wing = on; };
        w = std::make_unique<fixture>();
        w->resize(px(8790), px(6300));
    }
    // Destroys the plot before the global show is reset, so that it does not outlive the state its
    // icons were laid out from. The base class comes last, mirroring SetUp.
    void TearDown() override {
        w.reset();
        stageshow::resetState();
        ProgramFolderTest::TearDown();
    }
    // Test positions are written in twips, but Qt events and images use pixels. A trip through px
    // and tw rounds to whole pixels, which is why some positions below are compared with a
    // tolerance.
    static int px(double twips) { return platform::twipsToPixels(twips); }
    static int tw(int pixels) { return platform::pixelsToTwips(pixels); }

    // Fixtures in a grid of rows 2000 twips apart and columns 2000 apart,
    // three to a row, on the default layer.
    void patchGrid(int count) {
        // The row goes into the stored X, which is the vertical position, and the column into Y.
        // Fixture 5 gives (5 - 1) / 3 = 1 and (5 - 1) % 3 = 1, so it is stored at 2500, 2500.
        for (int f = 1; f <= count; ++f)
            stageshow::patchSpot(f, QString(), 500 + ((f - 1) / 3) * 2000, 500 + ((f - 1) % 3) * 2000);
        // Patching alone creates no placed icons; this call brings the icons in line with the
        // patch. Until it has run, setFixturePosition leaves everything where it is.
        w->layoutIcons(1);
    }
    // Reads the icon's present place at each call, so after a drag or a resize it gives the new
    // centre. Half sizes are taken in twips before the conversion to pixels.
    QPoint centre(long f) const {
        const FixtureIcon& ic = w->icon(f);
        return QPoint(px(ic.Left() + ic.Width() / 2), px(ic.Top() + ic.Height() / 2));
    }
    // Collects the selected icons by number. Icons count from 1 and iconCount() is one more than
    // the number of fixtures (3 for two fixtures), hence the strict upper bound.
    std::set<long> selected() const {
        std::set<long> s;
        for (long f = 1; f < w->iconCount(); ++f)
            if (w->icon(f).isSelected()) s.insert(f);
        return s;
    }
    void click(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseClick(w.get(), b, mods, p);
    }
    void press(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::mousePress(w.get(), Qt::LeftButton, mods, p);
    }
    // Builds the move by hand so that it says what Qt reports while a button is held: no button
    // caused the event, but the left one is in the held set. sendEvent delivers it at once, so the
    // plot has handled the move when the call returns.
    void drag(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton,
                      mods);
        QApplication::sendEvent(w.get(), &e);
    }
    void release(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::mouseRelease(w.get(), Qt::LeftButton, mods, p);
    }
    // Calls the timer's handler directly, without the manual clock. The timer need not be enabled
    // for this; tests about holding the button enable it and advance the clock instead.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i)
            w->Simulation_timer_Timer();
    }
};

// Fixture 5 is stored at 2500, 2500 and appears at Top 2550 because the layout puts icons 50 twips
// below their stored height; Left has no such offset. An icon is visible only while its own layer
// is shown.
TEST_F(StagePlotTest, IconsArePlacedOnTheirLayers) {
    patchGrid(5);
    stageshow::patchSpot(6, QStringLiteral("Truss"), 800, 900);
    w->layoutIcons(1);
    EXPECT_EQ(w->currentFixtureLayer, QStringLiteral("View 1"));
    EXPECT_EQ(w->icon(1).Top(), 550);
    EXPECT_EQ(w->icon(1).Left(), 500);
    EXPECT_EQ(w->icon(5).Top(), 2550);
    EXPECT_EQ(w->icon(5).Left(), 2500);
    EXPECT_FALSE(w->icon(6).Visible());

    w->changeFixtureLayer(QStringLiteral("Truss"));
    EXPECT_TRUE(w->icon(6).Visible());
    EXPECT_EQ(w->icon(6).Top(), 850);
    for (long f = 1; f <= 5; ++f)
        EXPECT_FALSE(w->icon(f).Visible()) << f;

    // While the patch is not laid out yet nothing is placed.
    w->icon(6).move(0, 0);
    // Fixture 7 is patched without a layoutIcons call, so patch and icons disagree. Positioning
    // must then do nothing, and icon 6 stays at the 0 it was moved to rather than going back to
    // 850.
    stageshow::patchSpot(7, QStringLiteral("Truss"));
    w->setFixturePosition();
    EXPECT_EQ(w->icon(6).Top(), 0);
}

// A plain click replaces the selection, Shift toggles the clicked icon and Ctrl adds it. The order
// of the clicks matters, since each expectation builds on the selection left by the click before.
TEST_F(StagePlotTest, ClickShiftAndCtrlSelect) {
    patchGrid(5);
    click(centre(1));
    EXPECT_EQ(selected(), (std::set<long>{1}));
    click(centre(2));
    EXPECT_EQ(selected(), (std::set<long>{2}));
    click(centre(3), Qt::ShiftModifier);
    EXPECT_EQ(selected(), (std::set<long>{2, 3}));
    click(centre(2), Qt::ShiftModifier);
    EXPECT_EQ(selected(), (std::set<long>{3}));
    click(centre(1), Qt::ControlModifier);
    EXPECT_EQ(selected(), (std::set<long>{1, 3}));
    EXPECT_EQ(w->returnFixtureSelectList(), QStringLiteral(" 1, 3,"));
    // The name label shows the selection: 255 is red, as the lowest byte holds red, and 16777215
    // is white. The list text begins with a space and ends with a comma even for the last entry.
    EXPECT_EQ(w->icon(1).nameLabelColour(), 255);
    EXPECT_EQ(w->icon(2).nameLabelColour(), 16777215);

    click(QPoint(3, 3), Qt::ControlModifier);
    EXPECT_EQ(selected(), (std::set<long>{1, 3})) << "Ctrl on empty space keeps the selection";
    click(QPoint(3, 3));
    EXPECT_TRUE(selected().empty());
    // With nothing selected both the count and the first fixture are 0, which cannot be mistaken
    // for a fixture since numbering starts at 1.
    EXPECT_EQ(w->returnSelectCount(), 0);
    EXPECT_EQ(w->returnFirstFixture(), 0);
}

TEST_F(StagePlotTest, EdgesAndOverlapsOfTheHitTest) {
    patchGrid(2);
    // Moves fixture 2 to a stored Y of 900, 400 twips right of fixture 1. A point 600 into icon 1
    // is then 200 into icon 2, so both are under it and the hit test has to choose.
    ZLC1::fixtureIconY(2) = 900; // overlaps fixture 1
    w->setFixturePosition();
    const FixtureIcon& one = w->icon(1);
    EXPECT_EQ(w->fixtureAtPoint(one.Left() + 600, one.Top() + 100), 2) << "the higher number wins";
    EXPECT_EQ(w->fixtureAtPoint(one.Left() + 45, one.Top() + 30), 1) << "a drawn part's edges count";
    // One twip left of the box belongs to no icon, and 0 is the answer for empty space.
    EXPECT_EQ(w->fixtureAtPoint(one.Left() - 1, one.Top()), 0);
}

// The margin of an icon's box is only its dark background: between two rows
// a press starts a rubber band instead of grabbing the upper icon.
TEST_F(StagePlotTest, APressBetweenRowsOfIconsStartsARubberBand) {
    stageshow::patchSpot(1, QString(), 500, 500);
    stageshow::patchSpot(2, QString(), 1500, 500);
    w->layoutIcons(1);
    FixtureIcon& one = w->icon(1);
    const FixtureIcon& two = w->icon(2);
    const FixtureIcon::Part& name = one.part(QStringLiteral("LblFixtureName"));
    const int labelBottom = one.Top() + name.top + name.height;
    // Icon 1 starts at 550 and its box is 960 high, so it ends at 1510, while icon 2 starts at
    // 1550. The height 1485 is thus still in the upper box, yet below everything drawn there. The
    // asserts that follow keep this true if the parts are resized.
    const int gap = 1485; // below the upper label, inside the upper box
    ASSERT_LT(labelBottom, gap);
    ASSERT_LT(gap, one.Top() + one.Height());
    ASSERT_LT(gap, two.Top());
    struct Case {
        int x, y;
        long hit;
        const char* where;
    };
    for (const Case& c : std::vector<Case>{
             {one.Left() + 300, one.Top() + 300, 1, "the picture"},
             {one.Left() + 600, labelBottom - 10, 1, "the name label"},
             {one.Left() + 1000, one.Top() + 100, 1, "the colour swatch"},
             {one.Left() + 5, one.Top() + 300, 0, "the box's left margin"},
             {one.Left() + 600, gap, 0, "between the rows, in the upper box"},
             {one.Left() + 600, two.Top() + 10, 0, "the lower box's top margin"},
             {one.Left() + 600, two.Top() + 100, 2, "the lower picture"},
         }) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(w->fixtureAtPoint(float(c.x), float(c.y)), c.hit);
    }
    // A frame in a colour of its own is drawn, and hit.
    one.setIsWingHighLight(true);
    EXPECT_EQ(w->fixtureAtPoint(float(one.Left() + 20), float(one.Top() + 300)), 1);
    one.setIsWingHighLight(false);

    // Presses in that gap and moves away. If the press had taken hold of the upper icon it would
    // be selected and there would be no band, so the two checks tell the cases apart.
    const QPoint from(px(one.Left() + 600), px(gap));
    press(from);
    EXPECT_FALSE(one.isSelected());
    drag(from + QPoint(px(1500), px(900)));
    EXPECT_FALSE(w->rubberBand().isNull());
    release(from + QPoint(px(1500), px(900)));
    EXPECT_EQ(one.Top(), 550) << "the upper icon stays in its row";
}

TEST_F(StagePlotTest, RubberBandSelectsAndKeepsTheGroupForADrag) {
    patchGrid(5);
    // Down and right from the corner over fixtures 1 and 2.
    QPoint corner(2, 2);
    // The band runs to 2600 across and 700 down. Going down and right it takes icons whose top
    // left corner is inside: 1 at (500, 550) and 2 at (2500, 550), but not 3 at 4500 across or 4
    // at 2550 down.
    press(corner);
    drag(QPoint(px(2600), px(700)));
    EXPECT_FALSE(w->rubberBand().isNull());
    release(QPoint(px(2600), px(700)));
    EXPECT_EQ(selected(), (std::set<long>{1, 2}));
    EXPECT_TRUE(w->isMultiSelected());
    EXPECT_TRUE(w->rubberBand().isNull()) << "the band is cleared on release";

    // After a band the group stays marked as multi-selected, so a plain click on one member does
    // not reduce it to that member; otherwise the press that begins a group drag would break up
    // the group.
    click(centre(1));
    EXPECT_EQ(selected(), (std::set<long>{1, 2})) << "a plain click inside a banded group keeps it";

    // A click on empty space ends both the selection and the multi-selected state, which the steps
    // below need as their starting point.
    click(corner);
    EXPECT_TRUE(selected().empty());
    EXPECT_FALSE(w->isMultiSelected());

    // Ctrl-band adds to what was selected; a plain band replaces it.
    click(centre(5));
    press(corner, Qt::ControlModifier);
    drag(QPoint(px(2600), px(700)), Qt::ControlModifier);
    release(QPoint(px(2600), px(700)), Qt::ControlModifier);
    EXPECT_EQ(selected(), (std::set<long>{1, 2, 5}));
    // This band is narrow and tall, 700 across and 2700 down, so it holds the first column only:
    // fixtures 1 and 4. Without Ctrl, fixtures 2 and 5 from the earlier selection drop out.
    press(corner);
    drag(QPoint(px(700), px(2700)));
    release(QPoint(px(700), px(2700)));
    EXPECT_EQ(selected(), (std::set<long>{1, 4}));
}

// An icon may follow the mouse only after the button has been held for five ticks, so a hasty
// click cannot shift a layout. The test checks both sides of that limit and then the way back from
// screen to stored positions.
TEST_F(StagePlotTest, DragStartsAfterFiveTicksAndStoresUnscaledPositions) {
    patchGrid(5);
    // Held ticks are counted by the simulation timer. Without enabling it, advancing the manual
    // clock would leave the count at 0 and no drag would begin.
    w->Simulation_timer.setEnabled(true);
    QPoint from = centre(1);
    QPoint to = from + QPoint(px(1500), px(900));

    press(from);
    drag(to);
    release(to);
    EXPECT_EQ(ZLC1::fixtureIconX(1), 500) << "a quick press never moves an icon";
    EXPECT_EQ(ZLC1::fixtureIconY(1), 500);

    press(from);
    // The timer fires once for each 65 on the manual clock, so this gives exactly four ticks, one
    // short of the limit.
    platform::ManualTime::advance(4 * 65);
    EXPECT_EQ(w->heldTicks(), 4);
    drag(to);
    EXPECT_EQ(w->icon(1).Left(), 500) << "four ticks are not enough";
    platform::ManualTime::advance(65);
    drag(to);
    release(to);
    EXPECT_TRUE(ZLC1::showChanged);
    // The mouse went 1500 right and 900 down, so Y becomes 500 + 1500 = 2000 and X becomes 500 +
    // 900 = 1400. The tolerance takes up the rounding to whole pixels.
    EXPECT_NEAR(ZLC1::fixtureIconY(1), 2000, 15);
    EXPECT_NEAR(ZLC1::fixtureIconX(1), 1400, 15);
    // The release sets the count back to 0, so the next press has to be held for its own five
    // ticks.
    EXPECT_EQ(w->heldTicks(), 0);

    // Shrunk layout: the stored position is the unscaled one, and placing
    // again puts the icon where it was dropped.
    w->resize(px(8790), px(3000));
    w->setFixturePosition(); // a hidden window gets its resize event only when shown
    ASSERT_LT(w->getScaledTop(), 1.0f);
    // Taken before the press, in screen twips: the icon should end up 600 lower on the screen,
    // whatever the scale.
    int droppedTop = w->icon(2).Top() + 600;
    press(centre(2));
    platform::ManualTime::advance(5 * 65);
    drag(centre(2) + QPoint(0, px(600)));
    // centre(2) is worked out again here, so the release falls on the icon's place after the move,
    // while the line before aimed from its place before it.
    release(centre(2));
    // Moving 600 on a screen scaled below 1 is more than 600 in stored terms. At a scale of 0.75,
    // for example, it would be 800. Storing the screen distance itself would make the icon jump
    // back at the next layout.
    EXPECT_GT(ZLC1::fixtureIconX(2), 500 + 600) << "stored before scaling";
    EXPECT_NEAR(w->icon(2).Top(), droppedTop, 15);
}

// Ten ticks are twice what a drag needs, so only the user mode can be holding the icon in place.
// Selecting by click still works in this mode.
TEST_F(StagePlotTest, UserOnlyModeNeverDrags) {
    patchGrid(2);
    guard.calls.userMode = [] { return QStringLiteral("User Only"); };
    w->Simulation_timer.setEnabled(true);
    press(centre(1));
    platform::ManualTime::advance(10 * 65);
    drag(centre(1) + QPoint(40, 40));
    release(centre(1) + QPoint(40, 40));
    EXPECT_EQ(ZLC1::fixtureIconY(1), 500);
    EXPECT_EQ(selected(), (std::set<long>{1}));
}

TEST_F(StagePlotTest, RightClickOpensTheMenus) {
    patchGrid(3);
    int fixtureMenus = 0, groupMenus = 0;
    // Copied inside the menu callback because the selection differs once the click is over: {1, 2,
    // 3} while the menu is open, {3} afterwards. Checking only after the click would miss what the
    // menu acted on.
    std::set<long> seenInMenu;
    guard.calls.popupFixtureMenu = [&](bool pixel) {
        EXPECT_FALSE(pixel);
        ++fixtureMenus;
        seenInMenu = selected();
    };
    guard.calls.popupGroupMenu = [&] { ++groupMenus; };
    click(centre(1));
    click(centre(2), Qt::ShiftModifier);
    click(centre(3), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(fixtureMenus, 1);
    EXPECT_EQ(seenInMenu, (std::set<long>{1, 2, 3})) << "the menu acts on the selection of that moment";
    EXPECT_EQ(selected(), (std::set<long>{3}));
    EXPECT_EQ(ZLC1::currentFixtureNumber, 3);

    // A right click on empty space opens the group menu instead, and the fixture menu's counter is
    // not involved.
    click(QPoint(2, 2), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(groupMenus, 1);
}

// Other windows use the mouse handlers as plain functions: a lone Form_MouseUp publishes the
// present selection, and a Form_MouseDown at 0, 0 followed by Form_MouseUp clears it and publishes
// that.
TEST_F(StagePlotTest, SyntheticClickClearsAndPublishes) {
    patchGrid(3);
    QString strobe, chase;
    std::set<long> listRows;
    guard.calls.setStrobeCaptions = [&](const QString& s, const QString& c) {
        strobe = s;
        chase = c;
    };
    // Keeps a copy of the fixture list's selected rows. Rows count from 0 and fixtures from 1, so
    // fixtures 2 and 3 are expected as rows 1 and 2.
    guard.calls.fixtureListSetSelected = [&](long row, bool on) {
        if (on)
            listRows.insert(row);
        else
            listRows.erase(row);
    };
    // Another window selects on the icons and publishes.
    w->setIconSelected(2, true);
    w->setIconSelected(3, true);
    w->Form_MouseUp(1, 0, 0, 0);
    EXPECT_EQ(strobe, QStringLiteral("Strobe Selected"));
    EXPECT_EQ(chase, QStringLiteral("Chase Selected"));
    EXPECT_EQ(listRows, (std::set<long>{1, 2}));
    EXPECT_EQ(ZLC1::currentFixtureNumber, 2) << "the lowest selected is current";
    EXPECT_EQ(w->returnFixtureSelectList(), QStringLiteral(" 2, 3,"));

    w->Form_MouseDown(1, 0, 0, 0);
    w->Form_MouseUp(1, 0, 0, 0);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(strobe, QStringLiteral("Strobe All"));
    EXPECT_EQ(chase, QStringLiteral("Chase All"));
    EXPECT_TRUE(listRows.empty());
}

TEST_F(StagePlotTest, PageKeysWalkTheHighlightThroughTheSelection) {
    patchGrid(7);
    // Shift toggles each icon into the selection, so the set is built up one by one from an empty
    // start. The assert stops the test if that failed, as the walk below depends on exactly these
    // three.
    for (long f : {2, 5, 7})
        click(centre(f), Qt::ShiftModifier);
    ASSERT_EQ(selected(), (std::set<long>{2, 5, 7}));
    auto highlighted = [this] {
        std::set<long> s;
        for (long f = 1; f <= 7; ++f)
            if (w->icon(f).isWingHighLight()) s.insert(f);
        return s;
    };
    QTest::keyClick(w.get(), Qt::Key_PageDown);
    EXPECT_TRUE(wing) << "the page keys switch the control wing mode on";
    EXPECT_EQ(highlighted(), std::set<long>{2});
    // The highlighted fixture is driven to full with its shutter channel at 15, while the others
    // in the selection stay dark, so that one lamp can be picked out on stage.
    EXPECT_EQ(ZLC1::dmxValues(ZLC1::fixtureDimmerChannel(2)), 255) << "the highlighted fixture at full";
    EXPECT_EQ(ZLC1::dmxValues(ZLC1::fixtureShutterChannel(2)), 15);
    EXPECT_EQ(ZLC1::dmxValues(ZLC1::fixtureDimmerChannel(5)), 0);
    EXPECT_TRUE(w->callchange);

    QTest::keyClick(w.get(), Qt::Key_PageDown);
    EXPECT_EQ(highlighted(), std::set<long>{5});
    // While one fixture is highlighted, the selection others read is narrowed to it: the list
    // names 5 alone and the count is 1, though three icons were chosen.
    EXPECT_EQ(w->returnFixtureSelectList(), QStringLiteral(" 5,"));
    EXPECT_EQ(w->returnSelectCount(), 1);
    EXPECT_EQ(ZLC1::dmxValues(ZLC1::fixtureDimmerChannel(2)), 0);
    EXPECT_EQ(ZLC1::dmxValues(ZLC1::fixtureDimmerChannel(5)), 255);

    QTest::keyClick(w.get(), Qt::Key_PageDown);
    EXPECT_EQ(highlighted(), std::set<long>{7});
    QTest::keyClick(w.get(), Qt::Key_PageDown);
    // The step past the last fixture is a resting state with no highlight and the full selection
    // back. One more PageDown starts again at the first, so the walk goes 2, 5, 7, none, 2.
    EXPECT_TRUE(highlighted().empty()) << "past the last one the highlight ends";
    EXPECT_EQ(w->returnFixtureSelectList(), QStringLiteral(" 2, 5, 7,"));
    EXPECT_EQ(w->returnSelectCount(), 3);
    QTest::keyClick(w.get(), Qt::Key_PageDown);
    EXPECT_EQ(highlighted(), std::set<long>{2});

    QTest::keyClick(w.get(), Qt::Key_PageDown);
    QTest::keyClick(w.get(), Qt::Key_PageDown);
    ASSERT_EQ(highlighted(), std::set<long>{7});
    QTest::keyClick(w.get(), Qt::Key_PageUp);
    EXPECT_EQ(highlighted(), std::set<long>{5});
    // From 5 the first press goes to 2 and the second has nowhere to go. Unlike PageDown, PageUp
    // has no empty state at its end.
    QTest::keyClick(w.get(), Qt::Key_PageUp);
    QTest::keyClick(w.get(), Qt::Key_PageUp);
    EXPECT_EQ(highlighted(), std::set<long>{2}) << "PageUp stays on the first";

    // Leaving the highlight restores the count to all three chosen fixtures, so a preset saved
    // next is not limited to the highlighted one.
    w->getOutOfHighLightForPresetSave();
    EXPECT_TRUE(highlighted().empty());
    EXPECT_EQ(w->returnSelectCount(), 3);
}

TEST_F(StagePlotTest, PageKeysSkipSelectedIconsOnHiddenLayers) {
    patchGrid(3);
    for (long f : {1, 2, 3})
        click(centre(f), Qt::ShiftModifier);
    // Fixture 2 stays selected but changes layer, and setFixturePosition then hides its icon. Two
    // PageDown presses must go from 1 straight to 3, because a highlight on a hidden icon could
    // not be seen.
    ZLC1::fixtureLayer(2) = QStringLiteral("Truss");
    w->setFixturePosition();
    QTest::keyClick(w.get(), Qt::Key_PageDown);
    QTest::keyClick(w.get(), Qt::Key_PageDown);
    EXPECT_TRUE(w->icon(3).isWingHighLight());
    EXPECT_FALSE(w->icon(2).isWingHighLight());
}

// The same call switches on and off: the first one selects and highlights fixture 2, the second
// undoes both together.
TEST_F(StagePlotTest, SelectAndHighlightTogglesBoth) {
    patchGrid(3);
    w->selectAndHighlightFixture(2);
    EXPECT_TRUE(w->icon(2).isWingHighLight());
    EXPECT_EQ(selected(), std::set<long>{2});
    w->selectAndHighlightFixture(2);
    EXPECT_FALSE(w->icon(2).isWingHighLight());
    EXPECT_TRUE(selected().empty());
}

// Adds what the timer's handler needs to show levels: one gobo picture on disk and three laid out
// fixtures. Only gobo 2 gets a picture, so a level that asks for gobo 1 finds none.
class StagePlotSimulationTest : public StagePlotTest {
  protected:
    void SetUp() override {
        StagePlotTest::SetUp();
        QImage g(16, 16, QImage::Format_RGB32);
        g.fill(Qt::white);
        // QImage::save does not create missing folders, so a placeholder file is written through
        // the test folder helper first and then replaced by the real picture.
        writeFile("images/gobo2.png", {});
        ASSERT_TRUE(g.save(file("images/gobo2.png"), "PNG"));
        patchGrid(3);
    }
    // Fixture f's channels: shutter, dimmer, colour wheel, gobo wheel.
    static void set(long f, int shutter, int dimmer, int colour, int gobo) {
        // The four values go to consecutive channels from the fixture's start channel. The shutter
        // value is written even for a fixture whose shutter channel has been set to 0, where it
        // should have no effect.
        long s = ZLC1::fixtureStartChannel(f);
        ZLC1::dmxValues(s) = shutter;
        ZLC1::dmxValues(s + 1) = dimmer;
        ZLC1::dmxValues(s + 2) = colour;
        ZLC1::dmxValues(s + 3) = gobo;
    }
};

TEST_F(StagePlotSimulationTest, IconsFollowTheLevels) {
    set(1, 10, 128, 15, 200);
    tick();
    const FixtureIcon& ic = w->icon(1);
    // A dimmer of 128 out of 255 is 50.2 percent and is shown as 50%. The colour level 15 falls in
    // the green range, 65280, and 200 selects the second gobo.
    EXPECT_EQ(ic.part("lblIntensity").text, QStringLiteral("50%"));
    EXPECT_EQ(ic.GetColor().toInt(), 65280);
    EXPECT_EQ(ic.goboPath(), folder() + QStringLiteral("/images/gobo2.png"));
    EXPECT_TRUE(ic.part("imgGobo").visible);
    EXPECT_TRUE(w->iconShutterOpen(1));

    // Shutter closed: the gobo goes, the swatch keeps its colour.
    set(1, 0, 128, 5, 200);
    // The colour level also went from 15 to 5, the red range, but a closed shutter keeps the
    // swatch at its last colour, so green is still expected.
    tick();
    EXPECT_FALSE(w->iconShutterOpen(1));
    EXPECT_FALSE(ic.part("imgGobo").visible);
    EXPECT_EQ(ic.GetColor().toInt(), 65280);

    // Open again on a range named with a word: nothing to show, no message.
    set(1, 1, 128, 25, 200);
    tick();
    // The level 25 lies in a range that names no colour. The swatch then keeps its green rather
    // than turning black, and no prompt may appear, since this would recur while a show runs.
    EXPECT_TRUE(w->iconShutterOpen(1));
    EXPECT_EQ(ic.GetColor().toInt(), 65280);
    EXPECT_TRUE(dialogs().prompts().empty());
}

TEST_F(StagePlotSimulationTest, UnchangedLevelsCostNoIconCallsUntilForced) {
    set(1, 10, 255, 15, 0);
    tick();
    // Changes the icon behind the simulation's back. The next tick sees the same levels as before
    // and leaves these values alone, which shows that icons are updated on a change of level, not
    // on each tick.
    w->icon(1).changeColor(123);
    w->icon(1).changeDimmerValue(0);
    tick();
    EXPECT_EQ(w->icon(1).GetColor().toInt(), 123);
    EXPECT_EQ(w->icon(1).part("lblIntensity").text, QStringLiteral("0%"));
    // Makes the next tick treat the levels as new, so colour and percentage are sent again
    // although no channel moved.
    w->forceRefresh();
    tick();
    EXPECT_EQ(w->icon(1).GetColor().toInt(), 65280);
    EXPECT_EQ(w->icon(1).part("lblIntensity").text, QStringLiteral("100%"));
}

TEST_F(StagePlotSimulationTest, FixtureWithoutShutterChannelShowsOpen) {
    // A shutter channel of 0 means the fixture has none. Its first channel is at 0, which would
    // read as closed for the others, yet the icon must count as open and take the red of level 5.
    ZLC1::fixtureShutterChannel(2) = 0;
    set(2, 0, 10, 5, 0);
    tick();
    EXPECT_TRUE(w->iconShutterOpen(2));
    EXPECT_EQ(w->icon(2).GetColor().toInt(), 255);
}

TEST_F(StagePlotSimulationTest, UnpatchedFixtureIsSkippedAndReportedOnce) {
    // The notice raised for the broken fixture is expected, so the base class must not fail the
    // test for it; the prompts are counted at the end instead.
    allowUnexpectedPrompts = true;
    ZLC1::fixtureLightClass(2) = 0;
    w->Simulation_timer.setEnabled(true);
    // Holding the button makes the ticks countable: heldTicks reaches 3 only if the handler gets
    // through each time in spite of the fixture without a light class.
    w->Form_MouseDown(1, 0, 3, 3);
    set(3, 10, 255, 0, 0);
    platform::ManualTime::advance(3 * 65);
    EXPECT_EQ(w->icon(3).part("lblIntensity").text, QStringLiteral("100%"))
        << "fixtures after it still follow";
    EXPECT_EQ(w->heldTicks(), 3) << "the tick completes";
    int notes = 0;
    for (const Prompt& p : dialogs().prompts())
        if (p.kind == Prompt::Notify) ++notes;
    // Three ticks met the same broken fixture, so a notice per tick would give three. The size
    // check after the release covers prompts of any kind.
    EXPECT_EQ(notes, 1);
    w->Form_MouseUp(1, 0, 3, 3);
    EXPECT_EQ(dialogs().prompts().size(), 1u) << "a click does not trip over it either";
}

TEST_F(StagePlotSimulationTest, ScreenshotShowsTheRig) {
    set(1, 10, 255, 15, 0); // green
    set(2, 10, 128, 5, 0);  // red
    set(3, 0, 0, 15, 0);    // shutter closed
    tick();
    w->icon(2).setIsWingHighLight(true);
    // Renders the widget without showing it, so the test needs no visible window.
    QImage shot = w->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    auto swatch = [&](long f) {
        const FixtureIcon& ic = w->icon(f);
        const auto& p = ic.part("lblColor");
        // Samples 60 twips inside the swatch, away from its border, after adding the part's offset
        // to the icon's place.
        return shot.pixelColor(px(ic.Left() + p.left + 60), px(ic.Top() + p.top + 60));
    };
    EXPECT_EQ(swatch(1), QColor(0, 255, 0));
    EXPECT_EQ(swatch(2), QColor(255, 0, 0));
    const FixtureIcon& two = w->icon(2);
    // Halfway down the 960 twip icon, one pixel in from its left edge, lies on the highlight frame
    // and clear of the other parts.
    EXPECT_EQ(shot.pixelColor(px(two.Left()) + 1, px(two.Top() + 480)), QColor(255, 255, 128))
        << "wing frame";
    EXPECT_EQ(shot.pixelColor(px(8000), px(5000)), QColor(64, 64, 64)) << "the window's dark grey";
    // CORVANTA_SHOTS names a folder that keeps the picture for a look.
    QString keep = qEnvironmentVariable("CORVANTA_SHOTS");
    if (!keep.isEmpty()) shot.save(keep + QStringLiteral("/stageplot.png"));
}

TEST_F(StagePlotTest, CommandLineTypedAndEntered) {
    patchGrid(5);
    w->show();
    w->txtCommandLine->setFocus();
    QTest::keyClicks(w->txtCommandLine, QStringLiteral("1-3*5"));
    // The box rewrites keys as they are typed: the minus becomes thru and the star becomes @, each
    // set off by spaces.
    EXPECT_EQ(w->txtCommandLine->text(), QStringLiteral("1 thru 3 @ 5"));
    QTest::keyClick(w->txtCommandLine, Qt::Key_Return);
    EXPECT_EQ(w->txtCommandLine->text(), QString());
    EXPECT_EQ(selected(), (std::set<long>{1, 2, 3}));
    for (long f : {1, 2, 3}) {
        // The single digit 5 stands for 50 percent. Half of 255 is 127.5 and is rounded down,
        // hence 127 on each of the three dimmers.
        EXPECT_EQ(ZLC1::dmxValues(ZLC1::fixtureDimmerChannel(f)), 127) << f;
        EXPECT_EQ(ZLC1::channelOwner(ZLC1::fixtureDimmerChannel(f)), 1) << f;
    }
    EXPECT_EQ(ZLC1::dmxValues(ZLC1::fixtureDimmerChannel(4)), 0);

    // A command that fails empties the box and shows nothing.
    QTest::keyClicks(w->txtCommandLine, QStringLiteral("2*x"));
    QTest::keyClick(w->txtCommandLine, Qt::Key_Return);
    EXPECT_EQ(w->txtCommandLine->text(), QString());
    // The failed command named fixture 2, but the earlier selection stands. A command must not
    // apply its first half before the rest has proved readable.
    EXPECT_EQ(selected(), (std::set<long>{1, 2, 3}));

    w->setGroup();
    EXPECT_EQ(w->txtCommandLine->text(), QStringLiteral("group"));
    // The cursor is behind the five letters, so the group's number can be typed straight on.
    EXPECT_EQ(w->txtCommandLine->cursorPosition(), 5);
}

TEST_F(StagePlotTest, GroupFromTheSelection) {
    patchGrid(12);
    // The icons are clicked in the order 12, 3, 7, while the group text comes out ascending. The
    // members are listed by fixture number, not by order of selection.
    for (long f : {12, 3, 7})
        click(centre(f), Qt::ShiftModifier);
    // Queued before the click, because the name is asked for while creategroup_Click is still
    // running.
    dialogs().answer(QStringLiteral("Odd ones"));
    w->creategroup_Click();
    EXPECT_EQ(ZLC1::groupMembers(1), QStringLiteral("3,7,12,"));
    EXPECT_EQ(ZLC1::groupNames(1), QStringLiteral("Odd ones"));
}

TEST_F(StagePlotTest, ReservedLabelColours) {
    patchGrid(2);
    QString ini = file("zlc.ini");
    // Queues two answers, the colour and then the OK for the message. 255 is the colour that marks
    // a selected icon's label, so using it for all labels would hide the selection.
    dialogs().answer(255).answer(platform::vbOK);
    w->changeTextBackground_Click();
    EXPECT_EQ(dialogs().texts().back(), QStringLiteral("Sorry this is a reserved color"));
    EXPECT_EQ(ZLC1::fixtureWindowBackColor, QStringLiteral("16777215"));
    // The last argument is returned when the key is missing, so reading it back proves that the
    // refused colour was never written.
    EXPECT_EQ(miscGlobalFunctions::readIniValue(ini, "Fixture Window", "BackColor", "unset"),
              QStringLiteral("unset"));

    dialogs().answer(0);
    w->changeTextBackground_Click();
    EXPECT_EQ(miscGlobalFunctions::readIniValue(ini, "Fixture Window", "BackColor", "unset"),
              QStringLiteral("unset"));

    dialogs().answer(0x00FFFF);
    w->changeTextBackground_Click();
    // The ini file holds the colour as a decimal number: 0x00FFFF is 65535. The labels take the
    // new colour at once, without another layout.
    EXPECT_EQ(miscGlobalFunctions::readIniValue(ini, "Fixture Window", "BackColor", "unset"),
              QStringLiteral("65535"));
    EXPECT_EQ(w->icon(2).nameLabelColour(), 0x00FFFF);
}

// Adds a second light class of three colour channels and a 2 by 2 matrix on a layer of its own,
// next to one ordinary fixture on the default layer. Changing layers then switches between icons
// and cells.
class MatrixLayerTest : public StagePlotTest {
  protected:
    void SetUp() override {
        StagePlotTest::SetUp();
        ClsFixture& pixel = ZLC1::lightClasses(2);
        pixel.taken = true;
        pixel.ChannelsUsed = 3;
        pixel.setChannel_prop(1, QStringLiteral("red"));
        pixel.setChannel_prop(2, QStringLiteral("green"));
        pixel.setChannel_prop(3, QStringLiteral("blue"));
        // The class works out its red channel from the channel names set above. The display
        // colours below are stored at start channel plus this value, so a different number would
        // put them on the wrong channels.
        ASSERT_EQ(pixel.redChannel, 1);
        stageshow::patchSpot(1);
        // A 2 x 2 matrix "Wall" from channel 100 on.
        for (long p = 0; p < 4; ++p) {
            // Pixels are fixtures 2 to 5, filled row by row. For p = 3 this gives fixture 5, start
            // channel 109, column 2 and row 2. Shutter and dimmer channels of 0 mean that a pixel
            // has neither.
            long f = 2 + p;
            stageshow::patchSpot(f, QStringLiteral("Wall"));
            ZLC1::fixtureLightClass(f) = 2;
            ZLC1::fixtureStartChannel(f) = qint16(100 + p * 3);
            ZLC1::fixtureShutterChannel(f) = 0;
            ZLC1::fixtureDimmerChannel(f) = 0;
            ZLC1::fixtureIsMatrix(f) = QStringLiteral("YesMatrix");
            ZLC1::fixtureMatrixName(f) = QStringLiteral("Wall");
            ZLC1::fixtureMatrixColumn(f) = qint32(1 + p % 2);
            ZLC1::fixtureMatrixRow(f) = qint32(1 + p / 2);
            // Shifting by 4 bits per pixel gives each one a different colour, so a cell drawn from
            // the wrong fixture is noticed.
            ZLC1::channelDisplayColor(100 + p * 3 + 1) = 0x0000FF << (p * 4);
        }
        w->layoutIcons(1);
        // Leaves fixture 1 selected on the first layer, so the tests start from a selection that
        // entering the matrix has to replace.
        click(centre(1));
    }
};

TEST_F(MatrixLayerTest, EnteringSelectsTheWholeMatrixAndDrawsCells) {
    EXPECT_FALSE(w->isCurrentLayerMatrix());
    EXPECT_FALSE(w->pctMatrix->Visible());
    w->changeFixtureLayer(QStringLiteral("Wall"));
    EXPECT_TRUE(w->isCurrentLayerMatrix());
    ASSERT_TRUE(w->pctMatrix->Visible());
    // The box takes two thirds of the window's width and is centred: 8790 / 1.5 = 5860 wide, with
    // (8790 - 5860) / 2 = 1465 on the left.
    EXPECT_NEAR(w->pctMatrix->Width(), 8790 / 1.5, 1);
    EXPECT_NEAR(w->pctMatrix->Left(), (8790 - 8790 / 1.5) / 2, 1);
    EXPECT_EQ(selected(), (std::set<long>{2, 3, 4, 5}));
    EXPECT_EQ(w->cellWidth(), stagelayout::cellSize(w->pctMatrix->Width(), 2));
    for (long f = 2; f <= 5; ++f)
        EXPECT_FALSE(w->icon(f).Visible());

    // The cells are filled by the simulation, so a tick is needed before they can be looked at.
    tick();
    const auto& cells = w->pctMatrix->cells();
    ASSERT_EQ(cells.size(), 4u);
    // Cells are keyed by column and row counted from 0. Key {1, 0} is column 2, row 1, which is
    // fixture 3 with p = 1, hence the shift by 4.
    EXPECT_EQ(cells.at({1, 0}).colour, 0x0000FF << 4);
    // The second column starts after one cell and the 45 twip gap between cells.
    EXPECT_EQ(cells.at({1, 1}).twips.left(), w->cellWidth() + 45);
    EXPECT_TRUE(cells.at({0, 0}).selected);

    w->changeFixtureLayer(QStringLiteral("View 1"));
    EXPECT_FALSE(w->pctMatrix->Visible());
}

TEST_F(MatrixLayerTest, ClicksOnTheBoxPickTheCellsPixel) {
    w->changeFixtureLayer(QStringLiteral("Wall"));
    // Converts the start of the second column or row to pixels. The clicks go to the box itself in
    // its own coordinates, 3 pixels inside the cell.
    int cellPx = px(w->cellWidth() + 45);
    QTest::mouseClick(w->pctMatrix, Qt::LeftButton, Qt::NoModifier, QPoint(cellPx + 3, 3));
    EXPECT_EQ(selected(), std::set<long>{3});
    QTest::mouseClick(w->pctMatrix, Qt::LeftButton, Qt::NoModifier, QPoint(3, cellPx + 3));
    EXPECT_EQ(selected(), std::set<long>{4});
    // Around the box nothing is found and the selection is cleared.
    click(QPoint(2, 2));
    EXPECT_TRUE(selected().empty());
    // Column and row count from 0 here, so (1, 1) is the last pixel, fixture 5. A column outside
    // the matrix gives 0.
    EXPECT_EQ(w->findMatrixFixtureAtPixel(1, 1), 5);
    EXPECT_EQ(w->findMatrixFixtureAtPixel(2, 0), 0);
}

} // namespace

namespace {

TEST_F(StagePlotTest, BackgroundPictureFromTheImagesFolder) {
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    writeFile("Images/stage.bmp", {});
    ASSERT_TRUE(img.save(file("Images/stage.bmp"), "BMP"));
    writeFile("Images/broken.bmp", "not a picture");
    QString ini = file("zlc.ini");

    // Queues the file choice and then the OK for the message it leads to. The unreadable picture
    // must leave both the background and the ini file as they were.
    dialogs().answer(file("Images/broken.bmp")).answer(platform::vbOK);
    w->background_Click();
    EXPECT_TRUE(dialogs().texts().back().startsWith(QStringLiteral("File Format not recognized ")));
    EXPECT_FALSE(w->hasBackgroundPicture());
    EXPECT_EQ(miscGlobalFunctions::readIniValue(ini, "Fixture Window", "Filename", "unset"),
              QStringLiteral("unset"));

    dialogs().answer(file("Images/stage.bmp"));
    w->background_Click();
    EXPECT_TRUE(w->hasBackgroundPicture());
    // Only the file name is stored, without its folder, so the entry still holds when the program
    // folder is at another path.
    EXPECT_EQ(miscGlobalFunctions::readIniValue(ini, "Fixture Window", "Filename", "unset"),
              QStringLiteral("stage.bmp"));

    w->clearBackgroundImage_Click();
    EXPECT_FALSE(w->hasBackgroundPicture());
    EXPECT_EQ(miscGlobalFunctions::readIniValue(ini, "Fixture Window", "Filename", "unset"), QString());
}

// Names match regardless of case, also in the extension, and the result carries the spelling found
// on disk. A profile lying directly in Fixtures is not found; it has to be in a folder below.
TEST_F(StagePlotTest, ProfileSearchLooksOneFolderDeep) {
    writeFile("Fixtures/Acme/Spot 575.FIX", "x");
    writeFile("Fixtures/Loose.fix", "x");
    EXPECT_EQ(w->findFixtureProfile(QStringLiteral("spot 575")), file("Fixtures/Acme/Spot 575.FIX"));
    EXPECT_EQ(w->findFixtureProfile(QStringLiteral("Loose")), QString());
}

TEST_F(StagePlotTest, SizeSliderResizesEveryIconAndIsRemembered) {
    patchGrid(2);
    w->sldrSize->setValue(80);
    // The size is held as a float widened to a double, so it equals double(0.8f) but not 0.8. The
    // part's width is 1245 * 0.8 = 996, while the ini file keeps the slider's own 80.
    EXPECT_EQ(w->icon(1).x_size, double(0.8f));
    EXPECT_EQ(w->icon(2).part("Shape1").width, int(nearbyint(1245 * 0.8)));
    EXPECT_EQ(miscGlobalFunctions::readIniValue(file("zlc.ini"), "FixtureLayout", "Size", ""),
              QStringLiteral("80"));
}

TEST_F(StagePlotTest, DoubleClickOpensPropertiesOrAsksAboutTheFrame) {
    patchGrid(2);
    int opened = 0;
    guard.calls.clkeditFixtureproperties_Click = [&] { ++opened; };
    // The first press of a double click is an ordinary click.
    click(centre(2));
    QTest::mouseDClick(w.get(), Qt::LeftButton, Qt::NoModifier, centre(2));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(ZLC1::currentFixtureNumber, 2);
    // The first spot takes channels 1 to 8, so the second starts at 9.
    EXPECT_EQ(ZLC1::currentStartChannel, 9);

    dialogs().answer(platform::vbNo);
    click(QPoint(2, 2));
    QTest::mouseDClick(w.get(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    // Exactly one question may have been asked, so the double click on fixture 2 opened the
    // properties without a prompt. After the answer No the window has no title.
    ASSERT_EQ(dialogs().texts().size(), 1);
    EXPECT_EQ(dialogs().texts()[0],
              QStringLiteral(" Would you like to make Fixture View Window movable/non-Movable?"));
    EXPECT_EQ(w->windowTitle(), QString());
}

} // namespace

namespace {

TEST_F(StagePlotTest, LoadReadsOnTopAndStartsTheTimerOnlyWithFixtures) {
    QString ini = file("zlc.ini");
    // An empty show has nothing to simulate, so loading leaves the timer off. The later load, with
    // one fixture patched, turns it on.
    w->Form_Load();
    EXPECT_FALSE(w->Simulation_timer.enabled()) << "no fixture patched";
    EXPECT_FALSE(w->keepWindowOnTop->isChecked());
    w->keepWindowOnTop_Click();
    EXPECT_TRUE(w->keepWindowOnTop->isChecked());
    EXPECT_EQ(miscGlobalFunctions::readIniValue(ini, "Fixture Window", "On Top", ""), QStringLiteral("True"));
    w->keepWindowOnTop_Click();
    EXPECT_EQ(miscGlobalFunctions::readIniValue(ini, "Fixture Window", "On Top", ""),
              QStringLiteral("False"));

    patchGrid(1);
    miscGlobalFunctions::writeIniValue(ini, "Fixture Window", "On Top", "True");
    // A second plot starts with no state from the first, so its ticked menu entry can only come
    // from the ini file.
    fixture second;
    second.Form_Load();
    EXPECT_TRUE(second.Simulation_timer.enabled());
    EXPECT_TRUE(second.keepWindowOnTop->isChecked());
}

} // namespace

namespace {

TEST_F(StagePlotTest, ProgramSeamsReachTheOneStagePlot) {
    // The service is the interface the rest of the program uses. Its effects are checked on
    // fixture::instance() and not on w, to show that the calls arrive at the program's own plot.
    services::StagePlot& plot = stageplotseams::service();
    plot.setSimulationTimer(true);
    EXPECT_TRUE(fixture::instance().Simulation_timer.enabled());
    plot.setSimulationTimer(false);
    EXPECT_FALSE(fixture::instance().Simulation_timer.enabled());
    patchGrid(2);
    plot.layoutIcons(1);
    EXPECT_EQ(fixture::instance().iconCount(), 3);
    plot.setSelected(2, true);
    EXPECT_EQ(plot.returnFixtureSelectList(), QStringLiteral(" 2,"));
    // Takes the selection back, so the plot reached through the service is not left with icon 2
    // selected.
    plot.setSelected(2, false);
}

} // namespace

namespace {

TEST_F(StagePlotTest, SelectedIconsOnHiddenLayersKeepTheirStoredPlace) {
    patchGrid(2);
    stageshow::patchSpot(3, QStringLiteral("Truss"), 4000, 5000);
    w->layoutIcons(1);
    // Selects an icon that cannot be seen on the layer shown. The Ctrl click then ends with a
    // release, which stores the places of selected icons; writing the hidden one too would replace
    // its 4000, 5000.
    w->setIconSelected(3, true);
    click(centre(1), Qt::ControlModifier);
    EXPECT_EQ(selected(), (std::set<long>{1, 3}));
    EXPECT_EQ(ZLC1::fixtureIconX(3), 4000);
    EXPECT_EQ(ZLC1::fixtureIconY(3), 5000);
    EXPECT_EQ(ZLC1::fixtureIconX(1), 500) << "a selected icon on the layer shown is stored again as it is";
}

} // namespace

namespace {

TEST_F(StagePlotSimulationTest, CallchangeRefreshesTheFirstChannelItMeets) {
    set(1, 10, 255, 15, 0);
    tick();
    // Sets the icon alone to closed while the channel still says open. The plain tick leaves this
    // disagreement; with callchange set, the next tick sends the shutter again and clears the
    // flag.
    w->icon(1).setShutterState(false);
    tick();
    EXPECT_FALSE(w->icon(1).shutterOpen()) << "nothing changed, nothing re-sent";
    w->callchange = true;
    tick();
    EXPECT_TRUE(w->icon(1).shutterOpen());
    EXPECT_FALSE(w->callchange);
}

TEST_F(StagePlotSimulationTest, TickFailureIsShownOnceWithoutBlocking) {
    allowUnexpectedPrompts = true;
    ZLC1::fixtureLightClass(1) = 99; // beyond the show's light classes
    // The same failure occurs in three ticks but is reported once, and as a notice that needs no
    // answer. A dialog on each tick would stop the show.
    tick(3);
    ASSERT_EQ(dialogs().prompts().size(), 1u);
    EXPECT_EQ(dialogs().prompts()[0].kind, Prompt::Notify);
    EXPECT_TRUE(dialogs().prompts()[0].text.startsWith(QStringLiteral("Error in Fixture Timer")));
}

} // namespace

namespace {

// Fixtures placed as the patch dialog places them on a plot of that width:
// 4000 twips apart in a row, rows 900 apart, a new row past the width.
void patchRows(long count, double plotWidth) {
    // Six fit in a row for a width of 8790: Y runs 100, 4100 up to 20100, and the next, 24100, is
    // beyond 8790 + 13400 = 22190. The negative first X makes the layout move all rows down.
    qint32 x = -1200, y = 100;
    for (long f = 1; f <= count; ++f) {
        if (f > 1) {
            y += 4000;
            if (y > plotWidth + 13400) {
                x += 900;
                y = 100;
            }
        }
        stageshow::patchSpot(f, QString(), x, y);
    }
}

// What the plot paints: the region of every paint of a widget.
struct PaintWatch : QObject {
    QRegion painted;
    // Returns false so the event goes on to the widget; true would swallow the paint and change
    // what is being measured.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
    // What is painted from now until the event loop has nothing left: the
    // repaint is asked for once an event is done, and painted on the next round.
    QRegion settle() {
        painted = QRegion();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        return painted;
    }
};

// A tick repaints the icons whose look it changed: levels that move without
// changing what an icon shows (a pan, a dimmer within the same percent, the
// same gobo and colour range) cost no paint.
TEST_F(StagePlotSimulationTest, ATickPaintsOnlyTheIconsWhoseLookChanged) {
    for (long f = 1; f <= 3; ++f)
        set(f, 10, 128, 15, 200);
    w->show();
    tick();
    PaintWatch watch;
    w->plotCanvas()->installEventFilter(&watch);
    auto settle = [&] { return watch.settle(); };
    // Lets the paints caused by show() and the first tick run out, so they are not counted with
    // the changes below.
    settle();

    set(1, 10, 255, 15, 200);                               // 50% to 100%
    set(2, 11, 127, 16, 201);                               // still open, 50%, green and the second gobo
    ZLC1::dmxValues(ZLC1::fixtureStartChannel(2) + 7) = 90; // pan
    tick();
    // Only icon 1's rectangle may be painted. Fixture 2 moved too, but 127 of 255 is 49.8 percent
    // and still reads 50%, and its colour and gobo stay in the same ranges.
    const QRegion painted = settle();
    EXPECT_EQ(w->icon(1).part(QStringLiteral("lblIntensity")).text, QStringLiteral("100%"));
    EXPECT_EQ(painted.boundingRect(), w->icon(1).pixelRect());

    tick();
    EXPECT_TRUE(settle().isEmpty()) << "nothing moved";
    w->plotCanvas()->removeEventFilter(&watch);
}

} // namespace

// The places shrink into the window only where the layout no longer fits it,
// each direction on its own; the icons keep their size at every size of rig,
// and the plot is the window (nothing scrolls).
TEST_F(StagePlotTest, BigRigsShrinkTheirPlacesIntoTheWindowAndKeepTheirIcons) {
    struct Case {
        const char* what;
        long fixtures;
        bool shrinksDown;
    };
    // Six to a row, so 8 fixtures take two rows, 48 eight rows and 600 a
    // hundred rows.
    for (const Case& c : {Case{"fits", 8, false}, Case{"shrinks", 48, true}, Case{"many rows", 600, true}}) {
        SCOPED_TRACE(c.what);
        stageshow::resetState();
        stageshow::makeSpotClass();
        // The largest case needs 600 fixtures of 8 channels, 4800 in all, and 16 * 512 = 8192
        // covers that. The arrays must be enlarged before patching, since patching writes to these
        // channels.
        ZLC1::numberOfChannels = 16 * 512;
        Main::redimForMoreUniverses(ZLC1::numberOfChannels);
        w->resize(px(8790), px(6300));
        patchRows(c.fixtures, 8790);
        w->layoutIcons(1);
        w->show();
        QApplication::processEvents();
        // Works out the expected scale from the stored places and the window's actual size,
        // converted back from pixels because 8790 and 6300 need not be whole pixels. X is passed
        // as the vertical direction.
        const stagelayout::Scale fit = stagelayout::computeScale(
            c.fixtures, [](long i) { return int32_t(ZLC1::fixtureIconX(i)); },
            [](long i) { return int32_t(ZLC1::fixtureIconY(i)); }, tw(w->height()), tw(w->width()));
        EXPECT_EQ(fit.scaleTop < 1, c.shrinksDown);
        // The last icon of a full row is at 20100 and the margin is 4000, so the scale is about
        // 8790 / 24100 = 0.36.
        EXPECT_LT(fit.scaleLeft, 0.5) << "the rows run past the window's width";
        for (long f = 1; f <= c.fixtures; ++f) {
            const FixtureIcon& ic = w->icon(f);
            ASSERT_EQ(ic.Top(), stagelayout::screenTop(fit, ZLC1::fixtureIconX(f))) << f;
            ASSERT_EQ(ic.Left(), stagelayout::screenLeft(fit, ZLC1::fixtureIconY(f))) << f;
            ASSERT_EQ(ic.Height(), 960) << f;
            ASSERT_EQ(ic.Width(), 1275) << f;
            ASSERT_LT(ic.Top(), tw(w->height())) << f;
            ASSERT_LT(ic.Left(), tw(w->width())) << f;
        }
        EXPECT_EQ(w->plotCanvas()->size(), w->plotArea()->viewport()->size()) << "nothing to scroll";
        // The icons as drawn are the icons as hit, where rows do not overlap.
        const FixtureIcon& one = w->icon(1);
        if (c.fixtures < 600) {
            const QImage shot = w->plotCanvas()->grab().toImage();
            const QRect r = one.pixelRect();
            // Compares one pixel of the plot with the same pixel of the icon's own picture, which
            // shows that the drawing and the hit rectangle agree on the icon's place.
            EXPECT_EQ(shot.pixelColor(r.center()),
                      one.picture().toImage().pixelColor(r.center() - r.topLeft()));
        }

        // Between two icons of a row: empty background, where a band starts.
        const FixtureIcon& two = w->icon(2);
        // Halfway between the right edge of icon 1 and the left edge of icon 2, at a height where
        // both have drawn parts. The handlers called below take twips, unlike the pixel helpers.
        const float gapX = float(one.Left() + one.Width() + two.Left()) / 2, gapY = float(one.Top() + 100);
        ASSERT_EQ(w->fixtureAtPoint(gapX, gapY), 0);
        w->Form_MouseDown(1, 0, gapX, gapY);
        w->Form_MouseMove(1, 0, float(two.Left() + 50), float(two.Top() + 50));
        EXPECT_FALSE(w->rubberBand().isNull());
        w->Form_MouseUp(1, 0, float(two.Left() + 50), float(two.Top() + 50));
        EXPECT_EQ(selected(), (std::set<long>{2}));
    }
}

// One icon dragged off its row, in a layout shrunk to the window, lands
// where it was dropped; every other icon keeps its place and size, also
// when the plot is laid out again as a restart does. Dragged past the
// window's edge, the layout shrinks across to fit and the icons keep their
// size.
TEST_F(StagePlotTest, ADraggedIconMovesAloneAndTheIconsKeepTheirSize) {
    stageshow::resetState();
    stageshow::makeSpotClass();
    ZLC1::numberOfChannels = 2 * 512;
    Main::redimForMoreUniverses(ZLC1::numberOfChannels);
    w->resize(px(8790), px(6300));
    // Four rows of six, 2000 twips apart: a little too tall for the window.
    const long n = 24;
    for (long f = 1; f <= n; ++f)
        stageshow::patchSpot(f, QString(), qint32(-1200 + 2000 * ((f - 1) / 6)),
                             qint32(100 + 4000 * ((f - 1) % 6)));
    w->layoutIcons(1);
    w->show();
    QApplication::processEvents();
    ASSERT_LT(w->getScaledTop(), 1.0f) << "the rows need shrinking";
    w->Simulation_timer.setEnabled(true);
    // In pixels: an icon stored back from its scaled place may move a twip.
    auto rects = [&] {
        std::vector<QRect> all;
        for (long f = 1; f <= n; ++f)
            all.push_back(w->icon(f).pixelRect());
        return all;
    };
    // Taken after the window is shown, so that the resize has been dealt with and later
    // differences come from the drags alone.
    const std::vector<QRect> before = rects();
    auto dragIcon = [&](long f, QPoint by) {
        const QPoint from = centre(f);
        press(from);
        // Five ticks are the least that lets an icon move.
        platform::ManualTime::advance(5 * 65);
        drag(from + by);
        release(from + by);
    };
    dragIcon(7, QPoint(0, px(500))); // a quarter of a row down: between two rows
    const std::vector<QRect> after = rects();
    // Fixture 7 is the first of the second row and has index 6 here, as the vector starts at 0.
    EXPECT_NEAR(after[6].top(), before[6].top() + px(500), 1)
        << "the dragged icon lands where it was dropped";
    EXPECT_EQ(after[6].size(), before[6].size());
    for (long f = 1; f <= n; ++f) {
        if (f == 7) continue;
        EXPECT_EQ(after[size_t(f - 1)], before[size_t(f - 1)]) << f;
    }
    EXPECT_EQ(w->plotCanvas()->size(), w->plotArea()->viewport()->size()) << "nothing to scroll";

    w->layoutIcons(1); // as the show's next load lays it out
    // Laying out again reads the stored places alone, so equal rectangles prove that the drag
    // stored what the screen showed.
    EXPECT_EQ(rects(), after);

    // Past the right edge: the places shrink across, the icons keep their size.
    const int leftOfTwo = w->icon(2).pixelRect().left();
    // Unscaled, the move is far longer than 4000: at about 0.36 it adds roughly 11000 to the
    // stored Y. The rightmost place is then near 31000, the scale drops to about 0.25, and the
    // other icons move left.
    dragIcon(6, QPoint(px(4000), 0)); // the rightmost of the first row
    EXPECT_LT(w->icon(2).pixelRect().left(), leftOfTwo) << "the places shrink across";
    for (long f = 1; f <= n; ++f) {
        ASSERT_EQ(w->icon(f).pixelRect().size(), before[0].size()) << f;
    }
}

// A change repaints the icons it changed and nothing else: a colour that is
// already shown costs no paint, a band that grows repaints its edges and
// the icons that joined it, not the icons inside it.
TEST_F(StagePlotTest, OnlyWhatChangedIsPainted) {
    patchGrid(9);
    w->show();
    QApplication::processEvents();
    PaintWatch watch;
    w->plotCanvas()->installEventFilter(&watch);
    auto settle = [&] { return watch.settle(); };
    // Tests the icon's centre, as a band's edge may cross the rim of an icon that was not itself
    // repainted.
    auto inside = [](const QRegion& r, long f, const fixture& plot) {
        return r.contains(plot.icon(f).pixelRect().center());
    };
    w->icon(3).setBackcolor(16777215);
    EXPECT_TRUE(settle().isEmpty()) << "the same colour again";

    w->icon(2).changeColor(0x00FF00);
    const QRegion one = settle();
    EXPECT_EQ(one.boundingRect(), w->icon(2).pixelRect());

    // A band over fixtures 1 and 4 (first column), then over 1, 2, 4 and 5.
    press(QPoint(2, 2));
    drag(QPoint(px(1000), px(2700)));
    // Lets the first band's paint happen now, so that the region collected below holds only what
    // growing the band repainted.
    QApplication::processEvents();
    drag(QPoint(px(2700), px(2700)));
    const QRegion grown = settle();
    EXPECT_EQ(selected(), (std::set<long>{1, 2, 4, 5}));
    EXPECT_TRUE(inside(grown, 2, *w));
    EXPECT_TRUE(inside(grown, 5, *w));
    EXPECT_FALSE(inside(grown, 1, *w)) << "inside the band and unchanged";
    EXPECT_FALSE(inside(grown, 9, *w)) << "outside the band and unchanged";
    release(QPoint(px(2700), px(2700)));
    w->plotCanvas()->removeEventFilter(&watch);
}

namespace {

// The simulation only reads the show: a tick that shows moved levels leaves
// the generations of the patch, the profiles and the levels as they were, so
// the caches the master tick keeps by them (the colour mixers' parts, the
// frame send's comparison) stand.
TEST_F(StagePlotSimulationTest, ATickOnlyReadsTheShow) {
    // Makes the tick also go through the colour mixer's path, which reads other arrays than the
    // plain fixtures do.
    ZLC1::fixtureIsColorMixer(3) = true;
    set(1, 10, 128, 15, 200);
    set(2, 0, 255, 5, 0);
    const auto generations = [] {
        using namespace ZLC1;
        // std::as_const selects the const access, so taking the numbers does not itself count as
        // touching the arrays.
        return std::vector<uint64_t>{std::as_const(fixtureLightClass).generation(),
                                     std::as_const(fixtureStartChannel).generation(),
                                     std::as_const(fixtureShutterChannel).generation(),
                                     std::as_const(fixtureIsColorMixer).generation(),
                                     std::as_const(fixtureIsMatrix).generation(),
                                     std::as_const(lightClasses).generation(),
                                     std::as_const(dmxValues).generation(),
                                     std::as_const(channelDisplayColor).generation()};
    };
    const std::vector<uint64_t> before = generations();
    tick();
    EXPECT_EQ(w->icon(1).part(QStringLiteral("lblIntensity")).text, QStringLiteral("50%"));
    EXPECT_EQ(w->icon(2).part(QStringLiteral("lblIntensity")).text, QStringLiteral("100%"));
    // The two texts above prove that the tick did its work; equal numbers after an idle tick would
    // show nothing.
    EXPECT_EQ(generations(), before);
}

} // namespace

namespace {

using testsupport::onScreen;

// The icon drawn afresh, as a first paint would draw it.
QImage drawnAfresh(const FixtureIcon& ic) {
    const QSize size = ic.pixelRect().size();
    QPixmap p(size);
    p.fill(platform::toQColor(ic.backgroundColour()));
    QPainter g(&p);
    g.setRenderHint(QPainter::TextAntialiasing);
    // paintParts draws at the icon's full size, so the painter is scaled to the size on screen.
    // The lower bound of 1 keeps the division defined for an icon without width or height.
    g.scale(size.width() / std::max(1.0, ic.fullWidth() / platform::screenTwipsPerPixelX()),
            size.height() / std::max(1.0, ic.fullHeight() / platform::screenTwipsPerPixelX()));
    ic.paintParts(g);
    // The painter has to be finished before the pixmap is read.
    g.end();
    return p.toImage();
}

// What the icons show, tick by tick, for a table of levels: the intensity
// text, the swatch's colour, the shutter, the gobo picture. Fixture 1 has a
// shutter channel, fixture 2 none, fixture 3 is a colour mixer whose swatch
// follows its display colour on every tick (its own colour channel, when it
// moves, has the last word in that tick). After every tick the plot on
// screen is the plot drawn afresh, and each icon's picture the icon drawn
// afresh, so a repaint of only what changed leaves what a full one would.
TEST_F(StagePlotSimulationTest, IconsShowTheLevelsTickByTick) {
    ClsFixture& spot = ZLC1::lightClasses(1);
    spot.rgbFixture = true;
    spot.redChannel = 5;
    ZLC1::fixtureShutterChannel(2) = 0;
    ZLC1::fixtureIsColorMixer(3) = true;
    // The mixer's display colour is looked up at start channel plus red channel, the same sum used
    // for the matrix pixels.
    const long mix = ZLC1::fixtureStartChannel(3) + spot.redChannel;
    w->show();
    QApplication::processEvents();
    struct Shown {
        const char* intensity;
        int32_t colour;
        bool open, gobo; // the shutter open, a gobo picture drawn
    };
    // One tick's input and the looks expected after it. Steps build on each other, since an icon
    // keeps what a step does not change, so a row cannot be moved or left out alone.
    struct Step {
        const char* what;
        int shutter, dimmer, colour, gobo, pan; // fixtures 1 and 2
        int32_t mixed;                          // fixture 3's display colour
        bool callchange;
        Shown one, two;
        int32_t three;
    };
    // Fixture 1 never takes the red of the third step: its shutter is shut then, and when it opens
    // the level is in a range without a colour, so it stays green until the red range returns.
    // Fixture 2 has no shutter and turns red at once. The mixer shows its display colour except in
    // the first and tenth steps, where its colour channel moves into a range with a colour while
    // the shutter is open.
    const Step steps[] = {
        {"open, half, green, gobo 2",
         10,
         128,
         15,
         200,
         0,
         0x102030,
         false,
         {"50%", 65280, true, true},
         {"50%", 65280, true, true},
         65280},
        {"nothing moves",
         10,
         128,
         15,
         200,
         0,
         0x102031,
         false,
         {"50%", 65280, true, true},
         {"50%", 65280, true, true},
         0x102031},
        {"shutter shut, red range",
         0,
         128,
         5,
         200,
         0,
         0x102031,
         false,
         {"50%", 65280, false, false},
         {"50%", 255, true, true},
         0x102031},
        {"full while shut",
         0,
         255,
         5,
         200,
         0,
         0x102031,
         false,
         {"100%", 65280, false, false},
         {"100%", 255, true, true},
         0x102031},
        {"open on a word, gobo 1 missing",
         9,
         255,
         25,
         100,
         0,
         0x102031,
         false,
         {"100%", 65280, true, false},
         {"100%", 255, true, false},
         0x102031},
        {"254 is still 100",
         9,
         254,
         25,
         100,
         0,
         0x102031,
         false,
         {"100%", 65280, true, false},
         {"100%", 255, true, false},
         0x102031},
        {"only the pan",
         9,
         254,
         25,
         100,
         77,
         0x102031,
         false,
         {"100%", 65280, true, false},
         {"100%", 255, true, false},
         0x102031},
        {"nearly out, gobo 2 back",
         9,
         3,
         25,
         200,
         77,
         0x102031,
         false,
         {"1%", 65280, true, true},
         {"1%", 255, true, true},
         0x102031},
        {"callchange",
         9,
         3,
         25,
         200,
         77,
         0x102031,
         true,
         {"1%", 65280, true, true},
         {"1%", 255, true, true},
         0x102031},
        {"out, red range",
         8,
         0,
         0,
         0,
         0,
         0x102031,
         false,
         {"0%", 255, true, false},
         {"0%", 255, true, false},
         255},
        {"the mixer alone turns blue",
         8,
         0,
         0,
         0,
         0,
         0xFF0000,
         false,
         {"0%", 255, true, false},
         {"0%", 255, true, false},
         0xFF0000},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Writes the same levels to all three fixtures, so differences between the icons come from
        // how the fixtures are set up.
        for (long f : {1, 2, 3}) {
            set(f, s.shutter, s.dimmer, s.colour, s.gobo);
            ZLC1::dmxValues(ZLC1::fixtureStartChannel(f) + 7) = s.pan;
        }
        ZLC1::channelDisplayColor(mix) = s.mixed;
        w->callchange = s.callchange;
        tick();
        for (long f : {1, 2}) {
            SCOPED_TRACE(f);
            const Shown& e = f == 1 ? s.one : s.two;
            const FixtureIcon& ic = w->icon(f);
            EXPECT_EQ(ic.part(QStringLiteral("lblIntensity")).text, QLatin1String(e.intensity));
            EXPECT_EQ(ic.GetColor().toInt(), e.colour);
            EXPECT_EQ(ic.shutterOpen(), e.open);
            EXPECT_EQ(w->iconShutterOpen(f), e.open);
            // Both conditions are needed: the part can be hidden by a closed shutter, or there can
            // be no picture to draw, as with gobo 1, which has no file.
            EXPECT_EQ(ic.part(QStringLiteral("imgGobo")).visible && ic.hasGoboPicture(), e.gobo);
            EXPECT_TRUE(ic.part(QStringLiteral("lblColor")).visible);
        }
        EXPECT_FALSE(w->callchange);
        EXPECT_EQ(w->icon(3).GetColor().toInt(), s.three);
        // The first round lets the repaint be requested and the second lets it be painted, so the
        // screen is up to date before it is read.
        QApplication::processEvents();
        QApplication::processEvents();
        for (long f : {1, 2, 3})
            EXPECT_EQ(w->icon(f).picture().toImage(), drawnAfresh(w->icon(f))) << f;
        for (long f : {1, 2, 3}) {
            const QRect r = w->icon(f).pixelRect();
            // Compares what partial repaints left on screen with a complete new rendering of the
            // same rectangle, brought to one image format so that equality depends on the pixels.
            // A stale strip beside a changed part would show up here.
            EXPECT_EQ(onScreen(w->plotCanvas(), r),
                      w->plotCanvas()->grab(r).toImage().convertToFormat(QImage::Format_RGB32))
                << f;
        }
    }
    // The pictures drawn were the icons' looks, not a blank plot.
    const FixtureIcon& one = w->icon(1);
    const auto& swatch = one.part(QStringLiteral("lblColor"));
    // The last steps left fixture 1 in the red range, so its swatch must be red on screen. Two
    // blank images would have passed the comparisons above.
    EXPECT_EQ(
        onScreen(w->plotCanvas(), one.pixelRect()).pixelColor(px(swatch.left + 60), px(swatch.top + 60)),
        QColor(255, 0, 0));
}

} // namespace
