#pragma once
// Button timers: a button of a page pressed on or off at a minute of the day,
// daily or on chosen weekdays (the show's buttonTimers.ini), and the one
// button of the console pressed when a show loads (zlc.ini "AutoStart").
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>

namespace buttons {

class ButtonScreenModel;

QString buttonTimersFile();
// "hh:mm AM" on the 12-hour clock.
QString timerTimeText(const QTime& t);
// "Daily", then "Sunday" to "Saturday".
QString timerDayName(int index);
inline constexpr int timerDays = 8;

struct ButtonTimerSettings {
    QTime on{9, 0}, off{23, 0};
    std::array<bool, timerDays> onDays{}, offDays{};
    bool operator==(const ButtonTimerSettings&) const = default;
};

// The button's stored timers. A file that cannot be read raises; it is
// never touched by the reader.
ButtonTimerSettings readButtonTimers(const QString& page, const QString& button);
// Replaces the button's stored timers with `s`. A minute and day whose
// section already presses another button stays with that button; its name
// ("07:05 PM,Monday") comes back in the refused list and is not written.
QStringList writeButtonTimers(const QString& page, const QString& button, const ButtonTimerSettings& s);

bool isAutoStartButton(const QString& page, const QString& button);
void setAutoStartButton(const QString& page, const QString& button, bool on);

// The master tick's check: at most once per minute, the button that the
// minute's section names is opened and pressed on (or off) when its state
// differs; the press reports without a modal box.
class TimerCheck {
  public:
    void check(ButtonScreenModel& screen, const QDateTime& now);

  private:
    QString lastMinute_;
};

} // namespace buttons
