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
#include "effects/ShapeFile.h"
#include "effects/ShapeGeneratorWin.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"

#include "FakeChase.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class EffectsWiringTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        allowUnexpectedPrompts = true;
        effectstest::makeRig({effectstest::head(), effectstest::head()});
        installAllSeams();
        shell::openConsoleWindows();
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        effects::ShapeEngine& e = effects::ShapeGeneratorWin::engine();
        e.centerModified = e.movingCenter = false;
    }
    void TearDown() override {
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
    services::stagePlot().setSelected(2, true);

    QAction* entry = Main::instance().findChild<QAction*>(QStringLiteral("clkShapeGenerator"));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
    ASSERT_TRUE(services::effectGenerators().shapeGeneratorVisible());
    effects::ShapeGeneratorWin& tool = effects::ShapeGeneratorWin::instance();
    EXPECT_EQ(tool.toChText->text(), QStringLiteral("20"));

    ZLC1::dmxValues(4) = 100;
    ZLC1::dmxValues(5) = 100;
    tool.makeShape(effects::ShapeKind::Circle);
    // A circle of half 128 about head 2's live position.
    EXPECT_EQ(frame::routes().sendChaserValueFromPlayback(4, 1, ZLC1::currentPlayback), 36);
    EXPECT_EQ(frame::routes().sendChaserValueFromPlayback(5, 6, ZLC1::currentPlayback), 36);
    EXPECT_EQ(frame::routes().sendChaserValueFromPlayback(1, 1, ZLC1::currentPlayback), 0)
        << "head 1 is not selected";
    EXPECT_EQ(frame.getMaxSteps(ZLC1::currentPlayback), 20);

    services::effectGenerators().setShapeStepRange(1, 7);
    EXPECT_EQ(tool.toChText->text(), QStringLiteral("7"));
    tool.hide();
    Main::instance().Toolbar1_ButtonClick(7);
    EXPECT_TRUE(tool.isVisible()) << "the toolbar's Shape Generator";
}

TEST_F(EffectsWiringTest, StartUpMakesTheMissingShapeBitmaps) {
    effects::MovementShape s;
    s.points = {{10, 10}, {240, 240}};
    writeFile(QStringLiteral("Shapes/Line.ZSH"), effects::encodeShape(s));
    services::effectGenerators().checkShapeFolders();
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("Images/Shapes/Line.bmp"))));
}

} // namespace
