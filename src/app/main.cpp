#include "core/Main.h"
#include "core/AppLog.h"
#include "core/ConsoleApplication.h"
#include "core/DataFolder.h"
#include "platform/ProgramFolder.h"
#include "platform/TerminationSignals.h"
#include "platform/ThreadPriority.h"
#include "platform/UserStore.h"
#include "playback/frame/OutputThread.h"
#include "shell/InstallSeams.h"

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
    // A system shutdown, Ctrl+C or a service manager's stop may come at any
    // moment of the start: from here on it waits for the console to serve it.
    platform::TerminationSignals::catchFromNow();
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
    ConsoleApplication app(argc, argv);
    // This thread runs the master tick: a machine busy with other work must
    // not starve it (the wire's own thread is raised further when it starts).
    platform::raiseThisThread();
    QApplication::setApplicationName(QStringLiteral("corvanta"));
    // Until the console is up, a request answers the start-up's questions;
    // once it is up, it runs the console's own shutdown.
    Main::startingUp = true;
    Main::catchTerminationSignals(true);
    struct StopCatching {
        ~StopCatching() { Main::catchTerminationSignals(false); }
    } stopCatching;

    // The console's files live in a data folder, never in the build tree.
    const QString data = datafolder::fromArguments(QCoreApplication::arguments());
    if (data.isEmpty()) {
        std::fprintf(stderr, "corvanta: no data folder given (start with --data <folder>).\n");
        return 2;
    }
    // Set first, so that nothing is ever logged beside the executable.
    platform::setProgramFolder(data);
    platform::setUserStoreFolder(datafolder::userStoreFromArguments(QCoreApplication::arguments()));
    if (!datafolder::prepareOrSay(data)) return 2;
    // Asked to end before anything of the console's was opened: nothing to close.
    if (const int signal = platform::TerminationSignals::requested()) {
        writeAppLog(QStringLiteral("The console was asked to end (") +
                    platform::TerminationSignals::name(signal) +
                    QStringLiteral(") before it had opened anything"));
        return 0;
    }

    installAllSeams();
    // The frames go out from their own thread, paced by the monotonic clock,
    // so that no window can hold up the wire; it stops before the devices go.
    playback::outputThread().start();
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
    Main::startingUp = false;
    // From here on the show in memory may hold what the disk does not: a
    // second request waits until the shutdown has kept it.
    if (!Main::programEnded) platform::TerminationSignals::guardUnsavedWork();
    // A request during the start-up is served now that the console is up.
    if (!Main::programEnded)
        if (const int signal = platform::TerminationSignals::requested())
            console.closeProgramOnSignal(platform::TerminationSignals::name(signal));
    if (!Main::programEnded) code = app.exec();
    // Every thread of ours ends before the application object does, whatever
    // ended the program; the button states a press left for the disk are
    // written before another start may read them.
    shell::stopConsoleThreads();
    Main::releaseInstanceLock();
    return code;
}
