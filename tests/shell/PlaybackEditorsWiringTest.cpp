// The playback's editors as the program reaches them: the time keypad from the
// console's time boxes and the group page's crossfade strips, the command
// builder from the console's CMD button, the step event window from the
// console's Edit menu and the shortcut frames from the frame's refresh.
#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/services/PlaybackFrame.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/PlaybackShortcutFrame.h"
#include "playback/engine/SequenceFile.h"
#include "playback/engine/frmCommandViewer.h"
#include "playback/engine/frmKeyPad.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/engine/frmShowPresetData.h"
#include "playback/frame/frmPageSubmasters.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PlaybackEditorsWiringTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        playbacktest::makeShow(512, 16);
        installAllSeams();
        shell::openConsoleWindows();
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        dropCommandBuilder();
        // The tests click the console's buttons: its window is shown, whatever
        // an earlier test left hidden.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(Main::instance().parentWidget())) {
            sub->show();
            // An earlier test may have squeezed the console to nothing.
            if (sub->width() < 200 || sub->height() < 100) sub->resize(1400, 260);
        }
    }
    // The builder lives until it is closed; one left hidden by an earlier test
    // would stand in for the one the test expects to open.
    static void dropCommandBuilder() { delete frmCommandViewer::current(); }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &frmPlayBackManager::instance()) w->hide();
        // A playback window left open inside the frame would lie over the
        // console's buttons that the next test clicks.
        for (QMdiSubWindow* sub : frmPlayBackManager::instance().mdiArea()->subWindowList())
            if (qobject_cast<frmPlayBackControl*>(sub->widget())) sub->hide();
        dropCommandBuilder();
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        ProgramFolderTest::TearDown();
    }
};

} // namespace

TEST_F(PlaybackEditorsWiringTest, TimeBoxesAndCrossfadeStripsOpenTheKeypad) {
    Main& console = Main::instance();
    frmKeyPad::instance().hide();
    QTest::mouseClick(console.txtfadeTime[2], Qt::LeftButton);
    frmKeyPad& pad = frmKeyPad::instance();
    EXPECT_TRUE(pad.isVisible());
    EXPECT_EQ(pad.textBoxName, QStringLiteral("txtfadeTime"));
    EXPECT_EQ(pad.theTxtIndex, 2);
    pad.txtValue->setText(QStringLiteral("4.5"));
    pad.cmdEnter_Click();
    EXPECT_EQ(console.txtfadeTime[2]->text(), QStringLiteral("4.5"));

    frmPageSubmasters& page = frmPageSubmasters::instance();
    QTest::mouseClick(page.column(3).pctGroupName, Qt::LeftButton);
    EXPECT_TRUE(pad.isVisible());
    EXPECT_EQ(pad.textBoxName, QStringLiteral("crossFade"));
    EXPECT_EQ(pad.theTxtIndex, 3);
    pad.txtValue->setText(QStringLiteral("2.346"));
    pad.cmdEnter_Click();
    EXPECT_FLOAT_EQ(page.column(3).crossfadeTime, 2.35f);
}

TEST_F(PlaybackEditorsWiringTest, CmdButtonEditsTheCurrentStepsCommand) {
    Main& console = Main::instance();
    ZLC1::currentPlayback = 1;
    QTest::mouseClick(console.cmdShowProperties, Qt::LeftButton);
    EXPECT_EQ(frmCommandViewer::current(), nullptr) << "no playback, no step to edit";

    frmPlayBackManager& frame = frmPlayBackManager::instance();
    frame.clkAddPlaybackControl(1, false, false, false);
    frmPlayBackControl* p = frame.findPlayback(1);
    int n = 2;
    p->reDimForStepCountNew(n);
    p->maxSteps = 2;
    p->currentStep = 1;
    QTest::mouseClick(console.cmdShowProperties, Qt::LeftButton);
    frmCommandViewer* builder = frmCommandViewer::current();
    ASSERT_NE(builder, nullptr);
    EXPECT_TRUE(builder->isVisible());
    builder->txtParam2->setText(QStringLiteral("3"));
    builder->cmdSave_Click();
    EXPECT_EQ(p->sceneCommands(1), QStringLiteral("0,,3,"));
}

TEST_F(PlaybackEditorsWiringTest, FrameRefreshRebuildsThePlaybacksShortcutButtons) {
    ZLC1::showFileName = folder() + QStringLiteral("/Configurations/Show.ZCF");
    zsq::SequenceRecord r;
    r.setPlaybackText(QStringLiteral("1"));
    writeFile(QStringLiteral("Sequences/Show/Intro.ZSQ"), zsq::encode(r));
    frmPlayBackManager::instance().clkAddPlaybackControl(1, false, false, false);
    services::playbackFrame().refreshShortcuts(1, true);
    PlaybackShortcutFrame& f = PlaybackShortcutFrame::of(*frmPlayBackManager::instance().findPlayback(1));
    ASSERT_EQ(f.count(), 2);
    EXPECT_EQ(f.cmdShortcut(1)->toolTip(), QStringLiteral("Show\\Intro.ZSQ"));
}

TEST_F(PlaybackEditorsWiringTest, EditMenuShowsTheRunningPlaybacksStepEvents) {
    QAction* entry = Main::instance().findChild<QAction*>(QStringLiteral("clkShowPresetData"));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    frmPlayBackManager& frame = frmPlayBackManager::instance();
    frame.clkAddPlaybackControl(1, false, false, false);
    frmPlayBackControl* p = frame.findPlayback(1);
    ZLC1::currentPlayback = 1;
    entry->trigger();
    EXPECT_FALSE(frmShowPresetData::exists() && frmShowPresetData::instance().isVisible())
        << "a playback standing still shows nothing";

    auto store = std::make_shared<playback::EventStore>();
    auto e = std::make_shared<playback::clsEvent>();
    e->eventName = QStringLiteral("Red");
    e->eventStepNumber = 1;
    store->push_back(e);
    playback::opsOf(*p).presetEvents = store;
    p->timerRunning = true;
    entry->trigger();
    frmShowPresetData& w = frmShowPresetData::instance();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.msfgShowStepProperties->item(1, 1)->text(), QStringLiteral("Red"));
    p->timerRunning = false;
}

TEST_F(PlaybackEditorsWiringTest, TheGridsTimeAndCommandCellsOpenTheKeypadAndTheBuilder) {
    frmPlayBackManager& frame = frmPlayBackManager::instance();
    frame.clkAddPlaybackControl(1, false, false, false);
    frmPlayBackControl& p = *frame.findPlayback(1);
    int steps = 3;
    p.reDimForStepCountNew(steps);
    p.maxSteps = 3;
    p.currentStep = 2; // the row the keypad writes back is the current step's
    p.displaySequenceData();
    p.showPlaybackWindow();
    frame.mdiArea()->setActiveSubWindow(p.subWindow());
    frmKeyPad::instance().hide();

    p.msfgSequenceDetail->setCurrentIndex(p.msfgSequenceDetail->model()->index(1, 3)); // step 2, fade down
    p.msfgSequenceDetail_Click();
    frmKeyPad& pad = frmKeyPad::instance();
    ASSERT_TRUE(pad.isVisible());
    EXPECT_EQ(pad.textBoxName, QStringLiteral("theGrid"));
    pad.txtValue->setText(QStringLiteral("2.5"));
    pad.cmdEnter_Click();
    EXPECT_FLOAT_EQ(p.fadeDownTimes(2), 2.5f);

    p.msfgSequenceDetail->setCurrentIndex(p.msfgSequenceDetail->model()->index(0, 8)); // step 1, command
    p.msfgSequenceDetail_Click();
    ASSERT_NE(frmCommandViewer::current(), nullptr);
    EXPECT_TRUE(frmCommandViewer::current()->isVisible());
}
