// One frame of the 3D view at 1920 x 1080: 48 lit moving heads in a pictured
// room, every head's pan and tilt moved before each frame, drawn by the
// software (QPainter) renderer and by the OpenGL renderer side by side.
//
//   Render/software   the QPainter renderer into an image of the view's size
//   Render/opengl     the OpenGL view: its snapshot, the frame drawn on its
//                     render thread and read back as a picture, waited for,
//                     and the picture painted on the widget and flushed to
//                     the display
//
// Each case reports ms_per_frame (wall time) and cpu_ms_per_frame (CPU time of
// every thread, Mesa's included); the OpenGL case also ui_ms_per_frame, the
// time the user-interface thread spends on a frame (the snapshot and the
// picture's paint: the drawing itself runs on the render thread).
//
//   Render/snapshot   the snapshot alone at 63 universes (2,016 fixtures)
//
// The program ends by printing how many times faster the OpenGL frame is
// (target: at least 10 times on an idle machine) and the user-interface
// thread's share of an OpenGL frame (target: at most a fifth of the frame).
//
// Needs an X display with OpenGL; without a graphics card, Xvfb with Mesa's
// llvmpipe (tools/deps.sh):
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTA_TESTS=OFF &&
//   cmake --build build-bench --target bench_visualizer_render &&
//   xvfb-run -a -n 144 -s "-screen 0 1920x1080x24" build-bench/bench/bench_visualizer_render
#include "visualizer/DefaultPictures.h"
#include "visualizer/GlRenderer.h"
#include "visualizer/Renderer.h"
#include "visualizer/SoftRenderer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kHeads = 48;
const QSize kSize(1920, 1080);
double g_msPerFrame[2] = {0, 0};  // software, OpenGL
double g_cpuPerFrame[2] = {0, 0}; // the same in CPU time of all the program's threads
double g_uiPerFrame = 0;          // the OpenGL frame's share on the user-interface thread

// CPU time of the whole program, Mesa's drawing threads included, in ms: on a
// busy machine the wall time of a frame says more about the other programs.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The room's pictures and 48 moving heads in six rows of eight, lit in a
// spread of colours.
void buildRig(visualizer::View3D& v, const QString& folder) {
    const QString beam = folder + "/circle.bmp", wall = folder + "/Generic.bmp",
                  floor = folder + "/floor.bmp";
    visualizer::openBeamPicture().save(beam, "BMP");
    visualizer::wallPicture().save(wall, "BMP");
    visualizer::floorPicture().save(floor, "BMP");
    v.loadTexture(beam);
    for (const QString& p : {wall, wall, wall, wall, wall, floor})
        v.loadTexture(p);
    const int surfaceTexture[6] = {4, 3, 2, 7, 6, 5};
    for (int s = 0; s < 6; ++s)
        v.setSurfaceTexture(s, surfaceTexture[s]);
    v.setRoomWidth(20);
    v.setRoomHeight(20);
    v.setRoomDepth(20);
    for (int f = 1; f <= kHeads; ++f) {
        const int row = (f - 1) / 8, col = (f - 1) % 8;
        v.addFixture(-8.75f + col * 2.5f, 15, -7.5f + row * 3, 0, 0, f, QStringLiteral("fixture%1").arg(f),
                     540, 270, 1, 0.5f, 1, true, 1);
        v.setFixtureScale(f, 0.5f, 0.5f, 0.5f);
        v.setFixtureBeamAngle(f, 16);
        v.setFixtureGobo(f, 1);
        v.setFixtureIntensity(f, 255);
        v.setFixtureShutter(f, 255);
        const long colours[6] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x00FFFF, 0xFF00FF};
        v.setFixtureColour(f, colours[f % 6]);
    }
    v.resetView();
    v.setCameraAngleX(4);
}

// Pan and tilt of every head, moved on by one step.
void move(visualizer::View3D& v, int frame) {
    for (int f = 1; f <= kHeads; ++f) {
        const double phase = frame * 0.05 + f * 0.3;
        v.setFixturePan(f, long(32640 + 8000 * std::sin(phase)));
        v.setFixtureTilt(f, long(32640 + 12000 * std::cos(phase * 1.3)));
    }
}

void BM_RenderSoftware(benchmark::State& state) {
    QTemporaryDir dir;
    visualizer::SoftRenderer view;
    view.resize(kSize);
    buildRig(view, dir.path());
    QImage target(kSize, QImage::Format_ARGB32_Premultiplied);
    int frame = 0;
    QElapsedTimer clock;
    clock.start();
    const double cpu = processCpuMs();
    for (auto _ : state) {
        move(view, ++frame);
        view.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    g_msPerFrame[0] = double(clock.nsecsElapsed()) / 1e6 / std::max(1, frame);
    g_cpuPerFrame[0] = (processCpuMs() - cpu) / std::max(1, frame);
    state.counters["ms_per_frame"] = g_msPerFrame[0];
    state.counters["cpu_ms_per_frame"] = g_cpuPerFrame[0];
}

void BM_RenderOpenGl(benchmark::State& state) {
    const visualizer::GlSupport& gl = visualizer::glSupport();
    if (!gl.available) {
        state.SkipWithError("no OpenGL context (run under Xvfb: see the head of this file)");
        return;
    }
    QTemporaryDir dir;
    visualizer::GlRenderer view(gl.format);
    view.resize(kSize);
    view.show();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    buildRig(view, dir.path());
    view.grabFramebuffer(); // uploads the pictures and buffers once
    int frame = 0;
    qint64 uiNs = 0;
    QElapsedTimer clock, ui;
    clock.start();
    const double cpu = processCpuMs();
    for (auto _ : state) {
        move(view, ++frame);
        ui.start();
        const quint64 n = view.drawNewest();
        uiNs += ui.nsecsElapsed();
        // Meanwhile the user-interface thread would be back in its event
        // loop: the wait is the render thread's time.
        view.waitForPicture(n);
        ui.start();
        view.repaint();
        uiNs += ui.nsecsElapsed();
    }
    g_msPerFrame[1] = double(clock.nsecsElapsed()) / 1e6 / std::max(1, frame);
    g_cpuPerFrame[1] = (processCpuMs() - cpu) / std::max(1, frame);
    g_uiPerFrame = double(uiNs) / 1e6 / std::max(1, frame);
    state.counters["ms_per_frame"] = g_msPerFrame[1];
    state.counters["cpu_ms_per_frame"] = g_cpuPerFrame[1];
    state.counters["ui_ms_per_frame"] = g_uiPerFrame;
    state.SetLabel(view.rendererName().toStdString());
}

// The snapshot the OpenGL view takes on the user-interface thread for each
// frame, of a rig of 2,016 fixtures.
void BM_Snapshot(benchmark::State& state) {
    visualizer::SoftRenderer view;
    view.resize(kSize);
    for (int f = 1; f <= 2016; ++f) {
        view.addFixture(float(f % 48) - 24, 15, float(f / 48) - 21, 0, 0, f, QString(), 540, 270, 1, 0.5f, 1,
                        true, 1);
        view.setFixtureIntensity(f, 255);
    }
    for (auto _ : state) {
        visualizer::View3D::Snapshot s = view.snapshot();
        benchmark::DoNotOptimize(s.fixtures.size());
    }
}

BENCHMARK(BM_RenderSoftware)->Name("Render/software")->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_RenderOpenGl)->Name("Render/opengl")->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Snapshot)->Name("Render/snapshot")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_msPerFrame[0] > 0 && g_msPerFrame[1] > 0) {
        std::printf("software %.2f ms per frame, OpenGL %.2f ms per frame: OpenGL %.1f times faster\n",
                    g_msPerFrame[0], g_msPerFrame[1], g_msPerFrame[0] / g_msPerFrame[1]);
        std::printf("CPU time of all threads: software %.2f ms, OpenGL %.2f ms per frame: %.1f times less\n",
                    g_cpuPerFrame[0], g_cpuPerFrame[1], g_cpuPerFrame[0] / g_cpuPerFrame[1]);
    }
    if (g_msPerFrame[1] > 0)
        std::printf(
            "user-interface thread %.2f ms of each OpenGL frame of %.2f ms (%.0f %%; goal at most 20 %%)\n",
            g_uiPerFrame, g_msPerFrame[1], 100.0 * g_uiPerFrame / g_msPerFrame[1]);
    return 0;
}
