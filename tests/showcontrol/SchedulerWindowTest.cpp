// The schedule window as the program opens it: its grid holds the
// schedule's rows, its buttons run the schedule and its clocks follow.
#include "showcontrol/scheduler/ScheduleFile.h"
#include "showcontrol/scheduler/ScheduleRunner.h"
#include "showcontrol/scheduler/Scheduler.h"
#include "showcontrol/scheduler/SchedulerService.h"
#include "support/TestEnv.h"

#include "core/WindowNames.h"
#include "platform/MidiScript.h"
#include "shell/InstallSeams.h"
#include "shell/WindowRouter.h"
#include "showcontrol/MIDIEngine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace showcontrol;

namespace {

class SchedulerWindowTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        installAllSeams();
    }
};

TEST_F(SchedulerWindowTest, TheGridHoldsTheRowsAndTheButtonsRunThem) {
    auto* w = qobject_cast<Scheduler*>(shell::windowByName(win::scheduler));
    ASSERT_NE(w, nullptr);
    ScheduleRow a{"Manual", "", "Manual", "", "00:00:01.00", "", "1"};
    ScheduleRow b{"Start Media File", "/media/song.mp3", "Media Playlist", "", "", "3:20", ""};
    ScheduleRow c{"Stop Playback", "", "System Day/Time", "Friday", "20:15:00.00", "", "All Playbacks"};
    writeFile(QStringLiteral("show.ZSC"), encodeSchedule({a, b, c}));
    w->resize(900, 420);
    ScheduleRunner& runner = SchedulerService::service().runner();
    ASSERT_TRUE(runner.loadSchedule(file(QStringLiteral("show.ZSC"))));
    EXPECT_EQ(w->grid()->rowCount(), 3); // the rows of the schedule, not a fixed table
    EXPECT_EQ(w->grid()->item(2, 3)->text(), "Friday");
    EXPECT_EQ(w->grid()->horizontalHeaderItem(1)->text(), "Event To Execute ");

    // The target of a Load Schedule row is chosen in the file dialog; a
    // cancelled dialog keeps the cell.
    runner.setCell(2, 0, QStringLiteral("Load Schedule"));
    runner.setCell(2, 1, QStringLiteral("/shows/old.ZSC"));
    dialogs().answer(QString());
    emit w->grid()->cellClicked(1, 1);
    EXPECT_EQ(runner.rows()[1].eventToExecute, "/shows/old.ZSC");
    dialogs().answer(file(QStringLiteral("show.ZSC")));
    emit w->grid()->cellClicked(1, 1);
    EXPECT_EQ(runner.rows()[1].eventToExecute, file(QStringLiteral("show.ZSC")));

    w->startButton()->click();
    EXPECT_TRUE(runner.running());
    EXPECT_EQ(w->clockLabel(5)->text(), "No Events Active");
    // An edit of a Start cell reaches the schedule.
    w->grid()->item(0, 4)->setText(QStringLiteral("00:00:02.00"));
    EXPECT_EQ(runner.rows()[0].start, "00:00:02.00");
    w->grab().save(testsupport::screenshotFolder() + QStringLiteral("/scheduler.png"));
    w->stopButton()->click();
    EXPECT_EQ(w->clockLabel(5)->text(), "All Events Stopped");
    runner.setScheduleChanged(false);
}

// "Save Schedule" names the file ".ZSC" when the name typed has no such
// ending, so the page's timeline button and the Open dialog find it; a
// schedule of that name is replaced only on Yes.
TEST_F(SchedulerWindowTest, ASavedScheduleAlwaysEndsInZsc) {
    auto* w = qobject_cast<Scheduler*>(shell::windowByName(win::scheduler));
    ASSERT_NE(w, nullptr);
    ScheduleRunner& runner = SchedulerService::service().runner();
    runner.setCell(1, 0, QStringLiteral("Manual"));
    struct Case {
        const char* typed;
        const char* saved;
    };
    for (const Case& c :
         {Case{"Club", "Club.ZSC"}, Case{"Gig.zsc", "Gig.zsc"}, Case{"Late.Night", "Late.Night.ZSC"}}) {
        SCOPED_TRACE(c.typed);
        dialogs().answer(file(QLatin1String(c.typed)));
        w->saveSchedule();
        EXPECT_TRUE(QFileInfo::exists(file(QLatin1String(c.saved))));
        if (QLatin1String(c.typed) != QLatin1String(c.saved)) {
            EXPECT_FALSE(QFileInfo::exists(file(QLatin1String(c.typed))));
        }
    }
    // "Club" again: Club.ZSC is there.
    writeFile(QStringLiteral("Club.ZSC"), "kept");
    dialogs().answer(file(QStringLiteral("Club"))).answer(platform::vbNo);
    w->saveSchedule();
    EXPECT_EQ(readFile(QStringLiteral("Club.ZSC")), QByteArray("kept"));
    dialogs().answer(file(QStringLiteral("Club"))).answer(platform::vbYes);
    w->saveSchedule();
    EXPECT_NE(readFile(QStringLiteral("Club.ZSC")), QByteArray("kept"));
    EXPECT_TRUE(loadScheduleFile(file(QStringLiteral("Club.ZSC"))).has_value());
    runner.setScheduleChanged(false);
}

// Along the strip the console's Scheduler command gives it under the button
// screen of a laptop screen (the screen's width, 0.23 of its 800 pixels),
// every clock and button shows whole inside the window.
TEST_F(SchedulerWindowTest, OnALaptopStripEveryClockAndButtonShowsWhole) {
    auto* w = qobject_cast<Scheduler*>(shell::windowByName(win::scheduler));
    ASSERT_NE(w, nullptr);
    w->resize(1273, 184);
    w->show();
    QCoreApplication::processEvents();
    const QRect inside = w->rect();
    for (QWidget* c : w->findChildren<QWidget*>(QString(), Qt::FindChildrenRecursively)) {
        auto* label = qobject_cast<QLabel*>(c);
        auto* button = qobject_cast<QPushButton*>(c);
        if ((!label && !button) || !c->isVisibleTo(w)) continue;
        const QString text = label ? label->text() : button->text();
        if (text.isEmpty()) continue;
        SCOPED_TRACE(text.toStdString());
        const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
        EXPECT_TRUE(inside.contains(r)) << r.y() << ".." << r.bottom();
        const int room = button ? 6 : 0; // a button's frame around its text
        EXPECT_GE(c->width(), c->fontMetrics().horizontalAdvance(text) + room);
        EXPECT_GE(c->height(), c->fontMetrics().height() + room);
    }
    w->grab().save(testsupport::screenshotFolder() + QStringLiteral("/scheduler_laptop_strip.png"));
    w->hide();
}

// A MIDI input chosen as the time-code device is opened and drives the
// clock; choosing it again, or Stop, closes it.
TEST_F(SchedulerWindowTest, TheChosenTimeCodeDeviceIsOpenedAndDroppedAgain) {
    platform::MidiScript script;
    script.inputs = {QStringLiteral("Keys"), QStringLiteral("MTC In")};
    platform::setMidiBackend(&script);
    auto* w = qobject_cast<Scheduler*>(shell::windowByName(win::scheduler));
    ASSERT_NE(w, nullptr);
    ScheduleRunner& runner = SchedulerService::service().runner();
    MIDIEngine& midi = MIDIEngine::instance();
    EXPECT_EQ(w->clockCaption()->text(), "Relative Time:");
    w->chooseTimeCodeDevice(1);
    EXPECT_EQ(midi.inputSlotDevice(1), "MTC In");
    EXPECT_TRUE(runner.timeCodeOn());
    EXPECT_FALSE(w->grid()->isEnabled());
    EXPECT_EQ(w->clockCaption()->text(), "MTC/SMPTE:");
    EXPECT_EQ(w->clockCaption()->toolTip(), "MIDI TIME CODE");
    w->chooseTimeCodeDevice(1);
    EXPECT_EQ(midi.inputSlotDevice(1), "");
    EXPECT_FALSE(runner.timeCodeOn());
    EXPECT_TRUE(w->grid()->isEnabled());
    EXPECT_EQ(w->clockCaption()->text(), "Relative Time:");
    w->chooseTimeCodeDevice(0);
    EXPECT_EQ(midi.inputSlotDevice(1), "Keys");
    w->stopButton()->click();
    EXPECT_EQ(midi.inputSlotDevice(1), "");
    EXPECT_EQ(w->timeCodeDevice(), -1);
    midi.closeMidi();
    platform::setMidiBackend(nullptr);
}

} // namespace
