// What the windows that follow the output cost the user-interface thread, per
// master tick: 63 universes of 2,016 sixteen-channel fixtures (shutter,
// dimmer, red, green, blue and eleven more), one chase of four steps that
// owns every channel and fades one second from step to step, a 25 ms tick on
// hand-stepped time. Each tick is the clock moved on by 25 ms (the master
// tick and every window timer then due) and the events and paints it posted.
//
// First the show runs with no window shown, then with Programming Mode (the
// palette window on its Faders page for the first fixture, the stage plot),
// the DMX output monitor and the chase's playback window open; the figure is
// the thread's processor time per tick with the windows less that without
// them, over ticks whose time is not counted by place (the counting's own
// clock readings, two for every paint, cost some 0.05 ms a tick). Below it,
// over as many counted ticks, where the windows' time went: each window's
// paints (the nearest named window a painted widget lies in) and timers, and
// the master tick's own places.
//
// Goal: the windows under 1 ms per tick.
//
// Run (a Release build in its own folder):
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTA_TESTS=OFF &&
//   cmake --build build-bench --target bench_window_tick && build-bench/bench/bench_window_tick [TICKS]
#include "BenchChase.h"
#include "BenchWash.h"
#include "core/Main.h"
#include "core/MainState.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "dmxio/frmDmxOutDisplay.h"
#include "palettes/PaletteFaderPage.h"
#include "palettes/frmPalettes.h"
#include "patch/fixture.h"
#include "platform/ProgramFolder.h"
#include "platform/Timer.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/TickSources.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <utility>

using namespace ZLC1;

namespace {

constexpr int kUniverses = 63;
constexpr int kChannels = 16;
constexpr int kInterval = 25;
constexpr double kGoalMs = 1.0;

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Whether the thread's time is counted by what it is spent on: off for the
// runs that give the figures, as the counting's own clock readings (two for
// every paint) would be counted as the windows' time.
bool g_counting = true;

// Milliseconds of the thread, by what they were spent on.
std::map<std::string, double>& spent() {
    static std::map<std::string, double> m;
    return m;
}

// The windows a painted widget is counted under, by object name.
const char* const kWindows[] = {"frmDmxOutDisplay", "fixture",   "frmPalettes", "frmPlayBackControl", "Main",
                                "frmTop",           "Submaster", "MasterFader", "frmPageSubmasters"};

std::string windowOf(QObject* o) {
    for (QObject* p = o; p; p = p->parent())
        for (const char* w : kWindows)
            if (p->objectName() == QLatin1String(w) || p->inherits(w)) return w;
    return "other";
}

class App : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (!g_counting || (t != QEvent::Paint && t != QEvent::UpdateRequest))
            return QApplication::notify(receiver, e);
        // The paints run inside the window's update: each is counted for its
        // window, the rest of the update (composing, flushing) on its own.
        const bool outer = depth_ == 0;
        ++depth_;
        const double start = threadCpuMs();
        const double paintedBefore = painted_;
        const bool r = QApplication::notify(receiver, e);
        const double took = threadCpuMs() - start;
        --depth_;
        if (t == QEvent::Paint) {
            const double own = took - (painted_ - paintedBefore);
            spent()["paint " + windowOf(receiver)] += own;
            painted_ += own;
        } else if (outer) {
            spent()["window updates besides the paints"] += took - (painted_ - paintedBefore);
        }
        if (outer) painted_ = 0;
        return r;
    }

  private:
    int depth_ = 0;
    double painted_ = 0;
};

void buildShow() {
    initialiseForStartup();
    numberOfChannels = kUniverses * 512;
    Main::redimForMoreUniverses(numberOfChannels);
    benchshow::washProfile(kChannels);
    lightClassCount = 1;
    const long fixtures = numberOfChannels / kChannels;
    numberOfFixtures = qint16(fixtures);
    Main::redimForMoreUniverses(numberOfChannels);
    for (long c = 1; c <= numberOfChannels; ++c) {
        channelProperty(c) = QStringLiteral("Dimmer");
        channelFade(c) = true;
    }
    benchshow::patchWashes(fixtures, kChannels);
    for (long f = 1; f <= fixtures; ++f) {
        fixtureIconX(f) = qint32(-1200 + 900 * ((f - 1) / 40));
        fixtureIconY(f) = qint32(100 + 4000 * ((f - 1) % 40));
    }
}

// Times a timer's handler under `name`.
void timeTimer(platform::Timer& t, const std::string& name) {
    auto run = t.onTick;
    t.onTick = [run, name] {
        if (!g_counting) return run();
        const double start = threadCpuMs();
        run();
        spent()[name] += threadCpuMs() - start;
    };
}

// Marks between the master tick's places: the time since the mark before
// goes to the place this one closes.
class Mark : public playback::TickSource {
  public:
    Mark(std::string closes, double& last) : closes_(std::move(closes)), last_(last) {}
    void runTick(playback::TickBuffers&) override {
        if (!g_counting) return;
        const double now = threadCpuMs();
        if (!closes_.empty()) spent()[closes_] += now - last_;
        last_ = now;
    }

  private:
    std::string closes_;
    double& last_;
};

void settle() {
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Runs `ticks` ticks; the thread's milliseconds per tick.
double run(int ticks) {
    spent().clear();
    const double start = threadCpuMs();
    for (int i = 0; i < ticks; ++i) {
        platform::ManualTime::advance(kInterval);
        settle();
    }
    return (threadCpuMs() - start) / ticks;
}

// The thread's milliseconds per tick over `ticks` ticks not counted, then
// where the time of as many counted ones went.
double measure(const char* title, int ticks) {
    g_counting = false;
    const double perTick = run(ticks);
    g_counting = true;
    const double counted = run(ticks);
    std::printf("%s: %.3f ms per tick (%.3f while counted)\n", title, perTick, counted);
    for (const auto& [name, ms] : spent())
        if (ms / ticks >= 0.0005) std::printf("    %-40s %8.3f ms per tick\n", name.c_str(), ms / ticks);
    return perTick;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    const int ticks = argc > 1 ? std::max(10, std::atoi(argv[1])) : 400;
    QTemporaryDir dir;
    platform::setProgramFolder(dir.path());
    platform::ManualTime::enable(true);
    installAllSeams();
    shell::openConsoleWindows();
    buildShow();
    auto& frame = frmPlayBackManager::instance();
    frame.HiResTimer1.setInterval(kInterval);
    frmPlayBackControl& chase = benchshow::startFadingChase();

    double last = 0;
    Mark begin("", last), playbacks("tick: playbacks (engine, progress)", last),
        send("tick: frame send", last), palettes("tick: palette display", last),
        pollers("tick: pollers", last), commands("tick: step commands", last);
    frame.tickSources.add(0, begin);
    frame.tickSources.add(playback::tickorder::playbacks, playbacks);
    frame.tickSources.add(playback::tickorder::frameSend, send);
    frame.tickSources.add(playback::tickorder::paletteDisplay, palettes);
    frame.tickSources.add(playback::tickorder::pollers, pollers);
    frame.tickSources.add(playback::tickorder::stepCommands, commands);
    frame.HiResTimer1.setEnabled(true);

    // Without windows: the playback window stays parked, as a playback
    // started from elsewhere leaves it.
    run(40);
    const long probe = 1000;
    const int levelBefore = std::as_const(dmxValues)(probe);
    const double without = measure("no window shown", ticks);
    std::printf("channel %ld: %d, then %d (the chase fades)\n", probe, levelBefore,
                int(std::as_const(dmxValues)(probe)));

    fixture& plot = fixture::instance();
    plot.layoutIcons(1);
    services::appShell().programmingMode();
    plot.Form_Load();
    plot.setIconSelected(1, true);
    palettes::frmPalettes::instance().cmdUser_Click();
    services::appShell().showWindow(win::dmxOutput);
    chase.showPlaybackWindow();
    timeTimer(frmDmxOutDisplay::instance().HiResTimer1, "timer frmDmxOutDisplay");
    timeTimer(plot.Simulation_timer, "timer fixture (stage plot simulation)");
    run(40);
    const double with = measure("with the windows", ticks);
    const palettes::PaletteFaderPage* faders = palettes::frmPalettes::instance().faderPage();
    std::printf("shown: monitor %s, stage plot %s (%ld icons), faders %d, playback window %s\n",
                frmDmxOutDisplay::instance().isVisible() ? "yes" : "no", plot.isVisible() ? "yes" : "no",
                plot.iconCount() - 1, faders && faders->isVisible() ? faders->faderCount() : 0,
                chase.isVisible() ? "yes" : "no");

    const double windows = with - without;
    std::printf("windows following the output at %d universes: %.3f ms per tick  goal < %.1f ms: %s\n",
                kUniverses, windows, kGoalMs, windows < kGoalMs ? "met" : "NOT met");
    frame.HiResTimer1.setEnabled(false);
    std::fflush(stdout);
    std::_Exit(0); // the windows live until the program ends
}
