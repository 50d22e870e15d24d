#pragma once
// The real UDP socket of the console's network protocols (Art-Net). Arrivals
// are read on the user-interface thread: by the event loop, or by
// pollDatagrams() where a caller cannot wait for it.
#include "platform/DatagramSocket.h"

#include <QObject>
#include <memory>

class QSocketNotifier;

namespace platform {

class UdpSocket : public QObject, public DatagramSocket {
    Q_OBJECT
  public:
    explicit UdpSocket(QObject* parent = nullptr);
    ~UdpSocket() override;

    bool bind(const QString& address, quint16 port, QString* error = nullptr,
              const QString& device = QString()) override;
    void close() override;
    bool isOpen() const override { return fd_ >= 0; }
    bool deviceBound() const override { return deviceBound_; }
    QString localAddress() const override;
    quint16 localPort() const override;
    void sendTo(const QByteArray& datagram, const QString& host, quint16 port) override;
    int sendBatch(const QByteArray* datagrams, int count, const DatagramAddress& to, QString* error) override;
    int pollDatagrams(int max = 64) override;

    // Whether a batch goes out in one system call. Found missing (an old
    // kernel), or turned off here, each datagram is a call of its own; tests
    // turn it off to reach that way.
    static void setBatchCall(bool on);

  private:
    struct Batch;
    int fd_ = -1;
    std::unique_ptr<Batch> batch_;
    bool deviceBound_ = false;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace platform
