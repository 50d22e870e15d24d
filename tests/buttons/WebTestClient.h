#pragma once
// A bounded HTTP client for the remote's tests: raw requests to 127.0.0.1,
// answered while the GUI loop runs, each waiting at most a few seconds.
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QTcpSocket>
#include <memory>

namespace webtest {

struct Reply {
    int status = 0;
    QByteArray head;
    QByteArray body;
    bool closed = false; // the server closed the connection
    QByteArray header(const QByteArray& name) const {
        for (const QByteArray& line : head.split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }
};

inline void pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Pumps until done() holds or the bound runs out; answers done() then. The
// server accepts and drops on its own thread, which a loaded machine may
// keep waiting well past a fixed pause.
template <class Done> bool pumpUntil(Done done, int boundMs = 3000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < boundMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

inline std::unique_ptr<QTcpSocket> connectTo(quint16 port) {
    auto s = std::make_unique<QTcpSocket>();
    s->connectToHost(QStringLiteral("127.0.0.1"), port);
    QElapsedTimer t;
    t.start();
    // A refused connection ends the wait at once: only a connect still on
    // its way is waited for.
    while (
        (s->state() == QAbstractSocket::HostLookupState || s->state() == QAbstractSocket::ConnectingState) &&
        t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return s;
}

// Reads until the server closes (or the bound runs out).
inline Reply readReply(QTcpSocket& s, int boundMs = 3000) {
    QByteArray all;
    QElapsedTimer t;
    t.start();
    while (s.state() != QAbstractSocket::UnconnectedState && t.elapsed() < boundMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        all += s.readAll();
    }
    all += s.readAll();
    Reply r;
    r.closed = s.state() == QAbstractSocket::UnconnectedState;
    const int end = all.indexOf("\r\n\r\n");
    r.head = end < 0 ? all : all.left(end);
    r.body = end < 0 ? QByteArray() : all.mid(end + 4);
    const QList<QByteArray> first = r.head.left(r.head.indexOf("\r\n")).split(' ');
    if (first.size() >= 2) r.status = first[1].toInt();
    return r;
}

inline Reply send(quint16 port, const QByteArray& raw) {
    auto s = connectTo(port);
    s->write(raw);
    return readReply(*s);
}

// A GET with the Host header of the server's own address.
inline Reply get(quint16 port, const QByteArray& target, const QByteArray& extraHeaders = {}) {
    return send(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n" +
                          extraHeaders + "\r\n");
}

} // namespace webtest
