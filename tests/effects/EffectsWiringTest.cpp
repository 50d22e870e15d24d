// The movement shapes as the running program reaches them: started through
// installAllSeams(), the Advanced FX Tool opened from the console, a preset
// written into the frame's current playback, the step range the console's
// GO resets, and the start-up's shape bitmaps.
#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "core/services/EffectGenerators.h"
#include "core/services/StagePlot.h"
#include "effects/EffectsService.h"
#include "effects/ShapeDialog.h"
#include "effects/ShapeFile.h"
#include "effects/ShapeGeneratorWin.h"
#include "effects/frmFX.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"

#include "FakeChase.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Runs the real services and windows together. The windows and the shape engine are shared
// instances that outlive a test, so set-up puts back the state a previous test may have changed,
// and tear-down hides what was opened.
class EffectsWiringTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        allowUnexpectedPrompts = true;
        // Two heads of three channels each: pan, tilt and dimmer lie on 1 to 3 for the first and
        // on 4 to 6 for the second.
        effectstest::makeRig({effectstest::head(), effectstest::head()});
        installAllSeams();
        shell::openConsoleWindows();
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        effects::ShapeEngine& e = effects::ShapeGeneratorWin::engine();
        // The engine keeps its centre flags and step range between tests; without this reset, an
        // earlier test's range or centre would shape the next one's presets.
        e.centerModified = e.movingCenter = false;
        e.stepStart = 1;
        e.stepEnd = 0;
        // The tool's size and offset boxes as it opens first, whatever an
        // earlier test set.
        if (effects::ShapeGeneratorWin::exists()) effects::ShapeGeneratorWin::instance().setSize(128, 128, 1, 1);
    }
    void TearDown() override {
        // The playback manager stays as it is shown; its controls are rebuilt below instead.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &frmPlayBackManager::instance()) w->hide();
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        ProgramFolderTest::TearDown();
    }
};

TEST_F(EffectsWiringTest, ConsoleOpensTheToolAndAPresetDrawsIntoTheCurrentPlayback) {
    EXPECT_EQ(&services::effectGenerators(), &effects::service());
    frmPlayBackManager& frame = frmPlayBackManager::instance();
    frame.clkAddPlaybackControl(1, false, false, false);
    ZLC1::currentPlayback = 1;
    int steps = 20;
    frame::routes().setMaxStepsValue(1, steps);
    services::stagePlot().layoutIcons(1);
    // Head 1 as the test wants it, whatever selection an earlier test left.
    services::stagePlot().setSelected(1, false);
    services::stagePlot().setSelected(2, true);

    // Looks up the menu entry by object name and triggers it, so the test covers the connection
    // from the menu to the tool.
    QAction* entry = Main::instance().findChild<QAction*>(QStringLiteral("clkShapeGenerator"));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
    ASSERT_TRUE(services::effectGenerators().shapeGeneratorVisible());
    effects::ShapeGeneratorWin& tool = effects::ShapeGeneratorWin::instance();
    // The tool takes its last step from the current playback's step count.
    EXPECT_EQ(tool.toChText->text(), QStringLiteral("20"));

    ZLC1::dmxValues(4) = 100;
    ZLC1::dmxValues(5) = 100;
    tool.makeShape(effects::ShapeKind::Circle);
    // A circle of half 128 about head 2's live position.
    EXPECT_EQ(frame::routes().sendChaserValueFromPlayback(4, 1, ZLC1::currentPlayback), 36);
    // 36 is 100 - 128 / 2, the lowest point of the circle. Pan reaches it at step 1 and tilt at
    // step 6, five of twenty steps or a quarter turn later.
    EXPECT_EQ(frame::routes().sendChaserValueFromPlayback(5, 6, ZLC1::currentPlayback), 36);
    EXPECT_EQ(frame::routes().sendChaserValueFromPlayback(1, 1, ZLC1::currentPlayback), 0)
        << "head 1 is not selected";
    EXPECT_EQ(frame.getMaxSteps(ZLC1::currentPlayback), 20);

    // A range set from outside must show in the open tool's box too.
    services::effectGenerators().setShapeStepRange(1, 7);
    EXPECT_EQ(tool.toChText->text(), QStringLiteral("7"));
    tool.hide();
    Main::instance().Toolbar1_ButtonClick(7);
    EXPECT_TRUE(tool.isVisible()) << "the toolbar's Shape Generator";
}

TEST_F(EffectsWiringTest, CentresComeFromTheFramesStepsOfEachSelectedHead) {
    frmPlayBackManager& frame = frmPlayBackManager::instance();
    frame.clkAddPlaybackControl(1, false, false, false);
    ZLC1::currentPlayback = 1;
    int steps = 3;
    frame::routes().setMaxStepsValue(1, steps);
    services::stagePlot().layoutIcons(1);
    services::stagePlot().setSelected(1, true);
    services::stagePlot().setSelected(2, true);
    // One row per step; the columns are pan and tilt of head 1, then pan and tilt of head 2.
    const int levels[3][4] = {{50, 9, 0, 0}, {150, 9, 200, 80}, {101, 9, 7, 3}};
    for (int s = 1; s <= 3; ++s)
        for (int c = 1; c <= 4; ++c) {
            // Columns 3 and 4 go to channels 4 and 5, stepping over channel 3, the dimmer of head
            // 1.
            const long ch = c <= 2 ? c : c + 1; // heads 1 and 2: pan and tilt
            frame::routes().recieveChaserValueData(ch, s, levels[s - 1][c - 1], 1, false);
        }
    effects::ShapeEngine& e = effects::ShapeGeneratorWin::engine();
    e.setCenterForAllSelected();
    // The centre is the midpoint between the lowest and highest level over the steps. Head 1 pans
    // over 50, 150 and 101, which gives 100; its tilt stays at 9, so the centre is 9.
    EXPECT_EQ(e.getLocalX(1), 100) << "(150 - 50) / 2 + 50";
    EXPECT_EQ(e.getLocalY(1), 9);
    // The midpoints would be 100 and 40 here, but a head whose pan and tilt both drop to 0 takes
    // its highest levels, 200 and 80.
    EXPECT_EQ(e.getLocalX(2), 200) << "both lowest at 0: the highest levels";
    EXPECT_EQ(e.getLocalY(2), 80);

    effects::ShapeGeneratorWin& tool = effects::ShapeGeneratorWin::instance();
    // One call feeds two windows: the sizes go to the dialog's boxes, the shift and offset to the
    // tool's own.
    tool.setSize(40, 30, 2, 3);
    EXPECT_EQ(effects::myDialog::instance().txtSize->text(), QStringLiteral("40"));
    EXPECT_EQ(effects::myDialog::instance().txtSize1->text(), QStringLiteral("30"));
    EXPECT_EQ(tool.ShiftTxt->text(), QStringLiteral("2"));
    EXPECT_EQ(tool.Offset2->text(), QStringLiteral("3"));
}

TEST_F(EffectsWiringTest, StartUpMakesTheMissingShapeBitmaps) {
    // Two points are enough for a shape file. It is stored without a bitmap, which the folder
    // check then has to create under the same base name.
    effects::MovementShape s;
    s.points = {{10, 10}, {240, 240}};
    writeFile(QStringLiteral("Shapes/Line.ZSH"), effects::encodeShape(s));
    services::effectGenerators().checkShapeFolders();
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("Images/Shapes/Line.bmp"))));
}

TEST_F(EffectsWiringTest, TheChannelFxWindowsSineRunsTheToolsPresetOnTheSelectedFixtures) {
    frmPlayBackManager& frame = frmPlayBackManager::instance();
    frame.clkAddPlaybackControl(1, false, false, false);
    ZLC1::currentPlayback = 1;
    int steps = 20;
    frame::routes().setMaxStepsValue(1, steps);
    services::stagePlot().layoutIcons(1);
    services::stagePlot().setSelected(1, false);
    services::stagePlot().setSelected(2, true);
    services::appShell().showWindow(QStringLiteral("frmFX"));
    frmFX& fx = frmFX::instance();
    ASSERT_TRUE(fx.isVisible());
    // Chooses the kind of channel the sine is written to; pan and tilt are not the target here.
    fx.setFXData(QStringLiteral("dimmer"));
    fx.cmdSine->click();
    // Head 2's dimmer (channel 6) swings between the sliders' 0 and 255;
    // head 1 is not selected.
    int low = 255, high = 0;
    // low and high start at the opposite ends, so a playback without steps fails both checks
    // below. The limits 20 and 235 leave room for a sine that is sampled at separate steps and may
    // miss its exact peaks.
    for (long s = 1; s <= frame.getMaxSteps(1); ++s) {
        const int v = frame::routes().sendChaserValueFromPlayback(6, s, 1);
        low = std::min(low, v);
        high = std::max(high, v);
        EXPECT_EQ(frame::routes().sendChaserValueFromPlayback(3, s, 1), 0) << s;
    }
    EXPECT_LT(low, 20);
    EXPECT_GT(high, 235);
    EXPECT_EQ(fx.cmdSine->property("themecolor").toInt(), 0);
}

} // namespace
