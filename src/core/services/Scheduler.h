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
    // A console action, for real-time recording (Scheduler.recordEvent);
    // nothing unless recording is on.
    virtual void recordEvent(const QString& filename, const QString& state) {
        (void)filename, (void)state;
        absent(serviceName);
    }
};

inline Scheduler& scheduler() {
    return get<Scheduler>();
}

} // namespace services
