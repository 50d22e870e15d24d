// The interfaces and the Art-Net node as sinks of the frame window's real
// frame send.
#include "core/Main.h"
#include "core/Seams.h"
#include "core/ZLC1.h"
#include "dmxio/DmxMain.h"
#include "dmxio/clsArtNet.h"
#include "dmxio/clsKestromDongle.h"
#include "platform/DmxLinkSim.h"
#include "platform/UdpSocket.h"
#include "playback/frame/frmPlayBackManager.h"
#include "support/TestEnv.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class FrameSendTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ZLC1::initialiseForStartup();
        ZLC1::numberOfChannels = 1024;
        for (auto* a : {&ZLC1::dmxValues, &ZLC1::lastSentValues, &ZLC1::blindValues})
            a->redim(1, 1024, 0);
        ZLC1::channelInvert.redim(1, 1024, false);
        ZLC1::channelOwner.redim(1, 1024, 0);
        frmPlayBackManager::instance();
        savedIo = seams::dmxio();
        DmxMain::installSeams();
    }
    void TearDown() override {
        DmxMain::stopArtnet();
        DmxMain::closeAllDmxInterfaces();
        Main::DMXDongle = false;
        seams::dmxio() = savedIo;
        ZLC1::resetToEmpty();
        ProgramFolderTest::TearDown();
    }
    platform::DmxLinkSim sim;
    platform::ScopedDmxLink scoped{&sim};
    seams::DmxIo savedIo;
};

} // namespace

TEST_F(FrameSendTest, EachInterfaceGetsOneFramePerTickWithItsUniverse) {
    auto& a = sim.addDevice(QByteArray("\x01", 1), "0002");
    auto& b = sim.addDevice(QByteArray("\x02", 1), "0001");
    DmxMain::clkKestromDmxDongle_Click();
    ASSERT_EQ(DmxMain::dmxDongleCollection().size(), 2u);
    for (long c = 1; c <= 1024; ++c)
        ZLC1::dmxValues(c) = static_cast<qint32>(c <= 512 ? 10 : 20);
    ZLC1::dmxValues(513) = 99;
    a.frames.clear();
    b.frames.clear();
    frmPlayBackManager::instance().sendDmxFrame();
    frmPlayBackManager::instance().sendDmxFrame();
    ASSERT_EQ(a.frames.size(), 2u);
    ASSERT_EQ(b.frames.size(), 2u);
    EXPECT_EQ(static_cast<uint8_t>(a.frames[0][3]), 99);
    EXPECT_EQ(static_cast<uint8_t>(a.frames[0][4]), 20);
    EXPECT_EQ(static_cast<uint8_t>(b.frames[0][3]), 10);
    EXPECT_EQ(a.frames[0].size(), 515);
}

TEST_F(FrameSendTest, IoErrorsLeadToOneRedetectionAfterTheSend) {
    auto& a = sim.addDevice(QByteArray("\x01", 1), "0001");
    DmxMain::clkKestromDmxDongle_Click();
    a.statusResult = platform::LinkIoError;
    for (int i = 0; i < 26; ++i)
        frmPlayBackManager::instance().sendDmxFrame();
    EXPECT_EQ(a.opens, 2);
    EXPECT_FALSE(DmxMain::redetectionPending());
    EXPECT_TRUE(frmPlayBackManager::instance().HiResTimer1.enabled());
}

TEST_F(FrameSendTest, ArtNetSendsEveryUniverseWithoutAnInterface) {
    platform::UdpSocket peer;
    ASSERT_TRUE(peer.bind(QStringLiteral("127.0.0.1"), 0));
    std::vector<QByteArray> got;
    peer.onDatagram = [&](const QByteArray& d, const QString&, quint16) { got.push_back(d); };
    {
        platform::UdpSocket probe;
        probe.bind(QStringLiteral("127.0.0.1"), 0);
        DmxMain::myArtnet().localPort = probe.localPort();
    }
    DmxMain::myArtnet().remotePort = peer.localPort();
    writeFile(QStringLiteral("zlc.ini"), "[ArtNet]\nNetworkCard=127.0.0.1\n");
    DmxMain::startArtNet();
    ASSERT_TRUE(Main::artNetEnabled);
    ZLC1::dmxValues(600) = 77;
    frmPlayBackManager::instance().sendDmxFrame();
    QElapsedTimer t;
    t.start();
    while (got.size() < 2 && t.elapsed() < 2000) {
        peer.pollDatagrams();
        QThread::msleep(2);
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(static_cast<uint8_t>(got[0][14]), 0);
    EXPECT_EQ(static_cast<uint8_t>(got[1][14]), 1);
    EXPECT_EQ(static_cast<uint8_t>(got[1][18 + 87]), 77);
    DmxMain::stopArtnet();
    frmPlayBackManager::instance().sendDmxFrame();
    peer.pollDatagrams();
    EXPECT_EQ(got.size(), 2u);
}
