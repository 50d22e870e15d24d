#pragma once
// A UDP socket for the console's network protocols (Art-Net), and the
// machine's IPv4 interfaces. Arrivals are read on the user-interface thread:
// by the event loop, or by pollDatagrams() where a caller cannot wait for it.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

namespace platform {

struct NetInterface {
    QString name;      // "eth0"
    QString address;   // "10.0.0.5"
    QString broadcast; // "10.255.255.255"; empty when the interface has none
    bool loopback = false;
};

// Every IPv4 address of the machine's interfaces that are up, in the system's order.
QList<NetInterface> ipv4Interfaces();

class UdpSocket : public QObject {
    Q_OBJECT
  public:
    explicit UdpSocket(QObject* parent = nullptr);
    ~UdpSocket() override;

    // Binds port on address ("" or "0.0.0.0": every address). With device set,
    // the socket is also tied to that interface (needs the right to do so;
    // deviceBound() tells whether it worked). Broadcasts are allowed.
    bool bind(const QString& address, quint16 port, QString* error = nullptr,
              const QString& device = QString());
    void close();
    bool isOpen() const { return fd_ >= 0; }
    bool deviceBound() const { return deviceBound_; }
    QString localAddress() const;
    quint16 localPort() const;

    // One datagram; raises platform::Error when the system refuses it.
    void sendTo(const QByteArray& datagram, const QString& host, quint16 port);

    // Reads what has arrived (at most max datagrams) and hands each to onDatagram.
    int pollDatagrams(int max = 64);
    std::function<void(const QByteArray& datagram, const QString& fromHost, quint16 fromPort)> onDatagram;

  private:
    int fd_ = -1;
    bool deviceBound_ = false;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace platform
