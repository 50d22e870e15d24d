#include "platform/TickPump.h"

#include "platform/ThreadPriority.h"
#include "platform/Timer.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace platform {
namespace {

struct Installed {
    Timer* timer = nullptr;
    std::function<void()> tick;
};
Installed& installed() {
    static Installed i;
    return i;
}
bool g_pumping = false;
bool g_inPumpedTick = false;
// How soon after the pumped work ends a due tick is still run by the pump:
// about as long as the timer holds its thread before a wake.
constexpr double kFinishingMs = 8.0;

bool mayPump() {
    const Installed& i = installed();
    if (!i.timer || !i.tick || g_pumping || ManualTime::enabled()) return false;
    if (!i.timer->enabled() || i.timer->interval() <= 0 || i.timer->running()) return false;
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Runs the pumped tick if its deadline has passed; the time left to it.
double tickIfDue() {
    Installed& i = installed();
    return i.timer->fireIfDue([&i] {
        g_inPumpedTick = true;
        struct Reset {
            ~Reset() { g_inPumpedTick = false; }
        } reset;
        i.tick();
    });
}

} // namespace

void TickPump::install(Timer& timer, std::function<void()> pumpedTick) {
    installed() = Installed{&timer, std::move(pumpedTick)};
}

void TickPump::uninstall(Timer& timer) {
    if (installed().timer == &timer) installed() = Installed{};
}

bool TickPump::inPumpedTick() {
    return g_inPumpedTick;
}

void TickPump::keepTheNextTick(double withinMs) {
    if (!mayPump()) return;
    Timer& timer = *installed().timer;
    // Only a tick aimed at a time of its own says when it comes.
    if (!timer.scheduled()) return;
    const double wait = timer.scheduledAt() - nowMsF();
    if (wait > withinMs) return;
    g_pumping = true;
    struct Reset {
        ~Reset() { g_pumping = false; }
    } reset;
    OnTimeHold onTime;
    // Woken early and spun to the aim, as the timer itself would.
    timer.waitUntilScheduled();
    tickIfDue();
}

void TickPump::whileTicking(const std::function<void()>& job) {
    if (!mayPump()) {
        job();
        return;
    }
    std::mutex m;
    std::condition_variable done;
    bool finished = false;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> g(m);
            finished = true;
        }
        done.notify_one();
    });
    {
        g_pumping = true;
        struct Reset {
            ~Reset() { g_pumping = false; }
        } reset;
        // The worker is started first, so it keeps this thread's niceness.
        OnTimeHold onTime;
        std::unique_lock<std::mutex> g(m);
        while (!finished) {
            // The tick runs with the lock released: the worker may end meanwhile.
            g.unlock();
            Timer* timer = installed().timer;
            double wait = timer ? tickIfDue() : 1000;
            const double margin = timer ? timer->wakeMargin() : 0;
            if (timer && wait <= margin) {
                // Close to the aim: spin to it rather than trust a wake-up.
                waitUntilMs(nowMsF() + wait, margin);
                wait = 0;
            }
            g.lock();
            if (finished) break;
            if (wait <= 0) continue;
            // Asleep until the margin before the aim, or until the work ends.
            const double asleepFrom = nowMsF();
            const double want = wait - margin;
            done.wait_for(g, std::chrono::duration<double, std::milli>(want));
            if (!finished && timer && installed().timer == timer)
                timer->recordWake(nowMsF() - asleepFrom - want);
        }
    }
    worker.join();
    // A tick due as the work ends is run here too: left to the event loop,
    // it would wait for the rest of the caller's work, and a frame that
    // misses its deadline costs the next tick its own.
    keepTheNextTick(kFinishingMs);
    if (failure) std::rethrow_exception(failure);
}

} // namespace platform
