#pragma once
// Services of the button automation and remote control: the button screen's
// keyboard and MIDI shortcuts, the master shortcuts, the button timers and the
// web remote.
#include "core/Services.h"

#include <QString>
#include <optional>

namespace services {

class ButtonAutomation {
  public:
    static constexpr const char* serviceName = "button automation and remote control";
    virtual ~ButtonAutomation() = default;

    // frmSequenceShortcuts.Form_KeyDown and Form_KeyUp.
    virtual void shortcutsKeyDown(int keyCode, int shift) {
        (void)keyCode;
        (void)shift;
        absent(serviceName);
    }
    virtual void shortcutsKeyUp(int keyCode, int shift) {
        (void)keyCode;
        (void)shift;
        absent(serviceName);
    }
    // The key presses a button or opens a page of the button screen's
    // current page, so the console's own key commands leave it alone.
    virtual bool shortcutKeyBound(int keyCode) {
        (void)keyCode;
        absent(serviceName);
        return false;
    }
    // The web remote.
    virtual void stopServer() { absent(serviceName); }
    virtual void updateWebInterface() { absent(serviceName); }
    // StartServer: port 0 takes the port from the settings (and starts
    // nothing while the server is not enabled there).
    virtual void startServer(int port) {
        (void)port;
        absent(serviceName);
    }
    virtual bool serverRunning() {
        absent(serviceName);
        return false;
    }
    // getIP and getPort, for the preferences: the bound address and port.
    virtual QString serverAddress() {
        absent(serviceName);
        return {};
    }
    virtual int serverPort() {
        absent(serviceName);
        return 0;
    }
    // setWebButtonState: the remote's on flag of a button follows its new
    // state word (ids as the remote numbers them).
    virtual void setWebButtonState(const QString& buttonId, const QString& pageId, const QString& word) {
        (void)buttonId, (void)pageId, (void)word;
        absent(serviceName);
    }
    // The address the operator opens in a browser, with its access token.
    virtual QString serverAccessUrl() {
        absent(serviceName);
        return {};
    }

    // The master shortcut window (Shortcuts): marks its buttons by whether
    // their sequence runs (checkActivePlaybacks).
    virtual void masterShortcutsCheck(const QString& sequence) {
        (void)sequence;
        absent(serviceName);
    }
    // The lowest master shortcut button holding the file (0: none).
    virtual int masterShortcutFor(const QString& file) {
        (void)file;
        absent(serviceName);
        return 0;
    }
    // Shortcuts.ShortcutCommand_MouseDown.
    virtual void pressMasterShortcut(int button) {
        (void)button;
        absent(serviceName);
    }
    // The MIDI shortcut assignment dialog: offered every message while it is
    // visible; it may change the texts the later handlers see.
    virtual bool assignDialogVisible() {
        absent(serviceName);
        return false;
    }
    virtual void assignRecieveMidi(QString& note, QString& channel, QString& velocity) {
        (void)note, (void)channel, (void)velocity;
        absent(serviceName);
    }
    // Opens the dialog in MIDI mode for a control of the group submaster
    // page ("Sub,2", "GO,1" ...), on the button screen's current page.
    virtual void assignMidiTarget(const QString& target) {
        (void)target;
        absent(serviceName);
    }
    // The button screen's presses of list buttons on its current page: a
    // multi button's members start or are released, an auto-pilot or a
    // timeline button starts or stops.
    virtual void executeMulti(const QString& page, const QString& button, bool on) {
        (void)page, (void)button, (void)on;
        absent(serviceName);
    }
    virtual void autoPilotPressed(const QString& page, const QString& button, bool on) {
        (void)page, (void)button, (void)on;
        absent(serviceName);
    }
    virtual void timelinePressed(const QString& page, const QString& button, bool on) {
        (void)page, (void)button, (void)on;
        absent(serviceName);
    }
    // A sequence button pressed on the screen (stacked or releasing), for a
    // new auto-pilot that collects the buttons in the order pressed.
    virtual void recordButtonPress(const QString& page, const QString& button, bool stack) {
        (void)page, (void)button, (void)stack;
        absent(serviceName);
    }
    // The multi button wizard; a non-empty mode saves every visible
    // playback as the multi's members instead of the running buttons.
    virtual void showMultiWizard(const QString& mode) {
        (void)mode;
        absent(serviceName);
    }
    // One beat of the beat detector, for the stepping auto-pilot.
    virtual void recieveBeat() { absent(serviceName); }
    // ---- polled by the master tick ----
    // The button timers (every 26th tick).
    virtual void checkTimers() { absent(serviceName); }
};

inline ButtonAutomation& buttonAutomation() {
    return get<ButtonAutomation>();
}

} // namespace services
