#pragma once
// The real UDP socket of the console's network protocols (Art-Net). Arrivals
// are read on the user-interface thread: by the event loop, or by
// pollDatagrams() where a caller cannot wait for it.
#include "platform/DatagramSocket.h"

#include <QObject>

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
    int pollDatagrams(int max = 64) override;

  private:
    int fd_ = -1;
    bool deviceBound_ = false;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace platform
