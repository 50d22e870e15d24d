#pragma once
// The button screen's automation and its web remote, as one service: the
// keyboard and MIDI shortcuts with the master shortcuts, the list buttons
// (multi, auto-pilot, timeline) with the button timers, and the HTTP remote.
#include "buttons/AutoPilot.h"
#include "buttons/ButtonTimers.h"
#include "buttons/MultiButtons.h"
#include "core/services/ButtonAutomation.h"

#include <memory>

namespace platform {
class Timer;
}

namespace buttons {

class ButtonScreenModel;
class KeyboardShortcuts;

class AutomationService : public services::ButtonAutomation {
  public:
    static AutomationService& service();
    // The button screen the automation presses on: the program's screen
    // unless a test lends its own for its duration.
    ButtonScreenModel& screen();
    void useScreen(ButtonScreenModel* screen) { screen_ = screen; }

    // ---- keyboard and MIDI shortcuts, master shortcuts ----
    void shortcutsKeyDown(int keyCode, int shift) override;
    void shortcutsKeyUp(int keyCode, int shift) override;
    bool shortcutKeyBound(int keyCode) override;
    bool assignDialogVisible() override;
    void assignRecieveMidi(QString& note, QString& channel, QString& velocity) override;
    void assignMidiTarget(const QString& target) override;
    void masterShortcutsCheck(const QString& sequence) override;
    int masterShortcutFor(const QString& file) override;
    void pressMasterShortcut(int button) override;
    // The key and note store of the button screen's current page.
    KeyboardShortcuts& shortcuts();

    // ---- list buttons and button timers ----
    void executeMulti(const QString& page, const QString& button, bool on) override;
    void autoPilotPressed(const QString& page, const QString& button, bool on) override;
    void timelinePressed(const QString& page, const QString& button, bool on) override;
    void checkTimers() override;
    void recieveBeat() override;
    void showMultiWizard(const QString& mode) override;
    void recordButtonPress(const QString& page, const QString& button, bool stack) override;
    void resetShow() override;
    // The scheduler's start of a multi button by its file.
    void startMultiButton(const QString& file);
    MultiButtons& multi() { return multi_; }
    AutoPilot& autoPilot();
    // The auto-pilot's step timer (nullptr before the first auto-pilot).
    const platform::Timer* autoPilotTimer() const { return stepTimer_.get(); }

    // ---- the web remote ----
    void stopServer() override;
    void updateWebInterface() override;
    void startServer(int port) override;
    bool serverRunning() override;
    QString serverAddress() override;
    int serverPort() override;
    QString serverAccessUrl() override;
    void setWebButtonState(const QString& buttonId, const QString& pageId, const QString& word) override;

  private:
    std::unique_ptr<KeyboardShortcuts> shortcuts_;
    ButtonScreenModel* screen_ = nullptr;
    MultiButtons multi_;
    AutoPilot autoPilot_;
    TimerCheck timerCheck_;
    // The auto-pilot's own step timer (the new-button prompt flashes on
    // the window's timer), made on first use.
    std::unique_ptr<platform::Timer> stepTimer_;
};

} // namespace buttons
