#pragma once
// The button screen's automation and its web remote, as one service: the
// keyboard and MIDI shortcuts with the master shortcuts, the list buttons
// (multi, auto-pilot, timeline) with the button timers, and the HTTP remote.
#include "core/services/ButtonAutomation.h"

#include <memory>

namespace buttons {

class KeyboardShortcuts;

class AutomationService : public services::ButtonAutomation {
  public:
    static AutomationService& service();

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
};

} // namespace buttons
