// The menu's show load as the program wires it, watched from the wire: the
// output goes on while the operator chooses a file, and a load refused for a
// running playback leaves the show and the output exactly as they were.
#include "ConsoleProgramTest.h"
#include "core/Dialog.h"
#include "core/Main.h"
#include "core/MainState.h"
#include "core/ShowIO.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/PlaybackFrame.h"
#include "dmxio/DmxMain.h"
#include "dmxio/clsArtNet.h"
#include "dmxio/clsKestromDongle.h"
#include "patch/fixture.h"
#include "platform/DmxLinkSim.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/OutputSink.h"
#include "playback/frame/frmPlayBackManager.h"
#include "support/PatchShow.h"
#include "support/TwoStepSequence.h"

#include <QApplication>
#include <QByteArray>
#include <QHostAddress>
#include <QUdpSocket>
#include <gtest/gtest.h>
#include <map>
#include <vector>

using namespace ZLC1;

namespace {

class FrameCapture : public OutputSink {
  public:
    explicit FrameCapture(int universe = 1) : universe_(universe) {}
    int universeNumber() const override { return universe_; }
    void sendDmxData(const uint8_t* levels512) override {
        frames.emplace_back(reinterpret_cast<const char*>(levels512), 512);
    }
    std::vector<QByteArray> frames;

  private:
    int universe_;
};

class ShowLoadOutputTest : public testsupport::ConsoleProgramTest {
  protected:
    void SetUp() override {
        ConsoleProgramTest::SetUp();
        if (HasFatalFailure()) return;
        allowUnexpectedPrompts = true; // the stage plot may miss its pictures
        patchshow::patchProfile(QStringLiteral("Par"), {QStringLiteral("dimmer"), QStringLiteral("red")}, 1,
                                5);
        allowUnexpectedPrompts = false;
        channelInvert(3) = true; // a byte on the wire that the show itself sets
        showFileName = QStringLiteral("Gig.ZCF");
        showName = QStringLiteral("Gig");
        ASSERT_TRUE(showio::saveConfiguration(false, false, false));
        // Another show to load: one universe, nothing patched.
        showfile::ShowFileData other;
        other.resize(512);
        writeFile(QStringLiteral("Configurations/Other.ZCF"), showfile::write(other));

        auto& frame = frmPlayBackManager::instance();
        frame.addSink(&wire);
        Main::DMXDongle = true;
        frame.HiResTimer1.setInterval(tickMs);
        frame.HiResTimer1.setEnabled(true);
        fixture::instance().Simulation_timer.setEnabled(false);
    }
    void TearDown() override {
        auto& frame = frmPlayBackManager::instance();
        frame.HiResTimer1.setEnabled(false);
        frame.removeSink(&wire);
        frame.reDimAllPlaybackControls();
        Main::DMXDongle = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &frmPlayBackManager::instance()) w->hide();
        ConsoleProgramTest::TearDown();
    }
    static void ticks(int n) { platform::ManualTime::advance(qint64(n) * tickMs); }
    QString savedShow() {
        EXPECT_TRUE(showio::saveConfiguration(false, false, false));
        return QString::fromLatin1(readFile(QStringLiteral("Configurations/Gig.ZCF")).toHex());
    }
    static constexpr int tickMs = 25;
    FrameCapture wire;
};

} // namespace

// The dialog stays open for ten ticks; every one of them reaches the wire,
// whether the operator then picks a show or cancels.
TEST_F(ShowLoadOutputTest, TheOutputGoesOnWhileTheLoadDialogIsOpen) {
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "loaded");
        size_t sentWhileOpen = 0;
        dialogs().whileShown = [&](const platform::Prompt& p) {
            if (p.kind != platform::Prompt::Open) return;
            const size_t before = wire.frames.size();
            ticks(10);
            sentWhileOpen = wire.frames.size() - before;
        };
        dialogs().answer(cancel ? QString() : file(QStringLiteral("Configurations/Other.ZCF")));
        if (cancel)
            dialogs().answer(platform::vbOK); // "Error loading Configuration File Cancel was selected."
        allowUnexpectedPrompts = !cancel;     // the new show's windows may report a missing picture
        Main::instance().LOADCONFIG_Click();
        dialogs().whileShown = nullptr;
        EXPECT_EQ(sentWhileOpen, 10u);
        EXPECT_EQ(showLoaded, !cancel);
        EXPECT_EQ(numberOfFixtures, cancel ? 5 : 0);
        EXPECT_TRUE(frmPlayBackManager::instance().HiResTimer1.enabled());
        const size_t after = wire.frames.size();
        ticks(3);
        EXPECT_EQ(wire.frames.size() - after, 3u) << "the tick runs after the load";
    }
}

// A running playback refuses the load before anything changes: the saved
// show keeps every byte, the stage plot its icons, and the wire the same
// levels on every tick, also while the message is up.
TEST_F(ShowLoadOutputTest, ALoadRefusedForARunningPlaybackChangesNothing) {
    writeFile(QStringLiteral("Sequences/Hold.ZSQ"), testsupport::twoSteps(200, 200, false, 0));
    auto& frame = services::playbackFrame();
    frame.clkAddPlaybackControl(1, false, true, false);
    frame.loadSequenceInDoc(1, file(QStringLiteral("Sequences/Hold.ZSQ")));
    currentPlayback = 1;
    frmPlayBackManager::instance().findPlayback(1)->cmdGo_Click();
    ASSERT_TRUE(frame.getChaserFlag(1));
    ticks(20);
    ASSERT_FALSE(wire.frames.empty());
    const QByteArray look = wire.frames.back();
    ASSERT_EQ(uint8_t(look[9]), 200) << "the playback's level";
    ASSERT_EQ(uint8_t(look[2]), 255) << "the inverted channel";
    const QString before = savedShow();
    const int icons = fixture::instance().iconCount();
    ASSERT_GT(icons, 0);

    for (const bool ask : {true, false}) {
        SCOPED_TRACE(ask ? "from the menu" : "from a restore");
        wire.frames.clear();
        dialogs().whileShown = [&](const platform::Prompt& p) {
            if (p.kind == platform::Prompt::Message) ticks(10); // the operator reads the box
        };
        if (ask) dialogs().answer(file(QStringLiteral("Configurations/Other.ZCF")));
        dialogs().answer(platform::vbOK);
        if (ask)
            Main::instance().LOADCONFIG_Click();
        else
            Main::instance().loadTheConfiguration(false, file(QStringLiteral("Configurations/Other.ZCF")));
        dialogs().whileShown = nullptr;
        EXPECT_EQ(
            dialogs().texts().back(),
            QStringLiteral("Please stop all Playbacks before clearing Configuration. Please Try Again"));
        ticks(5);
        EXPECT_EQ(wire.frames.size(), 15u) << "a tick was lost";
        for (size_t i = 0; i < wire.frames.size(); ++i)
            EXPECT_EQ(wire.frames[i], look) << "frame " << i;
        EXPECT_EQ(numberOfFixtures, 5);
        EXPECT_EQ(fixture::instance().iconCount(), icons);
        EXPECT_TRUE(frame.getChaserFlag(1));
        EXPECT_EQ(savedShow(), before);
    }
}

// A smaller show after a bigger one, straight or with a new show between:
// the bigger show's icons go, and every icon of the smaller one stands at
// its own place again, as at its first load.
TEST_F(ShowLoadOutputTest, ASmallerShowAfterABiggerOneHasItsOwnIconsAtTheirPlaces) {
    allowUnexpectedPrompts = true; // the stage plot may miss its pictures
    const fixture& plot = fixture::instance();
    auto places = [&] {
        std::vector<std::pair<int, int>> at;
        for (long f = 1; f < plot.iconCount(); ++f)
            at.emplace_back(plot.icon(f).Left(), plot.icon(f).Top());
        return at;
    };
    const QString gig = file(QStringLiteral("Configurations/Gig.ZCF"));
    Main::instance().loadTheConfiguration(false, gig);
    ASSERT_TRUE(showLoaded);
    ASSERT_EQ(plot.iconCount(), 6);
    const auto first = places();
    // Five more pars make the bigger show.
    dialogs().answer(platform::vbYes); // the same profile as the first five
    patchshow::patchProfile(QStringLiteral("Par"), {QStringLiteral("dimmer"), QStringLiteral("red")}, 11, 5);
    ASSERT_EQ(numberOfFixtures, 10);
    showFileName = QStringLiteral("Big.ZCF");
    showName = QStringLiteral("Big");
    ASSERT_TRUE(showio::saveConfiguration(false, false, false));
    const QString big = file(QStringLiteral("Configurations/Big.ZCF"));
    for (const bool newShowBetween : {false, true}) {
        SCOPED_TRACE(newShowBetween ? "with a new show between" : "straight");
        Main::instance().loadTheConfiguration(false, big);
        ASSERT_EQ(numberOfFixtures, 10);
        EXPECT_EQ(plot.iconCount(), 11);
        if (newShowBetween) {
            showio::clear(1, numberOfChannels, true); // what New clears
            EXPECT_EQ(plot.iconCount(), 1);
        }
        Main::instance().loadTheConfiguration(false, gig);
        ASSERT_EQ(numberOfFixtures, 5);
        EXPECT_EQ(plot.iconCount(), 6);
        EXPECT_EQ(places(), first);
    }
}

// A load or a new show ends the earlier show's playbacks, also one that is
// not the current playback: none of them runs on, none is current, and
// their levels leave the wire.
TEST_F(ShowLoadOutputTest, ALoadOrANewShowTakesTheEarlierShowOffTheWire) {
    allowUnexpectedPrompts = true; // the new show's windows may miss their pictures
    writeFile(QStringLiteral("Sequences/Hold.ZSQ"), testsupport::twoSteps(200, 200, false, 0));
    auto& frame = services::playbackFrame();
    for (const bool newShow : {false, true}) {
        SCOPED_TRACE(newShow ? "new show" : "load");
        Main::instance().loadTheConfiguration(false, file(QStringLiteral("Configurations/Gig.ZCF")));
        ASSERT_EQ(numberOfFixtures, 5);
        frame.clkAddPlaybackControl(2, false, true, false);
        frame.loadSequenceInDoc(2, file(QStringLiteral("Sequences/Hold.ZSQ")));
        frmPlayBackManager::instance().findPlayback(2)->cmdGo_Click();
        currentPlayback = 1;
        ASSERT_FALSE(frame.getChaserFlag(1));
        ticks(20);
        ASSERT_EQ(uint8_t(wire.frames.back()[9]), 200);
        if (newShow)
            DialogConfirm::instance().clearConfig(true);
        else
            Main::instance().loadTheConfiguration(false, file(QStringLiteral("Configurations/Other.ZCF")));
        ticks(3);
        EXPECT_EQ(uint8_t(wire.frames.back()[9]), 0);
        EXPECT_FALSE(frame.getChaserFlag(2));
        EXPECT_FALSE(frame.getChaserFlag(currentPlayback));
    }
}

// A universe the show drops gets a dark frame: a node that holds its last
// frame would keep the earlier show's dimmers lit.
TEST_F(ShowLoadOutputTest, AUniverseTheShowDropsGetsADarkFrame) {
    FrameCapture second(2);
    frmPlayBackManager::instance().addSink(&second);
    numberOfChannels = 1024;
    MainState::redimForMoreUniverses(numberOfChannels);
    dmxValues(512 + 5) = 255;
    ticks(2);
    ASSERT_FALSE(second.frames.empty());
    ASSERT_EQ(uint8_t(second.frames.back()[4]), 255);
    showio::clear(1, numberOfChannels, true); // back to one universe, as New does
    second.frames.clear();
    ticks(5);
    ASSERT_FALSE(second.frames.empty()) << "no dark frame";
    for (const QByteArray& f : second.frames)
        EXPECT_EQ(f, QByteArray(512, '\0'));
    EXPECT_LT(second.frames.size(), 5u) << "only the show's universes go out for good";
    frmPlayBackManager::instance().removeSink(&second);
}

// The same through the real Art-Net node, on a loopback socket the test
// listens on, and a USB interface's writer: after a Load and after New the
// dropped universe gets dark frames on both, and then no more frames at all.
TEST_F(ShowLoadOutputTest, ADroppedUniverseGoesDarkOnArtNetAndTheInterface) {
    allowUnexpectedPrompts = true; // the new show's windows may miss their pictures
    showfile::ShowFileData big;
    big.resize(1024);
    writeFile(QStringLiteral("Configurations/Big.ZCF"), showfile::write(big));
    QUdpSocket node;
    ASSERT_TRUE(node.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    clsArtNet& art = DmxMain::myArtnet();
    struct Restore {
        clsArtNet& art;
        quint16 local, remote;
        ~Restore() {
            DmxMain::stopArtnet();
            DmxMain::closeAllDmxInterfaces();
            Main::DMXDongle = true; // as the fixture set it
            art.localPort = local;
            art.remotePort = remote;
        }
    } restore{art, art.localPort, art.remotePort};
    art.localPort = 0; // any free port: the node's own is not what is tested
    art.remotePort = node.localPort();
    miscGlobalFunctions::writeIniValue(miscGlobalFunctions::settingsFile(), QStringLiteral("ArtNet"),
                                       QStringLiteral("NetworkCard"), QStringLiteral("127.0.0.1"));
    platform::DmxLinkSim sim;
    platform::ScopedDmxLink link{&sim};
    platform::SimDmxDevice& usb = sim.addDevice(QByteArray("\x01", 1), "0002");
    // ArtDmx frames by port-address, in the order they came.
    auto artFrames = [&node] {
        std::map<int, std::vector<QByteArray>> out;
        if (!node.hasPendingDatagrams()) node.waitForReadyRead(200);
        while (node.hasPendingDatagrams()) {
            QByteArray d(static_cast<int>(node.pendingDatagramSize()), '\0');
            node.readDatagram(d.data(), d.size());
            if (d.size() == 18 + 512 && d.startsWith(QByteArrayLiteral("Art-Net\0")) && d[8] == 0 &&
                d[9] == 0x50)
                out[quint8(d[14]) | quint8(d[15]) << 8].push_back(d.mid(18));
        }
        return out;
    };
    const QByteArray dark(512, '\0');
    for (const bool newShow : {false, true}) {
        SCOPED_TRACE(newShow ? "new show" : "load");
        Main::instance().loadTheConfiguration(false, file(QStringLiteral("Configurations/Big.ZCF")));
        ASSERT_EQ(numberOfChannels, 1024);
        DmxMain::startArtNet();
        ASSERT_TRUE(Main::artNetEnabled) << DmxMain::myArtnet().lastStatus().toStdString();
        DmxMain::clkKestromDmxDongle_Click();
        ASSERT_EQ(DmxMain::dmxDongleCollection().size(), 1u);
        ASSERT_EQ(DmxMain::dongleAt(1)->myUniverseNumber, 2);
        dmxValues(512 + 5) = 255;
        ticks(2);
        auto lit = artFrames();
        ASSERT_FALSE(lit[1].empty()) << "universe 2 never went out over Art-Net";
        ASSERT_EQ(quint8(lit[1].back()[4]), 255);
        ASSERT_FALSE(usb.frames.empty());
        ASSERT_EQ(quint8(usb.frames.back()[3 + 4]), 255);
        usb.frames.clear();

        if (newShow)
            DialogConfirm::instance().clearConfig(true);
        else
            Main::instance().loadTheConfiguration(false, file(QStringLiteral("Configurations/Other.ZCF")));
        ASSERT_EQ(numberOfChannels, 512);
        ticks(6);
        auto after = artFrames();
        ASSERT_FALSE(after[1].empty()) << "no dark frame on Art-Net";
        EXPECT_LT(after[1].size(), 6u) << "the dropped universe kept going out";
        for (const QByteArray& f : after[1])
            EXPECT_EQ(f, dark);
        EXPECT_FALSE(after[0].empty()) << "the show's own universe stopped";
        ASSERT_FALSE(usb.frames.empty()) << "no dark frame on the interface";
        EXPECT_LT(usb.frames.size(), 6u);
        for (const QByteArray& f : usb.frames)
            EXPECT_EQ(f.mid(3, 512), dark);

        usb.frames.clear();
        ticks(5);
        EXPECT_TRUE(artFrames()[1].empty()) << "frames for a universe the show no longer has";
        EXPECT_TRUE(usb.frames.empty());
        DmxMain::stopArtnet();
        DmxMain::closeAllDmxInterfaces();
        Main::DMXDongle = true;
    }
}
