// A request to end from outside (SIGTERM, SIGINT, SIGHUP) reaching the
// running console through the signal catcher main() turns on: the console's
// own shutdown runs without a question, and unsaved changes are kept in the
// show's backup folder under names that say so, never over their own files.
#include "core/Main.h"
#include "core/ShowFile.h"
#include "core/ShowIO.h"
#include "core/UserModes.h"
#include "core/ZLC1.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/PlaybackFrame.h"
#include "patch/fixture.h"
#include "platform/DurableFile.h"
#include "platform/IniFile.h"
#include "playback/engine/SequenceFile.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"
#include "support/TwoStepSequence.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// Raises a real signal in the test's own process, where the console's windows are open, and checks
// what the shutdown leaves on disk, in the log and in the console's shared state. SetUp saves a
// show, loads a sequence into playback 1 and keeps the bytes of both files as the baseline.
// deliver() then raises the signal and turns the event loop until the replaced Main::endProgram
// has put the exit code in endedWith. Much of the state belongs to the program rather than the
// fixture, so it has to be set again before each signal and cleared in TearDown.
class TerminationSignalTest : public testsupport::ProgramFolderTest {
  protected:
    // Negative means the program has not been ended yet; deliver() waits on this, so it must be
    // negative again before each signal.
    int endedWith = -1;

    void SetUp() override {
        ProgramFolderTest::SetUp();
        playbacktest::makeShow(512, 16);
        installAllSeams();
        shell::openConsoleWindows();
        fixture::instance().Simulation_timer.setEnabled(false);
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        Main::popupMenu = [](QMenu*) {};
        Main::programEnded = false;
        // Only records the code, so the test process outlives the shutdown and can look at its
        // results. The lambda holds this fixture, which is why TearDown takes it out again.
        Main::endProgram = [this](int code) { endedWith = code; };
        ZLC1::showName = QStringLiteral("Gig");
        ZLC1::showFileName = QStringLiteral("Gig.ZCF");
        Main::instance().userMode = usermodes::programmerUser;
        // Needs the show names set above, and must come before the read below, which takes the
        // baseline from the file it writes.
        ASSERT_TRUE(showio::saveConfiguration(false, false, false));
        showFile = readFile(QStringLiteral("Configurations/Gig.ZCF"));
        // Channel 10 is at 200 in the first step and at 100 in the second; the kept copy is
        // checked for these two levels.
        writeFile(QStringLiteral("Sequences/Gig/Songs/Verse.ZSQ"), testsupport::twoSteps(200, 100, false, 0));
        services::playbackFrame().clkAddPlaybackControl(1, false, true, false);
        services::playbackFrame().loadSequenceInDoc(1, file(QStringLiteral("Sequences/Gig/Songs/Verse.ZSQ")));
        sequenceFile = readFile(QStringLiteral("Sequences/Gig/Songs/Verse.ZSQ"));
        ZLC1::currentPlayback = 1;
    }
    void TearDown() override {
        // Needed here too: a failed ASSERT leaves a test early, and the second test never turns
        // the catching off itself.
        Main::catchTerminationSignals(false);
        Main::endProgram = nullptr;
        Main::instance().userMode.clear();
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &frmPlayBackManager::instance()) w->hide();
        ProgramFolderTest::TearDown();
    }
    // The signal as the system delivers it, then the GUI loop until the
    // shutdown has ended the program (bounded).
    void deliver(int signal) {
        // Must come before the raise: the default action of these signals would end the test
        // process.
        Main::catchTerminationSignals(true);
        ASSERT_EQ(std::raise(signal), 0);
        QElapsedTimer t;
        t.start();
        // If the shutdown never ends the program, the loop gives up after 5 seconds and endedWith
        // stays -1, which fails the caller's check of the exit code.
        while (endedWith < 0 && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // A folder that does not exist gives an empty list, so the cases that keep nothing need no
    // check of their own.
    QStringList backups(const char* sub) const {
        return QDir(file(QStringLiteral("Backup/Gig/") + QLatin1String(sub))).entryList(QDir::Files);
    }
    QByteArray showFile, sequenceFile;
};

} // namespace

TEST_F(TerminationSignalTest, UnsavedChangesAreKeptBesideTheShowNeverOverItsOwnFiles) {
    struct Case {
        const char* name;
        int signal;
        const char* mode;
        bool show, sequence;
        bool keepsShow, keepsSequence;
    };
    // In the first four rows what is kept follows the changed flags; the last row sets both flags
    // and still expects no copy, because of its mode.
    const Case cases[] = {
        {"SIGTERM, a changed show", SIGTERM, "Programmer/User", true, false, true, false},
        {"SIGINT, a new sequence", SIGINT, "Programmer/User", false, true, false, true},
        {"SIGHUP, both", SIGHUP, "Programmer/User", true, true, true, true},
        {"nothing changed", SIGTERM, "Programmer/User", false, false, false, false},
        {"a mode that is never asked to save", SIGTERM, "Playback Only", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy left by the case before would be counted again below.
        QDir(file(QStringLiteral("Backup"))).removeRecursively();
        QFile::remove(file(QStringLiteral("app.log")));
        // Left at 0 from the case before, this would make deliver() return before its loop had
        // turned once.
        endedWith = -1;
        Main::programEnded = false;
        Main::instance().userMode = QLatin1String(c.mode);
        // The flags decide, not the contents: channel 20 is set below in every case, yet the row
        // with both flags false expects no copy.
        ZLC1::showChanged = c.show;
        ZLC1::sequenceChanged = c.sequence;
        // A change the show's own file does not have yet.
        ZLC1::channelProperty(20) = QStringLiteral("Pan");

        deliver(c.signal); // no prompt: the fixture fails on any
        EXPECT_EQ(endedWith, 0);
        EXPECT_EQ(readFile(QStringLiteral("Configurations/Gig.ZCF")), showFile);
        EXPECT_EQ(readFile(QStringLiteral("Sequences/Gig/Songs/Verse.ZSQ")), sequenceFile);
        const QString log = QString::fromLatin1(readFile(QStringLiteral("app.log")));
        EXPECT_TRUE(
            log.contains(QStringLiteral("asked to end (") + QLatin1String(c.signal == SIGTERM  ? "SIGTERM"
                                                                          : c.signal == SIGINT ? "SIGINT"
                                                                                               : "SIGHUP")))
            << log.toStdString();

        const QStringList shows = backups("Configurations");
        // An ASSERT, because shows[0] below must not be read from an empty list.
        ASSERT_EQ(shows.size(), c.keepsShow ? 1 : 0) << shows.join(' ').toStdString();
        if (c.keepsShow) {
            EXPECT_TRUE(shows[0].startsWith(QLatin1String("Gig unsaved "))) << shows[0].toStdString();
            EXPECT_TRUE(shows[0].endsWith(QLatin1String(".ZCF")));
            const QString kept = file(QStringLiteral("Backup/Gig/Configurations/") + shows[0]);
            EXPECT_TRUE(log.contains(QStringLiteral("Unsaved changes kept in ") + kept)) << log.toStdString();
            // A whole show, holding the change its own file lacks.
            const showfile::ShowFileData d =
                showfile::read(readFile(QStringLiteral("Backup/Gig/Configurations/") + shows[0]));
            EXPECT_EQ(d.channels, 512);
            // The list counts from 0, so channel 20 is entry 19.
            EXPECT_EQ(d.channelProperty[19], QStringLiteral("Pan"));
            EXPECT_EQ(showfile::read(showFile).channelProperty[19], QStringLiteral("none"));
        }
        const QStringList sequences = backups("Sequences");
        // Only .ZSQ names count, so a file of another kind in the folder does not upset the
        // number.
        ASSERT_EQ(sequences.filter(QStringLiteral(".ZSQ")).size(), c.keepsSequence ? 1 : 0)
            << sequences.join(' ').toStdString();
        if (c.keepsSequence) {
            const QString name = sequences.filter(QStringLiteral(".ZSQ"))[0];
            EXPECT_TRUE(name.startsWith(QLatin1String("Verse unsaved "))) << name.toStdString();
            const QString kept = file(QStringLiteral("Backup/Gig/Sequences/") + name);
            EXPECT_TRUE(log.contains(QStringLiteral("Unsaved changes kept in ") + kept)) << log.toStdString();
            // The playback's steps as they stand, as a file the console reads.
            const QByteArray copy = readFile(QStringLiteral("Backup/Gig/Sequences/") + name);
            const zsq::Counts counts = zsq::checkCounts(copy);
            EXPECT_EQ(counts.steps, 2);
            EXPECT_EQ(counts.universes, 1);
            // Checked before the levels are read, so that a copy cut short fails here instead of
            // being indexed past its end.
            ASSERT_GT(copy.size(), zsq::levelOffset(2, 1, 2, 10));
            // QByteArray holds char, which is signed on many platforms: without the cast 200 would
            // compare as -56.
            EXPECT_EQ(quint8(copy[zsq::levelOffset(2, 1, 1, 10)]), 200);
            EXPECT_EQ(quint8(copy[zsq::levelOffset(2, 1, 2, 10)]), 100);
        }
        // The playback still plays the file it came from.
        EXPECT_EQ(services::playbackFrame().sequenceFileOf(1),
                  file(QStringLiteral("Sequences/Gig/Songs/Verse.ZSQ")));
        EXPECT_EQ(ZLC1::showFileName, QStringLiteral("Gig.ZCF"));
        // The unload's end of the remote and of Art-Net.
        EXPECT_FALSE(services::buttonAutomation().serverRunning());
        EXPECT_FALSE(Main::artNetEnabled);
        Main::catchTerminationSignals(false);
    }
}

TEST_F(TerminationSignalTest, ASettingsFileTheFullDiskRefusesStaysWholeAndTheExitSaysSo) {
    // Any value but "0" serves: a write that got through would then change the file's bytes.
    platform::iniWrite(file(QStringLiteral("zlc.ini")), QStringLiteral("Interface"), QStringLiteral("On"),
                       QStringLiteral("7"));
    const QByteArray settings = readFile(QStringLiteral("zlc.ini"));
    Main::DMXDongle = false; // the shutdown stores "0"
    QFile::remove(file(QStringLiteral("app.log")));
    {
        // Writes to zlc.ini fail as on a full disk for as long as this object lives, so the block
        // encloses the whole shutdown.
        platform::WriteFault full(platform::WriteFault::Write, ENOSPC, 0, QStringLiteral("zlc.ini"));
        deliver(SIGTERM);
        // Shows that a write was really tried and refused; otherwise the unchanged file below
        // would prove nothing.
        EXPECT_GT(full.hits(), 0);
    }
    // The lost settings turn the exit code from the 0 of the other test into 1, but the shutdown
    // still runs to its end.
    EXPECT_EQ(endedWith, 1);
    EXPECT_EQ(readFile(QStringLiteral("zlc.ini")), settings);
    const QString log = QString::fromLatin1(readFile(QStringLiteral("app.log")));
    EXPECT_TRUE(log.contains(QStringLiteral("Disk full: cannot write \"") + file(QStringLiteral("zlc.ini")) +
                             QStringLiteral("\" (No space left on device)")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Shutdown: some settings could not be written and were lost")))
        << log.toStdString();
}
