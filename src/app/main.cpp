#include "core/Main.h"
#include "core/DataFolder.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/MediaPlayer.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/UserStore.h"
#include "playback/frame/OutputThread.h"
#include "shell/InstallSeams.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace {
bool haveDisplay() {
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    if (qpa && *qpa) return true;
    auto set = [](const char* v) { return std::getenv(v) && *std::getenv(v); };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}
} // namespace

int main(int argc, char** argv) {
    if (!haveDisplay()) {
        std::fprintf(stderr, "corvanta: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                             "Start Corvanta from a desktop session, or under a virtual display such as "
                             "xvfb-run.\n");
        return 2;
    }
    // Placing windows over the displays needs X11: with an X display the
    // console runs on it (also under a Wayland session), unless the caller
    // named a platform.
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    const char* x11 = std::getenv("DISPLAY");
    if ((!qpa || !*qpa) && x11 && *x11) qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvanta"));

    // The console's files live in a data folder, never in the build tree.
    const QString data = datafolder::fromArguments(QCoreApplication::arguments());
    if (data.isEmpty() || !datafolder::prepare(data)) {
        std::fprintf(stderr, "corvanta: cannot use the data folder \"%s\" (start with --data <folder>).\n",
                     qPrintable(data));
        return 2;
    }
    platform::setProgramFolder(data);
    platform::setUserStoreFolder(datafolder::userStoreFromArguments(QCoreApplication::arguments()));

    installAllSeams();
    // The frames go out from their own thread, paced by the monotonic clock,
    // so that no window can hold up the wire; it stops before the devices go.
    playback::outputThread().start(50);
    struct StopWire {
        ~StopWire() { playback::outputThread().stop(); }
    } stopWire;
    // The console window is a child of the frame; loading it is the start-up.
    shell::openConsoleWindows();
    Main& console = Main::instance();
    int code = 0;
    Main::endProgram = [&code](int c) {
        code = c;
        QCoreApplication::exit(c);
    };
    console.Form_Load();
    if (Main::programEnded) {
        Main::releaseInstanceLock();
        return code;
    }
    // From here on a system shutdown, Ctrl+C or a service manager's stop
    // runs the console's own shutdown.
    Main::catchTerminationSignals(true);
    code = app.exec();
    Main::catchTerminationSignals(false);
    // The remote's server thread ends before the application object does,
    // and so do the media windows, whatever ended the loop.
    services::buttonAutomation().stopServer();
    services::mediaPlayer().unloadMediaWindows();
    // The button states a press left for the disk, before another start may read them.
    platform::iniFlushPending();
    Main::releaseInstanceLock();
    return code;
}
