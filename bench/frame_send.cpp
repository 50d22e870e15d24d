// One whole master tick: every running playback steps and fades, then the
// frame of every universe goes to a capturing sink.
//
//   MasterTick/U/C       U universes, C running chases sharing every channel
//                        of the show between them (each fades all it owns)
//   MasterTickFixedRig/U 32 chases owning 512 channels in all, in a show of U
//                        universes: the cost should not grow with U
//
// Target: MasterTick/63/32 under 2 ms per tick (4% of the default 50 ms).
//
// Run (a Release build; the figures of every case are printed):
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTA_TESTS=OFF &&
//   cmake --build build-bench --target bench_frame_send && build-bench/bench/bench_frame_send
#include "core/Main.h"
#include "core/ZLC1.h"
#include "platform/Timer.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/OutputSink.h"
#include "playback/frame/frmPlayBackManager.h"

#include <QApplication>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/ProgramFolder.h"

namespace {

class CaptureSink : public OutputSink {
  public:
    explicit CaptureSink(int u) : u_(u) {}
    int universeNumber() const override { return u_; }
    void sendDmxData(const uint8_t* levels512) override { std::memcpy(last.data(), levels512, 512); }
    std::array<uint8_t, 512> last{};

  private:
    int u_;
};

struct Rig {
    std::vector<std::unique_ptr<CaptureSink>> sinks;
};

// A show of `universes` universes, every channel a fading dimmer; `chases`
// playbacks of four steps, each owning `ownedPerChase` channels from
// `firstChannel` on, one second per fade.
void buildShow(int universes, int chases, long ownedPerChase, Rig& rig) {
    auto& frame = frmPlayBackManager::instance();
    frame.reDimAllPlaybackControls();
    frame.clearSinks();
    ZLC1::resetToEmpty();
    ZLC1::initialiseForStartup();
    if (universes > 1) {
        ZLC1::numberOfChannels = universes * 512;
        Main::redimForMoreUniverses(ZLC1::numberOfChannels);
    }
    const long n = ZLC1::numberOfChannels;
    for (long c = 1; c <= n; ++c) {
        ZLC1::channelProperty(c) = QStringLiteral("Dimmer");
        ZLC1::channelFade(c) = true;
        ZLC1::channelFadeOut(c) = (c % 3) == 0;
        ZLC1::channelInvert(c) = (c % 7) == 0;
    }
    Main::DMXDongle = true;
    rig.sinks.clear();
    for (int u = 1; u <= universes; ++u) {
        rig.sinks.push_back(std::make_unique<CaptureSink>(u));
        frame.addSink(rig.sinks.back().get());
    }
    for (int k = 1; k <= chases; ++k) {
        frame.clkAddPlaybackControl(k, false, true, false);
        frmPlayBackControl* p = frame.findPlayback(k);
        int steps = 4;
        p->setMaxSequenceSteps(steps);
        const long first = (k - 1) * ownedPerChase + 1;
        for (long c = first; c < first + ownedPerChase && c <= n; ++c) {
            ZLC1::channelOwner(c) = static_cast<qint16>(k);
            p->setChannelTaken(c, true);
            for (long s = 1; s <= 4; ++s)
                p->setChaserValue(c, s, static_cast<int32_t>((c * 7 + s * 60) % 256));
        }
        for (long s = 1; s <= 4; ++s) {
            p->fadeUpTimes(s) = 1.0f;
            p->fadeDownTimes(s) = 1.0f;
        }
        p->dimmerSliderValue = 80;
        p->cmdGo_Click();
    }
}

void BM_MasterTick(benchmark::State& state) {
    const int universes = static_cast<int>(state.range(0));
    const int chases = static_cast<int>(state.range(1));
    Rig rig;
    const long n = universes * 512L;
    buildShow(universes, chases, (n + chases - 1) / chases, rig);
    auto& frame = frmPlayBackManager::instance();
    for (int i = 0; i < 25; ++i)
        frame.runMasterTick(); // warm: every buffer at its size
    for (auto _ : state) {
        frame.runMasterTick();
        benchmark::DoNotOptimize(rig.sinks.front()->last.data());
    }
    state.counters["channels"] = static_cast<double>(n);
    frame.reDimAllPlaybackControls();
    frame.clearSinks();
}
BENCHMARK(BM_MasterTick)
    ->ArgsProduct({{1, 8, 63}, {1, 8, 32}})
    ->Unit(benchmark::kMicrosecond)
    ->ArgNames({"universes", "chases"});

void BM_MasterTickFixedRig(benchmark::State& state) {
    const int universes = static_cast<int>(state.range(0));
    Rig rig;
    buildShow(universes, 32, 16, rig);
    auto& frame = frmPlayBackManager::instance();
    // Only one universe has an interface, so the send is the same size too.
    frame.clearSinks();
    frame.addSink(rig.sinks.front().get());
    for (int i = 0; i < 25; ++i)
        frame.runMasterTick();
    for (auto _ : state) {
        frame.runMasterTick();
        benchmark::DoNotOptimize(rig.sinks.front()->last.data());
    }
    frame.reDimAllPlaybackControls();
    frame.clearSinks();
}
BENCHMARK(BM_MasterTickFixedRig)
    ->Arg(1)
    ->Arg(8)
    ->Arg(63)
    ->Unit(benchmark::kMicrosecond)
    ->ArgName("universes");

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    platform::setProgramFolder(dir.path());
    platform::ManualTime::enable(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
