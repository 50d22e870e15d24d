#pragma once
// The HTTP remote's server: one listening socket and its clients on a thread
// of their own, so a busy GUI thread never stalls a client; the CGI paths GETDATA, BUTTONCLICK, FIXTURECOLOR
// and HELLO, and the static files of the Web folder. It is closed by default in every way the network could
// reach it: bound to the address given (normally loopback), every CGI request must carry the access token,
// the Host header must name the server, and each client is bounded in header size, count and idle time and is
// closed after its one reply. Requests are parsed, checked and answered on the server thread: GETDATA from a
// snapshot of the web model that the GUI thread replaces when a button or page changes; a press or a colour
// is handed to the GUI thread and its answer awaited with a bound; a press
// is answered with the listing once the master tick after it has run.
// Nothing here opens a dialog. Whatever a request puts into app.log has its
// control characters escaped, and refusals are logged at most once a minute
// per kind, with a count, so a stranger can neither forge nor grow the log.
#include "buttons/WebModel.h"

#include <QByteArray>
#include <QHostAddress>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>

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
    // Read when the server starts.
    int maxHeaderBytes = 8192;
    int maxClients = 16;
    int idleTimeoutMs = 15000;
    qint64 maxFileBytes = 4 * 1024 * 1024;
    // How long a press or a colour waits for the GUI thread to take it and
    // make it; one not taken by then is answered 503 and never made, one not
    // made by then is answered 503 as well.
    int guiAnswerTimeoutMs = 2000;
    // How long, within that bound, the reply of a press made waits for the
    // master tick after it, which puts the press into effect.
    int tickAnswerTimeoutMs = 500;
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
    int clientCount() const { return clients_.load(); }

    // The model of pages and buttons, on the GUI thread. GETDATA answers
    // from its snapshot, which publishModel() replaces.
    WebModel& model() { return model_; }
    void publishModel();

    // The button screen's handlers of a press and of a colour request; they
    // run on the GUI thread.
    std::function<WebResult(const QString& pageId, const QString& buttonId, const QString& action)>
        buttonPressed;
    std::function<WebResult(const QString& fixtures, const QString& cancel, const QString& colour)>
        fixtureColor;
    // Runs `then` once on the GUI thread after the next master tick; false
    // when no tick is coming, and a press is answered at once.
    std::function<bool(std::function<void()> then)> afterNextTick;

    // The whole reply to one request head, made on the calling thread (the
    // GUI thread: a press is made at once). localHost is the address the
    // client reached, which the Host header may name.
    QByteArray processRequest(const QByteArray& head, const QString& localHost);

    // The decoding of the request target: "+" is a blank, "%hh" a byte.
    static QByteArray urlDecode(const QByteArray& text);

    // Text from a request made fit for one log line: control characters and
    // the backslash written as escapes.
    static QString logSafe(const QString& text);

    // Crowded: a client turned away (503) because the clients were at their count.
    enum RefusalKind { OtherHost, NoToken, Crowded, RefusalKinds };

    // What the server thread makes of one request head: the reply itself,
    // or an action for the GUI thread, whose answer is the reply.
    struct Routed {
        enum Action { None, Press, Colour } action = None;
        QByteArray reply;
        QString path;
        QString first, second, third; // the action's arguments
        QStringList log;              // lines for app.log
        int refusal = -1;             // a RefusalKind to count, or -1
    };

  private:
    class Thread;
    class Worker;
    struct RefusalLog;
    // On the GUI thread, where the log's timers run.
    void noteRefusal(RefusalKind kind);
    void flushRefusals(RefusalKind kind);
    Routed route(const QByteArray& head, const QString& localHost) const;
    Routed routeCgi(const QString& path, const std::map<QString, QString>& query,
                    const QByteArray& head) const;
    QByteArray serveFile(const QString& path, QStringList& log) const;
    bool hostAllowed(const QByteArray& head, const QString& localHost) const;
    // On the GUI thread: makes the press or colour and writes its reply.
    QByteArray answer(const Routed& r);
    // Makes it, prompts shown as notices; with the listing published after a press.
    WebResult act(const Routed& r);
    QByteArray refusedReply(const Routed& r, const WebResult& result) const;
    QByteArray snapshot() const;

    // Fixed while the server thread runs.
    WebServerSettings settings_;
    std::unique_ptr<Thread> thread_;
    Worker* worker_ = nullptr; // lives on the server thread; null while stopped
    quint64 run_ = 0;          // counts the starts, so a reply never reaches a later run
    std::atomic<int> clients_{0};
    QString address_;
    int port_ = 0;
    WebModel model_;
    mutable QMutex snapshotLock_;
    QByteArray snapshot_;
    std::array<std::unique_ptr<RefusalLog>, RefusalKinds> refusals_;
};

// One reply: the status line, Date, Server, Content-Length (bytes),
// Content-Type, nosniff, Expires, Cache-control, the extra header lines
// (each ending in CRLF) and Connection: close.
QByteArray webReply(int status, const QByteArray& contentType, const QByteArray& body, int expiryMinutes,
                    const QByteArray& extraHeaders = {});

} // namespace buttons
