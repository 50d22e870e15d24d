#pragma once
// Services of the scheduler: the schedule files it runs.
#include "core/Services.h"

#include <QString>

namespace services {

class AbsentScheduler;

class Scheduler {
  public:
    using Absent = AbsentScheduler;
    static constexpr const char* serviceName = "scheduler";
    virtual ~Scheduler() = default;

    // Loads the schedule file, starts it and shows the scheduler.
    virtual void startSchedule(const QString& file) = 0;
    // While real-time recording of a schedule is on, appends a row with the
    // action at its time from the recording's start; otherwise nothing.
    virtual void recordEvent(const QString& file, const QString& action) = 0;
    // The schedule's relative clock runs.
    virtual bool relativeTimeGo() = 0;
    // The schedule window's stop: the clock stops and the media and
    // playbacks it started stop with it.
    virtual void stopSchedule() = 0;
    // The button screen turned its page: a visible schedule window lists
    // the new page's buttons in its chooser.
    virtual void listButtonsForCurrentPage() = 0;
    // The file of the schedule that runs; empty while none runs.
    virtual QString runningScheduleFile() = 0;
    // Stops the schedule running from that file; another schedule, or one
    // not running, is left as it is.
    virtual void stopScheduleFile(const QString& file) = 0;
};

// The scheduler absent: what the console answers before installAllSeams()
// and in tests that start below the windows.
class AbsentScheduler : public Scheduler {
  public:
    void startSchedule(const QString& file) override { (void)file; }
    void recordEvent(const QString& file, const QString& action) override {
        (void)file;
        (void)action;
    }
    bool relativeTimeGo() override { return false; }
    void stopSchedule() override {}
    void listButtonsForCurrentPage() override {}
    QString runningScheduleFile() override { return {}; }
    void stopScheduleFile(const QString& file) override { (void)file; }
};

inline Scheduler& scheduler() {
    return get<Scheduler>();
}

} // namespace services
