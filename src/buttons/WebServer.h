#pragma once
// The HTTP remote's server: one listening socket and its clients on the GUI
// loop, the CGI paths GETDATA, BUTTONCLICK, FIXTURECOLOR and HELLO, and the
// static files of the Web folder. It is closed by default in every way the
// network could reach it: bound to the address given (normally loopback),
// every CGI request must carry the access token, the Host header must name
// the server, and each client is bounded in header size, count and idle
// time and is closed after its one reply. Nothing here opens a dialog.
// Whatever a request puts into app.log has its control characters escaped,
// and refusals are logged at most once a minute per kind, with a count, so
// a stranger can neither forge nor grow the log.
#include "buttons/WebModel.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace buttons {

struct WebServerSettings {
    QHostAddress bindAddress = QHostAddress::LocalHost;
    quint16 port = 8080;      // 0: any free port
    QStringList allowedHosts; // further names the Host header may carry
    QString token;            // required on every CGI request
    QString rootFolder;       // the Web folder
};

// What a CGI action answers: 200 with the listing, or a refusal.
struct WebResult {
    int status = 200;
    QString message; // said to the client: no internals
};

class WebServer : public QObject {
    Q_OBJECT
  public:
    WebServer();
    ~WebServer() override;

    // Limits of one client; a client over one is closed, the server goes on.
    int maxHeaderBytes = 8192;
    int maxClients = 16;
    int idleTimeoutMs = 15000;
    qint64 maxFileBytes = 4 * 1024 * 1024;
    // Refusals of one kind after the first are counted and logged once per
    // this interval.
    static constexpr int refusalLogIntervalMs = 60000;

    // Starting while running stops the old listener first. False (with the
    // reason in *error) when the address cannot be bound.
    bool start(const WebServerSettings& settings, QString* error = nullptr);
    void stop();
    bool running() const;
    QString address() const;
    int port() const;
    int clientCount() const { return int(clients_.size()); }

    WebModel& model() { return model_; }

    // The button screen's handlers of a press and of a colour request.
    std::function<WebResult(const QString& pageId, const QString& buttonId, const QString& action)>
        buttonPressed;
    std::function<WebResult(const QString& fixtures, const QString& cancel, const QString& colour)>
        fixtureColor;

    // The whole reply to one request head. localHost is the address the
    // client reached, which the Host header may name.
    QByteArray processRequest(const QByteArray& head, const QString& localHost);

    // The decoding of the request target: "+" is a blank, "%hh" a byte.
    static QByteArray urlDecode(const QByteArray& text);

    // Text from a request made fit for one log line: control characters and
    // the backslash written as escapes.
    static QString logSafe(const QString& text);

  private:
    struct Client;
    enum RefusalKind { OtherHost, NoToken, RefusalKinds };
    struct RefusalLog;
    void noteRefusal(RefusalKind kind);
    void flushRefusals(RefusalKind kind);
    void onNewConnection();
    void onReadyRead(QTcpSocket* s);
    void dropClient(QTcpSocket* s);
    QByteArray serveCgi(const QString& path, const std::map<QString, QString>& query, const QByteArray& head);
    QByteArray serveFile(const QString& path);
    bool hostAllowed(const QByteArray& head, const QString& localHost) const;

    WebServerSettings settings_;
    std::unique_ptr<QTcpServer> listener_;
    std::map<QTcpSocket*, std::unique_ptr<Client>> clients_;
    quint64 acceptedCount_ = 0;
    std::array<std::unique_ptr<RefusalLog>, RefusalKinds> refusals_;
    WebModel model_;
};

// One reply: the status line, Date, Server, Content-Length (bytes),
// Content-Type, nosniff, Expires, Cache-control and Connection: close.
QByteArray webReply(int status, const QByteArray& contentType, const QByteArray& body, int expiryMinutes);

} // namespace buttons
