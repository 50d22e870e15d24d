// The programmer as the program starts it (installAllSeams): locating a
// fixture from the fixture list, the live keys of the console's windows, and
// play and stop of the current playback.
#include "../patch/StageShow.h"
#include "core/Main.h"
#include "core/MidiService.h"
#include "core/ShowIO.h"
#include "core/ZLC1.h"
#include "core/services/ButtonScreen.h"
#include "core/services/EffectGenerators.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "patch/fixture.h"
#include "patch/fixtureList.h"
#include "patch/frmPatchDetails.h"
#include "platform/BinaryIO.h"
#include "platform/InputCodes.h"
#include "platform/Twips.h"
#include "playback/engine/CueListModel.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"
#include "programmer/KeyShortcuts.h"
#include "programmer/Locate.h"
#include "shell/InstallSeams.h"
#include "shell/frmTop.h"
#include "support/ScopedService.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"
#include "support/TwoStepSequence.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

// What the live keys ask of the windows that are not built yet.
class LiveKeyTargets : public services::AbsentEffectGenerators {
  public:
    // One log for strobe, fog and shape calls together, so a test can compare their order across
    // kinds and not just their number.
    std::vector<QString> calls;
    void pressStrobeAll() override { calls.push_back(QStringLiteral("strobe down")); }
    void releaseStrobeAll() override { calls.push_back(QStringLiteral("strobe up")); }
    void pressFog() override { calls.push_back(QStringLiteral("fog on")); }
    void releaseFog() override { calls.push_back(QStringLiteral("fog off")); }
    void setShapeStepRange(long first, long last) override {
        calls.push_back(QStringLiteral("shape %1..%2").arg(first).arg(last));
    }
};
// Counts the tempo taps that reach the MIDI service, to show which presses of End tap and which do
// not.
class TapCounter : public services::AbsentMidiService {
  public:
    int taps = 0;
    void tapTempo() override { ++taps; }
};

// The windows, services and ZLC1 values used here are shared by the whole test program and outlive
// a test. SetUp therefore puts back what an earlier test may have changed, and TearDown lets go of
// keys, windows and playbacks.
class ProgrammerPanelTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        stageshow::resetState();
        stageshow::makeSpotClass();
        installAllSeams();
        shell::openConsoleWindows();
        // With the timer off, none of its ticks can come between the steps of a test.
        fixture::instance().Simulation_timer.setEnabled(false);
        programmer::locateState() = {};
        // Clicking into the sequence details sets this flag, and while it is set the live keys
        // count as text. Left over from another test, it would silence them here.
        ZLC1::typingInSequenceDetails = false;
    }
    void TearDown() override {
        // A test that stops at a failed ASSERT may leave space held. Without this release the next
        // test's first press could pass for a repeat.
        programmer::keyshortcutsup(platform::keycode::Space, 0);
        // The windows are singletons that later tests use again, so they are hidden and not
        // deleted. The playback frame is left as it is.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &frmPlayBackManager::instance()) w->hide();
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        ProgramFolderTest::TearDown();
    }

    // Playback 1, current, with a two-step sequence on channel 10 loaded.
    frmPlayBackControl& loadedPlayback() {
        playbacktest::makeShow(512, 16);
        frmPlayBackManager& frame = frmPlayBackManager::instance();
        // Drops playbacks left from before, so that the one added next is number 1 in an empty
        // frame.
        frame.reDimAllPlaybackControls();
        services::playbackFrame().clkAddPlaybackControl(1, false, false, false);
        // Play, stop and the Pause key act on the current playback, so a test that uses them needs
        // this number set to the playback just added.
        ZLC1::currentPlayback = 1;
        writeFile(QStringLiteral("Sequences/Chase.zsq"), testsupport::twoSteps(200, 100, false, 0));
        services::playbackFrame().loadSequenceInDoc(1, file(QStringLiteral("Sequences/Chase.zsq")));
        frmPlayBackControl& p = *frame.findPlayback(1);
        // A load may leave the timer running. It is paused only in that case, so that callers
        // begin with a stopped playback.
        if (p.getTimerStatus()) frame::routes().setPause(1, false); // loaded, not running
        return p;
    }

    // A key as the platform hands it over: to the focused control of the window.
    static void key(QWidget* control, QEvent::Type type, int qtKey, Qt::KeyboardModifiers mods = {},
                    bool autoRepeat = false) {
        // Only asks for the focus. The event goes to whatever the window then names as its focus
        // widget, which need not be this control.
        control->setFocus();
        // A control that cannot take the focus (the fixture list's disabled
        // list) leaves it where an earlier click put it: the key goes there.
        QWidget* window = control->window();
        // A window with no focus widget gets the key itself, so there is a receiver in either
        // case.
        QWidget* to = window->focusWidget() ? window->focusWidget() : window;
        QKeyEvent e(type, qtKey, mods, QString(), autoRepeat);
        // sendEvent returns only after the handlers have run, so a caller can check the result on
        // its next line. It does not take ownership, which is why the event may live on the stack.
        QCoreApplication::sendEvent(to, &e);
    }
    // A full press: one key-down and one key-up with the same modifiers, neither marked as a
    // repeat.
    static void click(QWidget* control, int qtKey, Qt::KeyboardModifiers mods = {}) {
        key(control, QEvent::KeyPress, qtKey, mods);
        key(control, QEvent::KeyRelease, qtKey, mods);
    }
    // The console in its window of the frame, at its design size.
    static Main& console() {
        Main& m = Main::instance();
        m.show();
        // When the console does not sit in an MDI window the cast gives null, and the sizing is
        // skipped.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(m.parentWidget())) {
            sub->show();
            // Sizes are in twips, 1440 to the inch. At 96 dots an inch a pixel is 15 twips, which
            // makes this 940 by 117 pixels.
            sub->resize(platform::twipsToPixels(14100), platform::twipsToPixels(1755));
        }
        return m;
    }
};

TEST_F(ProgrammerPanelTest, LocateFromTheFixtureListOpensTheFixtureAndGivesItsLevelsBack) {
    using namespace ZLC1;
    ZLC1::lightClasses(1).setProperties(2, 2, QString()); // no "Open Shutter": full open
    for (int f = 1; f <= 3; ++f)
        stageshow::patchSpot(f);
    fixture::instance().layoutIcons(1);
    // Three spots of 8 channels fill channels 1 to 24: fixture 2 starts at 9 and fixture 3 at 17.
    // A level of 40 differs from both 0 and 255, so a level given back cannot be mistaken for a
    // cleared or a located one.
    for (long c = 1; c <= 24; ++c)
        dmxValues(c) = 40;
    fixtureList& list = fixtureList::instance();
    fixtureList::rebuild();
    list.show();
    // Rows count from 0, so row 1 is fixture 2.
    list.List1->setCurrentRow(1);

    // Emits the signal directly, without a mouse. The same signal switches locate on here and off
    // at the end of the test.
    list.cmdLocateFixture->pressed(); // locate on
    EXPECT_EQ(dmxValues(9), 255) << "fixture 2's shutter";
    EXPECT_EQ(dmxValues(10), 255) << "its dimmer";
    EXPECT_TRUE(channelLone(9));
    EXPECT_EQ(dmxValues(1), 40) << "fixture 1 untouched";

    // In locate mode a pick in the patch list moves the locate.
    frmPatchDetails& patchList = frmPatchDetails::instance();
    // The grid has to be filled first, or there would be no row 3 to pick. Its fixture rows begin
    // at 1, so row 3 is fixture 3.
    patchList.fillPatchGrid();
    patchList.msflexgrindPatchList->setCurrentCell(3, 1);
    // Setting the current cell is not a click, so the click handler is called by hand.
    patchList.msflexgrindPatchList_Click();
    EXPECT_EQ(dmxValues(9), 40) << "fixture 2 has its level of the moment back";
    EXPECT_FALSE(channelLone(9));
    EXPECT_EQ(dmxValues(17), 255);
    EXPECT_TRUE(channelLone(17));
    EXPECT_EQ(currentFixtureNumber, 3);
    // Read while locate is still on: this is the level saved for channel 17, and switching off
    // must write it back.
    const qint32 atLocate = programmer::locateState().snapshot(17);

    list.cmdLocateFixture->pressed(); // locate off
    EXPECT_EQ(dmxValues(17), atLocate);
    EXPECT_FALSE(channelLone(17));
}

TEST_F(ProgrammerPanelTest, TheLiveKeysWorkFromEveryConsoleWindow) {
    LiveKeyTargets targets;
    testsupport::ScopedService<services::EffectGenerators> effects(targets);
    TapCounter tap;
    testsupport::ScopedService<services::MidiService> midi(tap);
    Main& m = console();
    fixtureList& list = fixtureList::instance();
    list.show();

    // Held space: the repeats do not press the strobe again.
    key(m.cmdPause, QEvent::KeyPress, Qt::Key_Space);
    // An auto-repeat can arrive as a release and a press, both marked as repeats. Taking that
    // release for a real one would end the strobe while the key is still down.
    key(m.cmdPause, QEvent::KeyRelease, Qt::Key_Space, {}, true);
    key(m.cmdPause, QEvent::KeyPress, Qt::Key_Space, {}, true);
    EXPECT_TRUE(programmer::spaceKeyHeld());
    key(m.cmdPause, QEvent::KeyRelease, Qt::Key_Space);
    // Fog pressed in one window and released in another.
    key(list.List1, QEvent::KeyPress, Qt::Key_Insert);
    // The release counts although the press went to the fixture list, so the fog cannot stay on
    // when the focus moves to another window in between.
    key(m.sldrDimmer, QEvent::KeyRelease, Qt::Key_Insert);
    // Modifiers hold the key-down back, never the key-up.
    key(list.List1, QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier);
    // With Ctrl the press logs nothing but the release still does. That is the fifth entry, a
    // second "strobe up" with no "strobe down" before it. Letting the key-up through means a
    // modifier pressed midway cannot leave the strobe on.
    key(list.List1, QEvent::KeyRelease, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(targets.calls,
              (std::vector<QString>{"strobe down", "strobe up", "fog on", "fog off", "strobe up"}));

    click(list.List1, Qt::Key_End);
    // With Shift held, End does not tap, so the two clicks together count as one.
    click(m.sldrDimmer, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(tap.taps, 1);

    // Delete toggles the top bar's blackout, once per press whichever
    // control of the window has the key.
    frmTop& bar = frmTop::instance();
    click(m.sldrDimmer, Qt::Key_Delete);
    // If both the control and its window handled the press, the blackout would toggle twice and
    // look unchanged. Black after one press shows that it was handled once.
    EXPECT_EQ(frmTop::theme(bar.cmdBlackOut), frmTop::black);
    click(&m, Qt::Key_Delete);
    EXPECT_EQ(frmTop::theme(bar.cmdBlackOut), frmTop::white);

    // Typed into the sequence details or a time box, a key is text.
    QTest::mouseClick(m.txtSequenceDetails, Qt::LeftButton);
    click(m.txtSequenceDetails, Qt::Key_Delete);
    EXPECT_EQ(frmTop::theme(bar.cmdBlackOut), frmTop::white);
    // Cleared by hand, so that the next checks show the time box holding the keys back on its own
    // and not through this flag.
    ZLC1::typingInSequenceDetails = false;
    click(m.txtfadeTime[0], Qt::Key_Delete);
    click(m.txtfadeTime[0], Qt::Key_Space);
    EXPECT_EQ(frmTop::theme(bar.cmdBlackOut), frmTop::white);
    EXPECT_EQ(targets.calls.size(), 5u) << "no strobe from a time box";
}

TEST_F(ProgrammerPanelTest, ShiftEscapeClearsAllOnItsReleaseAndPauseHoldsEveryPlayback) {
    Main& m = console();
    int clearAll = 0, pagesReopened = 0;
    // Held in a context object of the test's own, so that the counting ends
    // with the test: the button lives on into the next one.
    QObject counting;
    QObject::connect(m.cmdCreateNew[2], &QPushButton::clicked, &counting, [&] { ++clearAll; });
    // A local struct cannot use the local variables of its function, so it reaches the counter
    // through a pointer set below.
    struct Pages : services::AbsentButtonScreen {
        int* reopened;
        void pressActivePageButton() override { ++*reopened; }
    } pages;
    pages.reopened = &pagesReopened;
    std::optional<testsupport::ScopedService<services::ButtonScreen>> scoped(std::in_place, pages);
    struct Case {
        Qt::KeyboardModifiers mods;
        int clears;
    };
    // Only Shift on its own clears; Shift with Ctrl does not. The expected number also serves for
    // the page button, which is pressed once for each clear.
    for (const Case& c : {Case{Qt::NoModifier, 0}, Case{Qt::ControlModifier, 0},
                          Case{Qt::ShiftModifier | Qt::ControlModifier, 0}, Case{Qt::ShiftModifier, 1}}) {
        SCOPED_TRACE(int(c.mods));
        clearAll = pagesReopened = 0;
        key(m.cmdPause, QEvent::KeyPress, Qt::Key_Escape, c.mods);
        EXPECT_EQ(clearAll, 0) << "nothing on the key-down";
        key(m.cmdPause, QEvent::KeyRelease, Qt::Key_Escape, c.mods);
        EXPECT_EQ(clearAll, c.clears);
        EXPECT_EQ(pagesReopened, c.clears);
    }
    // From here on the installed button screen is back, and the playback part runs against it.
    scoped.reset();

    frmPlayBackControl& p = loadedPlayback();
    services::programmer().play(1, true);
    ASSERT_TRUE(p.getTimerStatus());
    // Pause toggles: this press stops the running playback, and the next one, sent from another
    // window, starts it again.
    click(m.cmdPause, Qt::Key_Pause);
    EXPECT_FALSE(p.getTimerStatus());
    click(&fixtureList::instance(), Qt::Key_Pause);
    EXPECT_TRUE(p.getTimerStatus());
}

TEST_F(ProgrammerPanelTest, PlayAndStopDriveTheCurrentPlaybackAndKeepTheConsoleInStep) {
    LiveKeyTargets targets;
    testsupport::ScopedService<services::EffectGenerators> effects(targets);
    Main& m = console();
    frmPlayBackControl& p = loadedPlayback();
    auto& programmer = services::programmer();

    // Play first redraws the step grid of the window that shows the playback.
    p.setVisible(true);
    p.sceneNames(1) = QStringLiteral("Edited");
    // The current playback is 1. Passing 2 still redraws its grid, where the cell shows the step
    // number in brackets before the name.
    programmer.play(2, false);
    EXPECT_EQ(p.cueList().cell(1, playback::CueListModel::SceneName), QStringLiteral("[1] Edited"));
    EXPECT_FALSE(p.getTimerStatus()) << "without fromChaser nothing starts";
    programmer.play(2, true);
    EXPECT_TRUE(p.getTimerStatus()) << "the current playback runs, whatever number was passed";
    // Green belongs to a call that names the current playback. After play(2, true) the step number
    // is therefore not green, though the playback runs; play(1, false) turns it green.
    EXPECT_NE(m.stepNumber->palette().color(QPalette::WindowText), QColor(0, 0xC0, 0));
    programmer.play(1, false);
    EXPECT_EQ(m.stepNumber->palette().color(QPalette::WindowText), QColor(0, 0xC0, 0));
    // The range covers the two steps of the loaded sequence.
    EXPECT_EQ(targets.calls.back(), QStringLiteral("shape 1..2"));
    // The console while its playback runs, beside the test program in the build tree.
    EXPECT_TRUE(m.grab().save(testsupport::screenshotFolder() + QStringLiteral("/programmer_panel.png")));

    programmer.stopchase(2, false);
    EXPECT_EQ(m.BT_OFf->toolTip(), QStringLiteral("Sequence Paused"));

    // Hand edits go back to the playback; a channel held by the solo stays out.
    ZLC1::channelOwner(10) = 1;
    ZLC1::channelOwner(11) = 1;
    ZLC1::channelOwner(12) = 2;
    // Three cases for the release: channel 10 belongs to playback 1, channel 11 does too but is
    // also in the solo, and channel 12 belongs to playback 2. Only channel 10 meets both
    // conditions and is given back.
    programmer.makeLoneFixture(10);
    programmer.makeLoneFixture(11);
    programmer.makeLoneFixture(12);
    ZLC1::channelSpotlight(11) = true;
    programmer.stopchase(1, false);
    EXPECT_FALSE(ZLC1::channelLone(10));
    EXPECT_TRUE(ZLC1::channelLone(11));
    EXPECT_TRUE(ZLC1::channelLone(12)) << "another playback's channel";
    EXPECT_TRUE(p.getTimerStatus()) << "released, still running";

    // The second argument decides: with false the channels were released and the timer ran on,
    // with true the timer stops.
    programmer.stopchase(1, true);
    EXPECT_FALSE(p.getTimerStatus());
    // The same call as before now gives the other tooltip, since the playback was running then and
    // is stopped now.
    programmer.stopchase(2, false);
    EXPECT_EQ(m.BT_OFf->toolTip(), QStringLiteral("Sequence Resumed"));
}

} // namespace

namespace {

TEST_F(ProgrammerPanelTest, TheGroupMenuHasAnEntryPerGroupInUseAndTicksTheChosenOne) {
    Main& m = Main::instance();
    // Clears before loading, because loading over entries that still exist raises a subscript
    // error, as checked further down. The clearing hook may be unset, so it is tested first.
    auto reload = [] {
        if (showio::clearGroupMenu) showio::clearGroupMenu();
        services::programmer().loadsyncmem();
    };
    reload();
    // The "Deselect All" entry is number 0 and is there even with no groups. This is an ASSERT
    // because the next line reads the first entry.
    ASSERT_EQ(m.groupselect->actions().size(), 1) << "no group in use";
    EXPECT_EQ(m.groupselect->actions().front()->text(), QStringLiteral("Deselect All Groups "));

    ZLC1::groupNames(1) = QStringLiteral(" Front ");
    // Members, not names, decide whether a group is in use. Group 2 has a name but only blanks as
    // members and gets no entry; group 3 has a member but no name and gets an entry with an empty
    // caption.
    ZLC1::groupMembers(1) = QStringLiteral("1,");
    ZLC1::groupNames(2) = QStringLiteral("Named only");
    ZLC1::groupMembers(2) = QStringLiteral("  ");
    ZLC1::groupMembers(3) = QStringLiteral("2,"); // no name
    reload();
    QStringList captions;
    for (QAction* a : m.groupselect->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Deselect All Groups ", " Front ", ""}));
    // Entries keep their group number, so an unused group gives null and not the entry after it.
    EXPECT_EQ(m.selectgroup(2), nullptr);
    EXPECT_EQ(testsupport::errorNumberOf([] { services::programmer().loadsyncmem(); }),
              platform::ErrSubscript)
        << "the entries of a show are unloaded before the next is loaded";

    // The tick walks the entries by number and stops at the first gap.
    m.selectgroup(3)->setChecked(true);
    // The walk ticks entry 1, finds nothing at 2 and ends there, so entry 3 keeps the tick set by
    // hand.
    m.checkGroupSelected(1);
    EXPECT_TRUE(m.selectgroup(1)->isChecked());
    EXPECT_TRUE(m.selectgroup(3)->isChecked()) << "behind the gap at 2";
    ZLC1::groupMembers(2) = QStringLiteral("3,");
    reload();
    // With the gap filled the walk reaches all three entries, ticks 2 and takes the old ticks from
    // 1 and 3.
    m.checkGroupSelected(2);
    EXPECT_EQ((std::vector<bool>{m.selectgroup(1)->isChecked(), m.selectgroup(2)->isChecked(),
                                 m.selectgroup(3)->isChecked()}),
              (std::vector<bool>{false, true, false}));
    // No group is number 0, so this only removes ticks; the "Deselect All" entry does not get one
    // itself.
    m.checkGroupSelected(0);
    EXPECT_FALSE(m.selectgroup(2)->isChecked());
    EXPECT_FALSE(m.selectgroup(0)->isCheckable() && m.selectgroup(0)->isChecked());
    // The groups are global and would show up in the menu of later tests, so they are emptied and
    // the menu is built again.
    for (int g = 1; g <= 3; ++g) {
        ZLC1::groupNames(g).clear();
        ZLC1::groupMembers(g).clear();
    }
    reload();
}

TEST_F(ProgrammerPanelTest, GroupsSelectReplacingOrAddingAndDeleteClosesTheGap) {
    Main& m = Main::instance();
    for (int f = 1; f <= 8; ++f)
        stageshow::patchSpot(f);
    fixture::instance().layoutIcons(1);
    auto& plot = services::stagePlot();
    auto selected = [&plot] {
        std::vector<int> out;
        for (int f = 1; f <= 8; ++f)
            if (plot.isSelected(f)) out.push_back(f);
        return out;
    };
    auto reload = [] {
        if (showio::clearGroupMenu) showio::clearGroupMenu();
        services::programmer().loadsyncmem();
    };
    // Starts each case from fixtures 1 and 2. Entry 0 deselects everything first, so nothing is
    // carried over from the case before.
    auto selectOneAndTwo = [&plot] {
        services::programmer().selectgroup_Click(0);
        plot.setSelected(1, true);
        plot.setSelected(2, true);
    };
    // Group g holds fixture g + 2, so after a delete the members show which group moved where.
    // Group 2 then gets two fixtures, 4 and 7.
    for (int g = 1; g <= 4; ++g) {
        ZLC1::groupNames(g) = QStringLiteral("G%1").arg(g);
        ZLC1::groupMembers(g) = QStringLiteral("%1,").arg(g + 2);
    }
    ZLC1::groupMembers(2) = QStringLiteral("4,7,");
    reload();

    selectOneAndTwo();
    services::programmer().selectgroup_Click(2);
    EXPECT_EQ(selected(), (std::vector<int>{4, 7}));
    EXPECT_TRUE(m.selectgroup(2)->isChecked());
    EXPECT_EQ(ZLC1::currentFixtureNumber, 4);
    EXPECT_EQ(ZLC1::groupEditIndex, 2);

    selectOneAndTwo();
    services::programmer().setShiftButton(-1); // as the command line does around an add
    services::programmer().selectgroup_Click(2);
    // The service remembers the Shift state, so it has to be put back or later selections would
    // add instead of replace.
    services::programmer().setShiftButton(0);
    EXPECT_EQ(selected(), (std::vector<int>{1, 2, 4, 7})) << "Shift adds to the selection";

    // A pending delete asks; No keeps the group but the delete is no longer pending.
    ZLC1::groupDeletePending = true;
    ZLC1::showChanged = false;
    // The answer is set before the call, because the question is asked and answered inside it.
    dialogs().answer(platform::vbNo);
    services::programmer().selectgroup_Click(2);
    EXPECT_EQ(ZLC1::groupMembers(2), QStringLiteral("4,7,"));
    EXPECT_FALSE(ZLC1::groupDeletePending);
    EXPECT_TRUE(ZLC1::showChanged);
    EXPECT_TRUE(dialogs().texts().last().startsWith(
        QStringLiteral(" Are you sure you would like to delete the Group G2")));

    ZLC1::groupDeletePending = true;
    dialogs().answer(platform::vbYes);
    // Groups 3 and 4 move down to 2 and 3, names and members together, and slot 4 is left empty.
    // The delete also rebuilds the menu, as the test does not reload it.
    services::programmer().selectgroup_Click(2);
    EXPECT_EQ(ZLC1::groupNames(2), QStringLiteral("G3"));
    EXPECT_EQ(ZLC1::groupMembers(2), QStringLiteral("5,"));
    EXPECT_EQ(ZLC1::groupNames(3), QStringLiteral("G4"));
    EXPECT_TRUE(ZLC1::groupMembers(4).isEmpty());
    EXPECT_EQ(m.groupselect->actions().size(), 4) << "Deselect All and groups 1 to 3";
    EXPECT_EQ(m.selectgroup(3)->text(), QStringLiteral("G4"));

    // A number with no group behind it clears the selection and reports.
    selectOneAndTwo();
    dialogs().answer(platform::vbOK);
    services::programmer().selectgroup_Click(9);
    EXPECT_TRUE(selected().empty());
    EXPECT_TRUE(dialogs().texts().last().startsWith(
        QStringLiteral("error, Please delete group and try operation again ")));

    // With every group in use a delete leaves 255 and the last entry blank.
    for (int g = 1; g <= 256; ++g) {
        ZLC1::groupNames(g) = QStringLiteral("G%1").arg(g);
        ZLC1::groupMembers(g) = QStringLiteral("1,");
    }
    reload();
    dialogs().answer(platform::vbYes);
    // Slot 100 takes group 101 and so on up to slot 255, which takes 256. The last slot has no
    // successor and must end up blank. The menu then holds 255 groups and "Deselect All", 256
    // entries.
    services::programmer().deleteAGroup(100);
    EXPECT_EQ(ZLC1::groupNames(100), QStringLiteral("G101"));
    EXPECT_EQ(ZLC1::groupNames(255), QStringLiteral("G256"));
    EXPECT_TRUE(ZLC1::groupMembers(256).isEmpty());
    EXPECT_EQ(m.groupselect->actions().size(), 256);
    for (int g = 1; g <= 256; ++g) {
        ZLC1::groupNames(g).clear();
        ZLC1::groupMembers(g).clear();
    }
    reload();
}

} // namespace

namespace {

// A one-universe sequence of three steps setting channel 10 to 30, 60, 90.
QByteArray threeSteps() {
    // The file is three level records, a trailer, three timing records and the trailer once more.
    // The order matters, as the records are read one after another.
    QByteArray out;
    zsq::SequenceRecord r;
    r.fadeFlag = -1; // the steps' own fade times
    r.setPlaybackText(QStringLiteral("0"));
    for (int s = 1; s <= 3; ++s) {
        // One record is used for all steps, so the levels are zeroed before each one is filled.
        r.levelBytes.fill(0);
        // The bytes count from 0, so channel 10 is at index 9. The highest value, 30 * 3 = 90,
        // fits a byte.
        r.levelBytes[9] = uint8_t(30 * s);
        r.stepCount = 3;
        r.setSceneName(QStringLiteral("Look %1").arg(s));
        out += zsq::encode(r);
    }
    // Without this the trailer would keep the 90 of step 3. In the trailer these bytes mark
    // inverted channels and are no longer levels.
    r.levelBytes.fill(0);
    r.trailerFlag = -1;
    r.fadeFlag = 0;
    r.universeTotal = 1;
    out += zsq::encode(r);
    for (int s = 1; s <= 3; ++s) {
        zsq::StepRecord t;
        t.fadeUpTime = t.fadeDownTime = 0.5f;
        t.setMarker();
        out += zsq::encode(t);
    }
    out += zsq::encode(r);
    return out;
}

} // namespace

TEST_F(ProgrammerPanelTest, TheConsoleSavesThePlaybackAsASequenceThatPlaysBackItsGoStep) {
    using namespace ZLC1;
    playbacktest::makeShow(512, 16);
    frmPlayBackManager& frame = frmPlayBackManager::instance();
    frame.reDimAllPlaybackControls();
    services::playbackFrame().clkAddPlaybackControl(1, false, false, false);
    currentPlayback = 1;
    writeFile(QStringLiteral("Sequences/Three.zsq"), threeSteps());
    services::playbackFrame().loadSequenceInDoc(1, file(QStringLiteral("Sequences/Three.zsq")));
    frmPlayBackControl& p = *frame.findPlayback(1);
    if (p.getTimerStatus()) frame::routes().setPause(1, false);
    ASSERT_EQ(services::playbackFrame().getMaxSteps(1), 3);

    for (long s = 1; s <= 3; ++s) {
        stepWaitForGo(1, s) = s == 2;
        // Step 3 points to step 7 of a three-step sequence. The save is expected to write 1
        // instead, so the file sends the last step back to the first.
        stepNextScene(1, s) = s == 3 ? 7 : 0; // beyond the last step
        stepFadeUpTimes(1, s) = 1.5f * float(s);
    }
    channelInvert(1) = true;
    const QString out = file(QStringLiteral("Sequences/Saved.zsq"));
    // An existing file must be replaced whole: anything left of it would upset the size check
    // below.
    writeFile(QStringLiteral("Sequences/Saved.zsq"), QByteArray("an older file"));
    services::programmer().saveASequence(out, QStringLiteral("1"), false);

    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // An ASSERT, since the reads below take eight records in a fixed order and mean nothing at
    // another size.
    ASSERT_EQ(bytes.size(), 8 * zsq::recordSize) << "3 steps, the trailer, 3 timings, the closing copy";
    EXPECT_EQ(currentFilePath, out);
    EXPECT_FALSE(sequenceChanged);
    platform::FieldReader in(bytes);
    std::vector<zsq::SequenceRecord> values;
    for (int i = 0; i < 4; ++i)
        values.push_back(zsq::readSequenceRecord(in));
    std::vector<zsq::StepRecord> timings;
    for (int i = 0; i < 3; ++i)
        timings.push_back(zsq::readStepRecord(in));
    const zsq::SequenceRecord closing = zsq::readSequenceRecord(in);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(values[size_t(s)].levelBytes[9], 30 * (s + 1));
        EXPECT_EQ(values[size_t(s)].stepCount, 3);
        EXPECT_EQ(values[size_t(s)].playbackTextText().trimmed(), QStringLiteral("1"))
            << "home without asking";
        EXPECT_TRUE(timings[size_t(s)].hasMarker());
        EXPECT_FLOAT_EQ(timings[size_t(s)].fadeUpTime, 1.5f * float(s + 1));
    }
    EXPECT_EQ(timings[1].waitFlag, -1) << "where the reader takes it";
    EXPECT_EQ(timings[0].waitFlag, 0);
    EXPECT_EQ(timings[2].nextScene, 1);
    EXPECT_EQ(values[3].levelBytes[0], 255) << "channel 1 inverted";
    EXPECT_EQ(values[3].levelBytes[1], 0);
    EXPECT_EQ(values[3].universeTotal, 1);
    // Records count from 0: levels are 0 to 2, the trailer is 3, timings are 4 to 6 and the
    // closing copy is 7. The two trailers must match byte for byte.
    EXPECT_EQ(bytes.mid(7 * zsq::recordSize), bytes.mid(3 * zsq::recordSize, zsq::recordSize));
    EXPECT_EQ(closing.universeTotal, 1);

    // Loaded again, the second step waits for GO and only it.
    services::playbackFrame().loadSequenceInDoc(1, out);
    frmPlayBackControl& again = *frame.findPlayback(1);
    ASSERT_EQ(services::playbackFrame().getMaxSteps(1), 3);
    for (long s = 1; s <= 3; ++s)
        EXPECT_EQ(again.waitForGo(s), s == 2) << "step " << s;
    // The inversion is global and would otherwise carry over into later tests.
    channelInvert(1) = false;
}

TEST_F(ProgrammerPanelTest, FixtureListsFromOutsideSelectOnlyFixturesOfTheShow) {
    for (int f = 1; f <= 3; ++f)
        stageshow::patchSpot(f);
    fixture::instance().layoutIcons(1);
    auto& plot = services::stagePlot();
    auto selected = [&plot] {
        QString out;
        for (int f = 1; f <= 3; ++f)
            if (plot.isSelected(f)) out += QString::number(f);
        return out;
    };
    // In the rows below, 0, -1, 2.5, "x" and 4 are dropped, 4 because the show has three fixtures.
    // Blanks around a number are ignored, and the last number counts with or without a comma after
    // it.
    struct Case {
        const char* list;
        const char* selected;
    } cases[] = {
        {"2,0,x,", "2"},
        {"3", "3"} /* the last fixture */,
        {"4,-1,2.5,1e1", ""},
        {" 1 , 3", "13"},
    };
    for (const Case& c : cases) {
        // Each list replaces the selection of the one before. The third has no usable number and
        // so clears it, unlike the empty list after the loop.
        services::programmer().selectFixtures(QString::fromLatin1(c.list));
        EXPECT_EQ(selected(), QString::fromLatin1(c.selected)) << c.list;
    }
    services::programmer().selectFixtures(QString());
    EXPECT_EQ(selected(), QStringLiteral("13")) << "an empty list changes nothing";

    // A group naming a fixture beyond the show selects its others.
    ZLC1::groupNames(1) = QStringLiteral("Spots");
    // Fixture 9 is not patched. It is passed over and does not stop fixture 2 from being selected.
    ZLC1::groupMembers(1) = QStringLiteral("2,9,");
    services::programmer().selectgroup_Click(1);
    EXPECT_EQ(selected(), QStringLiteral("2"));
    ZLC1::groupMembers(1).clear();
}
