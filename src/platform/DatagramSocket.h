#pragma once
// What the console's network protocols (Art-Net) need of a UDP socket, so that
// a protocol runs over the real socket (UdpSocket.h) or over one that a test
// records; and the machine's IPv4 interfaces.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace platform {

struct NetInterface {
    QString name;    // "eth0"
    QString address; // "10.0.0.5"
    // The directed broadcast of the address and its netmask, "10.255.255.255";
    // empty when the interface cannot broadcast or the netmask leaves no
    // host part (/31, /32).
    QString broadcast;
    bool loopback = false;
    QString netmask{}; // "255.0.0.0"
};

// Every IPv4 address of the machine's interfaces that are up, in the system's order.
QList<NetInterface> ipv4Interfaces();
// The directed broadcast of a dotted address and netmask ("2.0.0.1",
// "255.0.0.0" gives "2.255.255.255"); empty when either is no address or the
// netmask leaves fewer than two host bits.
QString directedBroadcast(const QString& address, const QString& netmask);

// An IPv4 destination read from its text once, so that sending to it reads
// no text.
struct DatagramAddress {
    quint32 ip = 0; // 127.0.0.1 is 0x7F000001
    quint16 port = 0;
};
// The destination of a dotted address and a port; none when host is no address.
std::optional<DatagramAddress> datagramAddress(const QString& host, quint16 port);
// The dotted text of an address ("127.0.0.1").
QString addressText(quint32 ip);

class DatagramSocket {
  public:
    virtual ~DatagramSocket() = default;

    // Binds port on address ("" or "0.0.0.0": every address). With device set,
    // the socket is also tied to that interface (needs the right to do so;
    // deviceBound() tells whether it worked). Broadcasts are allowed.
    virtual bool bind(const QString& address, quint16 port, QString* error = nullptr,
                      const QString& device = QString()) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool deviceBound() const = 0;
    virtual QString localAddress() const = 0;
    virtual quint16 localPort() const = 0;

    // One datagram; raises platform::Error when the system refuses it.
    virtual void sendTo(const QByteArray& datagram, const QString& host, quint16 port) = 0;
    // The datagrams in order to one destination, in one system call where
    // the system has it. Stops at the first one the system refuses and
    // answers how many went out before it (count when none was refused);
    // the reason goes to error.
    virtual int sendBatch(const QByteArray* datagrams, int count, const DatagramAddress& to,
                          QString* error) = 0;

    // Reads what has arrived (at most max datagrams) and hands each to onDatagram.
    virtual int pollDatagrams(int max = 64) = 0;
    std::function<void(const QByteArray& datagram, const QString& fromHost, quint16 fromPort)> onDatagram;

    // The interfaces of the network this socket is on.
    virtual QList<NetInterface> interfaces() const { return ipv4Interfaces(); }
};

} // namespace platform
