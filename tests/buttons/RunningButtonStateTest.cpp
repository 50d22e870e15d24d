// What a running button is, told the same way everywhere: on its face, in
// its playback's output, in the show's saved button states and on the
// remote; also after a flash over it, a press that cannot load, a save as a
// button and a save of the show under a new name.
#include "GigPage.h"
#include "WebTestClient.h"
#include "buttons/ButtonFileOps.h"
#include "buttons/ButtonFiles.h"
#include "buttons/frmSequenceShortcuts.h"
#include "buttons/sequenceProperties.h"
#include "core/ShowIO.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/PlaybackFrame.h"
#include "platform/UserStore.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"
#include "support/ButtonScreenClicks.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>
#include <array>
#include <gtest/gtest.h>
#include <optional>

namespace {

using buttons::Picture;

class RunningButtonStateTest : public testsupport::GigPageTest {
  protected:
    void SetUp() override {
        GigPageTest::SetUp();
        openGig({"Chase", "Flash", "Verse"});
        services::appShell().showWindow(win::buttonScreen);
        model().openPage(2);
        // Every fade-end refresh runs at once: the 0.8 s rule would hide
        // an order that holds only by luck of the clock.
        clock_ = model().secondsClock;
        model().secondsClock = [t = 0.0]() mutable { return t += 10; };
    }
    void TearDown() override {
        model().secondsClock = clock_;
        GigPageTest::TearDown();
    }
    static buttons::ButtonScreenModel& model() { return frmSequenceShortcuts::instance().model(); }
    static const buttons::Button& face(const char* name) {
        return model().buttons[size_t(model().returnButtonIndex(QLatin1String(name)))];
    }
    static void click(const char* name, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        testsupport::clickAt(testsupport::buttonOnScreen(name), QPointF(30, 30), mods);
    }
    static void ticks(int n) {
        for (int i = 0; i < n; ++i)
            frmPlayBackManager::instance().runMasterTick();
    }
    static int playbackOf(const QString& show, const char* name) {
        int n = 0;
        frame::routes().returnIfFilenameIsLoaded(
            show + QStringLiteral("\\Songs\\") + QLatin1String(name) + QStringLiteral(".ZSQ"), n);
        return n;
    }
    QString storedState(const QString& show, const char* name) const {
        return miscGlobalFunctions::readIniValue(
            file(QStringLiteral("Sequences/%1/shortcutsStatus.ini").arg(show)), QLatin1String(name),
            QStringLiteral("Songs"), QString());
    }
    // What the face says against what the button's playback does: "on" only
    // while it runs, "FADING OUT" while it fades out to clear, off once it has
    // let go; the saved state and the remote say on only while it runs.
    void expectFaceMatchesPlayback(const char* name) const {
        const QString stored = storedState(QStringLiteral("Gig"), name);
        const buttons::Button& b = face(name);
        int p = 0;
        frame::routes().returnIfFilenameIsLoaded(
            QStringLiteral("Gig\\Songs\\") + QLatin1String(name) + QStringLiteral(".ZSQ"), p);
        const bool running = model().returnButtonPlayback(QLatin1String(name)) != 0;
        const bool fadingOut = p > 0 && frame::routes().returnFadeOutStatus(p);
        SCOPED_TRACE(name);
        EXPECT_EQ(b.fading, fadingOut && !running);
        EXPECT_EQ(b.picture != Picture::Off && !b.fading, running);
        EXPECT_EQ(b.tag == QLatin1String("on"), running || fadingOut);
        EXPECT_EQ(stored, running ? QStringLiteral("on") : QStringLiteral("off"));
    }
    std::function<double()> clock_;
};

// A flash pressed without Shift over a running chase releases it (every
// button is in group 0). The chase fades out on its own fade times, whose
// fade down may end long before its fade up: all that time its playback is
// still fading out, and its button says so, until it has let go.
TEST_F(RunningButtonStateTest, AChaseReleasedByAFlashShowsFadingOutUntilItsPlaybackHasLetGo) {
    click("Chase");
    ticks(5);
    const int chase = playbackOf(QStringLiteral("Gig"), "Chase");
    ASSERT_GT(chase, 0);
    // The sequence's own fade in and out (as its properties set them).
    frame::routes().setfadeInStatusfadeTimes(1.5f, 0.2f, chase);
    frame::routes().setFadeInStatus(chase, true);
    click("Flash");
    ASSERT_GT(playbackOf(QStringLiteral("Gig"), "Flash"), 0);
    ASSERT_TRUE(frame::routes().returnFadeOutStatus(chase));
    int fadingTicks = 0;
    for (int i = 0; i < 100 && playbackOf(QStringLiteral("Gig"), "Chase") != 0; ++i) {
        ticks(1);
        fadingTicks += frame::routes().returnFadeOutStatus(chase) ? 1 : 0;
        expectFaceMatchesPlayback("Chase");
        if (HasFailure()) break;
    }
    EXPECT_GT(fadingTicks, 10);
    EXPECT_EQ(playbackOf(QStringLiteral("Gig"), "Chase"), 0);
    ticks(2);
    expectFaceMatchesPlayback("Chase");
    expectFaceMatchesPlayback("Flash");
    // One press brings it back.
    click("Chase");
    EXPECT_GT(model().returnButtonPlayback(QStringLiteral("Chase")), 0);
    expectFaceMatchesPlayback("Chase");
}

// A button left "on" whose playback was taken from under it (cleared from
// its window) is off at the next press: there is nothing to fade.
TEST_F(RunningButtonStateTest, APressOnAButtonWhosePlaybackIsGoneTurnsItOffAtOnce) {
    click("Verse");
    const int p = playbackOf(QStringLiteral("Gig"), "Verse");
    ASSERT_GT(p, 0);
    frame::routes().clearSequenceInChaser(p);
    ASSERT_EQ(face("Verse").tag, QStringLiteral("on"));
    click("Verse"); // before, it said "FADING OUT" for good
    expectFaceMatchesPlayback("Verse");
    EXPECT_EQ(face("Verse").tag, QStringLiteral("off"));
    click("Verse");
    EXPECT_GT(model().returnButtonPlayback(QStringLiteral("Verse")), 0) << "the next press plays it";
}

// A press of a button whose sequence cannot be read leaves the playbacks as
// they were, alone on the page or stacked over a running chase: no playback
// runs the empty cue list or shows its window, the one that was current
// stays current (the programmer writes through it), the page is not marked
// running, and a show load is not refused for it.
TEST_F(RunningButtonStateTest, ADamagedSequenceLeavesThePlaybacksAsTheyWere) {
    writeFile(QStringLiteral("Sequences/Gig/Songs/Verse.ZSQ"),
              testsupport::twoSteps(200, 100, false, 0).left(700));
    const frmPlayBackManager& frame = frmPlayBackManager::instance();
    auto running = [&] {
        std::vector<int> n;
        for (int i = 1; i <= frame.DocumentCount; ++i)
            if (const frmPlayBackControl* p = frame.slot(i); p && p->getTimerStatus())
                n.push_back(p->myPlaybackNumber);
        return n;
    };
    auto shown = [&] {
        int n = 0;
        for (int i = 1; i <= frame.DocumentCount; ++i)
            if (const frmPlayBackControl* p = frame.slot(i); p && p->Visible()) ++n;
        return n;
    };
    auto pagesRunning = [] {
        std::vector<QString> names;
        for (size_t i = 1; i < model().pages.size(); ++i)
            if (model().pages[i].running) names.push_back(model().pages[i].name);
        return names;
    };
    for (const bool overAChase : {false, true}) {
        SCOPED_TRACE(overAChase ? "stacked over a running chase" : "alone");
        if (overAChase) {
            click("Chase");
            ticks(3);
            ASSERT_GT(playbackOf(QStringLiteral("Gig"), "Chase"), 0);
        }
        const auto runningBefore = running();
        const int shownBefore = shown();
        const auto current = ZLC1::currentPlayback;
        const auto marked = pagesRunning();
        for (int press = 0; press < 2; ++press) {
            click("Verse", Qt::ShiftModifier);
            ticks(3);
            EXPECT_EQ(running(), runningBefore);
            EXPECT_EQ(shown(), shownBefore);
            EXPECT_EQ(ZLC1::currentPlayback, current);
            EXPECT_EQ(pagesRunning(), marked);
            EXPECT_EQ(services::playbackFrame().getChaserFlag(ZLC1::currentPlayback), overAChase);
        }
    }
}

// Saved under a new name, the show goes on with its running button: the
// playback plays the new show's copy, so the button stays lit through a
// refresh of the page, its state is stored in the new show for the next
// start, and a save of the sequence writes the new show's copy.
TEST_F(RunningButtonStateTest, ASaveUnderANewShowNameKeepsTheRunningButtonInTheNewShow) {
    click("Verse");
    const int p = playbackOf(QStringLiteral("Gig"), "Verse");
    ASSERT_GT(p, 0);
    dialogs().answer(file(QStringLiteral("Configurations/Club.ZCF")));
    ASSERT_TRUE(showio::saveConfiguration(true, true, true));
    ASSERT_EQ(ZLC1::showName, QStringLiteral("Club"));
    EXPECT_EQ(QDir::cleanPath(services::playbackFrame().sequenceFileOf(p)),
              QDir::cleanPath(file(QStringLiteral("Sequences/Club/Songs/Verse.ZSQ"))));
    EXPECT_EQ(playbackOf(QStringLiteral("Club"), "Verse"), p);
    model().refreshPageOnly(); // as a console Play does
    EXPECT_EQ(model().returnButtonPlayback(QStringLiteral("Verse")), p);
    EXPECT_NE(face("Verse").picture, Picture::Off);
    EXPECT_EQ(storedState(QStringLiteral("Club"), "Verse"), QStringLiteral("on"));

    const QByteArray old = readFile(QStringLiteral("Sequences/Gig/Songs/Verse.ZSQ"));
    services::playbackFrame().saveTheSequence(p, true);
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Gig/Songs/Verse.ZSQ")), old)
        << "the old show is left as saved";
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("Sequences/Club/Songs/Verse.ZSQ"))).lastModified() >=
                QFileInfo(file(QStringLiteral("Sequences/Gig/Songs/Verse.ZSQ"))).lastModified());
}

// A running button renamed goes on playing: its playback plays the renamed
// file, its look stays on stage and its face shows it running.
TEST_F(RunningButtonStateTest, ARenamedRunningButtonKeepsItsLook) {
    click("Verse");
    ticks(3);
    const int p = playbackOf(QStringLiteral("Gig"), "Verse");
    ASSERT_GT(p, 0);
    ASSERT_GT(ZLC1::dmxValues(10), 0);
    model().selectedButtonName = QStringLiteral("Verse");
    model().selectedButtonIndex = model().returnButtonIndex(model().selectedButtonName);
    dialogs().answer(QStringLiteral("Chorus"));
    buttons::renameSelectedButton(model());
    ticks(3);
    EXPECT_TRUE(services::playbackFrame().getChaserFlag(p)) << "the rename stopped the chase";
    EXPECT_GE(ZLC1::dmxValues(10), 100) << "the rename blacked out the look";
    EXPECT_EQ(QDir::cleanPath(services::playbackFrame().sequenceFileOf(p)),
              QDir::cleanPath(file(QStringLiteral("Sequences/Gig/Songs/Chorus.ZSQ"))));
    EXPECT_EQ(model().returnButtonPlayback(QStringLiteral("Chorus")), p);
    EXPECT_NE(face("Chorus").picture, Picture::Off);
}

// The console's blackout over a chase whose steps open the head's shutter:
// the release opens it at once, at the level the running step gives it,
// not at the chase's next step.
TEST_F(RunningButtonStateTest, TheBlackoutsReleaseOpensTheShuttersAtOnce) {
    ZLC1::numberOfFixtures = 1;
    ZLC1::lightClasses(1).ChannelsUsed = 1;
    ZLC1::fixtureLightClass(1) = 1;
    ZLC1::fixtureStartChannel(1) = 10;
    ZLC1::fixtureShutterChannel(1) = 10;
    ZLC1::channelProperty(10) = QStringLiteral("Shutter");
    // The shutter stands open through every step; only the rest moves.
    writeFile(QStringLiteral("Sequences/Gig/Songs/Chase.ZSQ"), testsupport::twoSteps(255, 255, false, 0));
    click("Chase");
    ticks(30);
    const int chase = playbackOf(QStringLiteral("Gig"), "Chase");
    ASSERT_GT(chase, 0);
    ASSERT_GT(ZLC1::dmxValues(10), 0);
    services::playbackFrame().blackOutPlaybacks(true);
    EXPECT_EQ(ZLC1::dmxValues(10), 0);
    ticks(7); // the chase steps on in the dark
    EXPECT_EQ(ZLC1::dmxValues(10), 0);
    services::playbackFrame().blackOutPlaybacks(false);
    frmPlayBackControl* c = frmPlayBackManager::instance().findPlayback(chase);
    ASSERT_NE(c, nullptr);
    const int expected = ZLC1::dmxValues(10);
    EXPECT_GT(expected, 0) << "the release gives the shutter its level back";
    ticks(1);
    EXPECT_GT(ZLC1::dmxValues(10), 0) << "and the next pass keeps it open";
}

// Two effects on the same pars' red, green and blue (channels 10, 11 and
// 12), saved by the console, so each file's trailer names the channels it
// took (`named`; a sequence saved while another playback held the pars
// names none). "Par Rainbow" steps through its colours; "Colour Chase" holds
// one. Three other channels from `first` make another look.
QByteArray parsEffect(std::array<std::array<int, 3>, 2> steps, size_t first = 10, bool named = true) {
    QByteArray out;
    zsq::SequenceRecord r;
    r.fadeFlag = -1;
    r.motionFadeFlag = -1;
    r.setPlaybackText(QStringLiteral("0"));
    for (const auto& rgb : steps) {
        r.levelBytes.fill(0);
        for (size_t i = 0; i < 3; ++i)
            r.levelBytes[first - 1 + i] = uint8_t(rgb[i]);
        r.stepCount = 2;
        r.setSceneName(QStringLiteral("S"));
        r.sceneTime = 1;
        out += zsq::encode(r);
    }
    r.levelBytes.fill(0);
    for (size_t i = 0; i < 3; ++i)
        r.levelBytes[first - 1 + i] = named ? 255 : 0;
    r.trailerFlag = -1;
    r.fadeFlag = 0;
    r.sceneTime = 0;
    r.setSceneName(zsq::fadeDownText(0));
    r.setPlaybackText(QStringLiteral("1"));
    r.universeTotal = 1;
    out += zsq::encode(r);
    for (int s = 0; s < 2; ++s) {
        zsq::StepRecord t;
        t.fadeUpTime = t.fadeDownTime = 0.2f;
        t.setMarker();
        out += zsq::encode(t);
    }
    r.levelBytes.fill(0);
    out += zsq::encode(r);
    return out;
}

class SharedParsTest : public RunningButtonStateTest {
  protected:
    void SetUp() override {
        testsupport::GigPageTest::SetUp();
        openGig({"Verse"}, [this] {
            writeFile(QStringLiteral("Sequences/Gig/Songs/Par Rainbow.ZSQ"),
                      parsEffect({{{255, 0, 0}, {0, 0, 255}}}));
            writeFile(QStringLiteral("Sequences/Gig/Songs/Colour Chase.ZSQ"),
                      parsEffect({{{40, 120, 200}, {40, 120, 200}}}));
            writeFile(QStringLiteral("Sequences/Gig/Songs/Verse.ZSQ"),
                      parsEffect({{{200, 200, 200}, {100, 100, 100}}}, 13));
        });
        services::appShell().showWindow(win::buttonScreen);
        model().openPage(2);
        clock_ = model().secondsClock;
        model().secondsClock = [t = 0.0]() mutable { return t += 10; };
    }
    static std::array<int, 3> pars() {
        return {ZLC1::dmxValues(10), ZLC1::dmxValues(11), ZLC1::dmxValues(12)};
    }
};

// The effect started last holds the pars. Releasing the one beneath it,
// also after another button's fade has ended in between (which re-takes
// every running button's channels), leaves the later effect on the pars,
// running and lit, whether or not its own file names the pars; so does a
// plain press, which releases the first itself.
TEST_F(SharedParsTest, ReleasingAnEarlierEffectLeavesTheLaterOneOnTheSamePars) {
    const std::array<int, 3> chase{40, 120, 200};
    for (const bool named : {true, false})
        for (const bool stacked : {true, false}) {
            SCOPED_TRACE(named ? "Colour Chase's file names the pars" : "Colour Chase's file names none");
            SCOPED_TRACE(stacked ? "Colour Chase stacked with Shift" : "Colour Chase pressed plain");
            writeFile(QStringLiteral("Sequences/Gig/Songs/Colour Chase.ZSQ"),
                      parsEffect({{chase, chase}}, 10, named));
            click("Par Rainbow");
            ticks(10);
            ASSERT_GT(playbackOf(QStringLiteral("Gig"), "Par Rainbow"), 0);
            click("Verse", Qt::ShiftModifier);
            ticks(5);
            click("Colour Chase", stacked ? Qt::ShiftModifier : Qt::NoModifier);
            ticks(30);
            ASSERT_GT(playbackOf(QStringLiteral("Gig"), "Colour Chase"), 0);
            EXPECT_EQ(pars(), chase);
            if (stacked) {
                click("Verse"); // its fade ends while both effects run
                ticks(30);
                ASSERT_EQ(playbackOf(QStringLiteral("Gig"), "Verse"), 0);
                EXPECT_EQ(pars(), chase);
                click("Par Rainbow");
            }
            for (int i = 0; i < 40; ++i) {
                ticks(1);
                ASSERT_EQ(pars(), chase) << "the pars keep Colour Chase's levels, tick " << i;
            }
            EXPECT_EQ(playbackOf(QStringLiteral("Gig"), "Par Rainbow"), 0);
            EXPECT_GT(model().returnButtonPlayback(QStringLiteral("Colour Chase")), 0);
            expectFaceMatchesPlayback("Colour Chase");
            expectFaceMatchesPlayback("Par Rainbow");
            click("Colour Chase");
            ticks(40);
            ASSERT_EQ(playbackOf(QStringLiteral("Gig"), "Colour Chase"), 0);
            EXPECT_EQ(pars(), (std::array<int, 3>{0, 0, 0}));
        }
}

// The same page with its web remote running, as the program serves it.
class RemoteButtonStateTest : public RunningButtonStateTest {
  protected:
    void SetUp() override {
        RunningButtonStateTest::SetUp();
        platform::setUserStoreFolder(file(QStringLiteral("user")));
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port_ = probe.serverPort();
        probe.close();
        const QString ini = file(QStringLiteral("zlc.ini"));
        miscGlobalFunctions::writeIniValue(ini, QStringLiteral("Webserver"), QStringLiteral("Enabled"),
                                           QStringLiteral("True"));
        miscGlobalFunctions::writeIniValue(ini, QStringLiteral("Webserver"), QStringLiteral("Port"),
                                           QString::number(port_));
        services::buttonAutomation().updateWebInterface();
        ASSERT_TRUE(services::buttonAutomation().serverRunning());
    }
    void TearDown() override {
        services::buttonAutomation().stopServer();
        platform::setUserStoreFolder(QString());
        RunningButtonStateTest::TearDown();
    }
    QByteArray token() const {
        const QUrl url(services::buttonAutomation().serverAccessUrl());
        return "X-Access-Token: " + QUrlQuery(url).queryItemValue(QStringLiteral("token")).toLatin1() +
               "\r\n";
    }
    // How a fresh remote page lists the button of page 2 ("Songs").
    std::optional<bool> listedOn(const char* caption) const {
        const webtest::Reply r = webtest::get(port_, "/CGI/GETDATA.ASP", token());
        for (const QJsonValue& b :
             QJsonDocument::fromJson(r.body).object()[QStringLiteral("aButtons")].toArray())
            if (b[QStringLiteral("sPageID")].toString() == QLatin1String("2") &&
                b[QStringLiteral("sCaption")].toString() == QLatin1String(caption))
                return b[QStringLiteral("bIsOn")].toBool();
        return std::nullopt;
    }
    webtest::Reply pressOnRemote(const char* caption) const {
        const int id = model().returnButtonIndex(QLatin1String(caption));
        return webtest::get(port_, "/CGI/BUTTONCLICK.ASP?PageID=2&ButtonID=" + QByteArray::number(id),
                            token());
    }
    quint16 port_ = 0;
};

// A running chase saved as a new button is that button, running: the
// remote's fresh page lists it on, and the show's saved states keep it on
// for the next start.
TEST_F(RemoteButtonStateTest, ARunningPlaybackSavedAsAButtonIsListedOnAndStoredOn) {
    click("Chase");
    const int p = playbackOf(QStringLiteral("Gig"), "Chase");
    ASSERT_GT(p, 0);
    ZLC1::currentPlayback = qint16(p);
    sequenceProperties& dialog = sequenceProperties::instance();
    dialog.playback = p;
    dialog.Form_Load();
    dialog.txtButtonName->setText(QStringLiteral("Saved"));
    ASSERT_TRUE(dialog.saveButton_Click());
    ASSERT_EQ(playbackOf(QStringLiteral("Gig"), "Saved"), p);
    ASSERT_GT(model().returnButtonPlayback(QStringLiteral("Saved")), 0);
    EXPECT_NE(face("Saved").picture, Picture::Off);
    EXPECT_EQ(storedState(QStringLiteral("Gig"), "Saved"), QStringLiteral("on"));
    services::buttonAutomation().updateWebInterface(); // the remote's page built afresh
    EXPECT_EQ(listedOn("Saved"), std::optional<bool>(true));
}

// A button whose sequence cannot be read, pressed from the remote: nothing
// plays it, so it is off on the screen, on the remote and in the saved
// states; a second press tries again and leaves it off, never "FADING OUT".
TEST_F(RemoteButtonStateTest, ADamagedSequencePressedFromTheRemoteIsOffEverywhere) {
    writeFile(QStringLiteral("Sequences/Gig/Songs/Verse.ZSQ"),
              testsupport::twoSteps(200, 100, false, 0).left(700));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(pressOnRemote("Verse").status, 200);
        ticks(3);
        EXPECT_EQ(model().returnButtonPlayback(QStringLiteral("Verse")), 0);
        EXPECT_EQ(face("Verse").tag, QStringLiteral("off"));
        EXPECT_EQ(face("Verse").picture, Picture::Off);
        EXPECT_FALSE(face("Verse").fading);
        EXPECT_EQ(storedState(QStringLiteral("Gig"), "Verse"), QStringLiteral("off"));
        EXPECT_EQ(listedOn("Verse"), std::optional<bool>(false));
    }
}

} // namespace
