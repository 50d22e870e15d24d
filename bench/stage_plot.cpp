// The stage plot at 2,016 patched fixtures (63 universes of 16-channel
// fixtures), placed as the patch dialog places them, in a window of half a
// full HD screen (960 x 540 pixels), shown on the offscreen platform. Each
// figure includes the paint that the window system then runs.
//
//   StagePlot/mouseMove        one move of a rubber band over the rig: the
//                              band's corner steps back and forth across a
//                              row of icons, so some icons change selection
//   StagePlot/dragMove         one move of a drag of ten selected icons
//   StagePlot/rubberBandAll    press on empty space, one move over the whole
//                              rig and release: all 2,016 selected and the
//                              selection published
//   StagePlot/repaintInView    the plot in view painted again whole
//   StagePlot/repaintWhole     the whole plot with all 2,016 icons painted
//                              into a picture, each icon's look new
//   StagePlot/tickAllChanged   a simulation tick in which every fixture's
//                              colour and intensity changed
//
// Targets: a mouse move under 5 ms; the others well under a frame of 65 ms.
//
// Run (a Release build in its own folder):
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTA_TESTS=OFF &&
//   cmake --build build-bench --target bench_stage_plot && build-bench/bench/bench_stage_plot
#include "BenchWash.h"
#include "OffscreenMain.h"
#include "core/Main.h"
#include "core/MainState.h"
#include "core/ZLC1.h"
#include "patch/fixture.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace ZLC1;

namespace {

constexpr int kUniverses = 63;
constexpr int kChannels = 16;

// The rig as the patch dialog lays it out on a plot `plotWidth` twips wide:
// 4000 twips apart in a row, rows 900 apart, a new row past the plot's width.
void buildShow(double plotWidth) {
    resetToEmpty();
    initialiseForStartup();
    fixtureWindowBackColor = QStringLiteral("16777215");
    fixtureWindowForeColor = QStringLiteral("0");
    numberOfChannels = kUniverses * 512;
    Main::redimForMoreUniverses(numberOfChannels);
    benchshow::washProfile(kChannels);
    lightClassCount = 1;
    const long fixtures = numberOfChannels / kChannels;
    numberOfFixtures = qint16(fixtures);
    Main::redimForMoreUniverses(numberOfChannels);
    qint32 x = -1200, y = 100;
    benchshow::patchWashes(fixtures, kChannels);
    for (long f = 1; f <= fixtures; ++f) {
        if (f > 1) {
            y += 4000;
            if (y > plotWidth + 13400) {
                x += 900;
                y = 100;
            }
        }
        fixtureIconX(f) = x;
        fixtureIconY(f) = y;
    }
}

// Counts the plot's paints and the pixels they covered.
struct PaintCount : QObject {
    long paints = 0;
    double pixels = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
                pixels += double(r.width()) * r.height();
        }
        return false;
    }
};

struct Rig {
    fixture plot;
    PaintCount painted;
    Rig() {
        plot.resize(960, 540);
        buildShow(960 * platform::screenTwipsPerPixelX());
        plot.layoutIcons(1);
        plot.show();
        settle();
        plot.plotCanvas()->installEventFilter(&painted);
    }
    void report(benchmark::State& state) const {
        state.counters["paints"] =
            benchmark::Counter(double(painted.paints), benchmark::Counter::kAvgIterations);
        state.counters["px_painted"] = benchmark::Counter(painted.pixels, benchmark::Counter::kAvgIterations);
    }
    ~Rig() { plot.Simulation_timer.setEnabled(false); }
    // Runs the posted repaints and the paint itself (a round later).
    static void settle() {
        for (int i = 0; i < 2; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // Twips of a point on the plot, in pixels.
    static float t(double pixels) { return float(pixels * platform::screenTwipsPerPixelX()); }
};

void BM_MouseMove(benchmark::State& state) {
    Rig rig;
    // A band from an empty corner over the first rows of the rig in view.
    rig.plot.Form_MouseDown(1, 0, Rig::t(2), Rig::t(2));
    rig.plot.Form_MouseMove(1, 0, Rig::t(500), Rig::t(300));
    Rig::settle();
    bool out = false;
    for (auto _ : state) {
        out = !out;
        rig.plot.Form_MouseMove(1, 0, Rig::t(out ? 540 : 500), Rig::t(out ? 340 : 300));
        Rig::settle();
    }
    rig.report(state);
    rig.plot.Form_MouseUp(1, 0, Rig::t(500), Rig::t(300));
    state.counters["fixtures"] = double(numberOfFixtures);
    state.counters["selected"] = double(rig.plot.returnSelectCount());
}

void BM_DragMove(benchmark::State& state) {
    Rig rig;
    rig.plot.Simulation_timer.setEnabled(false);
    for (long f = 1; f <= 10; ++f)
        rig.plot.setIconSelected(f, true);
    const FixtureIcon& one = rig.plot.icon(1);
    const float x = float(one.Left() + 100), y = float(one.Top() + 100);
    rig.plot.Form_MouseDown(1, 0, x, y);
    for (int i = 0; i < 6; ++i)
        rig.plot.Simulation_timer_Timer(); // held long enough to drag
    Rig::settle();
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 40;
        rig.plot.Form_MouseMove(1, 0, x + float(step * 15), y + float(step * 15));
        Rig::settle();
    }
    rig.report(state);
    rig.plot.Form_MouseUp(1, 0, x, y);
}

void BM_RubberBandAll(benchmark::State& state) {
    Rig rig;
    const QSize whole = rig.plot.plotCanvas()->size();
    for (auto _ : state) {
        rig.plot.Form_MouseDown(1, 0, Rig::t(1), Rig::t(1));
        rig.plot.Form_MouseMove(1, 0, Rig::t(whole.width() - 1), Rig::t(whole.height() - 1));
        rig.plot.Form_MouseUp(1, 0, Rig::t(whole.width() - 1), Rig::t(whole.height() - 1));
        Rig::settle();
    }
    rig.report(state);
    state.counters["selected"] = double(rig.plot.returnSelectCount());
}

void BM_RepaintInView(benchmark::State& state) {
    Rig rig;
    for (auto _ : state)
        rig.plot.plotCanvas()->repaint();
    rig.report(state);
}

void BM_RepaintWhole(benchmark::State& state) {
    Rig rig;
    StageCanvas* canvas = rig.plot.plotCanvas();
    QImage picture(canvas->size(), QImage::Format_RGB32);
    int32_t colour = 0;
    for (auto _ : state) {
        state.PauseTiming();
        colour = (colour + 0x010203) & 0xFFFFFF;
        for (long f = 1; f <= numberOfFixtures; ++f)
            rig.plot.icon(f).changeColor(colour);
        Rig::settle();
        state.ResumeTiming();
        canvas->render(&picture);
    }
    state.counters["pixels"] = double(picture.width()) * picture.height();
}

void BM_TickAllChanged(benchmark::State& state) {
    Rig rig;
    rig.plot.Simulation_timer.setEnabled(false);
    int level = 0;
    for (auto _ : state) {
        level = (level + 37) % 256;
        for (long f = 1; f <= numberOfFixtures; ++f) {
            const long s = fixtureStartChannel(f);
            dmxValues(s) = 200;
            dmxValues(s + 1) = level;
            dmxValues(s + 2) = (level + 80) % 256;
        }
        rig.plot.Simulation_timer_Timer();
        Rig::settle();
    }
    rig.report(state);
}

BENCHMARK(BM_MouseMove)->Name("StagePlot/mouseMove")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragMove)->Name("StagePlot/dragMove")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RubberBandAll)->Name("StagePlot/rubberBandAll")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintInView)->Name("StagePlot/repaintInView")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintWhole)->Name("StagePlot/repaintWhole")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickAllChanged)->Name("StagePlot/tickAllChanged")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return benchsupport::runOffscreen(argc, argv);
}
