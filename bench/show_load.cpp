// The show load at 1, 8, 32 and 63 universes of 16-channel fixtures (32 to
// 2,016 fixtures), each fixture patched by name as a show file brings it
// back, with the program's own services on the offscreen platform.
//
//   ShowLoad/<universes>   one load of the whole show: the file read, the
//                          stage plot laid out and every fixture's roles
//                          derived, until the console is back in control
//
// Target: 63 universes under 0.5 s.
//
// Run (a Release build in its own folder):
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTA_TESTS=OFF &&
//   cmake --build build-bench --target bench_show_load && build-bench/bench/bench_show_load
#include "OffscreenMain.h"
#include "core/Main.h"
#include "core/MainState.h"
#include "core/ShowIO.h"
#include "core/ZLC1.h"
#include "platform/ProgramFolder.h"
#include "shell/InstallSeams.h"

#include <QDir>
#include <benchmark/benchmark.h>
#include <string>

using namespace ZLC1;

namespace {

constexpr int kChannels = 16;

void profile() {
    ClsFixture& c = lightClasses(1);
    c.taken = true;
    c.Name = QStringLiteral("Wash");
    c.ChannelsUsed = kChannels;
    const char* roles[] = {"pan", "tilt", "shutter", "dimmer", "red", "green", "blue", "gobo rotation"};
    for (int ch = 1; ch <= kChannels; ++ch)
        c.setChannel_prop(ch, QLatin1String(ch <= 8 ? roles[ch - 1] : "other"));
    lightClassCount = 1;
}

// Writes a show of `universes` full universes of fixtures and answers its file.
QString writeShow(int universes) {
    resetToEmpty();
    initialiseForStartup();
    fixtureWindowBackColor = QStringLiteral("16777215");
    fixtureWindowForeColor = QStringLiteral("0");
    numberOfChannels = universes * 512;
    Main::redimForMoreUniverses(numberOfChannels);
    profile();
    const ClsFixture& c = lightClasses(1);
    const long fixtures = numberOfChannels / kChannels;
    numberOfFixtures = qint16(fixtures);
    Main::redimForMoreUniverses(numberOfChannels);
    for (long f = 1; f <= fixtures; ++f) {
        const long s = (f - 1) * kChannels + 1;
        fixtureName(f) = QStringLiteral("Wash %1").arg(f);
        channelFixtureName(s) = fixtureName(f);
        for (long ch = 0; ch < kChannels; ++ch) {
            channelProperty(s + ch) = c.Channel_prop(int(ch + 1));
            channelFixtureType(s + ch) = c.Name;
        }
        fixtureIconX(f) = qint32(100 + ((f - 1) / 40) * 1000);
        fixtureIconY(f) = qint32(100 + ((f - 1) % 40) * 1400);
    }
    showName = QStringLiteral("Load%1").arg(universes);
    showFileName = showName + QStringLiteral(".ZCF");
    if (!showio::saveConfiguration(false, false, false)) return QString();
    return platform::programFolder() + QStringLiteral("/Configurations/") + showFileName;
}

void BM_ShowLoad(benchmark::State& state) {
    const int universes = int(state.range(0));
    const QString file = writeShow(universes);
    if (file.isEmpty()) {
        state.SkipWithError("the show was not written");
        return;
    }
    resetToEmpty();
    initialiseForStartup();
    for (auto _ : state) {
        Main::instance().loadTheConfiguration(false, file);
        QCoreApplication::processEvents();
    }
    if (!showLoaded || fixtureStartChannel(numberOfFixtures) != (numberOfFixtures - 1) * kChannels + 1)
        state.SkipWithError("the show did not load whole");
    state.counters["fixtures"] = double(numberOfFixtures);
}

BENCHMARK(BM_ShowLoad)
    ->Name("ShowLoad")
    ->Arg(1)
    ->Arg(8)
    ->Arg(32)
    ->Arg(63)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return benchsupport::runOffscreen(argc, argv, [](const QString& folder) {
        QDir().mkpath(folder + QStringLiteral("/Configurations"));
        installAllSeams();
    });
}
