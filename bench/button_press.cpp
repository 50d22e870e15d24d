// The work one press of a sequence button does on the user-interface thread,
// as the program wires it: the page's settings and button states, the
// sequence file read into a playback, the running-button records.
//
//   ButtonPress/B     a page of B buttons, each a 4-step, 512-channel
//                     sequence; every iteration presses one button on and
//                     then off again, and the time shown is one press's
//   ButtonPressEdited/B  the same, but the pressed button's sequence file is
//                     written anew before each press (the file changed on
//                     disk, so it must be read again)
//
// Target: under 5 ms a press (a tick of the default 25 to 50 ms must not be
// lost to a press).
//
// Run (a Release build in its own folder):
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTA_TESTS=OFF &&
//   cmake --build build-bench --target bench_button_press && build-bench/bench/bench_button_press
#include "BenchShow.h"
#include "OffscreenMain.h"
#include "buttons/ButtonScreenModel.h"
#include "buttons/frmSequenceShortcuts.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "platform/Files.h"
#include "platform/ProgramFolder.h"
#include "platform/Timer.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"

#include <QDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>

namespace {

QString pageFolder() {
    return platform::inProgramFolder(QStringLiteral("Sequences/Bench/Main"));
}

buttons::ButtonScreenModel& openPage(int buttonCount) {
    ZLC1::resetToEmpty();
    ZLC1::initialiseForStartup();
    ZLC1::showName = QStringLiteral("Bench");
    ZLC1::showFileName = QStringLiteral("Bench.ZCF");
    QDir(pageFolder()).removeRecursively();
    QDir().mkpath(pageFolder());
    for (int b = 1; b <= buttonCount; ++b)
        platform::writeFileAtomically(pageFolder() + QStringLiteral("/Button %1.ZSQ").arg(b),
                                      benchshow::sequence(4, b));
    frmPlayBackManager::instance().reDimAllPlaybackControls();
    buttons::ButtonScreenModel& screen = frmSequenceShortcuts::instance().model();
    screen.loadPageButtons();
    screen.openPage(1);
    return screen;
}

// The thread's own CPU time: on a busy machine the wall time also holds the
// waits for a processor.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One press on and one off (it fades out); the time reported is a press's,
// half of the two, and "cpu_ms" the thread's processor time for it.
void pressTwice(benchmark::State& state, buttons::ButtonScreenModel& screen, int index, double& cpuMs) {
    const double cpu = threadCpuMs();
    const auto start = std::chrono::steady_clock::now();
    screen.pressSequenceButton(index, 1, 0, 562, 600, false);
    screen.pressSequenceButton(index, 1, 0, 562, 600, false);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    cpuMs += (threadCpuMs() - cpu) / 2;
    state.SetIterationTime(took.count() / 2);
}

void ButtonPress(benchmark::State& state) {
    const int count = int(state.range(0));
    buttons::ButtonScreenModel& screen = openPage(count);
    frmPlayBackManager::instance().HiResTimer1.setEnabled(true);
    const int index = screen.returnButtonIndex(QStringLiteral("Button 1"));
    double cpuMs = 0;
    for (auto _ : state) {
        // The fade-out ends on the ticks before the next press.
        platform::ManualTime::advance(3000);
        pressTwice(state, screen, index, cpuMs);
    }
    frmPlayBackManager::instance().HiResTimer1.setEnabled(false);
    state.counters["cpu_ms"] = cpuMs / double(state.iterations());
}
BENCHMARK(ButtonPress)->Arg(4)->Arg(24)->Arg(60)->Unit(benchmark::kMillisecond)->UseManualTime();

void ButtonPressEdited(benchmark::State& state) {
    const int count = int(state.range(0));
    buttons::ButtonScreenModel& screen = openPage(count);
    frmPlayBackManager::instance().HiResTimer1.setEnabled(true);
    const int index = screen.returnButtonIndex(QStringLiteral("Button 1"));
    const QString file = pageFolder() + QStringLiteral("/Button 1.ZSQ");
    int seed = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        platform::ManualTime::advance(3000);
        platform::writeFileAtomically(file, benchshow::sequence(4, ++seed));
        pressTwice(state, screen, index, cpuMs);
    }
    frmPlayBackManager::instance().HiResTimer1.setEnabled(false);
    state.counters["cpu_ms"] = cpuMs / double(state.iterations());
}
BENCHMARK(ButtonPressEdited)->Arg(24)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    return benchsupport::runOffscreen(argc, argv, [](const QString&) {
        platform::ManualTime::enable(true);
        installAllSeams();
    });
}
