// The 3D view's push of one tick at 63 universes: 2,016 patched fixtures,
// half 16-bit moving heads (pan, pan fine, tilt, tilt fine, dimmer, colour
// wheel, gobo wheel, shutter and eight more) and half RGB pars (dimmer, red,
// green, blue, strobe rate), sixteen channels each, into a view that only
// counts what it is sent.
//
//   VisualizerPush/still     no level moved since the last push
//   VisualizerPush/moving/P  P percent of the fixtures moved their pan, tilt
//                            or colour since the last push
//
// The push runs on the user-interface thread every 45 ms while the window is
// open; target: the still push well under 1 ms.
//
// Run (a Release build in its own folder):
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTA_TESTS=OFF &&
//   cmake --build build-bench --target bench_visualizer_push && build-bench/bench/bench_visualizer_push
#include "BenchRig.h"
#include "OffscreenMain.h"
#include "core/Main.h"
#include "core/MainState.h"
#include "core/ZLC1.h"
#include "platform/ProgramFolder.h"
#include "visualizer/VisualizerScene.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace ZLC1;

namespace {

constexpr int kUniverses = 63;

// A view that takes every operation and keeps only a count.
class CountingView : public visualizer::Control3D {
  public:
    long calls = 0;
    void resetView() override { ++calls; }
    QString addFixture(float, float, float, float, float, int, const QString&, long, long, float, float,
                       float, bool, int) override {
        ++calls;
        return {};
    }
    void setFixtureScale(int, float, float, float) override { ++calls; }
    void setFixturePan(int, long) override { ++calls; }
    void setFixtureTilt(int, long) override { ++calls; }
    void setFixtureIntensity(int, int) override { ++calls; }
    void setFixtureShutter(int, int) override { ++calls; }
    void setFixtureBeamAngle(int, int) override { ++calls; }
    QString getFixtureText(int) override { return {}; }
    void setFixtureColour(int, long) override { ++calls; }
    float getFixturePositionX(int) override { return 0; }
    float getFixturePositionY(int) override { return 0; }
    float getFixturePositionZ(int) override { return 0; }
    float getFixtureRotationX(int) override { return 0; }
    float getFixtureRotationY(int) override { return 0; }
    float getFixtureRotationZ(int) override { return 0; }
    void setFixturePositionX(int, float) override { ++calls; }
    void setFixturePositionY(int, float) override { ++calls; }
    void setFixturePositionZ(int, float) override { ++calls; }
    void setFixtureRotationX(int, float) override { ++calls; }
    void setFixtureRotationY(int, float) override { ++calls; }
    void setFixtureRotationZ(int, float) override { ++calls; }
    void setCameraAngleX(float) override { ++calls; }
    void setCameraAngleY(float) override { ++calls; }
    void setCameraAngleZ(float) override { ++calls; }
    void setRoomDepth(float) override {}
    void setRoomWidth(float) override {}
    void setRoomHeight(float) override {}
    float getRoomDepth() override { return 20; }
    float getRoomWidth() override { return 20; }
    float getRoomHeight() override { return 20; }
    QString addObject(float, float, float, float, float, float, float, float, float, float, float, float,
                      const QString&, const QString&, int, bool) override {
        return QStringLiteral("Success!");
    }
    void setObjectColour(int, float, float, float) override {}
    void setFixtureHighlight(int, long) override {}
    bool removeObject(int) override { return true; }
    void setObjectTransform(int, float, float, float, float, float, float) override {}
    void setGoboRotation(int, float) override { ++calls; }
    void loadTexture(const QString&) override {}
    void setFixtureGobo(int, int) override { ++calls; }
    void setBeamQuality(int, int) override {}
    bool setSurfaceTexture(int, int) override { return true; }
    void setShadows(int) override {}
    void refresh() override {}
    void toggleViewMode() override {}
};

void buildShow() {
    resetToEmpty();
    initialiseForStartup();
    numberOfChannels = kUniverses * 512;
    Main::redimForMoreUniverses(numberOfChannels);
    benchrig::patchHeadsAndPars();
    for (long ch = 1; ch <= numberOfChannels; ++ch)
        dmxValues(ch) = qint32(ch % 200);
}

struct Rig {
    CountingView view;
    visualizer::Scene scene{view};
    Rig() {
        buildShow();
        scene.load();
        scene.pushFixtureStates();
    }
};

void BM_PushStill(benchmark::State& state) {
    Rig rig;
    for (auto _ : state)
        rig.scene.pushFixtureStates();
    state.counters["fixtures"] = double(numberOfFixtures);
}

void BM_PushMoving(benchmark::State& state) {
    Rig rig;
    const long every = std::max<long>(1, 100 / state.range(0));
    int tick = 0;
    long sent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++tick;
        for (long f = 1 + tick % every; f <= numberOfFixtures; f += every) {
            const long s = fixtureStartChannel(f);
            dmxValues(s) = (dmxValues(s) + 7) % 256;         // pan, or the par's dimmer
            dmxValues(s + 2) = (dmxValues(s + 2) + 5) % 256; // tilt, or the par's blue
            dmxValues(s + 5) = (dmxValues(s + 5) + 3) % 240; // the wheel
        }
        const long before = rig.view.calls;
        state.ResumeTiming();
        rig.scene.pushFixtureStates();
        sent += rig.view.calls - before;
    }
    state.counters["sent_per_push"] = benchmark::Counter(double(sent), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_PushStill)->Name("VisualizerPush/still")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PushMoving)->Name("VisualizerPush/moving")->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return benchsupport::runOffscreen(argc, argv);
}
