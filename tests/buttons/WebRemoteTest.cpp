// The web remote as the program runs it, started through installAllSeams():
// its settings, its token in the user's store, the listing of a show, a
// press from the browser that loads the button's sequence through the frame,
// the start-up restore of the buttons, and the page in headless Chromium.
#include "buttons/WebRemote.h"
#include "WebTestClient.h"
#include "buttons/frmSequenceShortcuts.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/ButtonScreen.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/StagePlot.h"
#include "platform/Timer.h"
#include "platform/UserStore.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "shell/frmPreferences.h"
#include "shell/frmTop.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"
#include "support/TwoStepSequence.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

namespace {

// Listening on port 0 makes the system choose an unused port, which is read back while the probe
// still holds it. The probe closes on return, so that the caller can bind the same number.
quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The browser's DevTools connection: a WebSocket over QTcpSocket, enough to
// send a command and read its answer.
class DevTools {
  public:
    // Must succeed before call() or evaluate() is used, since it creates the socket they write to.
    // It sends the HTTP upgrade request and runs the event loop until the blank line that ends the
    // answer's header, or for five seconds.
    bool open(quint16 port, const QByteArray& path) {
        socket_ = webtest::connectTo(port);
        socket_->write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                       "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        QElapsedTimer t;
        t.start();
        while (!buffer_.contains("\r\n\r\n") && t.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            buffer_ += socket_->readAll();
        }
        // Status 101 means the connection has switched to WebSocket. A browser that answered
        // otherwise, or not at all, leads to false.
        if (!buffer_.startsWith("HTTP/1.1 101")) return false;
        // Bytes after the header's blank line already belong to WebSocket frames, so they stay in
        // the buffer for takeFrame(). The 4 is the length of the blank line's "\r\n\r\n".
        buffer_ = buffer_.mid(buffer_.indexOf("\r\n\r\n") + 4);
        return true;
    }
    // The "result" of one command, waiting a bounded time for it.
    QJsonObject call(const QString& method, const QJsonObject& params = {}) {
        // The ids start at 1. An event the browser sends by itself has no id, reads as 0 through
        // toInt(), and so cannot be taken for an answer.
        const int id = ++lastId_;
        const QByteArray text = QJsonDocument(QJsonObject{{QStringLiteral("id"), id},
                                                          {QStringLiteral("method"), method},
                                                          {QStringLiteral("params"), params}})
                                    .toJson(QJsonDocument::Compact);
        // 0x81 marks a final frame of text: the command goes out whole, in one frame.
        QByteArray frame(1, char(0x81));
        // The top bit of the length byte says that a mask follows, as WebSocket demands of a
        // client. Up to 125 bytes the length fits beside it. Longer text puts 126 there and the
        // length in two bytes, high byte first: 300 bytes give 0xFE, 0x01, 0x2C. This form reaches
        // 65535 bytes.
        if (text.size() < 126) {
            frame += char(0x80 | text.size());
        } else {
            frame += char(0x80 | 126);
            frame += char((text.size() >> 8) & 0xff);
            frame += char(text.size() & 0xff);
        }
        frame += QByteArray(4, '\0'); // a zero mask leaves the payload as it is
        frame += text;
        socket_->write(frame);
        QElapsedTimer t;
        t.start();
        // The socket delivers its data through the event loop, so the wait has to run it rather
        // than block.
        while (t.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            buffer_ += socket_->readAll();
            QByteArray payload;
            // One read can bring several frames, or part of one. The loop takes out the complete
            // ones and drops those that do not carry this command's id; an unfinished frame waits
            // in the buffer for the next read.
            while (takeFrame(payload)) {
                const QJsonObject o = QJsonDocument::fromJson(payload).object();
                if (o.value(QStringLiteral("id")).toInt() == id)
                    return o.value(QStringLiteral("result")).toObject();
            }
        }
        // No answer in ten seconds gives an empty object. evaluate() then returns an undefined
        // value, whose toBool() is false, so a polling caller simply asks again.
        return {};
    }
    // call() has already removed the outer "result"; the one taken here is the description of the
    // evaluated value, which holds the value itself. returnByValue asks for it as JSON instead of
    // a handle to an object in the page.
    QJsonValue evaluate(const QString& expression) {
        return call(QStringLiteral("Runtime.evaluate"),
                    {{QStringLiteral("expression"), expression}, {QStringLiteral("returnByValue"), true}})
            .value(QStringLiteral("result"))
            .toObject()
            .value(QStringLiteral("value"));
    }

  private:
    // Cuts one complete frame from the front of buffer_. While the frame is incomplete it returns
    // false and leaves the buffer untouched, so it can be called again after more bytes arrive.
    // The first byte, with the frame's kind, is not looked at.
    bool takeFrame(QByteArray& payload) {
        if (buffer_.size() < 2) return false;
        // A server sends its frames without a mask, so the payload begins right after the length,
        // at the offset kept in "at".
        qint64 len = quint8(buffer_[1]) & 0x7f;
        int at = 2;
        if (len == 126) {
            if (buffer_.size() < 4) return false;
            len = (quint8(buffer_[2]) << 8) | quint8(buffer_[3]);
            at = 4;
        } else if (len == 127) {
            if (buffer_.size() < 10) return false;
            len = 0;
            // The eight length bytes come high byte first. Ending in 0x01, 0x11, 0x70 they build
            // up 1, then 273, then 70000.
            for (int i = 2; i < 10; ++i)
                len = (len << 8) | quint8(buffer_[i]);
            at = 10;
        }
        // Header and payload must both be there before anything is removed; otherwise the next
        // call would start reading in the middle of a frame.
        if (buffer_.size() < at + len) return false;
        payload = buffer_.mid(at, len);
        buffer_ = buffer_.mid(at + len);
        return true;
    }
    std::unique_ptr<QTcpSocket> socket_;
    // Received bytes not yet used. They outlive a call, because a read may end inside a frame or
    // bring the start of the next one.
    QByteArray buffer_;
    int lastId_ = 0;
};

// Gives the tests a show "Gig" on disk with two pages, Encore without buttons and Songs with five,
// two patched fixtures, and the web server enabled on a port of its own.
class WebRemoteTest : public testsupport::ProgramFolderTest {
  protected:
    // The order matters at the end: the port and the Enabled setting are written before the page
    // buttons are loaded, because that load may already start the server from them.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        allowUnexpectedPrompts = true;
        // The server's token is kept in the user's store. Placing the store inside the test's
        // folder keeps the tests away from the real one and lets them look at the token's file.
        platform::setUserStoreFolder(file(QStringLiteral("user")));
        playbacktest::makeShow(1024, 16);
        installAllSeams();
        shell::openConsoleWindows();
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        // The name is also the folder under Sequences where the pages lie, and the title the
        // listing reports as sPageTitle.
        ZLC1::showName = QStringLiteral("Gig");
        ZLC1::showFileName = QStringLiteral("Gig.ZCF");
        for (const char* n : {"Intro", "Verse"})
            writeFile(QStringLiteral("Sequences/Gig/Songs/%1.ZSQ").arg(QLatin1String(n)),
                      testsupport::twoSteps(200, 100, false, 0));
        // With these the Songs page has all four kinds of button. The listing reports .ZSQ as type
        // 0, .MUL as 1, .ZTO as 2 and .ZSC as 3.
        writeFile(QStringLiteral("Sequences/Gig/Songs/Finale.MUL"), QByteArray(768, ' '));
        writeFile(QStringLiteral("Sequences/Gig/Songs/Walk.ZTO"), QByteArray(768, ' '));
        writeFile(QStringLiteral("Sequences/Gig/Songs/Show.ZSC"), QByteArray());
        // A folder without files is still a page. Encore comes before Songs, so Songs is page 2,
        // the PageID that the requests below use.
        QDir().mkpath(file(QStringLiteral("Sequences/Gig/Encore")));
        QDir(QStringLiteral(CORVANTA_WEB_PAGE_DIR)).entryList(QDir::Files);
        // The browser's page is copied into the program folder's Web directory, for the test that
        // opens it in Chromium.
        for (const QString& f : QDir(QStringLiteral(CORVANTA_WEB_PAGE_DIR)).entryList(QDir::Files))
            writeFile(QStringLiteral("Web/") + f, [&] {
                QFile in(QStringLiteral(CORVANTA_WEB_PAGE_DIR "/") + f);
                in.open(QIODevice::ReadOnly);
                return in.readAll();
            }());
        ZLC1::numberOfFixtures = 2;
        // The start channels count on across universes of 512. 549 is channel 37 of universe 2
        // (549 - 512), and 512 is still the last channel of universe 1, so the pair covers both
        // sides of the border.
        ZLC1::fixtureName(1) = QStringLiteral("Spot 1");
        ZLC1::fixtureStartChannel(1) = 549;
        ZLC1::fixtureName(2) = QStringLiteral("Wash");
        ZLC1::fixtureStartChannel(2) = 512;
        // Patched as the console patches: each fixture has its light class.
        ZLC1::fixtureLightClass(1) = 1;
        ZLC1::fixtureLightClass(2) = 1;
        services::stagePlot().layoutIcons(1);
        // No fixture left selected by an earlier test.
        for (long f = 1; f <= 2; ++f)
            services::stagePlot().setSelected(f, false);
        // A new port for each test, so that a test does not depend on the port of the one before
        // being free again.
        port = freePort();
        setting("Enabled", "True");
        setting("Port", QByteArray::number(port));
        services::buttonScreen().loadPageButtons();
        // The first page, Encore, becomes the current one. A test can then tell a press on the
        // Songs page by the change of page.
        services::buttonScreen().pressActivePageButton();
    }
    // The server and the playbacks belong to objects shared by the whole program and would live on
    // into the next test. The server is stopped before the store's folder is set back, and the
    // base class finishes last.
    void TearDown() override {
        services::buttonAutomation().stopServer();
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        platform::setUserStoreFolder(QString());
        ProgramFolderTest::TearDown();
    }
    // Changes zlc.ini alone. The tests let the server take up a new value through
    // updateWebInterface() or a load of the page buttons.
    void setting(const char* key, const QByteArray& value) {
        miscGlobalFunctions::writeIniValue(file(QStringLiteral("zlc.ini")), QStringLiteral("Webserver"),
                                           QLatin1String(key), QString::fromLatin1(value));
    }
    // Takes the token out of the access URL's query, so the server has to be running: the URL is
    // empty while it is stopped. The line break at the end makes the result a whole header line
    // that can be put straight into a request.
    QByteArray tokenHeader() const {
        const QUrl url(services::buttonAutomation().serverAccessUrl());
        return "X-Access-Token: " + QUrlQuery(url).queryItemValue(QStringLiteral("token")).toLatin1() +
               "\r\n";
    }
    // The number of the playback holding the named sequence of the Songs page, or 0 when none
    // does: n starts at 0 and the lookup fills it in. The file is named relative to the Sequences
    // folder, with backslashes.
    static int playbackOf(const char* name) {
        int n = 0;
        frame::routes().returnIfFilenameIsLoaded(
            QStringLiteral("Gig\\Songs\\%1.ZSQ").arg(QLatin1String(name)), n);
        return n;
    }
    quint16 port = 0;
};

TEST_F(WebRemoteTest, TheServerStartsOnlyWhenEnabledOnLoopbackWithAPrivateToken) {
    // The screen's load may have started it, enabled; stopped and disabled,
    // a page change does not start it again.
    services::buttonAutomation().stopServer();
    setting("Enabled", "False");
    services::buttonAutomation().updateWebInterface();
    EXPECT_FALSE(services::buttonAutomation().serverRunning());
    EXPECT_TRUE(services::buttonAutomation().serverAccessUrl().isEmpty());

    setting("Enabled", "True");
    services::buttonAutomation().updateWebInterface();
    ASSERT_TRUE(services::buttonAutomation().serverRunning());
    EXPECT_EQ(services::buttonAutomation().serverAddress(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(services::buttonAutomation().serverPort(), port);
    const QUrl url(services::buttonAutomation().serverAccessUrl());
    const QString token = QUrlQuery(url).queryItemValue(QStringLiteral("token"));
    EXPECT_EQ(token.size(), 64);
    // Kept in the user's store, readable by the user alone, not in zlc.ini.
    const QString secret = file(QStringLiteral("user/webremote-token.secret"));
    // The mask joins all six rights of group and others. The check below fails as soon as a single
    // one of them is set.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_TRUE(QFile::permissions(secret) & QFileDevice::ReadOwner);
    EXPECT_FALSE(QFile::permissions(secret) & others);
    EXPECT_FALSE(readFile(QStringLiteral("zlc.ini")).contains(token.toLatin1()));
    // The token must not reach the log either, where anyone who is handed the file could read it.
    EXPECT_FALSE(readFile(QStringLiteral("app.log")).contains(token.toLatin1()));

    // The same token after a restart of the server; a second start replaces the first.
    services::buttonAutomation().startServer(0);
    // The token is read again from the new server's URL, so this compares what a browser would be
    // given before and after the restart.
    EXPECT_EQ(QUrlQuery(QUrl(services::buttonAutomation().serverAccessUrl()))
                  .queryItemValue(QStringLiteral("token")),
              token);
    services::buttonAutomation().stopServer();
    EXPECT_FALSE(services::buttonAutomation().serverRunning());
    EXPECT_EQ(services::buttonAutomation().serverPort(), 0);
}

TEST_F(WebRemoteTest, TheListingHoldsThePagesWithAllFourKindsAndTheFixtures) {
    services::buttonAutomation().updateWebInterface();
    const webtest::Reply r = webtest::get(port, "/CGI/GETDATA.ASP", tokenHeader());
    ASSERT_EQ(r.status, 200);
    const QJsonObject o = QJsonDocument::fromJson(r.body).object();
    EXPECT_EQ(o[QStringLiteral("sPageTitle")].toString(), QStringLiteral("Gig"));
    QStringList pages, buttons;
    // Pages and buttons are each flattened into a line of text, so that one comparison covers
    // their order, ids, captions, types and states, and a failure prints the complete lists.
    for (const QJsonValue& p : o[QStringLiteral("aPages")].toArray())
        pages << p[QStringLiteral("sID")].toString() + QLatin1Char('=') +
                     p[QStringLiteral("sName")].toString();
    for (const QJsonValue& b : o[QStringLiteral("aButtons")].toArray())
        buttons << QStringLiteral("%1/%2 %3 %4 %5")
                       .arg(b[QStringLiteral("sPageID")].toString(),
                            b[QStringLiteral("sButtonID")].toString(),
                            b[QStringLiteral("sCaption")].toString())
                       .arg(b[QStringLiteral("nButtonType")].toInt())
                       .arg(b[QStringLiteral("bIsOn")].toBool() ? "true" : "false");
    EXPECT_EQ(pages, (QStringList{"1=Encore", "2=Songs", "Fixture Focus=Fixture Focus"}));
    // Within the page the buttons stand grouped by kind: sequences, then .ZTO, .MUL and .ZSC. A
    // fixture's caption ends with its channel in ten binary digits: 37 is 32 + 4 + 1, thus
    // 0000100101, and 512 is 1000000000.
    EXPECT_EQ(buttons,
              (QStringList{"2/1 Intro 0 false", "2/2 Verse 0 false", "2/3 Walk 2 false", "2/4 Finale 1 false",
                           "2/5 Show 3 false", "Fixture Focus/1 Spot 1 channel:37 U:2 0000100101 0 false",
                           "Fixture Focus/2 Wash channel:512 U:1 1000000000 0 false"}));
}

// Switched on in the preferences, the remote lists the show's pages and
// buttons at once, without a restart or a page change.
TEST_F(WebRemoteTest, SwitchedOnInThePreferencesItListsThePagesAndButtonsAtOnce) {
    services::buttonAutomation().stopServer();
    setting("Enabled", "False");
    QPushButton* settings = frmTop::instance().cmdTop[8];
    QTest::mousePress(settings, Qt::LeftButton);
    QTest::mouseRelease(settings, Qt::LeftButton);
    frmPreferences* prefs = frmPreferences::current();
    ASSERT_NE(prefs, nullptr);
    QTest::mouseClick(prefs->pageButtons[frmPreferences::webServer], Qt::LeftButton);
    // The click on the check box has to start the server by itself; this test makes no call to
    // updateWebInterface().
    QTest::mouseClick(prefs->chkEnableWebServer, Qt::LeftButton);
    ASSERT_TRUE(services::buttonAutomation().serverRunning());

    const webtest::Reply r = webtest::get(port, "/CGI/GETDATA.ASP", tokenHeader());
    ASSERT_EQ(r.status, 200);
    const QJsonObject o = QJsonDocument::fromJson(r.body).object();
    QStringList pages, songs;
    for (const QJsonValue& p : o[QStringLiteral("aPages")].toArray())
        pages << p[QStringLiteral("sName")].toString();
    for (const QJsonValue& b : o[QStringLiteral("aButtons")].toArray())
        if (b[QStringLiteral("sPageID")].toString() == QLatin1String("2"))
            songs << b[QStringLiteral("sCaption")].toString();
    EXPECT_EQ(o[QStringLiteral("sPageTitle")].toString(), QStringLiteral("Gig"));
    EXPECT_EQ(pages, (QStringList{"Encore", "Songs", "Fixture Focus"}));
    EXPECT_EQ(songs, (QStringList{"Intro", "Verse", "Walk", "Finale", "Show"}));
    delete prefs;
}

TEST_F(WebRemoteTest, APressWithTheTokenPlaysTheButtonAndOneWithoutChangesNothing) {
    services::buttonAutomation().updateWebInterface();
    // Button 2 of page 2 is Verse. The request is complete except for the token, so the refusals
    // that follow can come from nothing else.
    const QByteArray press = "/CGI/BUTTONCLICK.ASP?PageID=2&ButtonID=2&ButtonAction=click";
    EXPECT_EQ(webtest::get(port, press).status, 401);
    EXPECT_EQ(webtest::get(port, press + "&token=wrong").status, 401);
    EXPECT_EQ(playbackOf("Verse"), 0);
    // The page is checked as well as the playback, because an accepted press would have moved the
    // console to Songs.
    EXPECT_EQ(services::buttonScreen().currentPage(), QStringLiteral("Encore"));

    // These requests carry the right token but name a page that does not exist, a button that does
    // not exist, and a page id that is no number. The answer is therefore 400 and not 401.
    for (const QByteArray& bad : {QByteArray("/CGI/BUTTONCLICK.ASP?PageID=9&ButtonID=1"),
                                  QByteArray("/CGI/BUTTONCLICK.ASP?PageID=2&ButtonID=99"),
                                  QByteArray("/CGI/BUTTONCLICK.ASP?PageID=x&ButtonID=1")})
        EXPECT_EQ(webtest::get(port, bad, tokenHeader()).status, 400) << bad.toStdString();

    const webtest::Reply r = webtest::get(port, press, tokenHeader());
    ASSERT_EQ(r.status, 200) << readFile(QStringLiteral("app.log")).toStdString();
    EXPECT_EQ(services::buttonScreen().currentPage(), QStringLiteral("Songs"));
    EXPECT_GT(playbackOf("Verse"), 0);
    // The reply itself shows the button on: the press was made on the GUI
    // thread before the reply was written.
    auto verseOn = [](const QByteArray& listing) {
        // Matches are counted, so a listing that lacks Verse or holds it twice fails the test
        // instead of passing for a state.
        int found = 0;
        bool on = false;
        for (const QJsonValue& b :
             QJsonDocument::fromJson(listing).object()[QStringLiteral("aButtons")].toArray())
            if (b[QStringLiteral("sPageID")].toString() == QLatin1String("2") &&
                b[QStringLiteral("sCaption")].toString() == QLatin1String("Verse")) {
                ++found;
                on = b[QStringLiteral("bIsOn")].toBool();
            }
        EXPECT_EQ(found, 1);
        return on;
    };
    EXPECT_TRUE(verseOn(r.body)) << r.body.toStdString();
    EXPECT_TRUE(verseOn(webtest::get(port, "/CGI/GETDATA.ASP", tokenHeader()).body));
}

// The master tick runs (stepped by hand) while the client waits for its reply.
webtest::Reply pressWhileTicking(quint16 port, const QByteArray& target, const QByteArray& headers) {
    // The request is written by hand because webtest::get() would leave manual time standing
    // still, and a reply that waits for the tick needs it to move on.
    auto s = webtest::connectTo(port);
    s->write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n" + headers +
             "\r\n");
    QByteArray all;
    // Each round runs the event loop and then moves manual time on by 50 ms, at most 5 seconds in
    // 100 rounds. The loop ends early when the server closes the connection, which marks the end
    // of the reply.
    for (int i = 0; i < 100 && s->state() != QAbstractSocket::UnconnectedState; ++i) {
        webtest::pump(20);
        platform::ManualTime::advance(50);
        all += s->readAll();
    }
    // Data that arrived together with the disconnection is still in the socket when the loop
    // stops.
    all += s->readAll();
    webtest::Reply r;
    r.closed = s->state() == QAbstractSocket::UnconnectedState;
    // Without a blank line everything received counts as the head and the body stays empty.
    const int end = all.indexOf("\r\n\r\n");
    r.head = end < 0 ? all : all.left(end);
    r.body = end < 0 ? QByteArray() : all.mid(end + 4);
    // "HTTP/1.1 " is nine characters long, so the three that follow are the status: "HTTP/1.1 200
    // OK" gives 200. Anything else leaves the reply's initial status.
    if (all.startsWith("HTTP/1.1 ")) r.status = all.mid(9, 3).toInt();
    return r;
}

bool listedOn(const QByteArray& listing, const char* caption) {
    for (const QJsonValue& b :
         QJsonDocument::fromJson(listing).object()[QStringLiteral("aButtons")].toArray())
        if (b[QStringLiteral("sPageID")].toString() == QLatin1String("2") &&
            b[QStringLiteral("sCaption")].toString() == QLatin1String(caption))
            return b[QStringLiteral("bIsOn")].toBool();
    // A missing button is recorded as a failure of its own. The false returned with it would
    // otherwise satisfy a caller that expects the button to be off.
    ADD_FAILURE() << "no button " << caption;
    return false;
}

TEST_F(WebRemoteTest, APressThatStopsAButtonIsAnsweredWithItOffOnceTheTickHasPutItIntoEffect) {
    services::buttonAutomation().updateWebInterface();
    services::playbackFrame().setTickEnabled(true);
    // A failed ASSERT leaves the test function at once. The destructor still switches the tick off
    // then, so it does not run on in later tests.
    struct TickOff {
        ~TickOff() { services::playbackFrame().setTickEnabled(false); }
    } tickOff;
    // The same request serves twice: the first press starts Verse, the second stops it.
    const QByteArray press = "/CGI/BUTTONCLICK.ASP?PageID=2&ButtonID=2";
    const webtest::Reply started = pressWhileTicking(port, press, tokenHeader());
    ASSERT_EQ(started.status, 200);
    EXPECT_TRUE(listedOn(started.body, "Verse"));
    // Forty steps of 50 ms are two seconds of manual time, enough for the sequence's levels to
    // reach channel 10. Without a level above 0 first, the 0 after the stop would prove nothing.
    for (int i = 0; i < 40; ++i)
        platform::ManualTime::advance(50);
    ASSERT_GT(ZLC1::dmxValues(10), 0);

    const webtest::Reply stopped = pressWhileTicking(port, press, tokenHeader());
    ASSERT_EQ(stopped.status, 200);
    // The level is already down when the reply has arrived, so the reply was held until the tick
    // had carried out the stop.
    EXPECT_EQ(ZLC1::dmxValues(10), 0);
    EXPECT_FALSE(listedOn(stopped.body, "Verse")) << "the reply shows the button as it was before the tick";
    EXPECT_FALSE(listedOn(webtest::get(port, "/CGI/GETDATA.ASP", tokenHeader()).body, "Verse"));
}

// A press from the browser whose sequence cannot be read: the console says
// so without a modal box (which would hold the reply).
TEST_F(WebRemoteTest, APressOfADamagedSequenceSaysSoInOneNoticeWhileItRepeatsAndIsAnswered) {
    // Verse's file is cut to its first 700 bytes, which makes it a sequence that cannot be read.
    writeFile(QStringLiteral("Sequences/Gig/Songs/Verse.ZSQ"),
              testsupport::twoSteps(200, 100, false, 0).left(700));
    services::buttonAutomation().updateWebInterface();
    // Sorts the prompts recorded so far into notices and all others, and expects no others. The
    // count covers the whole test, not just the latest press.
    const auto notices = [this] {
        QStringList messages, notices;
        for (const platform::Prompt& p : dialogs().prompts())
            (p.kind == platform::Prompt::Notify ? notices : messages) << p.text;
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        return notices;
    };
    const QByteArray verse = "/CGI/BUTTONCLICK.ASP?PageID=2&ButtonID=2";
    // Both presses are answered with 200, yet the count stays at 1 after the second: the same
    // notice is not given again while it repeats.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(webtest::get(port, verse, tokenHeader()).status, 200);
        ASSERT_EQ(notices().size(), 1) << notices().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_TRUE(notices()[0].startsWith(QStringLiteral("Sequence Not Recognized")))
        << notices()[0].toStdString();
    // A press that says nothing ends the repeat: the next one is told again.
    EXPECT_EQ(webtest::get(port, "/CGI/BUTTONCLICK.ASP?PageID=2&ButtonID=1", tokenHeader()).status, 200);
    EXPECT_EQ(webtest::get(port, verse, tokenHeader()).status, 200);
    EXPECT_EQ(notices().size(), 2) << notices().join(QLatin1Char('|')).toStdString();
}

// The same damaged sequence pressed at the console, from a key or MIDI
// shortcut and from a schedule: each says so in a notice, never in a modal
// box whose loop would run the tick and the timers inside the press.
class DamagedPressTest : public WebRemoteTest, public ::testing::WithParamInterface<const char*> {};

// Runs once for each source named below. "screen" and "shortcut" take the same path and differ in
// the last argument of the press; "schedule" names the file instead of a button index.
TEST_P(DamagedPressTest, SaysSoInANotice) {
    { platform::PromptsAsNotices quiet; } // a scope without a prompt: no notice repeats from before
    writeFile(QStringLiteral("Sequences/Gig/Songs/Verse.ZSQ"),
              testsupport::twoSteps(200, 100, false, 0).left(700));
    auto& model = frmSequenceShortcuts::instance().model();
    model.openPage(2); // "Songs"
    int verse = 0;
    // Button indices start at 1, so 0 can stand for "not found", which the check below catches
    // before the index is used.
    for (int i = 1; i <= model.currentPageButtonCount; ++i)
        if (model.buttons[size_t(i)].name == QLatin1String("Verse")) verse = i;
    ASSERT_GT(verse, 0);
    const QString source = QLatin1String(GetParam());
    if (source == QLatin1String("screen"))
        model.pressSequenceButton(verse, 1, 0, 0, 0, true);
    else if (source == QLatin1String("shortcut"))
        model.pressSequenceButton(verse, 1, 0, 0, 0, false);
    else
        model.processSequenceButtonFromScheduler(QStringLiteral("Gig\\Songs\\Verse.ZSQ"));
    QStringList messages, notices;
    for (const platform::Prompt& p : dialogs().prompts())
        (p.kind == platform::Prompt::Notify ? notices : messages) << p.text;
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("Sequence Not Recognized"))) << notices[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(FromEverySource, DamagedPressTest,
                         ::testing::Values("screen", "shortcut", "schedule"));

TEST_F(WebRemoteTest, WithAnAutoStartButtonTheFirstTickStartsItsSequenceAndItsLevelsReachTheOutput) {
    // The entry names the page and then the button, separated by a comma.
    miscGlobalFunctions::writeIniValue(file(QStringLiteral("zlc.ini")), QStringLiteral("AutoStart"),
                                       QStringLiteral("Button"), QStringLiteral("Songs,Verse"));
    auto& model = frmSequenceShortcuts::instance().model();
    model.firstLoad = false; // a new screen, as after the console starts
    services::buttonScreen().setButtonTimer(true);
    // Moving manual time past the button timer's interval makes its tick run, and that tick does
    // the start-up work and sets firstLoad again.
    platform::ManualTime::advance(150);
    EXPECT_TRUE(model.firstLoad);
    const int p = playbackOf("Verse");
    ASSERT_GT(p, 0);
    EXPECT_EQ(playbackOf("Intro"), 0);
    // The tick has loaded the sequence, but no level is out yet. The levels come with the master
    // ticks run next.
    EXPECT_EQ(ZLC1::dmxValues(10), 0);
    for (int i = 0; i < 100; ++i)
        frmPlayBackManager::instance().runMasterTick();
    EXPECT_GT(ZLC1::dmxValues(10), 0);
    // The restore ends with the remote's model rebuilt.
    EXPECT_TRUE(services::buttonAutomation().serverRunning());
}

TEST_F(WebRemoteTest, WithoutAnAutoStartButtonTheSavedStatesAndLocksComeBack) {
    // In this file a button's name is the section. The page's name is the key for its saved state,
    // and "Locked" is a second key beside it.
    const QString status = file(QStringLiteral("Sequences/Gig/shortcutsStatus.ini"));
    miscGlobalFunctions::writeIniValue(status, QStringLiteral("Intro"), QStringLiteral("Songs"),
                                       QStringLiteral("on"));
    miscGlobalFunctions::writeIniValue(status, QStringLiteral("Intro"), QStringLiteral("Locked"),
                                       QStringLiteral("True"));
    miscGlobalFunctions::writeIniValue(status, QStringLiteral("Verse"), QStringLiteral("Songs"),
                                       QStringLiteral("on"));
    auto& model = frmSequenceShortcuts::instance().model();
    model.firstLoad = false;
    // The tick is called directly here, so the restore does not depend on the timer or on manual
    // time.
    model.runButtonTimerTick();
    const int intro = playbackOf("Intro");
    ASSERT_GT(intro, 0);
    EXPECT_GT(playbackOf("Verse"), 0)
        << "Intro was locked right after its press, so Verse's release spared it";
    EXPECT_EQ(frmPlayBackManager::instance().reportPlayBackPriority(intro), 10);
    // The remote lists the locked button locked, the other not.
    services::buttonAutomation().updateWebInterface();
    const QByteArray listing = webtest::get(port, "/CGI/GETDATA.ASP", tokenHeader()).body;
    // A caption missing from the listing would read as false through operator[], which the check
    // on Intro turns into a failure.
    std::map<QString, bool> locked;
    for (const QJsonValue& b :
         QJsonDocument::fromJson(listing).object()[QStringLiteral("aButtons")].toArray())
        if (b[QStringLiteral("sPageID")].toString() == QLatin1String("2"))
            locked[b[QStringLiteral("sCaption")].toString()] = b[QStringLiteral("bIsLocked")].toBool();
    EXPECT_TRUE(locked[QStringLiteral("Intro")]) << listing.toStdString();
    EXPECT_FALSE(locked[QStringLiteral("Verse")]) << listing.toStdString();
}

// However a button starts, the remote lists it on: the AutoStart button, a
// restored one, and one pressed on the screen after the listing was built.
TEST_F(WebRemoteTest, EveryWayAButtonStartsShowsItOnInTheListing) {
    // Asks the running server anew at each use and returns the captions that are on, in the
    // listing's order, so the later blocks see the state of that moment.
    auto listedOn = [this] {
        const webtest::Reply r = webtest::get(port, "/CGI/GETDATA.ASP", tokenHeader());
        QStringList on;
        for (const QJsonValue& b :
             QJsonDocument::fromJson(r.body).object()[QStringLiteral("aButtons")].toArray())
            if (b[QStringLiteral("bIsOn")].toBool() &&
                b[QStringLiteral("sPageID")].toString() == QLatin1String("2"))
                on << b[QStringLiteral("sCaption")].toString();
        return on;
    };
    auto& model = frmSequenceShortcuts::instance().model();
    const QString status = file(QStringLiteral("Sequences/Gig/shortcutsStatus.ini"));
    {
        SCOPED_TRACE("AutoStart");
        miscGlobalFunctions::writeIniValue(file(QStringLiteral("zlc.ini")), QStringLiteral("AutoStart"),
                                           QStringLiteral("Button"), QStringLiteral("Songs,Verse"));
        model.firstLoad = false;
        model.runButtonTimerTick();
        ASSERT_GT(playbackOf("Verse"), 0);
        EXPECT_EQ(listedOn(), QStringList{QStringLiteral("Verse")});
        // The AutoStart entry is undone for the next block, which has to start its button from the
        // saved states instead.
        miscGlobalFunctions::writeIniValue(file(QStringLiteral("zlc.ini")), QStringLiteral("AutoStart"),
                                           QStringLiteral("Button"), QString());
    }
    {
        SCOPED_TRACE("restore");
        // Frees the playbacks, so that Verse from the first block cannot still be running and
        // appear in the list.
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        miscGlobalFunctions::writeIniValue(status, QStringLiteral("Intro"), QStringLiteral("Songs"),
                                           QStringLiteral("on"));
        miscGlobalFunctions::writeIniValue(status, QStringLiteral("Verse"), QStringLiteral("Songs"),
                                           QStringLiteral("off"));
        model.firstLoad = false;
        model.runButtonTimerTick();
        ASSERT_GT(playbackOf("Intro"), 0);
        EXPECT_EQ(listedOn(), QStringList{QStringLiteral("Intro")});
    }
    {
        SCOPED_TRACE("a press on the screen");
        // The Songs page is opened first, so that Verse is among the model's buttons when its
        // index is looked up by name.
        model.pressPageButton(QStringLiteral("Songs"));
        model.pressSequenceButton(model.returnButtonIndex(QStringLiteral("Verse")), 1, 1, 0, 0, false);
        ASSERT_GT(playbackOf("Verse"), 0);
        // This block asks just for Verse to be in the list; whether Intro is still on beside it is
        // not judged here.
        EXPECT_TRUE(listedOn().contains(QStringLiteral("Verse")));
    }
}

// The restore run again (the web server switched on) leaves a multi button
// it restarted the first time running.
TEST_F(WebRemoteTest, RunningTheRestoreAgainKeepsARestartedMultiButtonOn) {
    miscGlobalFunctions::writeIniValue(file(QStringLiteral("Sequences/Gig/shortcutsStatus.ini")),
                                       QStringLiteral("Finale"), QStringLiteral("Songs"),
                                       QStringLiteral("multi on"));
    auto& model = frmSequenceShortcuts::instance().model();
    model.firstLoad = false;
    model.runButtonTimerTick();
    // Makes sure that the first restore really started the multi button; otherwise the second
    // could not show that it leaves it running.
    ASSERT_TRUE(model.runningMultiButtons.contains(QStringLiteral("Finale")));
    model.startUpSequencesFromIniFile();
    EXPECT_TRUE(model.runningMultiButtons.contains(QStringLiteral("Finale")));
    model.pressPageButton(QStringLiteral("Songs"));
    // The set of running names and the button's own tag are kept apart. Opening the page and
    // reading the tag checks that the screen agrees with the set.
    EXPECT_EQ(model.buttons[size_t(model.returnButtonIndex(QStringLiteral("Finale")))].tag,
              QStringLiteral("multi on"));
}

TEST_F(WebRemoteTest, AColourRequestColoursTheListedFixturesOfTheShowOnly) {
    // The channels are positions within the fixture, counted from 1. Fixture 1 starts at 549, so
    // red is 549, green 550 and blue 551. Fixture 2 has the same light class and could take the
    // colour too, which makes its staying dark meaningful.
    ClsFixture& rgb = ZLC1::lightClasses(1);
    rgb.redChannel = 1;
    rgb.greenChannel = 2;
    rgb.blueChannel = 3;
    ZLC1::fixtureLightClass(1) = 1;
    services::buttonAutomation().updateWebInterface();
    // Fixtures outside the show and colours that are no number change nothing.
    for (const QByteArray& bad :
         {QByteArray("Fixtures=1,3,&theColor=255&Cancel=0"), QByteArray("Fixtures=0,&theColor=255&Cancel=0"),
          QByteArray("Fixtures=1,&theColor=red&Cancel=0"), QByteArray("Fixtures=1,&Cancel=0"),
          QByteArray("Fixtures=1,&theColor=255&Cancel=4294967296"),
          QByteArray("Fixtures=1,&theColor=255&Cancel=-3e9"),
          QByteArray("Fixtures=1,&theColor=255&Cancel=1e999")})
        EXPECT_EQ(webtest::get(port, "/CGI/FIXTURECOLOR.ASP?" + bad, tokenHeader()).status, 400)
            << bad.data();
    // A request that is valid apart from the missing token. It and the refused ones above must
    // leave both the selection and the output as they were.
    EXPECT_EQ(webtest::get(port, "/CGI/FIXTURECOLOR.ASP?Fixtures=1,&theColor=255&Cancel=0").status, 401);
    EXPECT_FALSE(services::stagePlot().isSelected(1));
    EXPECT_EQ(ZLC1::dmxValues(549), 0);

    // Bits above the 24 of red, green and blue are dropped.
    const qint64 colour = (qint64(0x7f) << 24) | (0xff << 16) | (0x80 << 8) | 0x40;
    // The number is 0x7FFF8040, with red in the lowest byte: 0x40 goes to channel 549, 0x80 to 550
    // and 0xFF to 551, while the 0x7F on top is dropped.
    const webtest::Reply r = webtest::get(
        port, "/CGI/FIXTURECOLOR.ASP?Fixtures=1,&Cancel=0&theColor=" + QByteArray::number(colour),
        tokenHeader());
    ASSERT_EQ(r.status, 200);
    EXPECT_TRUE(services::stagePlot().isSelected(1));
    EXPECT_EQ(ZLC1::dmxValues(549), 0x40);
    EXPECT_EQ(ZLC1::dmxValues(550), 0x80);
    EXPECT_EQ(ZLC1::dmxValues(551), 0xff);
    EXPECT_TRUE(ZLC1::channelLone(549));
    EXPECT_TRUE(ZLC1::channelSpotlight(551));
    EXPECT_EQ(ZLC1::dmxValues(512), 0) << "fixture 2 was not listed";
}

TEST_F(WebRemoteTest, AFixtureFocusPressSelectsTheFixtureInProgrammingModeAndASecondLetsItGo) {
    services::buttonAutomation().updateWebInterface();
    // The console is put into Playback Mode first, so that the change to Programming Mode can only
    // come from the press.
    frmTop::instance().cmdPlaybackMode_Click();
    ASSERT_FALSE(services::appShell().programingMode());
    const QByteArray press = "/CGI/BUTTONCLICK.ASP?PageID=Fixture%20Focus&ButtonID=2";
    // Gives false for a missing button too. The check after the first press, which expects true,
    // shows that the button is in the listing.
    const auto focusButtonOn = [](const webtest::Reply& r) {
        for (const QJsonValue& b :
             QJsonDocument::fromJson(r.body).object()[QStringLiteral("aButtons")].toArray())
            if (b[QStringLiteral("sPageID")].toString() == buttons::fixtureFocusPage &&
                b[QStringLiteral("sButtonID")].toString() == QLatin1String("2"))
                return b[QStringLiteral("bIsOn")].toBool();
        return false;
    };
    const webtest::Reply first = webtest::get(port, press, tokenHeader());
    ASSERT_EQ(first.status, 200);
    EXPECT_TRUE(services::appShell().programingMode());
    EXPECT_TRUE(services::stagePlot().isSelected(2));
    EXPECT_TRUE(focusButtonOn(first));
    const webtest::Reply second = webtest::get(port, press, tokenHeader());
    EXPECT_FALSE(services::stagePlot().isSelected(2));
    EXPECT_FALSE(focusButtonOn(second));
    // The show has two fixtures, so a third button on the focus page does not exist and is refused
    // like any unknown button.
    EXPECT_EQ(
        webtest::get(port, "/CGI/BUTTONCLICK.ASP?PageID=Fixture%20Focus&ButtonID=3", tokenHeader()).status,
        400);
    // The press switched the console into Programming Mode; the next test
    // finds it as this one did.
    frmTop::instance().cmdPlaybackMode_Click();
}

TEST_F(WebRemoteTest, ThePageInHeadlessChromiumListsTheButtonsAndAClickPressesOne) {
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty()) GTEST_SKIP() << "chromium is not installed";
    services::buttonAutomation().updateWebInterface();
    ASSERT_TRUE(services::buttonAutomation().serverRunning());
    // Declared ahead of the browser and its Stop guard, so it is destroyed after them: the folder
    // goes once the process that writes to it has been killed.
    QTemporaryDir profile;
    // The web server is already listening, so the system cannot hand out its port a second time
    // for DevTools.
    const quint16 debugPort = freePort();
    QStringList args{QStringLiteral("--headless"),
                     QStringLiteral("--disable-gpu"),
                     QStringLiteral("--disable-quic"),
                     QStringLiteral("--no-first-run"),
                     QStringLiteral("--disable-background-networking"),
                     QStringLiteral("--disable-component-update"),
                     QStringLiteral("--disable-sync"),
                     QStringLiteral("--user-data-dir=") + profile.path(),
                     QStringLiteral("--window-size=800,600"),
                     QStringLiteral("--remote-debugging-address=127.0.0.1"),
                     QStringLiteral("--remote-debugging-port=%1").arg(debugPort)};
    // Its crash reports go to its profile too, not to the user's folders.
    args << QStringLiteral("--crash-dumps-dir=") + profile.path() << QStringLiteral("--disable-breakpad");
    // Chromium refuses to start as root while its sandbox is on.
    if (geteuid() == 0) args << QStringLiteral("--no-sandbox");
    args << services::buttonAutomation().serverAccessUrl();
    QProcess browser;
    browser.start(chromium, args);
    ASSERT_TRUE(browser.waitForStarted(10000));
    // Ends the browser however the test is left, a failed ASSERT included, and waits for it to be
    // gone.
    struct Stop {
        QProcess& p;
        ~Stop() {
            p.kill();
            p.waitForFinished(5000);
        }
    } stop{browser};

    // The page's DevTools address, once the browser is up.
    QByteArray wsPath;
    QElapsedTimer t;
    t.start();
    while (wsPath.isEmpty() && t.elapsed() < 30000) {
        // The browser takes a while to open its port and its first page. Until then the answer
        // holds no target of type "page" and the next round asks again. Just the path of the
        // address is kept, because open() is given the port separately.
        const webtest::Reply list = webtest::get(debugPort, "/json/list");
        for (const QJsonValue& v : QJsonDocument::fromJson(list.body).array())
            if (v[QStringLiteral("type")].toString() == QLatin1String("page"))
                wsPath = QUrl(v[QStringLiteral("webSocketDebuggerUrl")].toString()).path().toLatin1();
        if (wsPath.isEmpty()) webtest::pump(200);
    }
    ASSERT_FALSE(wsPath.isEmpty());
    DevTools tools;
    ASSERT_TRUE(tools.open(debugPort, wsPath));
    // The page fetches and draws on its own time, so a condition is asked for repeatedly instead
    // of once. An evaluation without an answer counts as not yet true.
    const auto waitFor = [&](const QString& expression) {
        QElapsedTimer w;
        w.start();
        while (w.elapsed() < 15000) {
            if (tools.evaluate(expression).toBool()) return true;
            webtest::pump(100);
        }
        return false;
    };
    // Three page buttons: Encore, Songs and Fixture Focus.
    ASSERT_TRUE(waitFor(QStringLiteral("document.querySelectorAll('nav button').length === 3")));
    tools.evaluate(QStringLiteral("[...document.querySelectorAll('nav button')]"
                                  ".find(b => b.textContent === 'Songs').click(); true"));
    ASSERT_TRUE(waitFor(QStringLiteral("document.querySelectorAll('main button').length === 5")));
    // The first child node of a button holds its caption alone, so other text inside the button
    // does not disturb the comparison.
    EXPECT_EQ(tools
                  .evaluate(QStringLiteral("[...document.querySelectorAll('main button')]"
                                           ".map(b => b.firstChild.textContent).join(',')"))
                  .toString(),
              QStringLiteral("Intro,Verse,Walk,Finale,Show"));
    // Button 2 of the Songs page is Verse. click() returns nothing, so the expression ends in
    // "true" to give the evaluation a plain value.
    tools.evaluate(QStringLiteral("document.querySelector('main button[data-button=\"2\"]').click(); true"));
    ASSERT_TRUE(waitFor(QStringLiteral("document.querySelector('main button[data-button=\"2\"]')"
                                       ".classList.contains('on')")));
    // The class "on" shows what the page believes; this checks that the console has really loaded
    // the sequence.
    EXPECT_GT(playbackOf("Verse"), 0);

    // The picture comes as base64 text under "data". A command left unanswered gives no data, and
    // the check of the PNG signature then fails before a file is written.
    const QJsonObject shot = tools.call(QStringLiteral("Page.captureScreenshot"));
    const QByteArray png = QByteArray::fromBase64(shot.value(QStringLiteral("data")).toString().toLatin1());
    ASSERT_TRUE(png.startsWith("\x89PNG"));
    QFile out(testsupport::screenshotFolder() + QStringLiteral("/web_remote.png"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(png);
}

} // namespace
