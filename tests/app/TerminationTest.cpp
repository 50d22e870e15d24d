// The console started as a process on a data folder with a show whose
// button is running, and ended from outside as a system shutdown (SIGTERM)
// or Ctrl+C (SIGINT) ends it: it runs its own shutdown and exits normally,
// the next start finds the running button in shortcutsStatus.ini, the show's
// file is untouched and the wire carried the show's look to the end. Where
// the test may, it runs in a network namespace of its own, so that its
// Art-Net port meets no other program's.
#include "core/ShowIO.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "shell/InstallSeams.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"
#include "support/TwoStepSequence.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QProcess>
#include <QUdpSocket>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

namespace {

constexpr quint8 runningLevel = 200; // the button's sequence holds channel 10 there

bool privateNetwork() {
    static const bool made = [] {
        if (::geteuid() != 0 || ::unshare(CLONE_NEWNET) != 0) return false;
        return QProcess::execute(QStringLiteral("ip"), {"link", "set", "lo", "up"}) == 0;
    }();
    return made;
}

class TerminationTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        privateNetwork();
        installAllSeams();
        playbacktest::makeShow(512, 16);
        ZLC1::showName = QStringLiteral("Gig");
        ZLC1::showFileName = QStringLiteral("Gig.ZCF");
        showio::showFilePath().clear(); // an earlier test's folder
        ASSERT_TRUE(showio::saveConfiguration(false, false, false));
        writeFile(QStringLiteral("Sequences/Gig/Songs/Verse.ZSQ"),
                  testsupport::twoSteps(runningLevel, runningLevel, false, 0));
        ini(QStringLiteral("Sequences/Gig/shortcutsStatus.ini"), "Verse", "Songs", "on");
        ini(QStringLiteral("zlc.ini"), "ArtNet", "Enabled", "True");
        // The node binds here and sends to 127.0.0.1, where the test listens.
        ini(QStringLiteral("zlc.ini"), "ArtNet", "NetworkCard", "127.0.0.2");
        QFile::remove(file(QStringLiteral("app.log")));
        showFile = readFile(QStringLiteral("Configurations/Gig.ZCF"));
        ASSERT_FALSE(showFile.isEmpty());
        listening = wire.bind(QHostAddress(QStringLiteral("127.0.0.1")), 6454);
    }
    void TearDown() override {
        if (console.state() != QProcess::NotRunning) {
            console.kill();
            console.waitForFinished(5000);
        }
        ProgramFolderTest::TearDown();
    }
    void ini(const QString& rel, const char* section, const char* key, const char* value) {
        miscGlobalFunctions::writeIniValue(file(rel), QLatin1String(section), QLatin1String(key),
                                           QLatin1String(value));
    }
    QString readIni(const QString& rel, const char* section, const char* key) {
        return miscGlobalFunctions::readIniValue(file(rel), QLatin1String(section), QLatin1String(key),
                                                 QStringLiteral("(none)"));
    }
    void start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        // Whatever the console might keep of the user's own lands in the test's folder.
        env.insert(QStringLiteral("HOME"), file(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), file(QStringLiteral("home/config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), file(QStringLiteral("home/data")));
        console.setProcessEnvironment(env);
        console.setProcessChannelMode(QProcess::MergedChannels);
        console.start(QStringLiteral(CORVANTA_PROGRAM), {QStringLiteral("--data"), folder()});
        ASSERT_TRUE(console.waitForStarted(10000));
    }
    // Channel 10 of universe 0 in each ArtDmx frame that has arrived.
    void readWire() {
        while (wire.hasPendingDatagrams()) {
            const QByteArray d = wire.receiveDatagram().data();
            if (d.size() < 18 + 512 || !d.startsWith(QByteArrayLiteral("Art-Net\0")) || d[8] != 0x00 ||
                d[9] != 0x50 || d[14] != 0 || d[15] != 0)
                continue;
            frames.push_back(quint8(d[18 + 9]));
        }
    }
    // Waits (bounded) until the restored button's level is on the wire.
    bool waitForTheShow() {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000 && console.state() == QProcess::Running) {
            wire.waitForReadyRead(100);
            readWire();
            if (!frames.empty() && frames.back() == runningLevel) return true;
        }
        return false;
    }
    bool waitForTheEnd() {
        const bool ended = console.waitForFinished(30000);
        wire.waitForReadyRead(200);
        readWire();
        return ended;
    }
    std::string output() {
        return console.readAll().toStdString() + "\napp.log:\n" +
               readFile(QStringLiteral("app.log")).toStdString() +
               "\nframes seen: " + std::to_string(frames.size()) +
               (frames.empty() ? std::string() : ", the last at " + std::to_string(frames.back())) +
               "\nstatus:\n" + readFile(QStringLiteral("Sequences/Gig/shortcutsStatus.ini")).toStdString();
    }

    QProcess console;
    QUdpSocket wire;
    bool listening = false;
    std::vector<quint8> frames;
    QByteArray showFile;
};

} // namespace

TEST_F(TerminationTest, ASystemShutdownOrCtrlCRunsTheConsolesOwnShutdown) {
    ASSERT_TRUE(listening) << "127.0.0.1:6454 is taken by another program";
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        QFile::remove(file(QStringLiteral("zlc.ini.bad")));
        ini(QStringLiteral("zlc.ini"), "Interface", "On", "unset");
        frames.clear();
        start();
        ASSERT_TRUE(waitForTheShow()) << output();
        const size_t before = frames.size();

        ASSERT_EQ(::kill(console.processId(), sig), 0);
        ASSERT_TRUE(waitForTheEnd()) << output();
        EXPECT_EQ(console.exitStatus(), QProcess::NormalExit) << output();
        EXPECT_EQ(console.exitCode(), 0) << output();

        // The shutdown's own record, and the states the next start restores.
        EXPECT_EQ(readIni(QStringLiteral("zlc.ini"), "Interface", "On"), QStringLiteral("0"));
        EXPECT_EQ(readIni(QStringLiteral("Sequences/Gig/shortcutsStatus.ini"), "Verse", "Songs"),
                  QStringLiteral("on"));
        EXPECT_EQ(readIni(QStringLiteral("zlc.ini"), "StartupConfig", "File"), QStringLiteral("Gig.ZCF"));
        EXPECT_EQ(readFile(QStringLiteral("Configurations/Gig.ZCF")), showFile);
        // The console's place is stored in the data folder it was given, not the user's.
        EXPECT_TRUE(QFile::exists(file(QStringLiteral("corvanta.places.ini"))));
        EXPECT_FALSE(QFile::exists(file(QStringLiteral("home/config/corvanta"))));
        const QString log = QString::fromLatin1(readFile(QStringLiteral("app.log")));
        EXPECT_TRUE(log.contains(QStringLiteral("asked to end (") +
                                 QLatin1String(sig == SIGTERM ? "SIGTERM" : "SIGINT")))
            << log.toStdString();
        // Up to the end the wire carried the show's look, never a dark or torn frame.
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.back(), runningLevel);
        for (size_t i = before; i < frames.size(); ++i)
            EXPECT_EQ(frames[i], runningLevel) << "frame " << i;
        // Nothing after the end.
        wire.waitForReadyRead(300);
        EXPECT_FALSE(wire.hasPendingDatagrams());
    }
}

TEST_F(TerminationTest, ASecondRequestWhileTheFirstIsServedEndsAtOnce) {
    start();
    ASSERT_TRUE(!listening || waitForTheShow()) << output();
    // Both arrive before the console can serve the first one.
    const qint64 pid = console.processId();
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    ASSERT_EQ(::kill(pid, SIGINT), 0);
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    ASSERT_TRUE(waitForTheEnd()) << output();
    EXPECT_EQ(console.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(console.exitCode() == 128 + SIGTERM || console.exitCode() == 128 + SIGINT)
        << console.exitCode();
    EXPECT_EQ(readFile(QStringLiteral("Configurations/Gig.ZCF")), showFile);
    EXPECT_EQ(readIni(QStringLiteral("Sequences/Gig/shortcutsStatus.ini"), "Verse", "Songs"),
              QStringLiteral("on"));
}
