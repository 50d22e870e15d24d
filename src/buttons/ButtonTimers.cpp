/*
 * Keeps on and off times for buttons in the show's timer file and presses a button when its minute
 * comes. The file links both ways: a button's own section lists its minutes by day, and each
 * minute's section names one page, button and status. Writing clears a button's old entries before
 * adding new ones, and reading starts from the button's section. The periodic check goes the other
 * way, from the current minute to the button, and presses through the screen model.
 */
#include "buttons/ButtonTimers.h"

#include "buttons/ButtonFiles.h"
#include "buttons/ButtonScreenModel.h"
#include "core/miscGlobalFunctions.h"
#include "platform/Error.h"
#include "platform/IniFile.h"

namespace buttons {

namespace {

const QString kAutoStart = QStringLiteral("AutoStart");

// Builds both a button's section name in the timer file and the auto-start value, so the two share
// the form "page,button".
QString section(const QString& page, const QString& button) {
    return page + QLatin1Char(',') + button;
}

bool same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString read(const QString& sec, const QString& key) {
    return platform::iniRead(buttonTimersFile(), sec, key, QString());
}

// The page matches without regard to case, but the button must match exactly.
bool namesButton(const QString& minute, const QString& page, const QString& button) {
    return same(read(minute, QStringLiteral("PageName")), page) &&
           read(minute, QStringLiteral("Button")) == button;
}

bool namesAnyButton(const QString& minute) {
    return !read(minute, QStringLiteral("PageName")).isEmpty() ||
           !read(minute, QStringLiteral("Button")).isEmpty();
}

// The minute sections the button section names that still name this button.
void removeButtonTimers(const QString& page, const QString& button) {
    const QString file = buttonTimersFile();
    const QString own = section(page, button);
    // The button's own section is the only list of its minutes, so it is read before being removed
    // below.
    for (const auto& [key, minute] : platform::iniSectionEntries(file, own)) {
        if (!key.startsWith(QLatin1String("TimeOn"), Qt::CaseInsensitive) &&
            !key.startsWith(QLatin1String("TimeOff"), Qt::CaseInsensitive))
            continue;
        // A listed minute may name another button by now; that one keeps its entry.
        if (namesButton(minute, page, button)) platform::iniRemove(file, minute);
    }
    platform::iniRemove(file, own);
}

} // namespace

QString buttonTimersFile() {
    return showFolder() + QStringLiteral("/buttonTimers.ini");
}

QString timerTimeText(const QTime& t) {
    // Hours 0 and 12 both show as 12: 00:05 gives "12:05 AM" and 13:30 gives "01:30 PM". The text
    // is part of the minute sections' names, so writing and checking must both form it here.
    const int h = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString timerDayName(int index) {
    static const char* names[timerDays] = {"Daily",     "Sunday",   "Monday", "Tuesday",
                                           "Wednesday", "Thursday", "Friday", "Saturday"};
    // An index outside the table gives an empty name instead of reading past its end.
    return index >= 0 && index < timerDays ? QLatin1String(names[index]) : QString();
}

ButtonTimerSettings readButtonTimers(const QString& page, const QString& button) {
    const QString file = buttonTimersFile();
    if (platform::iniFileTooLarge(file)) platform::raise(platform::ErrOutOfMemory);
    ButtonTimerSettings s;
    const QString own = section(page, button);
    for (int d = 0; d < timerDays; ++d) {
        for (bool on : {true, false}) {
            const QString minute =
                read(own, (on ? QStringLiteral("TimeOn") : QStringLiteral("TimeOff")) + timerDayName(d));
            // A day without an entry stays unticked. A stored value looks like "07:30 AM,Monday",
            // and only the part before the comma is parsed.
            if (minute.isEmpty()) continue;
            const QTime t = QTime::fromString(minute.section(QLatin1Char(','), 0, 0).trimmed(),
                                              QStringLiteral("hh:mm AP"));
            // An unreadable time raises an error rather than dropping the day. There is one on
            // time and one off time for all days, so the last day read sets it.
            if (!t.isValid()) platform::raise(platform::ErrTypeMismatch);
            (on ? s.onDays : s.offDays)[size_t(d)] = true;
            (on ? s.on : s.off) = t;
        }
    }
    return s;
}

QStringList writeButtonTimers(const QString& page, const QString& button, const ButtonTimerSettings& s) {
    const QString file = buttonTimersFile();
    // Old minutes go first, so a changed time or an unticked day leaves nothing behind that would
    // still press the button.
    removeButtonTimers(page, button);
    QStringList refused;
    const QString own = section(page, button);
    for (bool on : {true, false}) {
        const auto& days = on ? s.onDays : s.offDays;
        const QString time = timerTimeText(on ? s.on : s.off);
        for (int d = 0; d < timerDays; ++d) {
            if (!days[size_t(d)]) continue;
            const QString minute = time + QLatin1Char(',') + timerDayName(d);
            // A minute holds one button only. One taken by another button is left as it is and
            // returned to the caller, while the remaining days are still tried.
            if (namesAnyButton(minute) && !namesButton(minute, page, button)) {
                refused << minute;
            } else {
                platform::iniWrite(file, minute, QStringLiteral("PageName"), page);
                platform::iniWrite(file, minute, QStringLiteral("Button"), button);
                platform::iniWrite(file, minute, QStringLiteral("Status"),
                                   on ? QStringLiteral("ON") : QStringLiteral("OFF"));
                platform::iniWrite(
                    file, own, (on ? QStringLiteral("TimeOn") : QStringLiteral("TimeOff")) + timerDayName(d),
                    minute);
                // Only an accepted on time marks the button active; off times alone do not.
                if (on) platform::iniWrite(file, own, QStringLiteral("Active"), QStringLiteral("True"));
            }
            // Daily covers every weekday: they are not written beside it.
            if (d == 0) break;
        }
    }
    return refused;
}

bool isAutoStartButton(const QString& page, const QString& button) {
    return platform::iniRead(miscGlobalFunctions::settingsFile(), kAutoStart, QStringLiteral("Button"),
                             QString()) == section(page, button);
}

void setAutoStartButton(const QString& page, const QString& button, bool on) {
    const QString file = miscGlobalFunctions::settingsFile();
    if (on) {
        // A single entry holds the choice, so switching one button on replaces the one before.
        platform::iniWrite(file, kAutoStart, QStringLiteral("Button"), section(page, button));
    } else {
        platform::iniRemove(file, kAutoStart, QStringLiteral("Button"));
        platform::iniRemove(file, kAutoStart);
    }
}

void TimerCheck::check(ButtonScreenModel& screen, const QDateTime& now) {
    const QString time = timerTimeText(now.time());
    const QString stamp = now.date().toString(Qt::ISODate) + QLatin1Char(' ') + time;
    // The stamp changes once a minute, so repeated calls within a minute press at most once. It is
    // stored before the lookups, so a minute that finds nothing is not tried again.
    if (stamp == lastMinute_) return;
    lastMinute_ = stamp;
    QString minute = time + QStringLiteral(",Daily");
    // A Daily entry hides the weekday's entry for the same time. Qt counts Monday as 1 to Sunday
    // as 7, while the day table has Sunday at 1: Sunday gives 7 % 7 + 1 = 1, Saturday 6 % 7 + 1 =
    // 7.
    if (!namesAnyButton(minute))
        minute = time + QLatin1Char(',') + timerDayName(now.date().dayOfWeek() % 7 + 1);
    const QString page = read(minute, QStringLiteral("PageName"));
    const QString button = read(minute, QStringLiteral("Button"));
    if (validName(page).isEmpty() || validName(button).isEmpty()) return;
    const bool turnOn = same(read(minute, QStringLiteral("Status")), QStringLiteral("ON"));
    if (!same(screen.currentPage, page)) {
        for (size_t i = 1; i < screen.pages.size(); ++i)
            if (same(screen.pages[i].name, page)) {
                screen.openPage(int(i));
                break;
            }
        // The button is looked up on the open page, so nothing is pressed unless the wanted page
        // really opened.
        if (!same(screen.currentPage, page)) return;
    }
    const int index = screen.returnButtonIndex(button);
    // Element 0 is the template, so index 0 means the page has no such button.
    if (index == 0) return;
    // Only a change of state presses: a timer never turns an on button off
    // by pressing it on again.
    if (wordIsOn(screen.buttons[size_t(index)].tag) == turnOn) return;
    // Pressed as a plain left click without Shift, and not interactive, so a problem is reported
    // without a modal box.
    screen.pressSequenceButton(index, 1, 0, 0, 0, false);
}

} // namespace buttons
