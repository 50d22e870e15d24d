#pragma once
// An HTTPS server on 127.0.0.1 (any free port) with the test certificate of
// tests/data/tls, answering from a table of paths (404 otherwise) and
// keeping each request it got. Tests trust its certificate through
// trustLoopbackCertificate(), which adds it to Qt's default configuration.
#include "support/TestEnv.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <functional>
#include <map>
#include <vector>

namespace testsupport {

class LoopbackHttps {
  public:
    struct Request {
        QByteArray method;
        QString path;
        QByteArray contentType;
        QByteArray body;
    };
    LoopbackHttps() {
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        c.setLocalCertificate(certificate());
        QFile keyFile(dataFile(QStringLiteral("tls/loopback.key")));
        keyFile.open(QIODevice::ReadOnly);
        c.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        c.setPeerVerifyMode(QSslSocket::VerifyNone);
        server.setSslConfiguration(c);
        QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket* s = server.nextPendingConnection())
                serve(s);
        });
        server.listen(QHostAddress::LocalHost, 0);
    }
    static QSslCertificate certificate() {
        return QSslCertificate::fromPath(dataFile(QStringLiteral("tls/loopback.crt"))).value(0);
    }
    QString base(const char* scheme = "https") const {
        return QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(scheme)).arg(server.serverPort());
    }
    QStringList requestedPaths() const {
        QStringList out;
        for (const Request& r : requests)
            out << r.path;
        return out;
    }
    std::map<QString, QByteArray> files;
    std::vector<Request> requests;
    int status = 200; // of the answers to paths in the table
    // Called with each request before it is answered.
    std::function<void(const Request&)> onRequest;
    // Paths whose answer stops after so many bytes of the body, the
    // connection kept open: a stalled transfer.
    std::map<QString, qsizetype> stallAfter;
    // Off: answers carry no Content-Length and end when the server closes.
    bool announceLength = true;
    QSslServer server;

  private:
    void serve(QTcpSocket* s) {
        auto* buffer = new QByteArray;
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
            *buffer += s->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0) return;
            Request r;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            r.method = lines.value(0).split(' ').value(0);
            r.path = QString::fromLatin1(lines.value(0).split(' ').value(1));
            qsizetype length = 0;
            for (const QByteArray& l : lines) {
                const QByteArray lower = l.trimmed().toLower();
                if (lower.startsWith("content-length:")) length = lower.mid(15).trimmed().toLongLong();
                if (lower.startsWith("content-type:")) r.contentType = l.trimmed().mid(13).trimmed();
            }
            if (buffer->size() < end + 4 + length) return;
            r.body = buffer->mid(end + 4, length);
            requests.push_back(r);
            buffer->clear();
            if (onRequest) onRequest(r);
            const auto f = files.find(r.path);
            const QByteArray body = f == files.end() ? QByteArray("not here") : f->second;
            const QByteArray head = f == files.end()
                                        ? QByteArray("HTTP/1.1 404 Not Found\r\n")
                                        : "HTTP/1.1 " + QByteArray::number(status) + " Answer\r\n";
            const QByteArray lengthLine =
                announceLength ? "Content-Length: " + QByteArray::number(body.size()) + "\r\n" : QByteArray();
            const auto stall = stallAfter.find(r.path);
            if (stall != stallAfter.end()) {
                s->write(head + lengthLine + "\r\n" + body.left(stall->second));
                return;
            }
            s->write(head + lengthLine + "Connection: close\r\n\r\n" + body);
            s->disconnectFromHost();
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, [s, buffer] {
            delete buffer;
            s->deleteLater();
        });
    }
};

// Trusts the loopback server's certificate for the scope's duration.
class TrustLoopbackCertificate {
  public:
    TrustLoopbackCertificate() : before_(QSslConfiguration::defaultConfiguration()) {
        QSslConfiguration c = before_;
        c.addCaCertificate(LoopbackHttps::certificate());
        QSslConfiguration::setDefaultConfiguration(c);
    }
    ~TrustLoopbackCertificate() { QSslConfiguration::setDefaultConfiguration(before_); }
    const QSslConfiguration& before() const { return before_; }

  private:
    QSslConfiguration before_;
};

} // namespace testsupport
