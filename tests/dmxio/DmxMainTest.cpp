#include "dmxio/DmxMain.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "dmxio/clsKestromDongle.h"
#include "platform/DmxLinkSim.h"
#include "platform/Error.h"
#include "platform/FtdiDmxLink.h"
#include "support/FrameCalls.h"
#include "support/ScopedService.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using platform::DmxLinkSim;

namespace {

// Stands in for the frame window: records the tick switch and the caption.
class DetectionTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ZLC1::initialiseForStartup();
        // The hook runs last, after the switch has been recorded, so a test can step into the
        // middle of a detection.
        frame_.setTickEnabled = [this](bool on) {
            tick = on;
            tickLog.push_back(on);
            if (onTick) onTick(on);
        };
        frame_.setCaption = [this](const QString& c) { caption = c; };
    }
    // Closes the interfaces while the simulator is still there: sim and scoped are members and
    // outlive this call. The base class goes last, the reverse of SetUp.
    void TearDown() override {
        DmxMain::closeAllDmxInterfaces();
        Main::DMXDongle = false;
        ZLC1::resetToEmpty();
        ProgramFolderTest::TearDown();
    }
    // One tick of the frame send: each sink in output mode gets its universe.
    void sendTick(uint8_t level) {
        uint8_t levels[512];
        std::fill(levels, levels + 512, level);
        for (OutputSink* s : DmxMain::outputSinks())
            if (s->inOutputMode() && s->universeNumber() >= 1) s->sendDmxData(levels);
        // Comes after the loop because a pending redetection replaces the interface objects, and
        // the loop still holds pointers to them.
        DmxMain::afterFrameSend();
    }
    // Declared before scoped, which is given its address: members are destroyed in reverse order,
    // so sim outlives it.
    DmxLinkSim sim;
    platform::ScopedDmxLink scoped{&sim};
    testsupport::FrameCalls frame_;
    // The console mode as the shell answers it; raising: the answer fails.
    enum class Console { off, on, raising };
    struct Shell : services::AbsentAppShell {
        Console mode = Console::off;
        bool oneConsole() override {
            if (mode == Console::raising) platform::raise(platform::ErrObjectNotSet);
            return mode == Console::on;
        }
    } shell;
    testsupport::ScopedService<services::AppShell> shellInPlace{shell};
    // Starts as true, so only tickLog can show that the tick was stopped in between.
    bool tick = true;
    std::vector<bool> tickLog;
    std::function<void(bool)> onTick;
    QString caption;
};

} // namespace

TEST_F(DetectionTest, NoInterfaceShowsNoOutputAndRunsTheTickAgain) {
    DmxMain::clkKestromDmxDongle_Click();
    EXPECT_TRUE(DmxMain::dmxDongleCollection().empty());
    EXPECT_FALSE(Main::DMXDongle);
    // The program's own version, as every title gives it.
    EXPECT_EQ(caption, QStringLiteral("CorvantaDMX DMX Software No DMX Output 2.15"));
    // Exactly one stop and one start, in that order: the tick has to come back even when nothing
    // was found.
    EXPECT_EQ(tickLog, (std::vector<bool>{false, true}));
    EXPECT_FALSE(DmxMain::detectingInterfaces());
}

TEST_F(DetectionTest, TwoInterfacesEachGetTheirUniverseOncePerTick) {
    auto& a = sim.addDevice(QByteArray("\x01", 1), "0001");
    auto& b = sim.addDevice(QByteArray("\x02", 1), "0003"); // beyond a 512-channel show
    DmxMain::clkKestromDmxDongle_Click();
    ASSERT_EQ(DmxMain::dmxDongleCollection().size(), 2u);
    EXPECT_TRUE(Main::DMXDongle);
    // The serial number is the single byte 1, which reads back as the decimal text "1".
    EXPECT_EQ(DmxMain::dongleAt(1)->mySerialNumber, QStringLiteral("1"));
    EXPECT_EQ(DmxMain::dongleAt(1)->myUniverseNumber, 1);
    EXPECT_EQ(DmxMain::dongleAt(2)->myUniverseNumber, 1); // the show's last universe
    EXPECT_TRUE(tick);
    // Drops whatever was sent while the interfaces were opened, so the counts below belong to the
    // two ticks alone.
    a.frames.clear();
    b.frames.clear();
    sendTick(42);
    sendTick(43);
    ASSERT_EQ(a.frames.size(), 2u);
    ASSERT_EQ(b.frames.size(), 2u);
    EXPECT_EQ(a.frames[1].size(), 515);
    EXPECT_EQ(static_cast<uint8_t>(a.frames[1][3]), 43);
}

TEST_F(DetectionTest, UniverseBeyondTheShowBecomesItsLastUniverse) {
    // 1024 channels make 1024 / 512 = 2 universes, so the stored universe 3 is brought down to 2.
    ZLC1::numberOfChannels = 1024;
    sim.addDevice(QByteArray("\x01", 1), "0003");
    DmxMain::clkKestromDmxDongle_Click();
    ASSERT_EQ(DmxMain::dmxDongleCollection().size(), 1u);
    EXPECT_EQ(DmxMain::dongleAt(1)->myUniverseNumber, 2);
}

TEST_F(DetectionTest, DetectionReplacesEveryInterfaceObject) {
    sim.addDevice(QByteArray("\x01", 1), "0001");
    DmxMain::clkKestromDmxDongle_Click();
    // Read mode serves as a mark: an object kept from the first detection would still carry it
    // after the second.
    DmxMain::dongleAt(1)->switchToReadMode();
    DmxMain::clkKestromDmxDongle_Click();
    ASSERT_EQ(DmxMain::dmxDongleCollection().size(), 1u);
    EXPECT_FALSE(DmxMain::dongleAt(1)->myReadMode);
    EXPECT_FALSE(sim.device(0).inputMode);
}

TEST_F(DetectionTest, HeldDeviceIsTriedABoundedNumberOfTimes) {
    auto& d = sim.addDevice();
    // The status stays the same for each attempt, so a loop that retried until it succeeded would
    // never return.
    d.openStatus = platform::LinkDeviceNotOpened;
    DmxMain::clkKestromDmxDongle_Click();
    EXPECT_TRUE(DmxMain::dmxDongleCollection().empty());
    EXPECT_TRUE(caption.contains(QStringLiteral("No DMX Output")));
    EXPECT_TRUE(tick);
}

TEST_F(DetectionTest, DetectionAskedForDuringOneDoesNothing) {
    sim.addDevice(QByteArray("\x01", 1), "0001");
    int nested = 0;
    // Reacts only to the switch-off, which comes while the detection is under way. Without the
    // guard, the nested click would switch the tick off again and recurse.
    onTick = [&](bool on) {
        if (!on) {
            ++nested;
            DmxMain::clkKestromDmxDongle_Click();
        }
    };
    DmxMain::clkKestromDmxDongle_Click();
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(sim.device(0).opens, 1);
}

TEST_F(DetectionTest, AnEscapingErrorRestoresTheGuardAndTheTick) {
    shell.mode = Console::raising;
    // The detection asks oneConsole, which now raises, so the guard and the tick have to be
    // restored while the error passes through.
    EXPECT_THROW(DmxMain::clkKestromDmxDongle_Click(), platform::Error);
    EXPECT_FALSE(DmxMain::detectingInterfaces());
    EXPECT_TRUE(tick);
    shell.mode = Console::off;
    sim.addDevice();
    // A guard left set would turn this click into a no-op, and the collection would stay empty.
    DmxMain::clkKestromDmxDongle_Click();
    EXPECT_EQ(DmxMain::dmxDongleCollection().size(), 1u);
}

TEST_F(DetectionTest, RepeatedIoErrorsLeadToOneRedetectionAfterTheTick) {
    auto& d = sim.addDevice(QByteArray("\x01", 1), "0001");
    DmxMain::clkKestromDmxDongle_Click();
    ASSERT_EQ(d.opens, 1);
    d.statusResult = platform::LinkIoError;
    uint8_t levels[512] = {0};
    // Goes on past the point where a redetection is requested (26 sends are enough in
    // FrameSendTest), so that further errors are shown not to open the device again.
    for (int i = 0; i < 40; ++i) {
        for (OutputSink* s : DmxMain::outputSinks())
            s->sendDmxData(levels);
        // Nothing is re-opened from inside the send.
        EXPECT_EQ(d.opens, 1);
    }
    EXPECT_TRUE(DmxMain::redetectionPending());
    // The send only marks the redetection as pending; this call carries it out, which takes opens
    // from 1 to 2.
    DmxMain::afterFrameSend();
    EXPECT_EQ(d.opens, 2);
    QCoreApplication::processEvents(); // the queued fallback finds nothing left to do
    EXPECT_EQ(d.opens, 2);
    EXPECT_EQ(DmxMain::dongleAt(1)->ioErrorCount(), 0);
}

TEST_F(DetectionTest, LostInterfaceCaptionUnlessOneConsole) {
    Main::DMXDongle = true;
    DmxMain::stopDMXOutput();
    EXPECT_FALSE(Main::DMXDongle);
    EXPECT_EQ(caption, QStringLiteral("Dmx to USB Interface Disconected, Please Check USB Cable"));
    caption.clear();
    shell.mode = Console::on;
    // In one-console mode the caption is left alone: cleared just before, it has to stay empty.
    DmxMain::stopDMXOutput();
    EXPECT_TRUE(caption.isEmpty());
}

TEST(UsbIds, SettingTextGivesTheIdPairs) {
    // The numbers are read as hexadecimal, and the blank after the comma does no harm.
    auto ids = platform::parseUsbIds(QStringLiteral("0403:6010, 0403:6001"));
    EXPECT_EQ(ids.size(), 2);
    EXPECT_EQ(ids[0], qMakePair(0x0403, 0x6010));
    EXPECT_TRUE(platform::parseUsbIds(QStringLiteral("bogus, 1:")).isEmpty());
    // The entry with three parts is dropped without losing the good one after it.
    EXPECT_EQ(platform::parseUsbIds(QStringLiteral("0403:6001:7, 0403:6014")).size(), 1);
}
