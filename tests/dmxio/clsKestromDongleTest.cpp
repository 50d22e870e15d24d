/*
 * Drives the dongle class against a simulated link whose device records what is written to it and
 * plays back queued input. The fixture opens device 0 during set-up, so a test acts on d and then
 * looks at what dev recorded. The device can be held by one object at a time, which is why a test
 * that opens a second object on it clears held first. The timing encoding is checked without a
 * link, as a round trip from fields to bytes and back.
 */
#include "dmxio/clsKestromDongle.h"
#include "dmxio/DmxMain.h"
#include "platform/DmxLinkSim.h"
#include "platform/Error.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using platform::DmxLinkSim;
using platform::SimDmxDevice;

namespace {

// Members are destroyed in reverse order: d goes first, while the simulated link is still in
// place, then the scope that installs it, and sim last. Keep this order when adding members.
class DongleTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        dev = &sim.addDevice(QByteArray("\x01\x02\x03", 3), "0007");
        ASSERT_EQ(d.openPort(0), platform::LinkOk);
        // Opening writes zero bytes to the device; they are dropped here so that a test sees its
        // own writes from index 0.
        dev->writes.clear();
    }
    DmxLinkSim sim;
    platform::ScopedDmxLink scoped{&sim};
    SimDmxDevice* dev = nullptr;
    clsKestromDongle d;
};

// Sizes a to channels 1 to 512 and clears it before setting the listed pairs, so a test names just
// the channels it cares about. The result is left in a.
QByteArray levels(std::initializer_list<std::pair<int, long>> set, platform::Arr<long>& a) {
    a.redim(1, 512, 0);
    a.fill(0);
    for (auto [i, v] : set)
        a(i) = v;
    return {};
}

} // namespace

TEST_F(DongleTest, OpenSequencePreparesTheLink) {
    SimDmxDevice& fresh = sim.addDevice();
    // Forty bytes wait in the input before the open; the last check proves that opening discards
    // them.
    fresh.pushInput(QByteArray(40, 'x'));
    clsKestromDongle other;
    EXPECT_EQ(other.openPort(1), platform::LinkOk);
    EXPECT_TRUE(other.dongleEnabled);
    EXPECT_EQ(fresh.readTimeoutMs, 100);
    ASSERT_EQ(fresh.writes.size(), 10u);
    for (const auto& w : fresh.writes)
        EXPECT_EQ(w, QByteArray(1, '\0'));
    EXPECT_TRUE(fresh.rx.empty());
}

TEST_F(DongleTest, FrameCarriesLevelsWithOutOfRangeAsZero) {
    platform::Arr<long> a;
    levels({{1, 0}, {2, -5}, {3, 256}, {4, 255}, {5, 1}, {512, 77}}, a);
    EXPECT_EQ(d.sendDmxData(a), platform::LinkOk);
    ASSERT_EQ(dev->frames.size(), 1u);
    // The frame has 3 leading bytes and then 512 levels, so channel c lies at index c + 2: channel
    // 4 at f[6], channel 512 at f[514]. The levels -5 and 256 go out as 0; they are neither
    // clamped to 255 nor wrapped.
    const QByteArray f = dev->frames[0];
    ASSERT_EQ(f.size(), 515);
    EXPECT_EQ(f.left(3), QByteArray("\x02\x00\x02", 3));
    EXPECT_EQ(static_cast<uint8_t>(f[3]), 0);
    EXPECT_EQ(static_cast<uint8_t>(f[4]), 0);
    EXPECT_EQ(static_cast<uint8_t>(f[5]), 0);
    EXPECT_EQ(static_cast<uint8_t>(f[6]), 255);
    EXPECT_EQ(static_cast<uint8_t>(f[7]), 1);
    EXPECT_EQ(static_cast<uint8_t>(f[514]), 77);
}

TEST_F(DongleTest, BusyDeviceDropsTheFrameInsteadOfQueueingIt) {
    struct Case {
        long tx, events;
        // A frame is written while fewer than 512 bytes wait in the transmit queue: 511 passes,
        // 512 does not. A pending event blocks it even when the queue is empty.
        bool written;
    } cases[] = {{0, 0, true}, {511, 0, true}, {512, 0, false}, {4000, 0, false}, {0, 1, false}};
    for (const auto& c : cases) {
        dev->frames.clear();
        dev->txQueue = c.tx;
        dev->events = c.events;
        uint8_t data[512] = {9};
        // Goes through the OutputSink interface with a plain byte array, instead of the Arr<long>
        // overload that the other tests call.
        static_cast<OutputSink&>(d).sendDmxData(data);
        EXPECT_EQ(dev->frames.size(), c.written ? 1u : 0u) << "tx " << c.tx << " events " << c.events;
    }
}

TEST_F(DongleTest, NotOpenSendsNothing) {
    clsKestromDongle closed;
    platform::Arr<long> a(1, 512, 10);
    EXPECT_EQ(closed.sendDmxData(a), 0);
}

TEST_F(DongleTest, TwentySixthIoErrorAsksForOneRedetection) {
    dev->statusResult = platform::LinkIoError;
    platform::Arr<long> a(1, 512, 10);
    // Twenty-five failures stay below the limit. The good frame sent afterwards leaves the count
    // alone, so the next failure is number 26 and raises the request.
    for (int i = 1; i <= 25; ++i)
        EXPECT_EQ(d.sendDmxData(a), 0);
    EXPECT_FALSE(DmxMain::redetectionPending());
    dev->statusResult = platform::LinkOk;
    d.sendDmxData(a); // good frames do not reset the count
    dev->statusResult = platform::LinkIoError;
    d.sendDmxData(a);
    EXPECT_EQ(d.ioErrorCount(), 26);
    EXPECT_TRUE(DmxMain::redetectionPending());
    // The one frame is the good one; the 26 failed attempts wrote nothing.
    EXPECT_EQ(dev->frames.size(), 1u);
    // The request is taken up between frames: this call clears it.
    DmxMain::afterFrameSend();
    EXPECT_FALSE(DmxMain::redetectionPending());
    DmxMain::closeAllDmxInterfaces();
}

// Times are coded in steps of 2 from a base: 1204 for break to break, 176 for the break, 20 for
// the mark. So 1588 gives (1588 - 1204) / 2 = 192 = 0xC0, and 1716 gives 256, stored high byte
// first as 01 00. Halves round to even: a mark of 21 gives 0.5, hence 0, and reads back as 20,
// while 23 gives 1.5, hence 2, and reads back as 24.
TEST(DongleTiming, EncodingMatchesTheInterfaceBytes) {
    struct Case {
        long btb, brk, mab;
        // For break and mark a negative step count n is stored as 255 + n: 150 gives -13 and so
        // 242. The last case marks the border between the signs: 129 reads back as -126, but 128
        // as +128.
        uint8_t b2, b3, b4, b5;
        long btbBack, brkBack, mabBack;
    } cases[] = {
        {1204, 176, 20, 0x00, 0x00, 0, 0, 1204, 176, 20},
        {1588, 176, 20, 0x00, 0xC0, 0, 0, 1588, 176, 20},
        {1716, 200, 21, 0x01, 0x00, 12, 0, 1716, 200, 20},
        {1204, 150, 23, 0x00, 0x00, 242, 2, 1204, 150, 24},
        {1204, 176 - 252, 20 + 256, 0x00, 0x00, 129, 128, 1204, 176 - 252, 20 + 256},
    };
    for (const auto& c : cases) {
        clsKestromDongle d;
        d.myBreakToBreakTime = c.btb;
        d.myBreakTime = c.brk;
        d.myMarkAfterBreak = c.mab;
        d.myStartCode = 7;
        d.myRepeatDataTime = 3;
        d.myInterByteDelay = 20;
        d.doNotUseConfigData = true;
        const auto t = d.encodeTiming();
        // The flag doNotUseConfigData travels as 255 in the first byte, and decoding that byte
        // sets it again.
        EXPECT_EQ(t[0], 255);
        EXPECT_EQ(t[1], 7);
        EXPECT_EQ(t[2], c.b2) << c.btb;
        EXPECT_EQ(t[3], c.b3) << c.btb;
        EXPECT_EQ(t[4], c.b4) << c.brk;
        EXPECT_EQ(t[5], c.b5) << c.mab;
        EXPECT_EQ(t[6], 3);
        EXPECT_EQ(t[7], 20);
        clsKestromDongle back;
        back.decodeTiming(t.data());
        EXPECT_TRUE(back.doNotUseConfigData);
        EXPECT_EQ(back.myBreakToBreakTime, c.btbBack);
        EXPECT_EQ(back.myBreakTime, c.brkBack);
        EXPECT_EQ(back.myMarkAfterBreak, c.mabBack);
    }
}

TEST_F(DongleTest, TimingWriteAndReadThroughTheDevice) {
    d.myBreakToBreakTime = 1716;
    d.myBreakTime = 200;
    d.myMarkAfterBreak = 24;
    d.myStartCode = 0;
    d.myInterByteDelay = 20;
    d.setMyConfigurationData();
    ASSERT_EQ(dev->timingWrites.size(), 1u);
    // Positions 1 to 8 hold the layout of encodeTiming: flag 0, start code 0, 256 as 01 00, break
    // (200 - 176) / 2 = 12, mark (24 - 20) / 2 = 2, repeat time 0 and delay 20.
    EXPECT_EQ(dev->timingWrites[0], QByteArray("\x09\x00\x00\x01\x00\x0C\x02\x00\x14\x00\x20", 11));
    clsKestromDongle reader;
    // Lets reader open the device that d still holds.
    dev->held = false;
    reader.openPort(0);
    dev->pushInput(QByteArray(5, 'z')); // stale bytes before the reply
    reader.getMyConfigurationSettings();
    EXPECT_FALSE(reader.doNotUseConfigData);
    EXPECT_EQ(reader.myBreakToBreakTime, 1716);
    EXPECT_EQ(reader.myBreakTime, 200);
    EXPECT_EQ(reader.myMarkAfterBreak, 24);
    EXPECT_EQ(reader.myInterByteDelay, 20);
}

TEST_F(DongleTest, TimingValueOutsideItsByteIsRefusedAndNothingWritten) {
    // Each case spoils one field of otherwise valid timing: the break comes to 300 steps, and the
    // break to break lies below its base of 1204. The unary plus turns the lambdas into plain
    // function pointers, giving the list a single element type.
    for (auto set : {+[](clsKestromDongle& x) { x.myStartCode = 256; },
                     +[](clsKestromDongle& x) { x.myInterByteDelay = -1; },
                     +[](clsKestromDongle& x) { x.myBreakTime = 176 + 2 * 300; },
                     +[](clsKestromDongle& x) { x.myBreakToBreakTime = 1000; }}) {
        clsKestromDongle x;
        x.myBreakToBreakTime = 1204;
        x.myBreakTime = 176;
        x.myMarkAfterBreak = 20;
        set(x);
        EXPECT_THROW(x.setMyConfigurationData(), platform::Error);
    }
    EXPECT_TRUE(dev->timingWrites.empty());
}

TEST_F(DongleTest, TimingReadOfADeviceThatNeverFallsSilentEnds) {
    // Input that never runs dry must not trap the read while it discards stale bytes; the reply is
    // still decoded, with the start code in its second byte.
    dev->streaming = true;
    dev->timing = {0, 5, 0, 0, 0, 0, 0, 0};
    d.getMyConfigurationSettings();
    EXPECT_EQ(d.myStartCode, 5);
}

TEST_F(DongleTest, InputFramesFillTheChannelsTheyCarry) {
    // A level of -1 cannot come from a byte, so it marks the channels that a read left untouched.
    platform::Arr<long> a(1, 512, -1);
    QByteArray full(512, '\0');
    for (int i = 0; i < 512; ++i)
        full[i] = static_cast<char>(i % 256);
    dev->pushInputFrame(full);
    d.readBuffer(a);
    EXPECT_EQ(a(1), 0);
    EXPECT_EQ(a(300), 299 % 256);
    EXPECT_EQ(a(512), 511 % 256);

    a.fill(-1);
    dev->pushInputFrame(QByteArray(24, '\x05'));
    d.readBuffer(a);
    EXPECT_EQ(a(24), 5);
    EXPECT_EQ(a(25), -1);

    a.fill(-1);
    QByteArray cut("\x01\x02\x00", 3); // L = 513, stops after byte 10
    // Three header bytes and seven levels make the ten bytes that arrive. Channels 1 to 7 are
    // filled although the announced length, low byte first, promises more.
    cut.append(QByteArray(7, '\x09'));
    dev->pushInput(cut);
    d.readBuffer(a);
    EXPECT_EQ(a(7), 9);
    EXPECT_EQ(a(8), -1);

    a.fill(-1);
    d.readBuffer(a); // silent device
    EXPECT_EQ(a(1), -1);
}

TEST_F(DongleTest, OversizedInputFrameStopsAtTheArrayAndPurges) {
    platform::Arr<long> a(1, 512, 0);
    QByteArray big("\xFF\xFF\x00", 3); // announces 65535 bytes
    big.append(QByteArray(1000, '\x07'));
    dev->pushInput(big);
    const int purgesBefore = dev->purges;
    // Filling stops at channel 512 whatever length is announced, and the rest of the input is
    // purged so that it is not taken for the next frame.
    d.readBuffer(a);
    EXPECT_EQ(a(512), 7);
    EXPECT_GT(dev->purges, purgesBefore);
    EXPECT_TRUE(dev->rx.empty());
}

TEST_F(DongleTest, PurgeKeepsOneFrameAndDropsMore) {
    // 515 bytes, the size of one full frame, are left in place; byte 516 makes the purge drop
    // everything.
    dev->pushInput(QByteArray(515, 'a'));
    d.purgeData();
    EXPECT_EQ(dev->rx.size(), 515u);
    dev->pushInput(QByteArray(1, 'a'));
    d.purgeData();
    EXPECT_TRUE(dev->rx.empty());
}

TEST_F(DongleTest, SerialNumberIsTheBytesAsDigits) {
    // The first six bytes are written as decimal numbers without padding and joined: 7, 123, 255,
    // 1, 2, 3. The last two bytes do not appear in the result.
    dev->serialBytes = QByteArray("\x07\x7B\xFF\x01\x02\x03\x04\x05", 8);
    EXPECT_EQ(d.dmxReadSerialNumber(), QStringLiteral("7123255123"));
    EXPECT_EQ(d.mySerialNumber, QStringLiteral("7123255123"));
    ASSERT_GE(dev->writes.size(), 2u);
    EXPECT_EQ(dev->writes[0], QByteArray(256, '\0'));
    EXPECT_EQ(dev->writes[1], QByteArray(1, '\x04'));
}

TEST_F(DongleTest, UniverseFromTheUserArea) {
    struct Case {
        QByteArray text;
        QString result;
        long universe;
    } cases[] = {{"0007", "7", 7}, {"0000", "1", 1}, {"", "1", 1}, {"abc", "1", 1}, {"12xyz", "12", 12}};
    for (const auto& c : cases) {
        dev->setUserAreaText(c.text);
        EXPECT_EQ(d.readUserMemory(), c.result) << c.text.constData();
        EXPECT_EQ(d.myUniverseNumber, c.universe);
    }
    clsKestromDongle fresh;
    dev->held = false;
    fresh.openPort(0);
    dev->userAreaReadFails = true;
    // A failed read is told apart from an empty area: it returns -1 and does not fall back to
    // universe 1.
    EXPECT_EQ(fresh.readUserMemory(), QStringLiteral("-1"));
    EXPECT_EQ(fresh.myUniverseNumber, 0);
}

TEST_F(DongleTest, UserAreaWritesOnlyWhatFits) {
    dev->userArea = QByteArray();
    // The result is the number of characters written: 0 when there is no area or no text, 16 when
    // twenty digits meet a 16 byte area, and -1 when the write fails. If the size cannot be read,
    // nothing is written and the result is 0.
    EXPECT_EQ(d.writeToUserMemory("0001"), 0);
    dev->userArea = QByteArray(16, '\0');
    EXPECT_EQ(d.writeToUserMemory(""), 0);
    EXPECT_EQ(d.writeToUserMemory("0042"), 4);
    EXPECT_EQ(dev->userArea.left(4), QByteArray("0042"));
    EXPECT_EQ(d.writeToUserMemory(QString(20, QLatin1Char('9'))), 16);
    dev->userAreaWriteFails = true;
    EXPECT_EQ(d.writeToUserMemory("0001"), -1);
    dev->userAreaSizeFails = true;
    EXPECT_EQ(d.getSizeOfUserMemory(), -1);
    EXPECT_EQ(d.writeToUserMemory("0001"), 0);
}

TEST_F(DongleTest, UniverseIsWrittenAsFourDigitsAndCheckedBack) {
    EXPECT_TRUE(d.writeUniverse(12));
    EXPECT_EQ(dev->userArea.left(4), QByteArray("0012"));
    EXPECT_EQ(d.myUniverseNumber, 12);
    EXPECT_TRUE(d.writeUniverse(9999));
    // Four digits bound the range to 1 to 9999. A refused number leaves the stored 9999 as it was.
    for (long bad : {0L, -3L, 10000L}) {
        EXPECT_FALSE(d.writeUniverse(bad)) << bad;
        EXPECT_EQ(dev->userArea.left(4), QByteArray("9999"));
    }
    dev->userAreaWriteFails = true;
    EXPECT_FALSE(d.writeUniverse(5));
}

TEST_F(DongleTest, HeldDeviceKeepsTheHandleItHas) {
    const long handle = d.myPortNumber;
    // Opening a device that is already held fails, but the failure must not overwrite the working
    // handle or disable the dongle.
    EXPECT_EQ(d.openPort(0), platform::LinkDeviceNotOpened);
    EXPECT_EQ(d.myPortNumber, handle);
    EXPECT_TRUE(d.dongleEnabled);
}

TEST_F(DongleTest, ReadModeTakesTheInterfaceOutOfTheOutput) {
    d.switchToReadMode();
    EXPECT_TRUE(d.myReadMode);
    EXPECT_TRUE(dev->inputMode);
    EXPECT_FALSE(d.inOutputMode());
    d.closeUSB();
    EXPECT_EQ(d.myPortNumber, 0);
    EXPECT_FALSE(dev->held);
}

TEST_F(DongleTest, StreamingDeviceAtOpenIsPurgedAndReported) {
    d.closeUSB();
    dev->streaming = true;
    // The purge cannot empty a device that keeps sending, so it gives up with a message; the port
    // stays open and the result is still LinkOk.
    EXPECT_EQ(d.openPort(0), platform::LinkOk);
    EXPECT_TRUE(dialogs().texts().contains(QStringLiteral("Open Failed purging data, Please try again")));
}
