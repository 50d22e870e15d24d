// The console as bench/artnet_jitter.sh runs it: the program's own services,
// windows, master tick, wire thread, Art-Net node and web remote, on a data
// folder this program fills (zlc.ini: the refresh rate, Art-Net on the given
// address, the web remote on it), with a show of U universes of dimmers and
// one fading chase that owns every channel. The 3D view,
// Programming Mode and the DMX output monitor are opened; the program runs
// for the given seconds and ends. It prints the web remote's access address
// on one line ("remote: URL") for the clients the script starts.
//
//   bench_artnet_jitter_console --data DIR --card 2.0.0.1 --universes 20 --interval 25 --seconds 25
#include "buttons/WebRemote.h"
#include "core/Main.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "dmxio/DmxMain.h"
#include "platform/ProgramFolder.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/OutputThread.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <cstdio>

namespace {

QString option(const QStringList& args, const QString& name, const QString& fallback) {
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

// A show of dimmers that all fade. (The heads of a patched show need the
// patch dialog's path to get their icons on the stage plot, which Programming
// Mode draws; this rig stays without fixtures.)
void patchShow(int universes) {
    ZLC1::initialiseForStartup();
    ZLC1::numberOfChannels = universes * 512;
    Main::redimForMoreUniverses(ZLC1::numberOfChannels);
    for (long c = 1; c <= ZLC1::numberOfChannels; ++c) {
        ZLC1::channelProperty(c) = QStringLiteral("Dimmer");
        ZLC1::channelFade(c) = true;
    }
}

// One chase of four steps owning every channel, one second per fade.
void startChase() {
    auto& frame = frmPlayBackManager::instance();
    frame.clkAddPlaybackControl(1, false, true, false);
    frmPlayBackControl* p = frame.findPlayback(1);
    int steps = 4;
    p->setMaxSequenceSteps(steps);
    const long n = ZLC1::numberOfChannels;
    for (long c = 1; c <= n; ++c) {
        ZLC1::channelOwner(c) = 1;
        p->setChannelTaken(c, true);
        for (long s = 1; s <= 4; ++s)
            p->setChaserValue(c, s, static_cast<int32_t>((c * 7 + s * 60) % 256));
    }
    for (long s = 1; s <= 4; ++s) {
        p->fadeUpTimes(s) = 1.0f;
        p->fadeDownTimes(s) = 1.0f;
    }
    p->cmdGo_Click();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvanta"));
    const QStringList args = QCoreApplication::arguments();
    const QString data = option(args, QStringLiteral("--data"), QString());
    const QString card = option(args, QStringLiteral("--card"), QStringLiteral("127.0.0.1"));
    const int universes =
        std::clamp(option(args, QStringLiteral("--universes"), QStringLiteral("20")).toInt(), 1, 63);
    const int interval =
        std::clamp(option(args, QStringLiteral("--interval"), QStringLiteral("25")).toInt(), 1, 99);
    const int seconds =
        std::clamp(option(args, QStringLiteral("--seconds"), QStringLiteral("25")).toInt(), 1, 600);
    const QString port = option(args, QStringLiteral("--web-port"), QStringLiteral("8080"));
    if (data.isEmpty() || !QDir().mkpath(data)) {
        std::fprintf(stderr, "--data FOLDER is needed\n");
        return 2;
    }
    platform::setProgramFolder(data);
    QFile ini(QDir(data).filePath(QStringLiteral("zlc.ini")));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 2;
    ini.write(QStringLiteral("[Main]\r\nDMX Refresh Rate=%1\r\n[ArtNet]\r\nEnabled=1\r\nNetworkCard=%2\r\n"
                             "[Webserver]\r\nEnabled=True\r\nPort=%3\r\nBindAddress=%2\r\n")
                  .arg(interval)
                  .arg(card, port)
                  .toLatin1());
    ini.close();

    installAllSeams();
    playback::outputThread().start(interval);
    shell::openConsoleWindows();
    patchShow(universes);
    auto& frame = frmPlayBackManager::instance();
    frame.setUpMasterTick();
    DmxMain::startArtNet();
    if (!Main::artNetEnabled) {
        std::fprintf(stderr, "Art-Net did not start on %s\n", qPrintable(card));
        return 1;
    }
    startChase();
    auto& shell = services::appShell();
    shell.programmingMode();
    shell.loadWindow(win::visualizer);
    shell.loadWindow(win::dmxOutput);
    // The server alone: this rig has no button pages for the web model.
    buttons::WebRemote::instance().startServer(0);
    std::printf("remote: %s\n", qPrintable(buttons::WebRemote::instance().accessUrl()));
    std::fflush(stdout);
    frame.HiResTimer1.setEnabled(true);
    QTimer::singleShot(seconds * 1000, &app, [] { QCoreApplication::exit(0); });
    const int code = app.exec();
    frame.HiResTimer1.setEnabled(false);
    playback::outputThread().stop();
    DmxMain::stopArtnet();
    return code;
}
