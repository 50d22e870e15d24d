#pragma once
// The web remote as the console runs it: its settings in zlc.ini
// ([Webserver] Enabled, Port, BindAddress, AllowedHosts), the access token
// in the user's own store, the server object (absent while stopped) with
// its model of pages and buttons, and the presses and colours it hands to
// the button screen and the programmer.
#include "buttons/WebServer.h"

#include <QString>
#include <memory>

namespace buttons {

class WebRemote {
  public:
    static WebRemote& instance();

    // Port 0 takes it from the settings and then starts nothing while the
    // server is not enabled. A running server is stopped first.
    void startServer(int port);
    void stopServer();
    bool running() const;
    QString address() const;
    int port() const;
    // http://address:port/?token=..., empty while stopped.
    QString accessUrl() const;
    // Rebuilds the model (only while enabled; starts the server if none).
    void updateWebInterface();
    void setWebButtonState(const QString& buttonId, const QString& pageId, const QString& word);

    // The server while it runs, else null.
    WebServer* server() { return server_.get(); }

    // What the server does with a press and a colour request.
    WebResult buttonPressed(const QString& pageId, const QString& buttonId);
    WebResult fixtureColor(const QString& fixtures, const QString& cancel, const QString& colour);

  private:
    std::unique_ptr<WebServer> server_;
};

// [Webserver] Enabled reads true: the Port setting, else 0.
int webServerMode();
// The install's access token; made (and stored) on the first call with
// create set.
QString webAccessToken(bool create);
// The page files beside the program copied into the program folder's Web
// folder where they are missing; the operator's own files stay.
void provideWebPage(const QString& webFolder);

} // namespace buttons
