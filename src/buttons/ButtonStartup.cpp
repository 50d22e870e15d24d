// The start-up restore of the button screen's states.
#include "buttons/ButtonScreenModel.h"

#include "buttons/ButtonFiles.h"

#include "core/AppLog.h"
#include "core/ErrorReport.h"
#include "core/Host.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/ButtonAutomation.h"
#include "platform/ProgramFolder.h"

namespace buttons {

namespace {

// A press at the button's left edge, below both hot zones' rows: an
// ordinary release press, for the one start-up button.
constexpr double startPressY = 700;

} // namespace

void ButtonScreenModel::startUpSequencesFromIniFile() {
    // The buttons' states cannot be read: none is restored, and the file
    // keeps the states of every button (no press writes over it).
    reportUnreadableSettings(statusFile());
    try {
        const QString autoStart = miscGlobalFunctions::readIniValue(
            platform::inProgramFolder(QStringLiteral("zlc.ini")), QStringLiteral("AutoStart"),
            QStringLiteral("Button"), QString());
        bool started = false;
        if (!autoStart.isEmpty()) {
            startupRestoreActive = true;
            const QString pageName = miscGlobalFunctions::getField(autoStart, 1, QStringLiteral(","));
            const QString buttonName = miscGlobalFunctions::getField(autoStart, 2, QStringLiteral(","));
            for (size_t j = 1; j < pages.size() && !started; ++j) {
                if (pages[j].name != pageName) continue;
                openPage(int(j));
                for (int i = 1; i <= currentPageButtonCount; ++i)
                    if (buttons[size_t(i)].name == buttonName) {
                        pressSequenceButton(i, 1, 0, 0, startPressY, false);
                        started = true;
                        break;
                    }
            }
        }
        if (!started) {
            for (size_t k = 1; k < pages.size(); ++k) {
                startupRestoreActive = true;
                openPage(int(k));
                for (int l = 1; l <= currentPageButtonCount; ++l) {
                    const QString name = buttons[size_t(l)].name;
                    const QString state = readButtonState(name, currentPage);
                    if (state == QLatin1String("on")) {
                        if (buttons[size_t(l)].tag != QLatin1String("on")) restorePress(l);
                        const int p = returnButtonPlayback(name);
                        if (readLockState(name) && p > 0 && !isButtonLocked(l)) {
                            // As a press in the lock zone locks it.
                            port_.setPriority(p, 10, true);
                            setButtonPicture(l);
                            buttons[size_t(l)].fading = false;
                            buttonChanged(l);
                            writeLockState(name, true);
                        }
                    } else if (state == QLatin1String("multi on")) {
                        // A second run (the web server switched on) must not
                        // press a running multi off.
                        if (buttons[size_t(l)].tag != QLatin1String("multi on")) restorePress(l);
                    }
                }
            }
        }
        services::buttonAutomation().updateWebInterface();
    } catch (const std::exception& e) {
        host::msgBox(QStringLiteral("StartupSequence: ") + errorText(e));
    }
    startupRestoreActive = false;
}

void ButtonScreenModel::restorePress(int index) {
    // Every button saved as running was running beside the others, so none
    // of them releases another: each comes back stacked, as a Shift press
    // stacks, but without its crossfade from the look before.
    try {
        Button& b = buttons[size_t(index)];
        selectedButtonName = b.name;
        selectedButtonIndex = index;
        pageMode = QStringLiteral("Stack");
        theCurrentY = 501;
        if (b.tag == QLatin1String("on") || b.tag == QLatin1String("off"))
            toggleSequenceButton(index, 1, 0, false);
        else
            pressListButton(index);
    } catch (const platform::Error& e) {
        report(QStringLiteral(" Error in Sequence Button Event. Error Description:") + errorText(e) +
                   QStringLiteral(" Error Number:") + QString::number(e.number()),
               false);
    }
}

} // namespace buttons
