#include "dmxio/clsArtNet.h"

#include "core/AppLog.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Timer.h"

#include <QStringList>
#include <cstring>

namespace {
const char kId[8] = {'A', 'r', 't', '-', 'N', 'e', 't', '\0'};
constexpr int kArtDmxSize = 530;
constexpr int kPollReplySize = 239;

void putText(QByteArray& b, int offset, const char* text, int width) {
    const int n = static_cast<int>(std::strlen(text));
    for (int i = 0; i < width; ++i)
        b[offset + i] = i < n ? text[i] : ' ';
}
} // namespace

ArtNetDestination artNetDestination(const QString& nodeIp, const QList<platform::NetInterface>& interfaces) {
    ArtNetDestination d;
    const QString first = nodeIp.section(QLatin1Char('.'), 0, 0);
    if (first == QLatin1String("127")) {
        d.address = QStringLiteral("127.0.0.1");
        d.loopback = true;
        return d;
    }
    for (const auto& n : interfaces) {
        if (n.address != nodeIp) continue;
        d.device = n.name;
        // Without a broadcast address of its own, the network of the first octet.
        d.address = n.broadcast.isEmpty() ? first + QStringLiteral(".255.255.255") : n.broadcast;
        d.offStandard = first != QLatin1String("10") && first != QLatin1String("2");
        return d;
    }
    return d;
}

clsArtNet::clsArtNet() {
    socket_.onDatagram = [this](const QByteArray& datagram, const QString&, quint16) {
        Recieve_Packet(datagram);
    };
}

clsArtNet::~clsArtNet() {
    socket_.close();
}

void clsArtNet::reportStatus(const QString& text, bool log) {
    lastStatus_ = text;
    if (log) writeAppLog(text);
}

QString clsArtNet::LocalIPAddresses(const QString& sDelim) {
    QStringList list;
    for (const auto& n : platform::ipv4Interfaces())
        if (!n.loopback) list << n.address;
    return list.join(sDelim);
}

long clsArtNet::ArtNet_InitNode(const QString& theIp) {
    close();
    const QString ip = theIp.trimmed().isEmpty() ? QStringLiteral("127.0.0.1") : theIp.trimmed();
    const ArtNetDestination dest = artNetDestination(ip, platform::ipv4Interfaces());
    if (dest.address.isEmpty()) {
        reportStatus(QStringLiteral("! Art-Net Init Error: ") + ip +
                         QStringLiteral(" is not an address of this machine"),
                     true);
        return 0;
    }
    QString err;
    bool ok;
    if (dest.loopback) {
        ok = socket_.bind(ip, localPort, &err);
    } else {
        // Bound to one unicast address the socket would never hear a broadcast
        // ArtPoll: take the port on every address, tied to the interface.
        ok = socket_.bind(QString(), localPort, &err, dest.device);
        if (ok && !socket_.deviceBound()) ok = socket_.bind(ip, localPort, &err);
    }
    if (!ok) {
        reportStatus(QStringLiteral("! Art-Net Init Error: ") + err, true);
        return 0;
    }
    nodeIp_ = ip;
    broadcast_ = dest.address;
    if (dest.offStandard) {
        platform::notify(QStringLiteral("Network not configured for recomended Art-Net Broadcast"));
        platform::notify(QStringLiteral("Please set IP address to 10.x.x.x or 2.x.x.x to conform to Artnet "
                                        "standard, Will Brodcast on: ") +
                         broadcast_);
    }
    reportStatus(QStringLiteral("Art-Net Node Started..."), true);
    return 1;
}

void clsArtNet::ArtNet_NodeClose() {
    reportStatus(QStringLiteral("Art-Net Finished"));
}

void clsArtNet::close() {
    socket_.close();
    broadcast_.clear();
    nodeIp_.clear();
}

int16_t clsArtNet::End16(long iNum) {
    long v = (iNum % 256) * 256 + ((iNum / 256) & 0xFF);
    if (v > 32767) v -= 65536;
    return static_cast<int16_t>(v);
}

QByteArray clsArtNet::buildArtDmx(uint8_t subUni, uint8_t net, const uint8_t* data512) {
    QByteArray b(kArtDmxSize, '\0');
    std::memcpy(b.data(), kId, 8);
    b[8] = 0x00;
    b[9] = 0x50;
    b[10] = 0;
    b[11] = 14;
    b[12] = 0;
    b[13] = 0;
    b[14] = static_cast<char>(subUni);
    b[15] = static_cast<char>(net & 0x7F);
    b[16] = 0x02;
    b[17] = 0x00;
    std::memcpy(b.data() + 18, data512, 512);
    return b;
}

QByteArray clsArtNet::buildPollReply(const QString& nodeIp) {
    QByteArray b(kPollReplySize, '\0');
    std::memcpy(b.data(), kId, 8);
    b[8] = 0x00;
    b[9] = 0x21;
    const QStringList oct = nodeIp.split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i)
        b[10 + i] = static_cast<char>(i < oct.size() ? oct[i].toInt() & 0xFF : 0);
    b[14] = 0x36;
    b[15] = 0x19;
    b[17] = 14;
    b[21] = static_cast<char>(0xFF);
    putText(b, 26, "RudIdar", 18);
    putText(b, 44, "Quorv's RudIdar", 64);
    putText(b, 108, "OK", 64);
    b[173] = 1;
    b[174] = 0x40;
    b[175] = static_cast<char>(0x80);
    return b;
}

void clsArtNet::Send_DMX(uint8_t univ, uint8_t, uint8_t, const uint8_t* DMXData, uint8_t net) {
    if (broadcast_.isEmpty() || !socket_.isOpen()) return;
    socket_.sendTo(buildArtDmx(univ, net, DMXData), broadcast_, remotePort);
}

void clsArtNet::ArtPoll_Reply() {
    if (broadcast_.isEmpty() || !socket_.isOpen()) return;
    socket_.sendTo(buildPollReply(nodeIp_), broadcast_, remotePort);
    ++replies_;
}

void clsArtNet::Recieve_Packet(const QByteArray& datagram) {
    // ID and OpCode must be there; anything shorter is not Art-Net.
    if (datagram.size() < 10 || std::memcmp(datagram.constData(), kId, 8) != 0) return;
    ArtNetDetected = true;
    const int op = static_cast<uint8_t>(datagram[8]) | (static_cast<uint8_t>(datagram[9]) << 8);
    if (op == 0x2000) {
        if (datagram.size() < 14) return;
        reportStatus(QStringLiteral("ArtPoll Recieved"));
        lastPoll_ = datagram.left(14);
        // A flood of polls gets a few replies a second, no more.
        const qint64 now = platform::nowMs();
        if (lastReplyAt_ >= 0 && now - lastReplyAt_ < kReplyGapMs) return;
        lastReplyAt_ = now;
        try {
            ArtPoll_Reply();
        } catch (const platform::Error& e) {
            reportStatus(QStringLiteral("! Art-Net reply failed: ") + e.description());
        }
    } else if (op == 0x5000) {
        lastDmx_ = datagram.left(kArtDmxSize);
    } else {
        reportStatus(QStringLiteral("Art-Net: NYI OpCode : 0x") + QString::number(op, 16).toUpper());
    }
}

void ArtNetUniverseSink::sendDmxData(const uint8_t* levels512) {
    const int port = universe_ - 1;
    node_.Send_DMX(static_cast<uint8_t>(port & 0xFF), 0, 0, levels512,
                   static_cast<uint8_t>((port >> 8) & 0x7F));
}
