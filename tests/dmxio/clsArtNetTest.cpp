#include "dmxio/clsArtNet.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "dmxio/DmxMain.h"
#include "platform/Timer.h"
#include "platform/UdpSocket.h"
#include "support/TestEnv.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

using platform::NetInterface;
using platform::UdpSocket;

namespace {

QByteArray artPoll() {
    QByteArray p("Art-Net\0", 8);
    p.append('\x00').append('\x20').append('\x00').append('\x0E').append('\x00').append('\x00');
    return p;
}

quint16 freePort() {
    UdpSocket probe;
    probe.bind(QStringLiteral("127.0.0.1"), 0);
    return probe.localPort();
}

// A peer on loopback: the node sends to its port, it sends to the node's.
class ArtNetLoopbackTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ZLC1::initialiseForStartup();
        ASSERT_TRUE(peer.bind(QStringLiteral("127.0.0.1"), 0));
        peer.onDatagram = [this](const QByteArray& d, const QString&, quint16) { received.push_back(d); };
        node.remotePort = peer.localPort();
        node.localPort = freePort();
    }
    void TearDown() override {
        DmxMain::stopArtnet();
        ZLC1::resetToEmpty();
        ProgramFolderTest::TearDown();
    }
    // Waits (bounded) for count datagrams at the peer.
    void receive(size_t count) {
        QElapsedTimer t;
        t.start();
        while (received.size() < count && t.elapsed() < 2000) {
            peer.pollDatagrams();
            if (received.size() < count) QThread::msleep(2);
        }
    }
    void sendToNode(const QByteArray& d) { peer.sendTo(d, QStringLiteral("127.0.0.1"), node.localPort); }
    void nodeHears() {
        QElapsedTimer t;
        t.start();
        while (node.poll() == 0 && t.elapsed() < 2000)
            QThread::msleep(2);
    }
    UdpSocket peer;
    clsArtNet node;
    std::vector<QByteArray> received;
};

} // namespace

TEST(ArtNetPackets, ArtDmxLayout) {
    uint8_t data[512];
    for (int i = 0; i < 512; ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    const QByteArray p = clsArtNet::buildArtDmx(1, 0, data);
    ASSERT_EQ(p.size(), 530);
    EXPECT_EQ(p.left(18), QByteArray("Art-Net\0\x00\x50\x00\x0E\x00\x00\x01\x00\x02\x00", 18));
    EXPECT_EQ(p.mid(18), QByteArray(reinterpret_cast<const char*>(data), 512));
    EXPECT_EQ(clsArtNet::buildArtDmx(0x2A, 3, data).mid(14, 2), QByteArray("\x2A\x03", 2));
}

TEST(ArtNetPackets, PollReplyLayout) {
    const QByteArray r = clsArtNet::buildPollReply(QStringLiteral("2.0.0.1"));
    ASSERT_EQ(r.size(), 239);
    EXPECT_EQ(r.left(18), QByteArray("Art-Net\0\x00\x21\x02\x00\x00\x01\x36\x19\x00\x0E", 18));
    EXPECT_EQ(r.mid(18, 8), QByteArray("\x00\x00\x00\xFF\x00\x00\x00\x00", 8));
    EXPECT_EQ(r.mid(26, 18), QByteArray("RudIdar           "));
    EXPECT_EQ(r.mid(44, 64), QByteArray("Quorv's RudIdar").leftJustified(64, ' '));
    EXPECT_EQ(r.mid(108, 64), QByteArray("OK").leftJustified(64, ' '));
    EXPECT_EQ(r.mid(172, 6), QByteArray("\x00\x01\x40\x80\x00\x00", 6));
    EXPECT_EQ(r.mid(178), QByteArray(61, '\0'));
}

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
    const QList<NetInterface> ifs = {
        {QStringLiteral("lo"), QStringLiteral("127.0.0.1"), QString(), true},
        {QStringLiteral("eth0"), QStringLiteral("10.0.0.5"), QStringLiteral("10.255.255.255")},
        {QStringLiteral("eth1"), QStringLiteral("2.1.1.1"), QStringLiteral("2.255.255.255")},
        {QStringLiteral("wl0"), QStringLiteral("192.168.1.20"), QStringLiteral("192.168.1.255")},
        {QStringLiteral("tun0"), QStringLiteral("172.16.0.9"), QString()}};
    struct Case {
        const char* ip;
        const char* dest;
        const char* device;
        bool offStandard;
    } cases[] = {
        {"10.0.0.5", "10.255.255.255", "eth0", false},   {"2.1.1.1", "2.255.255.255", "eth1", false},
        {"127.0.0.1", "127.0.0.1", "", false},           {"192.168.1.20", "192.168.1.255", "wl0", true},
        {"172.16.0.9", "172.255.255.255", "tun0", true}, {"10.9.9.9", "", "", false}};
    for (const auto& c : cases) {
        const auto d = artNetDestination(QString::fromLatin1(c.ip), ifs);
        EXPECT_EQ(d.address, QString::fromLatin1(c.dest)) << c.ip;
        EXPECT_EQ(d.device, QString::fromLatin1(c.device)) << c.ip;
        EXPECT_EQ(d.offStandard, c.offStandard) << c.ip;
    }
}

TEST_F(ArtNetLoopbackTest, SendsNothingBeforeItIsStarted) {
    uint8_t data[512] = {1};
    node.Send_DMX(0, 0, 0, data);
    node.ArtPoll_Reply();
    peer.pollDatagrams();
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(node.started());
}

TEST_F(ArtNetLoopbackTest, StartedNodeSendsArtDmxToLoopback) {
    ASSERT_EQ(node.ArtNet_InitNode(QStringLiteral("127.0.0.1")), 1);
    EXPECT_EQ(node.broadcastAddress(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(node.lastStatus(), QStringLiteral("Art-Net Node Started..."));
    uint8_t data[512];
    for (int i = 0; i < 512; ++i)
        data[i] = static_cast<uint8_t>(255 - i % 256);
    ArtNetUniverseSink sink(node, 2);
    sink.sendDmxData(data);
    receive(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], clsArtNet::buildArtDmx(1, 0, data));
}

TEST_F(ArtNetLoopbackTest, ArtPollIsAnsweredAFewTimesASecondAtMost) {
    ASSERT_EQ(node.ArtNet_InitNode(QStringLiteral("127.0.0.1")), 1);
    sendToNode(artPoll());
    nodeHears();
    receive(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].size(), 239);
    EXPECT_TRUE(node.ArtNetDetected);
    EXPECT_EQ(node.lastStatus(), QStringLiteral("ArtPoll Recieved"));
    for (int i = 0; i < 5; ++i)
        node.Recieve_Packet(artPoll());
    EXPECT_EQ(node.pollRepliesSent(), 1);
    platform::ManualTime::advance(clsArtNet::kReplyGapMs);
    node.Recieve_Packet(artPoll());
    EXPECT_EQ(node.pollRepliesSent(), 2);
}

TEST_F(ArtNetLoopbackTest, ForeignShortAndUnknownDatagramsAreNotActedOn) {
    ASSERT_EQ(node.ArtNet_InitNode(QStringLiteral("127.0.0.1")), 1);
    node.Recieve_Packet(QByteArray("Art-Nat\0\x00\x20\x00\x0E\x00\x00", 14));
    node.Recieve_Packet(QByteArray("Art-Net\0", 8));
    node.Recieve_Packet(QByteArray());
    EXPECT_FALSE(node.ArtNetDetected);
    node.Recieve_Packet(QByteArray("Art-Net\0\x00\x20\x00", 11)); // a poll cut short
    node.Recieve_Packet(QByteArray("Art-Net\0\x00\x50\x00\x0E\x00\x00\x00\x00\x02\x00\x05", 19));
    node.Recieve_Packet(QByteArray("Art-Net\0\x00\x99\x00\x0E", 12));
    EXPECT_TRUE(node.ArtNetDetected);
    EXPECT_EQ(node.lastStatus(), QStringLiteral("Art-Net: NYI OpCode : 0x9900"));
    EXPECT_EQ(node.pollRepliesSent(), 0);
    peer.pollDatagrams();
    EXPECT_TRUE(received.empty());
}

TEST_F(ArtNetLoopbackTest, TakenPortIsAStartFailure) {
    UdpSocket squatter;
    ASSERT_TRUE(squatter.bind(QStringLiteral("127.0.0.1"), node.localPort));
    EXPECT_EQ(node.ArtNet_InitNode(QStringLiteral("127.0.0.1")), 0);
    EXPECT_TRUE(node.lastStatus().startsWith(QStringLiteral("! Art-Net Init Error: ")));
    EXPECT_FALSE(node.started());
    uint8_t data[512] = {1};
    node.Send_DMX(0, 0, 0, data);
    squatter.close();
    EXPECT_EQ(node.ArtNet_InitNode(QStringLiteral("127.0.0.1")), 1);
}

TEST_F(ArtNetLoopbackTest, SwitchingOffClosesTheSocketAndStopsOutput) {
    DmxMain::myArtnet().localPort = freePort();
    DmxMain::myArtnet().remotePort = peer.localPort();
    writeFile(QStringLiteral("zlc.ini"), "[ArtNet]\nNetworkCard=127.0.0.1\n");
    DmxMain::startArtNet();
    ASSERT_TRUE(Main::artNetEnabled);
    // Without a USB interface every universe of the show still goes out.
    auto sinks = DmxMain::outputSinks();
    ASSERT_EQ(sinks.size(), 1u);
    EXPECT_EQ(sinks[0]->universeNumber(), 1);
    uint8_t data[512] = {9};
    sinks[0]->sendDmxData(data);
    receive(1);
    EXPECT_EQ(received.size(), 1u);
    DmxMain::stopArtnet();
    EXPECT_FALSE(Main::artNetEnabled);
    EXPECT_FALSE(DmxMain::myArtnet().socket().isOpen());
    EXPECT_TRUE(DmxMain::outputSinks().empty());
    DmxMain::myArtnet().Send_DMX(0, 0, 0, data);
    peer.pollDatagrams();
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(ArtNetLoopbackTest, AddressNotOnThisMachineIsAStartFailure) {
    writeFile(QStringLiteral("zlc.ini"), "[ArtNet]\nNetworkCard=10.254.254.254\n");
    DmxMain::startArtNet();
    EXPECT_FALSE(Main::artNetEnabled);
    ASSERT_FALSE(dialogs().prompts().empty());
    EXPECT_TRUE(
        dialogs().prompts().back().text.startsWith(QStringLiteral("Error setting up ArtNet Drivers: ")));
}

TEST(ArtNetAddresses, LocalAddressesJoinedWithoutTrailingSeparator) {
    clsArtNet node;
    const QString list = node.LocalIPAddresses(QStringLiteral(","));
    EXPECT_FALSE(list.endsWith(QLatin1Char(',')));
    EXPECT_FALSE(list.startsWith(QLatin1Char(',')));
    EXPECT_FALSE(list.contains(QStringLiteral("127.0.0.1")));
}
