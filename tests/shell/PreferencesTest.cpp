// The preferences window as the operator reaches it: the program's own start,
// then a press on the top bar's Settings button.
#include "ConsoleProgramTest.h"
#include "buttons/frmSequenceShortcuts.h"
#include "core/DataFolder.h"
#include "core/Main.h"
#include "core/UserModes.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/MediaPlayer.h"
#include "dmxio/DmxMain.h"
#include "dmxio/clsArtNet.h"
#include "dmxio/clsKestromDongle.h"
#include "patch/fixture.h"
#include "platform/DmxLinkSim.h"
#include "platform/PasswordHash.h"
#include "platform/Twips.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "shell/frmPreferences.h"
#include "shell/frmTop.h"
#include "support/RecordingSocket.h"
#include "support/ScopedService.h"
#include "support/ScreenChild.h"
#include "support/TestEnv.h"
#include "support/TwoStepSequence.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Each test starts the program with startUp(), opens the window with openPreferences() and then
// checks the settings file, the shared windows and the simulated interfaces. SetUp does not start
// the program itself, so a test can first add simulated devices or put files in the program folder
// for the load to find.
class PreferencesTest : public testsupport::ConsoleProgramTest {
  protected:
    void SetUp() override {
        ConsoleProgramTest::SetUp();
        if (HasFatalFailure()) return;
    }
    // The windows and the statics of Main and DmxMain outlive a test, so whatever a test may have
    // switched on is undone here by hand. The base class tears down last, after the program's own
    // state is quiet.
    void TearDown() override {
        // A test leaves its window open. Deleting it here makes the next openPreferences() build a
        // new one from that test's settings.
        if (frmPreferences* p = frmPreferences::current()) delete p;
        // The interfaces close while the simulated link still exists, because the fixture's
        // members are destroyed after TearDown has returned.
        DmxMain::closeAllDmxInterfaces();
        if (Main::artNetEnabled) Main::instance().stopArtnet();
        // The windows are hidden, not deleted, since they are shared instances that the next test
        // uses again. The playback manager is left out of this.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &frmPlayBackManager::instance()) w->hide();
        Main::endProgram = nullptr;
        Main::releaseInstanceLock();
        fixture::instance().Simulation_timer.setEnabled(false);
        frmPlayBackManager::instance().HiResTimer1.setEnabled(false);
        ConsoleProgramTest::TearDown();
    }
    // Runs the program's real start. The flag is up just around Form_Load, so prompts in the steps
    // of the test itself are not covered by it.
    void startUp() {
        allowUnexpectedPrompts = true;
        Main::instance().Form_Load();
        allowUnexpectedPrompts = false;
        // Both timers are stopped after the load, so that one the load switched on does not tick
        // whenever a test processes events.
        fixture::instance().Simulation_timer.setEnabled(false);
        frmPlayBackManager::instance().HiResTimer1.setEnabled(false);
    }
    // The Settings button opens the window on its mouse-down.
    frmPreferences& openPreferences() {
        // The top bar's button 8 is Settings. The checks here are EXPECT, because an ASSERT cannot
        // be used in a function that returns a value.
        QPushButton* settings = frmTop::instance().cmdTop[8];
        EXPECT_TRUE(settings->isEnabled());
        QTest::mousePress(settings, Qt::LeftButton);
        QTest::mouseRelease(settings, Qt::LeftButton);
        frmPreferences* p = frmPreferences::current();
        EXPECT_NE(p, nullptr);
        return *p;
    }
    QString ini(const char* section, const char* key) {
        return miscGlobalFunctions::readIniValue(miscGlobalFunctions::settingsFile(), QLatin1String(section),
                                                 QLatin1String(key), QStringLiteral("<none>"));
    }
    // Writes the file behind the program's back. Called after startUp() and before the page is
    // filled, it gives the page something to show that the start did not act on.
    void setIni(const char* section, const char* key, const QString& value) {
        miscGlobalFunctions::writeIniValue(miscGlobalFunctions::settingsFile(), QLatin1String(section),
                                           QLatin1String(key), value);
    }
    // Returns void because ASSERT_TRUE needs it. A picture that cannot be saved marks the test as
    // failed but leaves just this helper, so the test's later steps still run.
    static void shot(QWidget& w, const char* name) {
        ASSERT_TRUE(w.grab().save(testsupport::screenshotFolder() + QLatin1Char('/') + QLatin1String(name)));
    }
    // Declared before the object that holds its address, so it is built first and destroyed last.
    // Both exist before SetUp, hence the start already detects simulated devices.
    platform::DmxLinkSim sim;
    platform::ScopedDmxLink scoped{&sim};
};

} // namespace

// Filling a page ticks boxes and sets texts, which could pass for the operator's own changes.
// Every setting is prepared so that such a mistake would leave a trace.
TEST_F(PreferencesTest, ShowingEveryPageActsOnNothingAndChangesNoSetting) {
    startUp();
    // These settings are written after the start, so the load did not act on them. If Art-Net runs
    // at the end, showing the pages must have started it.
    setIni("ArtNet", "Enabled", QStringLiteral("True"));
    setIni("DualView", "Enabled", QStringLiteral("True"));
    setIni("Webserver", "Enabled", QStringLiteral("True"));
    // The leading zeros are a trap: a page that stored the port again as a number would write 80,
    // and the comparison of the file's bytes would show it.
    setIni("Webserver", "Port", QStringLiteral("0080"));
    // Playback mode is entered first, so that a switch to Programming Mode could be noticed. The
    // file is read after this, so anything the mode change writes is already in the snapshot.
    frmTop::instance().cmdPlaybackMode_Click();
    const QByteArray before = readFile(QStringLiteral("zlc.ini"));

    // Counts the server starts and supplies an access address. Everything else keeps the behaviour
    // of the absent service it derives from.
    struct Remote : services::AbsentButtonAutomation {
        int starts = 0;
        void startServer(int) override { ++starts; }
        QString serverAccessUrl() override { return QStringLiteral("http://127.0.0.1:80/?token=t"); }
    } remote;
    testsupport::ScopedService<services::ButtonAutomation> inPlace{remote};

    frmPreferences& p = openPreferences();
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Preferences"));
    for (int page = 0; page < frmPreferences::pageCount; ++page)
        QTest::mouseClick(p.pageButtons[size_t(page)], Qt::LeftButton);
    // The colour marks the button of the open page: after the walk the web server's has it, and
    // the password button, whose page was left, is back to grey.
    EXPECT_EQ(frmTop::theme(p.pageButtons[frmPreferences::webServer]), 0x008000);
    EXPECT_EQ(frmTop::theme(p.pageButtons[frmPreferences::password]), 0xC0C0C0);

    EXPECT_TRUE(p.chkEnableArtNet->isChecked());
    EXPECT_TRUE(p.chkDualView->isChecked());
    EXPECT_TRUE(p.chkEnableWebServer->isChecked());
    EXPECT_FALSE(Main::artNetEnabled);                      // Art-Net was not started
    EXPECT_FALSE(frmTop::instance().programingMode);        // no switch to Programming Mode
    EXPECT_EQ(remote.starts, 0);                            // no server restart
    EXPECT_EQ(readFile(QStringLiteral("zlc.ini")), before); // nothing rewritten
    EXPECT_EQ(p.lblWebAdress->text(), QStringLiteral("http://127.0.0.1:80/?token=t"));
}

// Goes through the mode box three times: a wrong password, the right one against a clear record,
// and the right one against the hash that has replaced it.
TEST_F(PreferencesTest, AModeChosenWithTheRightPasswordTakesEffectAndUpgradesAClearPassword) {
    startUp();
    // A settings file of an older installation, the password in clear.
    setIni("Status", "theThing", QStringLiteral("stage"));
    // The start has already run, so the password is set in memory as well as in the file.
    Main::instance().passWord = QStringLiteral("stage");
    frmPreferences& p = openPreferences();
    shot(p, "preferences_password.png");

    // Answers are used in the order given: the wrong password goes to the password prompt, vbOK to
    // the message that follows it.
    dialogs().answer(QStringLiteral("wrong")).answer(platform::vbOK);
    p.cmbSelectMode->setCurrentIndex(2);
    // Qt sends activated for a choice by the user, not for setCurrentIndex, so the test emits it
    // to stand for the operator's pick.
    emit p.cmbSelectMode->activated(2);
    EXPECT_EQ(Main::instance().userMode, usermodes::programmerUser);
    // A refused password changes neither the mode nor the record, so the clear text is still there
    // for the next attempt to upgrade.
    EXPECT_EQ(ini("Status", "theThing"), QStringLiteral("stage"));

    dialogs().answer(QStringLiteral("stage"));
    emit p.cmbSelectMode->activated(2); // "Playback Only"
    EXPECT_EQ(Main::instance().userMode, usermodes::playbackOnly);
    EXPECT_EQ(ini("Status", "currentMode"), usermodes::playbackOnly);
    // The hash goes under the same key that held the clear password. A salt or format need not be
    // known here: the record must be recognised as a hash and must match the old password.
    const QString record = ini("Status", "theThing");
    EXPECT_TRUE(platform::isPasswordHash(record));
    EXPECT_TRUE(usermodes::passwordMatches(QStringLiteral("stage"), record));
    EXPECT_FALSE(frmTop::instance().programingMode);
    EXPECT_FALSE(frmTop::instance().cmdProgramingMode->isEnabled());

    // The same password is typed once more, now checked against the hash. This shows that the
    // upgrade does not lock the operator out.
    dialogs().answer(QStringLiteral("stage"));
    emit p.cmbSelectMode->activated(0); // "Programmer/User"
    EXPECT_EQ(Main::instance().userMode, usermodes::programmerUser);
    EXPECT_TRUE(frmTop::instance().cmdProgramingMode->isEnabled());
}

// The box takes text in two ways, and both are tested: text set by the program is stored at once,
// while typed text is stored when the entry ends.
TEST_F(PreferencesTest, ThePortBoxStoresEveryTcpPortAndNothingElse) {
    startUp();
    frmPreferences& p = openPreferences();
    QTest::mouseClick(p.pageButtons[frmPreferences::webServer], Qt::LeftButton);
    struct Case {
        const char* typed;
        const char* stored;
    };
    // The cases build on each other, since a refused text leaves the last accepted port in the
    // file. Thus 0 and abc still find 9999, 65536 and -5 still find 65535, and 8080.6 is rounded
    // to 8081.
    for (const Case& c : {Case{"80", "80"}, Case{"9999", "9999"}, Case{"0", "9999"}, Case{"abc", "9999"},
                          Case{"8080.6", "8081"}, Case{"65535", "65535"}, Case{"65536", "65535"},
                          Case{"-5", "65535"}, Case{"12000", "12000"}}) {
        p.txtPortNumber->setText(QLatin1String(c.typed));
        EXPECT_EQ(ini("Webserver", "Port"), QLatin1String(c.stored)) << c.typed;
    }
    // Typed key by key, the entry counts when it ends: the box held 1830 on
    // its way to 18300, and 6553 on its way to 65536, which is no port.
    struct Typed {
        const char* keys;
        const char* stored;
        const char* shown;
    };
    // The file holds 12000 from the loop above. Typing 18300 replaces it, 65536 is refused and
    // puts 18300 back in the box as well, and 8081 is accepted.
    for (const Typed& t : {Typed{"18300", "18300", "18300"}, Typed{"65536", "18300", "18300"},
                           Typed{"8081", "8081", "8081"}}) {
        const QString before = ini("Webserver", "Port");
        // With the old text selected, the first key replaces it instead of adding to it.
        p.txtPortNumber->selectAll();
        QTest::keyClicks(p.txtPortNumber, QLatin1String(t.keys));
        EXPECT_EQ(ini("Webserver", "Port"), before) << t.keys << ": nothing stored on the way";
        // Return ends the entry, and this is the moment when the port is checked and stored or the
        // old one shown again.
        QTest::keyClick(p.txtPortNumber, Qt::Key_Return);
        EXPECT_EQ(ini("Webserver", "Port"), QLatin1String(t.stored)) << t.keys;
        EXPECT_EQ(p.txtPortNumber->text(), QLatin1String(t.shown)) << t.keys;
    }
}

TEST_F(PreferencesTest, TheWebServerPageWarnsOfALanAddressAndShowsTheAccessAddress) {
    startUp();
    // Records the port of each start and counts the stops. The 64-character token makes the
    // address as long as the box has to hold.
    struct Remote : services::AbsentButtonAutomation {
        std::vector<int> starts;
        int stops = 0;
        void startServer(int port) override { starts.push_back(port); }
        void stopServer() override { ++stops; }
        int serverPort() override { return 8090; }
        QString serverAccessUrl() override {
            return QStringLiteral("http://192.168.1.5:8090/?token=") + token;
        }
        QString token = QString(64, QLatin1Char('f'));
    } remote;
    testsupport::ScopedService<services::ButtonAutomation> inPlace{remote};
    // An address other than loopback makes the server reachable from the network, which is what
    // the warning on the page is about.
    setIni("Webserver", "BindAddress", QStringLiteral("192.168.1.5"));
    setIni("Webserver", "Port", QStringLiteral("8090"));
    frmPreferences& p = openPreferences();
    QTest::mouseClick(p.pageButtons[frmPreferences::webServer], Qt::LeftButton);
    EXPECT_EQ(p.txtBindAddress->text(), QStringLiteral("192.168.1.5"));
    EXPECT_FALSE(p.lblLanWarning->isHidden());

    // One click has to do three things: store the setting, start the server on the port from the
    // settings, and show the access address.
    QTest::mouseClick(p.chkEnableWebServer, Qt::LeftButton);
    EXPECT_EQ(ini("Webserver", "Enabled"), QStringLiteral("True"));
    // Comparing the whole list also proves that there was a single start, not just that the last
    // one used port 8090.
    EXPECT_EQ(remote.starts, std::vector<int>{8090});
    EXPECT_EQ(p.lblWebAdress->text(), QStringLiteral("http://192.168.1.5:8090/?token=") + remote.token);
    // The whole address with its 64-character token shows in the box.
    EXPECT_LE(p.lblWebAdress->document()->size().height(), p.lblWebAdress->viewport()->height());
    // The text may be no wider or higher than the visible area, otherwise part of the address
    // would need scrolling.
    EXPECT_LE(p.lblWebAdress->document()->size().width(), p.lblWebAdress->viewport()->width());
    // The box's corner is converted to window coordinates, so this finds a box that reaches past
    // the window's edge.
    EXPECT_TRUE(p.rect().contains(QRect(p.lblWebAdress->mapTo(&p, QPoint(0, 0)), p.lblWebAdress->size())));
    shot(p, "preferences_webserver.png");

    QTest::mouseClick(p.chkEnableWebServer, Qt::LeftButton);
    EXPECT_EQ(ini("Webserver", "Enabled"), QStringLiteral("False"));
    EXPECT_EQ(remote.stops, 1);
    EXPECT_EQ(p.lblWebAdress->text(), QStringLiteral("REMOTE DISABLED"));

    // Back to loopback: no warning; an address that is none is not kept.
    p.txtBindAddress->setText(QStringLiteral("127.0.0.1"));
    // setText does not emit editingFinished, so the test sends it to stand for leaving the box.
    emit p.txtBindAddress->editingFinished();
    EXPECT_TRUE(p.lblLanWarning->isHidden());
    p.txtBindAddress->setText(QStringLiteral("not an address"));
    emit p.txtBindAddress->editingFinished();
    // The file keeps the loopback address stored a moment before, so the refused text did not
    // overwrite it.
    EXPECT_EQ(ini("Webserver", "BindAddress"), QStringLiteral("127.0.0.1"));
}

// Two simulated interfaces start on the same universe, so a write to the wrong one shows in its
// user area.
TEST_F(PreferencesTest, ApplyWritesTheUniverseOfTheChosenInterfaceAndRefusesOneThatIsGone) {
    // The devices are added before the start so that its detection finds them. The references are
    // kept to read later what was written to each device.
    auto& first = sim.addDevice(QByteArray("\x01", 1), "0001");
    auto& second = sim.addDevice(QByteArray("\x02", 1), "0001");
    startUp();
    ASSERT_EQ(DmxMain::dmxDongleCollection().size(), 2u);
    frmPreferences& p = openPreferences();
    QTest::mouseClick(p.pageButtons[frmPreferences::hardware], Qt::LeftButton);
    EXPECT_EQ(p.txtSerialNumber->text(), QStringLiteral("1"));
    // The menu's entries are read after aboutToShow, as on a real opening, so the test sends the
    // signal before it counts them.
    emit p.hardwareMenu->aboutToShow();
    ASSERT_EQ(p.hardwareMenu->actions().size(), 2);
    p.hardwareMenu->actions()[1]->trigger();
    EXPECT_EQ(p.txtSerialNumber->text(), QStringLiteral("2"));
    p.UdUniverse->setValue(2);
    // The Apply button's colour tells of a change not yet written: 0x0000FF while one waits,
    // 0x000000 once it has been applied.
    EXPECT_EQ(frmTop::theme(p.cmdApply), 0x0000FF);
    QTest::mouseClick(p.cmdApply, Qt::LeftButton);
    // The universe is stored as four digits at the start of the user area, so 2 becomes 0002. The
    // first interface must still hold 0001.
    EXPECT_TRUE(second.userArea.startsWith("0002"));
    EXPECT_TRUE(first.userArea.startsWith("0001"));
    EXPECT_EQ(DmxMain::dmxDongleCollection().size(), 2u);
    EXPECT_EQ(p.txtSerialNumber->text(), QStringLiteral("1")); // the page shows the first again
    EXPECT_EQ(frmTop::theme(p.cmdApply), 0x000000);
    shot(p, "preferences_dmx_out.png");

    // The chosen interface is no longer there after a detection: Apply says
    // so and writes to no other interface.
    p.hardwareMenu->actions()[1]->trigger();
    second.openStatus = 3; // held by another program
    QTest::mouseClick(p.cmdReDetectHardware, Qt::LeftButton);
    ASSERT_EQ(DmxMain::dmxDongleCollection().size(), 1u);
    // A number neither device holds: if Apply fell back to the remaining interface, its user area
    // would begin with 0007 instead of 0001.
    p.txtUniverse->setText(QStringLiteral("7"));
    dialogs().answer(platform::vbOK);
    QTest::mouseClick(p.cmdApply, Qt::LeftButton);
    ASSERT_FALSE(dialogs().texts().isEmpty());
    EXPECT_TRUE(dialogs().texts().back().startsWith(QStringLiteral(" Error in DMX Universe Apply: ")));
    EXPECT_TRUE(first.userArea.startsWith("0001"));
    // The second device keeps 0002 from the earlier, successful Apply, so the refused one did not
    // reach it either.
    EXPECT_TRUE(second.userArea.startsWith("0002"));
}

// Uses the loopback address as network card, so switching Art-Net on sends nothing to a real
// network.
TEST_F(PreferencesTest, TheArtnetBoxStartsAndStopsOutputOnLoopback) {
    startUp();
    setIni("ArtNet", "NetworkCard", QStringLiteral("127.0.0.1"));
    frmPreferences& p = openPreferences();
    QTest::mouseClick(p.pageButtons[frmPreferences::hardware], Qt::LeftButton);
    ASSERT_GE(p.lstNetworkCards->count(), 1);
    // Loopback stands last in the list, whatever other addresses the machine has, and the stored
    // card is the selected row.
    EXPECT_EQ(p.lstNetworkCards->item(p.lstNetworkCards->count() - 1)->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(p.lstNetworkCards->currentRow(), p.lstNetworkCards->count() - 1);
    // Shown again, the list holds each address once.
    const int count = p.lstNetworkCards->count();
    // A second click on the page button fills the page again, so the count would grow if the old
    // entries stayed.
    QTest::mouseClick(p.pageButtons[frmPreferences::hardware], Qt::LeftButton);
    EXPECT_EQ(p.lstNetworkCards->count(), count);

    QTest::mouseClick(p.chkEnableArtNet, Qt::LeftButton);
    EXPECT_EQ(ini("ArtNet", "Enabled"), QStringLiteral("True"));
    EXPECT_TRUE(Main::artNetEnabled);
    // Running Art-Net also has to register as an output sink; the flag alone would not show that
    // DMX data has a way out.
    EXPECT_FALSE(DmxMain::outputSinks().empty());
    QTest::mouseClick(p.chkEnableArtNet, Qt::LeftButton);
    EXPECT_EQ(ini("ArtNet", "Enabled"), QStringLiteral("False"));
    EXPECT_FALSE(Main::artNetEnabled);
}

// Each address is listed with the broadcast that Art-Net on it goes to, and
// either can be chosen: the broadcast chosen is where the packets go.
TEST_F(PreferencesTest, DmxOutListsEachAddressWithItsBroadcast) {
    startUp();
    testsupport::ScopedRecordingSocket art(DmxMain::myArtnet());
    // A made-up machine replaces the real network cards: name, address, broadcast, and a flag for
    // loopback. One card has no broadcast at all.
    art->machine = {{QStringLiteral("lo"), QStringLiteral("127.0.0.1"), QString(), true},
                    {QStringLiteral("eth0"), QStringLiteral("2.0.0.1"), QStringLiteral("2.255.255.255")},
                    {QStringLiteral("wl0"), QStringLiteral("10.1.2.3"), QStringLiteral("10.1.255.255")},
                    {QStringLiteral("tun0"), QStringLiteral("172.16.0.9"), QString()}};
    frmPreferences& p = openPreferences();
    QTest::mouseClick(p.pageButtons[frmPreferences::hardware], Qt::LeftButton);
    QStringList listed;
    for (int i = 0; i < p.lstNetworkCards->count(); ++i)
        listed << p.lstNetworkCards->item(i)->text();
    // Each address is followed by its broadcast in the machine's order. Loopback comes first in
    // the machine but last in the list, and tun0 gives one entry because it has no broadcast.
    EXPECT_EQ(listed, (QStringList{"2.0.0.1", "2.255.255.255", "10.1.2.3", "10.1.255.255", "172.16.0.9",
                                   "127.0.0.1"}));
    const auto items = p.lstNetworkCards->findItems(QStringLiteral("10.1.255.255"), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    emit p.lstNetworkCards->itemClicked(items[0]);
    EXPECT_EQ(ini("ArtNet", "NetworkCard"), QStringLiteral("10.1.255.255"));
    QTest::mouseClick(p.chkEnableArtNet, Qt::LeftButton);
    ASSERT_TRUE(Main::artNetEnabled);
    EXPECT_EQ(DmxMain::myArtnet().broadcastAddress(), QStringLiteral("10.1.255.255"));
    EXPECT_EQ(DmxMain::myArtnet().nodeAddress(), QStringLiteral("10.1.2.3"));
    // Art-Net is stopped here, while the recording socket is still in place, and not left to
    // TearDown.
    QTest::mouseClick(p.chkEnableArtNet, Qt::LeftButton);
    EXPECT_FALSE(Main::artNetEnabled);
}

TEST_F(PreferencesTest, ARateClickedSetsTheTickAndIsWritten) {
    startUp();
    // An interval of 45 ms belongs to none of the listed rates, so no entry may be ticked when the
    // window opens.
    frmPlayBackManager::instance().HiResTimer1.setInterval(45);
    frmPreferences& p = openPreferences();
    for (int i = 0; i < p.List1->count(); ++i)
        EXPECT_EQ(p.List1->item(i)->checkState(), Qt::Unchecked) << i;
    QTest::mouseClick(p.pageButtons[frmPreferences::dmxRefresh], Qt::LeftButton);
    QListWidgetItem* rate = p.List1->item(4); // "33 Hz"
    // A real click ticks the entry and then reports it, so the test does both in that order.
    rate->setCheckState(Qt::Checked);
    emit p.List1->itemClicked(rate);
    // The list shows a frequency, but the timer and the file hold the interval in milliseconds:
    // 1000 / 33 is about 30.3, kept as 30.
    EXPECT_EQ(frmPlayBackManager::instance().HiResTimer1.interval(), 30);
    EXPECT_EQ(ini("Main", "DMX Refresh Rate"), QStringLiteral("30"));
    shot(p, "preferences_refresh.png");
}

// The Video Playback page: filling it calls nothing and writes nothing; the
// sliders and the pixel boxes place the media output window (a place beyond
// the screen or a box without a number is not taken); the HD and preview
// boxes are written and applied through the media player; a picked monitor
// gets the window.
TEST_F(PreferencesTest, TheVideoPagePlacesTheOutputWindowAndAppliesHdAndPreview) {
    startUp();
    setIni("VideoOutput", "HD", QStringLiteral("1"));
    setIni("VideoPreview", "State", QStringLiteral("1"));
    // Keeps a placement of its own and counts each call, so the test can tell a page that was just
    // filled from one that acted.
    struct Media : services::AbsentMediaPlayer {
        QRect place{100, 50, 640, 480};
        int placed = 0, hd = 0, previews = 0, monitorChoices = 0;
        QRect outputPlacement() override { return place; }
        void placeOutput(const QRect& r) override {
            place = r;
            ++placed;
        }
        // Stands for the operator's monitor choice by moving the output to another place and size,
        // which the page then has to read again.
        void clkVideoOptions_Click() override {
            ++monitorChoices;
            place = QRect(0, 0, 800, 600);
        }
        void switchToHD() override { ++hd; }
        void showPreviewWindow() override { ++previews; }
    } media;
    testsupport::ScopedService<services::MediaPlayer> inPlace{media};
    const QByteArray before = readFile(QStringLiteral("zlc.ini"));

    frmPreferences& p = openPreferences();
    QTest::mouseClick(p.pageButtons[frmPreferences::video], Qt::LeftButton);
    EXPECT_TRUE(p.chkHD->isChecked());
    EXPECT_TRUE(p.chkShowVideoPreview->isChecked());
    // The sum is zero only if none of the three was called, since the counters do not go down.
    EXPECT_EQ(media.placed + media.hd + media.previews, 0);
    EXPECT_EQ(readFile(QStringLiteral("zlc.ini")), before);
    // The sliders work in twips and the text boxes in pixels. At 15 twips per pixel, a left edge
    // of 100 pixels puts the slider at 1500.
    const double tx = platform::screenTwipsPerPixelX();
    EXPECT_EQ(p.txtLeft->text(), QStringLiteral("100"));
    EXPECT_EQ(p.txtHeight->text(), QStringLiteral("480"));
    EXPECT_EQ(p.sldrHPosition->value(), int(100 * tx));
    shot(p, "preferences_video.png");

    // The screen's width is itself the first refused value, because the last column on the screen
    // is one less.
    const int screenWidth = p.screen()->size().width();
    for (const QString& refused : {QString::number(screenWidth), QStringLiteral("abc")}) {
        p.txtLeft->setText(refused);
        QTest::keyClick(p.txtLeft, Qt::Key_Return);
        EXPECT_EQ(media.placed, 0) << refused.toStdString();
    }
    p.txtLeft->setText(QStringLiteral("300"));
    QTest::keyClick(p.txtLeft, Qt::Key_Return);
    // One box changes one value: the left edge moves to 300 while top, width and height keep what
    // they had.
    EXPECT_EQ(media.place, QRect(300, 50, 640, 480));
    EXPECT_EQ(p.sldrHPosition->value(), int(300 * tx));
    // The other direction: moving the slider places the window at once and brings the text box
    // along, without a Return.
    p.sldrHSize->setValue(int(400 * tx));
    EXPECT_EQ(media.place.width(), 400);
    EXPECT_EQ(p.txtWidth->text(), QStringLiteral("400"));

    // The box was ticked, so this click clears it. The media player is still called, because
    // turning HD off has to be applied as well.
    p.chkHD->click();
    EXPECT_EQ(ini("VideoOutput", "HD"), QStringLiteral("0"));
    EXPECT_EQ(media.hd, 1);
    p.chkShowVideoPreview->click();
    EXPECT_EQ(ini("VideoPreview", "State"), QStringLiteral("0"));
    EXPECT_EQ(media.previews, 1);

    // The monitor choice is the media player's; the page shows the new place.
    p.cmdPickScreen->click();
    EXPECT_EQ(media.monitorChoices, 1);
    EXPECT_EQ(p.txtWidth->text(), QStringLiteral("800"));
}

namespace {
// The screenshots' names carry the screen's size when a parent run chose it.
QString sized(const char* name) {
    const QString size = qEnvironmentVariable("CORVANTA_BACKGROUND_SIZE");
    QString file = QLatin1String(name);
    if (!size.isEmpty()) file.insert(file.lastIndexOf(QLatin1Char('.')), QLatin1Char('_') + size);
    return file;
}
} // namespace

// Follows one picture through its whole life: cancelled, chosen, kept across a mode switch,
// protected from refused files, found again on loading, replaced and reset. The steps share the
// window and the folder, so their order matters.
TEST_F(PreferencesTest, ABackgroundPictureChosenOnTheAdvancedPageShowsBehindTheButtonsAndStays) {
    startUp();
    // A page with two buttons, for the picture to lie behind.
    ZLC1::showName = QStringLiteral("Gig");
    ZLC1::showFileName = QStringLiteral("Gig.ZCF");
    for (const char* name : {"Sequences/Gig/Main/Intro.ZSQ", "Sequences/Gig/Main/Verse.ZSQ"})
        writeFile(QLatin1String(name), testsupport::twoSteps(200, 100, false, 0));
    frmTop::instance().cmdPlaybackMode_Click();
    frmSequenceShortcuts& screen = frmSequenceShortcuts::instance();
    // The page's buttons are loaded before the page is opened, and the count of two confirms that
    // the sequences written above were found.
    screen.model().loadPageButtons();
    screen.model().openPage(1);
    ASSERT_EQ(screen.model().currentPageButtonCount, 2);
    ASSERT_TRUE(screen.isVisible());
    ASSERT_FALSE(screen.backgroundOverride);
    // Clears the picture when the test ends, also when an ASSERT returns early. The button screen
    // is shared, so the picture would otherwise show in later tests.
    struct Restore {
        frmSequenceShortcuts& s;
        ~Restore() {
            s.backgroundOverride = false;
            s.backGroundImage = QPixmap();
        }
    } restore{screen};

    // A red picture with an upper-case extension, a damaged one and a text file.
    QImage red(320, 200, QImage::Format_RGB32);
    red.fill(QColor(220, 20, 20));
    {
        // The block ends the painter before the picture is saved.
        QPainter p(&red);
        p.setPen(Qt::white);
        p.drawText(red.rect(), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("stage"));
    }
    QDir().mkpath(file(QStringLiteral("pictures")));
    ASSERT_TRUE(red.save(file(QStringLiteral("pictures/Stage.JPG")), "JPG"));
    writeFile(QStringLiteral("pictures/broken.jpg"), QByteArray("not a picture at all"));
    writeFile(QStringLiteral("pictures/notes.txt"), QByteArray("hello"));
    const QPoint empty(screen.width() / 2, screen.height() / 2); // the buttons lie top left
    // Draws the window anew on every call, so it gives the colour at the time of asking. The first
    // result is kept to compare with the look after the reset.
    auto colourAtEmpty = [&] { return screen.grab().toImage().pixelColor(empty); };
    const QColor plain = colourAtEmpty();

    frmPreferences& p = openPreferences();
    QTest::mouseClick(p.pageButtons[frmPreferences::advanced], Qt::LeftButton);
    ASSERT_TRUE(p.imgBackground->isVisible());
    EXPECT_EQ(p.imgBackground->text(), QStringLiteral("Default Background"));

    // The operator cancels first: nothing happens.
    dialogs().answer(QString());
    QTest::mouseClick(p.imgBackground, Qt::LeftButton);
    // Exactly one prompt means the cancelled file dialog was followed by no message.
    ASSERT_EQ(dialogs().prompts().size(), 1u);
    EXPECT_EQ(dialogs().prompts()[0].kind, platform::Prompt::Open);
    EXPECT_EQ(dialogs().prompts()[0].text, QStringLiteral("Select Background File"));
    EXPECT_FALSE(screen.backgroundOverride);

    dialogs().answer(file(QStringLiteral("pictures/Stage.JPG")));
    QTest::mouseClick(p.imgBackground, Qt::LeftButton);
    // The choice is copied into the program folder under a fixed name with a lower-case extension,
    // whatever the chosen file is called.
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("background.jpg"))));
    EXPECT_TRUE(screen.backgroundOverride);
    ASSERT_FALSE(p.imgBackground->pixmap().isNull()); // the preview follows
    QColor shown = colourAtEmpty();
    // The picture was filled with 220, 20, 20, but JPEG does not keep colours exactly, hence
    // limits instead of equal values.
    EXPECT_GT(shown.red(), 180);
    EXPECT_LT(shown.green(), 80);
    shot(p, sized("preferences_advanced_background.png").toUtf8().constData());
    shot(screen, sized("buttonscreen_background.png").toUtf8().constData());

    // A mode switch re-applies the look and keeps the picture.
    frmTop::instance().cmdProgramingMode_Click();
    frmTop::instance().cmdPlaybackMode_Click();
    EXPECT_GT(colourAtEmpty().red(), 180);

    // Files that are not pictures, or not there, are refused with a message;
    // the picture in use stays on the screen and in the folder.
    const QByteArray kept = readFile(QStringLiteral("background.jpg"));
    struct Refused {
        const char* chosen;
        const char* message;
    };
    // Three reasons for a refusal: the right extension on contents that are no picture, a file of
    // another type, and a path that does not exist.
    for (const Refused& r : {Refused{"pictures/broken.jpg", "not a .jpg or .bmp picture"},
                             Refused{"pictures/notes.txt", "not a .jpg or .bmp picture"},
                             Refused{"pictures/gone.jpg", "was not found"}}) {
        SCOPED_TRACE(r.chosen);
        const size_t before = dialogs().prompts().size();
        // The first answer goes to the file dialog, the second closes the message, which is why
        // two prompts are expected below.
        dialogs().answer(file(QLatin1String(r.chosen))).answer(platform::vbOK);
        QTest::mouseClick(p.imgBackground, Qt::LeftButton);
        ASSERT_EQ(dialogs().prompts().size(), before + 2);
        EXPECT_EQ(dialogs().prompts()[before + 1].kind, platform::Prompt::Message);
        EXPECT_TRUE(dialogs().prompts()[before + 1].text.contains(QLatin1String(r.message)))
            << dialogs().prompts()[before + 1].text.toStdString();
        EXPECT_EQ(readFile(QStringLiteral("background.jpg")), kept);
        EXPECT_TRUE(screen.backgroundOverride);
        EXPECT_GT(colourAtEmpty().red(), 180);
    }
    // The folder's own picture chosen again changes nothing.
    dialogs().answer(file(QStringLiteral("background.jpg")));
    // Source and target are the same file here, so clearing the target before copying would lose
    // the picture.
    QTest::mouseClick(p.imgBackground, Qt::LeftButton);
    EXPECT_EQ(readFile(QStringLiteral("background.jpg")), kept);

    // After a restart the window's load finds the picture again.
    screen.backgroundOverride = false;
    screen.backGroundImage = QPixmap();
    screen.update();
    EXPECT_TRUE(screen.loadBackImage());
    EXPECT_GT(colourAtEmpty().red(), 180);

    // A bitmap chosen later replaces the JPEG: only one picture is kept.
    QImage blue(160, 100, QImage::Format_RGB32);
    blue.fill(QColor(20, 20, 220));
    ASSERT_TRUE(blue.save(file(QStringLiteral("pictures/blue.bmp")), "BMP"));
    dialogs().answer(file(QStringLiteral("pictures/blue.bmp")));
    QTest::mouseClick(p.imgBackground, Qt::LeftButton);
    // The old JPEG has to go, or the folder would hold two pictures and the next load could pick
    // the wrong one.
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("background.jpg"))));
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("background.bmp"))));
    EXPECT_GT(colourAtEmpty().blue(), 180);

    QTest::mouseClick(p.cmdResetToDefault, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("background.bmp"))));
    EXPECT_FALSE(screen.backgroundOverride);
    EXPECT_EQ(p.imgBackground->text(), QStringLiteral("Default Background"));
    // Exact equality is possible because the same default look is drawn as at the start of the
    // test.
    EXPECT_EQ(colourAtEmpty(), plain);
    EXPECT_FALSE(screen.loadBackImage()); // nothing left to find at the next start
}

// A fresh program, as after a restart, finds the picture the operator chose
// in its program folder. Run in a process of its own, whose button screen has
// not loaded yet.
TEST_F(PreferencesTest, AtStartUpThePictureInTheProgramFolderComesBack) {
    // Skipped in a normal run, where earlier tests may already have loaded the shared button
    // screen. The parent test below sets the variable.
    if (qEnvironmentVariableIsEmpty("CORVANTA_BACKGROUND_START")) GTEST_SKIP() << "run by StartsWithIt";
    QImage green(200, 100, QImage::Format_RGB32);
    green.fill(QColor(20, 200, 40));
    // The file has to be there before startUp(). A bitmap keeps its colours exactly, so the check
    // at the end can ask for the same green.
    ASSERT_TRUE(green.save(file(QStringLiteral("background.bmp")), "BMP"));
    startUp();
    frmTop::instance().cmdPlaybackMode_Click();
    frmSequenceShortcuts& screen = frmSequenceShortcuts::instance();
    EXPECT_TRUE(screen.backgroundOverride);
    const QColor shown = screen.grab().toImage().pixelColor(screen.width() / 2, screen.height() / 2);
    EXPECT_EQ(shown, QColor(20, 200, 40));
}

// Starts this test program again as a child that runs the single start-up test, and judges it by
// its exit code and output.
TEST(BackgroundPictureRestart, StartsWithIt) {
    if (!qEnvironmentVariableIsEmpty("CORVANTA_BACKGROUND_START")) GTEST_SKIP() << "the child runs itself";
    QProcess child;
    // The child gets the whole environment plus the one variable, so other settings of the run
    // still hold for it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANTA_BACKGROUND_START"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PreferencesTest.AtStartUpThePicture*")});
    // Waits two minutes at most. The output is read before the checks so that each failure message
    // can show it.
    const bool finished = child.waitForFinished(120000);
    const QByteArray out = child.readAll();
    ASSERT_TRUE(finished) << out.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // An exit code of 0 is not enough, since a run in which the test was skipped or not matched
    // also ends with it. The summary line proves that one test really passed.
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

// The same walk on a full HD and a laptop screen, for their screenshots.
TEST(BackgroundPictureScreens, OnAFullHdAndALaptopScreen) {
    // The variable marks a child run, and its value is also what sized() puts into the screenshot
    // names.
    if (!qEnvironmentVariableIsEmpty("CORVANTA_BACKGROUND_SIZE")) GTEST_SKIP() << "the child runs itself";
    for (const QSize size : {QSize(1920, 1080), QSize(1280, 800)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        // The filter's star matches the long name of the background test. The last argument
        // becomes 1920x1080 or 1280x800.
        const testsupport::ChildRun run =
            testsupport::runOnScreen(size, QStringLiteral("PreferencesTest.ABackgroundPicture*"),
                                     QStringLiteral("CORVANTA_BACKGROUND_SIZE"),
                                     QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
        const QByteArray& out = run.output;
        // A child that does not finish ends the test here, so a remaining size is not tried.
        ASSERT_TRUE(run.finished) << out.toStdString();
        EXPECT_EQ(run.exitCode, 0) << out.toStdString();
        EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    }
}
