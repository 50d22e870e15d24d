// The software modes on one display, the view buttons and the console
// menu commands of the shell, started through the program's seams.
#include "../patch/StageShow.h"
#include "core/Dialog.h"
#include "core/Main.h"
#include "core/MidiService.h"
#include "core/ShowIO.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonScreen.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/PresetModel.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "patch/fixture.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/ConsoleMenus.h"
#include "shell/InstallSeams.h"
#include "shell/frmTop.h"
#include "support/FrameCalls.h"
#include "support/ScopedService.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <tuple>

using namespace ZLC1;

namespace {

// The keys the console passes on to the button screen, for one test.
class KeysHeard : public services::AbsentButtonScreen {
  public:
    // The order of the members matters: f_ is set before scoped_ puts this object in service, and
    // on destruction scoped_ goes first, so no key arrives while f_ is missing.
    explicit KeysHeard(std::function<void(int, bool)> f) : f_(std::move(f)), scoped_(*this) {}
    // The middle argument is dropped; tests see only the key code and whether it went down or up.
    void buttonScreenKey(int key, int, bool down) override { f_(key, down); }

  private:
    std::function<void(int, bool)> f_;
    testsupport::ScopedService<services::ButtonScreen> scoped_;
};

// The windows are single instances that outlive a test, so SetUp and TearDown bring shared state
// back to a known start instead of building new windows.
class ShellTest : public testsupport::ProgramFolderTest {
  protected:
    // The menus the shell asked to show, oldest first.
    std::vector<QMenu*> popped;
    frmTop* bar = nullptr;

    void SetUp() override {
        ProgramFolderTest::SetUp();
        // The show state is reset and the fixture class made before the windows open, so they
        // start from this test's data.
        stageshow::resetState();
        stageshow::makeSpotClass();
        installAllSeams();
        shell::openConsoleWindows();
        // Menus are recorded instead of opened, so a test carries on at once and calls the menu's
        // handlers itself.
        Main::popupMenu = [this](QMenu* m) { popped.push_back(m); };
        // Keeps timer ticks from running in between the steps of a test.
        fixture::instance().Simulation_timer.setEnabled(false);
        bar = &frmTop::instance();
        bar->cmdProgramingMode->setEnabled(true);
    }
    void TearDown() override {
        // The mode button as the console starts, whatever a test disabled.
        bar->cmdProgramingMode->setEnabled(true);
        // Windows left open by one test would still be visible in the next, so they are hidden
        // here, all but the playback manager.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &frmPlayBackManager::instance()) w->hide();
        ProgramFolderTest::TearDown();
    }
    // Fixtures 1..n on the given views.
    void patch(const std::vector<QString>& layers) {
        // Fixture numbers start at 1 while the list starts at 0. The last coordinate grows by 2000
        // each time, so the third fixture (i = 2) gets 500 + 4000 = 4500 and no two share a place.
        for (size_t i = 0; i < layers.size(); ++i)
            stageshow::patchSpot(long(i) + 1, layers[i], 500, 500 + long(i) * 2000);
        // Done once after the loop, when all the fixtures exist.
        fixture::instance().layoutIcons(1);
    }
    // Asks isHidden() and not isVisible(): a child widget counts as invisible while its window is
    // not shown, whereas isHidden() tells whether the button itself was hidden.
    std::vector<QString> shownViews() const {
        std::vector<QString> out;
        for (QPushButton* b : bar->cmdLayers)
            if (!b->isHidden()) out.push_back(b->text());
        return out;
    }
    // The selection is read from the colour the operator sees, not from currentLayerIndex, so a
    // test can compare the two. Gives the lowest blue button of 0 to 20, or -1 if none is blue.
    int selectedView() const {
        for (int k = 0; k <= 20; ++k)
            if (frmTop::theme(bar->cmdLayers[size_t(k)]) == frmTop::blue) return k;
        return -1;
    }
};

} // namespace

TEST_F(ShellTest, ModesOnOneDisplayShowTheirWindowsAndButtons) {
    viewNames(1) = QStringLiteral("View 2");
    viewNames(2) = QStringLiteral("Truss");
    // Slots 3 to 10 stay unnamed, and this name must not turn up among the shown buttons below.
    viewNames(11) = QStringLiteral("Beyond ten");
    QWidget& plot = fixture::instance();
    // The expectations that follow hold for one display only, so the test stops here if the bar is
    // in dual mode.
    ASSERT_FALSE(bar->getDualMode()) << "one display";

    bar->cmdPlaybackMode_Click();
    EXPECT_TRUE(shownViews().empty()) << "even View 1 is hidden";
    EXPECT_FALSE(bar->cmdButtonWizard->isHidden());
    // The wizard button takes the place of the Programming Mode button, so their left edges must
    // agree.
    EXPECT_EQ(bar->cmdButtonWizard->x(), bar->cmdProgramingMode->x());
    EXPECT_TRUE(plot.isHidden());
    EXPECT_FALSE(bar->programingMode);
    EXPECT_EQ(frmTop::theme(bar->cmdPlaybackMode), frmTop::blue);
    EXPECT_EQ(frmTop::theme(bar->cmdProgramingMode), frmTop::grey);

    bar->cmdProgramingMode_Click();
    EXPECT_EQ(shownViews(), (std::vector<QString>{QStringLiteral("View 1"), QStringLiteral("View 2"),
                                                  QStringLiteral("Truss")}));
    EXPECT_EQ(bar->cmdLayers[1]->x(), bar->cmdLayers[0]->x() + bar->cmdLayers[0]->width()) << "side by side";
    EXPECT_EQ(bar->cmdLayers[2]->x(), bar->cmdLayers[1]->x() + bar->cmdLayers[1]->width());
    // The second argument is the mouse button: 1 selects the view, 2 asks for its menu.
    bar->cmdLayers_MouseUp(1, 1);
    bar->grab().save(testsupport::screenshotFolder() + QStringLiteral("/top_bar_programming.png"));
    EXPECT_TRUE(bar->cmdButtonWizard->isHidden());
    EXPECT_FALSE(plot.isHidden());
    EXPECT_TRUE(bar->programingMode);
    EXPECT_EQ(frmTop::theme(bar->cmdProgramingMode), frmTop::blue);
    EXPECT_EQ(frmTop::theme(bar->cmdPlaybackMode), frmTop::grey);

    // A remembered view is pressed again; a disabled mode button does nothing.
    bar->currentLayerIndex = 2;
    // The bar is already in Programming Mode here; entering it again presses the button at
    // currentLayerIndex, and button 2 carries "Truss".
    bar->cmdProgramingMode_Click();
    EXPECT_EQ(fixture::instance().currentFixtureLayer, QStringLiteral("Truss"));
    bar->cmdPlaybackMode_Click();
    // Playback Mode was entered first, so a click that got through would be seen as a change of
    // mode and a shown plot.
    bar->cmdProgramingMode->setEnabled(false);
    bar->cmdProgramingMode_Click();
    EXPECT_FALSE(bar->programingMode);
    EXPECT_TRUE(plot.isHidden());
}

// Entering Programming Mode assigns the palette window's wheel row again and
// sets it from the levels, after the mode is set; Playback Mode leaves it.
TEST_F(ShellTest, ProgrammingModeRefreshesTheWheelRowOnceTheModeIsSet) {
    struct Palette : services::AbsentPaletteWindow {
        std::vector<bool> refreshedInMode;
        // Notes the mode as it is during the call. A refresh that came before the mode was set
        // would record false.
        void refreshwheels() override { refreshedInMode.push_back(frmTop::instance().programingMode); }
    } palette;
    testsupport::ScopedService<services::PaletteWindow> scope{palette};
    bar->cmdPlaybackMode_Click();
    EXPECT_TRUE(palette.refreshedInMode.empty());
    bar->cmdProgramingMode_Click();
    // One entry, true: a single refresh, and after the mode was set.
    EXPECT_EQ(palette.refreshedInMode, std::vector<bool>{true});
}

TEST_F(ShellTest, ViewMenuAddsRenamesAndDeletesViews) {
    // Fixtures 1 and 2 go on View 2 and fixture 3 on View 3. Fixtures refer to their view by name,
    // not by slot.
    patch({QStringLiteral("View 2"), QStringLiteral("View 2"), QStringLiteral("View 3")});
    viewNames(1) = QStringLiteral("View 2");
    viewNames(2) = QStringLiteral("View 3");
    bar->cmdProgramingMode_Click();

    // Deleting View 2 moves its fixtures to View 1 and closes the gap.
    bar->cmdLayers_MouseUp(1, 2);
    ASSERT_EQ(popped.back(), bar->ClkLayerMenu);
    // The menu commands take no argument; they act on the view whose button was pressed last.
    bar->clkDeleteView_Click();
    EXPECT_EQ(fixtureLayer(1), QStringLiteral("View 1"));
    // View 3 moves from slot 2 to slot 1 but keeps its name, so fixture 3 needs no change.
    EXPECT_EQ(fixtureLayer(3), QStringLiteral("View 3"));
    EXPECT_EQ(viewNames(1), QStringLiteral("View 3"));
    EXPECT_EQ(shownViews(), (std::vector<QString>{QStringLiteral("View 1"), QStringLiteral("View 3")}));
    EXPECT_EQ(selectedView(), 0);

    // Rename: View 1 is refused; an empty answer changes nothing.
    bar->cmdLayers_MouseUp(0, 2);
    // Answers are queued before the call that asks, since the prompt is answered while the handler
    // runs.
    dialogs().answer(platform::vbOK);
    bar->clkRenameView_Click();
    EXPECT_EQ(dialogs().texts().last(), QStringLiteral("Cannot Rename View 1"));
    bar->cmdLayers_MouseUp(1, 2);
    dialogs().answer(QString());
    bar->clkRenameView_Click();
    EXPECT_EQ(viewNames(1), QStringLiteral("View 3"));
    dialogs().answer(QStringLiteral("Truss"));
    // No new press is needed: the refused attempt left view 1 as the target.
    bar->clkRenameView_Click();
    EXPECT_EQ(viewNames(1), QStringLiteral("Truss"));
    // A rename must also be written to the view's fixtures, or they would name a view that no
    // longer exists.
    EXPECT_EQ(fixtureLayer(3), QStringLiteral("Truss"));
    EXPECT_EQ(selectedView(), 1);

    // A new view takes the first free slot's name, View 3.
    bar->clkAddView_Click();
    // Slot k gets the name "View k+1", because slot 0 is View 1. Slot 2 therefore gives "View 3",
    // a name that became free when the old View 3 was renamed to "Truss".
    EXPECT_EQ(viewNames(2), QStringLiteral("View 3"));
    EXPECT_EQ(selectedView(), 2);
    EXPECT_EQ(fixture::instance().currentFixtureLayer, QStringLiteral("View 3"));
}

// A show loaded while another show's own view is shown opens on View 1, with
// every one of its fixtures on the plot: the old view is not pressed again.
TEST_F(ShellTest, ALoadedShowOpensOnViewOne) {
    patch({QString(), QString(), QString(), QString()});
    showFileName = QStringLiteral("Plain.ZCF");
    showName = QStringLiteral("Plain");
    // Saved at this point, so the file holds a show without views of its own. The patch below
    // changes only the show in memory.
    ASSERT_TRUE(showio::saveConfiguration(false, false, false));
    patch({QString(), QString(), QStringLiteral("Truss"), QStringLiteral("Truss")});
    viewNames(1) = QStringLiteral("Truss");
    bar->cmdProgramingMode_Click();
    bar->cmdLayers_MouseUp(1, 1);
    fixture& plot = fixture::instance();
    // Without the old view really open, the load would have nothing to leave and the test would
    // prove nothing.
    ASSERT_EQ(plot.currentFixtureLayer, QStringLiteral("Truss"));

    allowUnexpectedPrompts = true; // the new show's windows may miss a picture
    Main::instance().loadTheConfiguration(false, file(QStringLiteral("Configurations/Plain.ZCF")));
    ASSERT_TRUE(showLoaded);
    // An assertion, since the loop below asks for the icons of fixtures 1 to 4.
    ASSERT_EQ(numberOfFixtures, 4);
    EXPECT_EQ(plot.currentFixtureLayer, QStringLiteral("View 1"));
    EXPECT_EQ(shownViews(), std::vector<QString>{QStringLiteral("View 1")});
    EXPECT_EQ(selectedView(), 0);
    // The fixtures were saved with an empty view name, which counts as View 1.
    for (long f = 1; f <= 4; ++f)
        EXPECT_TRUE(plot.icon(f).Visible()) << f;
}

TEST_F(ShellTest, AddViewIsRefusedWithEverySlotUsedOrWithATakenName) {
    // Together with View 1 in slot 0 this uses all 21 buttons.
    for (int k = 1; k <= 20; ++k)
        viewNames(k) = QStringLiteral("Slot %1").arg(k);
    dialogs().answer(platform::vbOK);
    bar->clkAddView_Click();
    EXPECT_EQ(viewNames(21), QString()) << "no slot beyond the buttons";

    // Slot 2 is free, but "View 3" is the name of slot 5.
    viewNames(2).clear();
    // The free slot 2 would be named "View 3", so adding it would give two views one name, and
    // fixtures could not tell them apart.
    viewNames(5) = QStringLiteral("View 3");
    dialogs().answer(platform::vbOK);
    bar->clkAddView_Click();
    EXPECT_EQ(viewNames(2), QString());
    // One prompt for each of the two refusals and no others.
    EXPECT_EQ(dialogs().prompts().size(), 2u);
}

TEST_F(ShellTest, SteppingWrapsOverTheShownViews) {
    struct Case {
        int named; // views beside View 1
        int from;  // selected view
        bool forward;
        int expected;
    };
    // With two named views the buttons are 0, 1 and 2: forward from 2 wraps to 0, and back from 0
    // wraps to 2. With none named, View 1 is its own neighbour in both directions. The last case
    // is a plain step without a wrap.
    for (const Case& c : {Case{2, 2, true, 0}, Case{2, 0, false, 2}, Case{0, 0, true, 0},
                          Case{0, 0, false, 0}, Case{2, 1, true, 2}}) {
        SCOPED_TRACE(testing::Message()
                     << c.named << " views, from " << c.from << (c.forward ? " on" : " back"));
        // Slots above c.named are emptied as well, or the names of an earlier case would still be
        // shown in a case with fewer views.
        for (int k = 1; k <= 20; ++k)
            viewNames(k) = k <= c.named ? QStringLiteral("V%1").arg(k) : QString();
        bar->cmdProgramingMode_Click();
        bar->cmdLayers_MouseUp(c.from, 1);
        bar->stepLayer(c.forward);
        EXPECT_EQ(bar->currentLayerIndex, c.expected);
        // The stored index and the highlighted button must move together.
        EXPECT_EQ(selectedView(), c.expected);
    }
    // The wing's direct choice: note 107 is view button 1.
    viewNames(1) = QStringLiteral("V1");
    bar->cmdProgramingMode_Click();
    // The note arrives as text. Note 106 belongs to button 0, so 107 gives 107 - 106 = 1.
    services::appShell().switchLayers(QStringLiteral("107"));
    EXPECT_EQ(bar->currentLayerIndex, 1);
}

TEST_F(ShellTest, MatrixViewsRefuseTheMenuAndTheFixtureMove) {
    patch({QString(), QString(), QStringLiteral("Wall")});
    // Fixture 3 is marked as part of a matrix that has the same name as its view, which makes
    // "Wall" a matrix view.
    fixtureIsMatrix(3) = QStringLiteral("YesMatrix");
    fixtureMatrixName(3) = QStringLiteral("Wall");
    viewNames(1) = QStringLiteral("Wall");
    bar->cmdProgramingMode_Click();

    dialogs().answer(platform::vbOK);
    bar->cmdLayers_MouseUp(1, 2);
    EXPECT_TRUE(popped.empty()) << "no menu on a matrix view";
    EXPECT_EQ(dialogs().texts().last(), QStringLiteral("Cannot Delete or Edit Matrix Layers"));

    // The fixture menu lists the views; a move to the matrix view is refused once.
    bar->cmdLayers_MouseUp(0, 1);
    // Two fixtures are selected on purpose: a refusal raised for each fixture would show the
    // message twice.
    services::stagePlot().setSelected(1, true);
    services::stagePlot().setSelected(2, true);
    services::programmer().popupFixtureMenu(false);
    QStringList captions;
    for (QAction* a : Main::instance().clkLayerList->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("View 1"), QStringLiteral("Wall")}));
    dialogs().answer(platform::vbOK);
    // The entries are in the order of the views, so index 1 is "Wall", as the captions just
    // confirmed.
    Main::instance().clkLayerList->actions()[1]->trigger();
    EXPECT_EQ(dialogs().texts().count(QStringLiteral("Cannot Place on Matrix View")), 1);
    // Both are checked, since a refused move must not leave one fixture moved and the other not.
    EXPECT_EQ(fixtureLayer(1), QString());
    EXPECT_EQ(fixtureLayer(2), QString());
}

TEST_F(ShellTest, RemovingTheMatrixOfAOneFixtureShowAsksFirst) {
    patch({QStringLiteral("Wall")});
    fixtureIsMatrix(1) = QStringLiteral("YesMatrix");
    fixtureMatrixName(1) = QStringLiteral("Wall");
    // The menu command takes the matrix to remove from this name, and the prompt repeats it.
    Main::instance().matrixToDelete = QStringLiteral("Wall");
    dialogs().answer(platform::vbNo);
    Main::instance().ClkDeleteMatrix->trigger();
    EXPECT_EQ(dialogs().texts().last(),
              QStringLiteral("ARE YOU SURE YOU WANT TO REMOVE CURRENT MATRIX: Wall"));
    EXPECT_EQ(numberOfFixtures, 1) << "No keeps the show";
}

TEST_F(ShellTest, ClearSequenceClearsOnlyOnOk) {
    std::vector<int> cleared;
    struct Frame : services::AbsentPlaybackFrame {
        std::vector<int>* cleared;
        void clearSequenceInChaser(int p) override { cleared->push_back(p); }
    } frameFake;
    // A local struct cannot use the variables of the surrounding function, so the fake is given
    // the address of the list, before it goes into service.
    frameFake.cleared = &cleared;
    testsupport::ScopedService<services::PlaybackFrame> scoped(frameFake);
    currentPlayback = 3;
    // The command only opens the dialog and returns; nothing is cleared until one of its buttons
    // is clicked.
    shell::clearsequence_Click();
    DialogConfirm& d = DialogConfirm::instance();
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Playback 3"));
    QTest::mouseClick(d.cancelButton, Qt::LeftButton);
    EXPECT_TRUE(cleared.empty());
    shell::clearsequence_Click();
    QTest::mouseClick(d.OkButton, Qt::LeftButton);
    // One entry for playback 3: the cancelled round left nothing behind that the later OK would
    // carry out as well.
    EXPECT_EQ(cleared, std::vector<int>{3});
    // After the clear the current playback is 1 again.
    EXPECT_EQ(currentPlayback, 1);
}

TEST_F(ShellTest, RegeneratingTheSequencesRestartsTheTickWhateverHappens) {
    shortcutSequences(2) = QStringLiteral("Chase.zsq");
    shortcutSequences(7) = QStringLiteral("Fade.zsq");
    std::vector<bool> tick;
    testsupport::FrameCalls frame;
    // Keeps each switch of the tick in order, so the pause and the restart can be told apart.
    frame.setTickEnabled = [&](bool on) { tick.push_back(on); };
    QStringList altered;
    struct Palettes : services::AbsentPresetModel {
        QStringList* altered;
        // Notes the file and then fails, so the command has to get through an error in the middle
        // of its work.
        void alterSequenceFileUsingPresetData(const QString& f) override {
            *altered << f;
            platform::raise(platform::ErrFileNotFound);
        }
    } palettes;
    palettes.altered = &altered;
    testsupport::ScopedService<services::PresetModel> scoped(palettes);
    // The answers are used up in this order, so a change in the order of the prompts breaks the
    // test.
    dialogs().answer(platform::vbNo).answer(platform::vbYes).answer(platform::vbOK);
    shell::clkRefreshSequences_Click();
    // Stopped once and started once, although the work in between raised an error.
    EXPECT_EQ(tick, (std::vector<bool>{false, true}));
    // Only the first sequence is handed over; "Fade.zsq" does not follow after the failure. The
    // name "Chase.zsq" reaches the palettes as a path ending in "Sequences/Chase.UQF".
    ASSERT_EQ(altered.size(), 1);
    EXPECT_TRUE(altered[0].endsWith(QStringLiteral("Sequences/Chase.UQF")));
}

TEST_F(ShellTest, TheSceneNameBoxNamesTheCurrentStepAndHoldsTheShortcutsOff) {
    frmPlayBackManager& frame = frmPlayBackManager::instance();
    // The playback manager is shared by all tests, so playbacks are cleared here and again at the
    // end.
    frame.reDimAllPlaybackControls();
    services::playbackFrame().clkAddPlaybackControl(1, false, false, false);
    frmPlayBackControl* p = frame.findPlayback(1);
    ASSERT_NE(p, nullptr);
    p->maxSteps = 3;
    // One name for each step, counted from 1, to match maxSteps.
    p->sceneNames.redim(1, 3);
    p->setCurrentStep(2);
    // The name box writes to the current playback at its current step, so both are set before
    // anything is typed.
    currentPlayback = 1;
    Main& console = Main::instance();
    std::vector<int> keys;
    KeysHeard heard([&](int key, bool) { keys.push_back(key); });

    console.show();
    // Cleared first, so that the click is what sets it.
    typingInSequenceDetails = false;
    QTest::mouseClick(console.txtSequenceDetails, Qt::LeftButton);
    EXPECT_TRUE(typingInSequenceDetails);
    // Leftover text would become part of the name.
    console.txtSequenceDetails->clear();
    QTest::keyClicks(console.txtSequenceDetails, QStringLiteral("Intro"));
    EXPECT_EQ(p->sceneNames(2), QStringLiteral("Intro"));
    // Called directly, past the keyboard focus, so that only typingInSequenceDetails can hold the
    // key back.
    console.Form_KeyDown(Qt::Key_A, 0);
    EXPECT_TRUE(keys.empty()) << "keys typed into the box are not shortcuts";
    typingInSequenceDetails = false;
    console.Form_KeyDown(Qt::Key_A, 0);
    EXPECT_EQ(keys.size(), 1u);

    // A current step beyond the playback's steps keeps its name out.
    p->setCurrentStep(5);
    console.txtSequenceDetails->setText(QStringLiteral("Lost"));
    // Step 5 lies outside the names 1 to 3. The text must not land in any other step either, so
    // all three are checked.
    for (long s = 1; s <= 3; ++s)
        EXPECT_NE(p->sceneNames(s), QStringLiteral("Lost"));
    frame.reDimAllPlaybackControls();
}

TEST_F(ShellTest, ResettingTheAreaLimitsGivesTheFullRange) {
    // Four values that all differ from the expected result, so a limit the reset forgot would
    // show.
    areaPanMax(2) = 10;
    areaTiltMax(2) = 20;
    areaPanMin(2) = 5;
    areaTiltMin(2) = 7;
    Main::resetAreaLimitsForFixture(2);
    EXPECT_EQ(std::vector<int>({areaPanMin(2), areaPanMax(2), areaTiltMin(2), areaTiltMax(2)}),
              std::vector<int>({0, 255, 0, 255}));
}

namespace {
// Records the notes sent to the control wing.
class WingRecorder : public services::AbsentMidiService {
  public:
    // On and off notes share one list, which keeps their order relative to each other.
    std::vector<std::tuple<bool, int, int, int>> sent; // on, channel, note, velocity
    void initMidi() override {}
    void closeMidi() override {}
    // Reports a control wing as present, so the shell has one to send its notes to.
    bool quillonControlWing() const override { return true; }
    void setQuillonControlWing(bool) override {}
    bool midiShiftHeld() const override { return false; }
    void setMidiShiftHeld(bool) override {}
    void sendWingNoteOn(int c, int n, int v) override { sent.emplace_back(true, c, n, v); }
    void sendWingNoteOff(int c, int n, int v) override { sent.emplace_back(false, c, n, v); }
    bool checkRepeatedValue(long) override { return false; }
};
} // namespace

TEST_F(ShellTest, TheWingLightsTheChosenViewAndTheAutoGoButton) {
    WingRecorder wing;
    testsupport::ScopedService<services::MidiService> inPlace(wing);
    viewNames(1) = QStringLiteral("V1");
    viewNames(2) = QStringLiteral("V2");
    bar->cmdProgramingMode_Click();
    // Entering the mode may send notes of its own; clearing the list leaves only those of the
    // click below.
    wing.sent.clear();
    bar->cmdLayers_MouseUp(2, 1);
    using Note = std::tuple<bool, int, int, int>;
    // The notes 106 to 111 stand for the buttons 0 to 5, so view 2 is 106 + 2 = 108. The other
    // five are switched off first, and the chosen one is lit last at velocity 127.
    EXPECT_EQ(wing.sent, (std::vector<Note>{{false, 1, 106, 0},
                                            {false, 1, 107, 0},
                                            {false, 1, 109, 0},
                                            {false, 1, 110, 0},
                                            {false, 1, 111, 0},
                                            {true, 1, 108, 127}}));
    wing.sent.clear();
    bar->switchWingButton(QStringLiteral("autogo"), true);
    bar->switchWingButton(QStringLiteral("autogo"), false);
    bar->switchWingButton(QStringLiteral("AutoGo"), true);
    // Two notes for three calls: the name is matched with its case, so "AutoGo" sends nothing. The
    // off note carries velocity 64 too, unlike the 0 used for the views.
    EXPECT_EQ(wing.sent, (std::vector<Note>{{true, 1, 45, 64}, {false, 1, 45, 64}}));
}

TEST_F(ShellTest, KeysOnTheTopBarGoOnToTheConsolesShortcuts) {
    std::vector<std::pair<int, bool>> keys;
    KeysHeard heard([&](int key, bool down) { keys.emplace_back(key, down); });
    bar->show();
    // A key click is a press and a release, hence the two entries below. F5 is four after F1, so
    // its code is 112 + 4 = 116, which is not the value of Qt::Key_F5; the bar has to translate
    // it.
    QTest::keyClick(bar, Qt::Key_F5);
    // The console's own code of F5 (F1 is 112), as every window hands it on.
    EXPECT_EQ(keys, (std::vector<std::pair<int, bool>>{{116, true}, {116, false}}));
}
