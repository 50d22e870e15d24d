// The console as the memory soak (bench/soak.sh) runs it: started as an
// operator starts it (its own start-up on a data folder this program fills,
// Playback Mode) on a show of U universes with a page, "Main", of eight
// 4-step sequence buttons for the web remote to press; then 16-channel moving
// heads and RGB pars patched over every channel (bench/BenchRig.h), one
// fading chase owning every channel running in playback 1, and the audio
// trigger panel open with its metronome at 120 BPM, so the tempo button's
// light blinks twice a second.
//
// Every --heap-every seconds it prints the malloc heap in use, from the
// allocator itself ("heap: T INUSE ARENA MMAP", seconds since the start and
// bytes), and how often the tempo button's light has come on so far
// ("beats: T N"); at --save-from seconds and every --save-every seconds after
// it saves the show as the top bar's save does ("save: T ..."). It prints the web remote's address
// first ("remote: URL") and the wire's counters at the end ("frames: sent N
// repeated R lost L").
//
//   bench_soak_console --data DIR --card 127.0.0.2 --universes 20 --interval 25 --seconds 4200
//       --web-port 8080 [--heap-every 10] [--save-from 2400 --save-every 300]
#include "BenchChase.h"
#include "BenchRig.h"
#include "BenchShow.h"
#include "buttons/WebRemote.h"
#include "core/Main.h"
#include "core/ShowFile.h"
#include "core/ShowIO.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/StagePlot.h"
#include "dmxio/DmxMain.h"
#include "platform/Files.h"
#include "platform/ProgramFolder.h"
#include "platform/ThreadPriority.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/OutputThread.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "shell/WindowRouter.h"
#include "showcontrol/audio/BeatDetectService.h"
#include "showcontrol/audio/BeatDetector.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <malloc.h>

namespace {

QString option(const QStringList& args, const QString& name, const QString& fallback) {
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

void writeShow(const QString& data, int universes) {
    QDir().mkpath(data + QStringLiteral("/Configurations"));
    QDir().mkpath(data + QStringLiteral("/Sequences/Soak/Main"));
    showfile::ShowFileData show;
    show.resize(512L * universes);
    for (long c = 0; c < show.channels; ++c) {
        show.channelProperty[size_t(c)] = QStringLiteral("Dimmer");
        show.channelFade[size_t(c)] = true;
    }
    platform::writeFileAtomically(data + QStringLiteral("/Configurations/Soak.ZCF"), showfile::write(show));
    for (int b = 1; b <= 8; ++b)
        platform::writeFileAtomically(data + QStringLiteral("/Sequences/Soak/Main/Button %1.ZSQ").arg(b),
                                      benchshow::sequence(4, b));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // As the console's own start does: the tick's thread above ordinary work.
    platform::raiseThisThread();
    QApplication::setApplicationName(QStringLiteral("corvanta"));
    const QStringList args = QCoreApplication::arguments();
    const QString data = option(args, QStringLiteral("--data"), QString());
    const QString card = option(args, QStringLiteral("--card"), QStringLiteral("127.0.0.2"));
    const int universes =
        std::clamp(option(args, QStringLiteral("--universes"), QStringLiteral("20")).toInt(), 1, 63);
    const int interval =
        std::clamp(option(args, QStringLiteral("--interval"), QStringLiteral("25")).toInt(), 1, 99);
    const int seconds = std::max(1, option(args, QStringLiteral("--seconds"), QStringLiteral("60")).toInt());
    const QString port = option(args, QStringLiteral("--web-port"), QStringLiteral("8080"));
    const int heapEvery =
        std::max(1, option(args, QStringLiteral("--heap-every"), QStringLiteral("10")).toInt());
    const int saveFrom = option(args, QStringLiteral("--save-from"), QStringLiteral("-1")).toInt();
    const int saveEvery =
        std::max(1, option(args, QStringLiteral("--save-every"), QStringLiteral("300")).toInt());
    if (data.isEmpty() || !QDir().mkpath(data)) {
        std::fprintf(stderr, "--data FOLDER is needed\n");
        return 2;
    }
    platform::setProgramFolder(data);
    platform::writeFileAtomically(
        QDir(data).filePath(QStringLiteral("zlc.ini")),
        QStringLiteral("[StartupConfig]\r\nFile=Soak.ZCF\r\n[Main]\r\nDMX Refresh Rate=%1\r\n"
                       "[ArtNet]\r\nEnabled=1\r\nNetworkCard=%2\r\n"
                       "[Webserver]\r\nEnabled=True\r\nPort=%3\r\nBindAddress=127.0.0.1\r\n")
            .arg(interval)
            .arg(card, port)
            .toLatin1());
    writeShow(data, universes);

    installAllSeams();
    playback::outputThread().start(interval);
    shell::openConsoleWindows();
    Main& console = Main::instance();
    Main::endProgram = [](int c) { QCoreApplication::exit(c); };
    console.Form_Load();
    if (Main::programEnded) {
        std::fprintf(stderr, "the console's start-up ended the program\n");
        return 1;
    }
    if (!Main::artNetEnabled) {
        std::fprintf(stderr, "Art-Net did not start on %s\n", qPrintable(card));
        return 1;
    }
    if (services::appShell().programingMode()) services::appShell().playbackMode();
    benchrig::patchHeadsAndPars();
    // Their icons on the stage plot, as the patch dialog lays them out.
    services::stagePlot().layoutIcons(1);
    benchshow::startFadingChase();
    // The remote lists the page's buttons for its presses.
    services::buttonAutomation().updateWebInterface();
    if (QWidget* beat = shell::windowByName(win::beatDetect)) beat->show();
    showcontrol::BeatDetectService::service().detector().setTempo(120);
    if (!showcontrol::BeatDetectService::service().detector().metronomeOn())
        std::fprintf(stderr, "the metronome did not start: the beat light stays dark\n");
    std::printf("remote: %s\n", qPrintable(buttons::WebRemote::instance().accessUrl()));
    std::fflush(stdout);

    QElapsedTimer since;
    since.start();
    // The light is lit for three of the metronome's 60 ms ticks: a look every
    // 20 ms sees each time it comes on.
    long beats = 0;
    bool lit = false;
    QTimer light;
    light.setTimerType(Qt::PreciseTimer);
    QObject::connect(&light, &QTimer::timeout, [&beats, &lit] {
        const bool now = showcontrol::BeatDetectService::service().detector().tapLight();
        if (now && !lit) ++beats;
        lit = now;
    });
    light.start(20);
    QTimer heap;
    heap.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heap, &QTimer::timeout, [&since, &beats] {
        const struct mallinfo2 m = mallinfo2();
        const double t = double(since.elapsed()) / 1000.0;
        std::printf("heap: %.1f %zu %zu %zu\nbeats: %.1f %ld\n", t, m.uordblks, m.arena, m.hblkhd, t, beats);
        std::fflush(stdout);
    });
    heap.start(heapEvery * 1000);
    // Precise, so that the first save comes when asked: a coarse timer may
    // fire a twentieth of a long interval early, inside the quiet phase.
    QTimer saves;
    saves.setTimerType(Qt::PreciseTimer);
    const auto save = [&since] {
        QElapsedTimer took;
        took.start();
        const bool written = showio::saveConfiguration(false, false, false);
        std::printf("save: %.1f %s in %lld ms\n", double(since.elapsed()) / 1000.0,
                    written ? "written" : "NOT written", static_cast<long long>(took.elapsed()));
        std::fflush(stdout);
    };
    QObject::connect(&saves, &QTimer::timeout, save);
    if (saveFrom >= 0)
        QTimer::singleShot(saveFrom * 1000, Qt::PreciseTimer, &app, [&saves, save, saveEvery] {
            save();
            saves.start(saveEvery * 1000);
        });
    frmPlayBackManager::instance().HiResTimer1.setEnabled(true);
    QTimer::singleShot(seconds * 1000, &app, [] { QCoreApplication::exit(0); });
    const int code = app.exec();
    services::buttonAutomation().stopServer();
    frmPlayBackManager::instance().HiResTimer1.setEnabled(false);
    const auto& wire = playback::outputThread();
    std::printf("frames: sent %ld repeated %ld lost %ld\n", wire.framesSent(), wire.framesRepeated(),
                wire.framesLost());
    std::fflush(stdout);
    playback::outputThread().stop();
    DmxMain::stopArtnet();
    Main::releaseInstanceLock();
    return code;
}
