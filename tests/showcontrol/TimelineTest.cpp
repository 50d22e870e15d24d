// The timeline of a schedule file: tracks per playback, boxes placed by
// start time and scaled and shifted by the scroll bars, as the program
// opens it by name.
#include "showcontrol/scheduler/ScheduleFile.h"
#include "showcontrol/scheduler/frmTimeLine.h"
#include "support/TestEnv.h"

#include "core/WindowNames.h"
#include "shell/InstallSeams.h"
#include "shell/WindowRouter.h"

#include <QCoreApplication>
#include <QScrollBar>

using namespace showcontrol;

namespace {

ScheduleRow at(const char* start, const char* playback, const char* what) {
    ScheduleRow r;
    r.eventType = QStringLiteral("Sequence Button");
    r.trigger = QStringLiteral("Relative Time");
    r.start = QString::fromLatin1(start);
    r.playback = QString::fromLatin1(playback);
    r.eventToExecute = QString::fromLatin1(what);
    return r;
}

class TimelineTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        writeFile(QStringLiteral("show.ZSC"),
                  encodeSchedule({
                      at("00:00:10.00", "1", "Show\\Page\\Intro.ZSQ"),
                      at("00:01:00.00", "3", "Show\\Page\\Drums.ZSQ"),
                      at("00:01:30.50", "2", "Show\\Page\\Chorus.ZSQ"),
                      at("00:01:40.00", "All Playbacks", "Show\\Page\\Blackout.ZSQ"),
                      at("00:02:00.00", "1", "Show\\Page\\Outro.ZSQ"),
                  }));
    }
};

TEST_F(TimelineTest, TracksAndBoxesFollowTheFile) {
    Timeline t;
    ASSERT_TRUE(t.load(file(QStringLiteral("show.ZSC"))));
    EXPECT_EQ(t.trackCount(), 3);
    const auto boxes = t.boxes(20, 0);
    // Track order; the "All Playbacks" row has no track but stops nothing.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_DOUBLE_EQ(boxes[0].x, 200);
    EXPECT_DOUBLE_EQ(boxes[0].width, 200);
    // Each row's length runs from the row before it in the file, whatever
    // its playback, a row without a track included.
    const TimelineBox& outro = boxes[1];
    EXPECT_EQ(outro.track, 1);
    EXPECT_DOUBLE_EQ(outro.x, 2400);
    EXPECT_DOUBLE_EQ(outro.width, 400);
    const TimelineBox& chorus = boxes[2];
    EXPECT_EQ(chorus.track, 2);
    EXPECT_DOUBLE_EQ(chorus.x, 1810);
    EXPECT_DOUBLE_EQ(chorus.x + chorus.width, 2420);
    EXPECT_EQ(chorus.label, "Chorus");
    EXPECT_EQ(boxes[3].track, 3);
    EXPECT_DOUBLE_EQ(t.boxes(20, -30)[2].x, 1810 - 600);
    for (const TimelineBox& b : t.boxes(0, 0))
        EXPECT_EQ(b.x + b.width, 0);

    Timeline missing;
    EXPECT_FALSE(missing.load(file(QStringLiteral("none.ZSC"))));
    EXPECT_EQ(missing.trackCount(), 0);
}

TEST_F(TimelineTest, TheWindowOpensByNameAndItsBarsRedraw) {
    installAllSeams();
    auto* w = qobject_cast<frmTimeLine*>(shell::windowByName(win::timeline));
    ASSERT_NE(w, nullptr);
    w->loadschedule(file(QStringLiteral("show.ZSC")));
    ASSERT_EQ(w->drawn().size(), 4u);
    EXPECT_DOUBLE_EQ(w->drawn()[2].x, 1810);
    w->offsetBar()->setValue(30);
    EXPECT_DOUBLE_EQ(w->drawn()[2].x, 1810 - 600);
    w->offsetBar()->setValue(0);
    w->grab().save(testsupport::screenshotFolder() + QStringLiteral("/timeline.png"));
}

} // namespace
