#include "buttons/AutomationService.h"

#include "buttons/WebRemote.h"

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

} // namespace buttons
