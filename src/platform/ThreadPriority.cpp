#include "platform/ThreadPriority.h"

#include <atomic>
#include <cerrno>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

bool makeThisThreadTimeCritical() {
    // A low real-time priority is enough to run ahead of every ordinary
    // thread, and leaves the system's own real-time threads above it.
    sched_param p{};
    p.sched_priority = 10;
    if (pthread_setschedparam(pthread_self(), SCHED_RR, &p) == 0) return true;
    // Linux gives each thread its own niceness.
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    for (int nice = -15; nice < 0; nice += 5)
        if (setpriority(PRIO_PROCESS, tid, nice) == 0) return true;
    return false;
}

bool raiseThisThread() {
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    for (int nice = -10; nice < 0; nice += 5)
        if (setpriority(PRIO_PROCESS, tid, nice) == 0) return true;
    return false;
}

void makeThisThreadOrdinary() {
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    if (getpriority(PRIO_PROCESS, tid) < 0) setpriority(PRIO_PROCESS, tid, 0);
}

namespace {
thread_local int t_holds = 0;
thread_local bool t_held = false;
std::atomic<bool> g_refused{false};
} // namespace

OnTimeHold::OnTimeHold() {
    if (t_holds++ > 0) return;
    // Below the wire's priority: the wire's deadline comes first.
    sched_param p{};
    p.sched_priority = 5;
    // The system call itself, for this thread alone: the thread library's
    // own call keeps a copy that the threads it starts would be given.
    t_held = sched_setscheduler(0, SCHED_RR | SCHED_RESET_ON_FORK, &p) == 0;
    if (!t_held && errno == EPERM) g_refused = true;
}

OnTimeHold::~OnTimeHold() {
    if (--t_holds > 0 || !t_held) return;
    // The ordinary policy again; the thread's niceness was kept meanwhile.
    // Only a privileged thread may give up the reset on starting a thread:
    // one granted real time by a limit alone must keep it, or the system
    // refuses the whole change and leaves the thread real-time. Kept, it
    // starts its later threads at the ordinary niceness.
    sched_param p{};
    bool ended = sched_setscheduler(0, SCHED_OTHER, &p) == 0;
    if (!ended && errno == EPERM) ended = sched_setscheduler(0, SCHED_OTHER | SCHED_RESET_ON_FORK, &p) == 0;
    // Still real-time when neither was allowed: held() says so, and the next
    // hold's end tries again.
    t_held = !ended;
}

bool OnTimeHold::held() {
    return t_held;
}

bool OnTimeHold::refused() {
    return g_refused;
}

} // namespace platform
