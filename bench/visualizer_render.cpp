// One frame of the 3D view at 1920 x 1080: 48 lit moving heads in a pictured
// room, every head's pan and tilt moved before each frame, drawn by the
// software (QPainter) renderer and by the OpenGL renderer side by side.
//
//   Render/software   the QPainter renderer into an image of the view's size
//   Render/opengl     the OpenGL renderer into its frame buffer, waited for
//                     to the end (glFinish), so the frame is really drawn
//
// Each case reports ms_per_frame (wall time) and cpu_ms_per_frame (CPU time of
// every thread, Mesa's included); the program ends by printing how many times
// faster the OpenGL frame is. Target: at least 10 times on an idle machine.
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
#include <QOpenGLContext>
#include <QOpenGLFunctions>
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

// CPU time of the whole program, Mesa's drawing threads included, in ms: on a
// busy machine the wall time of a frame says more about the other programs.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The OpenGL renderer with its frame callable from here.
class BenchGl : public visualizer::GlRenderer {
  public:
    using GlRenderer::GlRenderer;
    void drawFrame() {
        makeCurrent();
        paintGL();
        context()->functions()->glFinish();
        doneCurrent();
    }
};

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
    BenchGl view(gl.format);
    view.resize(kSize);
    view.show();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    buildRig(view, dir.path());
    view.drawFrame(); // uploads the pictures and buffers once
    int frame = 0;
    QElapsedTimer clock;
    clock.start();
    const double cpu = processCpuMs();
    for (auto _ : state) {
        move(view, ++frame);
        view.drawFrame();
    }
    g_msPerFrame[1] = double(clock.nsecsElapsed()) / 1e6 / std::max(1, frame);
    g_cpuPerFrame[1] = (processCpuMs() - cpu) / std::max(1, frame);
    state.counters["ms_per_frame"] = g_msPerFrame[1];
    state.counters["cpu_ms_per_frame"] = g_cpuPerFrame[1];
    state.SetLabel(view.rendererName().toStdString());
}

BENCHMARK(BM_RenderSoftware)->Name("Render/software")->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_RenderOpenGl)->Name("Render/opengl")->Unit(benchmark::kMillisecond)->MinTime(2);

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
    return 0;
}
