// What a long handler that begins inside the master tick's hold costs the
// other work on its core. The console (its services, its master tick at
// 25 ms on the wire's thread, one universe of dimmers with a fading chase)
// runs on an offscreen display with its user-interface thread pinned to one
// core; an ordinary loop (niceness 0, no real-time) pinned to the same core
// counts how long it waits between two of its turns. First the loop's
// longest wait with no other work, then while an ordinary thread on that
// core works 8 times 700 ms (what the machine gives the loop beside any ordinary
// work: the kernel's time slices, the other programs on that core). Eight
// times, then, a handler
// of 700 ms of work is started by a timer a few milliseconds before the
// tick's wake, inside the time the thread is held for that wake; the figure
// is the loop's longest wait while such a handler runs.
//
// Goal: the loop waits at most 10 ms while a handler runs (the hold ends
// before any event but the tick's own is handled).
//
// Run (a Release build in its own folder):
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTA_TESTS=OFF &&
//   cmake --build build-bench --target bench_hold_bound && build-bench/bench/bench_hold_bound [CORE]
#include "BenchChase.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "platform/ProgramFolder.h"
#include "platform/ThreadPriority.h"
#include "platform/Timer.h"
#include "playback/frame/OutputThread.h"
#include "playback/frame/TickSources.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <sched.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kInterval = 25;
constexpr int kTries = 8;
constexpr double kHandlerMs = 700;
constexpr double kGoalMs = 10;

void pinToCore(int core) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    sched_setaffinity(0, sizeof set, &set);
}

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Spins on its core and keeps the longest time between two of its turns
// within the window the user-interface thread opens and closes.
class OrdinaryLoop {
  public:
    explicit OrdinaryLoop(int core)
        : thread_([this, core] {
              // Started from the raised thread, it would inherit its niceness.
              platform::makeThisThreadOrdinary();
              pinToCore(core);
              auto last = Clock::now();
              while (!stop_) {
                  const auto now = Clock::now();
                  const double gap = std::chrono::duration<double, std::milli>(now - last).count();
                  last = now;
                  if (counting_ && gap > longest_) longest_ = gap;
              }
          }) {}
    ~OrdinaryLoop() {
        stop_ = true;
        thread_.join();
    }
    void begin() {
        longest_ = 0;
        counting_ = true;
    }
    double end() {
        counting_ = false;
        return longest_;
    }

  private:
    std::atomic<bool> stop_{false}, counting_{false};
    std::atomic<double> longest_{0};
    std::thread thread_;
};

void busyFor(double ms) {
    const auto from = Clock::now();
    while (msSince(from) < ms) {
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the console's own start does: the tick's thread above ordinary work.
    platform::raiseThisThread();
    const int cores = int(std::thread::hardware_concurrency());
    const int core = argc > 1 ? std::clamp(std::atoi(argv[1]), 0, cores - 1) : cores - 1;
    QTemporaryDir data;
    platform::setProgramFolder(data.path());
    QFile ini(data.filePath(QStringLiteral("zlc.ini")));
    if (!ini.open(QIODevice::WriteOnly)) return 2;
    ini.write(QStringLiteral("[Main]\r\nDMX Refresh Rate=%1\r\n").arg(kInterval).toLatin1());
    ini.close();

    installAllSeams();
    // The wire starts before the thread is pinned: it keeps every core.
    playback::outputThread().start();
    ZLC1::initialiseForStartup();
    ZLC1::numberOfChannels = 512;
    Main::redimForMoreUniverses(ZLC1::numberOfChannels);
    for (long c = 1; c <= ZLC1::numberOfChannels; ++c) {
        ZLC1::channelProperty(c) = QStringLiteral("Dimmer");
        ZLC1::channelFade(c) = true;
    }
    auto& frame = frmPlayBackManager::instance();
    frame.setUpMasterTick();
    benchshow::startFadingChase();
    pinToCore(core);
    OrdinaryLoop loop(core);
    frame.HiResTimer1.setEnabled(true);

    struct Try {
        double beganBeforeWake = 0, loopLongest = 0;
        bool held = false;
    };
    std::vector<Try> tries;
    double quietLongest = 0;
    bool armed = false;
    // After a tick (once it has named the next one's aim), a timer to start
    // the handler 4 ms before the next tick's wake (the hold begins 8 ms
    // before it).
    auto handler = [&](Clock::time_point aim) {
        Try t;
        t.beganBeforeWake = std::chrono::duration<double, std::milli>(aim - Clock::now()).count() -
                            frame.HiResTimer1.timer().wakeMargin();
        t.held = platform::OnTimeHold::held();
        loop.begin();
        busyFor(kHandlerMs);
        t.loopLongest = loop.end();
        tries.push_back(t);
        // A pause between tries, for the tick to settle.
        QTimer::singleShot(300, &app, [&] { armed = true; });
    };
    playback::FunctionTickSource arm([&](playback::TickBuffers&) {
        if (!armed || int(tries.size()) >= kTries) return;
        armed = false;
        QTimer::singleShot(0, &app, [&] {
            const auto aim = frame.HiResTimer1.aimedAt();
            const double wake = std::chrono::duration<double, std::milli>(aim - Clock::now()).count() -
                                frame.HiResTimer1.timer().wakeMargin();
            QTimer::singleShot(std::max(0, int(wake - 4.0)), Qt::PreciseTimer, &app,
                               [&handler, aim] { handler(aim); });
        });
    });
    frame.tickSources.add(playback::tickorder::frameSend + 1, arm);

    double ordinaryLongest = 0;
    QTimer::singleShot(1000, &app, [&] {
        loop.begin();
        QTimer::singleShot(int(kHandlerMs), &app, [&] {
            quietLongest = loop.end();
            // The same work on an ordinary thread of that core, for what the
            // loop's share is there.
            std::thread([&] {
                platform::makeThisThreadOrdinary();
                pinToCore(core);
                for (int i = 0; i < kTries; ++i) {
                    loop.begin();
                    busyFor(kHandlerMs);
                    ordinaryLongest = std::max(ordinaryLongest, loop.end());
                }
            }).join();
            armed = true;
        });
    });
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, &app, [&] {
        if (int(tries.size()) >= kTries) app.quit();
    });
    done.start(100);
    QTimer::singleShot(60000, &app, [&] { app.quit(); });
    app.exec();
    frame.HiResTimer1.setEnabled(false);
    frame.tickSources.remove(arm);
    playback::outputThread().stop();

    std::printf("user-interface thread and an ordinary loop on core %d; master tick %d ms\n", core,
                kInterval);
    std::printf("the loop's longest wait over %.0f ms with no handler: %.2f ms; while an ordinary thread "
                "on that core works %d times %.0f ms: %.2f ms\n",
                kHandlerMs, quietLongest, kTries, kHandlerMs, ordinaryLongest);
    double worst = 0;
    int inside = 0;
    for (size_t i = 0; i < tries.size(); ++i) {
        const Try& t = tries[i];
        const bool in = t.beganBeforeWake > 0 && t.beganBeforeWake < 8;
        inside += in ? 1 : 0;
        if (in) worst = std::max(worst, t.loopLongest);
        std::printf("handler %zu: began %.2f ms before the tick's wake (%s the hold), %s at its start; "
                    "the loop's longest wait %.2f ms\n",
                    i + 1, t.beganBeforeWake, in ? "inside" : "outside", t.held ? "real-time" : "ordinary",
                    t.loopLongest);
    }
    std::printf("the loop's longest wait while a %.0f ms handler begun inside the hold runs: %.2f ms "
                "(%d of %zu handlers began inside)  goal <= %.0f ms: %s\n",
                kHandlerMs, worst, inside, tries.size(), kGoalMs,
                inside > 0 && worst <= kGoalMs ? "met" : "NOT met");
    return 0;
}
