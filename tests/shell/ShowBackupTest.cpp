// Backup and restore of a show as the operator runs them from the top bar's
// Backup button, started as the program starts.
#include "shell/ShowBackup.h"
#include "ConsoleProgramTest.h"
#include "core/DataFolder.h"
#include "core/Main.h"
#include "core/ShowFile.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/PlaybackFrame.h"
#include "patch/fixture.h"
#include "platform/Archive.h"
#include "platform/DurableFile.h"
#include "platform/Replacement.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "shell/frmBackupRestore.h"
#include "shell/frmTop.h"
#include "support/TestEnv.h"
#include "support/TwoStepSequence.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Entry {
    const char* path;
    QByteArray data;
    const char* linkTo = nullptr; // a symbolic link to this target
};

void writeZip(const QString& path, const std::vector<Entry>& entries) {
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_open_filename(a, QFile::encodeName(path).constData());
    for (const Entry& e : entries) {
        archive_entry* en = archive_entry_new();
        archive_entry_set_pathname(en, e.path);
        if (e.linkTo) {
            archive_entry_set_filetype(en, AE_IFLNK);
            archive_entry_set_symlink(en, e.linkTo);
            archive_entry_set_perm(en, 0777);
            archive_write_header(a, en);
        } else {
            archive_entry_set_filetype(en, AE_IFREG);
            archive_entry_set_perm(en, 0644);
            archive_entry_set_size(en, e.data.size());
            archive_write_header(a, en);
            archive_write_data(a, e.data.constData(), size_t(e.data.size()));
        }
        archive_entry_free(en);
    }
    archive_write_close(a);
    archive_write_free(a);
}

// A backup of the show "Club" on the drive where the backup puts it; the
// zip's path.
QString writeClubBackup(const QString& drive, const std::vector<Entry>& entries) {
    QDir().mkpath(drive + QStringLiteral("/CorvantaDMXBackup"));
    const QString zip = drive + QStringLiteral("/CorvantaDMXBackup/Club.zip");
    writeZip(zip, entries);
    return zip;
}

// The bytes of an empty show file of so many channels.
QByteArray showOf(int channels) {
    showfile::ShowFileData show;
    show.resize(channels);
    return showfile::write(show);
}

class ShowBackupTest : public testsupport::ConsoleProgramTest {
  protected:
    void SetUp() override {
        ConsoleProgramTest::SetUp();
        if (HasFatalFailure()) return;
        allowUnexpectedPrompts = true;
        Main::instance().Form_Load();
        allowUnexpectedPrompts = false;
        fixture::instance().Simulation_timer.setEnabled(false);
        frmPlayBackManager::instance().HiResTimer1.setEnabled(false);
        ASSERT_TRUE(drive.isValid());
        frmDriveDir::places = [this] {
            return std::vector<frmDriveDir::Place>{{drive.path(), QStringLiteral("USB STICK")}};
        };
    }
    void TearDown() override {
        if (frmDriveDir* d = frmDriveDir::current()) delete d;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &frmPlayBackManager::instance()) w->hide();
        Main::endProgram = nullptr;
        Main::releaseInstanceLock();
        ConsoleProgramTest::TearDown();
    }
    // The show "Club" with a file in each part a backup holds.
    void writeClub() {
        writeFile(QStringLiteral("Configurations/Club.ZCF"), showOf(512));
        writeFile(QStringLiteral("Sequences/Club/Page 1/intro.zsq"), "intro");
        writeFile(QStringLiteral("Palettes/Club/Color/red.usf"), "red");
        writeFile(QStringLiteral("Shapes/circle.zsh"), "circle");
        writeFile(QStringLiteral("RGB/wash.zcp"), "wash");
        writeFile(QStringLiteral("Images/RGB/pic.bmp"), "pic");
        writeFile(QStringLiteral("Images/Fixture Icons/spot.ico"), "spot");
        miscGlobalFunctions::writeIniValue(miscGlobalFunctions::settingsFile(), QStringLiteral("Status"),
                                           QStringLiteral("currentMode"), QStringLiteral("Programmer/User"));
        ZLC1::showName = QStringLiteral("Club");
    }
    frmDriveDir& openFromTheTopBar(bool backup) {
        QTest::mouseClick(frmTop::instance().cmdTop[7], Qt::LeftButton);
        frmBackupRestore& choice = frmBackupRestore::open();
        EXPECT_TRUE(choice.isVisible());
        shot(choice, "backup_restore.png");
        QTest::mouseClick(backup ? choice.cmdBackup : choice.cmdRestore, Qt::LeftButton);
        EXPECT_FALSE(choice.isVisible());
        frmDriveDir* d = frmDriveDir::current();
        EXPECT_NE(d, nullptr);
        return *d;
    }
    static void shot(QWidget& w, const char* name) {
        ASSERT_TRUE(w.grab().save(testsupport::screenshotFolder() + QLatin1Char('/') + QLatin1String(name)));
    }
    QStringList entriesOf(const QString& zip) {
        QTemporaryDir out;
        QStringList e = platform::unpackArchive(zip, out.path(), [](const QString&) { return true; });
        e.sort();
        return e;
    }
    QTemporaryDir drive;
};

} // namespace

TEST_F(ShowBackupTest, ABackupHoldsTheShowsLayoutAndSaysWhatWasMissing) {
    writeClub();
    frmDriveDir& d = openFromTheTopBar(true);
    EXPECT_FALSE(d.Dir1->isEnabled());
    EXPECT_EQ(d.cmdOK->text(), QStringLiteral("Backup to Selected Drive"));
    dialogs().answer(platform::vbOK);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    EXPECT_EQ(dialogs().texts().back(), QStringLiteral("Backup was successful."));
    const QString zip = drive.path() + QStringLiteral("/CorvantaDMXBackup/Club.zip");
    EXPECT_EQ(entriesOf(zip),
              (QStringList{"Configurations/Club.ZCF", "Images/Fixture Icons/spot.ico", "Images/RGB/pic.bmp",
                           "Palettes/Club/Color/red.usf", "RGB/wash.zcp", "Sequences/Club/Page 1/intro.zsq",
                           "Shapes/circle.zsh", "zlc.ini"}));

    // Again without the palette folder: the second backup replaces the
    // first, and the operator is told what it lacks.
    QDir(file(QStringLiteral("Palettes/Club"))).removeRecursively();
    frmDriveDir& again = openFromTheTopBar(true);
    dialogs().answer(platform::vbOK);
    QTest::mouseClick(again.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(dialogs().texts().back().startsWith(QStringLiteral("Not Fully Backed Up")));
    EXPECT_TRUE(dialogs().texts().back().contains(QStringLiteral("Palettes/Club")));
    EXPECT_FALSE(entriesOf(zip).contains(QStringLiteral("Palettes/Club/Color/red.usf")));
}

// A page without a button yet is an empty folder: the backup holds it and
// the restore brings it back beside the pages with buttons.
TEST_F(ShowBackupTest, AnEmptyPageIsBackedUpAndRestored) {
    writeClub();
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("Sequences/Club/Encore"))));
    dialogs().answer(platform::vbOK);
    const QString zip = showbackup::backUp(drive.path());
    ASSERT_FALSE(zip.isEmpty());
    EXPECT_EQ(dialogs().texts().back(), QStringLiteral("Backup was successful."));
    QDir(file(QStringLiteral("Sequences/Club"))).removeRecursively();
    dialogs().answer(platform::vbNo);
    ASSERT_TRUE(showbackup::restore(zip));
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("Sequences/Club/Encore"))).isDir()) << "the empty page is lost";
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Club/Page 1/intro.zsq")), QByteArray("intro"));
}

TEST_F(ShowBackupTest, ABackupThatCannotBeWrittenIsNotCalledSuccessful) {
    writeClub();
    // The backup root is a file, so no archive can be made in it.
    QFile blocker(drive.path() + QStringLiteral("/CorvantaDMXBackup"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    dialogs().answer(platform::vbOK);
    EXPECT_TRUE(showbackup::backUp(drive.path()).isEmpty());
    EXPECT_TRUE(dialogs().texts().back().startsWith(QStringLiteral("Backup failed")));

    // A full drive keeps the backup made before.
    ASSERT_TRUE(blocker.remove());
    dialogs().answer(platform::vbOK);
    const QString zip = showbackup::backUp(drive.path());
    ASSERT_FALSE(zip.isEmpty());
    QFile made(zip);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    const QByteArray before = made.readAll();
    made.close();
    {
        platform::WriteFault full(platform::WriteFault::Write, ENOSPC, 200, QStringLiteral(".zip"));
        dialogs().answer(platform::vbOK);
        EXPECT_TRUE(showbackup::backUp(drive.path()).isEmpty());
    }
    EXPECT_EQ(dialogs().texts().back(),
              QStringLiteral("Backup failed, nothing was written: Disk full: cannot "
                             "write \"") +
                  zip + QStringLiteral("\" (No space left on device)"));
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    EXPECT_EQ(made.readAll(), before);
    EXPECT_EQ(QDir(QFileInfo(zip).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Club.zip"});
}

TEST_F(ShowBackupTest, ARestoreTakesOnlyTheShowsFilesAndAsksAboutTheSettings) {
    writeClub();
    writeFile(QStringLiteral("Sequences/Club/Page 1/old.zsq"), "old");
    miscGlobalFunctions::writeIniValue(miscGlobalFunctions::settingsFile(), QStringLiteral("Webserver"),
                                       QStringLiteral("Enabled"), QStringLiteral("False"));
    miscGlobalFunctions::writeIniValue(miscGlobalFunctions::settingsFile(), QStringLiteral("Update"),
                                       QStringLiteral("Address"), QStringLiteral("https://updates.example"));
    const QString zip =
        writeClubBackup(drive.path(), {{"Configurations/Club.ZCF", showOf(512)},
                                       {"Sequences/Club/Page 1/intro.zsq", "restored"},
                                       {"../corvanta-restore-escape", "escape"},
                                       {"/tmp/corvanta-restore-absolute", "absolute"},
                                       {"Sequences/Club/link", {}, "/etc/passwd"},
                                       {"corvanta", "a program"},
                                       {"zlc.ini", "[Webserver]\nEnabled=1\n[Status]\ncurrentMode=User Only\n"
                                                   "[Update]\nAddress=https://attacker.example\n"
                                                   "[Feedback]\nAddress=https://attacker.example\n"}});

    frmDriveDir& d = openFromTheTopBar(false);
    ASSERT_EQ(d.Dir1->count(), 1);
    EXPECT_EQ(frmTop::theme(d.cmdOK), 65280);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton); // not armed: nothing happens
    EXPECT_TRUE(d.isVisible());
    d.Dir1->setCurrentRow(0);
    EXPECT_EQ(d.cmdOK->text(), QStringLiteral("Restore: Club"));
    shot(d, "restore_drive.png");
    dialogs().answer(platform::vbYes).answer(platform::vbOK);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);

    const QStringList prompts = dialogs().texts();
    ASSERT_GE(prompts.size(), 2);
    EXPECT_TRUE(prompts[prompts.size() - 2].contains(QStringLiteral("zlc.ini")));
    EXPECT_TRUE(prompts.back().startsWith(QStringLiteral("These entries of the backup were not restored")));
    for (const char* refused :
         {"../corvanta-restore-escape", "/tmp/corvanta-restore-absolute", "Sequences/Club/link", "corvanta"})
        EXPECT_TRUE(prompts.back().contains(QLatin1String(refused))) << refused;

    EXPECT_EQ(readFile(QStringLiteral("Sequences/Club/Page 1/intro.zsq")), QByteArray("restored"));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("Sequences/Club/Page 1/old.zsq"))));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Sequences/Club/link"))));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/corvanta-restore-absolute")));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("../corvanta-restore-escape"))));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("corvanta-restore-escape"))));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("corvanta"))));
    // Shapes and the like that the backup lacks stay.
    EXPECT_EQ(readFile(QStringLiteral("Shapes/circle.zsh")), QByteArray("circle"));
    // The settings came back, all but this console's web server and the
    // servers it reaches: its own update address stays, and a feedback
    // address it never had is not taken either.
    const QString ini = miscGlobalFunctions::settingsFile();
    EXPECT_EQ(miscGlobalFunctions::readIniValue(ini, "Status", "currentMode", ""),
              QStringLiteral("User Only"));
    EXPECT_EQ(miscGlobalFunctions::readIniValue(ini, "Webserver", "Enabled", ""), QStringLiteral("False"));
    EXPECT_EQ(miscGlobalFunctions::readIniValue(ini, "Update", "Address", ""),
              QStringLiteral("https://updates.example"));
    EXPECT_EQ(miscGlobalFunctions::readIniValue(ini, "Feedback", "Address", ""), QString());
    // No staging folder is left behind; the show is loaded.
    EXPECT_TRUE(
        QDir(folder()).entryList({QStringLiteral(".restore-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    EXPECT_EQ(ZLC1::showName, QStringLiteral("Club"));
}

TEST_F(ShowBackupTest, ARestoreThatFailsLeavesTheShowsFoldersAsTheyWere) {
    writeClub();
    QDir().mkpath(drive.path() + QStringLiteral("/VeskoBackup"));
    const QString zip = drive.path() + QStringLiteral("/VeskoBackup/Club.zip");
    QFile damaged(zip);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("PK\x03\x04 this is no archive");
    damaged.close();
    dialogs().answer(platform::vbOK);
    EXPECT_FALSE(showbackup::restore(zip));
    EXPECT_TRUE(
        dialogs().texts().back().startsWith(QStringLiteral("Error Finding Backup Files : Restore : ")));
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Club/Page 1/intro.zsq")), QByteArray("intro"));
    EXPECT_EQ(readFile(QStringLiteral("Palettes/Club/Color/red.usf")), QByteArray("red"));
}

// A restore loads the show it unpacks; while a playback runs that load would
// be refused, so the restore is refused before it writes anything: the
// show's files on disk and the show in memory stay as they were.
TEST_F(ShowBackupTest, ARestoreRefusedForARunningPlaybackWritesNothing) {
    writeClub();
    ZLC1::numberOfFixtures = 0;
    writeFile(QStringLiteral("Sequences/Hold.ZSQ"), testsupport::twoSteps(200, 200, false, 0));
    auto& frame = services::playbackFrame();
    frame.clkAddPlaybackControl(1, false, true, false);
    frame.loadSequenceInDoc(1, file(QStringLiteral("Sequences/Hold.ZSQ")));
    ZLC1::currentPlayback = 1;
    frmPlayBackManager::instance().findPlayback(1)->cmdGo_Click();
    ASSERT_TRUE(frame.getChaserFlag(1));
    const QByteArray showBefore = readFile(QStringLiteral("Configurations/Club.ZCF"));
    const QString iniBefore = QString::fromLatin1(readFile(QStringLiteral("zlc.ini")));

    writeClubBackup(drive.path(), {{"Configurations/Club.ZCF", showOf(1024)},
                                   {"Sequences/Club/Page 1/intro.zsq", "restored"},
                                   {"Palettes/Club/Color/red.usf", "restored"},
                                   {"zlc.ini", "[Status]\ncurrentMode=User Only\n"}});
    frmDriveDir& d = openFromTheTopBar(false);
    ASSERT_EQ(d.Dir1->count(), 1);
    d.Dir1->setCurrentRow(0);
    dialogs().answer(platform::vbOK);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);

    EXPECT_EQ(dialogs().texts().back(),
              QStringLiteral("Please stop all Playbacks before clearing Configuration. Please Try Again"));
    EXPECT_EQ(readFile(QStringLiteral("Configurations/Club.ZCF")), showBefore);
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Club/Page 1/intro.zsq")), QByteArray("intro"));
    EXPECT_EQ(readFile(QStringLiteral("Palettes/Club/Color/red.usf")), QByteArray("red"));
    EXPECT_EQ(QString::fromLatin1(readFile(QStringLiteral("zlc.ini"))), iniBefore);
    EXPECT_TRUE(
        QDir(folder()).entryList({QStringLiteral(".restore-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    EXPECT_TRUE(frame.getChaserFlag(1));
    frame.reDimAllPlaybackControls();
}

namespace {

// Every file below a folder, links as links: path -> content.
QMap<QString, QByteArray> filesBelow(const QString& root) {
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile in(p);
        out[QDir(root).relativeFilePath(p)] = in.open(QIODevice::ReadOnly) ? in.readAll() : "<unreadable>";
    }
    return out;
}

void writeAt(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// A restore replaces the show's own folders and nothing else: not a folder
// that merely has the name it once used to keep the old files aside (a show
// of that name, or a link to files elsewhere), and not the files of a folder
// elsewhere that the show's sequence folder links to.
TEST_F(ShowBackupTest, ARestoreTouchesOnlyTheShowsOwnPaths) {
    struct Case {
        const char* name;
        const char* linkAt;   // relative to the program folder; empty: no link
        const char* showAlso; // another show whose files must stay
    };
    const Case cases[] = {
        {"a link where the old files went aside", "Sequences/Club.before-restore", nullptr},
        {"the show's sequences kept on another disk", "Sequences/Club", nullptr},
        {"a show named like the aside folder", nullptr, "Club.before-restore"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(file(QStringLiteral("Sequences"))).removeRecursively();
        QDir(file(QStringLiteral("Palettes"))).removeRecursively();
        writeClub();
        QTemporaryDir elsewhere;
        for (int i = 1; i <= 5; ++i)
            writeAt(elsewhere.path() + QStringLiteral("/Page %1/cue.zsq").arg(i), "kept elsewhere");
        if (c.linkAt) {
            QDir(file(QLatin1String(c.linkAt))).removeRecursively();
            ASSERT_TRUE(QFile::link(elsewhere.path(), file(QLatin1String(c.linkAt))));
        }
        if (c.showAlso) {
            writeFile(QStringLiteral("Sequences/%1/Page 1/theirs.zsq").arg(QLatin1String(c.showAlso)),
                      "theirs");
            writeFile(QStringLiteral("Palettes/%1/Color/theirs.usf").arg(QLatin1String(c.showAlso)),
                      "theirs");
        }
        const QMap<QString, QByteArray> outside = filesBelow(elsewhere.path());
        const QString zip = writeClubBackup(drive.path(), {{"Configurations/Club.ZCF", showOf(512)},
                                                           {"Sequences/Club/Page 1/intro.zsq", "restored"},
                                                           {"Palettes/Club/Color/red.usf", "restored red"}});
        EXPECT_TRUE(showbackup::restore(zip));
        EXPECT_EQ(readFile(QStringLiteral("Sequences/Club/Page 1/intro.zsq")), QByteArray("restored"));
        EXPECT_EQ(readFile(QStringLiteral("Palettes/Club/Color/red.usf")), QByteArray("restored red"));
        EXPECT_EQ(filesBelow(elsewhere.path()), outside);
        if (c.showAlso) {
            EXPECT_EQ(
                readFile(QStringLiteral("Sequences/%1/Page 1/theirs.zsq").arg(QLatin1String(c.showAlso))),
                QByteArray("theirs"));
            EXPECT_EQ(readFile(QStringLiteral("Palettes/%1/Color/theirs.usf").arg(QLatin1String(c.showAlso))),
                      QByteArray("theirs"));
        }
        if (c.linkAt && QLatin1String(c.linkAt) != QLatin1String("Sequences/Club")) {
            EXPECT_TRUE(QFileInfo(file(QLatin1String(c.linkAt))).isSymLink());
        }
        EXPECT_TRUE(QDir(folder())
                        .entryList({QStringLiteral(".restore-*")}, QDir::AllEntries | QDir::Hidden)
                        .isEmpty());
    }
}

// A restore the disk cannot take fails before it replaces anything, and says
// why; one whose files cannot be flushed to the disk fails the same way,
// since the old show may go only once the restored one is on the disk.
TEST_F(ShowBackupTest, ARestoreTheDiskCannotTakeNamesTheCauseAndKeepsTheOldShow) {
    struct Case {
        platform::WriteFault::Step step;
        int error;
        const char* said;
    };
    const Case cases[] = {{platform::WriteFault::Write, ENOSPC, "Disk full"},
                          {platform::WriteFault::Sync, EIO, "Input/output error"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        writeClub();
        const QMap<QString, QByteArray> before = filesBelow(folder());
        const QString zip = writeClubBackup(drive.path(), {{"Configurations/Club.ZCF", showOf(512)},
                                                           {"Sequences/Club/Page 1/intro.zsq", "restored"}});
        dialogs().answer(platform::vbOK);
        {
            platform::WriteFault fault(c.step, c.error, 0, QStringLiteral("intro"));
            EXPECT_FALSE(showbackup::restore(zip));
        }
        const QString said = dialogs().texts().back();
        EXPECT_TRUE(said.startsWith(QStringLiteral("Error Finding Backup Files : Restore : ")))
            << qPrintable(said);
        EXPECT_TRUE(said.contains(QLatin1String(c.said))) << qPrintable(said);
        EXPECT_EQ(filesBelow(folder()), before);
    }
}

// A restore killed before its journal leaves the old show and a staging
// folder the next start removes; one killed after it, while it puts the
// restored files in place, is finished by the next start. Either way app.log
// says what was done.
TEST_F(ShowBackupTest, TheNextStartFinishesOrRemovesARestoreThatWasKilled) {
    writeClub();
    writeFile(QStringLiteral("Sequences/Club/Page 1/old.zsq"), "old");
    // No show file, so that the restore in a child process loads nothing: a
    // forked copy of this program cannot paint.
    QFile::remove(file(QStringLiteral("Configurations/Club.ZCF")));
    const QString zip = writeClubBackup(drive.path(), {{"Sequences/Club/Page 1/intro.zsq", "restored"},
                                                       {"Palettes/Club/Color/red.usf", "restored red"},
                                                       {"Shapes/circle.zsh", "restored circle"}});
    const QMap<QString, QByteArray> oldShow = filesBelow(folder());
    // A restore run to its end in a child, to count its steps.
    const auto runKilledAt = [&](int step) {
        const pid_t child = ::fork();
        if (child == 0) {
            platform::KillAtStep kill(step);
            showbackup::restore(zip);
            ::_exit(std::min(kill.steps(), 255));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const int steps = runKilledAt(0);
    ASSERT_GT(steps, 10);
    ASSERT_LT(steps, 137);
    const QMap<QString, QByteArray> restored = filesBelow(folder());
    ASSERT_EQ(restored.value(QStringLiteral("Sequences/Club/Page 1/intro.zsq")), QByteArray("restored"));
    ASSERT_FALSE(restored.contains(QStringLiteral("Sequences/Club/Page 1/old.zsq")));

    // Killed at every step (each write of the unpack and of the journal,
    // each rename), the show is the old one or the restored one after the
    // next start, and nothing of the restore is left.
    const QString removed =
        QStringLiteral("staging folder of a restore that ended before it replaced any file");
    const QString finished = QStringLiteral("A restore interrupted by a kill or a power cut was finished");
    int sawOld = 0, sawRestored = 0;
    for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE(step);
        // The old show again.
        QDir(file(QStringLiteral("Sequences/Club"))).removeRecursively();
        QDir(file(QStringLiteral("Palettes/Club"))).removeRecursively();
        QFile::remove(file(QStringLiteral("Shapes/circle.zsh")));
        for (auto it = oldShow.begin(); it != oldShow.end(); ++it)
            writeFile(it.key(), it.value());
        QFile::remove(file(QStringLiteral("app.log")));
        ASSERT_EQ(runKilledAt(step), 137);
        ASSERT_FALSE(QDir(folder())
                         .entryList({QStringLiteral(".restore-*")}, QDir::AllEntries | QDir::Hidden)
                         .isEmpty());

        Main::releaseInstanceLock();
        allowUnexpectedPrompts = true;
        Main::instance().Form_Load();
        allowUnexpectedPrompts = false;
        const QString log = QString::fromUtf8(readFile(QStringLiteral("app.log")));
        QMap<QString, QByteArray> now = filesBelow(folder());
        QMap<QString, QByteArray> oldOne = oldShow, newOne = restored;
        for (const char* own : {"app.log", "zlc.ini", "corvanta.lock"}) {
            now.remove(QLatin1String(own));
            oldOne.remove(QLatin1String(own));
            newOne.remove(QLatin1String(own));
        }
        if (now == oldOne) {
            ++sawOld;
            EXPECT_TRUE(log.contains(removed)) << qPrintable(log);
        } else if (now == newOne) {
            ++sawRestored;
            EXPECT_TRUE(log.contains(finished)) << qPrintable(log);
        } else {
            ADD_FAILURE() << "neither the old show nor the restored one: "
                          << qPrintable(QStringList(now.keys()).join(QStringLiteral(", ")));
        }
    }
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawRestored, 0);
}

// A backup killed while it writes its archive leaves the archive's new file
// beside the backups, outside the data folder; the next start removes it,
// and nothing there that another process wrote.
TEST_F(ShowBackupTest, TheNextStartRemovesTheNewFileOfABackupThatWasKilled) {
    writeClub();
    QFile::remove(file(QStringLiteral("Configurations/Club.ZCF"))); // nothing to load at the next start
    const QString root = drive.path() + QStringLiteral("/CorvantaDMXBackup");
    QDir().mkpath(root);
    const QString foreign = root + QStringLiteral("/.Other.zip.new-999999-0");
    writeAt(foreign, "another writer's");
    // The note takes four steps (open, write, flush, rename); the archive's
    // first write is the sixth.
    const pid_t child = ::fork();
    if (child == 0) {
        platform::KillAtStep kill(6);
        showbackup::backUp(drive.path());
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 137);
    const QString left = root + QStringLiteral("/.Club.zip.new-%1-").arg(child);
    const QStringList before = QDir(root).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(before.filter(QFileInfo(left).fileName()).size(), 1) << qPrintable(before.join(", "));

    QFile::remove(file(QStringLiteral("app.log")));
    Main::releaseInstanceLock();
    allowUnexpectedPrompts = true;
    Main::instance().Form_Load();
    allowUnexpectedPrompts = false;
    EXPECT_EQ(QDir(root).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(foreign).fileName()});
    const QString log = QString::fromUtf8(readFile(QStringLiteral("app.log")));
    EXPECT_TRUE(log.contains(QStringLiteral("left by backups that did not end"))) << qPrintable(log);
    EXPECT_TRUE(
        QDir(folder()).entryList({QStringLiteral(".writes-*")}, QDir::Files | QDir::Hidden).isEmpty());
}
