// The masters as the program reaches them: opened from the console and the
// top bar, fed by the playbacks, and the wing's GO through the MIDI service.
#include "core/Main.h"
#include "core/MidiService.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/ButtonScreen.h"
#include "core/services/PlaybackFrame.h"
#include "platform/MidiScript.h"
#include "platform/ProgramFolder.h"
#include "platform/Timer.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/MasterFader.h"
#include "playback/frame/Submaster.h"
#include "playback/frame/frmPageSubmasters.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "shell/frmTop.h"
#include "support/ScopedService.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

// The only port names the scripted backend offers. The MIDI service has to recognise the wing by
// them, so changing them can break the wing test.
const QString kWingIn = QStringLiteral("Quillon Control Wing-01:out");
const QString kWingOut = QStringLiteral("Quillon Control Wing:input");

// Builds a show, the console's windows and a scripted MIDI backend for each test. The frame, the
// masters and the top bar are shared instances, so playbacks and columns are cleared explicitly.
class MastersWiringTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        playbacktest::makeShow(512, 16);
        // Set before the seams are installed and the windows open, so that no MIDI port is opened
        // on the real system.
        platform::setMidiBackend(&script);
        script.inputs = {kWingIn};
        script.outputs = {kWingOut};
        installAllSeams();
        shell::openConsoleWindows();
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        Submaster::instance().removeAllColumns();
    }
    void TearDown() override {
        // The ports are closed while the script still exists; it is a member of the test, and the
        // backend must not keep pointing at it afterwards.
        services::midi().closeMidi();
        platform::setMidiBackend(nullptr);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &frmPlayBackManager::instance()) w->hide();
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        ProgramFolderTest::TearDown();
    }
    // Sends only the release, without a press, and sends it directly to the widget. That is why it
    // also reaches a hidden one such as lblMaster.
    static void click(QWidget* w) {
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(w, &up);
    }
    platform::MidiScript script;
};

TEST_F(MastersWiringTest, ConsoleAndTopBarOpenTheMasters) {
    Main& console = Main::instance();
    // The label is hidden under the panel's blackout button; a click that
    // reaches it still opens the grand master.
    EXPECT_TRUE(console.lblMaster->isHidden());
    click(console.lblMaster);
    EXPECT_TRUE(MasterFader::instance().isVisible());
    EXPECT_EQ(MasterFader::instance().Combo1->currentText(), QStringLiteral("dimmer")); // it was loaded

    QAction* entry = nullptr;
    // The entry is looked up by its text, so renaming the menu item leaves entry null and stops
    // the test at the assertion.
    for (QAction* a : console.Prefrences->actions())
        if (a->text() == QLatin1String("Playback Submasters")) entry = a;
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_TRUE(Submaster::instance().isVisible());
    // Opening the submasters also has to store the window as open in zlc.ini, not just show it.
    EXPECT_EQ(miscGlobalFunctions::readIniValue(platform::inProgramFolder(QStringLiteral("zlc.ini")),
                                                QStringLiteral("Windows"), QStringLiteral("subMaster"),
                                                QString()),
              QStringLiteral("True"));

    // Hidden first, so that being visible afterwards can only come from the toolbar click.
    MasterFader::instance().hide();
    console.Toolbar1_ButtonClick(19);
    EXPECT_TRUE(MasterFader::instance().isVisible());
    // The frame's toolbar buttons are the console's.
    MasterFader::instance().hide();
    frmPlayBackManager::instance().forwardToolbarClick(19);
    EXPECT_TRUE(MasterFader::instance().isVisible());

    frmTop::instance().cmdPlaybackMode_Click();
    EXPECT_TRUE(frmPageSubmasters::instance().isVisible());
    // The page's parent is its subwindow, and that one's parent is the viewport; two steps up
    // prove that the page opened inside the frame.
    EXPECT_EQ(frmPageSubmasters::instance().parentWidget()->parentWidget(),
              frmPlayBackManager::instance().mdiArea()->viewport());
    frmTop::instance().cmdProgramingMode_Click();
    EXPECT_FALSE(frmPageSubmasters::instance().isVisible());
}

TEST_F(MastersWiringTest, PlaybacksGetColumnsTheirGrandMasterAndFeedTheMemories) {
    frmPlayBackManager& frame = frmPlayBackManager::instance();
    frame.clkAddPlaybackControl(3, false, true, false);
    ASSERT_NE(Submaster::instance().column(3), nullptr);
    frmPlayBackControl& p = *frame.findPlayback(3);

    frmPageSubmasters::instance().setGrandMaster(40);
    EXPECT_EQ(services::playbackFrame().grandMaster(), 40);
    p.setTheSliderValue(100, false);
    // The slider at 100 under a grand master of 40 gives 1.0 * 0.4.
    EXPECT_FLOAT_EQ(p.dimmerFactor, 0.4f);
    // Back to full before the output pass; at 40 the level of 180 expected below would be scaled
    // down to 72.
    frmPageSubmasters::instance().setGrandMaster(100);

    // The playback's output pass reports its step's levels to both memories.
    int steps = 1;
    p.setMaxSequenceSteps(steps);
    p.maxSteps = 1;
    // Step 1 holds 180 on channel 2. The fade time of 0 and the ownership of channel 2 by playback
    // 3 let that level through unscaled.
    p.setChaserValue(2, 1, 180);
    p.fadeUpTimes(1) = 0;
    ZLC1::channelOwner(2) = 3;
    p.cmdGo_Click();
    // The ticks are run by hand, so the test does not wait for a timer.
    for (int i = 0; i < 5; ++i)
        frame.runMasterTick();
    EXPECT_EQ(Submaster::instance().valueMem(2), 180);
    EXPECT_EQ(MasterFader::instance().valueMem(2), 180);

    // Activating a playback's window lights its column (opened: a parked
    // window is out of sight, nothing to activate).
    frame.clkAddPlaybackControl(5, false, true, false);
    p.showPlaybackWindow();
    frame.findPlayback(5)->showPlaybackWindow();
    // Playback 3 is activated first, so that activating 5 is a real change and column 3 has to
    // lose its highlight.
    frame.mdiArea()->setActiveSubWindow(p.subWindow());
    frame.mdiArea()->setActiveSubWindow(frame.findPlayback(5)->subWindow());
    EXPECT_EQ(Submaster::instance().column(5)->shpPlayBackground->property("fillColor").toInt(), 16576);
    EXPECT_EQ(Submaster::instance().column(3)->shpPlayBackground->property("fillColor").toInt(), 0x808080);
}

TEST_F(MastersWiringTest, TheGroupPagesBlackoutIsTheConsolesAndWearsTheTopBarsLook) {
    frmPlayBackManager& frame = frmPlayBackManager::instance();
    frame.clkAddPlaybackControl(1, false, true, false);
    frmPlayBackControl* p = frame.findPlayback(1);
    ASSERT_NE(p, nullptr);
    p->setVisible(true);
    services::playbackFrame().blackOutPlaybacks(false); // a playback starts out lit
    // The status reads the other way round from its name: true means lit and false means blacked
    // out.
    ASSERT_TRUE(p->returnMyBlackOutStatus());
    frmPageSubmasters& page = frmPageSubmasters::instance();
    page.cmdBlackOut->click();
    EXPECT_FALSE(p->returnMyBlackOutStatus()); // every visible playback blacked out
    page.cmdBlackOut->click();
    EXPECT_TRUE(p->returnMyBlackOutStatus());
    // The top bar's own button puts its look on the page's.
    frmTop::instance().cmdBlackOut->click();
    EXPECT_FALSE(p->returnMyBlackOutStatus());
    // The page's button carries the word while the playbacks are dark and loses it when they are
    // lit again.
    EXPECT_EQ(page.cmdBlackOut->text(), QStringLiteral("BLACKOUT"));
    frmTop::instance().cmdBlackOut->click();
    EXPECT_TRUE(p->returnMyBlackOutStatus());
    EXPECT_EQ(page.cmdBlackOut->text(), QString());
}

TEST_F(MastersWiringTest, WingNote49GoesOnGroupOneTenMillisecondsLater) {
    services::midi().initMidi();
    ASSERT_TRUE(services::midi().quillonControlWing());
    frmPageSubmasters& page = frmPageSubmasters::instance();
    page.loadNewSubmaster(1, 0x00FF00, QStringLiteral("Wash"));
    page.showAllSubmasters();
    page.updateNextSequence(1, QStringLiteral("A"));
    // Records the group of each GO in place of the real button screen, so the test sees when it
    // was pressed without starting a sequence.
    struct Buttons : services::AbsentButtonScreen {
        QStringList started;
        void pressGoFromSubmaster(int group, int, float, int) override { started << QString::number(group); }
    } buttons;
    // Declared after buttons and so destroyed before it, which ends the replacement while the
    // recorder still exists.
    testsupport::ScopedService<services::ButtonScreen> screen(buttons);
    const QStringList& started = buttons.started;
    // A note-on for note 49 at full velocity, as the wing would send it.
    ASSERT_TRUE(script.play(kWingIn, {0x90, 49, 127}));
    // Delivers the queued MIDI message. The GO must still be missing, because only its delay has
    // begun.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(started.isEmpty());
    // Manual time moves exactly 10 milliseconds, so the delay passes without real waiting.
    platform::ManualTime::advance(10);
    EXPECT_EQ(started, QStringList{"1"});
    // The GO also moves the name from the next sequence to the current one.
    EXPECT_EQ(page.column(1).txtCurrentSequence->text(), QStringLiteral("A"));
}

} // namespace

// The program's end closes every window it made; a grand master that is not
// open (never opened, or already closed) must not ask its closing question.
TEST_F(MastersWiringTest, AGrandMasterThatIsNotOpenClosesWithoutAsking) {
    MasterFader& master = MasterFader::instance();
    // An earlier test may have left the shared grand master open, so it is first unloaded with a
    // Yes; otherwise the close below would ask.
    if (master.isLoaded()) {
        dialogs().answer(platform::vbYes);
        ASSERT_TRUE(master.Form_QueryUnload());
    }
    // No answer is queued for this close, so it has to succeed without a question.
    EXPECT_TRUE(master.close());
    click(Main::instance().lblMaster);
    ASSERT_TRUE(master.isLoaded());
    // A No makes close() return false and leaves the window loaded, so the second close can ask
    // again and be answered with Yes.
    dialogs().answer(platform::vbNo);
    EXPECT_FALSE(master.close()) << "an open grand master still asks, and No keeps it";
    dialogs().answer(platform::vbYes);
    EXPECT_TRUE(master.close());
}
