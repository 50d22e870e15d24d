// Step commands and DMX-input actions as the program installs them.
#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/services/PlaybackEngine.h"
#include "core/services/PlaybackFrame.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "support/FrameCalls.h"
#include "support/PlaybackCalls.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Checks that calls made through the registered services, and commands stored in steps, reach the
// real playbacks, the console's time boxes and the submaster faders. The frame is a single
// instance shared by the tests, so its playback controls are reset after the services are
// installed and again at the end. Each test that needs playbacks adds them by number, finds them
// through the frame and reads their state directly.
class EngineWiringTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        playbacktest::makeShow(512, 16);
        installAllSeams();
        frame().reDimAllPlaybackControls();
    }
    void TearDown() override {
        frame().reDimAllPlaybackControls();
        ProgramFolderTest::TearDown();
    }
    static frmPlayBackManager& frame() { return frmPlayBackManager::instance(); }
};

TEST_F(EngineWiringTest, DmxInputActionsReachTheSubmasterFaders) {
    QStringList set;
    testsupport::FrameCalls fakes;
    // With 4 as the highest fader, the call for fader 2 passes and the one for fader 5 must be
    // dropped without reaching the setter.
    fakes.highestSubmasterFader = [] { return 4; };
    fakes.setSubmasterFader = [&](int fader, double percent) {
        set << QStringLiteral("%1 %2").arg(fader).arg(percent);
    };
    services::playbackEngine().callEvent(QStringLiteral("Submaster"), QStringLiteral("2"),
                                         QStringLiteral("128"));
    services::playbackEngine().callEvent(QStringLiteral("Submaster"), QStringLiteral("5"),
                                         QStringLiteral("128"));
    // The input 128 of 255 is 50.196 percent. It has to arrive already rounded to one decimal,
    // since arg() would otherwise print 50.1961.
    EXPECT_EQ(set, QStringList{"2 50.2"});
}

TEST_F(EngineWiringTest, StepCommandsActOnTheFramesPlaybacks) {
    for (int n : {1, 3})
        frame().clkAddPlaybackControl(n, false, false, false);
    frmPlayBackControl* one = frame().findPlayback(1);
    frmPlayBackControl* three = frame().findPlayback(3);
    int two = 2;
    one->setMaxSequenceSteps(two);
    three->setMaxSequenceSteps(two);
    // Playback 3 must be running first, or its stopped timer at the end would prove nothing.
    three->cmdGo_Click();
    ASSERT_TRUE(three->getTimerStatus());
    one->sceneCommands(1) = QStringLiteral("2,,3");
    one->cmdGo_Click(); // reaches step 1, whose command pauses playback 3
    // Carries out the command that step 1 left waiting, so the timers are checked after it.
    // Playback 1 runs on because its command names only playback 3.
    frame().runPendingStepCommands();
    EXPECT_FALSE(three->getTimerStatus());
    EXPECT_TRUE(one->getTimerStatus());
}

// The operations on a playback reach the console's time boxes and the
// frame's clipboard record through the program's registration.
TEST_F(EngineWiringTest, PlaybackOperationsReachTheConsoleAndTheFrame) {
    frame().clkAddPlaybackControl(1, false, false, false);
    frmPlayBackControl* one = frame().findPlayback(1);
    int two = 2;
    one->setMaxSequenceSteps(two);
    // The times go to the current step, hence the checks on step 2. Boxes 0, 1, 2 and 4 are
    // followed to fade up, fade down, delay up and follow.
    one->currentStep = 2;
    Main& console = Main::instance();
    const char* boxes[6] = {"2", "3", "0.5", "0.25", "1", "-1"};
    for (size_t i = 0; i < 6; ++i)
        console.txtfadeTime[i]->setText(QLatin1String(boxes[i]));
    playback::PlaybackOps& ops = playback::opsOf(*one);
    ops.setFadeTimesFromMainDesk(false);
    float t[5] = {};
    ASSERT_TRUE(services::playbackFrame().fadeTimesOf(1, 2, t));
    EXPECT_EQ(one->fadeUpTimes(2), 2.0f);
    EXPECT_EQ(one->fadeDownTimes(2), 3.0f);
    EXPECT_EQ(one->delayUpTimes(2), 0.5f);
    EXPECT_EQ(one->followTimes(2), 1.0f);
    EXPECT_FALSE(services::playbackFrame().fadeTimesOf(7, 2, t)); // no such playback

    ops.clkCopyScene_Click();
    // The clipboard record names the source, playback 1 and step 2, by number.
    EXPECT_EQ(frame().sceneMemoryBelongsToPlayBackNumber, 1);
    EXPECT_EQ(frame().sceneCopiedFrom, 2);
}

} // namespace

namespace {

// A show load resizes every playback's step store through the frame: a
// playback kept through the load keeps its later steps, a short one gets
// room for twenty.
TEST_F(EngineWiringTest, AShowLoadsResizeNeverCutsTheStepsAKeptPlaybackHolds) {
    for (int n : {1, 2})
        frame().clkAddPlaybackControl(n, false, false, false);
    frmPlayBackControl* kept = frame().findPlayback(1);
    frmPlayBackControl* shortOne = frame().findPlayback(2);
    int thirty = 30, three = 3;
    kept->reDimForStepCountNew(thirty);
    kept->maxSteps = 30;
    // The value sits in the very last step, the first to be lost if the resize cut the store down
    // to twenty.
    kept->setChaserValue(7, 30, 222);
    shortOne->reDimForStepCountNew(three);
    shortOne->maxSteps = 3;
    shortOne->setChaserValue(7, 3, 33);

    services::playbackFrame().resizeMyArrays();
    // A lower bound, since the store may be larger than asked; the value checks show that the
    // contents survived as well as the room.
    EXPECT_GE(kept->stepCapacity(), 30);
    EXPECT_EQ(kept->chaserValue(7, 30), 222);
    EXPECT_GE(shortOne->stepCapacity(), 20);
    EXPECT_EQ(shortOne->chaserValue(7, 3), 33);
}

} // namespace
