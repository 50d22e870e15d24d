// The scheduler and the beat detector as the program reaches them: a
// timeline button or a step command starts a schedule file, the tap key
// taps the tempo, and capture without a sound input reports that it has none.
#include "shell/InstallSeams.h"
#include "showcontrol/audio/BeatDetectService.h"
#include "showcontrol/scheduler/SchedulerService.h"
#include "support/TestEnv.h"

#include "buttons/ButtonScreenModel.h"
#include "buttons/frmSequenceShortcuts.h"
#include "core/Main.h"
#include "core/MidiService.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "shell/WindowRouter.h"
#include "showcontrol/scheduler/Scheduler.h"

#include "core/services/BeatDetector.h"
#include "core/services/Scheduler.h"
#include <QAction>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace showcontrol;

namespace {

class ShowControlSeamsTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        installAllSeams();
    }
};

TEST_F(ShowControlSeamsTest, StartScheduleLoadsAndRunsTheFile) {
    ScheduleRow r;
    r.eventType = QStringLiteral("Manual");
    r.trigger = QStringLiteral("Manual");
    r.start = QStringLiteral("00:00:05.00");
    writeFile(QStringLiteral("Sequences/Show/Page/Timeline.ZSC"), encodeSchedule({r, r}));
    const QString path = file(QStringLiteral("Sequences/Show/Page/Timeline.ZSC"));
    services::scheduler().startSchedule(path);
    ScheduleRunner& runner = SchedulerService::service().runner();
    EXPECT_TRUE(runner.running());
    EXPECT_EQ(runner.currentScheduleFile(), path);
    EXPECT_EQ(runner.rows().size(), 2u);
    runner.stop();
}

// A timeline button of the program's button screen pressed off stops its
// own schedule and leaves one started from another file running.
TEST_F(ShowControlSeamsTest, ATimelineButtonPressedOffStopsItsOwnSchedule) {
    ScheduleRow r;
    r.eventType = QStringLiteral("Manual");
    r.trigger = QStringLiteral("Manual");
    r.start = QStringLiteral("00:00:05.00");
    writeFile(QStringLiteral("Sequences/Show/Page/Timeline.ZSC"), encodeSchedule({r}));
    writeFile(QStringLiteral("Sequences/Show/Other.ZSC"), encodeSchedule({r}));
    ZLC1::showName = QStringLiteral("Show");
    buttons::ButtonScreenModel& screen = frmSequenceShortcuts::instance().model();
    screen.loadPageButtons();
    screen.openPage(1);
    ASSERT_EQ(screen.currentPage, QStringLiteral("Page"));
    const int index = screen.returnButtonIndex(QStringLiteral("Timeline"));
    ASSERT_GT(index, 0);
    ScheduleRunner& runner = SchedulerService::service().runner();

    screen.pressSequenceButton(index, 1, 0, 562, 600);
    ASSERT_TRUE(runner.running());
    screen.pressSequenceButton(index, 1, 0, 562, 600);
    EXPECT_FALSE(runner.running());

    screen.pressSequenceButton(index, 1, 0, 562, 600);
    services::scheduler().startSchedule(file(QStringLiteral("Sequences/Show/Other.ZSC")));
    screen.pressSequenceButton(index, 1, 0, 562, 600);
    EXPECT_TRUE(runner.running()) << "another file's schedule keeps running";
    runner.stop();
}

TEST_F(ShowControlSeamsTest, TheTapKeyTapsTheTempoAndCaptureHasNoDevice) {
    services::midi().tapTempo();
    // A first tap has no interval before it.
    EXPECT_EQ(services::beatDetector().detectedBpm(), 0.0);
    BeatDetector& d = BeatDetectService::service().detector();
    d.stopBeat();
    dialogs().answer(platform::vbOK);
    services::beatDetector().startBeatForMatrix();
    EXPECT_FALSE(d.capturing());
    d.setTempo(120);
    d.stopBeat();
}

// The console's Scheduler command shows the schedule window on top across
// the screen; the console's Stop by hand stops a running schedule, the
// secondary button (the schedule's own "Pause All Chasers") does not.
TEST_F(ShowControlSeamsTest, TheConsoleOpensTheSchedulerAndItsStopStopsTheSchedule) {
    Main& console = Main::instance();
    auto* command = console.findChild<QAction*>(QStringLiteral("schedulerclick"));
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    QWidget* w = shell::windowByName(win::scheduler);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->height(), int(0.23 * w->screen()->geometry().height()));
    w->hide();
    console.Toolbar1_ButtonClick(12); // "Main Scheduler"
    EXPECT_TRUE(w->isVisible());

    ScheduleRunner& runner = SchedulerService::service().runner();
    runner.rows() = {ScheduleRow{"Manual", "", "Manual", "", "00:00:05.00", "", "1"}};
    runner.start();
    QTest::mouseClick(console.BT_OFf, Qt::RightButton);
    EXPECT_TRUE(runner.relativeTimeGo());
    QTest::mouseClick(console.BT_OFf, Qt::LeftButton);
    EXPECT_FALSE(runner.relativeTimeGo());
    EXPECT_EQ(runner.statusText(), "All Events Stopped");
    w->hide();
}

} // namespace
