// The console's start-up: the console window's load handler.
#include "core/AppLog.h"
#include "core/DataFolder.h"
#include "core/ErrorReport.h"
#include "core/Main.h"
#include "core/MidiService.h"
#include "core/ShowIO.h"
#include "core/ShowReset.h"
#include "core/UserModes.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonScreen.h"
#include "core/services/DmxInterfaces.h"
#include "core/services/EffectGenerators.h"
#include "core/services/MediaPlayer.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/PresetModel.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "platform/Dialogs.h"
#include "platform/DurableFile.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Numeric.h"
#include "platform/Process.h"
#include "platform/ProgramFolder.h"
#include "platform/Replacement.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QThread>
#include <memory>
#include <optional>

using namespace ZLC1;

namespace {

QString zlcIni() {
    return miscGlobalFunctions::settingsFile();
}

std::unique_ptr<QLockFile>& instanceLock() {
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

QString ini(const char* section, const char* key, const QString& def) {
    return miscGlobalFunctions::readIniValue(zlcIni(), QLatin1String(section), QLatin1String(key), def);
}

// The show zlc.ini names, loaded as Load loads one. A show the load refuses
// (damaged, unreadable, fixtures it cannot lay out) has been said with the
// file's name and the cause; the console then runs on the empty show the
// start set up, under the refused show's name; the file is kept as it was,
// no save replaces it unasked, and zlc.ini names no show any more, so that
// the next start opens a new show instead of meeting it again.
void openStartupShow() {
    QString cause;
    std::optional<showio::PendingLoad> load = showio::prepareLoad(showFileName, 0, &cause);
    if (load) {
        showio::replaceShow(*load, &cause);
        if (showLoaded) return;
        // Stopped half-way: what it took of the show goes again.
        try {
            showio::endEarlierShowsOutput();
            showio::clear(1, numberOfChannels, false);
            showreset::resetShow();
        } catch (const std::exception& e) {
            writeAppLog(QStringLiteral("The refused show could not be cleared whole: ") + errorText(e));
        }
    }
    showFileName = libParsePath::parsePath(showFileName, 6);
    showio::refusedShowFile() = showFileName;
    miscGlobalFunctions::writeIniValue(zlcIni(), QStringLiteral("StartupConfig"), QStringLiteral("File"),
                                       QString());
    writeAppLog(QStringLiteral("The show %1 named in zlc.ini was not opened at the start (%2): the console "
                               "started on an empty show, the file is kept as it was, and the next start "
                               "opens a new show unless the show is loaded again.")
                    .arg(showFileName, cause));
}

// A setting that cannot be used: the settings file is kept aside as
// zlc.ini.bad for the operator, the cause goes to app.log and the default
// stands in. The file itself stays, so the other settings (the user mode
// among them) keep their values.
void badSetting(const QString& cause) {
    const QString bad = zlcIni() + QStringLiteral(".bad");
    QFile::remove(bad);
    QFile::copy(platform::findCaseInsensitive(zlcIni()), bad);
    writeAppLog(QStringLiteral("A setting in zlc.ini could not be used, the default stands in (a copy is in "
                               "zlc.ini.bad): ") +
                cause);
}

bool iniBool(const char* section, const char* key, const char* def) {
    const QString v = ini(section, key, QLatin1String(def)).trimmed();
    if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || v == QLatin1String("-1")) return true;
    if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || v == QLatin1String("0")) return false;
    if (platform::isNumeric(v)) return platform::val(v) != 0;
    badSetting(QStringLiteral("[%1] %2 = \"%3\" is not True or False")
                   .arg(QLatin1String(section), QLatin1String(key), v));
    return QLatin1String(def) == QLatin1String("True");
}

qint32 iniNumber(const char* section, const char* key, const char* def) {
    const QString v = ini(section, key, QLatin1String(def)).trimmed();
    try {
        if (!platform::isNumeric(v)) platform::raise(platform::ErrTypeMismatch);
        return platform::toInt32(platform::val(v));
    } catch (const platform::Error&) {
        badSetting(QStringLiteral("[%1] %2 = \"%3\" is not a number")
                       .arg(QLatin1String(section), QLatin1String(key), v));
        return qint32(platform::val(QLatin1String(def)));
    }
}

void status(const QString& text) {
    showio::showLoadStatus(text);
}
} // namespace

namespace {
constexpr qint64 maxLockFileSize = 4096;

// Why the lock file does not stand for a console that runs; empty when it
// names a live process of this program on this host. A power cut leaves an
// empty lock, a disk error a garbled one, a data folder shared over the
// network one from another machine: none of these may keep the console shut.
QString staleLockReason(const QLockFile& lock, const QString& path) {
    qint64 pid = 0;
    QString host, program;
    bool named = lock.getLockInfo(&pid, &host, &program);
    // A console starting this very moment makes its lock first and names
    // itself in it just after: a lock that new is read once more.
    if (!named && QFileInfo(path).lastModified().msecsTo(QDateTime::currentDateTime()) < 1000) {
        QThread::msleep(100);
        named = lock.getLockInfo(&pid, &host, &program);
    }
    if (!named) return QStringLiteral("it names no process");
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return QStringLiteral("it was made on the computer %1").arg(host);
    // This console has not taken its lock yet, so a lock naming its own
    // process was left by an earlier one that had the same id: a container or
    // pid namespace restarted after a crash starts the console as pid 1
    // again. A lock this process does hold is still held by the kernel, and
    // its take-over below fails.
    if (pid == platform::thisProcessId())
        return QStringLiteral("it names this console's own process %1, which had not taken it yet").arg(pid);
    if (!platform::processAlive(pid)) return QStringLiteral("its process %1 has ended").arg(pid);
    if (!platform::processIsThisProgram(pid))
        return QStringLiteral("its process %1 is another program").arg(pid);
    return QString();
}
} // namespace

bool Main::acquireInstanceLock(QString* problem) {
    if (problem) problem->clear();
    const QString path = platform::inProgramFolder(QStringLiteral("corvanta.lock"));
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    // Judged before the lock is tried, so that app.log tells of every lock
    // taken over, also of one the lock itself would have found stale.
    QString stale;
    const QFileInfo at(path);
    if (at.isSymLink() && !at.isFile()) {
        // The console makes its lock as a file: a link to nothing (or to a
        // folder) holds no console's lock, and only the link goes.
        stale = QStringLiteral("it is a link to %1, not a lock file")
                    .arg(QDir::toNativeSeparators(at.symLinkTarget()));
        if (!QFile::remove(path)) stale.clear();
    } else if (at.isDir()) {
        // Neither is a folder. What it holds is kept beside, for the operator.
        const QString aside = path + QStringLiteral(".bad");
        if (QDir().rmdir(path)) {
            stale = QStringLiteral("it was an empty folder");
        } else if (!QFileInfo::exists(aside) && QDir().rename(path, aside)) {
            stale = QStringLiteral("it was a folder, now %1").arg(QDir::toNativeSeparators(aside));
        } else {
            if (problem)
                *problem =
                    QStringLiteral("the lock file corvanta.lock is a folder and cannot be moved aside");
            return false;
        }
    } else if (at.exists() && !at.isFile()) {
        // A FIFO, a socket or a device: reading it would wait for ever, and
        // the console makes its lock as a file.
        stale = QStringLiteral("it is not a file");
        if (!QFile::remove(path)) stale.clear();
    } else if (at.exists() && at.size() > maxLockFileSize) {
        // A lock names a process, a host and a program in a few lines; one
        // this large holds no console's lock and is not read.
        stale = QStringLiteral("it holds %1 bytes, more than a lock file does").arg(at.size());
        if (!lock->removeStaleLockFile()) stale.clear();
    } else if (at.exists()) {
        stale = staleLockReason(*lock, path);
        if (!stale.isEmpty() && !lock->removeStaleLockFile()) stale.clear();
    }
    const bool locked = lock->tryLock(0);
    if (locked && !stale.isEmpty())
        writeAppLog(QStringLiteral("The lock file %1 was left behind (%2): the console took it over.")
                        .arg(QDir::toNativeSeparators(path), stale));
    if (!locked) {
        // A lock held by a live console is another instance; anything else
        // is the folder.
        QString why = datafolder::writeProblem(platform::programFolder());
        if (why.isEmpty() && lock->error() != QLockFile::LockFailedError)
            why = QStringLiteral("the lock file corvanta.lock cannot be made");
        if (problem) *problem = why;
        return false;
    }
    instanceLock() = std::move(lock);
    return true;
}

void Main::releaseInstanceLock() {
    instanceLock().reset();
}

void Main::endTheProgram(int code) {
    programEnded = true;
    // The media windows and players belong to a service that outlives the
    // application object: they are closed while it still runs.
    services::mediaPlayer().unloadMediaWindows();
    if (endProgram) {
        endProgram(code);
        return;
    }
    releaseInstanceLock();
    QCoreApplication::exit(code);
}

void Main::Form_Load() {
    oneConsole = iniBool("InterfaceType", "oneConsole", "False");

    QString lockProblem;
    if (!acquireInstanceLock(&lockProblem)) {
        if (lockProblem.isEmpty())
            platform::msgBox(
                QStringLiteral("Another instance of CorvantaDMX is Already running, please close it first to "
                               "open this program."),
                platform::vbOKOnly);
        else
            platform::msgBox(datafolder::cannotWriteMessage(platform::programFolder(), lockProblem),
                             platform::vbOKOnly | platform::vbCritical);
        endTheProgram(0);
        return;
    }
    // A restore that a kill or a power cut interrupted is finished first, so
    // the show read below is the old one or the restored one, never a mix.
    for (const QString& line : platform::finishInterruptedReplacements(platform::programFolder()))
        writeAppLog(line);
    // With the lock held no other console writes here: the new files of
    // saves that a kill or a power cut interrupted are only in the way.
    if (const QStringList left = platform::removeLeftTemporaries(platform::programFolder());
        !left.isEmpty()) {
        QStringList names;
        for (const QString& f : left)
            names << QDir::toNativeSeparators(QDir(platform::programFolder()).relativeFilePath(f));
        writeAppLog(QStringLiteral("Removed %1 temporary file(s) left by saves that did not end: %2")
                        .arg(left.size())
                        .arg(names.join(QStringLiteral(", "))));
    }
    // And those of backups to another folder (a drive) that did not end.
    if (const QStringList left = platform::removeLeftForeignTemporaries(platform::programFolder());
        !left.isEmpty()) {
        QStringList names;
        for (const QString& f : left)
            names << QDir::toNativeSeparators(f);
        writeAppLog(QStringLiteral("Removed %1 temporary file(s) left by backups that did not end: %2")
                        .arg(left.size())
                        .arg(names.join(QStringLiteral(", "))));
    }

    // A settings file too large to read gives every setting its default; it
    // is moved aside whole, so the settings the console writes start afresh.
    if (platform::iniFileTooLarge(zlcIni())) {
        const QString bad = zlcIni() + QStringLiteral(".bad");
        QFile::remove(bad);
        QFile::rename(platform::findCaseInsensitive(zlcIni()), bad);
        writeAppLog(QStringLiteral("zlc.ini is larger than %1 bytes, too large for a settings file: every "
                                   "setting has its default (the file was moved to zlc.ini.bad).")
                        .arg(platform::iniMaxFileSize));
    }

    // One that exists but cannot be read (another user's, mode 000, a FIFO)
    // is said and left alone: taken as empty, it would be written over.
    reportUnreadableSettings(zlcIni());

    lightClasses.redim(1, minLightClasses);
    hide();
    if (numberOfChannels < channelsPerUniverse) {
        numberOfChannels = channelsPerUniverse;
        redimForMoreUniverses(numberOfChannels);
    }
    ZLC1::setStartValues();
    currentfixture = 1;
    for (auto* t :
         {&stepFadeUpTimes, &stepFadeDownTimes, &stepDelayUpTimes, &stepDelayDownTimes, &stepFollowTimes})
        t->redim(1, stepSlots, 0, startupSteps), t->fill(0);
    stepNextScene.redim(1, stepSlots, 0, startupSteps);
    stepNextScene.fill(0);
    stepWaitForGo.redim(1, stepSlots, 0, startupSteps);
    stepWaitForGo.fill(false);

    // Settings. A bad value never stops the start: its default stands in.
    showio::refusedShowFile().clear();
    const QString defaultShow = ini("StartupConfig", "File", showFileName);
    // With no show named and none to be found (the first start on a new data
    // folder) the console starts on a new empty show, as New does, without
    // asking: there is nothing the operator could pick yet. A named show
    // that is missing still opens the load dialog.
    const bool newShow = defaultShow.trimmed().isEmpty();
    showFileName = platform::inProgramFolder(QStringLiteral("Configurations/")) + defaultShow;
    showName = libParsePath::parsePath(showFileName, 4);
    // A show picked in the dialog is not read a second time below.
    bool loadedByDialog = false;
    if (newShow) {
        showFileName = QStringLiteral("newConfiguration.ZCF");
        showName = QStringLiteral("newConfiguration");
        showio::showFilePath().clear();
        showLoaded = true;
        showChanged = true;
    } else if (!FileExists(showFileName)) {
        showLoaded = false;
        loadConfiguration(QString(), 1);
        loadedByDialog = showLoaded;
        // Cancelled: the missing file is not tried a second time below.
        if (!loadedByDialog) showFileName.clear();
    }
    status(QStringLiteral(" Initializing Values"));
    recordStopped = 1;
    portCardBase = 0;
    snapshotToggle = 1;
    status(QStringLiteral("Starting Processes"));
    services::programmer().stopCurrentPlayback();
    // A show picked in the dialog is kept as its file has it: its load began
    // by clearing the state this sets up for an empty start.
    if (!loadedByDialog) {
        for (long k = 1; k <= lightClasses.ubound(); ++k)
            lightClasses(k).taken = false;
        for (long c = 1; c <= numberOfChannels; ++c) {
            channelProperty(c) = QStringLiteral("none");
            channelDisplayColor(c) = 0;
            channelSyncTo(c) = 1;
        }
    }
    status(QStringLiteral("Loading Default Show File"));
    strobeUseMin = iniBool("Strobe", "Use Min", "False");
    // The strobe window stores its mode buttons crossed: "Chase Rate" is the
    // Intensity button's state and "Chase Intensity" the Rate button's.
    strobeChaseIntensity = iniBool("Strobe", "Chase Rate", "False");
    strobeChaseRate = iniBool("Strobe", "Chase Intensity", "True");
    const QString picture = ini("Fixture Window", "Filename", QStringLiteral("zdc.ico"));
    fixtureWindowBackColor = QString::number(iniNumber("Fixture Window", "BackColor", "16777215"));
    fixtureWindowForeColor = QString::number(iniNumber("Fixture Window", "ForeColor", "0"));
    buttonWidth = iniNumber("Buttons", "Width", "1800");
    buttonHeight = iniNumber("Buttons", "Heigth", "465");
    if (!picture.isEmpty()) {
        const QString path =
            platform::findCaseInsensitive(platform::inProgramFolder(QStringLiteral("Images/")) + picture);
        if (QFileInfo(path).isFile()) {
            services::stagePlot().setStagePlotPicture(path);
        } else {
            writeAppLog(QStringLiteral("The stage plot's picture ") + path + QStringLiteral(" is missing."));
        }
    }
    status(QStringLiteral("Loading DMX Presets"));

    try {
        // The default show and the working windows.
        if (newShow) {
            // The new show's palette folders are there before the palette
            // window first asks for them.
            services::presetModel().makePaletteFolders();
            services::buttonScreen().loadPageButtons();
            miscGlobalFunctions::showStatusText(QStringLiteral("CorvantaDMX DMX Software ") +
                                                showio::versionText() + QStringLiteral(" || Show Name: ") +
                                                showName);
        } else if (!libParsePath::parsePath(showFileName, 6).isEmpty()) {
            if (!loadedByDialog) openStartupShow();
            services::stagePlot().setSimulationTimer(false);
            fixturesLaidOut = numberOfFixtures;
            services::programmer().loadsyncmem();
        }
        for (long f = 1; f <= fixturesLaidOut; ++f) {
            if (areaPanMax(f) == 0) {
                areaPanMax(f) = 255;
                areaPanMin(f) = 0;
                areaTiltMax(f) = 255;
                areaTiltMin(f) = 0;
            }
        }
        services::appShell().loadWindow(win::fixtureList);
        services::appShell().loadWindow(win::stagePlot);
        for (long c = 1; c <= numberOfChannels; ++c) {
            if (dmxPilotStep(c) == 0) dmxPilotStep(c) = 1;
            channelMasterPercent(c) = 100;
            channelSubmasterPercent(c) = 100;
        }
        const qint32 rate =
            iniNumber(miscGlobalFunctions::refreshRateSection, miscGlobalFunctions::refreshRateKey,
                      miscGlobalFunctions::refreshRateDefault);
        if (miscGlobalFunctions::refreshRateUsable(rate)) {
            services::playbackFrame().setTickInterval(int(rate));
        }

        status(QStringLiteral("Setting Up Fixture Positions"));
        cmdBlind->hide();
        services::programmer().fixtureLayout(1);
        getFixtureDimmersandFoggers();
        services::appShell().loadWindow(win::presetData);

        // Docked under the palette window, across the frame.
        const QRect palette = services::appShell().paletteWindowTwips();
        QScreen* screen = QGuiApplication::primaryScreen();
        const QSize screenTwips = screen ? QSize(platform::pixelsToTwips(screen->geometry().width()),
                                                 platform::pixelsToTwips(screen->geometry().height()))
                                         : QSize(14100 * 100 / 995, 1755 * 100 / 12);
        const int top = palette.y() + palette.height() + int(0.005 * screenTwips.height());
        // Inside the frame the console's sub-window is what is placed.
        QWidget* placed = parentWidget() ? parentWidget() : this;
        placed->setGeometry(0, platform::twipsToPixels(top),
                            platform::twipsToPixels(0.995 * screenTwips.width()),
                            platform::twipsToPixels(0.12 * screenTwips.height()));
        show();
        placed->show();

        {
            auto& frame = services::playbackFrame();
            frame.clkAddPlaybackControl(1, false, false, false);
            // Playbacks above 7 that a settings file marks visible come back.
            for (int n = 8; n < 8 + 1000; ++n) {
                const QString section = QStringLiteral("PlayBack %1").arg(n);
                const QString priority = miscGlobalFunctions::readIniValue(
                    zlcIni(), section, QStringLiteral("PlayBack Priority"), QStringLiteral("nop"));
                if (priority == QLatin1String("nop")) break;
                const QString visible = miscGlobalFunctions::readIniValue(
                    zlcIni(), section, QStringLiteral("Visible"), QStringLiteral("False"));
                if (visible.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                    frame.clkAddPlaybackControl(n, false, false, false);
            }
        }

        userMode = usermodes::readUserMode();
        passWord = usermodes::readPasswordRecord();
        applyUserMode();

        setFocus();
        services::effectGenerators().checkShapeFolders();
        for (const QString& w : {win::stagePlot, win::palettes, win::strobe, win::beatDetect, win::fog})
            services::appShell().showWindow(w);
        services::appShell().closeSplash();
        if (services::appShell().dualMode())
            services::appShell().programmingMode();
        else
            services::appShell().playbackMode();
        cmdBPM->resize(cmdBPM->width() + cmdBlind->width(), cmdBPM->height());
        cmdBlackout->resize(cmdBlackout->width() + cmdBlind->width(), cmdBlackout->height());
        services::appShell().switchSoftwareMode();
    } catch (const std::exception& e) {
        platform::msgBox(
            QStringLiteral("There was an error loading your default configuration file. Try to start "
                           "application again. ") +
            errorText(e));
        badSetting(QStringLiteral("start-up stopped: ") + errorText(e));
        miscGlobalFunctions::unloadOtherForms(QString());
        endTheProgram(1);
        return;
    }

    try {
        // The top bar opens every MIDI input; finding none is no failure.
        services::midi().initMidi();
        // Interfaces and timers. Finding no interface is no failure.
        if (services::appShell().quillonControlWing()) QThread::msleep(1000);
        services::dmxInterfaces().startUp();
        services::stagePlot().setSimulationTimer(true);
        services::buttonScreen().setButtonTimer(true);
        if (oneConsole) services::playbackFrame().setFrameFrameless(true);
        services::appShell().switchMyDualMode();
        if (iniBool("Video", "input", "False")) services::appShell().loadWindow(win::mediaPlayer);
    } catch (const std::exception& e) {
        platform::msgBox(
            QStringLiteral("Hardware Please check USB to DMX Interface And Cable. Try Unpluging and then "
                           "Re-Pluging the USB Interface") +
            errorText(e));
        miscGlobalFunctions::unloadOtherForms(QString());
        endTheProgram(1);
    }
}

void Main::applyUserMode() {
    if (userMode == usermodes::userOnly) {
        disableSaveMenu(false);
    } else if (userMode == usermodes::playbackOnly) {
        disableSaveMenu(false);
        services::appShell().setProgrammingModeEnabled(false);
    } else {
        disableSaveMenu(true);
    }
}

bool Main::changeUserMode(const QString& newMode) {
    if (!usermodes::confirmModeChange(newMode, passWord)) return false;
    passWord = usermodes::readPasswordRecord();
    userMode = newMode;
    if (userMode == usermodes::playbackOnly) {
        disableSaveMenu(false);
        services::appShell().playbackMode();
        services::appShell().setProgrammingModeEnabled(false);
    } else {
        disableSaveMenu(userMode != usermodes::userOnly);
        services::appShell().setProgrammingModeEnabled(true);
    }
    return true;
}

bool Main::changePassword() {
    const QString next = usermodes::changePassword(passWord);
    if (next.isEmpty()) return false;
    passWord = next;
    return true;
}

void Main::startArtNet() {
    try {
        // A failed start is reported by the node and leaves Art-Net off.
        services::dmxInterfaces().startArtNet();
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error setting up ArtNet Drivers: ") + errorText(e));
    }
}

void Main::stopArtnet() {
    try {
        services::dmxInterfaces().stopArtnet();
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error setting up ArtNet Drivers: ") + errorText(e));
    }
}
