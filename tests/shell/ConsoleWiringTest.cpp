// The console as the program starts it: every seam installed by
// installAllSeams(), the windows opened from the entries that open them.
#include "../patch/StageShow.h"
#include "core/Main.h"
#include "core/ShowFile.h"
#include "core/ShowIO.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/PlaybackFrame.h"
#include "dmxio/frmDmxInput.h"
#include "dmxio/frmDmxOutDisplay.h"
#include "fixtures/Light_Editor.h"
#include "patch/NewWhat.h"
#include "patch/fixture.h"
#include "patch/fixtureList.h"
#include "patch/frmFixtureProperties.h"
#include "patch/frmPatchDetails.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/SequenceFile.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/frmPlayBackManager.h"
#include "programmer/FixtureRemoval.h"
#include "programmer/Locate.h"
#include "shell/InstallSeams.h"
#include "shell/WindowRouter.h"
#include "shell/frmTop.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"
#include "support/TwoStepSequence.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

class ConsoleWiringTest : public testsupport::ProgramFolderTest {
  protected:
    std::vector<QMenu*> popped;

    void SetUp() override {
        ProgramFolderTest::SetUp();
        stageshow::resetState();
        stageshow::makeSpotClass();
        installAllSeams();
        shell::openConsoleWindows();
        Main::popupMenu = [this](QMenu* m) { popped.push_back(m); };
        fixture::instance().Simulation_timer.setEnabled(false);
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &frmPlayBackManager::instance()) w->hide();
        Main::instance().userMode.clear();
        ProgramFolderTest::TearDown();
    }
    // Fixtures 1..count, 2000 twips apart in one row, shown on the stage plot.
    fixture& stagePlotWith(int count) {
        for (int f = 1; f <= count; ++f)
            stageshow::patchSpot(f, QString(), 500, 500 + (f - 1) * 2000);
        fixture& plot = fixture::instance();
        plot.layoutIcons(1);
        services::appShell().showWindow(win::stagePlot);
        plot.setFixturePosition();
        return plot;
    }
    static QPointF centre(fixture& plot, long f) {
        const FixtureIcon& ic = plot.icon(f);
        return QPointF(ic.Left() + ic.Width() / 2.0, ic.Top() + ic.Height() / 2.0);
    }
    // The entry of that caption in the menu or one of its submenus.
    static QAction* entry(QMenu* menu, const QString& caption) {
        for (QAction* a : menu->actions()) {
            if (a->text() == caption) return a;
            if (a->menu())
                if (QAction* inner = entry(a->menu(), caption)) return inner;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(ConsoleWiringTest, TheUserModeDecidesWhetherIconsAreDragged) {
    struct Case {
        const char* mode;
        bool drags;
    };
    for (const Case& c : {Case{"Programmer/User", true}, Case{"User Only", false}}) {
        SCOPED_TRACE(c.mode);
        stageshow::resetState();
        stageshow::makeSpotClass();
        fixture& plot = stagePlotWith(1);
        Main::instance().userMode = QLatin1String(c.mode);
        const QPointF at = centre(plot, 1);
        plot.Form_MouseDown(1, 0, float(at.x()), float(at.y()));
        for (int t = 0; t < 6; ++t)
            plot.Simulation_timer_Timer();
        plot.Form_MouseMove(1, 0, float(at.x() + 600), float(at.y()));
        plot.Form_MouseUp(1, 0, float(at.x() + 600), float(at.y()));
        if (c.drags)
            EXPECT_NEAR(ZLC1::fixtureIconY(1), 1100, 30);
        else
            EXPECT_EQ(ZLC1::fixtureIconY(1), 500);
    }
}

TEST_F(ConsoleWiringTest, EveryBuiltWindowOpensFromItsEntry) {
    fixture& plot = stagePlotWith(3);
    Main& console = Main::instance();

    // The top bar's "Tools" pops up the console's "Advanced" menu.
    frmTop::instance().cmdTop[1]->click();
    ASSERT_EQ(popped.size(), 1u);
    EXPECT_EQ(popped.back(), console.Prefrences);

    entry(console.Prefrences, QStringLiteral("Patch List"))->trigger();
    EXPECT_TRUE(frmPatchDetails::instance().isVisible());
    entry(console.Prefrences, QStringLiteral("Dmx Output Window"))->trigger();
    EXPECT_TRUE(frmDmxOutDisplay::instance().isVisible());
    entry(console.Prefrences, QStringLiteral("DMX Channel Configuration"))->trigger();
    EXPECT_TRUE(NewWhat::instance().isVisible());
    EXPECT_EQ(NewWhat::instance().windowTitle(), QStringLiteral("Dmx Configuration"));
    EXPECT_EQ(NewWhat::instance().myState, 0);
    NewWhat::instance().hide();

    // The toolbar's "Fixture List" and "DMX Input".
    console.Toolbar1_ButtonClick(6);
    EXPECT_TRUE(fixtureList::instance().isVisible());
    EXPECT_EQ(miscGlobalFunctions::readIniValue(file(QStringLiteral("zlc.ini")), QStringLiteral("Windows"),
                                                QStringLiteral("fixtureList"), QString()),
              QStringLiteral("True"));
    console.Toolbar1_ButtonClick(14);
    EXPECT_TRUE(frmDmxInput::instance().isVisible());

    // Right click: on an icon the fixture menu, on empty space the group menu.
    const QPointF second = centre(plot, 2);
    plot.Form_MouseDown(2, 0, float(second.x()), float(second.y()));
    plot.Form_MouseUp(2, 0, float(second.x()), float(second.y()));
    ASSERT_EQ(popped.size(), 2u);
    EXPECT_EQ(popped.back(), console.editfixture);
    EXPECT_TRUE(console.removefixture->isVisible());
    EXPECT_FALSE(console.ClkDeleteMatrix->isVisible());
    plot.Form_MouseDown(2, 0, 5, 5);
    plot.Form_MouseUp(2, 0, 5, 5);
    ASSERT_EQ(popped.size(), 3u);
    EXPECT_EQ(popped.back(), console.groupselect);

    // A double click on an icon opens its fixture properties.
    plot.Form_MouseDown(1, 0, float(second.x()), float(second.y()));
    plot.Form_MouseUp(1, 0, float(second.x()), float(second.y()));
    plot.Form_DblClick();
    frmFixtureProperties& properties = frmFixtureProperties::instance();
    EXPECT_TRUE(properties.isVisible());
    EXPECT_EQ(properties.myFixtureNumber, 2);
    EXPECT_EQ(properties.myStartChannel, 9) << "fixture 2 starts at channel 9";
    properties.hide();
    // The fixture menu's own entries.
    entry(console.editfixture, QStringLiteral("View/Edit Start Channel"))->trigger();
    EXPECT_TRUE(properties.isVisible());
    entry(console.editfixture, QStringLiteral("Edit Fixture Definition"))->trigger();
    EXPECT_TRUE(Light_Editor::instance().isVisible());

    // The top bar's modes show and hide the stage plot.
    frmTop::instance().cmdPlaybackMode->click();
    EXPECT_TRUE(plot.isHidden());
    frmTop::instance().cmdProgramingMode->click();
    EXPECT_FALSE(plot.isHidden());
}

TEST_F(ConsoleWiringTest, GroupsOnTheCommandLineSelectThroughTheGroupMenu) {
    fixture& plot = stagePlotWith(4);
    ZLC1::groupNames(1) = QStringLiteral("Pair");
    ZLC1::groupMembers(1) = QStringLiteral("2,3,");
    ZLC1::groupNames(2) = QStringLiteral("Last");
    ZLC1::groupMembers(2) = QStringLiteral("4,");
    if (showio::clearGroupMenu) showio::clearGroupMenu();
    services::programmer().loadsyncmem();
    Main& console = Main::instance();
    ASSERT_NE(console.selectgroup(1), nullptr);
    EXPECT_EQ(console.selectgroup(1)->text(), QStringLiteral("Pair"));

    auto selected = [&plot] {
        std::vector<long> s;
        for (long f = 1; f < plot.iconCount(); ++f)
            if (plot.icon(f).isSelected()) s.push_back(f);
        return s;
    };
    plot.parseCommand(QStringLiteral("group 1"));
    EXPECT_EQ(selected(), (std::vector<long>{2, 3}));
    plot.parseCommand(QStringLiteral("group 1 thru 2"));
    EXPECT_EQ(selected(), (std::vector<long>{2, 3, 4}));
    // A pick from the menu itself, and "Deselect All Groups ".
    console.selectgroup(2)->trigger();
    EXPECT_EQ(selected(), (std::vector<long>{4}));
    EXPECT_TRUE(console.selectgroup(2)->isChecked());
    EXPECT_FALSE(console.selectgroup(1)->isChecked());
    console.selectgroup(0)->trigger();
    EXPECT_TRUE(selected().empty());
}

namespace {} // namespace

TEST_F(ConsoleWiringTest, ADroppedSequenceIsLoadedIntoTheCurrentPlaybackAndPlayed) {
    playbacktest::makeShow(512, 16);
    frmPlayBackManager& frame = frmPlayBackManager::instance();
    frame.reDimAllPlaybackControls();
    services::playbackFrame().clkAddPlaybackControl(1, false, false, false);
    ZLC1::currentPlayback = 1;
    writeFile(QStringLiteral("Sequences/Chase.zsq"), testsupport::twoSteps(200, 100, false, 0));

    Main::instance().Form_OLEDragDrop({file(QStringLiteral("Sequences/Chase.zsq"))});

    frmPlayBackControl* p = frame.findPlayback(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(QDir::cleanPath(p->theSequenceFilename),
              QDir::cleanPath(file(QStringLiteral("Sequences/Chase.zsq"))));
    EXPECT_TRUE(p->getTimerStatus()) << "the dropped sequence runs";
    EXPECT_EQ(playback::opsOf(*p).getTriggerType(), 2) << "played in auto mode";
    EXPECT_EQ(p->getDimmerValue(), 100) << "the drop keeps the playback's dimmer";
    frame.reDimAllPlaybackControls();
}

// The engine reports the current playback's step to the console window and
// the frame answers for its registry and tick, both through their services.
TEST_F(ConsoleWiringTest, TheCurrentPlaybacksStepShowsOnTheConsolePanel) {
    playbacktest::makeShow(512, 16);
    frmPlayBackManager& frame = frmPlayBackManager::instance();
    frame.reDimAllPlaybackControls();
    services::PlaybackFrame& frameService = services::playbackFrame();
    frameService.clkAddPlaybackControl(1, false, false, false);
    EXPECT_EQ(frameService.documentCount(), 1);
    ZLC1::currentPlayback = 1;
    frmPlayBackControl* p = frame.findPlayback(1);
    ASSERT_NE(p, nullptr);
    int two = 2;
    p->setMaxSequenceSteps(two);
    p->cmdGo_Click();
    frame.runMasterTick();
    EXPECT_EQ(Main::instance().stepNumber->text(), QStringLiteral("1:2"));
    frameService.setTickEnabled(true);
    EXPECT_TRUE(frame.HiResTimer1.enabled());
    frameService.setTickEnabled(false);
    EXPECT_FALSE(frameService.tickEnabled());
    frame.reDimAllPlaybackControls();
}

TEST_F(ConsoleWiringTest, TheStartLayoutHidesNoneOfTheConsoleAndTheStagePlotReopens) {
    allowUnexpectedPrompts = true; // the start-up may report what this folder lacks
    showfile::ShowFileData show;
    show.resize(512);
    writeFile(QStringLiteral("Configurations/Demo.ZCF"), showfile::write(show));
    miscGlobalFunctions::writeIniValue(file(QStringLiteral("zlc.ini")), QStringLiteral("StartupConfig"),
                                       QStringLiteral("File"), QStringLiteral("Demo.ZCF"));
    Main::programEnded = false;
    Main::endProgram = [](int) {};
    Main& console = Main::instance();
    console.Form_Load();
    Main::endProgram = nullptr;
    Main::releaseInstanceLock();
    fixture& plot = fixture::instance();
    frmTop::instance().cmdProgramingMode_Click();

    auto* plotSub = qobject_cast<QMdiSubWindow*>(plot.parentWidget());
    auto* consoleSub = qobject_cast<QMdiSubWindow*>(console.parentWidget());
    ASSERT_NE(plotSub, nullptr) << "the stage plot is a window of the frame";
    ASSERT_NE(consoleSub, nullptr);
    EXPECT_TRUE(plot.isVisible());
    EXPECT_TRUE(console.isVisible());
    EXPECT_FALSE(plotSub->geometry().intersects(consoleSub->geometry()))
        << "stage plot " << plotSub->geometry().y() << "+" << plotSub->geometry().height() << ", console at "
        << consoleSub->geometry().y();
    QWidget* bar = frmTop::instance().parentWidget();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(plotSub->geometry().intersects(bar->geometry()));
    // Beside the test program in the build tree.
    frmPlayBackManager::instance().grab().save(testsupport::screenshotFolder() +
                                               QStringLiteral("/start_layout.png"));

    // Closed from its own menu, the stage plot comes back with Programming Mode.
    plot.closeWindow_Click();
    EXPECT_FALSE(plot.isVisible());
    frmTop::instance().cmdProgramingMode->click();
    EXPECT_TRUE(plot.isVisible());
}

// The stage plot, the fixture list and the top bar answer one another
// through the services the start-up registered.
TEST_F(ConsoleWiringTest, TheStagePlotMarksTheFixtureListAndTheWingFlag) {
    fixture& plot = stagePlotWith(3);
    fixtureList& list = fixtureList::instance();
    fixtureList::rebuild();
    ASSERT_EQ(list.List1->count(), 3);
    const QPointF at = centre(plot, 2);
    plot.Form_MouseDown(1, 0, float(at.x()), float(at.y()));
    plot.Form_MouseUp(1, 0, float(at.x()), float(at.y()));
    EXPECT_TRUE(list.List1->item(1)->isSelected());
    EXPECT_FALSE(list.List1->item(0)->isSelected());

    services::appShell().setQuillonControlWing(false);
    plot.Form_KeyUp(34, 0); // PageDown: the wing's next fixture
    EXPECT_TRUE(services::appShell().quillonControlWing());
    services::appShell().setQuillonControlWing(false);
}

// The fixture list follows the patch wherever the console reloads it: after
// a removal it offers no row of a fixture that is gone, so locating from it
// drives a fixture that is there.
TEST_F(ConsoleWiringTest, TheFixtureListHasNoRowOfARemovedFixture) {
    stagePlotWith(3);
    fixtureList& list = fixtureList::instance();
    fixtureList::rebuild();
    ASSERT_EQ(list.List1->count(), 3);
    list.List1->setCurrentRow(2);
    allowUnexpectedPrompts = true; // the removal's save may ask
    ASSERT_TRUE(programmer::removeAFixture(ZLC1::fixtureName(3)));
    programmer::refreshAfterRemoveAFixture();
    ASSERT_EQ(ZLC1::numberOfFixtures, 2);
    ASSERT_EQ(list.List1->count(), 2);
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(list.List1->item(r)->text(), ZLC1::fixtureName(r + 1));

    list.List1->setCurrentRow(1);
    EXPECT_NO_THROW(list.cmdLocateFixture_MouseDown()); // locate on
    EXPECT_TRUE(list.findFixtureMode);
    EXPECT_EQ(programmer::locateState().fixture, 2);
    EXPECT_NO_THROW(list.cmdLocateFixture_MouseDown()); // and off
    EXPECT_FALSE(list.findFixtureMode);
}

// A pick in the patch list selects that fixture on the stage plot and makes
// it the current one, through the programmer's service.
TEST_F(ConsoleWiringTest, APatchListPickSelectsTheFixtureOnTheStagePlot) {
    fixture& plot = stagePlotWith(3);
    fixtureList::instance();
    fixtureList::rebuild();
    frmPatchDetails& patchList = frmPatchDetails::instance();
    patchList.fillPatchGrid();
    patchList.msflexgrindPatchList->setCurrentCell(3, 1);
    patchList.msflexgrindPatchList_Click();
    std::vector<long> selected;
    for (long f = 1; f < plot.iconCount(); ++f)
        if (plot.icon(f).isSelected()) selected.push_back(f);
    EXPECT_EQ(selected, (std::vector<long>{3}));
    EXPECT_EQ(ZLC1::currentFixtureNumber, 3);
    EXPECT_EQ(ZLC1::currentStartChannel, ZLC1::fixtureStartChannel(3));
}

namespace {
// Every window the frame hosts is one instance for the whole program: closing
// its place in the frame (its close box, or the program's unload of the other
// windows) hides it and must not delete it under the services that hold it.
TEST_F(ConsoleWiringTest, ClosingAHostedWindowsFrameKeepsTheWindow) {
    for (const QString& name : {win::buttonScreen, win::stagePlot, win::palettes}) {
        services::appShell().showWindow(name);
        QWidget* w = shell::windowByName(name);
        ASSERT_NE(w, nullptr);
        QPointer<QWidget> alive(w);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(sub, nullptr) << name.toStdString();
        sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(alive.isNull()) << name.toStdString() << " was deleted with its frame";
    }
    QPointer<QWidget> console(&Main::instance());
    qobject_cast<QMdiSubWindow*>(Main::instance().parentWidget())->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(console.isNull());
}
} // namespace
