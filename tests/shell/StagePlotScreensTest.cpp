// The stage plot as the program opens it on a full HD and on a laptop screen,
// with a small rig and with 2,016 fixtures placed as the patch dialog places
// them: a small rig keeps full-size icons without scrolling; the big one
// keeps readable icons with empty background between them, and scrolls.
#include "../patch/StageShow.h"
#include "core/Main.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "patch/fixture.h"
#include "platform/Twips.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "support/ScreenChild.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

bool isScreenChild() {
    return qEnvironmentVariableIsSet("CORVANTA_STAGE_SCREEN_CHILD");
}

class StagePlotScreensChild : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        stageshow::resetState();
        stageshow::makeSpotClass();
        installAllSeams();
        shell::openConsoleWindows();
        fixture::instance().Simulation_timer.setEnabled(false);
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &frmPlayBackManager::instance()) w->hide();
        ProgramFolderTest::TearDown();
    }
    // Fixtures as the patch dialog places them on the plot as it is now: 4000
    // twips apart in a row, rows 900 apart, a new row past the plot's width
    // and 13400 more; a few of them lit.
    static void patchRig(long count) {
        const long channels = ((count * stageshow::spotChannels + 511) / 512) * 512;
        if (channels > ZLC1::numberOfChannels) {
            ZLC1::numberOfChannels = qint32(channels);
            Main::redimForMoreUniverses(ZLC1::numberOfChannels);
        }
        const double width = fixture::instance().width() * platform::screenTwipsPerPixelX();
        qint32 x = -1200, y = 100;
        for (long f = 1; f <= count; ++f) {
            if (f > 1) {
                y += 4000;
                if (y > width + 13400) {
                    x += 900;
                    y = 100;
                }
            }
            stageshow::patchSpot(f, QString(), x, y);
            ZLC1::fixtureName(f) = QStringLiteral("Spot %1").arg(f);
            const long s = ZLC1::fixtureStartChannel(f);
            ZLC1::dmxValues(s) = f % 3 ? 12 : 0;             // shutter open or closed
            ZLC1::dmxValues(s + 1) = qint32((f * 37) % 256); // intensity
            ZLC1::dmxValues(s + 2) = f % 2 ? 5 : 15;         // red or green
        }
    }
    static fixture& showRig(long count) {
        fixture& plot = fixture::instance();
        services::appShell().showWindow(win::stagePlot);
        QApplication::processEvents();
        patchRig(count);
        plot.layoutIcons(1);
        plot.forceRefresh();
        plot.Simulation_timer_Timer();
        QApplication::processEvents();
        return plot;
    }
    static QString screenTag() {
        const QSize s = QGuiApplication::primaryScreen()->size();
        return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
    }
    static void shot(QWidget& w, const QString& name) {
        EXPECT_TRUE(w.grab().save(testsupport::screenshotFolder() + QLatin1Char('/') + name +
                                  QLatin1Char('_') + screenTag() + QStringLiteral(".png")));
    }
};

} // namespace

TEST_F(StagePlotScreensChild, SmallAndBigRigs) {
    if (!isScreenChild()) GTEST_SKIP() << "run by StagePlotScreens on a screen of its size";
    const QRect screen = QGuiApplication::primaryScreen()->geometry();

    fixture& plot = showRig(8);
    ASSERT_TRUE(plot.isVisible());
    const QRect placed(plot.mapToGlobal(QPoint(0, 0)), plot.size());
    EXPECT_NEAR(placed.left(), screen.width() / 2, 12) << "the right half of the screen";
    EXPECT_LE(placed.right(), screen.right());
    EXPECT_LE(placed.bottom(), screen.bottom());
    EXPECT_FALSE(plot.plotArea()->verticalScrollBar()->isVisible());
    EXPECT_FALSE(plot.plotArea()->horizontalScrollBar()->isVisible());
    shot(plot, QStringLiteral("stage_plot_small"));

    plot.Form_MouseDown(1, 0, 0, 0);
    plot.Form_MouseUp(1, 0, 0, 0);
    showRig(2016);
    // The places shrink into the window; the icons keep their size.
    EXPECT_LT(plot.getScaledTop(), 1.0f);
    EXPECT_FALSE(plot.plotArea()->verticalScrollBar()->isVisible());
    EXPECT_FALSE(plot.plotArea()->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(plot.txtCommandLine->isVisible());
    const FixtureIcon& one = plot.icon(1);
    const FixtureIcon& last = plot.icon(2016);
    EXPECT_EQ(last.Width(), one.Width());
    EXPECT_EQ(last.Height(), one.Height());
    EXPECT_LT(last.Top(), platform::pixelsToTwips(plot.height())) << "the last row is in the window";
    // Empty background between the icons of a row, where a band starts.
    const FixtureIcon& two = plot.icon(2);
    ASSERT_LT(one.Left() + one.Width(), two.Left());
    EXPECT_EQ(plot.fixtureAtPoint(float(one.Left() + one.Width() + two.Left()) / 2, float(one.Top() + 100)),
              0);
    shot(plot, QStringLiteral("stage_plot_2016"));
}

TEST(StagePlotScreens, OnAFullHdAndALaptopScreen) {
    if (isScreenChild()) GTEST_SKIP() << "the child checks itself";
    for (const QSize size : {QSize(1920, 1080), QSize(1280, 800)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const testsupport::ChildRun run =
            testsupport::runOnScreen(size, QStringLiteral("StagePlotScreensChild.*"),
                                     QStringLiteral("CORVANTA_STAGE_SCREEN_CHILD"), QStringLiteral("1"));
        const QByteArray& out = run.output;
        ASSERT_TRUE(run.finished) << out.toStdString();
        EXPECT_EQ(run.exitCode, 0) << out.toStdString();
        EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    }
}
