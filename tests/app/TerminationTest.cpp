// The console started as a process on a data folder with a show whose
// button is running, and ended from outside as a system shutdown (SIGTERM)
// or Ctrl+C (SIGINT) ends it: it runs its own shutdown and exits normally,
// the next start finds the running button in shortcutsStatus.ini, the show's
// file is untouched and the wire carried the show's look to the end. Where
// the test may, it runs in a network namespace of its own, so that its
// Art-Net port meets no other program's.
#include "core/ShowFile.h"
#include "core/ShowIO.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "shell/InstallSeams.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"
#include "support/TwoStepSequence.h"
#include "support/UnwritableFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLockFile>
#include <QNetworkDatagram>
#include <QProcess>
#include <QThread>
#include <QUdpSocket>
#include <functional>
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
    void start() { start(console, folder()); }
    void start(QProcess& process, const QString& data) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        // Whatever the console might keep of the user's own lands in the test's folder.
        env.insert(QStringLiteral("HOME"), file(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), file(QStringLiteral("home/config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), file(QStringLiteral("home/data")));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(CORVANTA_PROGRAM), {QStringLiteral("--data"), data});
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    // Waits (bounded) until the condition holds while the console runs.
    bool waitUntil(const std::function<bool()>& condition, int ms = 60000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && console.state() == QProcess::Running) {
            if (condition()) return true;
            console.waitForReadyRead(20);
        }
        return condition();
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

// A request to end that comes while the console is still starting (laying
// out its folder, building its windows, asking for a show that is missing)
// ends the start at once and cleanly: a normal exit, the lock given back and
// the show's file untouched.
TEST_F(TerminationTest, ARequestDuringTheStartEndsItCleanly) {
    struct Case {
        const char* name;
        const char* data; // below the test's folder
        const char* missingShow;
        int after; // ms after the start has got that far
    } cases[] = {
        {"while the data folder is laid out", "fresh1", nullptr, 0},
        {"while the console's windows are made", "fresh2", nullptr, 400},
        {"while the start asks for a missing show", "", "Gone.ZCF", 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString data = QLatin1String(c.data).isEmpty() ? folder() : file(QLatin1String(c.data));
        if (c.missingShow) ini(QStringLiteral("zlc.ini"), "StartupConfig", "File", c.missingShow);
        QFile::remove(data + QStringLiteral("/app.log"));
        start(console, data);
        // The folder is there once main() lays it out; the lock once the
        // console window's load has begun.
        const QString sign = data + (c.missingShow ? QStringLiteral("/corvanta.lock") : QString());
        ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(sign); })) << output();
        QThread::msleep(c.after);
        ASSERT_EQ(console.state(), QProcess::Running) << output();
        ASSERT_EQ(::kill(console.processId(), SIGTERM), 0);
        ASSERT_TRUE(waitForTheEnd()) << output();
        EXPECT_EQ(console.exitStatus(), QProcess::NormalExit) << output();
        EXPECT_EQ(console.exitCode(), 0) << output();
        EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/corvanta.lock"))) << "the lock is given back";
        EXPECT_EQ(readFile(QStringLiteral("Configurations/Gig.ZCF")), showFile);
        QFile log(data + QStringLiteral("/app.log"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_TRUE(log.readAll().contains("asked to end (SIGTERM)"));
    }
}

// A second console on the same folder is refused while the first runs, and
// a request to end it while its refusal is on screen ends it alone.
TEST_F(TerminationTest, ASecondConsoleIsRefusedAndEndsOnRequestWhileItSaysSo) {
    start();
    ASSERT_TRUE(!listening || waitForTheShow()) << output();
    QLockFile lock(file(QStringLiteral("corvanta.lock")));
    qint64 holder = 0;
    QString host, program;
    ASSERT_TRUE(lock.getLockInfo(&holder, &host, &program));
    EXPECT_EQ(holder, console.processId());

    QProcess second;
    start(second, folder());
    // Its refusal is a box that waits for OK.
    EXPECT_FALSE(second.waitForFinished(3000)) << second.readAll().toStdString();
    ASSERT_EQ(::kill(second.processId(), SIGTERM), 0);
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // The first still runs and still holds the folder.
    EXPECT_EQ(console.state(), QProcess::Running);
    ASSERT_TRUE(lock.getLockInfo(&holder, &host, &program));
    EXPECT_EQ(holder, console.processId());

    ASSERT_EQ(::kill(console.processId(), SIGTERM), 0);
    ASSERT_TRUE(waitForTheEnd()) << output();
    EXPECT_EQ(console.exitCode(), 0) << output();
}

// Unsaved work is in the backup folder before a second request can end the
// process, however soon after the first it comes.
TEST_F(TerminationTest, ASecondRequestRightAfterTheFirstLosesNoUnsavedWork) {
    ASSERT_TRUE(listening) << "127.0.0.1:6454 is taken by another program";
    struct Case {
        const char* name;
        int gapMs; // -1: both while the console cannot run
    } cases[] = {{"at the same moment", -1}, {"5 ms later", 5}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A first start on a new folder: a new show, not saved yet.
        const QString data = file(QStringLiteral("new%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(data));
        for (auto [key, value] : {std::pair{"Enabled", "True"}, std::pair{"NetworkCard", "127.0.0.2"}})
            miscGlobalFunctions::writeIniValue(data + QStringLiteral("/zlc.ini"), QStringLiteral("ArtNet"),
                                               QLatin1String(key), QLatin1String(value));
        frames.clear();
        start(console, data);
        ASSERT_TRUE(waitUntil([&] {
            wire.waitForReadyRead(20);
            readWire();
            return !frames.empty();
        })) << output();
        QThread::msleep(500); // the start has ended
        const qint64 pid = console.processId();
        if (c.gapMs < 0) {
            ASSERT_EQ(::kill(pid, SIGSTOP), 0);
            ASSERT_EQ(::kill(pid, SIGTERM), 0);
            ASSERT_EQ(::kill(pid, SIGTERM), 0);
            ASSERT_EQ(::kill(pid, SIGCONT), 0);
        } else {
            ASSERT_EQ(::kill(pid, SIGTERM), 0);
            QThread::msleep(c.gapMs);
            ::kill(pid, SIGTERM);
        }
        ASSERT_TRUE(waitForTheEnd()) << output();
        EXPECT_EQ(console.exitStatus(), QProcess::NormalExit) << output();
        EXPECT_TRUE(console.exitCode() == 128 + SIGTERM || console.exitCode() == 0) << console.exitCode();
        const QDir kept(data + QStringLiteral("/Backup/newConfiguration/Configurations"));
        const QStringList shows = kept.entryList({QStringLiteral("*unsaved*.ZCF")}, QDir::Files);
        ASSERT_EQ(shows.size(), 1) << output();
        QFile show(kept.filePath(shows[0]));
        ASSERT_TRUE(show.open(QIODevice::ReadOnly));
        EXPECT_NO_THROW(showfile::read(show.readAll())) << "a whole show";
    }
}

// A data folder that cannot be written: the operator is told which and why,
// on stderr and in a box on screen, and the program ends with a failure
// status once the box is gone.
TEST_F(TerminationTest, AnUnwritableDataFolderIsNamedBeforeTheProgramEnds) {
    const QString data = file(QStringLiteral("readonly"));
    testsupport::UnwritableFolder disk(data, testsupport::UnwritableFolder::ReadOnly);
    if (!disk.notMade().isEmpty()) GTEST_SKIP() << disk.notMade().toStdString();
    start(console, data);
    QByteArray said;
    const QByteArray expected =
        QStringLiteral("corvanta: CorvantaDMX cannot write to its data folder %1: %2.")
            .arg(data, disk.expectedCause())
            .toLocal8Bit();
    ASSERT_TRUE(waitUntil([&] {
        said += console.readAll();
        return said.contains(expected);
    })) << said.toStdString();
    // The same words wait on screen for the operator.
    EXPECT_FALSE(console.waitForFinished(1500)) << said.toStdString();
    ASSERT_EQ(::kill(console.processId(), SIGTERM), 0);
    ASSERT_TRUE(console.waitForFinished(30000));
    EXPECT_EQ(console.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(console.exitCode(), 0);
}
