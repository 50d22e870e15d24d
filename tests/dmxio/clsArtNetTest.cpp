/*
 * Checks an Art-Net node at two levels: the packet and address rules on their own, and a whole
 * node driven through a socket that records what it is asked to do. Expected datagrams are put
 * together by hand here, so a builder is never compared with itself. Node tests follow one path:
 * start the node with an address, hand it levels or an incoming datagram, then read the recorded
 * binds and sends. Some tests go through the program-wide node of DmxMain, which the fixture stops
 * after each test. The last two use real UDP sockets, on loopback and in a private network
 * namespace.
 */
#include "dmxio/clsArtNet.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "dmxio/ArtNetPackets.h"
#include "dmxio/DmxMain.h"
#include "platform/Timer.h"
#include "platform/UdpSocket.h"
#include "support/FrameCalls.h"
#include "support/RecordingSocket.h"
#include "support/TestEnv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

using platform::NetInterface;
using testsupport::RecordingSocket;

namespace {

// The spaces in the strings passed here are only for reading: QByteArray::fromHex skips characters
// that are not hex digits, so "00 50" gives the two bytes 0x00 and 0x50.
QByteArray hex(const char* h) {
    return QByteArray::fromHex(QByteArray(h));
}

// Pattern 0 is a rising ramp, 1 a falling one, 2 steps by 7, and other values give all zeros.
// Values wrap at 256, so with pattern 2 slot 37 holds 259 - 256 = 3. Neighbouring slots differ in
// patterns 0 to 2, which makes a shift by one slot show up in a comparison.
QByteArray levels(int pattern) {
    QByteArray d(512, '\0');
    for (int i = 0; i < 512; ++i)
        d[i] = static_cast<char>(pattern == 0 ? i : pattern == 1 ? 255 - i % 256 : pattern == 2 ? i * 7 : 0);
    return d;
}

// The ArtDmx the node sends, laid out from the protocol's table.
QByteArray wireArtDmx(quint8 subUni, quint8 net, const QByteArray& data) {
    QByteArray b = hex("41 72 74 2d 4e 65 74 00" // ID "Art-Net" and 00
                       "00 50"                   // OpCode 5000, low byte first
                       "00 0e"                   // ProtVerHi, ProtVerLo 14
                       "00 00");                 // Sequence off, Physical
    // These are bytes 14 and 15, after 8 of ID and three pairs. The length follows at 16 and 17
    // and the levels start at 18, so a full packet is 18 + 512 = 530 bytes. Other tests cut
    // packets or read byte 14 by these offsets.
    b.append(static_cast<char>(subUni)).append(static_cast<char>(net));
    b += hex("02 00"); // Length 512, high byte first
    return b + data;
}

// The node's ArtPollReply, laid out from the protocol's table.
QByteArray wirePollReply(const char* ipHex) {
    QByteArray b = hex("41 72 74 2d 4e 65 74 00 00 21"); // ID, OpCode 2100
    b += hex(ipHex);
    b += hex("36 19"   // Port 6454, low byte first
             "00 0e"   // VersInfoH, VersInfoL
             "00 00"   // NetSwitch, SubSwitch
             "00 ff"   // OemHi, Oem
             "00 00"   // UbeaVersion, Status1
             "00 00"); // EstaMan
    // The three text fields have fixed widths and are padded with spaces, not zeros. A text of
    // another length must not move the fields after it.
    b += QByteArray("RudIdar").leftJustified(18, ' ');
    b += QByteArray("Quorv's RudIdar").leftJustified(64, ' ');
    b += QByteArray("OK").leftJustified(64, ' ');
    b += hex("00 01"           // NumPortsHi, NumPortsLo
             "40 80 00 00");   // PortTypes
    // This brings the reply to its full size: 10 + 4 + 12 + 18 + 64 + 64 + 6 + 61 = 239 bytes.
    b += QByteArray(61, '\0'); // GoodInput to Filler
    return b;
}

// The pointer refers into the array's own storage, so the array must outlive its use and stay
// unmodified meanwhile. Callers therefore keep the levels in a named local.
const uint8_t* bytesOf(const QByteArray& d) {
    return reinterpret_cast<const uint8_t*>(d.constData());
}

// The shortest complete ArtPoll, 14 bytes: ID, OpCode 0x2000 low byte first, version 14, and both
// the flags and the diagnostics priority 0.
QByteArray artPoll() {
    return hex("41 72 74 2d 4e 65 74 00 00 20 00 0e 00 00");
}

// A machine with a loopback, two Art-Net networks and one outside them.
const QList<NetInterface> kMachine = {
    {QStringLiteral("lo"), QStringLiteral("127.0.0.1"), QString(), true},
    {QStringLiteral("eth0"), QStringLiteral("10.0.0.5"), QStringLiteral("10.255.255.255")},
    {QStringLiteral("eth1"), QStringLiteral("2.1.1.1"), QStringLiteral("2.255.255.255")},
    {QStringLiteral("wl0"), QStringLiteral("192.168.1.20"), QStringLiteral("192.168.1.255")}};

// A node on a recording socket: every bind and datagram it asks for is kept.
class ArtNetNodeTest : public testsupport::ProgramFolderTest {
  protected:
    ArtNetNodeTest() {
        auto s = std::make_unique<RecordingSocket>();
        // The node takes ownership of the socket on the next line, so the plain pointer has to be
        // taken first. It stays valid only as long as the node, or whoever receives the socket
        // from it, keeps the socket alive.
        net = s.get();
        node = std::make_unique<clsArtNet>(std::move(s));
    }
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ZLC1::initialiseForStartup();
    }
    void TearDown() override {
        // Some tests start the node held by DmxMain, which outlives a single test. It is stopped
        // before the show is emptied, so no output is left running into the next test.
        DmxMain::stopArtnet();
        ZLC1::resetToEmpty();
        ProgramFolderTest::TearDown();
    }
    // The one datagram sent since the last look, to host:6454.
    void expectSent(const QByteArray& datagram, const QString& host) {
        // A failed ASSERT leaves only this helper, not the test that called it. It is still needed
        // here, because the lines below index the first entry.
        ASSERT_EQ(net->sent.size(), 1u);
        EXPECT_EQ(net->sent[0].datagram, datagram);
        EXPECT_EQ(net->sent[0].host, host);
        EXPECT_EQ(net->sent[0].port, 6454);
        // Emptying the record is what lets the next call expect exactly one datagram again. Tests
        // that never clear it compare the whole history instead.
        net->sent.clear();
    }
    RecordingSocket* net;
    std::unique_ptr<clsArtNet> node;
};

} // namespace

// Net is a 7-bit field: 0x7F goes out unchanged, while 0x80 loses its top bit and goes out as 0.
// SubUni uses its full byte, as the 0xFF case shows.
TEST(ArtNetWire, ArtDmxEveryByte) {
    struct Case {
        quint8 subUni, net;
        int pattern;
        quint8 netOnWire;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {0x2A, 3, 2, 3}, {0xFF, 0x7F, 3, 0x7F}, {5, 0x80, 0, 0}};
    for (const auto& c : cases) {
        const QByteArray data = levels(c.pattern);
        const QByteArray got =
            clsArtNet::buildArtDmx(c.subUni, c.net, reinterpret_cast<const uint8_t*>(data.constData()));
        EXPECT_EQ(got, wireArtDmx(c.subUni, c.netOnWire, data)) << int(c.subUni) << "/" << int(c.net);
    }
}

// Besides plain addresses this pins what malformed ones become: an empty address gives four zero
// bytes, a missing octet gives 0, and an octet above 255 keeps its low byte, so 300 = 0x12C is
// sent as 2c.
TEST(ArtNetWire, PollReplyEveryByte) {
    struct Case {
        const char* ip;
        const char* onWire;
    } cases[] = {{"2.0.0.1", "02 00 00 01"},      {"127.0.0.1", "7f 00 00 01"}, {"10.1.2.3", "0a 01 02 03"},
                 {"192.168.1.20", "c0 a8 01 14"}, {"", "00 00 00 00"},          {"1.2.3", "01 02 03 00"},
                 {"300.1.1.1", "2c 01 01 01"}};
    for (const auto& c : cases) {
        const QByteArray got = clsArtNet::buildPollReply(QString::fromLatin1(c.ip));
        // The size is asserted first so that a length error is reported as such and not as a dump
        // of two long byte arrays.
        ASSERT_EQ(got.size(), 239) << c.ip;
        EXPECT_EQ(got, wirePollReply(c.onWire)) << c.ip;
    }
}

TEST(ArtNetWire, DecodedFieldsAreTheOnesOnTheWire) {
    const QByteArray data = levels(2);
    const auto dmx = artnet::decodeDmx(wireArtDmx(0x2A, 3, data));
    ASSERT_TRUE(dmx);
    EXPECT_EQ(dmx->protVerLo, 14);
    EXPECT_EQ(dmx->subUni, 0x2A);
    EXPECT_EQ(dmx->net, 3);
    EXPECT_EQ(dmx->length, 512);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(dmx->data.data()), 512), data);
    // A packet cut short keeps the levels it has; the rest stay 0.
    const auto cut = artnet::decodeDmx(wireArtDmx(1, 0, data).left(18 + 3));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->data[2], static_cast<quint8>(data[2]));
    // In the uncut packet slot 3 holds 3 * 7 = 21, so a 0 here shows that the decoder filled in
    // the missing slot. Slot 2, the last one present, keeps its 14.
    EXPECT_EQ(cut->data[3], 0);
    // The 18-byte header is the minimum. With 17 bytes the low length byte is missing and there is
    // no result at all, rather than a partly filled one.
    EXPECT_FALSE(artnet::decodeDmx(wireArtDmx(1, 0, data).left(17)));

    // Version high, version low, flags and priority all have different values here, so two swapped
    // fields cannot pass unnoticed.
    const auto poll = artnet::decodePoll(hex("41 72 74 2d 4e 65 74 00 00 20 01 0e 06 10"));
    ASSERT_TRUE(poll);
    EXPECT_EQ(poll->protVerHi, 1);
    EXPECT_EQ(poll->protVerLo, 14);
    EXPECT_EQ(poll->flags, 6);
    EXPECT_EQ(poll->diagPriority, 0x10);
    // One byte short of the 14 is refused, and so, on the next line, is a packet that is long
    // enough but carries another OpCode.
    EXPECT_FALSE(artnet::decodePoll(artPoll().left(13)));
    EXPECT_FALSE(artnet::decodePoll(wireArtDmx(1, 0, data)));

    // The bytes 00 99 are read low byte first, giving 0x9900; an OpCode nobody handles is still
    // returned. No result means that the OpCode is incomplete (9 bytes) or the ID differs, as with
    // "Art-Nat" in the third case.
    EXPECT_EQ(artnet::opCodeOf(hex("41 72 74 2d 4e 65 74 00 00 99")), 0x9900);
    EXPECT_FALSE(artnet::opCodeOf(hex("41 72 74 2d 4e 65 74 00 00")));
    EXPECT_FALSE(artnet::opCodeOf(hex("41 72 74 2d 4e 61 74 00 00 20")));
}

// End16 swaps the two bytes of a signed 16-bit value: 512 = 0x0200 becomes 0x0002 = 2, and 255 =
// 0x00FF becomes 0xFF00, which reads as -256. Bits are numbered from 0 at the low end, so bit 7 is
// 0x80.
TEST(ArtNetPackets, End16AndBits) {
    EXPECT_EQ(clsArtNet::End16(512), 2);
    EXPECT_EQ(clsArtNet::End16(255), -256);
    EXPECT_EQ(clsArtNet::End16(0), 0);
    EXPECT_EQ(clsArtNet::SetBit(0, 7), 0x80);
    EXPECT_EQ(clsArtNet::ClearBit(0xFF, 0), 0xFE);
    EXPECT_TRUE(clsArtNet::IsBitSet(0x40, 6));
    EXPECT_EQ(clsArtNet::ToggleBit(0x41, 0), 0x40);
}

TEST(ArtNetDestinationRule, BroadcastOfTheNamedInterface) {
    QList<NetInterface> ifs = kMachine;
    // A tunnel cannot broadcast; a /32 address has no broadcast to send to.
    ifs.append({QStringLiteral("tun0"), QStringLiteral("172.16.0.9"), QString()});
    // The fifth field has to be given to reach the netmask after it. The address lies in 2.x.x.x,
    // so this entry separates the two flags: within the standard, yet without a broadcast.
    ifs.append({QStringLiteral("eth2"), QStringLiteral("2.9.9.9"), QString(), false,
                QStringLiteral("255.255.255.255")});
    struct Case {
        const char* ip;
        const char* dest;
        const char* node;
        const char* device;
        bool offStandard, noBroadcast;
    } cases[] = {
        {"10.0.0.5", "10.255.255.255", "10.0.0.5", "eth0", false, false},
        {"2.1.1.1", "2.255.255.255", "2.1.1.1", "eth1", false, false},
        {"127.0.0.1", "127.0.0.1", "127.0.0.1", "", false, false},
        {"192.168.1.20", "192.168.1.255", "192.168.1.20", "wl0", true, false},
        // A broadcast chosen as such goes out from its interface's address.
        {"192.168.1.255", "192.168.1.255", "192.168.1.20", "wl0", true, false},
        {"10.255.255.255", "10.255.255.255", "10.0.0.5", "eth0", false, false},
        // Never the node's own address, nor a guessed network of its first octet.
        {"172.16.0.9", "", "172.16.0.9", "tun0", true, true},
        {"2.9.9.9", "", "2.9.9.9", "eth2", false, true},
        {"10.9.9.9", "", "", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ip);
        const auto d = artNetDestination(QString::fromLatin1(c.ip), ifs);
        EXPECT_EQ(d.address, QString::fromLatin1(c.dest));
        EXPECT_EQ(d.node, QString::fromLatin1(c.node));
        EXPECT_EQ(d.device, QString::fromLatin1(c.device));
        EXPECT_EQ(d.offStandard, c.offStandard);
        EXPECT_EQ(d.noBroadcast, c.noBroadcast);
    }
}

TEST(ArtNetDestinationRule, DirectedBroadcastOfAddressAndNetmask) {
    struct Case {
        const char* address;
        const char* netmask;
        const char* broadcast;
    } cases[] = {
        {"2.0.0.1", "255.0.0.0", "2.255.255.255"},
        {"10.1.2.3", "255.255.0.0", "10.1.255.255"},
        {"10.0.0.5", "255.0.0.0", "10.255.255.255"},
        {"192.168.1.20", "255.255.255.0", "192.168.1.255"},
        {"172.16.5.4", "255.255.240.0", "172.16.15.255"},
        {"192.168.7.9", "255.255.255.252", "192.168.7.11"},
        {"192.168.7.9", "255.255.255.254", ""},
        {"192.168.7.9", "255.255.255.255", ""},
        {"192.168.7.9", "", ""},
        {"", "255.0.0.0", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::directedBroadcast(QString::fromLatin1(c.address), QString::fromLatin1(c.netmask)),
                  QString::fromLatin1(c.broadcast))
            << c.address << "/" << c.netmask;
}

// Output may be asked for before the node is started or after its start failed. Each of these
// calls must then do nothing: no throw, no datagram and no bind as a side effect.
TEST_F(ArtNetNodeTest, SendsNothingBeforeItIsStarted) {
    const QByteArray data = levels(0);
    node->Send_DMX(0, 0, 0, bytesOf(data));
    node->ArtPoll_Reply();
    node->Recieve_Packet(artPoll());
    EXPECT_TRUE(net->sent.empty());
    EXPECT_TRUE(net->binds.empty());
    EXPECT_FALSE(node->started());
}

TEST_F(ArtNetNodeTest, EachUniverseGoesOutAsOneArtDmx) {
    ASSERT_EQ(node->ArtNet_InitNode(QStringLiteral("127.0.0.1")), 1);
    ASSERT_EQ(net->binds.size(), 1u);
    EXPECT_EQ(net->binds[0].address, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(net->binds[0].port, 6454);
    EXPECT_EQ(node->lastStatus(), QStringLiteral("Art-Net Node Started..."));
    const QByteArray data = levels(1);
    // Console universe u is port-address u - 1: SubUni its low byte, Net the rest.
    struct Case {
        int universe;
        quint8 subUni, net;
    } cases[] = {{1, 0, 0}, {2, 1, 0}, {63, 62, 0}, {257, 0, 1}};
    for (const auto& c : cases) {
        // Outside a frame the sink sends at once, so the datagram can be checked directly after
        // the call. Universe 257 is port-address 256 = 0x100, hence SubUni 0 and Net 1.
        ArtNetUniverseSink(*node, c.universe).sendDmxData(bytesOf(data));
        expectSent(wireArtDmx(c.subUni, c.net, data), QStringLiteral("127.0.0.1"));
    }
}

// The same node is started three times with different addresses, so this also covers moving a
// running node to another card. The second case has the device bind refused and must still end in
// a started node.
TEST_F(ArtNetNodeTest, NodeOnANetworkCardHearsBroadcastsAndSendsToThem) {
    net->machine = kMachine;
    struct Case {
        const char* ip;
        const char* device;
        bool deviceBindWorks;
        const char* sendsTo;
        int notices;
    } cases[] = {{"10.0.0.5", "eth0", true, "10.255.255.255", 0},
                 {"2.1.1.1", "eth1", false, "2.255.255.255", 0},
                 {"192.168.1.20", "wl0", true, "192.168.1.255", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ip);
        const QString ip = QString::fromLatin1(c.ip);
        // The prompts pile up over the cases, so each case counts only its own by difference. Only
        // the address outside the standard networks raises any.
        const size_t promptsBefore = dialogs().prompts().size();
        net->binds.clear();
        net->deviceBindWorks = c.deviceBindWorks;
        ASSERT_EQ(node->ArtNet_InitNode(ip), 1);
        // The port on every address, tied to the card; where the system will
        // not tie it, the card's own address.
        ASSERT_EQ(net->binds.size(), c.deviceBindWorks ? 1u : 2u);
        // The attempt tied to the card is recorded even when it is refused, so it is the first
        // entry in both situations and the fallback, if there is one, is the second.
        EXPECT_EQ(net->binds[0].address, QString());
        EXPECT_EQ(net->binds[0].device, QString::fromLatin1(c.device));
        if (!c.deviceBindWorks) {
            EXPECT_EQ(net->binds[1].address, ip);
            EXPECT_EQ(net->binds[1].device, QString());
        }
        EXPECT_EQ(static_cast<int>(dialogs().prompts().size() - promptsBefore), c.notices);
        const QByteArray data = levels(2);
        node->Send_DMX(0, 0, 0, bytesOf(data));
        expectSent(wireArtDmx(0, 0, data), QString::fromLatin1(c.sendsTo));
    }
    EXPECT_EQ(dialogs().prompts().back().text,
              QStringLiteral("Please set IP address to 10.x.x.x or 2.x.x.x to conform to Artnet standard, "
                             "Will Brodcast on: 192.168.1.255"));
}

TEST_F(ArtNetNodeTest, ArtPollIsAnsweredByBroadcastAFewTimesASecondAtMost) {
    ASSERT_EQ(node->ArtNet_InitNode(QStringLiteral("127.0.0.1")), 1);
    net->arrivals.push_back(artPoll());
    // The datagram takes the full way here, from the socket's queue through poll() to the packet
    // handler. The later polls are handed to the handler directly.
    EXPECT_EQ(node->poll(), 1);
    expectSent(wirePollReply("7f 00 00 01"), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(node->ArtNetDetected);
    EXPECT_EQ(node->lastStatus(), QStringLiteral("ArtPoll Recieved"));
    // The clock is not advanced between these, so all five fall within the gap after the first
    // reply and go unanswered.
    for (int i = 0; i < 5; ++i)
        node->Recieve_Packet(artPoll());
    EXPECT_TRUE(net->sent.empty());
    // Advancing by exactly the gap is enough for the next reply. In total seven polls arrive and
    // two are answered.
    platform::ManualTime::advance(clsArtNet::kReplyGapMs);
    node->Recieve_Packet(artPoll());
    expectSent(wirePollReply("7f 00 00 01"), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(node->pollRepliesSent(), 2);
}

TEST_F(ArtNetNodeTest, RefusedReplyIsReportedAndTheNextPollIsAnswered) {
    net->machine = kMachine;
    ASSERT_EQ(node->ArtNet_InitNode(QStringLiteral("2.1.1.1")), 1);
    net->sendError = QStringLiteral("Network is unreachable");
    // A reply is caused by a datagram from outside, so a failed send must not throw out of the
    // receiving path. It shows only in the status text, and the node stays started and the reply
    // uncounted.
    EXPECT_NO_THROW(node->Recieve_Packet(artPoll()));
    EXPECT_EQ(node->lastStatus(), QStringLiteral("! Art-Net reply failed: Network is unreachable"));
    EXPECT_EQ(node->pollRepliesSent(), 0);
    EXPECT_TRUE(net->sent.empty());
    EXPECT_TRUE(node->started());
    // A refused reply still counts for the pacing; the network comes back.
    net->sendError.clear();
    node->Recieve_Packet(artPoll());
    // The network works again, but no time has passed since the refused attempt. Without pacing
    // failed replies too, a poll flood on a dead network would cause a send attempt for each poll.
    EXPECT_TRUE(net->sent.empty());
    platform::ManualTime::advance(clsArtNet::kReplyGapMs);
    node->Recieve_Packet(artPoll());
    expectSent(wirePollReply("02 01 01 01"), QStringLiteral("2.255.255.255"));
    EXPECT_EQ(node->pollRepliesSent(), 1);
}

TEST_F(ArtNetNodeTest, RefusedArtDmxReachesTheCaller) {
    ASSERT_EQ(node->ArtNet_InitNode(QStringLiteral("127.0.0.1")), 1);
    net->sendError = QStringLiteral("No buffer space available");
    const QByteArray data = levels(0);
    // In contrast to the receiving path, a direct call to Send_DMX or ArtPoll_Reply passes the
    // socket's error on, so whoever started the output learns that it failed.
    EXPECT_EQ(testsupport::errorNumberOf([&] { node->Send_DMX(0, 0, 0, bytesOf(data)); }),
              platform::ErrInvalidCall);
    EXPECT_EQ(testsupport::errorNumberOf([&] { node->ArtPoll_Reply(); }), platform::ErrInvalidCall);
}

// Within a frame the sinks' universes are held and go out as one batch when
// the frame ends; a refused one is answered for by its own sink alone, and
// nothing of it is left for the next frame.
TEST_F(ArtNetNodeTest, AFrameGoesOutAsOneBatchAndEachSinkAnswersForItsOwn) {
    net->machine = kMachine;
    ASSERT_EQ(node->ArtNet_InitNode(QStringLiteral("2.1.1.1")), 1);
    std::vector<std::unique_ptr<ArtNetUniverseSink>> sinks;
    // 257 is included beside 1 because both have SubUni 0 and differ only in Net. Refusing by
    // SubUni 1 further down therefore hits universe 2 alone.
    for (int u : {1, 2, 257})
        sinks.push_back(std::make_unique<ArtNetUniverseSink>(*node, u));
    // One frame of levels(pattern); the refusals, each with its sink.
    const auto frame = [&](int pattern) {
        const QByteArray data = levels(pattern);
        const size_t before = net->sent.size();
        // Three separate passes are needed: every sink opens the frame before the first one sends,
        // and none ends it before the last has sent. Run sink by sink, the universes could not
        // gather into one batch.
        for (auto& s : sinks)
            s->beginFrame();
        for (auto& s : sinks)
            s->sendDmxData(bytesOf(data));
        EXPECT_EQ(net->sent.size(), before) << "held until the frame ends";
        QStringList refused;
        for (auto& s : sinks) {
            QString why;
            // The error is expected at endFrame, since nothing is sent before that. Each sink is
            // asked in turn, so the list shows whether a failure was also blamed on a sink whose
            // datagram went out.
            if (testsupport::errorNumberOf([&] { s->endFrame(); }, &why) == platform::ErrInvalidCall)
                refused << s->sinkName() + QStringLiteral(": ") + why;
        }
        return refused;
    };
    // The record is never cleared in this test, so the caller passes the complete history in
    // sending order: 3 datagrams after the first frame, 5 after the second and 8 after the third.
    const auto expectSentNow = [&](const std::vector<QByteArray>& datagrams) {
        ASSERT_EQ(net->sent.size(), datagrams.size());
        for (size_t i = 0; i < datagrams.size(); ++i) {
            EXPECT_EQ(net->sent[i].datagram, datagrams[i]) << i;
            EXPECT_EQ(net->sent[i].host, QStringLiteral("2.255.255.255"));
            EXPECT_EQ(net->sent[i].port, 6454);
        }
    };
    EXPECT_EQ(frame(0), QStringList());
    // One entry of 3 means a single batch holding three datagrams; three separate sends would not
    // produce this.
    EXPECT_EQ(net->batches, std::vector<int>{3});
    const std::vector<QByteArray> first = {wireArtDmx(0, 0, levels(0)), wireArtDmx(1, 0, levels(0)),
                                           wireArtDmx(0, 1, levels(0))};
    expectSentNow(first);

    net->sendError = QStringLiteral("No buffer space available");
    net->refuses = [](const QByteArray& d) { return d[14] == 1; }; // SubUni 1: universe 2
    EXPECT_EQ(frame(1), QStringList{QStringLiteral("Art-Net universe 2: No buffer space available")});
    std::vector<QByteArray> all = first;
    // Universe 2 is absent for this frame, while 1 and 257 on either side of it went out: a
    // refusal in the middle does not stop the rest of the batch.
    all.push_back(wireArtDmx(0, 0, levels(1)));
    all.push_back(wireArtDmx(0, 1, levels(1)));
    expectSentNow(all);

    // The refusing rule stays set, but without an error text the socket accepts everything again.
    // In the third frame universe 2 carries levels(2); its refused levels(1) must not turn up
    // late.
    net->sendError.clear();
    EXPECT_EQ(frame(2), QStringList());
    all.push_back(wireArtDmx(0, 0, levels(2)));
    all.push_back(wireArtDmx(1, 0, levels(2)));
    all.push_back(wireArtDmx(0, 1, levels(2)));
    expectSentNow(all);
}

TEST_F(ArtNetNodeTest, ForeignShortAndUnknownDatagramsAreNotActedOn) {
    ASSERT_EQ(node->ArtNet_InitNode(QStringLiteral("127.0.0.1")), 1);
    // The lengths are given explicitly because the data contains zero bytes; without them
    // QByteArray would stop at the first one. These first three have a wrong ID, no OpCode, or
    // nothing at all, and do not count as Art-Net being present.
    node->Recieve_Packet(QByteArray("Art-Nat\0\x00\x20\x00\x0E\x00\x00", 14));
    node->Recieve_Packet(QByteArray("Art-Net\0", 8));
    node->Recieve_Packet(QByteArray());
    EXPECT_FALSE(node->ArtNetDetected);
    node->Recieve_Packet(QByteArray("Art-Net\0\x00\x20\x00", 11)); // a poll cut short
    // The header is complete and announces 512 levels, but only one follows. The node must cope
    // with a length field that promises more than arrived.
    node->Recieve_Packet(QByteArray("Art-Net\0\x00\x50\x00\x0E\x00\x00\x00\x00\x02\x00\x05", 19));
    node->Recieve_Packet(QByteArray("Art-Net\0\x00\x50\x00", 11)); // an ArtDmx cut short
    node->Recieve_Packet(QByteArray("Art-Net\0\x00\x99\x00\x0E", 12));
    EXPECT_TRUE(node->ArtNetDetected);
    // The status belongs to the last datagram, whose OpCode is complete but not handled. After all
    // seven datagrams there is still no reply, not even to the shortened poll.
    EXPECT_EQ(node->lastStatus(), QStringLiteral("Art-Net: NYI OpCode : 0x9900"));
    EXPECT_EQ(node->pollRepliesSent(), 0);
    EXPECT_TRUE(net->sent.empty());
}

TEST_F(ArtNetNodeTest, RefusedBindIsAStartFailure) {
    net->bindError = QStringLiteral("Address already in use");
    EXPECT_EQ(node->ArtNet_InitNode(QStringLiteral("127.0.0.1")), 0);
    EXPECT_EQ(node->lastStatus(), QStringLiteral("! Art-Net Init Error: Address already in use"));
    EXPECT_FALSE(node->started());
    const QByteArray data = levels(0);
    // After a failed start a send is silently dropped, just as before any start, and the same node
    // can be started again once the port is free.
    node->Send_DMX(0, 0, 0, bytesOf(data));
    EXPECT_TRUE(net->sent.empty());
    net->bindError.clear();
    EXPECT_EQ(node->ArtNet_InitNode(QStringLiteral("127.0.0.1")), 1);
    // Starting again closes the socket and binds it anew.
    EXPECT_EQ(node->ArtNet_InitNode(QStringLiteral("127.0.0.1")), 1);
    // Only the restart of the running node closes anything; the attempt after the refused bind had
    // no open socket to close. The three binds are the refused one and the two that worked.
    EXPECT_EQ(net->closes, 1);
    EXPECT_EQ(net->binds.size(), 3u);
}

TEST_F(ArtNetNodeTest, AnotherSocketStopsTheNodeAndGivesTheOldOneBack) {
    ASSERT_EQ(node->ArtNet_InitNode(QStringLiteral("127.0.0.1")), 1);
    auto second = std::make_unique<RecordingSocket>();
    RecordingSocket* now = second.get();
    // Ownership of the first socket comes back here and must be held to the end of the test,
    // because net still points to it and is used below.
    std::unique_ptr<platform::DatagramSocket> old = node->replaceSocket(std::move(second));
    EXPECT_EQ(old.get(), net);
    EXPECT_FALSE(net->isOpen());
    EXPECT_FALSE(node->started());
    // Arrivals on the old socket no longer reach the node.
    net->arrivals.push_back(artPoll());
    // With the old socket closed its queued poll is not delivered. The node answers again only
    // after a new start, and then through the second socket alone.
    EXPECT_EQ(net->pollDatagrams(), 0);
    ASSERT_EQ(node->ArtNet_InitNode(QStringLiteral("127.0.0.1")), 1);
    now->arrivals.push_back(artPoll());
    node->poll();
    EXPECT_EQ(now->sent.size(), 1u);
    EXPECT_TRUE(net->sent.empty());
}

TEST_F(ArtNetNodeTest, SwitchingOffClosesTheSocketAndStopsOutput) {
    // From here the program-wide node is under test, not the fixture's own. A recording socket
    // takes the place of its real one for the length of the test.
    testsupport::ScopedRecordingSocket art(DmxMain::myArtnet());
    // The settings file has to be written before startArtNet, which takes the node's address from
    // it.
    writeFile(QStringLiteral("zlc.ini"), "[ArtNet]\nNetworkCard=127.0.0.1\n");
    DmxMain::startArtNet();
    ASSERT_TRUE(Main::artNetEnabled);
    // Without a USB interface every universe of the show still goes out.
    auto sinks = DmxMain::outputSinks();
    ASSERT_EQ(sinks.size(), 1u);
    EXPECT_EQ(sinks[0]->universeNumber(), 1);
    const QByteArray data = levels(2);
    sinks[0]->sendDmxData(bytesOf(data));
    ASSERT_EQ(art->sent.size(), 1u);
    EXPECT_EQ(art->sent[0].datagram, wireArtDmx(0, 0, data));
    DmxMain::stopArtnet();
    EXPECT_FALSE(Main::artNetEnabled);
    EXPECT_FALSE(DmxMain::myArtnet().socket().isOpen());
    EXPECT_TRUE(DmxMain::outputSinks().empty());
    // The node itself refuses output after the stop, not just the empty sink list: a caller still
    // holding a reference to it sends nothing.
    DmxMain::myArtnet().Send_DMX(0, 0, 0, bytesOf(data));
    EXPECT_EQ(art->sent.size(), 1u);
}

TEST_F(ArtNetNodeTest, AddressNotOnThisMachineIsAStartFailure) {
    testsupport::ScopedRecordingSocket art(DmxMain::myArtnet());
    art->machine = kMachine;
    // This address would fit the network of eth0, whose broadcast is 10.255.255.255. Belonging to
    // the network is not enough; it must be an address the machine has, and no bind is even tried
    // otherwise.
    writeFile(QStringLiteral("zlc.ini"), "[ArtNet]\nNetworkCard=10.254.254.254\n");
    DmxMain::startArtNet();
    EXPECT_FALSE(Main::artNetEnabled);
    EXPECT_TRUE(art->binds.empty());
    ASSERT_FALSE(dialogs().prompts().empty());
    EXPECT_EQ(dialogs().prompts().back().text,
              QStringLiteral("Error setting up ArtNet Drivers: ! Art-Net Init Error: 10.254.254.254 is not "
                             "an address of this machine"));
}

TEST_F(ArtNetNodeTest, AnAddressWithoutABroadcastIsAStartFailureThatSaysSo) {
    testsupport::ScopedRecordingSocket art(DmxMain::myArtnet());
    art->machine = kMachine;
    art->machine.append({QStringLiteral("eth2"), QStringLiteral("2.9.9.9"), QString(), false,
                         QStringLiteral("255.255.255.255")});
    testsupport::FrameCalls frame;
    QString caption;
    frame.setCaption = [&](const QString& c) { caption = c; };
    writeFile(QStringLiteral("zlc.ini"), "[ArtNet]\nNetworkCard=2.9.9.9\n");
    // Removing the log first makes the checks below speak of this start alone, above all the one
    // that no successful start was written.
    QFile::remove(file(QStringLiteral("app.log")));
    DmxMain::startArtNet();
    EXPECT_FALSE(Main::artNetEnabled);
    EXPECT_TRUE(art->binds.empty());
    const QString why =
        QStringLiteral("! Art-Net Init Error: 2.9.9.9 on eth2 has no broadcast address to send "
                       "to; choose another network address in Settings > DMX Out");
    ASSERT_FALSE(dialogs().prompts().empty());
    EXPECT_EQ(dialogs().prompts().back().text, QStringLiteral("Error setting up ArtNet Drivers: ") + why);
    // The same reason has to reach three places: the prompt, where a prefix is added, the window
    // caption and the log.
    EXPECT_EQ(caption, why);
    const QByteArray log = readFile(QStringLiteral("app.log"));
    EXPECT_TRUE(log.contains(why.toUtf8())) << log.constData();
    EXPECT_FALSE(log.contains("Art-Net Node Started")) << log.constData();
    const QByteArray data = levels(1);
    DmxMain::myArtnet().Send_DMX(0, 0, 0, bytesOf(data));
    EXPECT_TRUE(art->sent.empty());
}

// The loopback address is left out. With nothing but loopback the result is an empty text, not a
// lone separator.
TEST_F(ArtNetNodeTest, LocalAddressesAreTheCardsJoinedWithoutTrailingSeparator) {
    net->machine = kMachine;
    EXPECT_EQ(node->LocalIPAddresses(QStringLiteral(",")), QStringLiteral("10.0.0.5,2.1.1.1,192.168.1.20"));
    net->machine = {kMachine[0]};
    EXPECT_EQ(node->LocalIPAddresses(QStringLiteral(",")), QString());
}

// The node's own socket is the system's UDP socket: one ArtDmx reaches a
// listener on loopback.
TEST(ArtNetRealSocket, StartedNodeSendsArtDmxToLoopback) {
    platform::UdpSocket peer;
    // Port 0 lets the system pick a free port, so the test does not depend on 6454 being unused on
    // the machine.
    ASSERT_TRUE(peer.bind(QStringLiteral("127.0.0.1"), 0));
    std::vector<QByteArray> received;
    peer.onDatagram = [&](const QByteArray& d, const QString&, quint16) { received.push_back(d); };
    clsArtNet node;
    {
        platform::UdpSocket probe;
        ASSERT_TRUE(probe.bind(QStringLiteral("127.0.0.1"), 0));
        node.localPort = probe.localPort();
    }
    node.remotePort = peer.localPort();
    ASSERT_EQ(node.ArtNet_InitNode(QStringLiteral("127.0.0.1")), 1);
    EXPECT_EQ(node.socket().localPort(), node.localPort);
    const QByteArray data = levels(1);
    ArtNetUniverseSink(node, 2).sendDmxData(bytesOf(data));
    QElapsedTimer t;
    t.start();
    // Delivery is not instant even on loopback, so the listener is polled until something arrives
    // or two seconds have passed. The short sleep keeps the wait from spinning.
    while (received.empty() && t.elapsed() < 2000) {
        if (peer.pollDatagrams() == 0) QThread::msleep(2);
    }
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], wireArtDmx(1, 0, data));
}

// On a network of the test's own (a namespace with two veth pairs, no route
// out), with addresses given no broadcast of their own as `ip addr add` does
// without "brd": the node finds the directed broadcast from the netmask and a
// listener on the network hears the ArtDmx there; a /32 address starts no
// node. Skipped where the test may not make a namespace.
TEST(ArtNetOwnNetwork, SendsToTheDirectedBroadcastOfEachAddress) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for a network namespace";
    struct Case {
        const char* ip;
        const char* sendsTo; // "": no node starts
    } const cases[] = {{"2.0.0.1", "2.255.255.255"}, {"10.1.2.3", "10.1.255.255"}, {"192.168.7.9", ""}};
    QString skipped;
    // The namespace is the thread's own: the rest of the test program stays
    // on the machine's network.
    QThread* inside = QThread::create([&] {
        // unshare changes only the calling thread, which is why the work runs in a thread of its
        // own. Programs started from this thread inherit the namespace, so the ip commands below
        // configure the private network and not the machine's.
        if (::unshare(CLONE_NEWNET) != 0) {
            // A skip has to be declared by the test function itself, so the thread only leaves the
            // reason here. It is read after the wait, when the thread has finished writing it.
            skipped = QStringLiteral("no network namespace here");
            return;
        }
        const QList<QStringList> setup = {
            {"link", "set", "lo", "up"},
            {"link", "add", "art0", "type", "veth", "peer", "name", "cap0"},
            {"link", "add", "art1", "type", "veth", "peer", "name", "cap1"},
            {"addr", "add", "2.0.0.1/8", "dev", "art0"},
            {"addr", "add", "10.1.2.3/16", "dev", "art0"},
            {"addr", "add", "192.168.7.9/32", "dev", "art1"},
            {"link", "set", "art0", "up"},
            {"link", "set", "cap0", "up"},
            {"link", "set", "art1", "up"},
            {"link", "set", "cap1", "up"},
        };
        for (const QStringList& args : setup)
            if (QProcess::execute(QStringLiteral("ip"), args) != 0) {
                skipped = QStringLiteral("ip ") + args.join(QLatin1Char(' ')) + QStringLiteral(" failed");
                return;
            }
        platform::UdpSocket listener;
        // An ASSERT returns from this lambda only, which ends the thread's work; the failure is
        // still recorded for the test.
        ASSERT_TRUE(listener.bind(QString(), 6454));
        std::vector<QByteArray> heard;
        listener.onDatagram = [&](const QByteArray& d, const QString&, quint16) { heard.push_back(d); };
        const QByteArray data = levels(2);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.ip);
            clsArtNet node;
            // Only the node's own port moves. It still sends to 6454, where the listener waits.
            node.localPort = 6455; // the listener has 6454
            const bool started = node.ArtNet_InitNode(QString::fromLatin1(c.ip)) == 1;
            EXPECT_EQ(started, *c.sendsTo != '\0') << node.lastStatus().toStdString();
            EXPECT_EQ(node.broadcastAddress(), QString::fromLatin1(c.sendsTo));
            // Emptied before each send, so that a datagram from the previous address cannot pass
            // for this one.
            heard.clear();
            node.Send_DMX(0, 0, 0, bytesOf(data));
            QElapsedTimer t;
            t.start();
            // Where a datagram is expected the loop ends as soon as it arrives. Where none may
            // come the full 300 ms are waited, to give a wrongly sent one time to show up.
            while (heard.empty() && t.elapsed() < (started ? 2000 : 300))
                if (listener.pollDatagrams() == 0) QThread::msleep(2);
            if (started) {
                ASSERT_EQ(heard.size(), 1u);
                EXPECT_EQ(heard[0], wireArtDmx(0, 0, data));
            } else {
                EXPECT_TRUE(heard.empty());
                EXPECT_TRUE(node.lastStatus().contains(QStringLiteral("has no broadcast address")))
                    << node.lastStatus().toStdString();
            }
        }
    });
    inside->start();
    // The thread uses this function's locals by reference, so it has to be finished before they
    // are read or go away, and before the thread object is deleted.
    ASSERT_TRUE(inside->wait(20000));
    delete inside;
    if (!skipped.isEmpty()) GTEST_SKIP() << skipped.toStdString();
}
