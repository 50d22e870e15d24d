// The console as the wire's benchmarks run it (bench/artnet_jitter.sh,
// bench/tick_time.sh): the program's own services, windows, master tick, wire
// thread, Art-Net node and web remote, on a data folder this program fills
// (zlc.ini: the refresh rate, Art-Net on the given address, the web remote on
// it). By default the show is U universes of dimmers with one fading chase
// that owns every channel, and the 3D view, Programming Mode and the DMX
// output monitor are opened; --heads patches the 3D view's rig of moving
// heads and RGB pars (bench/BenchRig.h) over the dimmers, for the view to
// draw, and leaves Programming Mode closed. With --presses the console starts as it does
// for an operator (its own start-up, Playback Mode) on a show of one page
// with one button, "Button 1", that puts channel 1 of universe 1 at full and
// is bound to the key K and to the MIDI note 60 on channel 1 (latch: each
// press turns it on or off). The program runs for the given seconds and ends.
// --key-presses N (with --presses) has the console press K itself N times, 0.4
// s apart from 2 s after the start, as a key event to the widget with the
// focus (else the active window), and prints for each press the
// user-interface thread's time in the key's handlers and the time from the
// press to the end of the tick that sent its frame ("key press i: ...").
//
// It prints the web remote's access address on one line ("remote: URL") for
// the clients the script starts; at the end the master tick's count and rate
// ("ticks: N over S s, R per second"), the wire's counters ("frames: sent N
// repeated R lost L") and, for each save asked for with --saves (seconds
// after the start, the show saved as the top bar's save does), how long it
// took and how the tick ran meanwhile ("save: ..."). --ticks FILE writes the
// epoch time of every master tick, one a line, for the script's own windows.
// --open-at A,B,C (window openings) leaves the 3D view and the DMX output
// monitor closed at the start and opens, as the operator's menu does, the 3D
// view at A seconds, the patch dialog ("DMX Channel Configuration") at B and
// the DMX output monitor at C (and so on again: a fourth time opens the 3D
// view anew, the others are shown again), printing for each its epoch time, how long the
// call held the thread, the longest gap between ticks and the deadlines the
// wire repeated in the second after it ("open: ...").
//
//   bench_artnet_jitter_console --data DIR --card 2.0.0.1 --universes 20 --interval 25 --seconds 25
//       [--heads | --presses [--key-presses N]] [--saves 10,14,18] [--ticks FILE] [--web-port 8080]
//       [--open-at 6,9,12]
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
#include "dmxio/DmxMain.h"
#include "platform/Files.h"
#include "platform/ProgramFolder.h"
#include "platform/ThreadPriority.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/OutputThread.h"
#include "playback/frame/TickSources.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

QString option(const QStringList& args, const QString& name, const QString& fallback) {
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

// A show of dimmers that all fade. (The heads of a patched show need the
// patch dialog's path to get their icons on the stage plot, which Programming
// Mode draws: with --heads the fixtures are patched over the dimmers for the
// 3D view, and Programming Mode stays closed.)
void patchShow(int universes) {
    ZLC1::initialiseForStartup();
    ZLC1::numberOfChannels = universes * 512;
    Main::redimForMoreUniverses(ZLC1::numberOfChannels);
    for (long c = 1; c <= ZLC1::numberOfChannels; ++c) {
        ZLC1::channelProperty(c) = QStringLiteral("Dimmer");
        ZLC1::channelFade(c) = true;
    }
}

double epochNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The time of every master tick, taken as the tick starts; it runs before the
// playbacks, so the ticks a save's pump runs are counted too.
class TickClock : public playback::TickSource {
  public:
    void runTick(playback::TickBuffers&) override { times.push_back(epochNow()); }
    std::vector<double> times;
};

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The console's own presses of K: each one's time in the key's handlers and
// from the press to the end of the tick whose frame first shows it (channel 1
// of universe 1 turned over), measured by a source after the frame send.
class KeyPresses : public playback::TickSource {
  public:
    struct Press {
        double at = 0, handlerMs = 0, handlerCpuMs = 0, sentAt = 0;
        int before = 0, ticks = 0; // the ticks that ended from the press to the one that sent it
        double tickStart = 0;      // when the tick that sent it started
        double tickCpuMs = 0;      // the processor time of that tick up to its send
    };
    void press() {
        QWidget* target = QApplication::focusWidget();
        if (!target) target = QApplication::activeWindow();
        if (!target) target = &Main::instance();
        Press p;
        p.before =
            std::as_const(ZLC1::lastSentValues).inRange(1) ? std::as_const(ZLC1::lastSentValues)(1) : 0;
        p.at = epochNow();
        const double cpu = threadCpuMs();
        QKeyEvent down(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
        QCoreApplication::sendEvent(target, &down);
        p.handlerCpuMs = threadCpuMs() - cpu;
        p.handlerMs = (epochNow() - p.at) * 1000.0;
        presses.push_back(p);
        QTimer::singleShot(30, target, [target] {
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
            QCoreApplication::sendEvent(target, &up);
        });
    }
    void runTick(playback::TickBuffers& frame) override {
        if (presses.empty() || presses.back().sentAt > 0 || !frame.lastSentValues.inRange(1)) return;
        ++presses.back().ticks;
        if (frame.lastSentValues(1) != presses.back().before) {
            presses.back().sentAt = epochNow();
            if (starts && !starts->empty()) presses.back().tickStart = starts->back();
            presses.back().tickCpuMs = threadCpuMs() - start.cpu;
        }
    }
    void print() const {
        for (size_t i = 0; i < presses.size(); ++i) {
            const Press& p = presses[i];
            std::printf(
                "key press %zu: handlers %.2f ms (processor %.2f ms), %d ticks, the tick that sent it "
                "started %.2f ms after the press and took %.2f ms (processor %.2f ms), to its frame "
                "sent %s\n",
                i + 1, p.handlerMs, p.handlerCpuMs, p.ticks, (p.tickStart - p.at) * 1000.0,
                (p.sentAt - p.tickStart) * 1000.0, p.tickCpuMs,
                p.sentAt > 0
                    ? qPrintable(QString::number((p.sentAt - p.at) * 1000.0, 'f', 2) + QStringLiteral(" ms"))
                    : "never");
        }
    }
    std::vector<Press> presses;
    const std::vector<double>* starts = nullptr; // the ticks' start times
    // The thread's processor time as each tick starts.
    struct Start : playback::TickSource {
        double cpu = 0;
        void runTick(playback::TickBuffers&) override { cpu = threadCpuMs(); }
    } start;
};

struct Save {
    double start = 0, end = 0;
    bool written = false;
    bool insideTick = false;
    double aimIn = 0; // the next tick's aim from the save's start
};

// ---- window openings (bench/artnet_jitter.sh's window part) ----
struct Opening {
    const char* what = "";
    double at = 0, returned = 0;
    long repeatedBefore = 0, repeatedAfter = -1;
};

// The operator's way to each window: the toolbar's "3D Visualizer", the menu's
// "DMX Channel Configuration" and the toolbar's "Main DMX Window".
void openWindow(int which) {
    Main& console = Main::instance();
    if (which == 0) console.Toolbar1_ButtonClick(17);
    if (which == 1) console.dmxChannelConfigurationClick_Click();
    if (which == 2) console.Toolbar1_ButtonClick(5);
}

void printOpening(const Opening& o, const std::vector<double>& times) {
    double longest = 0;
    for (size_t i = 1; i < times.size(); ++i)
        if (times[i] >= o.at && times[i - 1] <= o.at + 1.0)
            longest = std::max(longest, times[i] - times[i - 1]);
    std::printf("open: %s at %.6f: the call %.1f ms, longest tick gap %.1f ms, %ld deadlines repeated "
                "within 1 s\n",
                o.what, o.at, (o.returned - o.at) * 1000.0, longest * 1000.0,
                o.repeatedAfter - o.repeatedBefore);
}
// ---- end of window openings ----

// The show the presses play: one page, "Main", with "Button 1" (one step,
// channel 1 at full, no fade in or out), bound to K and to note 60 on
// channel 1 as the shortcut dialogs bind them, latching.
void writePressShow(const QString& data, int universes) {
    const QString show = data + QStringLiteral("/Sequences/TickTime");
    QDir().mkpath(data + QStringLiteral("/Configurations"));
    QDir().mkpath(show + QStringLiteral("/Main"));
    showfile::ShowFileData file;
    file.resize(512L * universes);
    // Dimmers: a channel of an empty show is "none", which no sequence plays.
    for (long c = 0; c < file.channels; ++c) {
        file.channelProperty[size_t(c)] = QStringLiteral("Dimmer");
        file.channelFade[size_t(c)] = true;
    }
    platform::writeFileAtomically(data + QStringLiteral("/Configurations/TickTime.ZCF"),
                                  showfile::write(file));
    platform::writeFileAtomically(show + QStringLiteral("/Main/Button 1.ZSQ"),
                                  benchshow::sequenceOf(
                                      1, [](int, int c) { return c == 0 ? 255 : 0; }, 0.0f, 0.0f));
    platform::writeFileAtomically(show + QStringLiteral("/keyboardShortcuts.ini"),
                                  QByteArrayLiteral("[K]\r\nMain=Button 1\r\nTriggerButton 1=1\r\n"
                                                    "[Button 1]\r\nMain=K\r\n"));
    platform::writeFileAtomically(show + QStringLiteral("/MIDIShortcuts.ini"),
                                  QByteArrayLiteral("[60,1]\r\nMain=Button 1\r\nChannel=1\r\n"
                                                    "TriggerButton 1=1\r\nProportionalButton 1=0\r\n"
                                                    "[Button 1]\r\nMain=60,1\r\n"));
}

void printTicks(const std::vector<double>& times) {
    if (times.size() < 2) {
        std::printf("ticks: %zu\n", times.size());
        return;
    }
    const double span = times.back() - times.front();
    std::printf("ticks: %zu over %.1f s, %.2f per second\n", times.size(), span,
                double(times.size() - 1) / span);
}

// How the tick ran while a save was written: the ticks that started within
// it and the longest time between two ticks overlapping it.
void printSave(const Save& save, const std::vector<double>& times, int interval) {
    long within = 0;
    double longest = 0;
    double longestFrom = 0;
    for (size_t i = 0; i < times.size(); ++i) {
        if (times[i] >= save.start && times[i] <= save.end) ++within;
        if (i > 0 && times[i] >= save.start && times[i - 1] <= save.end)
            if (times[i] - times[i - 1] > longest) {
                longest = times[i] - times[i - 1];
                longestFrom = times[i - 1] - save.start;
            }
    }
    const double took = save.end - save.start;
    // No save may hold a tick back by more than half an interval.
    const bool kept = longest * 1000.0 <= 1.5 * interval;
    std::printf("save: %s in %.1f ms, %ld ticks meanwhile (%.1f per second, %.1f expected), "
                "longest tick gap %.1f ms (from %.1f ms after the save began; %s, the next tick aimed "
                "%.1f ms on)  goal <= %d ms: %s\n",
                save.written ? "written" : "NOT written", took * 1000.0, within,
                took > 0 ? double(within) / took : 0.0, took * 1000.0 / interval, longest * 1000.0,
                longestFrom * 1000.0, save.insideTick ? "begun inside a tick" : "begun between ticks",
                save.aimIn, int(1.5 * interval), kept ? "met" : "NOT met");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // As the console's own start does: the tick's thread above ordinary work.
    platform::raiseThisThread();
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
    const bool presses = args.contains(QStringLiteral("--presses"));
    const bool heads = args.contains(QStringLiteral("--heads"));
    const QString ticksFile = option(args, QStringLiteral("--ticks"), QString());
    // A second chase of its own on channel 512 (universe 1's last), fading
    // 0 -> 250 -> 0 in this many seconds each way, to time a fade on the wire.
    const double slowFade = option(args, QStringLiteral("--slow-fade"), QStringLiteral("0")).toDouble();
    const int keyPresses =
        presses
            ? std::clamp(option(args, QStringLiteral("--key-presses"), QStringLiteral("0")).toInt(), 0, 100)
            : 0;
    std::vector<double> saveAt;
    for (const QString& t :
         option(args, QStringLiteral("--saves"), QString()).split(QLatin1Char(','), Qt::SkipEmptyParts))
        saveAt.push_back(t.toDouble());
    std::vector<double> openAt; // window openings
    for (const QString& t :
         option(args, QStringLiteral("--open-at"), QString()).split(QLatin1Char(','), Qt::SkipEmptyParts))
        openAt.push_back(t.toDouble());
    if (data.isEmpty() || !QDir().mkpath(data)) {
        std::fprintf(stderr, "--data FOLDER is needed\n");
        return 2;
    }
    platform::setProgramFolder(data);
    QFile ini(QDir(data).filePath(QStringLiteral("zlc.ini")));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 2;
    ini.write(
        QStringLiteral("%4[Main]\r\nDMX Refresh Rate=%1\r\n[ArtNet]\r\nEnabled=1\r\nNetworkCard=%2\r\n"
                       "[Webserver]\r\nEnabled=True\r\nPort=%3\r\nBindAddress=%2\r\n")
            .arg(interval)
            .arg(card, port, presses ? QStringLiteral("[StartupConfig]\r\nFile=TickTime.ZCF\r\n") : QString())
            .toLatin1());
    ini.close();

    installAllSeams();
    playback::outputThread().start();
    shell::openConsoleWindows();
    auto& frame = frmPlayBackManager::instance();
    if (presses) {
        writePressShow(data, universes);
        Main& console = Main::instance();
        Main::endProgram = [](int c) { QCoreApplication::exit(c); };
        console.Form_Load();
        if (Main::programEnded) {
            std::fprintf(stderr, "the console's start-up ended the program\n");
            return 1;
        }
        if (services::appShell().programingMode()) services::appShell().playbackMode();
    } else {
        patchShow(universes);
        if (heads) benchrig::patchHeadsAndPars();
        ZLC1::showFileName = QStringLiteral("TickTime.ZCF");
        frame.setUpMasterTick();
        DmxMain::startArtNet();
    }
    if (!Main::artNetEnabled) {
        std::fprintf(stderr, "Art-Net did not start on %s\n", qPrintable(card));
        return 1;
    }
    if (!presses) {
        frmPlayBackControl& chase = benchshow::startFadingChase();
        if (slowFade > 0 && ZLC1::numberOfChannels >= 512) {
            chase.setChannelTaken(512, false);
            frmPlayBackControl& slow = benchshow::fadingChase(2, 512, 512);
            int two = 2;
            slow.setMaxSequenceSteps(two);
            slow.setChaserValue(512, 1, 0);
            slow.setChaserValue(512, 2, 250);
            for (long s = 1; s <= 2; ++s) {
                slow.fadeUpTimes(s) = float(slowFade);
                slow.fadeDownTimes(s) = float(slowFade);
            }
            slow.cmdGo_Click();
        }
        auto& shell = services::appShell();
        if (!heads) shell.programmingMode();
        if (openAt.empty()) { // else the window openings open them
            shell.loadWindow(win::visualizer);
            shell.loadWindow(win::dmxOutput);
        }
        // The server alone: this rig has no button pages for the web model.
        buttons::WebRemote::instance().startServer(0);
    }
    std::printf("remote: %s\n", qPrintable(buttons::WebRemote::instance().accessUrl()));
    std::fflush(stdout);

    // How late each full tick started against its aim, and how long it took
    // from its aim to its publish: where a late tick lost its time.
    std::vector<double> startLate, reachToPublish, leads;
    std::vector<double> margins;
    long heldStarts = 0;
    std::chrono::steady_clock::time_point lastRunAim{};
    playback::FunctionTickSource startProbe([&](playback::TickBuffers&) {
        const auto& t = frame.HiResTimer1;
        if (t.aimedAt() == lastRunAim) return; // a catch-up step of this run, or its tick
        lastRunAim = t.aimedAt();
        startLate.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t.aimedAt())
                .count());
        margins.push_back(frame.HiResTimer1.timer().wakeMargin());
        if (platform::OnTimeHold::held()) ++heldStarts;
    });
    frame.tickSources.add(0, startProbe);
    playback::FunctionTickSource sendProbe([&](playback::TickBuffers&) {
        const auto& t = frame.HiResTimer1;
        reachToPublish.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t.aimedAt())
                .count());
        leads.push_back(std::chrono::duration<double, std::milli>(t.aimedFor() - t.aimedAt()).count());
    });
    frame.tickSources.add(playback::tickorder::frameSend + 1, sendProbe);
    TickClock clock;
    clock.times.reserve(size_t(seconds) * 1000 / size_t(interval) + 64);
    frame.tickSources.add(1, clock);
    KeyPresses keys;
    keys.starts = &clock.times;
    frame.tickSources.add(1, keys.start);
    frame.tickSources.add(playback::tickorder::frameSend, keys);
    for (int i = 0; i < keyPresses; ++i)
        QTimer::singleShot(2000 + 400 * i, &app, [&keys] { keys.press(); });
    std::vector<Save> saves(saveAt.size());
    for (size_t i = 0; i < saveAt.size(); ++i)
        QTimer::singleShot(int(saveAt[i] * 1000), &app, [&saves, &frame, i] {
            saves[i].start = epochNow();
            // A save begun inside the tick (a loop run there) cannot keep it.
            saves[i].insideTick = frame.HiResTimer1.running();
            saves[i].aimIn = std::chrono::duration<double, std::milli>(frame.HiResTimer1.aimedAt() -
                                                                       std::chrono::steady_clock::now())
                                 .count();
            saves[i].written = showio::saveConfiguration(false, false, false);
            saves[i].end = epochNow();
        });
    // Window openings.
    std::vector<Opening> openings(openAt.size());
    for (size_t i = 0; i < openings.size(); ++i)
        QTimer::singleShot(int(openAt[i] * 1000), &app, [&openings, &app, i] {
            static const char* const names[] = {"3D view", "patch dialog", "DMX monitor"};
            Opening& o = openings[i];
            o.what = names[i % 3];
            o.repeatedBefore = playback::outputThread().framesRepeated();
            o.at = epochNow();
            openWindow(int(i % 3));
            o.returned = epochNow();
            QTimer::singleShot(std::max(0, int(1000 - (o.returned - o.at) * 1000)), &app,
                               [&o] { o.repeatedAfter = playback::outputThread().framesRepeated(); });
        });
    frame.HiResTimer1.setEnabled(true);
    // The wire's counters count from a second in, past the start-up's repeats,
    // to the end, before the tick stops.
    struct Counts {
        long sent = 0, repeated = 0, lost = 0, late = 0, aimed = 0, engine = 0, caughtUp = 0, dropped = 0;
    };
    auto counts = [&frame] {
        const auto& wire = playback::outputThread();
        const auto& tick = frame.HiResTimer1;
        return Counts{wire.framesSent(), wire.framesRepeated(), wire.framesLost(),    tick.ticksLate(),
                      tick.ticksAimed(), tick.engineTicks(),    tick.ticksCaughtUp(), tick.ticksDropped()};
    };
    Counts from, to;
    QTimer::singleShot(std::min(1000, seconds * 500), &app, [&] { from = counts(); });
    QTimer::singleShot(seconds * 1000, &app, [&] {
        to = counts();
        QCoreApplication::exit(0);
    });
    const int code = app.exec();
    frame.HiResTimer1.setEnabled(false);
    frame.tickSources.remove(clock);
    frame.tickSources.remove(keys);
    frame.tickSources.remove(keys.start);
    // As the program's own end: every thread of ours (the 3D view's render
    // thread, the remote's server, the wire) ends before the application.
    shell::stopConsoleThreads();
    DmxMain::stopArtnet();

    frame.tickSources.remove(sendProbe);
    frame.tickSources.remove(startProbe);
    printTicks(clock.times);
    if (!reachToPublish.empty()) {
        std::vector<double> r = reachToPublish;
        std::sort(r.begin(), r.end());
        auto at = [&](double p) { return r[std::min(r.size() - 1, size_t(p * double(r.size())))]; };
        long over = 0;
        for (size_t i = 0; i < reachToPublish.size(); ++i)
            if (reachToPublish[i] > leads[i]) ++over;
        std::printf(
            "reach: aim to publish p50 %.2f p90 %.2f p99 %.2f max %.2f ms; %ld of %zu past their lead\n",
            at(0.5), at(0.9), at(0.99), r.back(), over, r.size());
        r = startLate;
        std::sort(r.begin(), r.end());
        std::printf("reach: aim to start p50 %.2f p90 %.2f p99 %.2f ms", at(0.5), at(0.9), at(0.99));
        r = margins;
        std::sort(r.begin(), r.end());
        std::printf("; wake margin p50 %.2f p90 %.2f max %.2f ms; %ld of %zu held at their start\n", at(0.5),
                    at(0.9), r.back(), heldStarts, startLate.size());
    }
    std::printf("frames: sent %ld repeated %ld lost %ld; ticks late %ld of %ld\n", to.sent - from.sent,
                to.repeated - from.repeated, to.lost - from.lost, to.late - from.late, to.aimed - from.aimed);
    // Each deadline the wire kept (a new frame or a repeat) wants one engine
    // step; the two counts are taken together, so only the step running as
    // they were read may differ.
    const long engine = to.engine - from.engine, deadlines = to.sent - from.sent;
    std::printf(
        "engine: %ld ticks (%ld made up, %ld dropped) for %ld deadlines on the wire  goal equal +-1: %s\n",
        engine, to.caughtUp - from.caughtUp, to.dropped - from.dropped, deadlines,
        std::labs(engine - deadlines) <= 1 ? "met" : "NOT met");
    for (const Save& save : saves)
        if (save.end > 0) printSave(save, clock.times, interval);
    keys.print();
    for (const Opening& o : openings)
        if (o.at > 0) printOpening(o, clock.times);
    if (!ticksFile.isEmpty()) {
        QFile out(ticksFile);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            for (double t : clock.times)
                out.write(QByteArray::number(t, 'f', 6) + '\n');
    }
    std::fflush(stdout);
    if (presses) Main::releaseInstanceLock();
    return code;
}
