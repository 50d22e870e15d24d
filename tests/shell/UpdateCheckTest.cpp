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
#include <QMenu>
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

struct KeyPair {
    QByteArray pk{32, '\0'}, sk{64, '\0'};
    KeyPair() {
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(pk.data()),
                            reinterpret_cast<unsigned char*>(sk.data()));
    }
    QByteArray sign(const QByteArray& m) const {
        QByteArray sig(64, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(m.constData()), m.size(),
                             reinterpret_cast<const unsigned char*>(sk.constData()));
        return sig;
    }
};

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
        keyBefore = updatecheck::trustedKey();
        updatecheck::trustedKey() = release.pk;
        ASSERT_TRUE(https.server.isListening());
    }
    void TearDown() override {
        frmAutoUpdate::instance().cancel();
        updatecheck::trustedKey() = keyBefore;
        Main::releaseInstanceLock();
        ProgramFolderTest::TearDown();
    }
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
        QTRY_VERIFY_WITH_TIMEOUT(!frmAutoUpdate::instance().downloading(), 20000);
    }
    LoopbackHttps https;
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
    for (const Case& c : {Case{{2, 5, 0}, false}, Case{{2, 4, 9}, false}, Case{{2, 5, 1}, true},
                          Case{{3, 0, 0}, true}, Case{{2, 6, 0}, true}, Case{{1, 9, 9}, false}})
        EXPECT_EQ(updatecheck::isNewer(c.server, running), c.newer) << qPrintable(c.server.text());
}

TEST_F(UpdateCheckTest, ACorrectlySignedUpdateIsKeptButNotRun) {
    const QByteArray body("#!/bin/sh\necho this must never run\n");
    offer("9.0.0", body, release.sign(body));
    setAddress(https.base());
    dialogs().answer(platform::vbYes).answer(platform::vbOK);
    checkFromTheHelpMenu();
    const QString kept = frmAutoUpdate::instance().verifiedFile();
    ASSERT_FALSE(kept.isEmpty()) << qPrintable(dialogs().texts().join(QStringLiteral(" | ")));
    EXPECT_TRUE(kept.startsWith(updatecheck::privateFolder()));
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), body);
    EXPECT_EQ(QFileInfo(kept).permissions() &
                  (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    EXPECT_TRUE(dialogs().texts().back().contains(QStringLiteral("package manager")));
    EXPECT_FALSE(Main::programEnded);
    frmAutoUpdate& window = frmAutoUpdate::instance();
    window.show();
    ASSERT_TRUE(
        window.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/auto_update.png")));
    window.hide();
}

TEST_F(UpdateCheckTest, ABadSignatureDeletesTheDownload) {
    const QByteArray body("release bytes");
    const KeyPair stranger;
    for (const QByteArray& sig : {stranger.sign(body), release.sign("other bytes"), QByteArray("short")}) {
        offer("9.0.0", body, sig);
        setAddress(https.base());
        dialogs().answer(platform::vbYes).answer(platform::vbOK);
        checkFromTheHelpMenu();
        EXPECT_TRUE(frmAutoUpdate::instance().verifiedFile().isEmpty());
        EXPECT_TRUE(dialogs().texts().back().contains(QStringLiteral("failed the signature check")));
        EXPECT_TRUE(QDir(updatecheck::privateFolder()).entryList({QStringLiteral("c.tar.gz*")}).isEmpty());
    }
}

TEST_F(UpdateCheckTest, PlainHttpAndAnEmptyAddressAreNotUsed) {
    offer("9.0.0", "x", release.sign("x"));
    setAddress(https.base("http"));
    dialogs().answer(platform::vbOK);
    checkFromTheHelpMenu();
    EXPECT_TRUE(dialogs().texts().back().contains(QStringLiteral("only over HTTPS")));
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
    QSslConfiguration::setDefaultConfiguration(trust.before());
    dialogs().answer(platform::vbOK);
    checkFromTheHelpMenu();
    EXPECT_EQ(dialogs().texts().back(), QStringLiteral(" Could not get internet connection."));
}
