// A device plugged in while the console runs, as the program installs the
// answer (installAllSeams): the notices come from a simulated device manager.
#include "platform/DeviceArrival.h"
#include "core/MidiService.h"
#include "core/ShowIO.h"
#include "core/services/DmxInterfaces.h"
#include "core/services/PlaybackFrame.h"
#include "platform/Timer.h"
#include "shell/InstallSeams.h"
#include "support/ScopedService.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

class Interfaces : public services::AbsentDmxInterfaces {
  public:
    std::vector<std::string>* log = nullptr;
    void clkKestromDmxDongle_Click() override { log->push_back("dmx"); }
};
class Midi : public services::AbsentMidiService {
  public:
    std::vector<std::string>* log = nullptr;
    void initMidi() override { log->push_back("midi"); }
};
class Tick : public services::AbsentPlaybackFrame {
  public:
    std::vector<std::string>* log = nullptr;
    bool on = true;
    bool tickEnabled() override { return on; }
    void setTickEnabled(bool enable) override {
        on = enable;
        // The fixture's own start stops the tick before the test listens.
        if (log) log->push_back(enable ? "tick on" : "tick off");
    }
};

class DeviceArrivalTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        installAllSeams();
        platform::ManualTime::enable(true);
        interfaces.log = midi.log = tick.log = &log;
    }
    void TearDown() override {
        platform::ManualTime::enable(true);
        ProgramFolderTest::TearDown();
    }
    // A plug-in: the device manager tells of the hub, its serial port and its sound device.
    static void plugIn() {
        for (const char* s : {"usb", "tty", "sound"})
            emit platform::deviceEvents().deviceAdded(QLatin1String(s));
    }
    std::vector<std::string> log;
    Interfaces interfaces;
    Midi midi;
    Tick tick;
    testsupport::ScopedService<services::DmxInterfaces> i{interfaces};
    testsupport::ScopedService<services::MidiService> m{midi};
    testsupport::ScopedService<services::PlaybackFrame> t{tick};
};

TEST_F(DeviceArrivalTest, APlugInReopensTheInterfacesAndMidiOnceAndTheTickOnlyIfItRan) {
    tick.on = true;
    plugIn();
    platform::ManualTime::advance(100);
    EXPECT_TRUE(log.empty()) << "the burst settles first";
    plugIn(); // a second notice within the burst
    platform::ManualTime::advance(5000);
    EXPECT_EQ(log, (std::vector<std::string>{"dmx", "midi", "tick on"}));

    log.clear();
    tick.on = false; // stopped by the operator
    plugIn();
    platform::ManualTime::advance(5000);
    EXPECT_EQ(log, (std::vector<std::string>{"dmx", "midi"})) << "a stopped tick stays stopped";
}

TEST_F(DeviceArrivalTest, APlugInDuringAShowLoadWaitsUntilTheLoadIsOver) {
    tick.on = false; // the load stops the tick
    bool duringLoad = false;
    dialogs().onUnexpected = [&](const platform::Prompt&) {
        // The load's file dialog is open: the device comes now.
        duringLoad = showio::loadInProgress();
        plugIn();
        platform::ManualTime::advance(5000);
        EXPECT_TRUE(log.empty()) << "nothing is re-opened in the middle of a load";
    };
    showio::loadConfiguration(QString(), 1); // cancelled
    ASSERT_TRUE(duringLoad);
    EXPECT_FALSE(showio::loadInProgress());
    platform::ManualTime::advance(5000);
    EXPECT_EQ(log, (std::vector<std::string>{"dmx", "midi"}));
}

} // namespace
