#pragma once
// Services of the scheduler: the schedule files it runs.
#include "core/Services.h"

#include <QString>

namespace services {

class Scheduler {
  public:
    static constexpr const char* serviceName = "scheduler";
    virtual ~Scheduler() = default;

    // Loads the schedule file, starts it and shows the scheduler.
    virtual void startSchedule(const QString& file) {
        (void)file;
        absent(serviceName);
    }
    // While real-time recording of a schedule is on, appends a row with the
    // action at its time from the recording's start; otherwise nothing.
    virtual void recordEvent(const QString& file, const QString& action) {
        (void)file;
        (void)action;
        absent(serviceName);
    }
    // The schedule's relative clock runs.
    virtual bool relativeTimeGo() {
        absent(serviceName);
        return false;
    }
    // The schedule window's stop: the clock stops and the media and
    // playbacks it started stop with it.
    virtual void stopSchedule() { absent(serviceName); }
    // The button screen turned its page: a visible schedule window lists
    // the new page's buttons in its chooser.
    virtual void listButtonsForCurrentPage() { absent(serviceName); }
    // The file of the schedule that runs; empty while none runs.
    virtual QString runningScheduleFile() {
        absent(serviceName);
        return {};
    }
    // Stops the schedule running from that file; another schedule, or one
    // not running, is left as it is.
    virtual void stopScheduleFile(const QString& file) {
        (void)file;
        absent(serviceName);
    }
};

inline Scheduler& scheduler() {
    return get<Scheduler>();
}

} // namespace services
