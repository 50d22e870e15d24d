#include "buttons/AutomationService.h"

#include "buttons/WebRemote.h"
#include "buttons/KeyboardShortcuts.h"
#include "buttons/MasterShortcuts.h"
#include "buttons/frmAssignKeyboardShortcut.h"
#include "buttons/frmSequenceShortcuts.h"

#include <QPushButton>

namespace buttons {

AutomationService& AutomationService::service() {
    static AutomationService instance;
    return instance;
}

// ---------------------------------------------------------------- the web remote

void AutomationService::stopServer() {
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
    if (frmAssignKeyboardShortcut::exists())
        frmAssignKeyboardShortcut::instance().recieveMidi(note, channel, velocity);
}

void AutomationService::assignMidiTarget(const QString& target) {
    ButtonScreenModel& m = frmSequenceShortcuts::instance().model();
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
