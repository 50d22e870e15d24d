// The console's shutdown: the close-program operation and the console
// window's unload handlers.
#include "core/AppLog.h"
#include "core/ErrorReport.h"
#include "core/Main.h"
#include "core/ShowIO.h"
#include "core/UserModes.h"
#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/DmxInterfaces.h"
#include "core/services/PlaybackFrame.h"
#include "platform/DialogScript.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/TerminationSignals.h"
#include "platform/Timer.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

using namespace ZLC1;

namespace {
std::unique_ptr<platform::TerminationSignals>& terminationSignals() {
    static std::unique_ptr<platform::TerminationSignals> s;
    return s;
}
} // namespace

namespace {
// Once the end is asked for during start-up, no question of the start-up
// waits for an answer any more.
std::unique_ptr<platform::UnattendedDialogs>& startupUnattended() {
    static std::unique_ptr<platform::UnattendedDialogs> u;
    return u;
}

// The shutdown on a signal runs once, however many ways it is reached.
bool& signalShutdownRan() {
    static bool ran = false;
    return ran;
}

void endRequestedDuringStartup(int signal) {
    writeAppLog(QStringLiteral("The console was asked to end (") +
                platform::TerminationSignals::name(signal) +
                QStringLiteral(") while it was starting: the start-up ends without questions"));
    if (!startupUnattended())
        startupUnattended() = std::make_unique<platform::UnattendedDialogs>([](const QString& prompt) {
            writeAppLog(QStringLiteral("Start-up: not asked, left as it was: ") + prompt);
        });
    platform::dismissOpenDialogs();
}
} // namespace

void Main::catchTerminationSignals(bool on) {
    terminationSignals().reset();
    startupUnattended().reset();
    signalShutdownRan() = false;
    if (on)
        terminationSignals() = std::make_unique<platform::TerminationSignals>([](int signal) {
            if (Main::startingUp)
                endRequestedDuringStartup(signal);
            else
                Main::instance().closeProgramOnSignal(platform::TerminationSignals::name(signal));
        });
}

QStringList Main::keepUnsavedChanges() {
    QStringList kept;
    // One stamp for both files, so the show and its sequence read as a pair.
    const QString unsaved = QStringLiteral(" unsaved ") +
                            platform::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    const QString folder = showio::backupFolder();
    if (showChanged) {
        QString stem = libParsePath::parsePath(showFileName, 4);
        if (stem.trimmed().isEmpty() || !platform::isSafeName(stem)) stem = QStringLiteral("Show");
        const QString file =
            folder + QStringLiteral("/Configurations/") + stem + unsaved + QStringLiteral(".ZCF");
        try {
            showio::writeShowCopy(file);
            kept << file;
        } catch (const std::exception& e) {
            writeAppLog(QStringLiteral("The show's unsaved changes could not be kept: ") + errorText(e));
        }
    }
    if (sequenceChanged) {
        QString stem =
            QFileInfo(services::playbackFrame().sequenceFileOf(currentPlayback)).completeBaseName();
        if (stem.trimmed().isEmpty() || !platform::isSafeName(stem)) stem = QStringLiteral("Sequence");
        const QString file = folder + QStringLiteral("/Sequences/") + stem + unsaved + QStringLiteral(".ZSQ");
        try {
            if (!QDir().mkpath(QFileInfo(file).absolutePath()))
                platform::raise(platform::ErrPathFileAccess, QStringLiteral("Cannot create folder ") + file);
            if (services::playbackFrame().saveSequenceCopy(currentPlayback, file)) kept << file;
        } catch (const std::exception& e) {
            writeAppLog(QStringLiteral("The sequence's unsaved changes could not be kept: ") + errorText(e));
        }
    }
    for (const QString& file : kept)
        writeAppLog(QStringLiteral("Unsaved changes kept in ") + file);
    return kept;
}

void Main::closeProgramOnSignal(const QString& signalName) {
    if (signalShutdownRan()) return;
    signalShutdownRan() = true;
    writeAppLog(QStringLiteral("The console was asked to end (") + signalName +
                QStringLiteral("): it closes as the Close button does, without questions"));
    // Nobody may be there to answer: what a window would ask on its way out
    // is answered by leaving things as they are, and logged.
    platform::UnattendedDialogs unattended([](const QString& prompt) {
        writeAppLog(QStringLiteral("Shutdown: not asked, left as it was: ") + prompt);
    });
    const int failedWrites = platform::iniWriteFailures();
    // The operator's unsaved work first: a second request may end the
    // process as soon as it is kept, and nothing else here is worth as much.
    // The modes that are not asked to save have nothing to keep.
    if (userMode != usermodes::programmerUser) {
        showChanged = false;
        sequenceChanged = false;
    }
    if (showChanged || sequenceChanged) keepUnsavedChanges();
    platform::TerminationSignals::workKept();
    // Each step on its own, so one that fails does not keep the others from running.
    try {
        miscGlobalFunctions::writeIniValue(miscGlobalFunctions::settingsFile(), QStringLiteral("Interface"),
                                           QStringLiteral("On"),
                                           DMXDongle ? QStringLiteral("7") : QStringLiteral("0"));
    } catch (const std::exception& e) {
        writeAppLog(QStringLiteral("Shutdown: ") + errorText(e));
    }
    try {
        storeConsolePosition();
    } catch (const std::exception& e) {
        writeAppLog(QStringLiteral("Shutdown: ") + errorText(e));
    }
    try {
        miscGlobalFunctions::unloadOtherForms(objectName());
        Form_QueryUnload();
    } catch (const std::exception& e) {
        writeAppLog(QStringLiteral("Shutdown: ") + errorText(e));
    }
    // Whoever sent the signal learns from the exit status that a settings
    // file kept its old text.
    platform::iniFlushPending();
    const bool settingsLost = platform::iniWriteFailures() != failedWrites;
    if (settingsLost)
        writeAppLog(QStringLiteral("Shutdown: some settings could not be written and were lost"));
    endTheProgram(settingsLost ? 1 : 0);
}

void Main::closeProgram(bool click, const QString& startNew) {
    (void)click; // every caller passes true
    try {
        miscGlobalFunctions::writeIniValue(miscGlobalFunctions::settingsFile(), QStringLiteral("Interface"),
                                           QStringLiteral("On"),
                                           DMXDongle ? QStringLiteral("7") : QStringLiteral("0"));
        if (userMode != usermodes::programmerUser) {
            showChanged = false;
            sequenceChanged = false;
        }
        if (showChanged) {
            int a =
                platform::msgBox(QStringLiteral("Changes were made, Do you want to save changes"),
                                 platform::vbYesNoCancel, QStringLiteral("Save Show/Configuration File?"));
            if (a == platform::vbYes) {
                saveConfiguration(false, false, false);
                showChanged = false;
                sequenceChanged = false;
            } else if (a == platform::vbNo) {
                showChanged = false;
                sequenceChanged = false;
            }
        }
        if (sequenceChanged) {
            int a = platform::msgBox(QStringLiteral("A Sequence was created, Do you want to save sequence?"),
                                     platform::vbYesNoCancel, QStringLiteral("Save File?"));
            if (a == platform::vbYes) {
                services::playbackFrame().saveTheSequence(currentPlayback, true);
                // A cancelled show question keeps the show's changes, and the
                // program running.
                sequenceChanged = false;
            } else if (a == platform::vbNo && !showChanged) {
                sequenceChanged = false;
            }
        }
        storeConsolePosition();
        if (startNew.isEmpty()) {
            if (!showChanged && !sequenceChanged) confirmAndQuit();
            return;
        }
        // A downloaded installer is never started from here: the operator
        // installs it. The program ends as it would for the update.
        platform::msgBox(QStringLiteral("Shutting Down the Program for software update"), platform::vbOKOnly);
        writeAppLog(QStringLiteral("Update installer not started by the console; install it yourself: ") +
                    startNew);
        Form_QueryUnload();
        miscGlobalFunctions::unloadOtherForms(QString());
        endTheProgram(0);
    } catch (const std::exception& e) {
        platform::msgBox(errorText(e));
    }
}

bool Main::confirmClose() {
    return platform::msgBox(
               QStringLiteral("Are you sure you want to quit program and stop all running sequences"),
               platform::vbYesNo) == platform::vbYes;
}

void Main::confirmAndQuit() {
    if (!confirmClose()) return;
    miscGlobalFunctions::unloadOtherForms(objectName());
    endTheProgram(0);
}

void Main::storeConsolePosition() {
    miscGlobalFunctions::saveOrRestoreFormPosition(*this, QStringLiteral("SET"));
}

void Main::Form_QueryUnload() {
    if (artNetEnabled) services::dmxInterfaces().stopArtnet();
    services::buttonAutomation().stopServer();
}
