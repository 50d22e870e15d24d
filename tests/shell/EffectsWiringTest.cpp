// The strobe and fog windows as the program reaches them: by name through
// the window router, and the live keys' strobe and fog through the effect
// generators' service that installAllSeams() registers.
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "core/services/EffectGenerators.h"
#include "effects/StrobeLogic.h"
#include "effects/frmFogControl.h"
#include "effects/frmStrobe.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

using namespace ZLC1;

namespace {

class EffectsWiringTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        allowUnexpectedPrompts = true;
        playbacktest::makeShow(512, 0);
        installAllSeams();
        shell::openConsoleWindows();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &frmPlayBackManager::instance()) w->hide();
        ProgramFolderTest::TearDown();
    }
};

TEST_F(EffectsWiringTest, TheStrobeWindowOpensByNameAndTheSpaceBarStrobesThroughTheService) {
    services::appShell().showWindow(win::strobe);
    frmStrobe& w = frmStrobe::instance();
    EXPECT_TRUE(w.isVisible());
    strobeRateChannel(7) = true;
    strobeRateLow(7) = 0;
    strobeRateHigh(7) = 255;
    channelProperty(7) = QStringLiteral("strobe");
    dmxValues(7) = 33;
    effects::strobe().rate = 100;

    services::effectGenerators().pressStrobeAll();
    EXPECT_EQ(dmxValues(7), 255);
    EXPECT_TRUE(channelLone(7));
    EXPECT_TRUE(w.StrobeButton[1]->isDown());
    EXPECT_TRUE(
        w.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/strobe_controller.png")));
    services::effectGenerators().releaseStrobeAll();
    EXPECT_EQ(dmxValues(7), 33);
    EXPECT_FALSE(channelLone(7));

    services::effectGenerators().setStrobeCaptions(QStringLiteral("Strobe Selected"),
                                                   QStringLiteral("Chase Selected"));
    EXPECT_EQ(w.StrobeButton[1]->text(), QStringLiteral("Strobe Selected"));
    EXPECT_EQ(w.StrobeButton[0]->text(), QStringLiteral("Chase Selected"));
}

TEST_F(EffectsWiringTest, TheFogWindowOpensByNameAndTheInsertKeyFogsThroughTheService) {
    services::appShell().showWindow(win::fog);
    frmFogControl& w = frmFogControl::instance();
    EXPECT_TRUE(w.isVisible());
    numberOfFixtures = 1;
    fixtureFogChannel(1) = 40;
    w.sldrFogIntensity->setValue(180);

    services::effectGenerators().pressFog();
    EXPECT_EQ(dmxValues(40), 180);
    EXPECT_TRUE(channelLone(40));
    EXPECT_TRUE(w.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/fog_control.png")));
    services::effectGenerators().releaseFog();
    EXPECT_EQ(dmxValues(40), 0);
    EXPECT_FALSE(channelLone(40));
    numberOfFixtures = 0;
}

} // namespace
