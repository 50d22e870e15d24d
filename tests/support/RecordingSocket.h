#pragma once
// A datagram socket that keeps every bind and datagram it is asked for, hands
// in arrivals a test queues, and fails a bind or a send on request; and a
// scope that puts the console's Art-Net node on one.
#include "platform/DatagramSocket.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class clsArtNet;

namespace testsupport {

class RecordingSocket : public platform::DatagramSocket {
  public:
    struct Bind {
        QString address;
        quint16 port;
        QString device;
    };
    struct Sent {
        QByteArray datagram;
        QString host;
        quint16 port;
    };

    std::vector<Bind> binds;
    std::vector<Sent> sent;
    int closes = 0;
    // The machine as the node sees it: loopback only unless a test says otherwise.
    QList<platform::NetInterface> machine = {
        {QStringLiteral("lo"), QStringLiteral("127.0.0.1"), QString(), true}};
    QString bindError;               // not empty: every bind fails with it
    bool deviceBindWorks = true;     // false: a bind to a device binds without it
    QString sendError;               // not empty: every send raises it
    std::deque<QByteArray> arrivals; // handed to onDatagram by pollDatagrams
    std::vector<int> batches;        // the size of each batch, as it was handed in
    // Set: sendError refuses only the datagrams this picks.
    std::function<bool(const QByteArray& datagram)> refuses;

    bool bind(const QString& address, quint16 port, QString* error = nullptr,
              const QString& device = QString()) override;
    void close() override;
    bool isOpen() const override { return open_; }
    bool deviceBound() const override { return deviceBound_; }
    QString localAddress() const override { return open_ ? binds.back().address : QString(); }
    quint16 localPort() const override { return open_ ? binds.back().port : 0; }
    void sendTo(const QByteArray& datagram, const QString& host, quint16 port) override;
    // Each datagram of a batch is kept as one sent.
    int sendBatch(const QByteArray* datagrams, int count, const platform::DatagramAddress& to,
                  QString* error) override;
    int pollDatagrams(int max = 64) override;
    QList<platform::NetInterface> interfaces() const override { return machine; }

  private:
    bool open_ = false;
    bool deviceBound_ = false;
};

// Puts a node on a recording socket for the life of the scope, then gives it
// back the socket it had.
class ScopedRecordingSocket {
  public:
    explicit ScopedRecordingSocket(clsArtNet& node);
    ~ScopedRecordingSocket();
    ScopedRecordingSocket(const ScopedRecordingSocket&) = delete;
    ScopedRecordingSocket& operator=(const ScopedRecordingSocket&) = delete;
    RecordingSocket& socket() { return *socket_; }
    RecordingSocket* operator->() { return socket_; }

  private:
    clsArtNet& node_;
    RecordingSocket* socket_;
    std::unique_ptr<platform::DatagramSocket> saved_;
};

} // namespace testsupport
