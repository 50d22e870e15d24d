#pragma once
// Services of the button automation and remote control: the button screen's
// keyboard and MIDI shortcuts, the master shortcuts, the button timers and the
// web remote.
#include "core/Services.h"

#include <QString>
#include <optional>

namespace services {

class AbsentButtonAutomation;

class ButtonAutomation {
  public:
    using Absent = AbsentButtonAutomation;
    static constexpr const char* serviceName = "button automation and remote control";
    virtual ~ButtonAutomation() = default;

    // frmSequenceShortcuts.Form_KeyDown and Form_KeyUp.
    virtual void shortcutsKeyDown(int keyCode, int shift) = 0;
    virtual void shortcutsKeyUp(int keyCode, int shift) = 0;
    // The key presses a button or opens a page of the button screen's
    // current page, so the console's own key commands leave it alone.
    virtual bool shortcutKeyBound(int keyCode) = 0;
    // The web remote.
    virtual void stopServer() = 0;
    virtual void updateWebInterface() = 0;
    // StartServer: port 0 takes the port from the settings (and starts
    // nothing while the server is not enabled there).
    virtual void startServer(int port) = 0;
    virtual bool serverRunning() = 0;
    // getIP and getPort, for the preferences: the bound address and port.
    virtual QString serverAddress() = 0;
    virtual int serverPort() = 0;
    // setWebButtonState: the remote's on flag of a button follows its new
    // state word (ids as the remote numbers them).
    virtual void setWebButtonState(const QString& buttonId, const QString& pageId, const QString& word) = 0;
    // The address the operator opens in a browser, with its access token.
    virtual QString serverAccessUrl() = 0;

    // The master shortcut window (Shortcuts): marks its buttons by whether
    // their sequence runs (checkActivePlaybacks).
    virtual void masterShortcutsCheck(const QString& sequence) = 0;
    // The lowest master shortcut button holding the file (0: none).
    virtual int masterShortcutFor(const QString& file) = 0;
    // Shortcuts.ShortcutCommand_MouseDown.
    virtual void pressMasterShortcut(int button) = 0;
    // The MIDI shortcut assignment dialog: offered every message while it is
    // visible; it may change the texts the later handlers see.
    virtual bool assignDialogVisible() = 0;
    virtual void assignRecieveMidi(QString& note, QString& channel, QString& velocity) = 0;
    // Opens the dialog in MIDI mode for a control of the group submaster
    // page ("Sub,2", "GO,1" ...), on the button screen's current page.
    virtual void assignMidiTarget(const QString& target) = 0;
    // The button screen's presses of list buttons on its current page: a
    // multi button's members start or are released, an auto-pilot or a
    // timeline button starts or stops.
    virtual void executeMulti(const QString& page, const QString& button, bool on) = 0;
    virtual void autoPilotPressed(const QString& page, const QString& button, bool on) = 0;
    virtual void timelinePressed(const QString& page, const QString& button, bool on) = 0;
    // A sequence button pressed on the screen (stacked or releasing), for a
    // new auto-pilot that collects the buttons in the order pressed.
    virtual void recordButtonPress(const QString& page, const QString& button, bool stack) = 0;
    // The multi button wizard; a non-empty mode saves every visible
    // playback as the multi's members instead of the running buttons.
    virtual void showMultiWizard(const QString& mode) = 0;
    // One beat of the beat detector, for the stepping auto-pilot.
    virtual void recieveBeat() = 0;
    // ---- polled by the master tick ----
    // The button timers (every 26th tick).
    virtual void checkTimers() = 0;
    // ---- the program's reset (core/ShowReset.h) ----
    // The auto-pilot off and unloaded with its step timer stopped, no multi
    // button running, the button timers and the current page's shortcuts
    // forgotten: what a show loaded or made anew starts from.
    virtual void resetShow() = 0;
};

// The button automation and remote control absent: what the console answers before installAllSeams()
// and in tests that start below the windows.
class AbsentButtonAutomation : public ButtonAutomation {
  public:
    void resetShow() override {}
    void shortcutsKeyDown(int keyCode, int shift) override {
        (void)keyCode;
        (void)shift;
    }
    void shortcutsKeyUp(int keyCode, int shift) override {
        (void)keyCode;
        (void)shift;
    }
    bool shortcutKeyBound(int keyCode) override {
        (void)keyCode;
        return false;
    }
    void stopServer() override {}
    void updateWebInterface() override {}
    void startServer(int port) override { (void)port; }
    bool serverRunning() override { return false; }
    QString serverAddress() override { return {}; }
    int serverPort() override { return 0; }
    void setWebButtonState(const QString& buttonId, const QString& pageId, const QString& word) override {
        (void)buttonId, (void)pageId, (void)word;
    }
    QString serverAccessUrl() override { return {}; }
    void masterShortcutsCheck(const QString& sequence) override { (void)sequence; }
    int masterShortcutFor(const QString& file) override {
        (void)file;
        return 0;
    }
    void pressMasterShortcut(int button) override { (void)button; }
    bool assignDialogVisible() override { return false; }
    void assignRecieveMidi(QString& note, QString& channel, QString& velocity) override {
        (void)note, (void)channel, (void)velocity;
    }
    void assignMidiTarget(const QString& target) override { (void)target; }
    void executeMulti(const QString& page, const QString& button, bool on) override {
        (void)page, (void)button, (void)on;
    }
    void autoPilotPressed(const QString& page, const QString& button, bool on) override {
        (void)page, (void)button, (void)on;
    }
    void timelinePressed(const QString& page, const QString& button, bool on) override {
        (void)page, (void)button, (void)on;
    }
    void recordButtonPress(const QString& page, const QString& button, bool stack) override {
        (void)page, (void)button, (void)stack;
    }
    void showMultiWizard(const QString& mode) override { (void)mode; }
    void recieveBeat() override {}
    void checkTimers() override {}
};

inline ButtonAutomation& buttonAutomation() {
    return get<ButtonAutomation>();
}

} // namespace services
