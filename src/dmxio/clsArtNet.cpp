#include "dmxio/clsArtNet.h"

#include "core/AppLog.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Timer.h"
#include "platform/UdpSocket.h"
#include "playback/frame/OutputThread.h"

#include <QStringList>
#include <cstring>

namespace {
// The node's names and report go out padded with blanks, without a 00 byte.
template <size_t N> void putText(std::array<char, N>& field, const char* text) {
    const size_t n = std::strlen(text);
    for (size_t i = 0; i < N; ++i)
        field[i] = i < n ? text[i] : ' ';
}
// The wire's thread sends the universes through the node's socket: whatever
// else touches the socket waits for the send in progress.
auto holdSocket() {
    return playback::outputThread().holdDevices();
}
} // namespace

ArtNetDestination artNetDestination(const QString& nodeIp, const QList<platform::NetInterface>& interfaces) {
    ArtNetDestination d;
    if (nodeIp.section(QLatin1Char('.'), 0, 0) == QLatin1String("127")) {
        d.address = QStringLiteral("127.0.0.1");
        d.node = nodeIp;
        d.loopback = true;
        return d;
    }
    const auto take = [&](const platform::NetInterface& n) {
        d.node = n.address;
        d.device = n.name;
        d.address = n.broadcast;
        d.noBroadcast = n.broadcast.isEmpty();
        const QString first = n.address.section(QLatin1Char('.'), 0, 0);
        d.offStandard = first != QLatin1String("10") && first != QLatin1String("2");
    };
    for (const auto& n : interfaces)
        if (n.address == nodeIp) {
            take(n);
            return d;
        }
    for (const auto& n : interfaces)
        if (!n.loopback && !n.broadcast.isEmpty() && n.broadcast == nodeIp) {
            take(n);
            return d;
        }
    return d;
}

clsArtNet::clsArtNet(std::unique_ptr<platform::DatagramSocket> socket) {
    replaceSocket(std::move(socket));
}

clsArtNet::~clsArtNet() {
    const auto hold = holdSocket();
    socket_->close();
}

std::unique_ptr<platform::DatagramSocket>
clsArtNet::replaceSocket(std::unique_ptr<platform::DatagramSocket> socket) {
    const auto hold = holdSocket();
    if (!socket) socket = std::make_unique<platform::UdpSocket>();
    if (socket_) close();
    std::unique_ptr<platform::DatagramSocket> old = std::move(socket_);
    if (old) old->onDatagram = nullptr;
    socket_ = std::move(socket);
    socket_->onDatagram = [this](const QByteArray& datagram, const QString&, quint16) {
        Recieve_Packet(datagram);
    };
    return old;
}

void clsArtNet::reportStatus(const QString& text, bool log) {
    lastStatus_ = text;
    if (log) writeAppLog(text);
}

QString clsArtNet::LocalIPAddresses(const QString& sDelim) {
    QStringList list;
    for (const auto& n : socket_->interfaces())
        if (!n.loopback) list << n.address;
    return list.join(sDelim);
}

QString clsArtNet::broadcastOf(const QString& address) const {
    for (const auto& n : socket_->interfaces())
        if (n.address == address && !n.loopback) return n.broadcast;
    return QString();
}

long clsArtNet::ArtNet_InitNode(const QString& theIp) {
    const auto hold = holdSocket();
    close();
    const QString ip = theIp.trimmed().isEmpty() ? QStringLiteral("127.0.0.1") : theIp.trimmed();
    const ArtNetDestination dest = artNetDestination(ip, socket_->interfaces());
    if (dest.noBroadcast) {
        // Sent to the node's own address, no node would ever hear it.
        reportStatus(QStringLiteral("! Art-Net Init Error: ") + ip + QStringLiteral(" on ") + dest.device +
                         QStringLiteral(" has no broadcast address to send to; choose another network "
                                        "address in Settings > DMX Out"),
                     true);
        return 0;
    }
    if (dest.address.isEmpty()) {
        reportStatus(QStringLiteral("! Art-Net Init Error: ") + ip +
                         QStringLiteral(" is not an address of this machine"),
                     true);
        return 0;
    }
    QString err;
    bool ok;
    if (dest.loopback) {
        ok = socket_->bind(ip, localPort, &err);
    } else {
        // Bound to one unicast address the socket would never hear a broadcast
        // ArtPoll: take the port on every address, tied to the interface.
        ok = socket_->bind(QString(), localPort, &err, dest.device);
        if (ok && !socket_->deviceBound()) ok = socket_->bind(dest.node, localPort, &err);
    }
    if (!ok) {
        reportStatus(QStringLiteral("! Art-Net Init Error: ") + err, true);
        return 0;
    }
    nodeIp_ = dest.node;
    broadcast_ = dest.address;
    if (dest.offStandard) {
        platform::notify(QStringLiteral("Network not configured for recomended Art-Net Broadcast"));
        platform::notify(QStringLiteral("Please set IP address to 10.x.x.x or 2.x.x.x to conform to Artnet "
                                        "standard, Will Brodcast on: ") +
                         broadcast_);
    }
    reportStatus(QStringLiteral("Art-Net Node Started..."), true);
    writeAppLog(QStringLiteral("Art-Net sends to ") + broadcast_ +
                (dest.device.isEmpty() ? QString() : QStringLiteral(" on ") + dest.device));
    return 1;
}

void clsArtNet::ArtNet_NodeClose() {
    reportStatus(QStringLiteral("Art-Net Finished"));
}

void clsArtNet::close() {
    const auto hold = holdSocket();
    socket_->close();
    broadcast_.clear();
    nodeIp_.clear();
}

int16_t clsArtNet::End16(long iNum) {
    long v = (iNum % 256) * 256 + ((iNum / 256) & 0xFF);
    if (v > 32767) v -= 65536;
    return static_cast<int16_t>(v);
}

artnet::ArtDmx clsArtNet::artDmx(uint8_t subUni, uint8_t net, const uint8_t* data512) {
    artnet::ArtDmx p;
    p.subUni = subUni;
    p.net = net;
    std::memcpy(p.data.data(), data512, p.data.size());
    return p;
}

artnet::ArtPollReply clsArtNet::pollReply(const QString& nodeIp) {
    artnet::ArtPollReply r;
    const QStringList oct = nodeIp.split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i)
        r.ipAddress[static_cast<size_t>(i)] = static_cast<quint8>(i < oct.size() ? oct[i].toInt() & 0xFF : 0);
    r.versInfoL = artnet::kProtocolVersion;
    r.oem = 0xFF;
    putText(r.shortName, "RudIdar");
    putText(r.longName, "Quorv's RudIdar");
    putText(r.nodeReport, "OK");
    r.numPorts = 1;
    // The first port can put DMX onto the network, the second output DMX from it.
    r.portTypes = {0x40, 0x80, 0, 0};
    return r;
}

void clsArtNet::Send_DMX(uint8_t univ, uint8_t, uint8_t, const uint8_t* DMXData, uint8_t net) {
    const auto hold = holdSocket();
    if (broadcast_.isEmpty() || !socket_->isOpen()) return;
    socket_->sendTo(buildArtDmx(univ, net, DMXData), broadcast_, remotePort);
}

void clsArtNet::ArtPoll_Reply() {
    const auto hold = holdSocket();
    if (broadcast_.isEmpty() || !socket_->isOpen()) return;
    socket_->sendTo(buildPollReply(nodeIp_), broadcast_, remotePort);
    ++replies_;
}

void clsArtNet::Recieve_Packet(const QByteArray& datagram) {
    const std::optional<quint16> op = artnet::opCodeOf(datagram);
    if (!op) return;
    ArtNetDetected = true;
    if (*op == artnet::OpPoll) {
        const std::optional<artnet::ArtPoll> poll = artnet::decodePoll(datagram);
        if (!poll) return;
        reportStatus(QStringLiteral("ArtPoll Recieved"));
        lastPoll_ = *poll;
        // A flood of polls gets a few replies a second, no more.
        const qint64 now = platform::nowMs();
        if (lastReplyAt_ >= 0 && now - lastReplyAt_ < kReplyGapMs) return;
        lastReplyAt_ = now;
        try {
            ArtPoll_Reply();
        } catch (const platform::Error& e) {
            reportStatus(QStringLiteral("! Art-Net reply failed: ") + e.description());
        }
    } else if (*op == artnet::OpDmx) {
        if (const std::optional<artnet::ArtDmx> dmx = artnet::decodeDmx(datagram)) lastDmx_ = *dmx;
    } else {
        reportStatus(QStringLiteral("Art-Net: NYI OpCode : 0x") + QString::number(*op, 16).toUpper());
    }
}

void ArtNetUniverseSink::sendDmxData(const uint8_t* levels512) {
    const int port = universe_ - 1;
    node_.Send_DMX(static_cast<uint8_t>(port & 0xFF), 0, 0, levels512,
                   static_cast<uint8_t>((port >> 8) & 0x7F));
}
