// The strobe and fog windows as the program reaches them: by name through
// the window router, and the live keys' strobe and fog through the effect
// generators' service that installAllSeams() registers.
#include "core/Main.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "core/services/EffectGenerators.h"
#include "core/services/PlaybackFrame.h"
#include "effects/StrobeLogic.h"
#include "effects/frmEditStrobeChannels.h"
#include "effects/frmFX.h"
#include "effects/frmFogControl.h"
#include "effects/frmStrobe.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "support/ScopedService.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace ZLC1;

namespace {

// Drives the strobe, fog, strobe-settings and channel-effect windows through window names, a menu
// action, service calls and their own widgets, then reads the outcome back from the shared channel
// tables and the controls. SetUp makes the show and registers the services before it opens the
// console windows, so the tests meet the program already wired. The tables and the window
// instances are global: the tests that raise the fixture count end by setting it to 0, and
// TearDown hides every top-level window except the playback manager's.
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
    // Channel 7 strobes over 0..255, so at rate 100 the press has to lift it to 255. Its earlier
    // level 33 lies at neither end of the range, which lets the check after the release tell a
    // restored level from one that was zeroed or left at 255.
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
    EXPECT_TRUE(w.grab().save(testsupport::screenshotFolder() + QStringLiteral("/strobe_controller.png")));
    services::effectGenerators().releaseStrobeAll();
    EXPECT_EQ(dmxValues(7), 33);
    EXPECT_FALSE(channelLone(7));

    // The captions cross over: the first argument belongs to button 1, the one that goes down with
    // the strobe key, and the second to button 0.
    services::effectGenerators().setStrobeCaptions(QStringLiteral("Strobe Selected"),
                                                   QStringLiteral("Chase Selected"));
    EXPECT_EQ(w.StrobeButton[1]->text(), QStringLiteral("Strobe Selected"));
    EXPECT_EQ(w.StrobeButton[0]->text(), QStringLiteral("Chase Selected"));
}

TEST_F(EffectsWiringTest, TheFogWindowOpensByNameAndTheInsertKeyFogsThroughTheService) {
    services::appShell().showWindow(win::fog);
    frmFogControl& w = frmFogControl::instance();
    EXPECT_TRUE(w.isVisible());
    // Fixture 1 fogs on channel 40, and the slider's 180 is the level the press must write there.
    // The channel is lone only while the key is held; the release leaves it at 0.
    numberOfFixtures = 1;
    fixtureFogChannel(1) = 40;
    w.sldrFogIntensity->setValue(180);

    services::effectGenerators().pressFog();
    EXPECT_EQ(dmxValues(40), 180);
    EXPECT_TRUE(channelLone(40));
    EXPECT_TRUE(w.grab().save(testsupport::screenshotFolder() + QStringLiteral("/fog_control.png")));
    services::effectGenerators().releaseFog();
    EXPECT_EQ(dmxValues(40), 0);
    EXPECT_FALSE(channelLone(40));
    numberOfFixtures = 0;
}

TEST_F(EffectsWiringTest, StrobeSettingsEditTheCurrentFixturesStrobeChannels) {
    // Fixture 1: dimmer, strobe, shutter on channels 5..7; strobe already a
    // rate channel with 10..200.
    numberOfFixtures = 1;
    // A reference into the class table, so the three channels set here are what fixture 1 gets
    // through its class number 2.
    ClsFixture& cls = lightClasses(2);
    cls.ChannelsUsed = 3;
    fixtureLightClass(1) = 2;
    fixtureStartChannel(1) = 5;
    channelProperty(5) = QStringLiteral("dimmer");
    channelProperty(6) = QStringLiteral("strobe");
    channelProperty(7) = QStringLiteral("shutter");
    strobeRateChannel(6) = true;
    strobeRateLow(6) = 10;
    strobeRateHigh(6) = 200;
    currentFixtureNumber = 1;

    Main::instance().clkViewStrobeSettings->trigger();
    frmEditStrobeChannels& w = frmEditStrobeChannels::instance();
    w.displayStrobeChannels();
    EXPECT_TRUE(w.isVisible());
    // Stops the test on an empty list, where item(0) would be null. The selected channel is
    // counted in the whole show, not within the fixture: start channel 5 plus one gives 6.
    ASSERT_EQ(w.lstStrobeRate->count(), 1);
    EXPECT_EQ(w.lstStrobeRate->item(0)->text(), QStringLiteral("strobe"));
    EXPECT_EQ(w.selectedRateChannel, 6);
    EXPECT_EQ(w.txtLow->text(), QStringLiteral("10"));

    // Typed ranges: a leading number 1..255 goes into the table; 0, 256 and
    // letters alone change nothing.
    struct Case {
        const char* typed;
        qint32 low;
    };
    // The cases share one table entry and depend on their order. It starts at 10, "42abc" makes it
    // 42, the three refused texts must leave that 42 standing, and 255 shows that the upper limit
    // itself is accepted.
    for (const Case& c :
         {Case{"42abc", 42}, Case{"0", 42}, Case{"256", 42}, Case{"x", 42}, Case{"255", 255}}) {
        w.txtLow->setText(QLatin1String(c.typed));
        w.rangeTyped(false);
        EXPECT_EQ(strobeRateLow(6), c.low) << c.typed;
    }

    // False files the channel under intensity, so channel 7 joins the other list and must still be
    // there after the rate channel is removed.
    w.addChannel(false, 7, QStringLiteral("shutter"));
    EXPECT_TRUE(strobeIntensityChannel(7));
    // Set beforehand so that its clearing can be seen. Removing row 0, which is channel 6, has to
    // wipe the pending mark and both ends of the range along with the rate flag; a range left
    // behind would still hold 255 and 200.
    strobePending(6) = true;
    w.lstStrobeRate->setCurrentRow(0);
    w.listKey(true, 46);
    EXPECT_FALSE(strobeRateChannel(6));
    EXPECT_EQ(strobeRateLow(6), 0);
    EXPECT_EQ(strobeRateHigh(6), 0);
    EXPECT_FALSE(strobePending(6));
    EXPECT_EQ(w.lstStrobeRate->count(), 0);
    EXPECT_EQ(w.lstStrobeIntensity->count(), 1);
    EXPECT_TRUE(w.grab().save(testsupport::screenshotFolder() + QStringLiteral("/strobe_settings.png")));
    numberOfFixtures = 0;
}

TEST_F(EffectsWiringTest, TheChannelFxWindowRunsItsEffectAgainWhenASliderMovesAndRecordsEachRun) {
    // Writes each request down as text instead of making an effect, so a test can compare the
    // exact arguments and the number of runs. The wave entry leaves out its last two arguments.
    struct Generators : services::AbsentEffectGenerators {
        QStringList calls;
        void makeSineFX(const QString& c, int a, int b, int s, int f) override {
            calls << QStringLiteral("sine %1 %2 %3 %4 %5").arg(c).arg(a).arg(b).arg(s).arg(f);
        }
        void makeWaveFX(const QString& c, int a, int b, int, int) override {
            calls << QStringLiteral("wave %1 %2 %3").arg(c).arg(a).arg(b);
        }
        void createFxChase(int lo, int hi, const QString& c, int s, int f, bool random) override {
            calls
                << QStringLiteral("chase %1 %2 %3 %4 %5 %6").arg(lo).arg(hi).arg(c).arg(s).arg(f).arg(random);
        }
    } generators;
    // Declared after the recorder and therefore destroyed before it, so the recorder outlives its
    // time as the service.
    testsupport::ScopedService<services::EffectGenerators> inPlace(generators);
    services::playbackFrame().clkAddPlaybackControl(1, false, true, false);
    services::appShell().showWindow(win::channelFx);
    frmFX& w = frmFX::instance();
    EXPECT_TRUE(w.isVisible());
    w.setFXData(QStringLiteral("dimmer"));
    w.sldrMax->setValue(128); // no effect is active yet: nothing runs
    EXPECT_TRUE(generators.calls.isEmpty());
    // Back to the full range while still no effect is active, which is why the sine below is
    // expected with 0 and 255.
    w.sldrMax->setValue(255);

    w.cmdSine->click();
    EXPECT_EQ(generators.calls, QStringList{QStringLiteral("sine dimmer 0 255 1 1")});
    // The two colours tell the running effect's button from an idle one.
    EXPECT_EQ(w.cmdSine->property("themecolor").toInt(), 0);
    EXPECT_EQ(w.cmdChase->property("themecolor").toInt(), 0x404040);
    const auto events = frame::routes().getMyEventCollection(1);
    ASSERT_TRUE(events);

    // Starting the random chase makes a call of its own. Clearing the list afterwards leaves just
    // the run caused by the offset slider: range 0 to 255, "dimmer", 1, the new offset 3, and the
    // random flag printed as 1.
    w.runEffect(QStringLiteral("cmdChaseRandom"));
    generators.calls.clear();
    w.udFixtureOffset->setValue(3);
    EXPECT_EQ(generators.calls, QStringList{QStringLiteral("chase 0 255 dimmer 1 3 1")});
    EXPECT_EQ(w.lblFixtureOffset->text(), QStringLiteral("3"));
    EXPECT_TRUE(w.grab().save(testsupport::screenshotFolder() + QStringLiteral("/channel_fx.png")));
}

} // namespace
