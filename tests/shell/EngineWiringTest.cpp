// Step commands and DMX-input actions as the program installs them.
#include "core/ZLC1.h"
#include "core/services/PlaybackEngine.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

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
        playback::opsCalls().highestSubmasterFader = nullptr;
        playback::opsCalls().setSubmasterFader = nullptr;
        ProgramFolderTest::TearDown();
    }
    static frmPlayBackManager& frame() { return frmPlayBackManager::instance(); }
};

TEST_F(EngineWiringTest, DmxInputActionsReachTheSubmasterFaders) {
    QStringList set;
    playback::opsCalls().highestSubmasterFader = [] { return 4; };
    playback::opsCalls().setSubmasterFader = [&](int fader, double percent) {
        set << QStringLiteral("%1 %2").arg(fader).arg(percent);
    };
    services::playbackEngine().callEvent(QStringLiteral("Submaster"), QStringLiteral("2"),
                                         QStringLiteral("128"));
    services::playbackEngine().callEvent(QStringLiteral("Submaster"), QStringLiteral("5"),
                                         QStringLiteral("128"));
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
    three->cmdGo_Click();
    ASSERT_TRUE(three->getTimerStatus());
    one->sceneCommands(1) = QStringLiteral("2,,3");
    one->cmdGo_Click(); // reaches step 1, whose command pauses playback 3
    frame().runPendingStepCommands();
    EXPECT_FALSE(three->getTimerStatus());
    EXPECT_TRUE(one->getTimerStatus());
}

} // namespace
