/*
 * Runs an Art-Net node over one datagram socket, sending universes and answering polls.
 * ArtNet_InitNode picks the destination and binds the socket; until it succeeds broadcast_ is
 * empty and the send paths do nothing. In a frame each ArtNetUniverseSink queues its levels
 * through queueDmx into reused buffers, and the first endFrame sends the batch and notes refusals
 * by sink. Incoming datagrams reach Recieve_Packet through the socket's callback. Methods called
 * from outside a frame take holdSocket() around their socket work, while the frame methods rely on
 * the caller holding the devices.
 */
#include "dmxio/clsArtNet.h"

#include "core/AppLog.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Timer.h"
#include "platform/UdpSocket.h"
#include "playback/frame/OutputThread.h"

#include <QStringList>
#include <algorithm>
#include <cstring>

namespace {
// The node's names and report go out padded with blanks, without a 00 byte.
template <size_t N> void putText(std::array<char, N>& field, const char* text) {
    // A text longer than the field is cut at N characters.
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

// Tries loopback first, then an interface's own address, then an interface's broadcast, so an
// exact address wins over a broadcast match whatever the list order. With no match the address
// stays empty, which ArtNet_InitNode reports as an error.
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
        // Only the first number of the address counts: 10 and 2 pass, 192 sets the flag.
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

// The constructor comes through here too, with no socket_ yet, so close() is skipped and null is
// returned. Otherwise the caller becomes the owner of the old socket.
std::unique_ptr<platform::DatagramSocket>
clsArtNet::replaceSocket(std::unique_ptr<platform::DatagramSocket> socket) {
    const auto hold = holdSocket();
    if (!socket) socket = std::make_unique<platform::UdpSocket>();
    // close() takes the hold a second time on the same thread, so the hold must allow nesting.
    if (socket_) close();
    std::unique_ptr<platform::DatagramSocket> old = std::move(socket_);
    // The old callback captured this node; left in place, a socket that outlives the node would
    // call into a destroyed object.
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

// Stops the node first and sets broadcast_ only after a successful bind, so each failure return
// leaves it stopped. A blank address means loopback.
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
    // The port is fixed into to_ here; a later change of remotePort does not reach the ArtDmx
    // sends until the next start.
    const std::optional<platform::DatagramAddress> to = platform::datagramAddress(dest.address, remotePort);
    if (dest.address.isEmpty() || !to) {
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
        // When the tie to the interface did not take, the port is bound again on the node's own
        // address alone.
        if (ok && !socket_->deviceBound()) ok = socket_->bind(dest.node, localPort, &err);
    }
    if (!ok) {
        reportStatus(QStringLiteral("! Art-Net Init Error: ") + err, true);
        return 0;
    }
    nodeIp_ = dest.node;
    broadcast_ = dest.address;
    to_ = *to;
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

// Changes the status text only; the socket stays open until close().
void clsArtNet::ArtNet_NodeClose() {
    reportStatus(QStringLiteral("Art-Net Finished"));
}

// Also drops a frame in progress: its queued datagrams are forgotten and a following endFrame()
// sends nothing. The buffers themselves stay for reuse.
void clsArtNet::close() {
    const auto hold = holdSocket();
    socket_->close();
    broadcast_.clear();
    nodeIp_.clear();
    heldCount_ = 0;
    inFrame_ = false;
    refused_.clear();
}

// Swaps the two low bytes and folds the result into the signed range. 6454 is 25 * 256 + 54 and
// gives 54 * 256 + 25 = 13849; 255 gives 65280, which becomes -256.
int16_t clsArtNet::End16(long iNum) {
    long v = (iNum % 256) * 256 + ((iNum / 256) & 0xFF);
    if (v > 32767) v -= 65536;
    return static_cast<int16_t>(v);
}

artnet::ArtDmx clsArtNet::artDmx(uint8_t subUni, uint8_t net, const uint8_t* data512) {
    artnet::ArtDmx p;
    fillArtDmx(p, subUni, net, data512);
    return p;
}

// data512 must hold as many levels as the packet's data field, since that size is copied
// unchecked.
void clsArtNet::fillArtDmx(artnet::ArtDmx& p, uint8_t subUni, uint8_t net, const uint8_t* data512) {
    p.subUni = subUni;
    p.net = net;
    std::memcpy(p.data.data(), data512, p.data.size());
}

artnet::ArtPollReply clsArtNet::pollReply(const QString& nodeIp) {
    artnet::ArtPollReply r;
    const QStringList oct = nodeIp.split(QLatin1Char('.'));
    // Missing or unreadable parts become 0, so an empty address gives four zeros.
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

// The two unnamed parameters are ignored. A stopped node returns quietly, while a refused datagram
// raises an error.
void clsArtNet::Send_DMX(uint8_t univ, uint8_t, uint8_t, const uint8_t* DMXData, uint8_t net) {
    const auto hold = holdSocket();
    if (broadcast_.isEmpty() || !socket_->isOpen()) return;
    sendNow(univ, net, DMXData);
}

// Does not advance heldCount_, so an immediate send uses the slot after the queued datagrams
// without disturbing them. The reference holds only until held_ grows again.
QByteArray& clsArtNet::nextBuffer(uint8_t subUni, uint8_t net, const uint8_t* data512) {
    if (held_.size() <= heldCount_) {
        held_.resize(heldCount_ + 1);
        heldFrom_.resize(heldCount_ + 1);
    }
    QByteArray& b = held_[heldCount_];
    fillArtDmx(dmx_, subUni, net, data512);
    artnet::encode(dmx_, b);
    return b;
}

void clsArtNet::sendNow(uint8_t subUni, uint8_t net, const uint8_t* data512) {
    QString why;
    if (socket_->sendBatch(&nextBuffer(subUni, net, data512), 1, to_, &why) != 1)
        platform::raise(platform::ErrInvalidCall, why);
}

void clsArtNet::beginFrame() {
    // Each sink calls this, but only the first call counts; a reset by a later one would lose
    // datagrams already queued.
    if (inFrame_) return;
    inFrame_ = true;
    heldCount_ = 0;
    refused_.clear();
}

void clsArtNet::queueDmx(uint8_t subUni, uint8_t net, const uint8_t* data512, const void* from) {
    if (!inFrame_) {
        Send_DMX(subUni, 0, 0, data512, net);
        return;
    }
    if (broadcast_.isEmpty() || !socket_->isOpen()) return;
    nextBuffer(subUni, net, data512);
    // Tag and buffer share one index, which lets endFrame() name the sender of a refused datagram.
    heldFrom_[heldCount_++] = from;
}

std::optional<QString> clsArtNet::endFrame(const void* from) {
    if (inFrame_) {
        inFrame_ = false;
        // A refused datagram is set aside and the batch goes on after it, as
        // when the universes went out one by one.
        size_t next = 0;
        // With four datagrams held and the second refused, the first call returns 1, entry 1 is
        // noted as refused, and the next call starts at entry 2. Each pass moves on by at least
        // one, so the loop ends even when nothing can be sent.
        while (next < heldCount_) {
            QString why;
            const int sent =
                socket_->sendBatch(held_.data() + next, static_cast<int>(heldCount_ - next), to_, &why);
            next += static_cast<size_t>(std::max(sent, 0));
            if (next < heldCount_) refused_.emplace_back(heldFrom_[next++], why);
        }
        heldCount_ = 0;
    }
    // The tag is only compared. The entry is removed once answered, so a refusal is reported a
    // single time.
    for (auto it = refused_.begin(); it != refused_.end(); ++it)
        if (it->first == from) {
            QString why = std::move(it->second);
            refused_.erase(it);
            return why;
        }
    return std::nullopt;
}

// The reply goes to the node's broadcast, not to the poller alone, and is counted only if the send
// did not throw.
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
        // After a reply at 1000 ms, a poll at 1200 is dropped and one at 1250 is answered. Dropped
        // polls do not extend the wait; a failed reply does count, as the time is noted before
        // sending.
        if (lastReplyAt_ >= 0 && now - lastReplyAt_ < kReplyGapMs) return;
        lastReplyAt_ = now;
        // Caught here so that a failed reply does not throw into the socket's callback.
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

// Universes count from 1, port-addresses from 0: universe 300 is 299, sent as low byte 43 and net
// 1.
void ArtNetUniverseSink::sendDmxData(const uint8_t* levels512) {
    const int port = universe_ - 1;
    node_.queueDmx(static_cast<uint8_t>(port & 0xFF), static_cast<uint8_t>((port >> 8) & 0x7F), levels512,
                   this);
}

// The tag must be the same pointer that sendDmxData() queued with, or this sink's refusal would
// not be found.
void ArtNetUniverseSink::endFrame() {
    // The first sink to end the frame sends every universe; each answers
    // for its own.
    if (std::optional<QString> why = node_.endFrame(this)) platform::raise(platform::ErrInvalidCall, *why);
}
