// The interfaces and the Art-Net node as sinks of the frame window's real
// frame send.
#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/services/DmxInterfaces.h"
#include "dmxio/DmxMain.h"
#include "dmxio/clsArtNet.h"
#include "dmxio/clsKestromDongle.h"
#include "platform/DmxLinkSim.h"
#include "playback/frame/frmPlayBackManager.h"
#include "support/FrameCalls.h"
#include "support/RecordingSocket.h"
#include "support/ScopedService.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

// Sends through the playback window's own sendDmxFrame instead of a loop in the test, so what
// reaches the simulated interfaces and the recording socket is what the window makes of the ZLC1
// channel arrays.
class FrameSendTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ZLC1::initialiseForStartup();
        // Two universes of 512 channels. The arrays below are resized to match and count from 1,
        // so channel 513 is the first of universe 2.
        ZLC1::numberOfChannels = 1024;
        for (auto* a : {&ZLC1::dmxValues, &ZLC1::lastSentValues, &ZLC1::blindValues})
            a->redim(1, 1024, 0);
        ZLC1::channelInvert.redim(1, 1024, false);
        ZLC1::channelOwner.redim(1, 1024, 0);
        frmPlayBackManager::instance();
    }
    // The sinks are stopped and closed before resetToEmpty clears the channel state they are fed
    // from.
    void TearDown() override {
        DmxMain::stopArtnet();
        DmxMain::closeAllDmxInterfaces();
        Main::DMXDongle = false;
        ZLC1::resetToEmpty();
        ProgramFolderTest::TearDown();
    }
    platform::DmxLinkSim sim;
    platform::ScopedDmxLink scoped{&sim};
    testsupport::ScopedService<services::DmxInterfaces> interfaces{DmxMain::service()};
    // The frame as it answers for itself: the interfaces stop and start its tick.
    testsupport::FrameCalls frame{testsupport::frameWindowOnly()};
};

} // namespace

TEST_F(FrameSendTest, EachInterfaceGetsOneFramePerTickWithItsUniverse) {
    // The universes run against the order of the devices, so handing them out by position instead
    // of by stored number would fail here.
    auto& a = sim.addDevice(QByteArray("\x01", 1), "0002");
    auto& b = sim.addDevice(QByteArray("\x02", 1), "0001");
    DmxMain::clkKestromDmxDongle_Click();
    ASSERT_EQ(DmxMain::dmxDongleCollection().size(), 2u);
    // Universe 1 is filled with 10 and universe 2 with 20; the 99 in channel 513 then marks the
    // exact start of universe 2.
    for (long c = 1; c <= 1024; ++c)
        ZLC1::dmxValues(c) = static_cast<qint32>(c <= 512 ? 10 : 20);
    ZLC1::dmxValues(513) = 99;
    a.frames.clear();
    b.frames.clear();
    frmPlayBackManager::instance().sendDmxFrame();
    frmPlayBackManager::instance().sendDmxFrame();
    ASSERT_EQ(a.frames.size(), 2u);
    ASSERT_EQ(b.frames.size(), 2u);
    // Three bytes precede the levels, so index 3 is the first channel of the universe: 99 from
    // channel 513 for a, 10 from channel 1 for b. Index 4 of a is channel 514.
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
    // One open from the click and one from the redetection; a redetection for each failed send
    // would give far more.
    EXPECT_EQ(a.opens, 2);
    EXPECT_FALSE(DmxMain::redetectionPending());
    // Detection stops the tick while it works, so the timer has to be running again afterwards.
    EXPECT_TRUE(frmPlayBackManager::instance().HiResTimer1.enabled());
}

TEST_F(FrameSendTest, ArtNetSendsEveryUniverseWithoutAnInterface) {
    testsupport::ScopedRecordingSocket art(DmxMain::myArtnet());
    // The setting has to be in the file before startArtNet is called.
    writeFile(QStringLiteral("zlc.ini"), "[ArtNet]\nNetworkCard=127.0.0.1\n");
    DmxMain::startArtNet();
    ASSERT_TRUE(Main::artNetEnabled);
    // Channel 600 is in universe 2 at index 600 - 513 = 87. Channel 2 has level 0, which inversion
    // turns into 255 at index 1 of universe 1.
    ZLC1::dmxValues(600) = 77;
    ZLC1::channelInvert(2) = true;
    frmPlayBackManager::instance().sendDmxFrame();
    ASSERT_EQ(art->sent.size(), 2u);
    // Universe u as port-address u - 1, its levels after inversion.
    QByteArray first(512, '\0'), second(512, '\0');
    first[1] = static_cast<char>(255);
    second[87] = 77;
    // These 14 bytes are the same for both universes. Four more follow: the port-address with its
    // low byte first, then the length 0x0200 = 512 with its high byte first. The levels therefore
    // start at byte 18.
    const QByteArray header = QByteArray::fromHex("417274 2d4e6574 00 0050 000e 0000");
    EXPECT_EQ(art->sent[0].datagram, header + QByteArray::fromHex("00 00 0200") + first);
    EXPECT_EQ(art->sent[1].datagram, header + QByteArray::fromHex("01 00 0200") + second);
    for (const auto& s : art->sent) {
        EXPECT_EQ(s.host, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(s.port, 6454);
    }
    DmxMain::stopArtnet();
    // With Art-Net stopped, another frame must add no datagram, so the count stays at 2.
    frmPlayBackManager::instance().sendDmxFrame();
    EXPECT_EQ(art->sent.size(), 2u);
}

TEST_F(FrameSendTest, RefusedArtNetSendLeavesTheInterfacesAndTheFrameWhole) {
    auto& a = sim.addDevice(QByteArray("\x01", 1), "0001");
    DmxMain::clkKestromDmxDongle_Click();
    testsupport::ScopedRecordingSocket art(DmxMain::myArtnet());
    writeFile(QStringLiteral("zlc.ini"), "[ArtNet]\nNetworkCard=127.0.0.1\n");
    DmxMain::startArtNet();
    ASSERT_TRUE(Main::artNetEnabled);
    // Set without a refuses filter, so both universes are refused and sent stays empty.
    art->sendError = QStringLiteral("Network is unreachable");
    ZLC1::dmxValues(3) = 44;
    a.frames.clear();
    frmPlayBackManager::instance().sendDmxFrame();
    ASSERT_EQ(a.frames.size(), 1u);
    EXPECT_EQ(static_cast<uint8_t>(a.frames[0][3 + 2]), 44);
    // The frame still has to record its levels as sent, although one of its sinks failed.
    EXPECT_EQ(ZLC1::lastSentValues(3), 44);
    EXPECT_TRUE(art->sent.empty());
    EXPECT_TRUE(readFile(QStringLiteral("app.log")).contains("Network is unreachable"));
}

TEST_F(FrameSendTest, ArtNetFrameIsOneBatchAndARefusedUniverseIsLoggedAlone) {
    testsupport::ScopedRecordingSocket art(DmxMain::myArtnet());
    writeFile(QStringLiteral("zlc.ini"), "[ArtNet]\nNetworkCard=127.0.0.1\n");
    DmxMain::startArtNet();
    ASSERT_TRUE(Main::artNetEnabled);
    frmPlayBackManager::instance().sendDmxFrame();
    // Both universes leave in one batch of two datagrams, not in two batches of one.
    EXPECT_EQ(art->batches, std::vector<int>{2});
    ASSERT_EQ(art->sent.size(), 2u);
    art->sendError = QStringLiteral("No buffer space available");
    art->refuses = [](const QByteArray& d) { return d[14] == 0; }; // SubUni 0: universe 1
    ZLC1::dmxValues(513) = 9;
    frmPlayBackManager::instance().sendDmxFrame();
    // Two datagrams from the first frame and one from the second, where universe 1 was refused and
    // universe 2 still went out.
    ASSERT_EQ(art->sent.size(), 3u);
    EXPECT_EQ(static_cast<quint8>(art->sent[2].datagram[14]), 1);
    // Byte 18 is the first level, here channel 513.
    EXPECT_EQ(static_cast<quint8>(art->sent[2].datagram[18]), 9);
    const QByteArray log = readFile(QStringLiteral("app.log"));
    EXPECT_TRUE(log.contains("Art-Net universe 1: No buffer space available")) << log.toStdString();
    EXPECT_FALSE(log.contains("Art-Net universe 2")) << log.toStdString();
}
