/*
 * Takes the program's calls about button automation and hands them to the object that does the
 * work: the multi buttons, auto-pilot and timer check held here, or the windows and the web remote
 * reached through their own instances. Multi-button, auto-pilot and timer calls pass screen()
 * along, so a lent screen replaces the program's window for them. The auto-pilot's step timer and
 * the shortcut store are made on first use. Several calls ask exists() before instance(), so that
 * a mere query does not bring a window into being.
 */
#include "buttons/AutomationService.h"

#include "buttons/ButtonScreenModel.h"
#include "buttons/ButtonWizards.h"
#include "buttons/KeyboardShortcuts.h"
#include "buttons/MasterShortcuts.h"
#include "buttons/WebRemote.h"
#include "buttons/frmAssignKeyboardShortcut.h"
#include "buttons/frmSequenceShortcuts.h"
#include "core/services/Scheduler.h"
#include "platform/Files.h"
#include "platform/Timer.h"

#include <QFileInfo>
#include <QPushButton>

namespace buttons {

AutomationService& AutomationService::service() {
    static AutomationService instance;
    return instance;
}

ButtonScreenModel& AutomationService::screen() {
    return screen_ ? *screen_ : frmSequenceShortcuts::instance().model();
}

// ---- list buttons and button timers ----

void AutomationService::executeMulti(const QString& page, const QString& button, bool on) {
    (void)page; // the press is always on the screen's current page
    multi_.execute(screen(), button, on);
}

AutoPilot& AutomationService::autoPilot() {
    // The timer and the hooks are set up together, once, before the auto-pilot is handed out.
    // Calls that may start stepping therefore go through autoPilot() and not through the member.
    if (!stepTimer_) {
        stepTimer_ = std::make_unique<platform::Timer>();
        stepTimer_->setInterval(250);
        // The screen is looked up at each tick, so a screen lent or taken back between ticks is
        // followed.
        stepTimer_->onTick = [this] { autoPilot_.tick(screen()); };
        autoPilot_.clock = [] { return platform::nowMsF(); };
        autoPilot_.timer = [this](bool on, int interval) {
            // The interval is settled before the timer is switched. At 250, a call with (true,
            // 250) just enables it, while (true, 100) sets 100 first and then enables.
            if (stepTimer_->interval() != interval) stepTimer_->setInterval(interval);
            stepTimer_->setEnabled(on);
        };
        autoPilot_.interval = [this](int interval) { stepTimer_->setInterval(interval); };
    }
    return autoPilot_;
}

void AutomationService::autoPilotPressed(const QString& page, const QString& button, bool on) {
    (void)page;
    autoPilot().pressed(screen(), button, on);
}

void AutomationService::resetShow() {
    // Uses the member directly, so that a reset does not create the step timer when no auto-pilot
    // has run yet.
    autoPilot_.reset();
    // The screen forgets its stepping auto-pilot too; a screen not made yet
    // has none to forget.
    if (screen_ || frmSequenceShortcuts::exists()) screen().runningAutoPilot.clear();
    // Fresh objects replace the old ones, so nothing they held from the previous show is carried
    // on.
    multi_ = MultiButtons();
    timerCheck_ = TimerCheck();
}

void AutomationService::recordButtonPress(const QString& page, const QString& button, bool stack) {
    autoPilot_.record(page, button, stack);
}

void AutomationService::showMultiWizard(const QString& mode) {
    frmMultiWizard& w = frmMultiWizard::instance();
    w.close();
    // The mode is set while the window is closed, so open() comes up with the new one even if the
    // wizard was already showing another.
    w.setWizardMode(mode);
    w.open();
}

void AutomationService::recieveBeat() {
    autoPilot().recieveBeat(screen());
}

void AutomationService::startMultiButton(const QString& file) {
    multi_.startFromFile(screen(), file);
}

void AutomationService::timelinePressed(const QString& page, const QString& button, bool on) {
    const QString name = validName(button);
    if (name.isEmpty()) return;
    const QString file =
        platform::findCaseInsensitive(pageFolder(page) + QLatin1Char('/') + name + QStringLiteral(".ZSC"));
    // The path goes to the scheduler without a check that the file is there, so a schedule can
    // still be stopped after its file is gone. Starting does need the file.
    if (!on) {
        // Off stops the button's own schedule, not one started elsewhere.
        services::scheduler().stopScheduleFile(file);
        return;
    }
    if (QFileInfo(file).isFile()) services::scheduler().startSchedule(file);
}

void AutomationService::checkTimers() {
    if (!screen_) {
        // Timers press on the screen only once it exists.
        if (!frmSequenceShortcuts::exists()) return;
        // Runs at every check, not just the first, so Form_Load must bear repeated calls. A lent
        // screen skips this branch altogether.
        frmSequenceShortcuts::instance().Form_Load();
    }
    timerCheck_.check(screen(), platform::currentDateTime());
}

// ---------------------------------------------------------------- the web remote

void AutomationService::stopServer() {
    // This service keeps no server state of its own; the remote's calls and queries all go to the
    // one WebRemote instance.
    WebRemote::instance().stopServer();
}

void AutomationService::updateWebInterface() {
    WebRemote::instance().updateWebInterface();
}

void AutomationService::startServer(int port) {
    WebRemote::instance().startServer(port);
}

bool AutomationService::serverRunning() {
    return WebRemote::instance().running();
}

QString AutomationService::serverAddress() {
    return WebRemote::instance().address();
}

int AutomationService::serverPort() {
    return WebRemote::instance().port();
}

QString AutomationService::serverAccessUrl() {
    return WebRemote::instance().accessUrl();
}

void AutomationService::setWebButtonState(const QString& buttonId, const QString& pageId,
                                          const QString& word) {
    WebRemote::instance().setWebButtonState(buttonId, pageId, word);
}

// ---- keyboard and MIDI shortcuts, master shortcuts ----

KeyboardShortcuts& AutomationService::shortcuts() {
    frmSequenceShortcuts& screen = frmSequenceShortcuts::instance();
    screen.Form_Load();
    // The store is made once, over the window's own model, and outlives page changes. Form_Load
    // runs before it on every call, so the model is loaded by the time a key is looked up.
    if (!shortcuts_) {
        shortcuts_ = std::make_unique<KeyboardShortcuts>(screen.model());
        shortcuts_->scrollPageButtons = [](bool later) {
            frmSequenceShortcuts& w = frmSequenceShortcuts::instance();
            (later ? w.cmdPageRight : w.cmdPageLeft)->click();
        };
    }
    return *shortcuts_;
}

void AutomationService::shortcutsKeyDown(int keyCode, int shift) {
    shortcuts().keyDown(keyCode, shift);
}

void AutomationService::shortcutsKeyUp(int keyCode, int shift) {
    shortcuts().keyUp(keyCode, shift);
}

bool AutomationService::shortcutKeyBound(int keyCode) {
    // Before the screen exists no page is open, so no key is bound.
    return frmSequenceShortcuts::exists() && shortcuts().bound(keyCode);
}

bool AutomationService::assignDialogVisible() {
    return frmAssignKeyboardShortcut::exists() && frmAssignKeyboardShortcut::instance().isVisible();
}

void AutomationService::assignRecieveMidi(QString& note, QString& channel, QString& velocity) {
    // Without the dialog the three values stay as the caller passed them; they are references, so
    // the dialog is able to change them.
    if (frmAssignKeyboardShortcut::exists())
        frmAssignKeyboardShortcut::instance().recieveMidi(note, channel, velocity);
}

void AutomationService::assignMidiTarget(const QString& target) {
    ButtonScreenModel& m = frmSequenceShortcuts::instance().model();
    // The model is held by reference, so the page and shortcut read below are those in force after
    // loading.
    frmSequenceShortcuts::instance().Form_Load();
    frmAssignKeyboardShortcut::Parameters p;
    p.theShortcutName = target;
    p.theCurrentPage = m.currentPage;
    p.theCurrentShortcut = m.getMyKeyboardShortcut(0, target);
    p.theMyMode = QStringLiteral("midi");
    frmAssignKeyboardShortcut::open(p, true);
}

// The master shortcut window is built the first time something needs it;
// until then no button shows a run state to refresh.
void AutomationService::masterShortcutsCheck(const QString& sequence) {
    if (MasterShortcuts::exists()) MasterShortcuts::instance().checkActivePlaybacks(sequence);
}

int AutomationService::masterShortcutFor(const QString& file) {
    return MasterShortcuts::instance().buttonFor(file);
}

void AutomationService::pressMasterShortcut(int button) {
    MasterShortcuts::instance().ShortcutCommand_MouseDown(button, 1, 0, MasterShortcuts::pressedByEvent, 0);
}

} // namespace buttons
