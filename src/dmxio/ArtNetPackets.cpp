#include "dmxio/ArtNetPackets.h"

#include "core/ShowLimits.h"

#include <algorithm>
#include <cstring>

namespace artnet {

namespace {

const char kId[8] = {'A', 'r', 't', '-', 'N', 'e', 't', '\0'};

// Writes fields one after the other into a datagram sized for them.
class Out {
  public:
    explicit Out(QByteArray& b) : p_(reinterpret_cast<quint8*>(b.data())) {}
    void u8(quint8 v) { *p_++ = v; }
    // Art-Net mixes both orders: OpCode, Port and EstaMan go low byte first,
    // Length and NumPorts high byte first.
    void u16lo(quint16 v) {
        u8(static_cast<quint8>(v & 0xFF));
        u8(static_cast<quint8>(v >> 8));
    }
    void u16hi(quint16 v) {
        u8(static_cast<quint8>(v >> 8));
        u8(static_cast<quint8>(v & 0xFF));
    }
    template <typename T, size_t N> void bytes(const std::array<T, N>& a) { bytes(a.data(), N); }
    void bytes(const void* src, size_t n) {
        std::memcpy(p_, src, n);
        p_ += n;
    }
    void header(quint16 op) {
        bytes(kId, sizeof kId);
        u16lo(op);
    }

  private:
    quint8* p_;
};

quint8 at(const QByteArray& d, int i) {
    return static_cast<quint8>(d[i]);
}

} // namespace

QByteArray encode(const ArtDmx& p) {
    QByteArray b;
    encode(p, b);
    return b;
}

void encode(const ArtDmx& p, QByteArray& b) {
    const int n = std::min<int>(p.length, showlimits::channelsPerUniverse);
    b.resize(kDmxHeaderSize + n);
    Out o(b);
    o.header(OpDmx);
    o.u8(p.protVerHi);
    o.u8(p.protVerLo);
    o.u8(p.sequence);
    o.u8(p.physical);
    o.u8(p.subUni);
    o.u8(p.net & 0x7F);
    o.u16hi(p.length);
    o.bytes(p.data.data(), static_cast<size_t>(n));
}

QByteArray encode(const ArtPollReply& p) {
    QByteArray b(kPollReplySize, '\0');
    Out o(b);
    o.header(OpPollReply);
    o.bytes(p.ipAddress);
    o.u16lo(p.port);
    o.u8(p.versInfoH);
    o.u8(p.versInfoL);
    o.u8(p.netSwitch);
    o.u8(p.subSwitch);
    o.u8(p.oemHi);
    o.u8(p.oem);
    o.u8(p.ubeaVersion);
    o.u8(p.status1);
    o.u16lo(p.estaMan);
    o.bytes(p.shortName);
    o.bytes(p.longName);
    o.bytes(p.nodeReport);
    o.u16hi(p.numPorts);
    o.bytes(p.portTypes);
    o.bytes(p.goodInput);
    o.bytes(p.goodOutput);
    o.bytes(p.swIn);
    o.bytes(p.swOut);
    o.u8(p.swVideo);
    o.u8(p.swMacro);
    o.u8(p.swRemote);
    o.bytes(p.spare);
    o.u8(p.style);
    o.bytes(p.mac);
    o.bytes(p.bindIp);
    o.u8(p.bindIndex);
    o.u8(p.status2);
    o.bytes(p.filler);
    return b;
}

std::optional<quint16> opCodeOf(const QByteArray& datagram) {
    if (datagram.size() < kHeaderSize || std::memcmp(datagram.constData(), kId, sizeof kId) != 0)
        return std::nullopt;
    return static_cast<quint16>(at(datagram, 8) | (at(datagram, 9) << 8));
}

std::optional<ArtPoll> decodePoll(const QByteArray& datagram) {
    if (opCodeOf(datagram) != OpPoll || datagram.size() < kPollSize) return std::nullopt;
    ArtPoll p;
    p.protVerHi = at(datagram, 10);
    p.protVerLo = at(datagram, 11);
    p.flags = at(datagram, 12);
    p.diagPriority = at(datagram, 13);
    return p;
}

std::optional<ArtDmx> decodeDmx(const QByteArray& datagram) {
    if (opCodeOf(datagram) != OpDmx || datagram.size() < kDmxHeaderSize) return std::nullopt;
    ArtDmx p;
    p.protVerHi = at(datagram, 10);
    p.protVerLo = at(datagram, 11);
    p.sequence = at(datagram, 12);
    p.physical = at(datagram, 13);
    p.subUni = at(datagram, 14);
    p.net = at(datagram, 15);
    p.length = static_cast<quint16>((at(datagram, 16) << 8) | at(datagram, 17));
    const int n = std::min({static_cast<int>(p.length), showlimits::channelsPerUniverse,
                            static_cast<int>(datagram.size()) - kDmxHeaderSize});
    std::memcpy(p.data.data(), datagram.constData() + kDmxHeaderSize, static_cast<size_t>(n));
    return p;
}

} // namespace artnet
