// The update check against an HTTPS server on loopback made here, reached
// from the top bar's Help menu as the program starts it.
#include "shell/UpdateCheck.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "shell/InstallSeams.h"
#include "shell/frmTop.h"
#include "support/LoopbackHttps.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <sodium.h>

namespace {

using testsupport::LoopbackHttps;

// Drives the update check end to end: each test places a version description, a release file and a
// detached signature on the loopback server, writes the server's address to the settings file,
// queues answers for the dialogs and triggers the Help menu entry. The outcome is read from the
// dialog texts, the window's verified file, the download folder and the server's request log. The
// fixture swaps the program's trusted key for one whose secret half the tests hold, so they can
// sign releases themselves. Answers must be queued before the trigger, because the questions come
// up while the check runs.
struct KeyPair {
    QByteArray pk{32, '\0'}, sk{64, '\0'};
    KeyPair() {
        // sodium_init returns 0 the first time, 1 when the library is already initialised and a
        // negative number on failure, so a second KeyPair in the same process passes too.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(pk.data()),
                            reinterpret_cast<unsigned char*>(sk.data()));
    }
    QByteArray sign(const QByteArray& m) const {
        QByteArray sig(64, '\0');
        // The length output may be null because a detached signature has the fixed size of 64
        // bytes, which sig already has.
        crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(m.constData()), m.size(),
                             reinterpret_cast<const unsigned char*>(sk.constData()));
        return sig;
    }
};

// Matches the whole caption exactly and returns null when no action carries it, so callers check
// the result before they trigger it.
QAction* entry(QMenu* menu, const QString& caption) {
    for (QAction* a : menu->actions())
        if (a->text() == caption) return a;
    return nullptr;
}

class UpdateCheckTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ZLC1::initialiseForStartup();
        installAllSeams();
        shell::openConsoleWindows();
        // The key is saved before it is overwritten: trustedKey() hands out the program's own
        // variable, and TearDown puts the old value back for whatever runs next in this process.
        keyBefore = updatecheck::trustedKey();
        updatecheck::trustedKey() = release.pk;
        ASSERT_TRUE(https.server.isListening());
    }
    void TearDown() override {
        // The update window is a shared instance that outlives the fixture, so a transfer left
        // over from a test that stopped early is cancelled before the key and the folder go.
        frmAutoUpdate::instance().cancel();
        updatecheck::trustedKey() = keyBefore;
        Main::releaseInstanceLock();
        ProgramFolderTest::TearDown();
    }
    // The version must have three parts separated by dots, since v[0] to v[2] are read unchecked:
    // "9.0.0" becomes theMajor=9, theMinor=0, theRev=0. Body and signature are stored as given, so
    // a test can pair a release with a signature that does not fit it.
    void offer(const char* version, const QByteArray& body, const QByteArray& signature) {
        const QStringList v = QString::fromLatin1(version).split(QLatin1Char('.'));
        https.files[QStringLiteral("/corvanta/currentVersion.ini")] =
            QStringLiteral(
                "[CurrentVersion]\ntheMajor=%1\ntheMinor=%2\ntheRev=%3\ntheDownloadPath=%4/rel/c.tar.gz\n")
                .arg(v[0], v[1], v[2], https.base())
                .toUtf8();
        https.files[QStringLiteral("/rel/c.tar.gz")] = body;
        https.files[QStringLiteral("/rel/c.tar.gz.sig")] = signature;
    }
    void setAddress(const QString& a) {
        miscGlobalFunctions::writeIniValue(miscGlobalFunctions::settingsFile(), QStringLiteral("Update"),
                                           QStringLiteral("Address"), a);
    }
    void checkFromTheHelpMenu() {
        QAction* check = entry(frmTop::instance().clkHelp, QStringLiteral("Check For Update"));
        ASSERT_NE(check, nullptr);
        ASSERT_TRUE(check->isEnabled());
        check->trigger();
        // The trigger can return while the transfer is still running. This wait keeps the event
        // loop turning, which lets client and server exchange their data, and ends as soon as
        // nothing is downloading.
        QTRY_VERIFY_WITH_TIMEOUT(!frmAutoUpdate::instance().downloading(), 20000);
    }
    LoopbackHttps https;
    // GoogleTest builds a new fixture for each test, so every test gets its own key pair and a
    // signature from one test means nothing in another.
    KeyPair release;
    QByteArray keyBefore;
    // The test's certificate authority is trusted like the system's.
    testsupport::TrustLoopbackCertificate trust;
};

} // namespace

TEST_F(UpdateCheckTest, VersionsCompareMajorThenMinorThenRevision) {
    struct Case {
        updatecheck::Version server;
        bool newer;
    };
    const updatecheck::Version running{2, 5, 0};
    // The first part that differs decides: 2.4.9 is older than 2.5.0 despite its higher revision,
    // and 1.9.9 is older despite its higher minor. An equal version does not count as newer.
    for (const Case& c : {Case{{2, 5, 0}, false}, Case{{2, 4, 9}, false}, Case{{2, 5, 1}, true},
                          Case{{3, 0, 0}, true}, Case{{2, 6, 0}, true}, Case{{1, 9, 9}, false}})
        EXPECT_EQ(updatecheck::isNewer(c.server, running), c.newer) << qPrintable(c.server.text());
}

TEST_F(UpdateCheckTest, ACorrectlySignedUpdateIsKeptButNotRun) {
    const QByteArray body("#!/bin/sh\necho this must never run\n");
    offer("9.0.0", body, release.sign(body));
    setAddress(https.base());
    dialogs().answer(platform::vbYes);
    checkFromTheHelpMenu();
    const QString kept = frmAutoUpdate::instance().verifiedFile();
    ASSERT_FALSE(kept.isEmpty()) << qPrintable(dialogs().texts().join(QStringLiteral(" | ")));
    EXPECT_TRUE(kept.startsWith(updatecheck::privateFolder()));
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), body);
    // Masking with the three execute bits leaves an empty set only if neither owner, group nor
    // others may run the kept file.
    EXPECT_EQ(QFileInfo(kept).permissions() &
                  (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    EXPECT_TRUE(dialogs().texts().back().contains(QStringLiteral("package manager")));
    EXPECT_FALSE(Main::programEnded);
    frmAutoUpdate& window = frmAutoUpdate::instance();
    window.show();
    ASSERT_TRUE(window.grab().save(testsupport::screenshotFolder() + QStringLiteral("/auto_update.png")));
    window.hide();
}

TEST_F(UpdateCheckTest, ABadSignatureDeletesTheDownload) {
    const QByteArray body("release bytes");
    const KeyPair stranger;
    // Three ways to fail: a well-formed signature by another key, the right key over different
    // bytes, and data that is not 64 bytes long.
    for (const QByteArray& sig : {stranger.sign(body), release.sign("other bytes"), QByteArray("short")}) {
        offer("9.0.0", body, sig);
        setAddress(https.base());
        dialogs().answer(platform::vbYes);
        checkFromTheHelpMenu();
        EXPECT_TRUE(frmAutoUpdate::instance().verifiedFile().isEmpty());
        EXPECT_TRUE(dialogs().texts().back().contains(QStringLiteral("failed the signature check")));
        // The trailing wildcard also catches names such as c.tar.gz.part and c.tar.gz.sig, so no
        // side file may stay behind either.
        EXPECT_TRUE(QDir(updatecheck::privateFolder()).entryList({QStringLiteral("c.tar.gz*")}).isEmpty());
    }
}

TEST_F(UpdateCheckTest, PlainHttpAndAnEmptyAddressAreNotUsed) {
    offer("9.0.0", "x", release.sign("x"));
    setAddress(https.base("http"));
    dialogs().answer(platform::vbOK);
    checkFromTheHelpMenu();
    EXPECT_TRUE(dialogs().texts().back().contains(QStringLiteral("only over HTTPS")));
    // The refusal comes before any connection: the server has seen no request at all.
    EXPECT_TRUE(https.requests.empty());

    // An https description that points the download at http is refused too.
    https.files[QStringLiteral("/corvanta/currentVersion.ini")] =
        QStringLiteral("[CurrentVersion]\ntheMajor=9\ntheDownloadPath=%1/rel/c.tar.gz\n")
            .arg(https.base("http"))
            .toUtf8();
    setAddress(https.base());
    dialogs().answer(platform::vbYes).answer(platform::vbOK);
    checkFromTheHelpMenu();
    EXPECT_TRUE(dialogs().texts().back().contains(QStringLiteral("only over HTTPS")));
    // The first part of the test made no request, so the whole log is this one fetch of the
    // description; neither the release nor its signature was asked for.
    EXPECT_EQ(https.requestedPaths(), QStringList{QStringLiteral("/corvanta/currentVersion.ini")});

    setAddress(QString());
    dialogs().answer(platform::vbOK);
    checkFromTheHelpMenu();
    EXPECT_TRUE(dialogs().texts().back().contains(QStringLiteral("no update address")));
}

TEST_F(UpdateCheckTest, TheRunningVersionNeedsNoUpdate) {
    offer("2.1.5", "x", release.sign("x"));
    setAddress(https.base());
    dialogs().answer(platform::vbOK);
    checkFromTheHelpMenu();
    EXPECT_EQ(dialogs().texts().back(),
              QStringLiteral("No Update Needed! You have the latest Version: 2.1.5 Server Version: 2.1.5."));
    // Silent: nothing is said.
    const int said = int(dialogs().texts().size());
    updatecheck::checkForUpdate(true);
    EXPECT_EQ(int(dialogs().texts().size()), said);
}

TEST_F(UpdateCheckTest, AServerWhoseCertificateIsNotTrustedIsNotAsked) {
    offer("9.0.0", "x", release.sign("x"));
    setAddress(https.base());
    // This puts back the TLS defaults from before the test's authority was added, so the same
    // server now presents a certificate the client cannot verify.
    QSslConfiguration::setDefaultConfiguration(trust.before());
    dialogs().answer(platform::vbOK);
    checkFromTheHelpMenu();
    EXPECT_EQ(dialogs().texts().back(), QStringLiteral(" Could not get internet connection."));
}

namespace {

// The files of the private download folder.
QStringList downloads() {
    return QDir(updatecheck::privateFolder()).entryList(QDir::Files);
}

} // namespace

TEST_F(UpdateCheckTest, CancelAtEveryStageLeavesTheConsoleRunningAndNoPartFile) {
    const QByteArray body(200000, 'r');
    frmAutoUpdate& window = frmAutoUpdate::instance();
    struct Stage {
        const char* what;
        QString path;    // cancelled when this is asked for
        qsizetype stall; // -1: answered whole
        bool asked;      // the download question comes first
    };
    const Stage stages[] = {
        {"description", QStringLiteral("/corvanta/currentVersion.ini"), -1, false},
        {"before the release's first byte", QStringLiteral("/rel/c.tar.gz"), -1, true},
        {"while the release arrives", QStringLiteral("/rel/c.tar.gz"), 50000, true},
        {"signature", QStringLiteral("/rel/c.tar.gz.sig"), -1, true},
    };
    for (const Stage& st : stages) {
        SCOPED_TRACE(st.what);
        offer("9.0.0", body, release.sign(body));
        setAddress(https.base());
        https.stallAfter.clear();
        // With a stall of 50000 the server stops after a quarter of the 200000 bytes, which holds
        // the transfer open in the middle.
        if (st.stall >= 0) https.stallAfter[st.path] = st.stall;
        // Cancels from inside the server's handling of the request, before the answer goes out.
        // The stalled stage is left alone here and is cancelled further down, once part of the
        // file has arrived.
        https.onRequest = [&](const testsupport::LoopbackHttps::Request& r) {
            if (r.path != st.path || st.stall >= 0) return;
            if (window.isVisible())
                window.cmdCancel->click();
            else
                window.cancel(); // the description is fetched before the window shows
        };
        if (st.asked) dialogs().answer(platform::vbYes);
        const int said = int(dialogs().texts().size());
        // checkFromTheHelpMenu is not used because it waits for the download to end, and the
        // stalled stage ends only by the cancel below.
        QAction* check = entry(frmTop::instance().clkHelp, QStringLiteral("Check For Update"));
        ASSERT_NE(check, nullptr);
        check->trigger();
        if (st.stall >= 0) {
            QTRY_VERIFY_WITH_TIMEOUT(window.lblStatus->text().contains(QStringLiteral("megabytes")), 20000);
            EXPECT_TRUE(downloads().contains(QStringLiteral("c.tar.gz.part")));
            window.grab().save(testsupport::screenshotFolder() + QStringLiteral("/auto_update_progress.png"));
            window.cmdCancel->click();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!window.downloading(), 20000);
        QTest::qWait(300); // late answers of the server find nothing to act on
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(window.verifiedFile().isEmpty());
        EXPECT_EQ(downloads().filter(QStringLiteral("c.tar.gz")), QStringList());
        // Cancelling adds no message: the count grows by one for the download question, and not at
        // all when the description fetch is cancelled.
        EXPECT_EQ(int(dialogs().texts().size()), said + (st.asked ? 1 : 0))
            << qPrintable(dialogs().texts().join(QStringLiteral(" | ")));
        EXPECT_FALSE(Main::programEnded);
    }
    // The handler refers to locals of this test while the server belongs to the fixture, and left
    // in place it would cancel the final download at the signature.
    https.onRequest = nullptr;
    https.stallAfter.clear();
    // The console downloads again after all of it.
    dialogs().answer(platform::vbYes);
    checkFromTheHelpMenu();
    EXPECT_FALSE(window.verifiedFile().isEmpty())
        << qPrintable(dialogs().texts().join(QStringLiteral(" | ")));
}

TEST_F(UpdateCheckTest, ADownloadTooLargeOrStalledIsGivenUpAndNothingIsKept) {
    frmAutoUpdate& window = frmAutoUpdate::instance();
    // The limit sits on the shared window, so it is saved here and restored after the loop.
    const qint64 limitBefore = window.maxDownloadBytes;
    window.maxDownloadBytes = 100000;
    const QByteArray big(150000, 'b');
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "with its length announced" : "without a length");
        // Without an announced length the excess shows only as bytes arrive, so both runs together
        // cover the early check and the running count.
        https.announceLength = announced;
        offer("9.0.0", big, release.sign(big));
        setAddress(https.base());
        dialogs().answer(platform::vbYes);
        checkFromTheHelpMenu();
        EXPECT_TRUE(dialogs().texts().back().contains(QStringLiteral("larger than")))
            << qPrintable(dialogs().texts().back());
        EXPECT_TRUE(window.verifiedFile().isEmpty());
        EXPECT_EQ(downloads().filter(QStringLiteral("c.tar.gz")), QStringList());
    }
    https.announceLength = true;
    window.maxDownloadBytes = limitBefore;

    // A transfer that stops sending is given up when its time is out.
    const QByteArray body(20000, 's');
    offer("9.0.0", body, release.sign(body));
    // A quarter of the 20000 bytes arrives, then silence.
    https.stallAfter[QStringLiteral("/rel/c.tar.gz")] = 5000;
    dialogs().answer(platform::vbYes);
    QAction* check = entry(frmTop::instance().clkHelp, QStringLiteral("Check For Update"));
    check->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(window.lblStatus->text().contains(QStringLiteral("megabytes")), 20000);
    // The clock moves by hand, so the limit is tested exactly: one millisecond short of it the
    // transfer still runs, and the next millisecond ends it.
    platform::ManualTime::advance(updatecheck::stallTimeoutMs - 1);
    EXPECT_TRUE(window.downloading());
    platform::ManualTime::advance(1);
    EXPECT_FALSE(window.downloading());
    EXPECT_TRUE(dialogs().texts().back().contains(QStringLiteral("nothing arrived for 30 seconds")))
        << qPrintable(dialogs().texts().back());
    EXPECT_EQ(downloads().filter(QStringLiteral("c.tar.gz")), QStringList());
    EXPECT_FALSE(window.isVisible());
    https.stallAfter.clear();
}
