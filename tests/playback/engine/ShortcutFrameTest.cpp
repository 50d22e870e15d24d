// The shortcut frame of a playback window: which sequences get a button,
// where the buttons go, pressing them, their run state and the button menu.
#include "core/Dialog.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "platform/Colour.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/PlaybackShortcutFrame.h"
#include "playback/engine/SequenceFile.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/frmPlayBackManager.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"
#include "support/TwoStepSequence.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

// Builds the shortcut frame of a playback window from real sequence files in a program folder and
// works it through its buttons, menu entries and scroll bars. A test first writes its files and
// master-list entries, then frameOf adds the playback and hands back its frame, and
// loadShortcutsOnFrame turns files and entries into buttons, so whatever should show must exist
// before that call. The playback manager, the master list and the menu hook outlive a test, which
// is why SetUp puts them into a known state. Sequences that a test starts come from twoSteps; the
// others are single records that just name their preferred playback.
class ShortcutFrameTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        playbacktest::makeShow(512, 16);
        frame().reDimAllPlaybackControls();
        frmPlayBackManager::installSeams();
        frmPlayBackControl::sequenceReader() = playback::readSequenceIntoPlayback;
        frame().HiResTimer1.setInterval(50);
        // The tests write the show's own sequences below Sequences/Show, so the show file has to
        // carry the base name Show.
        ZLC1::showFileName = folder() + QStringLiteral("/Configurations/Show.ZCF");
        // The list is global and counts from 1. An entry left by another test would put its button
        // ahead of those found in the folder and shift the expected numbers.
        for (long i = 1; i <= ZLC1::shortcutSequences.ubound(); ++i)
            ZLC1::shortcutSequences(i).clear();
        // Menus are collected here instead of opening. The lambda captures the fixture, so
        // TearDown has to drop it before the fixture is destroyed.
        Main::popupMenu = [this](QMenu* m) { popped.push_back(m); };
    }
    void TearDown() override {
        Main::popupMenu = nullptr;
        frame().reDimAllPlaybackControls();
        ProgramFolderTest::TearDown();
    }
    static frmPlayBackManager& frame() { return frmPlayBackManager::instance(); }
    // A sequence file (below "Sequences") whose first record prefers `playback`.
    void sequenceFor(const QString& belowSequences, int playback) {
        // One record is enough to decide which playback gets the button.
        zsq::SequenceRecord r;
        r.setPlaybackText(QString::number(playback));
        writeFile(QStringLiteral("Sequences/") + belowSequences, zsq::encode(r));
    }
    // The playback has to be added first: the frame is looked up from its window, and findPlayback
    // is dereferenced without a check.
    PlaybackShortcutFrame& frameOf(int number) {
        frame().clkAddPlaybackControl(number, false, false, false);
        return PlaybackShortcutFrame::of(*frame().findPlayback(number));
    }
    // Starts at 1 because button 0 is the template, which count() includes: ten sequences give a
    // count of 11.
    static QStringList tips(const PlaybackShortcutFrame& f) {
        QStringList t;
        for (int i = 1; i < f.count(); ++i)
            t << f.cmdShortcut(i)->toolTip();
        return t;
    }
    std::vector<QMenu*> popped;
};

} // namespace

TEST_F(ShortcutFrameTest, EightButtonsARowAndTheNinthStartsTheNextAt776) {
    // The numbers are padded to two digits, S01 to S10, so that order by name is also order by
    // number and button 10 holds S10.
    for (int i = 1; i <= 10; ++i)
        sequenceFor(QStringLiteral("Show/S%1.ZSQ").arg(i, 2, 10, QLatin1Char('0')), 1);
    PlaybackShortcutFrame& f = frameOf(1);
    f.loadShortcutsOnFrame();
    EXPECT_TRUE(f.isVisibleTo(f.parentWidget()));
    ASSERT_EQ(f.count(), 11);
    EXPECT_EQ(f.perRow(), 8);
    struct Place {
        int button;
        double left, top;
    } places[] = {{1, 75, 60}, {2, 975, 60}, {8, 6375, 60}, {9, 75, 776.25}, {10, 975, 776.25}};
    // Columns lie 900 twips apart, so button 8 is at 75 + 7 x 900 = 6375. Button 9 returns to 75,
    // one row step of 716.25 below 60.
    for (const Place& p : places) {
        EXPECT_DOUBLE_EQ(f.leftTwips(p.button), p.left) << p.button;
        EXPECT_DOUBLE_EQ(f.topTwips(p.button), p.top) << p.button;
    }
    EXPECT_EQ(f.cmdShortcut(1)->text(), QStringLiteral("S01"));
    EXPECT_EQ(f.cmdShortcut(1)->toolTip(), QStringLiteral("Show\\S01.ZSQ"));
    EXPECT_EQ(f.cmdShortcut(1)->property("tag"), QStringLiteral("Shortcut"));

    // A frame narrower than half a button still lays out one per row.
    f.setSizeTwips(300, 4890);
    // The rebuild lays the buttons out for the new width; button 2 then starts a row of its own at
    // 1380, not at the 776.25 of the wide frame's second row.
    f.loadShortcutsOnFrame();
    EXPECT_EQ(f.perRow(), 1);
    EXPECT_DOUBLE_EQ(f.topTwips(2), 1380);
    EXPECT_DOUBLE_EQ(f.leftTwips(2), 75);
}

TEST_F(ShortcutFrameTest, ButtonsComeFromTheMasterListThenTheShowFolder) {
    sequenceFor(QStringLiteral("Show/A.ZSQ"), 1);
    sequenceFor(QStringLiteral("Show/B.ZSQ"), 1);
    sequenceFor(QStringLiteral("Show/Two.ZSQ"), 2);
    sequenceFor(QStringLiteral("Show/Page1/C.ZSQ"), 1);
    sequenceFor(QStringLiteral("Show/First.ZSQ"), 1);
    ZLC1::shortcutSequences(1) = QStringLiteral("Show\\First.ZSQ"); // never a button, and kept out
    ZLC1::shortcutSequences(2) = QStringLiteral("Show\\Page1\\C.ZSQ");
    ZLC1::shortcutSequences(3) = QStringLiteral("Show\\B.ZSQ");         // listed once, from the list
    ZLC1::shortcutSequences(4) = QStringLiteral("..\\..\\outside.ZSQ"); // not a sequence: no button
    PlaybackShortcutFrame& one = frameOf(1);
    one.loadShortcutsOnFrame();
    // C and B keep the order of list entries 2 and 3, then the folder adds A. Two.ZSQ drops out
    // because its record prefers playback 2.
    EXPECT_EQ(tips(one), (QStringList{QStringLiteral("Show\\Page1\\C.ZSQ"), QStringLiteral("Show\\B.ZSQ"),
                                      QStringLiteral("Show\\A.ZSQ")}));
    PlaybackShortcutFrame& two = frameOf(2);
    two.loadShortcutsOnFrame();
    // The list entries are filtered by preferred playback as well: C and B prefer playback 1 and
    // do not show up here.
    EXPECT_EQ(tips(two), QStringList{QStringLiteral("Show\\Two.ZSQ")});
}

TEST_F(ShortcutFrameTest, ReleaseLoadsAndStartsTheSequenceAndMarksItRunning) {
    // The click below really loads this file, so it needs steps to run; Idle.ZSQ is never started
    // and gets by with one record.
    writeFile(QStringLiteral("Sequences/Show/Run.ZSQ"), testsupport::twoSteps(200, 100, false, 0));
    sequenceFor(QStringLiteral("Show/Idle.ZSQ"), 1);
    PlaybackShortcutFrame& f = frameOf(1);
    f.loadShortcutsOnFrame();
    // Run.ZSQ was written first but comes second, so button 2 is the one to click.
    ASSERT_EQ(tips(f), (QStringList{QStringLiteral("Show\\Idle.ZSQ"), QStringLiteral("Show\\Run.ZSQ")}));
    // With false as second argument the call reports whether a button holds the sequence and
    // leaves the playback alone.
    EXPECT_TRUE(f.checkForShortcut(QStringLiteral("Show\\Run.ZSQ"), false));
    EXPECT_FALSE(frame().findPlayback(1)->getTimerStatus()) << "found, not started";
    EXPECT_FALSE(f.checkForShortcut(QStringLiteral("Show\\None.ZSQ"), true));

    QTest::mouseClick(f.cmdShortcut(2), Qt::LeftButton);
    frmPlayBackControl* p = frame().findPlayback(1);
    EXPECT_EQ(p->theSequenceFilename, file(QStringLiteral("Sequences/Show/Run.ZSQ")));
    EXPECT_TRUE(p->getTimerStatus());
    // The button's backColor property tells the run state: 0xFF0000 for the sequence now running,
    // 0x80FF for the idle one.
    EXPECT_EQ(f.cmdShortcut(2)->property("backColor").toInt(), 0xFF0000);
    EXPECT_EQ(f.cmdShortcut(1)->property("backColor").toInt(), 0x80FF);
    f.grab().save(testsupport::screenshotFolder() + QStringLiteral("/shortcut_frame.png"));

    // The right button opens the button menu for that button.
    QTest::mousePress(f.cmdShortcut(1), Qt::RightButton);
    ASSERT_EQ(popped.size(), 1u);
    EXPECT_EQ(popped[0], f.clkButtonMenu);
    EXPECT_EQ(f.selectedShortcut, 1);
}

TEST_F(ShortcutFrameTest, DeleteAndRenameActOnlyInsideTheShowsSequenceFolder) {
    sequenceFor(QStringLiteral("Show/Mine.ZSQ"), 1);
    sequenceFor(QStringLiteral("Other/Theirs.ZSQ"), 1);
    ZLC1::shortcutSequences(2) = QStringLiteral("Other\\Theirs.ZSQ");
    PlaybackShortcutFrame& f = frameOf(1);
    f.loadShortcutsOnFrame();
    // The master list comes before the folder, so button 1 is the other show's file and button 2
    // the show's own. The selections below rely on this.
    ASSERT_EQ(tips(f), (QStringList{QStringLiteral("Other\\Theirs.ZSQ"), QStringLiteral("Show\\Mine.ZSQ")}));

    // Another show's file: asked, then left alone without the system's question.
    f.selectedShortcut = 1;
    dialogs().answer(platform::vbOK);
    f.clkDeleteSequenceFile_Click();
    EXPECT_EQ(dialogs().prompts().size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("Sequences/Other/Theirs.ZSQ"))));
    // The show's own file goes on to the system's question.
    f.selectedShortcut = 2;
    // OK answers the frame's question and No the system's, so Mine.ZSQ survives for the rename
    // below. The prompts add up over the test: one from before plus these two.
    dialogs().answer(platform::vbOK).answer(platform::vbNo);
    f.clkDeleteSequenceFile_Click();
    ASSERT_EQ(dialogs().prompts().size(), 3u);
    EXPECT_TRUE(dialogs().texts().back().contains(QStringLiteral("Mine.ZSQ")));

    // Rename offers the bare name; the other show's file is not renamed.
    Dialog& d = Dialog::instance();
    f.selectedShortcut = 2;
    // The click opens the shared dialog and returns, so the test can type a name; the rename
    // itself happens in OKButton_Click.
    f.clkRenameSequenceFile_Click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Rename Sequence File"));
    EXPECT_EQ(d.Text1->text(), QStringLiteral("Mine"));
    d.Text1->setText(QStringLiteral("Ours"));
    d.OKButton_Click();
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("Sequences/Show/Ours.ZSQ"))));
    f.selectedShortcut = 1;
    f.clkRenameSequenceFile_Click();
    d.Text1->setText(QStringLiteral("Taken"));
    // The answer must be queued before OK is pressed, because the error message comes up during
    // that call.
    dialogs().answer(platform::vbOK);
    d.OKButton_Click();
    EXPECT_TRUE(dialogs().texts().back().startsWith(QStringLiteral("Error Occured: ")));
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("Sequences/Other/Theirs.ZSQ"))));
}

namespace {
// Counts the palette changes each watched widget receives.
class PaletteChanges : public QObject {
  public:
    // The filter needs no removal: Qt drops it when this object is destroyed.
    void watch(QWidget* w) { w->installEventFilter(this); }
    std::map<QObject*, int> count;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Widgets without a change have no entry yet; reading them through operator[] gives 0,
        // which is what the test compares with.
        if (e->type() == QEvent::PaletteChange) ++count[o];
        // Returning true would swallow the event and keep it from the widget being watched.
        return false;
    }
};
} // namespace

// Each press activates a playback; a window whose colour stays may not get a
// palette again (each one costs the style a new set of cached pixmaps).
TEST_F(ShortcutFrameTest, ActivatingAPlaybackRecoloursOnlyTheWindowsWhoseColourChanges) {
    frameOf(1);
    frameOf(2);
    frmPlayBackControl& one = *frame().findPlayback(1);
    frmPlayBackControl& two = *frame().findPlayback(2);
    // Playback 1 takes the active colour before the counting starts, so that its first recolouring
    // is not counted.
    one.Form_Activate();
    PaletteChanges changes;
    // The casts give the braced list a single element type, without which the loop could not
    // deduce one.
    for (QWidget* w :
         {static_cast<QWidget*>(&one), static_cast<QWidget*>(&two), static_cast<QWidget*>(one.frmShorstcuts),
          static_cast<QWidget*>(one.msfgSequenceDetail)})
        changes.watch(w);
    for (int i = 0; i < 20; ++i)
        one.Form_Activate();
    EXPECT_EQ(changes.count[&one], 0);
    EXPECT_EQ(changes.count[&two], 0);
    EXPECT_EQ(changes.count[one.frmShorstcuts], 0);
    EXPECT_EQ(changes.count[one.msfgSequenceDetail], 0);
    EXPECT_EQ(one.palette().color(QPalette::Window), platform::toQColor(0x40C0));

    two.Form_Activate();
    // One activation changes two windows once: playback 2 takes 0x40C0 and playback 1 falls back
    // to 0x404040, its sequence grid included.
    EXPECT_EQ(changes.count[&one], 1);
    EXPECT_EQ(changes.count[&two], 1);
    EXPECT_EQ(one.palette().color(QPalette::Window), platform::toQColor(0x404040));
    EXPECT_EQ(two.palette().color(QPalette::Window), platform::toQColor(0x40C0));
    EXPECT_EQ(one.msfgSequenceDetail->palette().color(QPalette::Base), platform::toQColor(0x404040));
}

// The tap button's right button holds the running chase while it is down and
// restarts it on the beat when it comes up, without opening the window's menu.
TEST_F(ShortcutFrameTest, ARightPressOnTheTapButtonHoldsTheChaseAndItsReleaseRestartsIt) {
    writeFile(QStringLiteral("Sequences/Show/Run.ZSQ"), testsupport::twoSteps(200, 100, false, 0));
    PlaybackShortcutFrame& f = frameOf(1);
    f.loadShortcutsOnFrame();
    QTest::mouseClick(f.cmdShortcut(1), Qt::LeftButton);
    frmPlayBackControl* p = frame().findPlayback(1);
    ASSERT_TRUE(p->getTimerStatus());
    // Taken before the press, since the release moves the chase on.
    const int step = p->currentStep;
    popped.clear();
    // The playback window has a menu hook of its own, apart from the one SetUp installs.
    frmPlayBackControl::popupMenu = [this](QMenu* m) { popped.push_back(m); };
    // TearDown does not clear this hook, and its lambda captures the fixture, so the destructor
    // resets it on any way out of the test.
    struct Unhook {
        ~Unhook() { frmPlayBackControl::popupMenu = nullptr; }
    } unhook;

    QTest::mousePress(p->cmbBeatSync, Qt::RightButton);
    EXPECT_FALSE(p->timerRunning);
    QTest::mouseRelease(p->cmbBeatSync, Qt::RightButton);
    EXPECT_TRUE(p->timerRunning);
    EXPECT_NE(p->currentStep, step) << "the release steps on";
    EXPECT_EQ(playback::opsOf(*p).bpmTimer.myBpm(), 20) << "and counts as a first tap";
    EXPECT_TRUE(popped.empty()) << "no menu opens";
}

TEST_F(ShortcutFrameTest, TheBarsMoveTheShortcutButtonsAndNothingElse) {
    for (int i = 1; i <= 10; ++i)
        sequenceFor(QStringLiteral("Show/S%1.ZSQ").arg(i, 2, 10, QLatin1Char('0')), 1);
    PlaybackShortcutFrame& f = frameOf(1);
    f.loadShortcutsOnFrame();
    ASSERT_EQ(f.count(), 11);
    // Includes the template at index 0, so that the test can also see it stay where it is.
    auto placesOf = [&f] {
        std::vector<QPoint> at;
        for (int i = 0; i < f.count(); ++i)
            at.push_back(f.cmdShortcut(i)->pos());
        return at;
    };
    const std::vector<QPoint> design = placesOf();
    const QPoint bar = f.VScroll1->pos();
    f.HScroll1->show();

    // Each case: the bars' values in twips and the pixels every button then
    // lies from its place (the template, never tagged, stays).
    struct Case {
        // A pixel is 15 twips here: 1500 twips move the buttons up by 100 pixels and 90 twips move
        // them left by 6.
        int vertical, horizontal;
        QPoint shift;
    } cases[] = {{1500, 0, {0, -100}}, {1500, 90, {-6, -100}}, {0, 90, {-6, 0}}, {0, 0, {0, 0}}};
    // The cases run on from one another without a rebuild, yet the shift is measured from the
    // design places. An offset that added up from move to move would show, at the latest when 0, 0
    // must bring the buttons home.
    for (const Case& c : cases) {
        f.VScroll1->setValue(c.vertical);
        // The first case already hides this bar by moving the vertical one; its value still shifts
        // the buttons in the later cases.
        f.HScroll1->setValue(c.horizontal);
        const std::vector<QPoint> now = placesOf();
        EXPECT_EQ(now[0], design[0]) << c.vertical << "/" << c.horizontal;
        for (int i = 1; i < f.count(); ++i)
            EXPECT_EQ(now[size_t(i)], design[size_t(i)] + c.shift)
                << "button " << i << " at " << c.vertical << "/" << c.horizontal;
        EXPECT_EQ(f.VScroll1->pos(), bar);
    }
    // A move of the vertical bar hides the horizontal one for good.
    EXPECT_FALSE(f.HScroll1->isVisibleTo(&f));

    // A rebuild while scrolled lays the buttons out at their places again.
    f.VScroll1->setValue(2000);
    f.loadShortcutsOnFrame();
    // The bar has to return to 0 together with the buttons, or its value would no longer match
    // where they lie.
    EXPECT_EQ(f.VScroll1->value(), 0);
    EXPECT_EQ(placesOf(), design);
}
