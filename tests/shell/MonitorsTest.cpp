// The display list and the dual-view layout. The layout over two displays
// runs this test program again on two screens.
#include "core/Main.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "patch/fixture.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "shell/clsMonitors.h"
#include "shell/frmTop.h"
#include "support/FakeDisplays.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Display = clsMonitors::Display;

using testsupport::FakeDisplays;

std::vector<QRect> listed(const clsMonitors& m) {
    std::vector<QRect> out;
    for (const clsMonitor& d : m.Monitors())
        out.emplace_back(int(d.Left), int(d.Top), int(d.width), int(d.Height));
    return out;
}

} // namespace

TEST(Monitors, DisplaysAreListedInTheOrderTheProbeMeetsThem) {
    struct Case {
        const char* name;
        std::vector<QRect> displays; // as the display service reports them
        std::vector<QRect> expected; // in scan order
    };
    const QRect primary(0, 0, 1920, 1080);
    const Case cases[] = {
        {"primary left, second right", {primary, {1920, 0, 1280, 1024}}, {primary, {1920, 0, 1280, 1024}}},
        {"second above the primary comes first",
         {primary, {0, -1080, 1920, 1080}},
         {{0, -1080, 1920, 1080}, primary}},
        {"second left of the primary comes first",
         {primary, {-1280, 0, 1280, 1024}},
         {{-1280, 0, 1280, 1024}, primary}},
        {"a display smaller than a cell between probes is missed", {primary, {1920, 0, 300, 200}}, {primary}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDisplays fake(c.displays);
        clsMonitors m;
        EXPECT_EQ(listed(m), c.expected);
        const clsMonitor& first = m.Monitors().front();
        EXPECT_EQ(first.WorkBottom, first.Bottom - 40);
    }
}

TEST(Monitors, WithoutDisplayServiceOneEntryCoversTheScreen) {
    FakeDisplays none({});
    clsMonitors m;
    ASSERT_EQ(m.Monitors().size(), 1u);
    EXPECT_EQ(m.Monitors()[0].handle, 0);
    EXPECT_EQ(m.Monitors()[0].Left, 0);
    EXPECT_GT(m.Monitors()[0].width, 0);
}

TEST(Monitors, CentringUsesTheDisplayCornerAndItsWorkArea) {
    FakeDisplays fake({{0, 0, 1000, 800}, {1000, 0, 1000, 800}});
    clsMonitors m;
    QWidget w;
    w.resize(200, 100);
    m.CenterFormOnMonitor(w);
    EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(400, 330)) << "work area 1000 x 760";
}

namespace {

// What the child run checks: two screens side by side.
class TwoDisplaysChild : public testsupport::ProgramFolderTest {};

bool isChild() {
    return qEnvironmentVariableIsSet("CORVANTA_TWO_SCREENS_CHILD");
}

} // namespace

TEST_F(TwoDisplaysChild, DualViewSpansTheFrameOverBothDisplays) {
    if (!isChild()) GTEST_SKIP() << "runs inside TwoDisplays.LayoutOnTwoScreens";
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the platform shows two screens";
    ZLC1::resetToEmpty();
    ZLC1::initialiseForStartup();
    installAllSeams();
    shell::openConsoleWindows();
    Main::popupMenu = [](QMenu*) {};
    fixture::instance().Simulation_timer.setEnabled(false);
    frmTop& bar = frmTop::instance();
    const QString ini = file(QStringLiteral("zlc.ini"));
    clsMonitors monitors;
    ASSERT_EQ(monitors.Monitors().size(), 2u);
    const clsMonitor& d2 = monitors.Monitors()[1];

    // Dual view off: the one-display table, the Playback Mode button stays on.
    miscGlobalFunctions::writeIniValue(ini, QStringLiteral("DualView"), QStringLiteral("Enabled"),
                                       QStringLiteral("False"));
    EXPECT_FALSE(bar.getDualMode());
    bar.switchMyDualMode();
    EXPECT_TRUE(bar.cmdPlaybackMode->isEnabled());
    bar.cmdPlaybackMode_Click();
    EXPECT_TRUE(fixture::instance().isHidden());
    EXPECT_FALSE(bar.programingMode);

    // Dual view on: the frame spans both displays and Playback Mode keeps the
    // programming windows.
    miscGlobalFunctions::writeIniValue(ini, QStringLiteral("DualView"), QStringLiteral("Enabled"),
                                       QStringLiteral("True"));
    EXPECT_TRUE(bar.getDualMode());
    // As at start-up: the look, which shows the live effect windows, runs
    // before the layout.
    bar.cmdProgramingMode_Click();
    bar.switchSoftwareMode();
    bar.switchMyDualMode();
    QApplication::processEvents();
    // The frame's outer edges run from the first display's left to the
    // second's right.
    const QRect frame = frmPlayBackManager::instance().frameGeometry();
    EXPECT_EQ(frame.left(), int(monitors.Monitors()[0].Left));
    EXPECT_EQ(frame.width(), int(d2.Left + d2.width));
    EXPECT_FALSE(bar.cmdPlaybackMode->isEnabled());
    // The button screen and the live effect windows lie on the second
    // display; the effect windows leave the console strip on the first
    // whole, and the wizard leaves the "View 1" button whole.
    const QRect second(int(d2.Left), int(d2.Top), int(d2.width), int(d2.Height));
    const auto onScreen = [](QWidget* w) {
        QWidget* box = w->parentWidget() ? w->parentWidget() : w;
        return QRect(box->mapToGlobal(QPoint(0, 0)), box->size());
    };
    const QRect console = onScreen(&Main::instance());
    for (const QString& name : {win::buttonScreen, win::fog, win::beatDetect, win::strobe}) {
        QWidget* w = services::appShell().windowByName(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        EXPECT_FALSE(w->isHidden()) << name.toStdString();
        EXPECT_TRUE(second.contains(onScreen(w))) << name.toStdString() << " on the second display";
        if (name != win::buttonScreen) {
            EXPECT_FALSE(onScreen(w).intersects(console)) << name.toStdString() << " clear of the console";
        }
    }
    const QRect first(0, 0, int(monitors.Monitors()[0].width), int(monitors.Monitors()[0].Height));
    for (QWidget* w : {static_cast<QWidget*>(&fixture::instance()), static_cast<QWidget*>(&Main::instance())})
        EXPECT_TRUE(first.contains(onScreen(w))) << w->objectName().toStdString() << " on the first display";
    EXPECT_FALSE(bar.cmdButtonWizard->isHidden());
    EXPECT_FALSE(bar.cmdLayers[0]->isHidden());
    EXPECT_FALSE(bar.cmdButtonWizard->geometry().intersects(bar.cmdLayers[0]->geometry()))
        << "the wizard lies clear of View 1";
    EXPECT_EQ(bar.cmdButtonWizard->mapToGlobal(QPoint(0, 0)).x(), second.left());
    bar.cmdPlaybackMode_Click();
    EXPECT_FALSE(fixture::instance().isHidden());
    EXPECT_TRUE(bar.programingMode);
    EXPECT_FALSE(bar.cmdButtonWizard->isHidden()) << "the wizard button stays in dual view";

    // Dual view off again: the frame is maximised on the first display and
    // stays so, and Playback Mode is back.
    miscGlobalFunctions::writeIniValue(ini, QStringLiteral("DualView"), QStringLiteral("Enabled"),
                                       QStringLiteral("False"));
    bar.switchMyDualMode();
    QApplication::processEvents();
    EXPECT_TRUE(frmPlayBackManager::instance().isMaximized());
    EXPECT_TRUE(bar.cmdPlaybackMode->isEnabled());
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &frmPlayBackManager::instance()) w->hide();
}

// Qt's X11 platform lists one screen for an Xvfb with two screens (it reads
// no Xinerama screens) and Xvfb keeps no RandR monitors, so the two displays
// come from the offscreen platform's screen configuration instead.
TEST(TwoDisplays, LayoutOnTwoScreens) {
    if (isChild()) GTEST_SKIP() << "the child runs the layout itself";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"screens": [
        {"name": "left", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "right", "x": 1024, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})");
    f.close();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANTA_TEST_QPA"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QStringLiteral("CORVANTA_TWO_SCREENS_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=TwoDisplaysChild.*")});
    const bool finished = child.waitForFinished(90000);
    const QByteArray out = child.readAll();
    ASSERT_TRUE(finished) << out.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}
