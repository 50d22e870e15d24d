// The scheduler and the beat detector as the program reaches them: a
// timeline button or a step command starts a schedule file, the tap key
// taps the tempo, and this build's capture reports that it has no device.
#include "shell/InstallSeams.h"
#include "showcontrol/audio/BeatDetectService.h"
#include "showcontrol/scheduler/SchedulerService.h"
#include "support/TestEnv.h"

#include "core/MidiService.h"
#include "core/services/BeatDetector.h"
#include "core/services/Scheduler.h"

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

} // namespace
