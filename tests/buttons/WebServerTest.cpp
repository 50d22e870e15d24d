// The remote's server over real sockets on 127.0.0.1: the page and its
// headers, the token, the Host check, the static path checks, the limits on
// a client, the JSON of the listing, and the hand-over between the server's
// own thread and the GUI thread (the snapshot GETDATA answers from, a press
// made on the GUI thread within a bound).
#include "buttons/WebServer.h"
#include "WebTestClient.h"
#include "platform/Timer.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <utility>

namespace {

using namespace buttons;
using webtest::Reply;

// SetUp puts this value into settings.token; withToken below and the query string in the token
// test spell it out again, so all three have to change together.
const QString token = QStringLiteral("0123abcd");
const QByteArray withToken = "X-Access-Token: 0123abcd\r\n";

// A client on a thread of its own, so that the GUI thread can be kept busy
// meanwhile: blocking calls, each bounded.
class ThreadClient {
  public:
    // The thread is started in the constructor's body, not in an initialiser: worker_ is declared
    // before done_ and reply_, and the thread must not touch those two before they are built. The
    // target is captured by value because the thread outlives the call.
    ThreadClient(quint16 port, QByteArray target) {
        worker_ = std::thread([this, port, target] {
            QTcpSocket s;
            s.connectToHost(QStringLiteral("127.0.0.1"), port);
            if (s.waitForConnected(3000)) {
                s.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + withToken + "\r\n");
                s.waitForBytesWritten(3000);
                QByteArray all;
                // Runs until the server closes the connection or three seconds pass without data.
                // The readAll() after the loop takes what arrived together with the close.
                while (s.state() == QAbstractSocket::ConnectedState && s.waitForReadyRead(3000))
                    all += s.readAll();
                all += s.readAll();
                reply_ = all;
            }
            // Set after reply_ is filled, and also when the connection failed, so a caller waiting
            // on done() is released either way.
            done_ = true;
        });
    }
    // The thread writes to this object's members, and destroying a std::thread that is still
    // joinable ends the program, so it is joined here even if the test gave up early.
    ~ThreadClient() { join(); }
    bool done() const { return done_; }
    // The reply, once the client is done (the GUI loop runs meanwhile).
    Reply reply() {
        // Up to 500 turns of 10 ms. The GUI loop has to run here because a press is carried out on
        // this thread; a bare join() would hold up the very work the client is waiting for.
        for (int i = 0; i < 500 && !done_; ++i)
            webtest::pump(10);
        join();
        Reply r;
        // Without a blank line the whole text counts as head and the body stays empty. From
        // "HTTP/1.1 200 OK" the second word gives status 200; with no reply at all, status keeps
        // its default.
        const int end = reply_.indexOf("\r\n\r\n");
        r.head = end < 0 ? reply_ : reply_.left(end);
        r.body = end < 0 ? QByteArray() : reply_.mid(end + 4);
        const QList<QByteArray> first = r.head.left(r.head.indexOf("\r\n")).split(' ');
        if (first.size() >= 2) r.status = first[1].toInt();
        return r;
    }

  private:
    void join() {
        if (worker_.joinable()) worker_.join();
    }
    std::thread worker_;
    std::atomic<bool> done_{false};
    QByteArray reply_;
};

// Looks the button up by page and button ID in the listing's aButtons. A button that is not there
// is reported as a failure as well as returning false, so EXPECT_FALSE(isOn(...)) cannot pass on
// an error reply or an empty listing.
bool isOn(const QByteArray& listing, const char* page, const char* button) {
    for (const QJsonValue& b :
         QJsonDocument::fromJson(listing).object()[QStringLiteral("aButtons")].toArray())
        if (b[QStringLiteral("sPageID")].toString() == QLatin1String(page) &&
            b[QStringLiteral("sButtonID")].toString() == QLatin1String(button))
            return b[QStringLiteral("bIsOn")].toBool();
    ADD_FAILURE() << "no button " << page << "/" << button;
    return false;
}

// Starts a server on a scratch Web folder with one page and one button, "1/1", which is off. The
// test body runs on the GUI thread, and so do the model changes and the press handler, which is
// why presses needs no lock.
class WebServerTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        writeFile(QStringLiteral("Web/Index.htm"), "<html><body>remote</body></html>");
        // The mixed-case name serves two checks: another spelling of it is not found, and its type
        // is still recognised from the extension.
        writeFile(QStringLiteral("Web/Logo.PnG"), QByteArray("\x89PNG\r\n", 6));
        writeFile(QStringLiteral("secret.txt"), "outside");
        // One link leads to a file outside the Web folder, the next to the folder above it, so
        // that both a linked file and a path through a linked folder can be requested.
        QFile::link(file(QStringLiteral("secret.txt")), file(QStringLiteral("Web/link.txt")));
        QFile::link(folder(), file(QStringLiteral("Web/up")));
        // Port 0 lets the system choose a free port; the real number is read back from the server
        // after start().
        settings.port = 0;
        settings.token = token;
        settings.allowedHosts = {QStringLiteral("console.local")};
        settings.rootFolder = file(QStringLiteral("Web"));
        ASSERT_TRUE(server.start(settings));
        port = quint16(server.port());
        WebPage& p = server.model().addPage(QStringLiteral("1"));
        p.name = QStringLiteral("Songs");
        p.addButton(QStringLiteral("1")).caption = QStringLiteral("Intro");
        // The listing is answered from the published snapshot, so without this call the page just
        // added would not show up in it.
        server.publishModel();
        // As the console's own handler does: the button's state follows the press.
        server.buttonPressed = [this](const QString& page, const QString& button, const QString&) {
            // Recorded before the lookup, so a press on an unknown page or button would be noted
            // too. Page 1 and button 1 give "1/1".
            presses.append(page + QLatin1Char('/') + button);
            if (WebPage* pg = server.model().page(page))
                if (WebButton* b = pg->button(button)) b->isOn = true;
            return WebResult{};
        };
    }
    // Used after a test changes one of the server's time bounds. With settings.port at 0 the
    // system picks a port anew, so port has to be read again before the next connection.
    void restart() {
        ASSERT_TRUE(server.start(settings));
        port = quint16(server.port());
    }
    WebServerSettings settings;
    void TearDown() override {
        server.stop();
        ProgramFolderTest::TearDown();
    }
    WebServer server;
    quint16 port = 0;
    QStringList presses;
};

TEST_F(WebServerTest, ThePageIsServedWithItsHeadersAndNoOpenOrigin) {
    const Reply r = webtest::get(port, "/");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, QByteArray("<html><body>remote</body></html>"));
    EXPECT_EQ(r.header("Content-Length"), QByteArray::number(r.body.size()));
    EXPECT_TRUE(r.header("Content-Type").startsWith("text/html"));
    EXPECT_EQ(r.header("X-Content-Type-Options"), QByteArray("nosniff"));
    EXPECT_EQ(r.header("Connection"), QByteArray("close"));
    EXPECT_TRUE(r.header("Access-Control-Allow-Origin").isEmpty());
    EXPECT_TRUE(r.closed);
    // Cuts the four characters of " GMT" off the end, which the format string does not cover.
    const QDateTime date = QLocale::c().toDateTime(QString::fromLatin1(r.header("Date")).chopped(4),
                                                   QStringLiteral("ddd, dd MMM yyyy hh:mm:ss"));
    const QDateTime expires = QLocale::c().toDateTime(QString::fromLatin1(r.header("Expires")).chopped(4),
                                                      QStringLiteral("ddd, dd MMM yyyy hh:mm:ss"));
    // Checked first because secsTo() gives 0 for an invalid date, which would hide the real cause.
    // 86400 seconds is one day.
    ASSERT_TRUE(date.isValid());
    EXPECT_EQ(date.secsTo(expires), 86400);
    EXPECT_EQ(webtest::get(port, "/logo.png").status, 404); // names keep their case
    EXPECT_EQ(webtest::get(port, "/Logo.PnG").header("Content-Type"), QByteArray("image/png"));
}

// The cases run in order against one server. The wrong token differs in its last character only,
// and the prefix case sends the first four of eight, so the whole token has to match. The accepted
// query case also spells the path and parameter names in another letter case.
TEST_F(WebServerTest, ACgiRequestWithoutTheTokenGets401AndPressesNothing) {
    struct Case {
        const char* what;
        QByteArray target, headers;
        int status;
    };
    const Case cases[] = {
        {"no token", "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1", {}, 401},
        {"wrong token", "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1", "X-Access-Token: 0123abce\r\n", 401},
        {"a prefix of it", "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1&token=0123", {}, 401},
        {"listing without it", "/CGI/GETDATA.ASP", {}, 401},
        {"token in the query", "/cgi/buttonclick.asp?pageid=1&BUTTONID=1&token=0123abcd", {}, 200},
        {"token as a header", "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1", withToken, 200},
    };
    // Counts the presses accepted so far: it stays 0 through the four refusals, then goes to 1 and
    // 2. A refused request that still pressed would show at once as a count too high.
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Reply r = webtest::get(port, c.target, c.headers);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.header("Content-Type").startsWith("application/json"));
        EXPECT_FALSE(QJsonDocument::fromJson(r.body).isNull());
        if (c.status == 200) ++expected;
        EXPECT_EQ(presses.size(), expected);
    }
}

TEST_F(WebServerTest, TheHostHeaderMustNameTheServer) {
    struct Case {
        QByteArray host;
        int status;
    };
    const Case cases[] = {
        {"Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n", 200},
        {"Host: localhost:" + QByteArray::number(port) + "\r\n", 200},
        {"Host: CONSOLE.local\r\n", 200},
        {"Host: attacker.example:" + QByteArray::number(port) + "\r\n", 403},
        {"Host: 127.0.0.1.attacker.example\r\n", 403},
        {"", 403},
        // Two Host fields, HTTP/1.1's request error, whichever of them names the server.
        {"Host: 127.0.0.1\r\nHost: 127.0.0.1\r\n", 400},
        {"Host: 127.0.0.1\r\nhost: attacker.example\r\n", 400},
        {"Host: attacker.example\r\nHOST: 127.0.0.1\r\n", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host.toStdString());
        // Written out by hand so that c.host is all the server gets in the way of a Host field;
        // the empty case sends none.
        const Reply r = webtest::send(port, "GET /CGI/HELLO.ASP HTTP/1.1\r\n" + c.host + withToken + "\r\n");
        EXPECT_EQ(r.status, c.status);
    }
}

TEST_F(WebServerTest, PathsOutOfTheWebFolderOrWithForbiddenCharactersGet404) {
    // %2e is a dot, %2F a slash and %5c a backslash, so the same climb is tried plain and encoded.
    // %00 and %01 are control characters, and the last row goes through the links made in SetUp.
    const QByteArray paths[] = {
        "/../secret.txt",  "/%2e%2e/secret.txt",  "/%2E%2E%2Fsecret.txt", "/Index.htm%00.png",
        "/..\\secret.txt", "/%5c..%5csecret.txt", "/C:/secret.txt",       "/Index%01.htm",
        "/link.txt",       "/up/secret.txt",      "/missing.htm",         "/up",
    };
    for (const QByteArray& p : paths) {
        SCOPED_TRACE(p.toStdString());
        const Reply r = webtest::get(port, p);
        EXPECT_EQ(r.status, 404);
        // The refusal has no body, so it tells the client nothing about why the path was turned
        // down.
        EXPECT_EQ(r.header("Content-Length"), QByteArray("0"));
        EXPECT_FALSE(r.body.contains("outside"));
    }
    // The same checks leave the folder's own page reachable.
    EXPECT_EQ(webtest::get(port, "/%49ndex.htm").status, 200);
}

TEST_F(WebServerTest, AnUnknownCgiPathIsNotEchoed) {
    const Reply r = webtest::get(port, "/CGI/%3Cscript%3E.ASP", withToken);
    EXPECT_EQ(r.status, 404);
    EXPECT_FALSE(r.body.contains("script"));
    // The default of true makes the check fail if bSuccess is missing, instead of taking its
    // absence for false.
    EXPECT_EQ(QJsonDocument::fromJson(r.body).object().value(QStringLiteral("bSuccess")).toBool(true), false);
}

TEST_F(WebServerTest, AClientOverALimitIsClosedWhileTheOthersAreServed) {
    // A header over the cap.
    auto big = webtest::connectTo(port);
    // No blank line follows, so the head is never complete: the server has to refuse on the size
    // received so far and cannot wait for the end.
    big->write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: " + QByteArray(9000, 'a'));
    const Reply refused = webtest::readReply(*big);
    EXPECT_TRUE(refused.closed);
    EXPECT_EQ(refused.status, 431);
    EXPECT_EQ(webtest::get(port, "/").status, 200);

    // An idle client, closed when its time is up (the server thread's
    // clock is the real one).
    server.idleTimeoutMs = 300;
    restart();
    auto idle = webtest::connectTo(port);
    idle->write("GET / HTTP/1.1\r\n");
    // Waits until the server has taken the client, so that the close seen below is its doing and
    // not a connection that never got in.
    EXPECT_TRUE(webtest::pumpUntil([&] { return server.clientCount() == 1; }));
    const Reply dropped = webtest::readReply(*idle, 3000);
    EXPECT_TRUE(dropped.closed);
    // Status 0 means the connection was closed without a status line, unlike the oversized header
    // above, which is told 431.
    EXPECT_EQ(dropped.status, 0);
    EXPECT_EQ(webtest::get(port, "/").status, 200);
    // Back to a long limit, or the half-sent requests below would be closed as idle before the
    // count is tested.
    server.idleTimeoutMs = 15000;
    restart();

    // At the count, a newcomer takes the place of the oldest client that has
    // not sent a whole request head, which is told to come back; the others
    // stay in and are answered.
    std::vector<std::unique_ptr<QTcpSocket>> open;
    // Tops the server up to maxClients with clients that have sent a request line but no end of
    // head. In the second round one place is free, so it adds a single client. The ASSERT leaves
    // just this lambda, not the test.
    const auto fillUp = [&] {
        while (server.clientCount() < server.maxClients) {
            const int before = server.clientCount();
            open.push_back(webtest::connectTo(port));
            open.back()->write("GET /CGI/HELLO.ASP HTTP/1.1\r\n");
            // Accepted before the next connects, so they are taken in this order.
            ASSERT_TRUE(webtest::pumpUntil([&] { return server.clientCount() > before; }));
        }
    };
    // Round 0 pushes out open[0] and round 1 open[1]: the oldest that is still waiting goes each
    // time.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        fillUp();
        EXPECT_EQ(server.clientCount(), server.maxClients);
        auto extra = webtest::connectTo(port);
        extra->write("GET /CGI/HELLO.ASP HTTP/1.1\r\nHost: 127.0.0.1\r\n" + withToken + "\r\n");
        const Reply served = webtest::readReply(*extra);
        EXPECT_EQ(served.status, 200);
        EXPECT_EQ(served.body, QByteArray(R"({"bSuccess":true,"sMessage":"Hello"})"));
        const Reply pushedOut = webtest::readReply(*open[size_t(round)], 1000);
        EXPECT_TRUE(pushedOut.closed);
        EXPECT_EQ(pushedOut.status, 503);
        EXPECT_EQ(pushedOut.header("Retry-After"), QByteArray("1"));
    }
    // The newcomer took over the place of the one pushed out and left after its reply, which
    // leaves the count one below the maximum.
    EXPECT_TRUE(webtest::pumpUntil([&] { return server.clientCount() == server.maxClients - 1; }));
    // Completes the head begun in fillUp(). This client sat through the second newcomer and is
    // still answered.
    open.back()->write("Host: 127.0.0.1\r\n" + withToken + "\r\n");
    EXPECT_EQ(webtest::readReply(*open.back()).status, 200);
    open.clear();
    EXPECT_TRUE(webtest::pumpUntil([&] { return server.clientCount() == 0; }));
    EXPECT_TRUE(server.running());
}

// The lines of app.log, without their line ends.
QList<QByteArray> logLines(const QByteArray& log) {
    QList<QByteArray> lines = log.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
    return lines;
}

TEST_F(WebServerTest, RefusalsAreLoggedOnceAMinutePerKindWithTheirCount) {
    const QByteArray otherHost =
        "GET /CGI/HELLO.ASP HTTP/1.1\r\nHost: attacker.example\r\n" + withToken + "\r\n";
    const QByteArray noToken = "GET /CGI/HELLO.ASP HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const QString local = QStringLiteral("127.0.0.1");
    // processRequest() is called directly, without a socket, which keeps this many requests quick.
    // The first of the 20000 is logged at once and the other 19999 are just counted; of the 300
    // below, 299 are.
    for (int i = 0; i < 20000; ++i)
        ASSERT_TRUE(server.processRequest(otherHost, local).startsWith("HTTP/1.1 403"));
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(server.processRequest(noToken, local).startsWith("HTTP/1.1 401"));
    QList<QByteArray> lines = logLines(readFile(QStringLiteral("app.log")));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains("a request for another host was refused"));
    EXPECT_TRUE(lines[1].contains("a request without the access token was refused"));

    // The log interval runs on a clock the test moves by hand, so no real minute passes. Each kind
    // of refusal then writes its own summary line.
    platform::ManualTime::advance(WebServer::refusalLogIntervalMs);
    lines = logLines(readFile(QStringLiteral("app.log")));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[2].contains("Web remote: refused 19,999 requests for another host in the last minute"))
        << lines[2].toStdString();
    EXPECT_TRUE(
        lines[3].contains("Web remote: refused 299 requests without the access token in the last minute"))
        << lines[3].toStdString();

    // A refusal within the next minute waits for its count; a quiet minute
    // ends the spell, and the next refusal is logged at once.
    server.processRequest(noToken, local);
    platform::ManualTime::advance(WebServer::refusalLogIntervalMs);
    lines = logLines(readFile(QStringLiteral("app.log")));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[4].contains("refused 1 request without the access token in the last minute"));
    // Nothing was refused in this time, and a count of zero writes no line, so the log stays at
    // five.
    platform::ManualTime::advance(2 * WebServer::refusalLogIntervalMs);
    EXPECT_EQ(logLines(readFile(QStringLiteral("app.log"))).size(), 5);
    // The first of these two is logged at once as line six; the second is held as a count of 1,
    // which stop() writes out below.
    server.processRequest(otherHost, local);
    server.processRequest(otherHost, local);
    lines = logLines(readFile(QStringLiteral("app.log")));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[5].contains("a request for another host was refused"));
    // Stopping the server writes the count it still holds.
    server.stop();
    lines = logLines(readFile(QStringLiteral("app.log")));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[6].contains("refused 1 request for another host"));
}

TEST_F(WebServerTest, WhatARequestPutsInTheLogCannotForgeALine) {
    // Decoded, these hold line ends, a tab, a backspace, a null, an escape and a delete; %C2%85 is
    // the UTF-8 form of U+0085, a line break to some readers. The first also imitates the start of
    // a real log line.
    const QByteArray targets[] = {
        "/CGI/x%0D%0A%23Time:01/01/2020%2000:00:00forged%23%0D%0A.ASP",
        "/CGI/%09tab%08forged%00.ASP",
        "/CGI/x%0Aforged%1B[2J%7F%C2%85.ASP",
    };
    for (const QByteArray& t : targets) {
        SCOPED_TRACE(t.toStdString());
        // The log is removed before each request, so the counts below are of this request's line
        // alone.
        QFile::remove(file(QStringLiteral("app.log")));
        const QByteArray reply =
            server.processRequest("GET " + t + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + withToken + "\r\n",
                                  QStringLiteral("127.0.0.1"));
        EXPECT_TRUE(reply.startsWith("HTTP/1.1 404"));
        const QByteArray log = readFile(QStringLiteral("app.log"));
        EXPECT_EQ(log.count('\n'), 1) << log.toStdString();
        EXPECT_EQ(log.count('\r'), 1) << log.toStdString();
        EXPECT_TRUE(log.startsWith("#Time:"));
        // chopped(2) leaves out the line's own "\r\n". The cast matters where char is signed:
        // bytes above 0x7f would otherwise be negative and count as below 0x20.
        for (char c : log.chopped(2))
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << int(c);
        EXPECT_TRUE(log.contains("forged")) << "the text is kept, escaped";
    }
    struct Case {
        QString raw, logged;
    };
    // CR and LF get short forms and other control characters a hex one, while ordinary text, é
    // included, is kept. The backslash is doubled so that a typed "\r" can be told from an escaped
    // line end.
    const Case cases[] = {
        {QStringLiteral("a\r\nb"), QStringLiteral("a\\r\\nb")},
        {QStringLiteral("tab\there"), QStringLiteral("tab\\x09here")},
        {QStringLiteral("back\\slash"), QStringLiteral("back\\\\slash")},
        {QString(QChar(0x85)) + QChar(0x2028), QStringLiteral("\\x85\\x2028")},
        {QStringLiteral("plain /CGI/é"), QStringLiteral("plain /CGI/é")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebServer::logSafe(c.raw), c.logged);
}

TEST_F(WebServerTest, TheListingIsStrictJsonWhateverTheCaptionsHold) {
    // Holds what JSON has to escape: quotes, a backslash, line ends, a tab and a bare control
    // character. The closing tag needs no escape and is expected unchanged.
    const QString awkward = QStringLiteral("Say \"hi\"\\ to\r\nall\t\x01</script>");
    WebPage& p = server.model().addPage(QStringLiteral("2"));
    // This page gets no button, so it must appear in aPages and nowhere in aButtons.
    p.name = QStringLiteral("Empty");
    WebPage& q = server.model().addPage(QStringLiteral("3"));
    q.name = QStringLiteral("Odd");
    WebButton& b = q.addButton(QStringLiteral("1"));
    b.caption = awkward;
    b.isOn = true;
    b.buttonType = 3;
    server.model().pageTitle = QStringLiteral("Gig");
    server.publishModel();
    const Reply r = webtest::get(port, "/CGI/GETDATA.ASP", withToken);
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.header("Content-Length"), QByteArray::number(r.body.size()));
    EXPECT_EQ(r.body,
              QByteArray(R"({"aButtons":[{"bIsLocked":false,"bIsOn":false,"nButtonType":0,"sButtonID":"1",)"
                         R"("sCaption":"Intro","sPageID":"1"},{"bIsLocked":false,"bIsOn":true,)"
                         R"("nButtonType":3,"sButtonID":"1","sCaption":"Say \"hi\"\\ to\r\nall\t\u0001)"
                         R"(</script>","sPageID":"3"}],"aPages":[{"sID":"1","sName":"Songs"},)"
                         R"({"sID":"2","sName":"Empty"},{"sID":"3","sName":"Odd"}],"bSuccess":true,)"
                         R"("sPageTitle":"Gig"})"));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.body, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    // Parsed back, the caption must equal the original, so the escaping loses nothing. Index 1 is
    // the button of page 3, after the one from SetUp.
    EXPECT_EQ(doc.object()[QStringLiteral("aButtons")]
                  .toArray()[1]
                  .toObject()[QStringLiteral("sCaption")]
                  .toString(),
              awkward);
}

TEST_F(WebServerTest, StartingAgainStopsTheOldListenerFirst) {
    WebServerSettings s;
    // The port the running server still holds, not 0: start() can succeed only if the old listener
    // is closed before the new one is opened.
    s.port = port;
    s.token = token;
    s.rootFolder = file(QStringLiteral("Web"));
    ASSERT_TRUE(server.start(s)); // the same port: free again once the old one closed
    EXPECT_EQ(server.port(), port);
    EXPECT_EQ(webtest::get(port, "/").status, 200);
    server.stop();
    EXPECT_FALSE(server.running());
    EXPECT_EQ(server.port(), 0);
    // Status 0, as nobody listens on the port any more and no reply comes.
    EXPECT_EQ(webtest::get(port, "/").status, 0);
}

TEST_F(WebServerTest, RequestsAreAnsweredWhileTheGuiThreadIsBusy) {
    // The GUI thread does not look at its events for a while; the listing
    // comes from the snapshot all the same.
    ThreadClient listing(port, "/CGI/GETDATA.ASP");
    // Sleeps for up to three seconds without handling events. Calling reply() here instead would
    // run the GUI loop and prove nothing, so done() is checked before it.
    for (int i = 0; i < 300 && !listing.done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(listing.done()) << "answered without the GUI thread";
    const Reply r = listing.reply();
    EXPECT_EQ(r.status, 200);
    EXPECT_FALSE(isOn(r.body, "1", "1"));
}

TEST_F(WebServerTest, APressIsMadeOnTheGuiThreadAndItsReplyHoldsTheStatesAfterIt) {
    ThreadClient press(port, "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1");
    // reply() runs the GUI loop, and it is in there that the press is made.
    const Reply r = press.reply();
    ASSERT_EQ(r.status, 200) << r.head.toStdString();
    EXPECT_EQ(presses, QStringList{"1/1"});
    EXPECT_TRUE(isOn(r.body, "1", "1")) << "the reply shows the button on, not its state before";
    // The test does not publish after the press, so the new state can be in this listing only
    // because the server has renewed the snapshot.
    EXPECT_TRUE(isOn(webtest::get(port, "/CGI/GETDATA.ASP", withToken).body, "1", "1"));
}

TEST_F(WebServerTest, APressTheGuiThreadDoesNotTakeInTimeIsRefusedAndNeverMade) {
    // The loop below sleeps until the client is done, for at most three seconds, so a bound of 200
    // ms passes while this thread handles no events.
    server.guiAnswerTimeoutMs = 200;
    restart();
    ThreadClient press(port, "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1");
    // Busy well past the bound.
    for (int i = 0; i < 300 && !press.done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(press.done());
    const Reply r = press.reply();
    EXPECT_EQ(r.status, 503);
    webtest::pump(200); // the hand-over is still queued: it must make nothing now
    EXPECT_TRUE(presses.isEmpty());
    EXPECT_FALSE(isOn(webtest::get(port, "/CGI/GETDATA.ASP", withToken).body, "1", "1"));
    EXPECT_TRUE(readFile(QStringLiteral("app.log")).contains("busy"));
}

// The GUI thread held in a nested event loop, as a modal box holds it.
TEST_F(WebServerTest, APressWhoseHandlerHoldsTheGuiThreadIsAnswered503WithinTheBound) {
    server.guiAnswerTimeoutMs = 200;
    restart();
    // Declared ahead of the handler, which captures it by reference. The handler runs only once
    // reply() pumps events, and by then press has been assigned.
    std::unique_ptr<ThreadClient> press;
    bool answeredWhileHeld = false;
    server.buttonPressed = [&](const QString& page, const QString& button, const QString&) {
        presses.append(page + QLatin1Char('/') + button);
        // Holds the handler for up to 1.5 seconds, well past the 200 ms bound, while events still
        // run. It ends early once the client has its reply, which is what answeredWhileHeld
        // records.
        for (int i = 0; i < 150 && !press->done(); ++i)
            webtest::pump(10);
        answeredWhileHeld = press->done();
        return WebResult{};
    };
    press = std::make_unique<ThreadClient>(port, "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1");
    const Reply r = press->reply();
    EXPECT_TRUE(answeredWhileHeld) << "no reply while the handler ran";
    EXPECT_EQ(r.status, 503);
    EXPECT_EQ(presses, QStringList{"1/1"}) << "the press was taken and runs to its end";
    // The server thread's line reaches app.log through a call queued to this
    // thread after the reply went out.
    const auto logged = [&] {
        return readFile(QStringLiteral("app.log")).contains("did not finish a request in time");
    };
    // Polls for up to two seconds, since the moment the queued line arrives is not fixed.
    for (int i = 0; i < 200 && !logged(); ++i)
        webtest::pump(10);
    EXPECT_TRUE(logged());
    // The handler's late end writes nothing to a client that has its reply.
    webtest::pump(100);
    EXPECT_TRUE(server.running());
}

// Many clients at once: each gets a reply, the ones over the count a 503
// that says when to come back, and the log counts those.
TEST_F(WebServerTest, ClientsOverTheCountAreAnswered503WithRetryAfterAndCounted) {
    // Has to be well above maxClients, or nobody is turned away and the ASSERT_GT below fails.
    constexpr int crowd = 64;
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    for (int i = 0; i < crowd; ++i) {
        clients.push_back(std::make_unique<QTcpSocket>());
        clients.back()->connectToHost(QStringLiteral("127.0.0.1"), port);
        // The connection need not be up yet: the socket keeps the bytes and sends them once
        // connected. Not waiting here is what makes the clients arrive together.
        clients.back()->write("GET /CGI/HELLO.ASP HTTP/1.1\r\nHost: 127.0.0.1\r\n" + withToken + "\r\n");
    }
    std::vector<QByteArray> got(crowd);
    QElapsedTimer t;
    t.start();
    // One thread serves all the sockets: each turn collects what has come in and goes on while at
    // least one is not yet disconnected, for five seconds at most.
    for (bool open = true; open && t.elapsed() < 5000;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        open = false;
        for (int i = 0; i < crowd; ++i) {
            got[size_t(i)] += clients[size_t(i)]->readAll();
            open = open || clients[size_t(i)]->state() != QAbstractSocket::UnconnectedState;
        }
    }
    int ok = 0, turnedAway = 0;
    for (int i = 0; i < crowd; ++i) {
        SCOPED_TRACE(i);
        const QByteArray& reply = got[size_t(i)];
        if (reply.startsWith("HTTP/1.1 200")) {
            ++ok;
        } else {
            ASSERT_TRUE(reply.startsWith("HTTP/1.1 503")) << "closed with " << reply.toStdString();
            EXPECT_TRUE(reply.contains("\r\nRetry-After: 1\r\n"));
            ++turnedAway;
        }
    }
    EXPECT_GE(ok, server.maxClients) << "the clients within the count are served";
    ASSERT_GT(turnedAway, 0) << "the crowd never went over the count";
    webtest::pump(100); // the server thread's log lines reach the GUI thread
    platform::ManualTime::advance(WebServer::refusalLogIntervalMs);
    QList<QByteArray> lines = logLines(readFile(QStringLiteral("app.log")));
    // The first refusal is logged at once and the rest are summed up when the interval ends. With
    // 5 turned away there are two lines, the second saying 4; with 1 there is no remainder and so
    // no second line.
    ASSERT_EQ(lines.size(), turnedAway == 1 ? 1 : 2) << readFile(QStringLiteral("app.log")).toStdString();
    EXPECT_TRUE(lines[0].contains("Web remote: a request over the client limit was answered 503"));
    if (turnedAway > 1) {
        EXPECT_TRUE(lines[1].contains("Web remote: refused " + QByteArray::number(turnedAway - 1) +
                                      " requests over the client limit in the last minute"))
            << lines[1].toStdString();
    }
    EXPECT_EQ(webtest::get(port, "/CGI/HELLO.ASP", withToken).status, 200);
}

// The reply of a press is the listing once the tick after the press has run
// (a button stopped by the press goes off there), and no later than its bound.
TEST_F(WebServerTest, APressIsAnsweredAfterTheNextTickOrAtItsBound) {
    server.tickAnswerTimeoutMs = 300;
    restart();
    std::vector<std::function<void()>> queued;
    bool tickRunning = true;
    // Stands in for the console's tick. Returning true promises that the callback will be called
    // at the next tick; false says that no tick is coming, and the server then answers without
    // waiting for one.
    server.afterNextTick = [&](std::function<void()> then) {
        if (!tickRunning) return false;
        queued.push_back(std::move(then));
        return true;
    };
    // Refers to the button inside the model, so changes to b are changes to the model, but
    // listings show them only after the next publish.
    WebButton& b = *server.model().page(QStringLiteral("1"))->button(QStringLiteral("1"));
    b.isOn = true;
    server.publishModel();
    // The press stops the button; the tick after it turns it off.
    server.buttonPressed = [&](const QString&, const QString&, const QString&) { return WebResult{}; };
    const auto tick = [&] {
        b.isOn = false;
        // The list is emptied before the callbacks run, so one that queued another would add to a
        // fresh list and not to the one being walked.
        for (auto& then : std::exchange(queued, {}))
            then();
    };
    {
        SCOPED_TRACE("the tick comes");
        ThreadClient press(port, "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1");
        for (int i = 0; i < 300 && queued.empty(); ++i)
            webtest::pump(10);
        ASSERT_EQ(queued.size(), 1u);
        // Well under the bound of 300 ms, so a client still waiting now is waiting for the tick
        // and a finished one was answered too soon.
        webtest::pump(100);
        EXPECT_FALSE(press.done()) << "answered before the tick";
        tick();
        const Reply r = press.reply();
        ASSERT_EQ(r.status, 200);
        EXPECT_FALSE(isOn(r.body, "1", "1"));
    }
    b.isOn = true;
    server.publishModel();
    {
        SCOPED_TRACE("no tick in time");
        ThreadClient press(port, "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1");
        const Reply r = press.reply();
        ASSERT_EQ(r.status, 200);
        EXPECT_TRUE(isOn(r.body, "1", "1")) << "the state right after the press";
        tick(); // late: changes the listing, writes to no client
        // The test does not publish after the tick, so the button shows as off because the late
        // callback renewed the snapshot.
        EXPECT_FALSE(isOn(webtest::get(port, "/CGI/GETDATA.ASP", withToken).body, "1", "1"));
    }
    {
        SCOPED_TRACE("the tick is stopped");
        tickRunning = false;
        // Not published here: that the reply shows the button on means the press itself brought
        // the snapshot up to date.
        b.isOn = true;
        ThreadClient press(port, "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1");
        const Reply r = press.reply();
        ASSERT_EQ(r.status, 200);
        // tick() emptied the list in the block before, so this shows that nothing was queued for
        // the press.
        EXPECT_TRUE(queued.empty());
        EXPECT_TRUE(isOn(r.body, "1", "1"));
    }
}

TEST_F(WebServerTest, TheListingIsTheSnapshotTheGuiThreadLastPublished) {
    // Changes the model alone; the snapshot still holds the state published in SetUp, where the
    // button is off.
    server.model().page(QStringLiteral("1"))->button(QStringLiteral("1"))->isOn = true;
    EXPECT_FALSE(isOn(webtest::get(port, "/CGI/GETDATA.ASP", withToken).body, "1", "1"))
        << "a change not published yet";
    server.publishModel();
    EXPECT_TRUE(isOn(webtest::get(port, "/CGI/GETDATA.ASP", withToken).body, "1", "1"));
    // A restart keeps what the model holds.
    restart();
    EXPECT_TRUE(isOn(webtest::get(port, "/CGI/GETDATA.ASP", withToken).body, "1", "1"));
}

} // namespace
