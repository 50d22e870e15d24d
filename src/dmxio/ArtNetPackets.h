#pragma once
// The Art-Net packets the node sends and reads, as plain structs with the
// protocol's field names. encode() and decode() are the only code that knows
// where a field sits in a datagram; what the node puts into the fields is the
// node's business (clsArtNet).
#include "core/ShowLimits.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>

namespace artnet {

constexpr quint16 kPort = 6454;
constexpr quint8 kProtocolVersion = 14;

enum OpCode : quint16 {
    OpPoll = 0x2000,
    OpPollReply = 0x2100,
    OpDmx = 0x5000,
};

// Bytes of the ID ("Art-Net" and a 00 byte) and OpCode that every packet starts with.
constexpr int kHeaderSize = 10;
constexpr int kPollSize = 14;
constexpr int kDmxHeaderSize = 18;
constexpr int kDmxSize = kDmxHeaderSize + showlimits::channelsPerUniverse;
constexpr int kPollReplySize = 239;

struct ArtPoll {
    quint8 protVerHi = 0;
    quint8 protVerLo = kProtocolVersion;
    quint8 flags = 0;
    quint8 diagPriority = 0;
};

struct ArtDmx {
    quint8 protVerHi = 0;
    quint8 protVerLo = kProtocolVersion;
    quint8 sequence = 0; // 0: sequencing off
    quint8 physical = 0;
    quint8 subUni = 0; // low byte of the port-address
    quint8 net = 0;    // its high seven bits
    quint16 length = showlimits::channelsPerUniverse;
    std::array<quint8, showlimits::channelsPerUniverse> data{};
};

struct ArtPollReply {
    std::array<quint8, 4> ipAddress{}; // first octet first
    quint16 port = kPort;
    quint8 versInfoH = 0;
    quint8 versInfoL = 0;
    quint8 netSwitch = 0;
    quint8 subSwitch = 0;
    quint8 oemHi = 0;
    quint8 oem = 0;
    quint8 ubeaVersion = 0;
    quint8 status1 = 0;
    quint16 estaMan = 0;
    std::array<char, 18> shortName{};
    std::array<char, 64> longName{};
    std::array<char, 64> nodeReport{};
    quint16 numPorts = 0;
    std::array<quint8, 4> portTypes{};
    std::array<quint8, 4> goodInput{};
    std::array<quint8, 4> goodOutput{};
    std::array<quint8, 4> swIn{};
    std::array<quint8, 4> swOut{};
    quint8 swVideo = 0;
    quint8 swMacro = 0;
    quint8 swRemote = 0;
    std::array<quint8, 3> spare{};
    quint8 style = 0;
    std::array<quint8, 6> mac{};
    std::array<quint8, 4> bindIp{};
    quint8 bindIndex = 0;
    quint8 status2 = 0;
    std::array<quint8, 26> filler{};
};

// An ArtDmx carries min(length, 512) data bytes; Net keeps its seven bits.
QByteArray encode(const ArtDmx& p);
// The same datagram written over out, whose storage is kept when it is out's
// alone and large enough.
void encode(const ArtDmx& p, QByteArray& out);
QByteArray encode(const ArtPollReply& p);

// The OpCode of a datagram that starts with the Art-Net ID; none for anything else.
std::optional<quint16> opCodeOf(const QByteArray& datagram);
// None unless the datagram is that packet and holds its fixed fields. An
// ArtDmx keeps the data bytes it has, at most Length of them.
std::optional<ArtPoll> decodePoll(const QByteArray& datagram);
std::optional<ArtDmx> decodeDmx(const QByteArray& datagram);

} // namespace artnet
