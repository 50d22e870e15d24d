// Button timers on a show folder made here: the timer file after saving the
// dialog's days, a minute kept by the button that has it, the tick's check on
// the manual clock through the automation that installAllSeams() registers,
// a file that cannot be read left alone, and the dialog reached from the
// button menu.
#include "buttons/ButtonTimers.h"
#include "buttons/AutomationService.h"
#include "buttons/ButtonScreenModel.h"
#include "buttons/frmButtonTimers.h"
#include "buttons/frmSequenceShortcuts.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/ButtonScreen.h"
#include "platform/IniFile.h"
#include "platform/Timer.h"
#include "shell/InstallSeams.h"

#include "FakePlaybacks.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace {

using namespace buttons;

// Only the days listed are set, so the default off time of 23:00 has no effect while offDays is
// empty: the first save below passes no off day and gets no 11:00 PM section.
ButtonTimerSettings timers(QTime on, std::initializer_list<int> onDays, QTime off = {23, 0},
                           std::initializer_list<int> offDays = {}) {
    ButtonTimerSettings s;
    s.on = on;
    s.off = off;
    for (int d : onDays)
        s.onDays[size_t(d)] = true;
    for (int d : offDays)
        s.offDays[size_t(d)] = true;
    return s;
}

// Slots in onDays, offDays and the dialog's chkDailyOn. Slot 0 is the daily one, which shifts the
// weekdays: Monday is 2 and Wednesday 4.
constexpr int daily = 0, monday = 2, wednesday = 4;

class ButtonTimersTest : public testsupport::ProgramFolderTest {
  protected:
    // The show name has to be set before a test saves timers, since the timer file sits in that
    // show's folder, Sequences/Gig. Each subfolder is a page and each file stem a button, so
    // Main/A.ZSQ is button A on page Main.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        installAllSeams();
        ZLC1::showName = QStringLiteral("Gig");
        for (const char* f : {"Main/A", "Main/B", "Other/D"})
            writeFile(QStringLiteral("Sequences/Gig/%1.ZSQ").arg(QLatin1String(f)), "zsq");
    }
    // Every section of the timer file with its entries, "section: key=value ...".
    QStringList timerFile() const {
        // Sections are sorted, so the expected lists don't depend on where a save puts them;
        // digits sort before letters, which places the minute sections ahead of "Main,A". Entries
        // keep the order in which they are read, so the order of the keys within a section is part
        // of what is checked.
        QStringList out;
        for (const QString& s : platform::iniSections(buttonTimersFile())) {
            QString line = s + QLatin1Char(':');
            for (const auto& [k, v] : platform::iniSectionEntries(buttonTimersFile(), s))
                line += QLatin1Char(' ') + k + QLatin1Char('=') + v;
            out << line;
        }
        out.sort();
        return out;
    }
};

// A save is stored twice: a section per minute and day names the button to switch, and a section
// per button lists its minutes. Both sides have to agree after each save, so the whole file is
// compared.
TEST_F(ButtonTimersTest, SavedDaysBecomeMinuteSectionsAndTheButtonsSection) {
    struct Case {
        const char* what;
        std::vector<ButtonTimerSettings> saves; // in order, for Main,A
        QStringList want;
    };
    // Section names use the 12-hour clock: 19:05 becomes 07:05 PM, 0:15 becomes 12:15 AM and 12:00
    // stays 12:00 PM. In the first case Monday is ticked as well, yet only the Daily section is
    // written.
    const Case cases[] = {
        {"daily covers the weekdays",
         {timers({19, 5}, {daily, monday})},
         {"07:05 PM,Daily: PageName=Main Button=A Status=ON",
          "Main,A: TimeOnDaily=07:05 PM,Daily Active=True"}},
        {"on two days, off one",
         {timers({9, 0}, {monday, wednesday}, {23, 30}, {monday})},
         {"09:00 AM,Monday: PageName=Main Button=A Status=ON",
          "09:00 AM,Wednesday: PageName=Main Button=A Status=ON",
          "11:30 PM,Monday: PageName=Main Button=A Status=OFF",
          "Main,A: TimeOnMonday=09:00 AM,Monday Active=True TimeOnWednesday=09:00 AM,Wednesday "
          "TimeOffMonday=11:30 PM,Monday"}},
        {"only off: no active mark",
         {timers({9, 0}, {}, {0, 15}, {daily})},
         {"12:15 AM,Daily: PageName=Main Button=A Status=OFF", "Main,A: TimeOffDaily=12:15 AM,Daily"}},
        {"cleared again", {timers({9, 0}, {monday}), timers({9, 0}, {})}, {}},
        {"moved to another time",
         {timers({9, 0}, {monday}), timers({12, 0}, {monday})},
         {"12:00 PM,Monday: PageName=Main Button=A Status=ON",
          "Main,A: TimeOnMonday=12:00 PM,Monday Active=True"}},
    };
    for (const Case& c : cases) {
        // The cases share one show folder, so sections left by the case before would turn up in
        // this one's list.
        QFile::remove(buttonTimersFile());
        // The saves of a case build on each other without a reset, which is how "cleared again"
        // and "moved to another time" show that the button's old minutes are taken out.
        for (const ButtonTimerSettings& s : c.saves)
            EXPECT_TRUE(writeButtonTimers(QStringLiteral("Main"), QStringLiteral("A"), s).isEmpty())
                << c.what;
        EXPECT_EQ(timerFile(), c.want) << c.what;
    }
}

// A section name is only time and day, so two buttons that want 09:00 AM on Monday compete for the
// same section. The first one keeps it, and the second save returns that section's name instead of
// an empty list.
TEST_F(ButtonTimersTest, AMinuteAnotherButtonHasIsKeptForItAndReported) {
    writeButtonTimers(QStringLiteral("Main"), QStringLiteral("A"), timers({9, 0}, {monday, wednesday}));
    const QStringList refused =
        writeButtonTimers(QStringLiteral("Main"), QStringLiteral("B"), timers({9, 0}, {monday}));
    EXPECT_EQ(refused, QStringList{QStringLiteral("09:00 AM,Monday")});
    EXPECT_EQ(platform::iniRead(buttonTimersFile(), QStringLiteral("09:00 AM,Monday"),
                                QStringLiteral("Button"), {}),
              QStringLiteral("A"));
    // A's own save again leaves what B holds alone, and B's nothing of A.
    writeButtonTimers(QStringLiteral("Main"), QStringLiteral("B"), timers({10, 0}, {monday}));
    writeButtonTimers(QStringLiteral("Main"), QStringLiteral("A"), timers({9, 0}, {wednesday}));
    EXPECT_EQ(platform::iniRead(buttonTimersFile(), QStringLiteral("10:00 AM,Monday"),
                                QStringLiteral("Button"), {}),
              QStringLiteral("B"));
    // A has given up Monday, so its minute section is gone altogether and another button could
    // take it.
    EXPECT_TRUE(platform::iniSectionEntries(buttonTimersFile(), QStringLiteral("09:00 AM,Monday")).isEmpty());
}

TEST_F(ButtonTimersTest, TheTickPressesOncePerMinuteAndOnlyToChangeAState) {
    buttonstest::FakePlaybacks port;
    ButtonScreenModel screen{port};
    screen.loadPageButtons();
    screen.openPage(1);
    // Ticks press buttons on the screen given here, so the presses land in the fake port and can
    // be counted.
    AutomationService::service().useScreen(&screen);
    // One weekday entry and one daily entry, so the Monday ticks below have to look under both
    // kinds of section name.
    writeButtonTimers(QStringLiteral("Other"), QStringLiteral("D"),
                      timers({9, 0}, {monday}, {9, 2}, {daily}));
    // 14 December 2026 is a Monday, which the 09:00 AM,Monday entry needs in order to be due.
    const QDate monday14(2026, 12, 14);
    auto at = [&](int h, int m, int s) {
        platform::ManualTime::setDateTime(QDateTime(monday14, QTime(h, m, s)));
        services::buttonAutomation().checkTimers();
    };
    at(8, 59, 59);
    EXPECT_TRUE(port.playbacks.empty());
    // One second past the full minute: an entry is due by its minute, not at an exact second.
    at(9, 0, 1);
    const int d = port.holding(QStringLiteral("D"));
    ASSERT_GT(d, 0); // its page opened and the button pressed
    EXPECT_EQ(screen.currentPage, QStringLiteral("Other"));
    // Emptying the port and refreshing makes D count as off again. A tick that looked only at D's
    // state would now press it a second time at 09:00:30, so the empty port shows that the handled
    // minute is remembered.
    port.playbacks.clear();
    screen.refreshCurrentPage(); // the operator let it go
    at(9, 0, 30);
    EXPECT_TRUE(port.playbacks.empty()); // once in its minute
    at(9, 1, 0);
    at(9, 2, 0); // off, but D is off already: no press turns it on
    EXPECT_TRUE(port.playbacks.empty());
    EXPECT_EQ(screen.buttons[size_t(screen.returnButtonIndex(QStringLiteral("D")))].tag,
              QStringLiteral("off"));
    // The screen ends with this function while the service can still be reached by later tests, so
    // its pointer is taken back.
    AutomationService::service().useScreen(nullptr);
}

TEST_F(ButtonTimersTest, TheDialogFromTheButtonMenuSavesOnDoneAndLeavesAnUnreadableFileAlone) {
    frmSequenceShortcuts& w = frmSequenceShortcuts::instance();
    services::buttonScreen().loadPageButtons();
    services::buttonScreen().pressActivePageButton();
    ButtonScreenModel& m = w.model();
    ASSERT_EQ(m.currentPage, QStringLiteral("Main"));
    // The timer dialog works on the selected button, as its title shows, so the selection has to
    // be made before the menu entry is triggered.
    m.selectedButtonName = QStringLiteral("A");
    QAction* menu = w.clkMenu->findChild<QAction*>(QStringLiteral("clkSetTimer"));
    ASSERT_NE(menu, nullptr);
    menu->trigger();
    frmButtonTimers& d = frmButtonTimers::instance();
    ASSERT_TRUE(d.isVisible());
    EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint) << "it stays above the console's frame";
    EXPECT_EQ(d.windowTitle(), QStringLiteral(" Add timer to: A"));

    d.chkSetAsAutoStart->click(); // written at once
    EXPECT_EQ(platform::iniRead(miscGlobalFunctions::settingsFile(), QStringLiteral("AutoStart"),
                                QStringLiteral("Button"), {}),
              QStringLiteral("Main,A"));
    d.DTPickerON->setTime(QTime(19, 5));
    d.chkDailyOn[monday]->click();
    // The auto-start mark went to the settings file, so the timer file is still empty although a
    // day is ticked.
    EXPECT_TRUE(timerFile().isEmpty()); // in the dialog until it saves
    ASSERT_TRUE(d.grab().save(testsupport::screenshotFolder() + QStringLiteral("/button_timers.png")));
    d.cmdAddTimer->click();
    EXPECT_FALSE(d.isVisible());
    // One section for 07:05 PM,Monday and one for Main,A.
    EXPECT_EQ(timerFile().size(), 2);
    EXPECT_TRUE(m.isButtonTimerActive(QStringLiteral("A")));
    // The second click takes the auto-start mark back, which the last check relies on; click()
    // also works while the dialog is hidden.
    d.chkSetAsAutoStart->click();

    // "late" is no time, and it is written straight into the file because a save through the
    // dialog could not produce it.
    platform::iniWrite(buttonTimersFile(), QStringLiteral("Main,A"), QStringLiteral("TimeOnFriday"),
                       QStringLiteral("late,Friday"));
    // Taken after the bad entry is in, so the comparison at the end covers that entry as well as
    // the good ones.
    const QByteArray before = readFile(QStringLiteral("Sequences/Gig/buttonTimers.ini"));
    // The message comes up inside trigger(), so its answer has to be ready beforehand.
    dialogs().answer(platform::vbOK);
    menu->trigger();
    EXPECT_TRUE(dialogs().texts().back().startsWith(QStringLiteral("Error loading timer settings")));
    // After the failed load a day is ticked and both ways out are tried, the done button and
    // closing. Either could write the half-loaded settings over the file; the byte comparison
    // shows that neither does.
    d.chkDailyOn[daily]->click();
    d.cmdAddTimer->click();
    d.close();
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Gig/buttonTimers.ini")), before);
    EXPECT_TRUE(platform::iniSectionEntries(miscGlobalFunctions::settingsFile(), QStringLiteral("AutoStart"))
                    .isEmpty());
}

} // namespace
