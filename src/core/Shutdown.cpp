// The console's shutdown: the close-program operation and the console
// window's unload handlers.
#include "core/AppLog.h"
#include "core/ErrorReport.h"
#include "core/Main.h"
#include "core/UserModes.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/DmxInterfaces.h"
#include "core/services/PlaybackFrame.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"

using namespace ZLC1;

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
