// Whether an interface is open and whether Art-Net runs: the console, the
// frame send and the DMX interfaces see the same answer, as the program
// wires them.
#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/DmxInterfaces.h"
#include "dmxio/DmxMain.h"
#include "dmxio/clsArtNet.h"
#include "platform/DmxLinkSim.h"
#include "platform/UdpSocket.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "support/TestEnv.h"

namespace {

class OutputFlagsTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        allowUnexpectedPrompts = true; // windows may report a missing picture
        ZLC1::resetToEmpty();
        ZLC1::initialiseForStartup();
        installAllSeams();
        Main::instance(); // its construction must leave the interfaces' wiring alone
        Main::instance().userMode.clear();
        Main::DMXDongle = false;
        Main::artNetEnabled = false;
    }
    void TearDown() override {
        DmxMain::closeAllDmxInterfaces();
        DmxMain::stopArtnet();
        Main::DMXDongle = false;
        ZLC1::resetToEmpty();
        ProgramFolderTest::TearDown();
    }
    QString interfaceOn() const {
        return miscGlobalFunctions::readIniValue(file(QStringLiteral("zlc.ini")), QStringLiteral("Interface"),
                                                 QStringLiteral("On"), QStringLiteral("<none>"));
    }
    platform::DmxLinkSim sim;
    platform::ScopedDmxLink scoped{&sim};
};

} // namespace

TEST_F(OutputFlagsTest, AnInterfaceFoundAfterTheStartIsWhatTheCloseRecordsAndTheFrameStops) {
    sim.addDevice(QByteArray("\x01", 1), "0001");
    DmxMain::clkKestromDmxDongle_Click(); // plugged in after the start
    ASSERT_TRUE(Main::DMXDongle);
    dialogs().answer(platform::vbNo); // "Are you sure you want to quit ..."
    Main::instance().closeProgram(true, QString());
    EXPECT_EQ(interfaceOn(), QStringLiteral("7"));

    ASSERT_FALSE(DmxMain::outputSinks().empty());
    frmPlayBackManager::instance().stopDMXOutput();
    EXPECT_FALSE(Main::DMXDongle);
    EXPECT_TRUE(DmxMain::outputSinks().empty()) << "the interfaces still get frames";
    dialogs().answer(platform::vbNo);
    Main::instance().closeProgram(true, QString());
    EXPECT_EQ(interfaceOn(), QStringLiteral("0"));
}

TEST_F(OutputFlagsTest, ArtNetStartedByTheStartUpIsStoppedByTheShutdown) {
    platform::UdpSocket probe;
    probe.bind(QStringLiteral("127.0.0.1"), 0);
    DmxMain::myArtnet().localPort = probe.localPort();
    probe.close();
    writeFile(QStringLiteral("zlc.ini"), "[ArtNet]\nEnabled=1\nNetworkCard=127.0.0.1\n");
    services::dmxInterfaces().startUp();
    ASSERT_TRUE(Main::artNetEnabled) << DmxMain::myArtnet().lastStatus().toStdString();
    Main::instance().Form_QueryUnload();
    EXPECT_FALSE(Main::artNetEnabled);
    EXPECT_FALSE(DmxMain::myArtnet().socket().isOpen());
}
