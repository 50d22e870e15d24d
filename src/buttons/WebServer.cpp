#include "buttons/WebServer.h"

#include "core/AppLog.h"
#include "platform/DialogScript.h"
#include "platform/PasswordHash.h"
#include "platform/Timer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPointer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace buttons {

namespace {

const QByteArray crlf("\r\n");
const QByteArray endOfHead("\r\n\r\n");
const QByteArray jsonType("application/json; charset=utf-8");

QByteArray reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 431:
        return "Request Header Fields Too Large";
    case 503:
        return "Service Unavailable";
    default:
        return "Internal Server Error";
    }
}

QByteArray httpDate(const QDateTime& t) {
    return QLocale::c().toString(t.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss")).toLatin1() + " GMT";
}

QByteArray contentTypeOf(const QString& file) {
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : file.mid(dot + 1).toUpper();
    if (ext == QLatin1String("GIF")) return "image/gif";
    if (ext == QLatin1String("PNG")) return "image/png";
    if (ext == QLatin1String("JPG") || ext == QLatin1String("JPEG")) return "image/jpeg";
    if (ext == QLatin1String("JS")) return "text/javascript; charset=utf-8";
    if (ext == QLatin1String("CSS")) return "text/css";
    if (ext == QLatin1String("JSON")) return jsonType;
    return "text/html; charset=utf-8";
}

QByteArray jsonError(const QString& message) {
    return QJsonDocument(
               QJsonObject{{QStringLiteral("bSuccess"), false}, {QStringLiteral("sErrorMsg"), message}})
        .toJson(QJsonDocument::Compact);
}

QByteArray jsonMessage(const QString& message) {
    return QJsonDocument(
               QJsonObject{{QStringLiteral("bSuccess"), true}, {QStringLiteral("sMessage"), message}})
        .toJson(QJsonDocument::Compact);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The value of a header line (name matched without regard to case).
QByteArray headerValue(const QByteArray& head, const QByteArray& name) {
    const QList<QByteArray> lines = head.split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

// How many header fields of that name the head holds.
int headerCount(const QByteArray& head, const QByteArray& name) {
    int n = 0;
    const QList<QByteArray> lines = head.split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0) ++n;
    }
    return n;
}

// The query of the request line: keys upper-cased and unique, the last
// value of a key winning; a piece without "=" before a pair joins its key.
std::map<QString, QString> parseQuery(QByteArray q) {
    std::map<QString, QString> out;
    q = q.trimmed();
    while (!q.isEmpty()) {
        const int eq = q.indexOf('=');
        if (eq < 0) break;
        const QByteArray key = q.left(eq);
        QByteArray rest = q.mid(eq + 1);
        const int amp = rest.indexOf('&');
        const QByteArray value = amp < 0 ? rest : rest.left(amp);
        out[QString::fromUtf8(key).toUpper()] = QString::fromUtf8(value);
        if (amp < 0) break;
        q = rest.mid(amp + 1);
    }
    return out;
}

QString queryValue(const std::map<QString, QString>& q, const char* key) {
    auto it = q.find(QString::fromLatin1(key).toUpper());
    return it == q.end() ? QString() : it->second;
}

bool hasControlBytes(const QByteArray& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

} // namespace

QByteArray webReply(int status, const QByteArray& contentType, const QByteArray& body, int expiryMinutes,
                    const QByteArray& extraHeaders) {
    const QDateTime now = platform::currentDateTime();
    QByteArray r = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + crlf;
    r += "Date: " + httpDate(now) + crlf;
    r += "Server: Corvanta" + crlf;
    r += "Content-Length: " + QByteArray::number(body.size()) + crlf;
    r += "Content-Type: " + contentType + crlf;
    r += "X-Content-Type-Options: nosniff" + crlf;
    r += "Expires: " + httpDate(now.addSecs(qint64(expiryMinutes) * 60)) + crlf;
    r += "Cache-control: private" + crlf;
    r += extraHeaders;
    r += "Connection: close" + crlf;
    r += crlf;
    return r + body;
}

struct WebServer::RefusalLog {
    qint64 unlogged = 0; // refusals since the last line
    platform::Timer window{nullptr};
};

namespace {

struct RefusalText {
    const char* first;   // the first refusal of a quiet spell
    const char* summary; // "refused N requests <summary> in the last minute"
};
const RefusalText refusalTexts[] = {
    {"Web remote: a request for another host was refused", "for another host"},
    {"Web remote: a request without the access token was refused", "without the access token"},
    {"Web remote: a request over the client limit was answered 503", "over the client limit"},
};

} // namespace

QString WebServer::logSafe(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'\\') {
            out += QStringLiteral("\\\\");
        } else if (c == u'\r') {
            out += QStringLiteral("\\r");
        } else if (c == u'\n') {
            out += QStringLiteral("\\n");
        } else if (c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029) {
            out += QStringLiteral("\\x") + QString::number(c, 16).rightJustified(2, QLatin1Char('0'));
        } else {
            out += ch;
        }
    }
    return out;
}

void WebServer::noteRefusal(RefusalKind kind) {
    RefusalLog& r = *refusals_[size_t(kind)];
    if (r.window.enabled()) {
        ++r.unlogged;
        return;
    }
    // The first of a quiet spell is logged at once; the rest wait for the count.
    writeAppLog(QString::fromLatin1(refusalTexts[kind].first));
    r.unlogged = 0;
    r.window.setEnabled(true);
}

void WebServer::flushRefusals(RefusalKind kind) {
    RefusalLog& r = *refusals_[size_t(kind)];
    if (r.unlogged == 0) {
        r.window.setEnabled(false); // quiet for a whole interval: the next is logged at once
        return;
    }
    writeAppLog(QStringLiteral("Web remote: refused ") + QLocale(QLocale::English).toString(r.unlogged) +
                (r.unlogged == 1 ? QStringLiteral(" request ") : QStringLiteral(" requests ")) +
                QString::fromLatin1(refusalTexts[kind].summary) + QStringLiteral(" in the last minute"));
    r.unlogged = 0;
}

// A press or a colour on its way to the GUI thread: taken there, or given
// up by the server thread when the bound has passed, whichever comes first.
// A taken press is Made once its handler has returned.
struct PendingAction {
    enum State { Waiting, Taken, Made, Abandoned };
    std::atomic<int> state{Waiting};
    bool take() {
        int expected = Waiting;
        return state.compare_exchange_strong(expected, Taken);
    }
    bool abandon() {
        int expected = Waiting;
        return state.compare_exchange_strong(expected, Abandoned);
    }
    void made() { state = Made; }
};

namespace {

QByteArray busyReply(const QByteArray& extraHeaders = {}) {
    return webReply(503, jsonType, jsonError(QStringLiteral("The console is busy, try again")), -1,
                    extraHeaders);
}

} // namespace

// The sockets, on the server thread. Its timers are Qt's own: they run on
// the server thread's loop, in real time even while a test steps the GUI
// thread's clock by hand.
class WebServer::Worker : public QObject {
  public:
    explicit Worker(WebServer& owner)
        : owner_(owner), maxHeaderBytes_(owner.maxHeaderBytes), maxClients_(owner.maxClients),
          idleTimeoutMs_(owner.idleTimeoutMs), guiAnswerTimeoutMs_(owner.guiAnswerTimeoutMs),
          tickAnswerTimeoutMs_(owner.tickAnswerTimeoutMs) {}
    ~Worker() override {
        for (auto& [s, c] : clients_) {
            s->disconnect(this);
            s->abort();
            delete s;
        }
        owner_.clients_ = 0;
    }

    bool listen(QString* error) {
        listener_ = std::make_unique<QTcpServer>();
        if (!listener_->listen(owner_.settings_.bindAddress, owner_.settings_.port)) {
            if (error) *error = listener_->errorString();
            return false;
        }
        connect(listener_.get(), &QTcpServer::newConnection, this, [this] { onNewConnection(); });
        return true;
    }
    QTcpServer& listener() { return *listener_; }

    // From the GUI thread: the reply to the action of request `id`.
    void deliver(quint64 id, const QByteArray& reply) {
        for (auto& [s, c] : clients_)
            if (c->pending == id) {
                c->pending = 0;
                c->bound.stop();
                send(s, reply);
                return;
            }
    }

    // From the GUI thread: the press of request `id` is made and its reply
    // waits for the next tick, for no longer than the bounds allow.
    void awaitTick(quint64 id) {
        for (auto& [s, c] : clients_)
            if (c->pending == id) {
                c->bound.start(std::clamp(c->bound.remainingTime(), 0, tickAnswerTimeoutMs_));
                return;
            }
    }

    // The listing as it stands, for the press of request `id`.
    void deliverListing(quint64 id) { deliver(id, webReply(200, jsonType, owner_.snapshot(), -1)); }

  private:
    struct Client {
        QByteArray buffer;
        bool answered = false;
        QTimer deadline;
        QTimer bound; // the wait for the GUI thread
        quint64 pending = 0;
        quint64 order = 0; // acceptance order: the lowest is the oldest
        std::shared_ptr<PendingAction> action;
    };

    // The lines and the refusal are written by the GUI thread.
    void log(const QStringList& lines, int refusal = -1) {
        if (lines.isEmpty() && refusal < 0) return;
        WebServer* owner = &owner_;
        QMetaObject::invokeMethod(
            owner,
            [owner, lines, refusal] {
                for (const QString& l : lines)
                    writeAppLog(l);
                if (refusal >= 0) owner->noteRefusal(RefusalKind(refusal));
            },
            Qt::QueuedConnection);
    }

    void onNewConnection() {
        while (listener_->hasPendingConnections()) {
            QTcpSocket* s = listener_->nextPendingConnection();
            if (int(clients_.size()) >= maxClients_) {
                // At the limit the oldest client still short of a whole request
                // head makes room, so idle sockets cannot starve real clients;
                // when every client is being answered the newcomer is refused.
                QTcpSocket* oldest = nullptr;
                quint64 oldestOrder = 0;
                for (const auto& [socket, client] : clients_)
                    if (!client->answered && (!oldest || client->order < oldestOrder)) {
                        oldest = socket;
                        oldestOrder = client->order;
                    }
                if (!oldest) {
                    turnAway(s);
                    continue;
                }
                release(oldest);
                oldest->setParent(listener_.get());
                turnAway(oldest);
            }
            s->setParent(nullptr);
            // The timers live in the client record, which a drop deletes:
            // each acts after its own signal has returned.
            const QPointer<QTcpSocket> guard(s);
            auto c = std::make_unique<Client>();
            c->order = ++acceptedCount_;
            c->deadline.setSingleShot(true);
            connect(
                &c->deadline, &QTimer::timeout, this,
                [this, guard] {
                    if (guard) dropClient(guard.data());
                },
                Qt::QueuedConnection);
            c->deadline.start(idleTimeoutMs_);
            c->bound.setSingleShot(true);
            connect(
                &c->bound, &QTimer::timeout, this,
                [this, guard] {
                    if (guard) giveUp(guard.data());
                },
                Qt::QueuedConnection);
            clients_[s] = std::move(c);
            owner_.clients_ = int(clients_.size());
            connect(s, &QTcpSocket::readyRead, this, [this, s] { onReadyRead(s); });
            connect(
                s, &QTcpSocket::disconnected, this,
                [this, guard] {
                    if (guard) dropClient(guard.data());
                },
                Qt::QueuedConnection);
            if (s->bytesAvailable() > 0) onReadyRead(s);
        }
    }

    // Takes the socket out of the clients, still open.
    bool release(QTcpSocket* s) {
        auto it = clients_.find(s);
        if (it == clients_.end()) return false;
        // A press not yet taken is not made for a client that is gone.
        if (it->second->action) it->second->action->abandon();
        clients_.erase(it);
        owner_.clients_ = int(clients_.size());
        s->disconnect(this);
        return true;
    }

    void dropClient(QTcpSocket* s) {
        if (!release(s)) return;
        s->abort();
        s->deleteLater();
    }

    // A client over the count is told to come back rather than cut off; its
    // socket (a child of the listener) goes once the reply is out.
    void turnAway(QTcpSocket* s) {
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        send(s, busyReply("Retry-After: 1" + crlf));
        if (s->state() == QAbstractSocket::UnconnectedState) s->deleteLater();
        log({}, Crowded);
    }

    void send(QTcpSocket* s, const QByteArray& reply) {
        s->write(reply);
        s->disconnectFromHost();
    }

    // The bound has passed: an action not taken is never made; one taken but
    // not made (its handler is still running) is answered 503 all the same;
    // a press made is answered with the listing as it stands.
    void giveUp(QTcpSocket* s) {
        auto it = clients_.find(s);
        if (it == clients_.end() || !it->second->action || it->second->pending == 0) return;
        Client& c = *it->second;
        c.pending = 0;
        if (c.action->abandon()) {
            log({QStringLiteral(
                "Web remote: the console was busy; a request was answered 503 and not made")});
            send(s, busyReply());
        } else if (c.action->state == PendingAction::Made) {
            send(s, webReply(200, jsonType, owner_.snapshot(), -1));
        } else {
            log({QStringLiteral(
                "Web remote: the console did not finish a request in time; it was answered 503")});
            send(s, webReply(503, jsonType,
                             jsonError(QStringLiteral("The console has not finished the request")), -1));
        }
    }

    void onReadyRead(QTcpSocket* s) {
        auto it = clients_.find(s);
        if (it == clients_.end()) return;
        Client& c = *it->second;
        const QByteArray data = s->readAll();
        if (c.answered) return; // one request per connection
        c.buffer += data;
        const int end = c.buffer.indexOf(endOfHead);
        if (end < 0 || end + 4 > maxHeaderBytes_) {
            if (c.buffer.size() > maxHeaderBytes_ || end >= 0) {
                c.answered = true;
                send(s, webReply(431, jsonType, jsonError(QStringLiteral("Request too large")), 0));
            }
            return;
        }
        c.answered = true;
        const QByteArray head = c.buffer.left(end + 4);
        c.buffer.clear();
        Routed r;
        try {
            r = owner_.route(head, s->localAddress().toString());
        } catch (const std::exception& e) {
            r.log << QStringLiteral("Web remote: a request failed: ") + logSafe(QString::fromUtf8(e.what()));
            r.reply = webReply(500, jsonType, jsonError(QStringLiteral("Internal server error")), -1);
            r.action = Routed::None;
        }
        log(r.log, r.refusal);
        if (r.action == Routed::None) {
            send(s, r.reply);
            return;
        }
        handOver(c, r);
    }

    void handOver(Client& c, const Routed& r) {
        static std::atomic<quint64> lastId{0};
        const quint64 id = ++lastId;
        c.pending = id;
        c.action = std::make_shared<PendingAction>();
        c.bound.start(guiAnswerTimeoutMs_);
        std::shared_ptr<PendingAction> action = c.action;
        WebServer* owner = &owner_;
        Worker* self = this;
        const quint64 run = owner_.run_;
        QMetaObject::invokeMethod(
            owner,
            [owner, self, run, action, id, r] {
                if (!action->take()) return;
                // The server may have stopped meanwhile (stop() runs on this
                // thread too, so the check cannot race it).
                const auto sameRun = [self, run](const WebServer* o) {
                    return o->worker_ == self && o->run_ == run;
                };
                QByteArray reply;
                bool tickAwaited = false;
                try {
                    const WebResult result = owner->act(r);
                    if (result.status != 200) {
                        reply = owner->refusedReply(r, result);
                    } else if (r.action == Routed::Press) {
                        action->made();
                        // The press takes effect in the tick after it (a
                        // stopped button goes off there): the reply shows that.
                        const QPointer<WebServer> guard(owner);
                        tickAwaited =
                            owner->afterNextTick && owner->afterNextTick([guard, self, id, sameRun] {
                                if (!guard) return;
                                guard->publishModel();
                                if (!sameRun(guard.data())) return;
                                QMetaObject::invokeMethod(
                                    self, [self, id] { self->deliverListing(id); }, Qt::QueuedConnection);
                            });
                        if (!tickAwaited) reply = webReply(200, jsonType, owner->snapshot(), -1);
                    } else {
                        reply = webReply(200, jsonType, jsonMessage(QStringLiteral("Success")), -1);
                    }
                } catch (const std::exception& e) {
                    writeAppLog(QStringLiteral("Web remote: a request failed: ") +
                                logSafe(QString::fromUtf8(e.what())));
                    reply = webReply(500, jsonType, jsonError(QStringLiteral("Internal server error")), -1);
                }
                if (!sameRun(owner)) return;
                if (tickAwaited)
                    QMetaObject::invokeMethod(
                        self, [self, id] { self->awaitTick(id); }, Qt::QueuedConnection);
                else
                    QMetaObject::invokeMethod(
                        self, [self, id, reply] { self->deliver(id, reply); }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

    WebServer& owner_;
    const int maxHeaderBytes_, maxClients_, idleTimeoutMs_, guiAnswerTimeoutMs_, tickAnswerTimeoutMs_;
    std::unique_ptr<QTcpServer> listener_;
    std::map<QTcpSocket*, std::unique_ptr<Client>> clients_;
    quint64 acceptedCount_ = 0;
};

// The server thread: its worker lives on its stack, made and ended there.
class WebServer::Thread : public QThread {
  public:
    explicit Thread(WebServer& owner) : owner_(owner) {}
    bool ok = false;
    QString error;
    Worker* worker = nullptr;
    QSemaphore ready;

  protected:
    void run() override {
        Worker w(owner_);
        ok = w.listen(&error);
        if (ok) {
            owner_.address_ = w.listener().serverAddress().toString();
            owner_.port_ = w.listener().serverPort();
            worker = &w;
        }
        ready.release();
        if (!ok) return;
        exec();
    }

  private:
    WebServer& owner_;
};

WebServer::WebServer() {
    for (int k = 0; k < RefusalKinds; ++k) {
        refusals_[size_t(k)] = std::make_unique<RefusalLog>();
        RefusalLog& r = *refusals_[size_t(k)];
        r.window.setInterval(refusalLogIntervalMs);
        r.window.onTick = [this, k] { flushRefusals(RefusalKind(k)); };
    }
}

WebServer::~WebServer() {
    stop();
}

bool WebServer::start(const WebServerSettings& settings, QString* error) {
    stop();
    settings_ = settings;
    while (settings_.rootFolder.endsWith(QLatin1Char('/')) && settings_.rootFolder.size() > 1)
        settings_.rootFolder.chop(1);
    publishModel();
    ++run_;
    thread_ = std::make_unique<Thread>(*this);
    thread_->setObjectName(QStringLiteral("web remote"));
    thread_->start();
    thread_->ready.acquire();
    if (!thread_->ok) {
        if (error) *error = thread_->error;
        thread_->wait();
        thread_.reset();
        return false;
    }
    worker_ = thread_->worker;
    return true;
}

void WebServer::stop() {
    // Counted refusals are not lost with the server.
    for (int k = 0; k < RefusalKinds; ++k) {
        if (!refusals_[size_t(k)]) continue;
        flushRefusals(RefusalKind(k));
        refusals_[size_t(k)]->window.setEnabled(false);
    }
    if (!thread_) return;
    worker_ = nullptr;
    thread_->quit();
    thread_->wait();
    thread_.reset();
    address_.clear();
    port_ = 0;
}

bool WebServer::running() const {
    return worker_ != nullptr;
}

QString WebServer::address() const {
    return running() ? address_ : QString();
}

int WebServer::port() const {
    return running() ? port_ : 0;
}

void WebServer::publishModel() {
    QByteArray json = model_.dataJson();
    QMutexLocker lock(&snapshotLock_);
    snapshot_ = std::move(json);
}

QByteArray WebServer::snapshot() const {
    QMutexLocker lock(&snapshotLock_);
    return snapshot_;
}

QByteArray WebServer::processRequest(const QByteArray& head, const QString& localHost) {
    const Routed r = route(head, localHost);
    for (const QString& l : r.log)
        writeAppLog(l);
    if (r.refusal >= 0) noteRefusal(RefusalKind(r.refusal));
    return r.action == Routed::None ? r.reply : answer(r);
}

WebResult WebServer::act(const Routed& r) {
    // Nobody at the console is waiting on a request: a modal box would hold
    // the GUI thread, and the client's reply, for as long as it stayed up.
    platform::PromptsAsNotices notices;
    WebResult result;
    if (r.action == Routed::Press) {
        if (buttonPressed) result = buttonPressed(r.first, r.second, r.third);
        // The states after the press, which has been made by now.
        publishModel();
    } else if (fixtureColor) {
        result = fixtureColor(r.first, r.second, r.third);
    }
    return result;
}

QByteArray WebServer::refusedReply(const Routed& r, const WebResult& result) const {
    writeAppLog(QStringLiteral("Web remote: ") + logSafe(r.path) + QStringLiteral(" refused: ") +
                logSafe(result.message));
    return webReply(result.status, jsonType, jsonError(result.message), -1);
}

QByteArray WebServer::answer(const Routed& r) {
    const WebResult result = act(r);
    if (result.status != 200) return refusedReply(r, result);
    return webReply(200, jsonType,
                    r.action == Routed::Press ? snapshot() : jsonMessage(QStringLiteral("Success")), -1);
}

QByteArray WebServer::urlDecode(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            int value = 0, used = 0;
            while (used < 2 && i + 1 + used < text.size() && hexValue(text[i + 1 + used]) >= 0) {
                value = value * 16 + hexValue(text[i + 1 + used]);
                ++used;
            }
            out += char(value);
            i += used;
        } else {
            out += c;
        }
    }
    return out;
}

bool WebServer::hostAllowed(const QByteArray& head, const QString& localHost) const {
    QString host = QString::fromLatin1(headerValue(head, "Host")).trimmed();
    if (host.isEmpty()) return false;
    // The port part, for a name or an address in brackets.
    if (host.startsWith(QLatin1Char('['))) {
        const int close = host.indexOf(QLatin1Char(']'));
        if (close < 0) return false;
        host = host.mid(1, close - 1);
    } else if (host.count(QLatin1Char(':')) == 1) {
        host = host.left(host.indexOf(QLatin1Char(':')));
    }
    const QHostAddress asAddress(host);
    if (!asAddress.isNull()) {
        // A literal address cannot be rebound by a name server: the one the
        // client reached, or the one the server is bound to.
        return asAddress.isEqual(QHostAddress(localHost), QHostAddress::TolerantConversion) ||
               asAddress.isEqual(settings_.bindAddress, QHostAddress::TolerantConversion);
    }
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 &&
        settings_.bindAddress.isLoopback())
        return true;
    for (const QString& allowed : settings_.allowedHosts)
        if (!allowed.trimmed().isEmpty() && host.compare(allowed.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

WebServer::Routed WebServer::route(const QByteArray& head, const QString& localHost) const {
    Routed r;
    const int lineEnd = head.indexOf(crlf);
    const QByteArray line = lineEnd < 0 ? head : head.left(lineEnd);
    const int blank = line.indexOf(' ');
    if (blank < 0) {
        r.reply = webReply(404, "text/html; charset=utf-8", {}, 0);
        return r;
    }
    // HTTP/1.1 answers a request with two Host fields 400: which one a
    // proxy on the way read is not known.
    if (headerCount(head, "Host") > 1) {
        r.refusal = OtherHost;
        r.reply = webReply(400, jsonType, jsonError(QStringLiteral("Bad Request")), 0);
        return r;
    }
    if (!hostAllowed(head, localHost)) {
        r.refusal = OtherHost;
        r.reply = webReply(403, jsonType, jsonError(QStringLiteral("Forbidden")), 0);
        return r;
    }
    QByteArray target = line.mid(blank + 1);
    const int http = target.lastIndexOf(" HTTP");
    if (http >= 0) target.truncate(http);
    const QByteArray decoded = urlDecode(target.trimmed());
    const int q = decoded.indexOf('?');
    const QByteArray rawPath = q < 0 ? decoded : decoded.left(q);
    const std::map<QString, QString> query =
        q < 0 ? std::map<QString, QString>{} : parseQuery(decoded.mid(q + 1));

    // "/" and "\\" are one separator; doubled ones and a trailing one go.
    QByteArray path = rawPath;
    path.replace('\\', '/');
    while (path.contains("//"))
        path.replace("//", "/");
    if (path.endsWith('/')) path.chop(1);

    if (path.toUpper().startsWith("/CGI/")) return routeCgi(QString::fromUtf8(path), query, head);
    if (hasControlBytes(path) || path.contains("..") || path.contains(':')) {
        r.reply = webReply(404, "text/html; charset=utf-8", {}, 0);
        return r;
    }
    r.reply = serveFile(QString::fromUtf8(path), r.log);
    return r;
}

WebServer::Routed WebServer::routeCgi(const QString& path, const std::map<QString, QString>& query,
                                      const QByteArray& head) const {
    Routed r;
    r.path = path;
    QString given = queryValue(query, "token");
    if (given.isEmpty()) given = QString::fromLatin1(headerValue(head, "X-Access-Token"));
    if (settings_.token.isEmpty() || !platform::sameTextConstantTime(given, settings_.token)) {
        r.refusal = NoToken;
        r.reply = webReply(401, jsonType, jsonError(QStringLiteral("Unauthorized")), -1);
        return r;
    }

    const QString p = path.toUpper();
    if (p == QLatin1String("/CGI/GETDATA.ASP")) {
        r.reply = webReply(200, jsonType, snapshot(), -1);
    } else if (p == QLatin1String("/CGI/BUTTONCLICK.ASP")) {
        r.action = Routed::Press;
        r.first = queryValue(query, "PageID");
        r.second = queryValue(query, "ButtonID");
        r.third = queryValue(query, "ButtonAction");
    } else if (p == QLatin1String("/CGI/FIXTURECOLOR.ASP")) {
        r.action = Routed::Colour;
        r.first = queryValue(query, "Fixtures");
        r.second = queryValue(query, "Cancel");
        r.third = queryValue(query, "theColor");
    } else if (p == QLatin1String("/CGI/HELLO.ASP")) {
        r.reply = webReply(200, jsonType, jsonMessage(QStringLiteral("Hello")), -1);
    } else {
        r.log << QStringLiteral("Web remote: ") + logSafe(path) + QStringLiteral(" refused: Unknown URL");
        r.reply = webReply(404, jsonType, jsonError(QStringLiteral("Unknown URL")), -1);
    }
    return r;
}

QByteArray WebServer::serveFile(const QString& path, QStringList& log) const {
    const QByteArray notFound = webReply(404, "text/html; charset=utf-8", {}, 0);
    const QString root = QFileInfo(settings_.rootFolder).canonicalFilePath();
    if (root.isEmpty()) return notFound;
    QString name = settings_.rootFolder + path;
    if (QFileInfo(name).isDir()) name += QStringLiteral("/Index.htm");
    const QFileInfo info(name);
    const QString canonical = info.canonicalFilePath();
    // Symbolic links may not lead out of the Web folder.
    if (canonical.isEmpty() || !canonical.startsWith(root + QLatin1Char('/')) || !info.isFile())
        return notFound;
    if (info.size() > maxFileBytes) return notFound;
    QFile f(canonical);
    if (!f.open(QIODevice::ReadOnly)) {
        log << QStringLiteral("Web remote: a file could not be read: ") + logSafe(path);
        return notFound;
    }
    const QByteArray content = f.read(maxFileBytes + 1);
    if (content.size() > maxFileBytes) return notFound;
    return webReply(200, contentTypeOf(canonical), content, 1440);
}

} // namespace buttons
