// The submaster panel: its columns in the order the playbacks were made, and
// the fader's start/stop rule tick by tick under the master tick.
#include "playback/frame/Submaster.h"
#include "core/ZLC1.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/frmPlayBackManager.h"
#include "support/FrameCalls.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

// The tests make playbacks through the frame, which asks the submaster panel for a fader column
// each time, then move the faders and watch the playbacks start, stop or dim. Time passes only
// through explicit calls of the master tick, because the frame's own timer is switched off. Frame
// and panel are both shared instances, so playbacks and columns are cleared on each side of a
// test. A column must exist before its fader is moved, which means that its playback has to be
// made first.
class SubmasterTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        frame().reDimAllPlaybackControls();
        playbacktest::makeShow(512, 16);
        frame().HiResTimer1.setEnabled(false);
        panel().removeAllColumns();
        // Hands the frame's request for a fader to the real panel, so that adding a playback also
        // creates the column the tests read.
        frameCalls_.loadAnotherFader = [](int n, const QString& alias, const QString& text) {
            Submaster::instance().loadAnotherFader(n, alias, text);
        };
    }
    void TearDown() override {
        frame().reDimAllPlaybackControls();
        panel().removeAllColumns();
        ProgramFolderTest::TearDown();
    }
    static frmPlayBackManager& frame() { return frmPlayBackManager::instance(); }
    static Submaster& panel() { return Submaster::instance(); }
    // Playback n with two steps on channels 1 and 2, running.
    frmPlayBackControl& runningPlayback(int n, int priority = 5) {
        frame().clkAddPlaybackControl(n, false, true, false);
        frmPlayBackControl& p = *frame().findPlayback(n);
        p.setPriority(priority);
        int steps = 2;
        p.setMaxSequenceSteps(steps);
        p.maxSteps = 2;
        for (long s = 1; s <= 2; ++s) {
            for (long c = 1; c <= 2; ++c)
                p.setChaserValue(c, s, 200);
            p.fadeUpTimes(s) = 0.1f;
            p.fadeDownTimes(s) = 0.1f;
            p.followTimes(s) = 10;
        }
        // The owner is written directly, so a second call with another number would take channels
        // 1 and 2 away from the first playback.
        for (long c = 1; c <= 2; ++c)
            ZLC1::channelOwner(c) = static_cast<qint16>(n);
        p.theSequenceFilename = folder() + QStringLiteral("/Sequences/Show/Chase.ZSQ");
        // Go comes last, once steps, times, channel owners and the file name are in place.
        p.cmdGo_Click();
        return p;
    }
    // The handler is called by hand because Qt reports no change when a slider is set to the value
    // it already has, and the start/stop rule has to run in that case too.
    void move(int n, int value) {
        panel().column(n)->VSlider1->setValue(value);
        panel().VSlider1_Scroll(n);
    }
    void tick(int times = 1) {
        for (int i = 0; i < times; ++i)
            frame().runMasterTick();
    }
    testsupport::PanelCalls consolePanel_;
    // The frame as it answers for itself.
    testsupport::FrameCalls frameCalls_{testsupport::frameWindowOnly()};
};

// Positions are given in twips, 15 to a pixel, so columns stand 50 pixels apart. Added as 1, 5, 2,
// they start at 8, 58 and 108: the order of adding counts, not the number.
TEST_F(SubmasterTest, ColumnsStand750TwipsApartInTheOrderTheyWereAdded) {
    for (int n : {1, 5, 2})
        frame().clkAddPlaybackControl(n, false, false, false);
    const int x1 = panel().column(1)->shpPlayBackground->x();
    EXPECT_EQ(x1, 120 / 15); // the template's place
    EXPECT_EQ(panel().column(5)->shpPlayBackground->x(), x1 + 750 / 15);
    EXPECT_EQ(panel().column(2)->shpPlayBackground->x(), x1 + 2 * 750 / 15);
    EXPECT_EQ(panel().column(5)->VSlider1->x() - panel().column(1)->VSlider1->x(), 750 / 15);
    EXPECT_EQ(panel().column(5)->Label1->text(), QStringLiteral("5"));
    // The alias a playback without a settings section reads: "Playback" and its number.
    EXPECT_EQ(panel().column(5)->chasernamelbl->text(), QStringLiteral("Playback5"));
    // A number that has a column keeps it as it is.
    panel().loadAnotherFader(5, QStringLiteral("Other"), QStringLiteral("55"));
    EXPECT_EQ(panel().column(5)->chasernamelbl->text(), QStringLiteral("Playback5"));
    // This is the number added last, not the highest one, and the refused second request for 5 did
    // not change it.
    EXPECT_EQ(panel().lastFaderNumber, 2);

    panel().showActivePlayback(5);
    EXPECT_EQ(panel().column(1)->shpPlayBackground->property("fillColor").toInt(), 0x808080);
    EXPECT_EQ(panel().column(5)->shpPlayBackground->property("fillColor").toInt(), 16576);
    // There is no column 7, and a playback without a fader counts as fully up.
    EXPECT_EQ(panel().getMySubmasterValue(7), 100);

    panel().resize(9135 / 15, 4335 / 15);
    const QString shot = testsupport::screenshotFolder() + QStringLiteral("/screenshots");
    // Saving an image does not create missing folders, so the path has to exist beforehand.
    QDir().mkpath(shot);
    EXPECT_TRUE(panel().grab().save(shot + QStringLiteral("/submaster_panel.png")));
}

// The column's faderState remembers who stopped the playback: unset until the fader does it,
// "False" after a stop at zero, "True" after the fader's own restart. Moving through 50, 0, 30, 60
// and 0 gives unset, "False", "True", "True" and "False".
TEST_F(SubmasterTest, FaderStopsItsPlaybackAtZeroAndRestartsOnlyWhatItStopped) {
    frmPlayBackControl& p = runningPlayback(1);
    tick(3);
    EXPECT_TRUE(p.getTimerStatus());

    move(1, 50); // dims, the state stays unset
    EXPECT_EQ(p.getDimmerValue(), 50);
    EXPECT_EQ(panel().column(1)->Chmastelabel->text(), QStringLiteral("50 %"));
    EXPECT_EQ(panel().column(1)->faderState, QString());

    move(1, 0);
    EXPECT_FALSE(p.getTimerStatus());
    EXPECT_EQ(panel().column(1)->faderState, QStringLiteral("False"));
    // Further ticks must not bring a stopped playback back by themselves.
    tick(3);
    EXPECT_FALSE(p.getTimerStatus());
    EXPECT_EQ(p.returnMyCurrentStep(), 0);

    move(1, 30); // GO with a fade from the live output
    EXPECT_TRUE(p.getTimerStatus());
    EXPECT_EQ(panel().column(1)->faderState, QStringLiteral("True"));
    tick(3);
    EXPECT_TRUE(p.getTimerStatus());
    EXPECT_GE(p.returnMyCurrentStep(), 1);

    move(1, 60); // already running: only the dimmer follows
    EXPECT_EQ(p.getDimmerValue(), 60);
    EXPECT_EQ(panel().column(1)->faderState, QStringLiteral("True"));

    move(1, 0);
    EXPECT_FALSE(p.getTimerStatus());
    EXPECT_EQ(panel().column(1)->faderState, QStringLiteral("False"));
}

// This playback was never started, so pulling the fader to zero leaves the state unset. Only a
// "False" state allows a restart, and raising the fader to 80 therefore just sets the dimmer.
TEST_F(SubmasterTest, NewColumnOrOtherwiseStoppedPlaybackOnlyDims) {
    frame().clkAddPlaybackControl(2, false, true, false);
    frmPlayBackControl& p = *frame().findPlayback(2);
    move(2, 0);
    EXPECT_EQ(panel().column(2)->faderState, QString()); // it stopped nothing
    move(2, 80);
    EXPECT_FALSE(p.getTimerStatus());
    EXPECT_EQ(p.getDimmerValue(), 80);
    tick(2);
    EXPECT_FALSE(p.getTimerStatus());
}

// At zero the state turns to "False" although the playback keeps running. Raising the fader again
// finds it running, and the state that stays "False" shows that no restart took place, since that
// would have set "True".
TEST_F(SubmasterTest, PriorityTenIsNeverStoppedByTheFader) {
    frmPlayBackControl& p = runningPlayback(3, 10);
    move(3, 0);
    EXPECT_TRUE(p.getTimerStatus());
    EXPECT_EQ(panel().column(3)->faderState, QStringLiteral("False"));
    tick(2);
    move(3, 40); // it still runs: no second GO
    EXPECT_TRUE(p.getTimerStatus());
    EXPECT_EQ(panel().column(3)->faderState, QStringLiteral("False"));
}

} // namespace

TEST_F(SubmasterTest, TheBarMovesEveryColumnTogetherAndBringsTheLastIntoView) {
    // The panel is 609 pixels wide, while column 14 starts at 8 + 13 * 50 = 658, so the bar has
    // something to scroll.
    panel().resize(9135 / 15, 4335 / 15);
    for (int n = 1; n <= 14; ++n)
        frame().clkAddPlaybackControl(n, false, false, false);
    // Lists the widgets of a column that have to move as one; a widget missing from this list is
    // not checked.
    auto controlsOf = [](Submaster::Column* c) {
        return std::vector<QWidget*>{c->shpPlayBackground, c->Label1, c->Chmastelabel, c->VSlider1,
                                     c->chasernamelbl,     c->cmdGo,  c->cmdPlayPause};
    };
    // Keeps each widget's unscrolled place. The pointers stay valid because columns are removed
    // only in TearDown.
    std::map<QWidget*, QPoint> design;
    for (int n = 1; n <= 14; ++n)
        for (QWidget* w : controlsOf(panel().column(n)))
            design[w] = w->pos();
    QScrollBar* bar = panel().HScroll1;
    ASSERT_GT(bar->maximum(), 0) << "14 columns are wider than the panel";

    bar->setValue(bar->maximum());
    // The shift is measured on one button and then demanded of every widget, so one that stays
    // behind or moves by a different amount is found.
    const int shift = panel().column(1)->cmdGo->x() - design[panel().column(1)->cmdGo].x();
    EXPECT_LT(shift, 0);
    for (const auto& [w, at] : design)
        EXPECT_EQ(w->pos(), at + QPoint(shift, 0)) << w->metaObject()->className();
    const QRect last = panel().column(14)->shpPlayBackground->geometry();
    EXPECT_LE(last.right(), panel().width()) << "the last column comes whole into view";
    EXPECT_GE(last.left(), 0);

    // A column added while scrolled stands beside the last one, and the bar
    // then reaches it too.
    frame().clkAddPlaybackControl(15, false, false, false);
    // The new column has to take the present shift into account. Put at its unscrolled place, 8 +
    // 14 * 50 = 708, it would stand apart from its neighbour.
    EXPECT_EQ(panel().column(15)->cmdGo->x() - panel().column(14)->cmdGo->x(), 750 / 15);
    // The maximum is read again because column 15 has widened the range.
    bar->setValue(bar->maximum());
    EXPECT_LE(panel().column(15)->shpPlayBackground->geometry().right(), panel().width());

    // Back at 0 the first 14 columns must stand exactly where they began, even though a column was
    // added while the panel was scrolled.
    bar->setValue(0);
    for (const auto& [w, at] : design)
        EXPECT_EQ(w->pos(), at) << w->metaObject()->className();
}
