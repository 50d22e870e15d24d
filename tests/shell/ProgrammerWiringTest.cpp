// What the console's programmer does for the other windows, as the program
// installs it: the look recorded after a live change, the console's dimmer
// following the current playback, a renamed fixture's other windows, a
// stored shape replayed into the palette window, CLEAR ALL and the palette's
// UNDO. Every test starts through installAllSeams().
#include "buttons/frmSequenceShortcuts.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "effects/FrameChase.h"
#include "effects/ShapeDialog.h"
#include "palettes/ShapePanel.h"
#include "palettes/frmPalettes.h"
#include "patch/FixtureIcon.h"
#include "patch/fixture.h"
#include "patch/fixtureList.h"
#include "platform/Dialogs.h"
#include "platform/PortIo.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/StepEvents.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/ConsolePanel.h"
#include "shell/InstallSeams.h"
#include "showcontrol/audio/BeatDetectService.h"
#include "showcontrol/audio/BeatDetector.h"
#include "support/PatchShow.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"
#include "support/TwoStepSequence.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

using namespace ZLC1;

namespace {

// Drives the program's real windows and services in one process and reads the outcome back from
// widgets, the playback routing and globals such as currentPlayback, dmxValues and channelOwner. A
// test builds a patch or playbacks, calls a service or clicks a control, and then looks at another
// window or store that should have followed. The windows are singletons that outlive a test, so
// playbacks and step events are emptied both before and after it. The helpers supply stock data
// whose values differ from what the tests write, so a change shows.
class ProgrammerWiringTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        allowUnexpectedPrompts = true;
        playbacktest::makeShow(512, 0);
        installAllSeams();
        shell::openConsoleWindows();
        // Code that pops up a menu through this hook now returns at once, so no test waits for a
        // choice from a menu.
        Main::popupMenu = [](QMenu*) {};
        fixture::instance().Simulation_timer.setEnabled(false);
        frame().reDimAllPlaybackControls();
        // The collection is a shared pointer, and reset() leaves it null. A test that needs step
        // events therefore assigns a whole new store.
        playback::eventCollection().reset();
    }
    void TearDown() override {
        frame().reDimAllPlaybackControls();
        playback::eventCollection().reset();
        // The windows are hidden and not destroyed, because the next test reaches the same
        // instances again.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &frmPlayBackManager::instance()) w->hide();
        ProgramFolderTest::TearDown();
    }
    static frmPlayBackManager& frame() { return frmPlayBackManager::instance(); }
    static Main& console() { return Main::instance(); }
    // Playback n, current, with `steps` steps holding 10 x step on channel 2.
    static frmPlayBackControl* withSteps(int n, int steps) {
        services::playbackFrame().clkAddPlaybackControl(n, false, true, false);
        // With steps = 3, channel 2 holds 10, 20 and 30 in steps 1 to 3. The routing call takes
        // channel, step, value and playback in that order.
        for (long s = 1; s <= steps; ++s)
            frame::routes().recieveChaserValueData(2, s, int32_t(s * 10), n);
        // The newest playback becomes the current one, so a test that makes a second playback must
        // set this back if it still means the first.
        currentPlayback = qint16(n);
        return frame().findPlayback(n);
    }
    // Makes an event for fixture 1, given as a number list with a trailing comma. The name is the
    // same for all of them, so tests tell events apart by type and step.
    static std::shared_ptr<playback::clsEvent> event(const QString& type, int step) {
        auto e = std::make_shared<playback::clsEvent>();
        e->eventType = type;
        e->eventName = QStringLiteral("Red");
        e->eventStepNumber = step;
        e->setEventFixtureNumbers(QStringLiteral("1,"));
        return e;
    }
};

TEST_F(ProgrammerWiringTest, ALiveChangeIsRecordedIntoTheStoppedPlaybacksCurrentStep) {
    // One fixture with red on channel 1 and dimmer on channel 2, the channel that withSteps fills.
    patchshow::patchProfile(QStringLiteral("Par"), {QStringLiteral("red"), QStringLiteral("dimmer")}, 1, 1);
    frmPlayBackControl* p = withSteps(1, 1);
    ASSERT_NE(p, nullptr);
    frame::routes().setCurrentStep(1, 1);
    // The event type is compared with the open palette page, so the name is asked for here and the
    // test holds whichever page is active.
    const QString page = services::paletteWindow().getpaletteCurrentlyActive().trimmed();
    // Only the first event matches both the open page and step 1. The second differs in type and
    // the third in step, so each shows that one match alone is not enough to be removed.
    playback::eventCollection() = std::make_shared<playback::EventStore>(
        playback::EventStore{event(page, 1), event(QStringLiteral("Other"), 1), event(page, 2)});
    // Cleared just before the call, so that a true value afterwards comes from the recording.
    sequenceChanged = false;
    dmxValues(2) = 77;
    channelOwner(2) = 1;

    // The call takes no arguments: playback, step, level and channel owner all come from the state
    // prepared above.
    services::programmer().autoRecord();
    // Arguments are channel, step and playback. The step held 10 before, so 77 can only be the
    // live level.
    EXPECT_EQ(frame::routes().sendChaserValueFromPlayback(2, 1, 1), 77);
    EXPECT_TRUE(sequenceChanged);
    EXPECT_EQ(console().cmdSaveChanges->text(), QStringLiteral("Save Changes as Button"));
    // The page's event of this step goes; the new event will replace it.
    ASSERT_EQ(playback::eventCollection()->size(), 2u);
    EXPECT_EQ((*playback::eventCollection())[0]->eventType, QStringLiteral("Other"));
    EXPECT_EQ((*playback::eventCollection())[1]->eventStepNumber, 2);

    // A running chase of several steps is not recorded into.
    frmPlayBackControl* chase = withSteps(2, 3);
    ASSERT_NE(chase, nullptr);
    services::playbackFrame().playLoadedSequenceWith(2, false, true, false);
    // Without this check a chase that never started would make the last expectation below prove
    // nothing about running ones.
    ASSERT_TRUE(services::playbackFrame().getChaserFlag(2));
    dmxValues(2) = 99;
    channelOwner(2) = 2;
    // The step is read back after the start, since the chase itself decides where it stands. The
    // live 99 matches none of the stored 10, 20 and 30, so a wrong recording would be noticed.
    const int step = services::playbackFrame().thecurrentStep(2);
    const int before = frame::routes().sendChaserValueFromPlayback(2, step, 2);
    services::programmer().autoRecord();
    EXPECT_EQ(frame::routes().sendChaserValueFromPlayback(2, step, 2), before);
}

TEST_F(ProgrammerWiringTest, TheConsolesDimmerFollowsTheCurrentPlaybacksOwnDimmer) {
    frmPlayBackControl* p = withSteps(1, 1);
    ASSERT_NE(p, nullptr);
    playback::opsOf(*p).changeDimmerValue(40);
    EXPECT_EQ(console().sldrDimmer->value(), 40);
    // A later drag starts from there, not from a stale level.
    console().sldrDimmer->setSliderPosition(45);
    // Setting the position stands in for the drag, and the handler is called by hand to carry 45
    // from the console to the playback, the opposite direction to the check above.
    shell::sldrDimmer_Scroll();
    EXPECT_EQ(p->getDimmerValue(), 45);
    // Another playback's dimmer leaves the console's alone.
    frmPlayBackControl* other = withSteps(2, 1);
    // withSteps made playback 2 current. Playback 1 has to be current again for the change to 10
    // to be another playback's.
    currentPlayback = 1;
    playback::opsOf(*other).changeDimmerValue(10);
    EXPECT_EQ(console().sldrDimmer->value(), 45);
}

TEST_F(ProgrammerWiringTest, ARenamedFixtureShowsItsNameOnThePlotAndTheList) {
    patchshow::patchProfile(QStringLiteral("Par"), {QStringLiteral("dimmer")}, 1, 2);
    fixture::instance().layoutIcons(1);
    // The icons and the list are filled while the old name still stands, so the new one can only
    // appear through the rename call.
    fixtureList::instance().Form_Load();
    // The name is stored first; the call after it tells the windows about a name that is already
    // in place.
    fixtureName(2) = QStringLiteral("Spot");
    services::programmer().fixtureRenamed(2, QStringLiteral("Spot"));
    fixture& plot = fixture::instance();
    // Icons are indexed by fixture number, so reading index 2 needs at least three entries. The
    // list counts rows from 0, which puts fixture 2 in row 1.
    ASSERT_GT(plot.iconCount(), 2);
    EXPECT_EQ(plot.Flable[2]->myFixtureName, QStringLiteral("Spot"));
    ASSERT_NE(fixtureList::instance().List1->item(1), nullptr);
    EXPECT_EQ(fixtureList::instance().List1->item(1)->text(), QStringLiteral("Spot"));
}

TEST_F(ProgrammerWiringTest, AStoredShapeIsReplayedIntoThePalettesShapePanel) {
    patchshow::patchProfile(QStringLiteral("Head"), {QStringLiteral("pan"), QStringLiteral("tilt")}, 1, 3);
    fixture::instance().layoutIcons(1);
    palettes::frmPalettes::instance();
    palettes::ShapePanel* panel = palettes::frmPalettes::instance().shapePanel();
    ASSERT_NE(panel, nullptr);
    playback::clsEvent shape;
    shape.eventType = QStringLiteral("shapes");
    shape.eventName = QStringLiteral("Figure Eight");
    shape.xCenter = 100;
    shape.yCenter = 90;
    shape.shapeOffset = 3;
    shape.theXSize = 50;
    shape.theYSize = 60;
    shape.setEventFixtureNumbers(QStringLiteral("1,3,"));
    // Fixture 2 is not among the shape's fixtures 1 and 3, so its selection shows whether a replay
    // touched the plot.
    services::stagePlot().setSelected(2, true);

    services::paletteWindow().loadShapeDataFromPreset(shape, false);
    EXPECT_EQ(panel->currentShape(), QStringLiteral("Figure Eight"));
    EXPECT_EQ(panel->sizeX->value(), 50);
    EXPECT_EQ(panel->sizeY->value(), 60);
    EXPECT_EQ(panel->txtStepShift->text(), QStringLiteral("3"));
    EXPECT_EQ(panel->shapeCenterX, 100);
    EXPECT_TRUE(services::stagePlot().isSelected(2)) << "without positions the selection stays";

    currentPlayback = 1;
    services::playbackFrame().clkAddPlaybackControl(1, false, true, false);
    // With positions asked for, the shape's fixtures replace the selection: 1 and 3 come on and 2
    // goes off.
    services::paletteWindow().loadShapeDataFromPreset(shape, true);
    EXPECT_TRUE(services::stagePlot().isSelected(1));
    EXPECT_FALSE(services::stagePlot().isSelected(2));
    EXPECT_TRUE(services::stagePlot().isSelected(3));
}

TEST_F(ProgrammerWiringTest, ThePanelsTotalStepsBecomeTheShapeDialogsStepCount) {
    palettes::ShapePanel* panel = palettes::frmPalettes::instance().shapePanel();
    ASSERT_NE(panel, nullptr);
    currentPlayback = 1;
    services::playbackFrame().clkAddPlaybackControl(1, false, true, false);
    effects::myDialog::instance().txtSteps->setText(QStringLiteral("20"));
    // No key press is simulated: changing the text in code must be enough to carry 12 over the
    // dialog's earlier 20.
    panel->txtTotalSteps->setText(QStringLiteral("12"));
    EXPECT_EQ(effects::myDialog::instance().txtSteps->text(), QStringLiteral("12"));
    // A count that is no number leaves the dialog alone.
    panel->txtTotalSteps->setText(QStringLiteral("x"));
    EXPECT_EQ(effects::myDialog::instance().txtSteps->text(), QStringLiteral("12"));
}

TEST_F(ProgrammerWiringTest, ClearAllReleasesTheButtonsAndStopsTheMetronomeAndLiveMode) {
    frmPlayBackControl* p = withSteps(1, 2);
    ASSERT_NE(p, nullptr);
    palettes::frmPalettes::instance().liveMode = true;
    showcontrol::BeatDetector& beat = showcontrol::BeatDetectService::service().detector();
    // Two presses with their releases, because a single tap gives no interval to take a tempo
    // from.
    beat.pressTempoButton(true);
    beat.pressTempoButton(false);
    beat.pressTempoButton(true);
    beat.pressTempoButton(false);
    frmSequenceShortcuts::instance().Form_Load();
    buttons::clsSequence running;
    running.theName = QStringLiteral("Intro");
    running.myPlayback = 1;
    frmSequenceShortcuts::instance().model().addRunningButton(running, QStringLiteral("Intro"));
    console().txtfadeTime[2]->setText(QStringLiteral("4"));
    console().txtfadeTime[4]->setText(QStringLiteral("7"));

    // This one click must reach the palette window, the shortcut buttons, the beat detector and
    // the console's own time boxes. Boxes 2 and 4 were given other values first, so their zeros
    // are not just left over.
    console().cmdCreateNew[2]->click();
    EXPECT_FALSE(palettes::frmPalettes::instance().liveMode);
    EXPECT_TRUE(frmSequenceShortcuts::instance().model().shortcutCollection.isEmpty());
    EXPECT_FALSE(beat.metronomeOn());
    // The next recording starts without the cleared sequence's delays.
    for (int box = 2; box <= 5; ++box)
        EXPECT_EQ(console().txtfadeTime[size_t(box)]->text(), QStringLiteral("0")) << box;
}

TEST_F(ProgrammerWiringTest, ThePalettesUndoTakesBackTheNewestChange) {
    frmPlayBackControl* p = withSteps(1, 2);
    ASSERT_NE(p, nullptr);
    palettes::frmPalettes& w = palettes::frmPalettes::instance();
    // The state is saved before the two edits below, and the returned count tells how many states
    // are held. Undoing uses one up, so a count of 1 leaves the button reading UNDO:0.
    const int held = frame::routes().addUndo(1);
    ASSERT_GE(held, 1);
    // Here the order is playback, text, step, while setChaserValue takes channel, step, value. The
    // edits lie in different steps, so the undo must restore more than a single step.
    frame::routes().setSceneStringLong(1, QStringLiteral("1,Other,2,0"), 2);
    p->setChaserValue(2, 1, 99);
    w.btnReleaseToInit->click();
    EXPECT_EQ(w.btnReleaseToInit->text(), QStringLiteral("UNDO:") + QString::number(held - 1));
    EXPECT_EQ(frame::routes().sendChaserValueFromPlayback(2, 1, 1), 10);
    EXPECT_EQ(frame::routes().getSceneStringLong(1, 2), QString());
}

// Step events move with their steps when a step is inserted or deleted.
TEST_F(ProgrammerWiringTest, StepEventsFollowAnInsertedAndADeletedStep) {
    frmPlayBackControl* p = withSteps(1, 4);
    ASSERT_NE(p, nullptr);
    const QString page = services::paletteWindow().getpaletteCurrentlyActive().trimmed();
    playback::eventCollection() = std::make_shared<playback::EventStore>(playback::EventStore{
        event(page, 2), event(QStringLiteral("Other"), 3), event(QStringLiteral("Other"), 4)});
    // Lists the step numbers in store order, so the comparisons below also require that the events
    // keep their sequence.
    const auto steps = [] {
        std::vector<int> out;
        for (const auto& e : *playback::eventCollection())
            out.push_back(e->eventStepNumber);
        return out;
    };
    frame::routes().setCurrentStep(1, 3);
    ASSERT_EQ(services::playbackFrame().thecurrentStep(1), 3);
    // The insertion happens at current step 3: events at 3 and 4 move to 4 and 5, while the one at
    // 2 stays.
    frame::routes().insertscene(1, false);
    EXPECT_EQ(frame().getMaxSteps(1), 5);
    EXPECT_EQ(steps(), (std::vector<int>{2, 4, 5})) << "the old step 3 and its events sit at 4";

    // Deletion also works on the current step. Of the events at 2, 4 and 5, the first is removed
    // and the others become 3 and 4.
    frame::routes().setCurrentStep(1, 2);
    frame::routes().deleteScene(1);
    EXPECT_EQ(frame().getMaxSteps(1), 4);
    // The page's event of the deleted step goes; the later ones move down.
    EXPECT_EQ(steps(), (std::vector<int>{3, 4}));
}

// The centre of a fixture's movement: a channel that stays at 255 in every
// step counts from 0.
TEST_F(ProgrammerWiringTest, TheShapeCentreOfAFixtureFollowsTheMovementExtentRule) {
    patchshow::patchProfile(QStringLiteral("Head"), {QStringLiteral("pan"), QStringLiteral("tilt")}, 1, 1);
    ASSERT_EQ(fixturePanChannel(1), 1);
    ASSERT_EQ(fixtureTiltChannel(1), 2);
    services::playbackFrame().clkAddPlaybackControl(1, false, true, false);
    // Pan is 255 in both steps, so its range is taken as 0 to 255 and the middle, 127.5, comes out
    // as 128. Tilt runs from 100 to 200, which gives 150.
    for (long s = 1; s <= 2; ++s) {
        frame::routes().recieveChaserValueData(1, s, 255, 1);
        frame::routes().recieveChaserValueData(2, s, int32_t(s * 100), 1);
    }
    // Neither -1 is a possible centre, so both results must have been written by the call.
    int x = -1, y = -1;
    effects::returnXYCenter(1, 1, x, y);
    EXPECT_EQ(x, 128);
    EXPECT_EQ(y, 150);
    // Without such a playback the centre stays as the caller had it.
    x = y = 7;
    effects::returnXYCenter(9, 1, x, y);
    EXPECT_EQ(x, 7);
}

// The console's card commands reach the port-mapped DMX card.
TEST_F(ProgrammerWiringTest, TheConsolesCardCommandsUploadAndEraseThePortCard) {
    platform::SimPortIo io;
    // Only the address of a local object is handed over, so it has to be taken back before this
    // test returns.
    platform::setPortIo(&io);
    QMenu* card = console().findChild<QMenu*>(QStringLiteral("clkPortCard"));
    ASSERT_NE(card, nullptr);
    auto* upload = console().findChild<QAction*>(QStringLiteral("clkUploadCardFile"));
    auto* erase = console().findChild<QAction*>(QStringLiteral("clkEraseCard"));
    ASSERT_TRUE(upload && erase);

    // No card has been added yet, so the first upload must end in the message without asking for a
    // file.
    upload->trigger();
    EXPECT_TRUE(dialogs().texts().contains(QStringLiteral("No port DMX card was found.")));

    io.addCard(0x140);
    writeFile(QStringLiteral("card.bin"), QByteArray(2048, '\x11'));
    // The answer is queued before the command runs, because the dialog asks for it during
    // trigger().
    dialogs().answer(file(QStringLiteral("card.bin")));
    upload->trigger();
    // Address 1600 lies above the 1024 limit and 1000 below it. The upload fills both with 0x11,
    // so the erase can be seen to clear one and spare the other.
    EXPECT_EQ(io.memory(0x140, 1600), 0x11);
    dialogs().answer(platform::vbYes);
    erase->trigger();
    EXPECT_EQ(io.memory(0x140, 1600), 0);
    EXPECT_EQ(io.memory(0x140, 1000), 0x11) << "below 1024 stays";
    platform::setPortIo(nullptr);
    // The card's base is a global as well, and is put back to 0 so that a later test does not
    // start with this card's address.
    portCardBase = 0;
}

} // namespace
