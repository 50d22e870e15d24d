/*
 * Drives the timing window and the recording window against one simulated DMX interface. The
 * fixture installs the simulated link, adds a device and opens it through DmxMain, so dongle 1 is
 * already held when a test begins. Tests set the device's timing or a window's boxes, call the
 * handlers, and compare the bytes that reached the device. The channel settings in ZLC1 are shared
 * with the recording window and are emptied after each test.
 */
#include "core/ZLC1.h"
#include "dmxio/DmxMain.h"
#include "dmxio/Dmxrecord.h"
#include "dmxio/clsKestromDongle.h"
#include "dmxio/frmDmxTiming.h"
#include "platform/DmxLinkSim.h"
#include "support/FrameCalls.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

class DmxDialogTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ZLC1::initialiseForStartup();
        // The frame's callbacks and the device have to be in place before the click below, which
        // opens the interface.
        frame_.setTickEnabled = [this](bool on) { ticks.push_back(on); };
        frame_.setCaption = [](const QString&) {};
        dev = &sim.addDevice(QByteArray("\x01", 1), "0001");
        DmxMain::clkKestromDmxDongle_Click();
        // Drops whatever opening the interface recorded, so that ticks holds only what the test
        // itself causes.
        ticks.clear();
    }
    void TearDown() override {
        // The interfaces are closed while the simulated link still exists; the members are
        // destroyed only after TearDown.
        DmxMain::closeAllDmxInterfaces();
        ZLC1::resetToEmpty();
        ProgramFolderTest::TearDown();
    }
    // The last timing message the interface received: flag, start code, btb hi, lo, break, mab, repeat, ibd.
    QByteArray lastTiming() const {
        // Skips the message's first byte, so index 0 is the flag, 1 the start code and 4 the
        // break.
        return dev->timingWrites.empty() ? QByteArray() : dev->timingWrites.back().mid(1, 8);
    }
    // Has to be declared before scoped, which holds its address: members are destroyed in reverse
    // order, so the link outlives its user.
    platform::DmxLinkSim sim;
    platform::ScopedDmxLink scoped{&sim};
    platform::SimDmxDevice* dev = nullptr;
    testsupport::FrameCalls frame_;
    std::vector<bool> ticks;
};

} // namespace

TEST_F(DmxDialogTest, StandardTimingIsShownAndWrittenBackWithTheFlag) {
    dev->timing = {1, 0, 0, 10, 5, 5, 0, 7};
    frmDmxTiming w(1, DmxMain::dongleAt(1));
    EXPECT_TRUE(w.chkUseDefaults->isChecked());
    EXPECT_EQ(w.txtStartCode->text(), QStringLiteral("0"));
    EXPECT_EQ(w.txtBreakToBreak->text(), QStringLiteral("1204"));
    EXPECT_EQ(w.txtBreakTime->text(), QStringLiteral("176"));
    EXPECT_EQ(w.txtMarkAfterBreak->text(), QStringLiteral("20"));
    EXPECT_EQ(w.txtInterByteDelay->text(), QStringLiteral("0"));
    // Opening the window is enough to write the timing. The flag read as 1 goes out as 0xFF, and
    // the other seven bytes return as they were read.
    EXPECT_EQ(lastTiming(), QByteArray("\xFF\x00\x00\x0A\x05\x05\x00\x07", 8));
    EXPECT_EQ(dev->opens, 1); // the held device was not opened a second time
}

TEST_F(DmxDialogTest, FactoryTimingWritesItsSetAndLeavesTheStandard) {
    dev->timing = {1, 0, 0, 0, 0, 0, 0, 0};
    frmDmxTiming w(1, DmxMain::dongleAt(1));
    w.chkSetNewDefauts->setChecked(true);
    w.chkSetNewDefauts_Click();
    EXPECT_FALSE(w.chkUseDefaults->isChecked());
    // The flag drops to 0, and of the remaining bytes only the last, the inter-byte delay, is not
    // zero: 0x14 is 20.
    EXPECT_EQ(lastTiming(), QByteArray("\x00\x00\x00\x00\x00\x00\x00\x14", 8));
}

TEST_F(DmxDialogTest, ArrowWritesTheBoxValueAndLeavesStandardTiming) {
    dev->timing = {0, 0, 0, 0, 0, 0, 0, 0};
    frmDmxTiming w(1, DmxMain::dongleAt(1));
    EXPECT_FALSE(w.chkUseDefaults->isChecked());
    w.txtBreakTime->setText(QStringLiteral("200"));
    w.udBreakTime_Change();
    // Index 4 is the break byte: the 200 in the box is sent as 12, not as the number itself.
    EXPECT_EQ(lastTiming().at(4), 12);

    dev->timing = {1, 0, 0, 0, 0, 0, 0, 0};
    frmDmxTiming std(1, DmxMain::dongleAt(1));
    ASSERT_TRUE(std.chkUseDefaults->isChecked());
    std.udStartCode->stepUp(); // the arrow moves the box from 0 to 1
    EXPECT_FALSE(std.chkUseDefaults->isChecked());
    EXPECT_FALSE(DmxMain::dongleAt(1)->doNotUseConfigData);
    EXPECT_EQ(lastTiming().at(0), 0);
}

TEST_F(DmxDialogTest, ValueOutsideItsByteNeverReachesTheInterface) {
    frmDmxTiming w(1, DmxMain::dongleAt(1));
    // Counted after the window is built, so that only a write made by the handler could change it.
    const size_t writes = dev->timingWrites.size();
    // A byte ends at 255, so 300 has to be refused with a message, leaving both the device and
    // myStartCode untouched.
    w.txtStartCode->setText(QStringLiteral("300"));
    dialogs().answer(platform::vbOK);
    w.udStartCode_Change();
    EXPECT_EQ(dev->timingWrites.size(), writes);
    EXPECT_EQ(DmxMain::dongleAt(1)->myStartCode, 0);
}

TEST_F(DmxDialogTest, RecordingOffsetListAndChannelEntries) {
    ZLC1::recordStartChannel = 20;
    ZLC1::recordStopChannel = 30;
    ZLC1::recordOffset = -19;
    auto& w = Dmxrecord::instance();
    w.Form_Load();
    // Offsets run from 1 - 20 = -19, which moves the start channel to 1, up to 512 - 30 = 482,
    // which moves the stop channel to 512. After entry 0 come the 19 negative offsets, then the
    // 482 positive ones, 502 entries in all.
    ASSERT_EQ(w.offsetlist->count(), 1 + 19 + 482);
    EXPECT_EQ(w.offsetlist->item(19)->text(), QStringLiteral("-19"));
    EXPECT_EQ(w.offsetlist->item(20)->text(), QStringLiteral("1"));
    EXPECT_EQ(w.offsetlist->item(501)->text(), QStringLiteral("482"));
    // The first output channel is start plus offset: 20 - 19 = 1.
    EXPECT_EQ(w.Label1[4]->text(), QStringLiteral("1"));

    ZLC1::recordStartChannel = 40;
    ZLC1::recordStopChannel = 50;
    w.Form_Load();
    // Index 1 is the stop channel, index 0 the start. A stop equal to the start, 40, is not taken;
    // 41 is the lowest that is.
    w.Text1_Change(1, QStringLiteral("40"));
    EXPECT_EQ(ZLC1::recordStopChannel, 50);
    w.Text1_Change(1, QStringLiteral("41"));
    EXPECT_EQ(ZLC1::recordStopChannel, 41);
    dialogs().answer(platform::vbOK);
    // Text with trailing letters is refused as a whole, not read as 12.
    w.Text1_Change(0, QStringLiteral("12ab"));
    EXPECT_EQ(ZLC1::recordStartChannel, 40);
    EXPECT_EQ(dialogs().prompts().back().text, QStringLiteral("Please Enter a valid Channel Number"));
    w.Text1_Change(0, QStringLiteral("600"));
    EXPECT_EQ(ZLC1::recordStartChannel, 40);
}

TEST_F(DmxDialogTest, RecordingHoldsTheTickAndStoppingGivesTheInterfacesBack) {
    auto& w = Dmxrecord::instance();
    w.Form_Load();
    w.Command1_MouseDown();
    EXPECT_TRUE(w.recording());
    EXPECT_EQ(w.Command1->text(), QStringLiteral("Stop Recording"));
    // The tick went off and came back on within the one call, so it is running again once
    // recording has begun.
    EXPECT_EQ(ticks, (std::vector<bool>{false, true}));
    EXPECT_TRUE(DmxMain::dongleAt(1)->myReadMode);
    EXPECT_TRUE(dev->inputMode);
    EXPECT_EQ(sim.sleeps(), std::vector<int>{2000});
    // A channel entry while recording first stops it.
    w.Text1_Change(0, QStringLiteral("5"));
    EXPECT_FALSE(w.recording());
    // The new start channel is still taken after the recording has been stopped.
    EXPECT_EQ(ZLC1::recordStartChannel, 5);
    EXPECT_FALSE(DmxMain::dongleAt(1)->myReadMode);
    EXPECT_FALSE(dev->inputMode);
    EXPECT_EQ(w.Command1->text(), QStringLiteral("Start Recording"));
}
