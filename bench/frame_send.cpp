// One whole master tick: every running playback steps and fades, then the
// frame of every universe goes out.
//
//   MasterTick/U/C          U universes, C running chases sharing every channel
//                           of the show between them (each fades all it owns),
//                           all started in the same tick on a dark show
//   MasterTickFixedRig/U    32 chases owning 512 channels in all, in a show of
//                           U universes: the cost should not grow with U
//   MasterTickStaggered/U/C as MasterTick, but the show is patched with
//                           16-channel moving heads (pan, pan fine, tilt, tilt
//                           fine, then dimmers), the chases are started one
//                           after another three ticks apart (each GO fades from
//                           what the others already show), and every universe
//                           goes to the Art-Net node on a loopback socket
//   MasterTickStaggeredFixedRig/U  the same with 32 chases owning 512 channels
//   MasterTickPatchedHeads/63  the patched rig: the heads are of a light class
//                           with red, green and blue (so every tick mixes their
//                           display colours), 32 chases own every channel and
//                           are started five ticks apart
//   MasterTickPatchedFixed512/U  the same heads over U universes, 32 chases
//                           owning 512 channels in all, the rest patched but
//                           owned by no playback
//
// Every case reports "owned", the channels some playback owns after the
// warm-up, so a reader can divide a tick's cost by the channels it moves.
//
// Target: MasterTick/63/32 and MasterTickStaggered/63/32 under 2 ms per tick
// (4% of the default 50 ms). Counted with callgrind (below), on a processor
// with AVX2: at most 12 instructions per owned channel-tick on 63 universes of
// dimmers (--steady=63,32,N,0,5 --dimmers), at most 18 on the patched rig
// (--steady=63,32,N,0,5), and at 63 universes at most 1.15 times the cost at
// 1 universe with 512 owned channels (--steady=U,32,N,16,5 for U = 1, 8, 63).
// --instructions counts the first two under callgrind and prints each against
// its goal.
//
// Run (a Release build in its own folder; the figures of every case are printed):
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTA_TESTS=OFF &&
//   cmake --build build-bench --target bench_frame_send && build-bench/bench/bench_frame_send
// Instructions per steady tick: --steady=U,C,N[,P[,G]] builds MasterTickStaggered/U/C
// (MasterTickStaggeredFixedRig/U with C = 32 and P = 16; P = 0 lets the chases
// share the show; G ticks between the GOs, 3 unless given: 5 for the patched cases),
// warms it up, then runs N ticks inside steadyTicks() alone, so callgrind can
// count just those:
//   valgrind --tool=callgrind --toggle-collect='*steadyTicks*'
//     build-bench/bench/bench_frame_send --steady=63,32,40
// and divide the total by N times the owned channels it prints. With
// --dimmers the show stays all dimmers (no heads patched over it).
//   build-bench/bench/bench_frame_send --instructions
// does both 63-universe counts (valgrind on the PATH) and says whether each
// goal is met.
#include "BenchChase.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "dmxio/clsArtNet.h"
#include "fixtures/ClsFixture.h"
#include "platform/Timer.h"
#include "platform/UdpSocket.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/OutputSink.h"
#include "playback/frame/frmPlayBackManager.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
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
std::vector<frmPlayBackControl*> buildShow(int universes, int chases, long ownedPerChase, Rig& rig,
                                           bool goNow = true) {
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
    std::vector<frmPlayBackControl*> made;
    for (int k = 1; k <= chases; ++k) {
        const long first = (k - 1) * ownedPerChase + 1;
        frmPlayBackControl* p = &benchshow::fadingChase(k, first, first + ownedPerChase - 1);
        p->dimmerSliderValue = 80;
        if (goNow) p->cmdGo_Click();
        made.push_back(p);
    }
    return made;
}

long ownedChannels() {
    long owned = 0;
    for (long c = 1; c <= ZLC1::numberOfChannels; ++c)
        if (ZLC1::channelOwner(c) != 0) ++owned;
    return owned;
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
    state.counters["owned"] = static_cast<double>(ownedChannels());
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
    state.counters["owned"] = static_cast<double>(ownedChannels());
    frame.reDimAllPlaybackControls();
    frame.clearSinks();
}
BENCHMARK(BM_MasterTickFixedRig)
    ->Arg(1)
    ->Arg(8)
    ->Arg(63)
    ->Unit(benchmark::kMicrosecond)
    ->ArgName("universes");

// Every 16 channels a moving head of one real light class: pan, pan fine,
// tilt, tilt fine, red, green, blue (mixed into the head's display colour),
// then nine dimmer-like channels.
void patchMovingHeads() {
    const long n = ZLC1::numberOfChannels;
    const long heads = n / 16;
    ClsFixture& head = ZLC1::lightClasses(1);
    head.rgbFixture = true;
    head.redChannel = 5;
    head.greenChannel = 6;
    head.blueChannel = 7;
    ZLC1::numberOfFixtures = static_cast<qint32>(heads);
    for (long f = 1; f <= heads; ++f) {
        const long b = (f - 1) * 16 + 1;
        ZLC1::channelProperty(b) = QStringLiteral("pan");
        ZLC1::channelProperty(b + 1) = QStringLiteral("pan fine");
        ZLC1::channelProperty(b + 2) = QStringLiteral("tilt");
        ZLC1::channelProperty(b + 3) = QStringLiteral("tilt fine");
        ZLC1::channelProperty(b + 4) = QStringLiteral("red");
        ZLC1::channelProperty(b + 5) = QStringLiteral("green");
        ZLC1::channelProperty(b + 6) = QStringLiteral("blue");
        for (long c = b; c <= b + 3; ++c)
            ZLC1::channelFadeOut(c) = false;
        ZLC1::fixtureLightClass(f) = 1;
        ZLC1::fixtureStartChannel(f) = static_cast<qint16>(b);
        ZLC1::fixturePanChannel(f) = static_cast<qint16>(b);
        ZLC1::fixturePanFineChannel(f) = static_cast<qint16>(b + 1);
        ZLC1::fixtureTiltChannel(f) = static_cast<qint16>(b + 2);
        ZLC1::fixtureTiltFineChannel(f) = static_cast<qint16>(b + 3);
    }
}

// The Art-Net node on loopback with one sink per universe, and a socket
// that the datagrams reach (nobody reads it; the kernel drops what overflows).
struct ArtNetRig {
    platform::UdpSocket peer;
    clsArtNet node;
    std::vector<std::unique_ptr<ArtNetUniverseSink>> sinks;
    bool start(int universes) {
        if (!peer.bind(QStringLiteral("127.0.0.1"), 0)) return false;
        platform::UdpSocket probe;
        if (!probe.bind(QStringLiteral("127.0.0.1"), 0)) return false;
        node.localPort = probe.localPort();
        probe.close();
        node.remotePort = peer.localPort();
        if (node.ArtNet_InitNode(QStringLiteral("127.0.0.1")) != 1) return false;
        auto& frame = frmPlayBackManager::instance();
        frame.clearSinks();
        for (int u = 1; u <= universes; ++u) {
            sinks.push_back(std::make_unique<ArtNetUniverseSink>(node, u));
            frame.addSink(sinks.back().get());
        }
        return true;
    }
    ~ArtNetRig() {
        frmPlayBackManager::instance().clearSinks();
        node.close();
    }
};

// Starts the chases one after another, `gap` ticks apart, then lets every
// chase run a while: each GO fades from the live look the others left.
void startOneAfterAnother(const std::vector<frmPlayBackControl*>& chases, int gap = 3) {
    auto& frame = frmPlayBackManager::instance();
    for (frmPlayBackControl* p : chases) {
        p->cmdGo_Click();
        for (int t = 0; t < gap; ++t)
            frame.runMasterTick();
    }
    for (int i = 0; i < 45; ++i)
        frame.runMasterTick();
}

void runStaggered(benchmark::State& state, int universes, int chases, long ownedPerChase, int sentUniverses,
                  int gap = 3) {
    Rig rig;
    auto& frame = frmPlayBackManager::instance();
    std::vector<frmPlayBackControl*> made = buildShow(universes, chases, ownedPerChase, rig, false);
    patchMovingHeads();
    ArtNetRig artnet;
    if (!artnet.start(sentUniverses)) {
        state.SkipWithError("the Art-Net node did not start on loopback");
        frame.reDimAllPlaybackControls();
        return;
    }
    startOneAfterAnother(made, gap);
    for (auto _ : state)
        frame.runMasterTick();
    state.counters["channels"] = static_cast<double>(ZLC1::numberOfChannels);
    state.counters["owned"] = static_cast<double>(ownedChannels());
    frame.reDimAllPlaybackControls();
}

void BM_MasterTickStaggered(benchmark::State& state) {
    const int universes = static_cast<int>(state.range(0));
    const int chases = static_cast<int>(state.range(1));
    const long n = universes * 512L;
    runStaggered(state, universes, chases, (n + chases - 1) / chases, universes);
}
BENCHMARK(BM_MasterTickStaggered)
    ->ArgsProduct({{1, 8, 63}, {8, 32}})
    ->Unit(benchmark::kMicrosecond)
    ->ArgNames({"universes", "chases"});

void BM_MasterTickStaggeredFixedRig(benchmark::State& state) {
    // Only universe 1 goes to Art-Net, so the send is the same size too.
    runStaggered(state, static_cast<int>(state.range(0)), 32, 16, 1);
}
BENCHMARK(BM_MasterTickStaggeredFixedRig)
    ->Arg(1)
    ->Arg(8)
    ->Arg(63)
    ->Unit(benchmark::kMicrosecond)
    ->ArgName("universes");

// The patched rig: 63 universes of RGB moving heads, 32 chases sharing every
// channel, started five ticks apart, every universe to Art-Net.
void BM_MasterTickPatchedHeads(benchmark::State& state) {
    const int universes = static_cast<int>(state.range(0));
    const long n = universes * 512L;
    runStaggered(state, universes, 32, (n + 31) / 32, universes, 5);
}
BENCHMARK(BM_MasterTickPatchedHeads)->Arg(63)->Unit(benchmark::kMicrosecond)->ArgName("universes");

// 512 owned channels (32 chases of 16, started five ticks apart) in a show of
// U universes of RGB moving heads, the rest owned by no playback; universe 1
// to Art-Net. The tick should cost at 63 universes what it costs at 1.
void BM_MasterTickPatchedFixed512(benchmark::State& state) {
    runStaggered(state, static_cast<int>(state.range(0)), 32, 16, 1, 5);
}
BENCHMARK(BM_MasterTickPatchedFixed512)
    ->Arg(1)
    ->Arg(8)
    ->Arg(63)
    ->Unit(benchmark::kMicrosecond)
    ->ArgName("universes");

// Kept out of line so a profiler can count these ticks and nothing else.
[[gnu::noinline]] void steadyTicks(int ticks) {
    auto& frame = frmPlayBackManager::instance();
    for (int i = 0; i < ticks; ++i)
        frame.runMasterTick();
}

// --steady=U,C,N[,P[,G]]: the staggered case of U universes and C chases,
// warmed up, then N ticks in steadyTicks(). With P each chase owns P channels
// and only universe 1 is sent, as in MasterTickStaggeredFixedRig; with
// `dimmers` no heads are patched.
int runSteady(const char* arg, bool dimmers) {
    int universes = 0, chases = 0, ticks = 0, gap = 3;
    long perChase = 0;
    const int read = std::sscanf(arg, "%d,%d,%d,%ld,%d", &universes, &chases, &ticks, &perChase, &gap);
    if (read < 3 || universes < 1 || chases < 1 || ticks < 1 || perChase < 0 || gap < 1) {
        std::fprintf(stderr, "--steady=UNIVERSES,CHASES,TICKS[,CHANNELS_PER_CHASE[,GAP]]\n");
        return 2;
    }
    Rig rig;
    auto& frame = frmPlayBackManager::instance();
    const long n = universes * 512L;
    std::vector<frmPlayBackControl*> made =
        buildShow(universes, chases, perChase > 0 ? perChase : (n + chases - 1) / chases, rig, false);
    if (!dimmers) patchMovingHeads();
    ArtNetRig artnet;
    if (!artnet.start(perChase > 0 ? 1 : universes)) {
        std::fprintf(stderr, "the Art-Net node did not start on loopback\n");
        return 1;
    }
    startOneAfterAnother(made, gap);
    steadyTicks(ticks);
    size_t visited = 0;
    for (frmPlayBackControl* p : made)
        visited += p->workingSet().size();
    std::printf("universes=%d chases=%d ticks=%d gap=%d owned=%ld (owned channels per tick) visited=%zu\n",
                universes, chases, ticks, gap, ownedChannels(), visited);
    frame.reDimAllPlaybackControls();
    return 0;
}

// Runs this program's --steady case under callgrind and prints its
// instructions per owned channel-tick against `goal`; false when not met or
// not counted.
bool countSteady(const char* name, const QStringList& args, int ticks, double goal) {
    QTemporaryDir dir;
    QProcess run;
    run.start(QStringLiteral("valgrind"),
              QStringList{QStringLiteral("--tool=callgrind"),
                          QStringLiteral("--callgrind-out-file=") + dir.filePath(QStringLiteral("cg.out")),
                          QStringLiteral("--toggle-collect=*steadyTicks*"),
                          QCoreApplication::applicationFilePath()} +
                  args);
    if (!run.waitForFinished(30 * 60 * 1000) || run.exitStatus() != QProcess::NormalExit ||
        run.exitCode() != 0) {
        std::printf("%s: not counted (valgrind: %s)\n", name,
                    qPrintable(run.errorString() + QLatin1Char(' ') +
                               QString::fromLocal8Bit(run.readAllStandardError()).right(300)));
        return false;
    }
    const QString out = QString::fromLocal8Bit(run.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(run.readAllStandardError());
    const auto owned = QRegularExpression(QStringLiteral("owned=(\\d+)")).match(out);
    QRegularExpressionMatch collected;
    for (auto it = QRegularExpression(QStringLiteral("Collected : (\\d+)")).globalMatch(err); it.hasNext();)
        collected = it.next();
    if (!owned.hasMatch() || !collected.hasMatch() || owned.captured(1).toLongLong() == 0) {
        std::printf("%s: callgrind gave no count\n", name);
        return false;
    }
    const double per = collected.captured(1).toDouble() / (owned.captured(1).toDouble() * ticks);
    const bool met = per <= goal;
    std::printf("%s: %.1f instructions per owned channel-tick (%lld owned, %d ticks)  goal <= %.0f: %s\n",
                name, per, owned.captured(1).toLongLong(), ticks, goal, met ? "met" : "NOT met");
    return met;
}

// --instructions: the 63-universe shows of 32 chases started five ticks apart,
// all dimmers and the patched rig, each against its goal.
int countInstructions() {
    constexpr int ticks = 40;
    const QString steady = QStringLiteral("--steady=63,32,%1,0,5").arg(ticks);
    const bool dimmers =
        countSteady("63 universes of dimmers", {steady, QStringLiteral("--dimmers")}, ticks, 12);
    const bool heads = countSteady("the patched rig, 63 universes", {steady}, ticks, 18);
    return dimmers && heads ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    platform::setProgramFolder(dir.path());
    platform::ManualTime::enable(true);
    bool dimmers = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--dimmers") == 0) dimmers = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--steady=", 9) == 0) return runSteady(argv[i] + 9, dimmers);
        if (std::strcmp(argv[i], "--instructions") == 0) return countInstructions();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
