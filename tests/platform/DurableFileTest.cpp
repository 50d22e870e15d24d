/*
 * Checks that replacing a file either lands whole or leaves the old content, and that a failure is
 * reported. Most tests hold a WriteFault object in a scope, which makes a chosen step of the write
 * fail with a chosen errno, and then look at the file, the folder and the report. Writers report
 * by raising an Error, by a return value or through the ini failure sink, which the fixture
 * records under a mutex because a background thread may call it. The last test uses no injected
 * fault: a child process mounts a tiny file system and really fills it.
 */
#include "platform/DurableFile.h"
#include "platform/Archive.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/UserStore.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace platform;

namespace {

// What a sink of background write failures was told, from any thread.
struct SinkRecord {
    std::mutex m;
    QStringList messages;
    bool offMainThread = false;
    // Returns a copy and clears nothing, so the counts in a test add up until listen() is called
    // again.
    QStringList taken() {
        std::lock_guard lock(m);
        return messages;
    }
};

class DurableFileTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        listen();
    }
    // A fresh sink, with nothing reported yet.
    void listen() {
        {
            // The lock ends with this block, so the mutex that the sink itself takes is not held
            // while the sink is installed.
            std::lock_guard lock(sink.m);
            sink.messages.clear();
        }
        setIniWriteFailureSink([this](const QString& message) {
            std::lock_guard lock(sink.m);
            sink.messages << message;
            // Set under the same lock as the message: whoever has seen the message through taken()
            // can rely on the flag.
            if (QThread::currentThread() != QCoreApplication::instance()->thread()) sink.offMainThread = true;
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to go before the fixture does.
        setIniWriteFailureSink({});
        setUserStoreFolder(QString());
        ProgramFolderTest::TearDown();
    }
    QStringList entries(const QString& relative) const {
        // Hidden files count too, because the temporaries have names that start with a dot.
        return QDir(file(relative)).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    SinkRecord sink;
};

// The report a writer made of a failure: the error it raised, or what went to
// the sink; nullopt when it reported none.
using Report = std::optional<QString>;

struct Writer {
    const char* name;
    const char* target; // in "keep/"
    // Gets the full path of the target; writers that work on a folder or a store ignore it and are
    // pointed at "keep" instead.
    std::function<Report(const QString& target)> write;
};

Report raised(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        // Gives number and description in one string. Exceptions other than Error pass through and
        // fail the test.
        return QString::number(e.number()) + QStringLiteral(" ") + e.description();
    }
    return std::nullopt;
}

} // namespace

TEST_F(DurableFileTest, EveryWriterKeepsTheOldFileWholeAndReportsWhenAStepOfTheWriteFails) {
    const QByteArray old = "[Main]\r\nA=old\r\n";
    const QByteArray longText(20000, 'x');
    writeFile("source/zlc.ini", "[Main]\r\nA=copied\r\n");
    // "keep" starts with zlc.ini alone, so copyFolderFiles has one file to replace and one to
    // create; after a fault other.txt must not have appeared there.
    writeFile("source/other.txt", longText);
    const Writer writers[] = {
        {"writeFileAtomically", "zlc.ini",
         [&](const QString& t) {
             return raised([&] { writeFileAtomically(t, "[Main]\r\nA=new, a longer text\r\n"); });
         }},
        {"copyFileAtomically", "zlc.ini",
         [&](const QString& t) { return raised([&] { copyFileAtomically(file("source/zlc.ini"), t); }); }},
        {"copyFolderFiles", "zlc.ini",
         [&](const QString&) -> Report {
             QStringList failed;
             const int n = copyFolderFiles(file("source"), file("keep"),
                                           [&](const QString& s) { failed << QFileInfo(s).fileName(); });
             if (failed.isEmpty()) return std::nullopt;
             // Both files failed and none was counted as copied.
             return n == 0 && failed.size() == 2 ? failed.join(u',') : QStringLiteral("count %1").arg(n);
         }},
        {"iniWrite", "zlc.ini",
         [&](const QString& t) -> Report {
             // The failure counter runs on across tests, so the change matters, not its value. A
             // failure that was counted but never reached the sink yields a text without the path,
             // which the checks below refuse.
             const int before = iniWriteFailures();
             iniWrite(t, "Main", "A", "new");
             const QStringList m = sink.taken();
             if (iniWriteFailures() == before) return std::nullopt;
             return m.isEmpty() ? QStringLiteral("counted, not reported") : m.last();
         }},
        {"iniWriteSoon", "zlc.ini",
         [&](const QString& t) -> Report {
             iniWriteSoon(t, "Main", "A", "new");
             // Forces the delayed write now, while the fault is still in force and before the sink
             // is read.
             iniFlushPending();
             const QStringList m = sink.taken();
             if (m.isEmpty()) return std::nullopt;
             return m.last();
         }},
        {"userStoreWrite", "corvanta.places.ini",
         [&](const QString&) -> Report {
             // The store picks the file name itself: "corvanta" has to end up in
             // corvanta.places.ini, the target listed for this writer.
             setUserStoreFolder(file("keep"));
             userStoreWrite("corvanta", "Main", "A", "new");
             const QStringList m = sink.taken();
             if (m.isEmpty()) return std::nullopt;
             return m.last();
         }},
        {"userSecretWrite", "token.secret",
         [&](const QString&) -> Report {
             setUserStoreFolder(file("keep"));
             if (userSecretWrite("token", "a new secret")) return std::nullopt;
             return QStringLiteral("refused");
         }},
        {"packArchive", "backup.zip",
         [&](const QString& t) {
             return raised([&] {
                 packArchive(t, {{"zlc.ini", file("source/zlc.ini")}, {"big", file("source/other.txt")}});
             });
         }},
    };
    const struct {
        WriteFault::Step step;
        int error;
        qint64 afterBytes;
        // The error whose text the report must contain: ENOSPC and EDQUOT mean a full disk, even
        // when the flush is what returns ENOSPC; the other causes are access errors.
        int number;
    } faults[] = {
        {WriteFault::Open, EACCES, 0, ErrPathFileAccess},  {WriteFault::Write, ENOSPC, 0, ErrDiskFull},
        {WriteFault::Write, EDQUOT, 5, ErrDiskFull},       {WriteFault::Write, EIO, 3, ErrPathFileAccess},
        {WriteFault::Sync, ENOSPC, 0, ErrDiskFull},        {WriteFault::Close, EIO, 0, ErrPathFileAccess},
        {WriteFault::Rename, EROFS, 0, ErrPathFileAccess},
    };
    for (const Writer& w : writers) {
        for (const auto& fault : faults) {
            SCOPED_TRACE(testing::Message()
                         << w.name << " step " << int(fault.step) << " errno " << fault.error);
            // Each round starts from a folder holding just the old file, so something left by one
            // fault cannot be blamed on the next.
            QDir(file("keep")).removeRecursively();
            const QString target = file(QStringLiteral("keep/") + w.target);
            writeFile(QStringLiteral("keep/") + w.target, old);
            listen();
            Report report;
            {
                // The fault ends with this block, so the checks after it use the file system
                // undisturbed.
                WriteFault failing(fault.step, fault.error, fault.afterBytes);
                report = w.write(target);
                // Proves that the writer really went through this step; one that never flushed,
                // say, would otherwise not be put to the test.
                EXPECT_GT(failing.hits(), 0);
            }
            // Has to be an ASSERT, since the report is dereferenced below.
            ASSERT_TRUE(report.has_value()) << "the failure went unreported";
            EXPECT_EQ(readFile(QStringLiteral("keep/") + w.target), old) << "the old file is not whole";
            EXPECT_EQ(entries("keep"), QStringList{QString::fromLatin1(w.target)})
                << "a temporary file stayed";
            // These two give no description to look into: one passes on bare file names, the other
            // returns a bool.
            const bool describes = std::string_view(w.name) != "copyFolderFiles" &&
                                   std::string_view(w.name) != "userSecretWrite";
            if (describes) {
                EXPECT_TRUE(report->contains(target)) << report->toStdString();
                EXPECT_TRUE(report->contains(qt_error_string(fault.error))) << report->toStdString();
                EXPECT_TRUE(report->contains(describeError(fault.number))) << report->toStdString();
            }
        }
        // Without the fault the same write lands.
        SCOPED_TRACE(w.name);
        // The counterpart run: it shows that the fault caused the failures above, and that a
        // successful write does change the content, so finding the old text there meant something.
        QDir(file("keep")).removeRecursively();
        writeFile(QStringLiteral("keep/") + w.target, old);
        listen();
        EXPECT_EQ(w.write(file(QStringLiteral("keep/") + w.target)), std::nullopt);
        EXPECT_NE(readFile(QStringLiteral("keep/") + w.target), old);
    }
}

TEST_F(DurableFileTest, AFailingFlushOfTheFolderIsReportedWithTheNewFileInPlace) {
    writeFile("zlc.ini", "old");
    QString description;
    {
        // The folder is flushed after the rename, so at this point the old file is already
        // replaced. The error is raised all the same, because the new name may not yet be on the
        // disk.
        WriteFault failing(WriteFault::SyncFolder, EIO);
        EXPECT_EQ(
            testsupport::errorNumberOf([&] { writeFileAtomically(file("zlc.ini"), "new"); }, &description),
            ErrPathFileAccess);
    }
    EXPECT_EQ(readFile("zlc.ini"), "new");
    EXPECT_TRUE(description.contains(file("zlc.ini")));
}

// A signal may interrupt a flush on a network or FUSE file system: the flush
// is asked again, and the write lands.
TEST_F(DurableFileTest, AnInterruptedFlushIsAskedAgain) {
    for (WriteFault::Step step : {WriteFault::Sync, WriteFault::SyncFolder}) {
        SCOPED_TRACE(int(step));
        writeFile("zlc.ini", "old");
        // The step is interrupted twice and then goes through, so a single retry would not be
        // enough. The 0 expected below means that no error was raised.
        WriteFault interrupted(step, EINTR, 0, QString(), 2);
        EXPECT_EQ(testsupport::errorNumberOf([&] { writeFileAtomically(file("zlc.ini"), "new"); }), 0);
        EXPECT_EQ(interrupted.hits(), 2);
        EXPECT_EQ(readFile("zlc.ini"), "new");
        EXPECT_EQ(entries(""), QStringList{"zlc.ini"});
    }
}

// What is being written now is told from what an earlier process with this
// process's id left: only the second is taken for a write that never ended.
TEST_F(DurableFileTest, TheNewFilesOfThisProcessesWritesUnderWayAreNotLeftOvers) {
    const qint64 self = QCoreApplication::applicationPid();
    writeFile("Sequences/Gig/Intro.ZSQ", "steps");
    DurableFile underWay(file("Sequences/Gig/Intro.ZSQ"));
    underWay.write("new steps");
    // Carries this process's id just as the write under way does, so the id alone cannot tell the
    // two apart.
    const QString earlier = QStringLiteral("Sequences/Gig/.Intro.ZSQ.new-%1-4000000000").arg(self);
    writeFile(earlier, "left");
    // The old file, the temporary of the open write and the one left over.
    ASSERT_EQ(entries("Sequences/Gig").size(), 3);

    EXPECT_EQ(removeLeftTemporaries(folder()), QStringList{file(earlier)});
    // Would have nothing to put in place had the clean-up taken its temporary.
    underWay.commit();
    EXPECT_EQ(entries("Sequences/Gig"), QStringList{"Intro.ZSQ"});
    EXPECT_EQ(readFile("Sequences/Gig/Intro.ZSQ"), "new steps");
}

TEST_F(DurableFileTest, ASettingsFileThatKeepsFailingIsReportedOnceUntilItIsWrittenAgain) {
    writeFile("zlc.ini", "[Main]\r\nA=0\r\n");
    writeFile("other.ini", "[Main]\r\nA=0\r\n");
    const int before = iniWriteFailures();
    {
        WriteFault full(WriteFault::Write, ENOSPC);
        for (int i = 1; i <= 5; ++i)
            iniWrite(file("zlc.ini"), "Main", "A", QString::number(i));
        iniWrite(file("other.ini"), "Main", "A", "1");
        // Five failures of zlc.ini and one of other.ini make six, but just two messages: the
        // repeats for zlc.ini are counted silently.
        EXPECT_EQ(iniWriteFailures() - before, 6) << "every failure is counted";
        ASSERT_EQ(sink.taken().size(), 2) << "once per file while the cause repeats";
        EXPECT_TRUE(sink.taken()[0].contains(file("zlc.ini")));
        EXPECT_TRUE(sink.taken()[1].contains(file("other.ini")));
    }
    {
        // Another cause of the same file is news.
        WriteFault readOnly(WriteFault::Rename, EROFS, 0, "zlc");
        iniWrite(file("zlc.ini"), "Main", "A", "6");
        EXPECT_EQ(sink.taken().size(), 3);
    }
    // None of the refused values 1 to 6 may linger in memory and be read back as if saved.
    EXPECT_EQ(iniRead(file("zlc.ini"), "Main", "A", ""), "0") << "a read gives what the disk holds";
    iniWrite(file("zlc.ini"), "Main", "A", "7");
    EXPECT_EQ(readFile("zlc.ini"), "[Main]\r\nA=7\r\n");
    {
        WriteFault full(WriteFault::Write, ENOSPC);
        iniWrite(file("zlc.ini"), "Main", "A", "8");
    }
    // Two messages from the full disk, one from the read-only rename and this one make four; the
    // write of 7 ended the silence about ENOSPC.
    EXPECT_EQ(sink.taken().size(), 4) << "after a write that landed, the same cause is reported again";
}

TEST_F(DurableFileTest, TheDelayedWriterReportsFromItsOwnThreadAndDropsTheText) {
    writeFile("shortcutsStatus.ini", "[Buttons]\r\nIntro=on\r\n");
    // Set before the write is queued and kept to the end of the test, so the background thread
    // meets it whenever it gets to the file.
    WriteFault full(WriteFault::Write, ENOSPC, 0, "shortcutsStatus");
    iniWriteSoon(file("shortcutsStatus.ini"), "Buttons", "Intro", "off");
    EXPECT_EQ(iniRead(file("shortcutsStatus.ini"), "Buttons", "Intro", ""), "off") << "pending until written";
    // A limit, so that a report that never comes fails the test instead of hanging it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sink.taken().isEmpty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(sink.taken().size(), 1);
    EXPECT_TRUE(sink.offMainThread);
    EXPECT_TRUE(sink.taken()[0].contains(QStringLiteral("shortcutsStatus.ini")));
    EXPECT_EQ(readFile("shortcutsStatus.ini"), "[Buttons]\r\nIntro=on\r\n");
    // Once the write has failed, the pending "off" is gone and reads give the disk's value again.
    EXPECT_EQ(iniRead(file("shortcutsStatus.ini"), "Buttons", "Intro", ""), "on");
}

TEST_F(DurableFileTest, AReplacedFileKeepsItsRightsAndItsLink) {
    writeFile("shared.ini", "old");
    ASSERT_TRUE(QFile::setPermissions(file("shared.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                              QFileDevice::ReadGroup));
    ASSERT_TRUE(QFile::link(file("shared.ini"), file("link.ini")));
    // Writing through the link must replace the file it points to; a rename onto the link's own
    // path would turn the link into a plain file.
    writeFileAtomically(file("link.ini"), "new");
    EXPECT_TRUE(QFileInfo(file("link.ini")).isSymLink());
    EXPECT_EQ(readFile("shared.ini"), "new");
    const auto mode = [&](const QString& relative) {
        struct stat st {};
        // 01000 lies outside the 0777 mask, so a failed stat can never match an expected mode.
        return ::stat(QFile::encodeName(file(relative)).constData(), &st) == 0 ? st.st_mode & 0777 : 01000u;
    };
    EXPECT_EQ(mode("shared.ini"), 0640u);

    setUserStoreFolder(file("user"));
    writeFile("user/token.secret", "old");
    // Others may read the old secret (0604). Unlike the ini file above, a secret must not keep
    // such rights when it is replaced.
    ASSERT_TRUE(QFile::setPermissions(file("user/token.secret"), QFileDevice::ReadOwner |
                                                                     QFileDevice::WriteOwner |
                                                                     QFileDevice::ReadOther));
    ASSERT_TRUE(userSecretWrite("token", "s3cret"));
    EXPECT_EQ(userSecretRead("token"), "s3cret");
    EXPECT_EQ(mode("user/token.secret"), 0600u) << "a secret is the owner's alone";
}

namespace {
// Runs `body` in a child process with its own user and mount namespaces and
// a 64 KiB tmpfs at `mountPoint`, filled up. Exit status 0 is success; 77
// means the kernel refused the namespaces; other codes are the body's.
int onFullDisk(const QString& mountPoint, const std::function<int()>& body) {
    // The child has just the calling thread, which unshare demands for a new user namespace. It
    // also means that the body cannot count on background threads of the parent, and that its
    // results come back as an exit status.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Read before unshare: in the new namespace the ids show as the overflow id until they are
        // mapped.
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        // The user namespace gives the right to mount without being root; the mount namespace
        // makes the mount vanish with the child. _exit skips the exit handlers and buffers copied
        // from the parent.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(77);
        auto put = [](const char* path, const QByteArray& text) {
            const int fd = ::open(path, O_WRONLY);
            const bool ok = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
            if (fd >= 0) ::close(fd);
            return ok;
        };
        // Without this the kernel refuses an unprivileged process the gid_map write below.
        put("/proc/self/setgroups", "deny");
        // Inside id, outside id and length: user 1000 writes "1000 1000 1" and stays 1000.
        if (!put("/proc/self/uid_map", QByteArray::number(uid) + " " + QByteArray::number(uid) + " 1") ||
            !put("/proc/self/gid_map", QByteArray::number(gid) + " " + QByteArray::number(gid) + " 1"))
            ::_exit(77);
        // Keeps the tmpfs mount from spreading to the parent's namespace.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(77);
        const QByteArray at = QFile::encodeName(mountPoint);
        if (::mount("tmpfs", at.constData(), "tmpfs", 0, "size=64k") != 0) ::_exit(77);
        ::_exit(body());
    }
    int status = 0;
    // A child that was killed or crashed gives -1, which no body returns here.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Fills the file system of `folder` until a write is refused.
bool fillUp(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder + QStringLiteral("/filler")).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const QByteArray block(4096, 'f');
    int refused = 0;
    // At most 1024 blocks of 4 KiB, 4 MiB in all: far more than the 64 KiB tmpfs holds, yet a
    // bound should the folder lie on a larger disk.
    for (int i = 0; i < 1024; ++i)
        if (::write(fd, block.constData(), size_t(block.size())) < 0) refused = errno;
    ::close(fd);
    // A refusal for another reason, or none, means the disk is not known to be full.
    return refused == ENOSPC;
}
} // namespace

TEST_F(DurableFileTest, OnAFullFileSystemSmallWritesKeepTheOldFileAndReportTheFullDisk) {
    const QString disk = file("disk");
    ASSERT_TRUE(QDir().mkpath(disk));
    const int status = onFullDisk(disk, [&] {
        auto put = [&](const char* name, const QByteArray& text) {
            QFile f(disk + u'/' + QLatin1String(name));
            return f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.flush();
        };
        const QByteArray oldIni = "[Buttons]\r\nIntro=1\r\n"; // 19 bytes
        const QByteArray oldData(100, 'o');
        // Both old files have to be there before the filler takes the remaining space.
        if (!put("shortcutsStatus.ini", oldIni) || !put("data.bin", oldData)) return 10;
        if (!fillUp(disk)) return 11;
        auto same = [&](const char* name, const QByteArray& text) {
            QFile f(disk + u'/' + QLatin1String(name));
            return f.open(QIODevice::ReadOnly) && f.readAll() == text;
        };

        QStringList reported;
        // Replaces the fixture's sink in the child's copy of memory alone; the parent keeps its
        // own.
        setIniWriteFailureSink([&](const QString& m) { reported << m; });
        const int before = iniWriteFailures();
        // tmpfs hands out whole pages, so even a new file of a hundred bytes finds no room.
        iniWrite(disk + QStringLiteral("/shortcutsStatus.ini"), "Buttons",
                 "A key long enough to make the file a hundred bytes long", "and its value too");
        if (!same("shortcutsStatus.ini", oldIni)) return 20;
        if (iniWriteFailures() != before + 1 || reported.size() != 1) return 21;
        if (!reported[0].contains(describeError(ErrDiskFull))) return 22;

        QString description;
        const int number = testsupport::errorNumberOf(
            [&] { writeFileAtomically(disk + QStringLiteral("/data.bin"), QByteArray(100, 'n')); },
            &description);
        if (number != ErrDiskFull || !description.contains(QStringLiteral("data.bin"))) return 30;
        if (!same("data.bin", oldData)) return 31;
        QDir d(disk);
        // The three are shortcutsStatus.ini, data.bin and the filler.
        if (d.entryList(QDir::Files | QDir::Hidden).size() != 3) return 40; // no temporary left
        return 0;
    });
    if (status == 77) GTEST_SKIP() << "the kernel refuses a user and mount namespace to mount a tmpfs in";
    EXPECT_EQ(status, 0) << "see the return codes of the child above";
}
