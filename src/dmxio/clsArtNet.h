#pragma once
// The Art-Net node (protocol version 14): one ArtDmx datagram per universe and
// tick to UDP port 6454 of the node's destination, and an ArtPollReply to each
// ArtPoll it hears. It talks through a datagram socket it is given (the real
// UDP socket unless a test hands it another); the packets' layout is in
// ArtNetPackets.h.
#include "dmxio/ArtNetPackets.h"
#include "platform/DatagramSocket.h"
#include "playback/frame/OutputSink.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Where the node sends: the directed broadcast of the interface that holds the
// node's address, or that broadcast itself when it is what the settings name;
// 127.x stays unicast to 127.0.0.1. offStandard is set when the address lies
// outside the 2.x and 10.x networks that Art-Net recommends.
struct ArtNetDestination {
    QString address; // where the packets go; empty when there is nowhere
    QString node;    // the node's own address (its poll replies carry it)
    QString device;  // the interface's name
    bool loopback = false;
    bool offStandard = false;
    // The address is the machine's but its interface has no broadcast to
    // send to (no broadcast flag, or a /31 or /32 netmask).
    bool noBroadcast = false;
};
ArtNetDestination artNetDestination(const QString& nodeIp, const QList<platform::NetInterface>& interfaces);

class clsArtNet {
  public:
    static constexpr quint16 kPort = artnet::kPort;
    // The ports the node binds and sends to (6454; tests on loopback move
    // them apart), read when the node starts.
    quint16 localPort = kPort;
    quint16 remotePort = kPort;

    // Without a socket the node makes the real UDP socket.
    explicit clsArtNet(std::unique_ptr<platform::DatagramSocket> socket = nullptr);
    ~clsArtNet();
    clsArtNet(const clsArtNet&) = delete;
    clsArtNet& operator=(const clsArtNet&) = delete;
    // Puts the node on another socket (none: the real one) and hands back the
    // one it had. The old socket is closed and the node is stopped until the
    // next start.
    std::unique_ptr<platform::DatagramSocket> replaceSocket(std::unique_ptr<platform::DatagramSocket> socket);

    QString LocalIPAddresses(const QString& sDelim);
    // The broadcast that Art-Net on this address of the machine goes to;
    // empty when it has none.
    QString broadcastOf(const QString& address) const;
    // 1 when the node is started, 0 on failure (the reason is in lastStatus()).
    long ArtNet_InitNode(const QString& theIp);
    void ArtNet_NodeClose();
    // Checks one received datagram and answers an ArtPoll.
    void Recieve_Packet(const QByteArray& datagram);
    void ArtPoll_Reply();
    // One ArtDmx of the 512 levels, sent at once; univ is the low byte of the
    // port-address, net its high bits (0 for the first 256 universes).
    void Send_DMX(uint8_t univ, uint8_t subnet, uint8_t Scode, const uint8_t* DMXData, uint8_t net = 0);

    // A frame's universes, from the frame send (which holds the devices
    // already): from beginFrame() on, queueDmx() holds each ArtDmx, and the
    // first endFrame() sends them all as one batch. Outside a frame
    // queueDmx() sends at once. A refused datagram keeps neither the others
    // nor the next frame from going out; endFrame answers why the one queued
    // by from (any tag the caller likes) was refused.
    void beginFrame();
    void queueDmx(uint8_t subUni, uint8_t net, const uint8_t* data512, const void* from);
    std::optional<QString> endFrame(const void* from);
    // Closes the socket; nothing is sent until the next start.
    void close();

    static uint8_t SetBit(uint8_t InByte, uint8_t bit) {
        return static_cast<uint8_t>(InByte | (1u << (bit & 7)));
    }
    static uint8_t ClearBit(uint8_t InByte, uint8_t bit) {
        return static_cast<uint8_t>(InByte & ~(1u << (bit & 7)));
    }
    static bool IsBitSet(uint8_t InByte, uint8_t bit) { return (InByte >> (bit & 7)) & 1u; }
    static uint8_t ToggleBit(uint8_t InByte, uint8_t bit) {
        return static_cast<uint8_t>(InByte ^ (1u << (bit & 7)));
    }
    static int16_t End16(long iNum);

    // The packets as this node fills them.
    static artnet::ArtDmx artDmx(uint8_t subUni, uint8_t net, const uint8_t* data512);
    static artnet::ArtPollReply pollReply(const QString& nodeIp);
    static QByteArray buildArtDmx(uint8_t subUni, uint8_t net, const uint8_t* data512) {
        return artnet::encode(artDmx(subUni, net, data512));
    }
    static QByteArray buildPollReply(const QString& nodeIp) { return artnet::encode(pollReply(nodeIp)); }

    bool ArtNetDetected = false;
    QString broadcastAddress() const { return broadcast_; }
    QString nodeAddress() const { return nodeIp_; }
    bool started() const { return !broadcast_.isEmpty(); }
    QString lastStatus() const { return lastStatus_; }
    int pollRepliesSent() const { return replies_; }
    // Reads what has arrived (tests; the program's event loop does it itself).
    int poll() { return socket_->pollDatagrams(); }
    platform::DatagramSocket& socket() { return *socket_; }
    // Polls answered at most this often (ms).
    static constexpr int kReplyGapMs = 250;

  private:
    void reportStatus(const QString& text, bool log = false);
    static void fillArtDmx(artnet::ArtDmx& p, uint8_t subUni, uint8_t net, const uint8_t* data512);
    // Encodes an ArtDmx into the buffer after the frame's held ones.
    QByteArray& nextBuffer(uint8_t subUni, uint8_t net, const uint8_t* data512);
    void sendNow(uint8_t subUni, uint8_t net, const uint8_t* data512);
    std::unique_ptr<platform::DatagramSocket> socket_;
    QString broadcast_;
    platform::DatagramAddress to_; // broadcast_ and remotePort, read once
    // The frame's datagrams; the buffers stay for the next frame.
    std::vector<QByteArray> held_;
    std::vector<const void*> heldFrom_;
    size_t heldCount_ = 0;
    bool inFrame_ = false;
    artnet::ArtDmx dmx_; // the levels of the datagram being encoded
    std::vector<std::pair<const void*, QString>> refused_;
    QString nodeIp_;
    QString lastStatus_;
    // Kept as the protocol asks; nothing reads them.
    artnet::ArtPoll lastPoll_;
    artnet::ArtDmx lastDmx_;
    qint64 lastReplyAt_ = -1;
    int replies_ = 0;
};

// The node as the frame's sink for one universe.
class ArtNetUniverseSink : public OutputSink {
  public:
    ArtNetUniverseSink(clsArtNet& node, int universe) : node_(node), universe_(universe) {}
    int universeNumber() const override { return universe_; }
    void beginFrame() override { node_.beginFrame(); }
    void sendDmxData(const uint8_t* levels512) override;
    void endFrame() override;
    QString sinkName() const override { return QStringLiteral("Art-Net universe %1").arg(universe_); }

  private:
    clsArtNet& node_;
    int universe_;
};
