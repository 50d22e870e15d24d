// Every test program starts here: a Qt application on the offscreen platform,
// hand-stepped time, and a fresh program folder per test.
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // What a test program and what it starts (a browser, Qt's file dialog,
    // the trash) keep per user lands in a home of the program's own, removed
    // at its end: no test changes a file of the user's. An X display started
    // for a test keeps its authority file where it was.
    const QByteArray realHome = qgetenv("HOME");
    const QString realTemp = QDir::tempPath();
    QTemporaryDir home(realTemp + QStringLiteral("/corvanta-test-home-XXXXXX"));
    if (home.isValid()) {
        if (qEnvironmentVariableIsEmpty("XAUTHORITY") && !realHome.isEmpty() &&
            QFile::exists(QString::fromLocal8Bit(realHome) + QStringLiteral("/.Xauthority")))
            qputenv("XAUTHORITY", realHome + "/.Xauthority");
        const QByteArray at = QFile::encodeName(home.path());
        qputenv("HOME", at);
        qputenv("XDG_CONFIG_HOME", at + "/.config");
        qputenv("XDG_DATA_HOME", at + "/.local/share");
        qputenv("XDG_CACHE_HOME", at + "/.cache");
        QDir().mkpath(home.path() + QStringLiteral("/.local/share"));
        // So is what they leave in the temporary folder, even a process
        // killed on purpose (a browser's lock, a sound client's runtime
        // folder, a test's folders in a copy of this program a test ends):
        // the temporary folder and the runtime folder are the home's too.
        // The screenshots of a failed run stay in the real one.
        // A copy of this program that a test starts keeps the temporary
        // folder it was given, its starter's, which its starter removes:
        // nested further, the paths of its sockets would grow past what a
        // socket's address holds.
        if (qEnvironmentVariableIsEmpty("CORVANTA_TEST_TMPDIR")) {
            qputenv("CORVANTA_TEST_TMPDIR", QFile::encodeName(realTemp));
            QDir().mkpath(home.path() + QStringLiteral("/tmp"));
            qputenv("TMPDIR", at + "/tmp");
        }
        const QString runtime = home.path() + QStringLiteral("/runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    // A test that needs a real display (two X screens) starts this program
    // again with CORVANTA_TEST_QPA=xcb.
    qputenv("QT_QPA_PLATFORM",
            qEnvironmentVariable("CORVANTA_TEST_QPA", QStringLiteral("offscreen")).toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvanta"));
    platform::ManualTime::enable(true);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new testsupport::Environment);
    testsupport::nameScreenshotFolderOnFailure();
    return RUN_ALL_TESTS();
}
