/*
 * Checks the file helpers of the platform layer, largely against real files in a temporary folder:
 * name lookup, copying, atomic writing, bounded reading, the trash and the refusal of irregular
 * files. Calls expected to fail mostly go through `errorNumberOf`, which hands back the error
 * number and, on request, its text. The tests for names, contained paths and stored paths compare
 * strings and need no files. Several tests change state that belongs to the whole process, such as
 * the working folder, the environment or the file-size limit, and put it back before they end,
 * because later tests run in the same process.
 */
#include "platform/Files.h"
#include "platform/Error.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {
using testsupport::errorNumberOf;

// GoogleTest builds a new fixture for each test, so each starts with an empty folder of its own,
// which `QTemporaryDir` deletes at the end.
class FilesTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString path(const QString& rel) const { return dir.path() + u'/' + rel; }
    // Makes the parent folders as needed and replaces an existing file. The bytes are on disk on
    // return because `f` closes as it goes out of scope. A failed ASSERT leaves this helper but
    // not the calling test, which runs on.
    void put(const QString& rel, const QByteArray& bytes) {
        const QString p = path(rel);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The marker text keeps a file that cannot be opened apart from one that is empty.
    QByteArray get(const QString& rel) const {
        QFile f(path(rel));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};
} // namespace

TEST_F(FilesTest, FindsEachComponentWhateverItsCase) {
    put("Shows/images/Gobo1.PNG", "g");
    put("Shows/Sequences/a.zsq", "s");
    // These two names differ in case alone, so the test needs a case-sensitive file system.
    put("exact/File.txt", "x");
    put("exact/file.txt", "y");
    // Each component is matched on its own: for "EXACT/FILE.TXT" the folder becomes "exact", then
    // both files fit and "File.txt" is expected, which also comes first in byte order ('F' before
    // 'f'). The last row shows a doubled slash collapsing while a "." component stays.
    const struct {
        const char* in;
        const char* out; // nullptr: unchanged
    } cases[] = {
        {"shows/Images/gobo1.png", "Shows/images/Gobo1.PNG"},
        {"SHOWS/SEQUENCES/A.ZSQ", "Shows/Sequences/a.zsq"},
        {"Shows/images/Gobo1.PNG", "Shows/images/Gobo1.PNG"},
        {"exact/file.txt", "exact/file.txt"}, // an exact match wins over another spelling
        {"EXACT/FILE.TXT", "exact/File.txt"}, // of two candidates the same one every time
        {"shows/images/missing.png", nullptr},
        {"nothere/Gobo1.PNG", nullptr},
        {"shows//images/./gobo1.png", "Shows/images/./Gobo1.PNG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        const QString in = path(QString::fromLatin1(c.in));
        // A miss gives back the input untouched, even where its leading folders were found:
        // "shows/images/missing.png" keeps its small "s".
        EXPECT_EQ(findCaseInsensitive(in), c.out ? path(QString::fromLatin1(c.out)) : in);
    }
    // Relative paths resolve against the working folder and stay relative.
    const QString cwd = QDir::currentPath();
    // If this fails the folder has not changed, so leaving early needs no restoring. After it, the
    // old folder must be set again before the fixture deletes this one.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    EXPECT_EQ(findCaseInsensitive(QStringLiteral("SHOWS/IMAGES")), QStringLiteral("Shows/images"));
    QDir::setCurrent(cwd);
    EXPECT_EQ(findCaseInsensitive(QString()), QString());
}

TEST_F(FilesTest, CopiesOnlyNormalFilesReplacingOldOnes) {
    put("src/a.txt", "new a");
    put("src/b.txt", "b");
    put("src/.hidden", "h");
    put("src/sub/c.txt", "c");
    put("dst/a.txt", "old a");
    QStringList failed;
    // The result counts the files copied: of the four below "src", the hidden one and the one in
    // "sub" are passed over, which leaves 2.
    EXPECT_EQ(copyFolderFiles(path("src"), path("dst"), [&](const QString& f) { failed << f; }), 2);
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_EQ(get("dst/a.txt"), QByteArray("new a"));
    EXPECT_EQ(get("dst/b.txt"), QByteArray("b"));
    EXPECT_FALSE(QFileInfo::exists(path("dst/.hidden")));
    EXPECT_FALSE(QFileInfo::exists(path("dst/sub")));
    // `Hidden` is asked for so that a leftover temporary file with a leading dot would show up
    // too.
    EXPECT_EQ(QDir(path("dst")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"a.txt", "b.txt"})); // no temporary files left behind

    // A file that cannot be written is reported and the rest still arrive.
    put("src2/x.txt", "x");
    put("src2/y.txt", "y");
    QDir().mkpath(path("dst2/x.txt/inner")); // a folder where the file would go
    failed.clear();
    EXPECT_EQ(copyFolderFiles(path("src2"), path("dst2"), [&](const QString& f) { failed << f; }), 1);
    // The callback receives the source path, not the destination that could not be written.
    EXPECT_EQ(failed, QStringList{path("src2/x.txt")});
    EXPECT_EQ(get("dst2/y.txt"), QByteArray("y"));
    // A missing source folder counts as nothing to copy: the result is 0 and nothing is thrown.
    EXPECT_EQ(copyFolderFiles(path("none"), path("dst3"), {}), 0);
}

TEST_F(FilesTest, AtomicWriteReplacesTheFileWhole) {
    put("show.shw", "old contents");
    writeFileAtomically(path("show.shw"), "new");
    EXPECT_EQ(get("show.shw"), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"show.shw"});
    EXPECT_EQ(readWholeFile(path("show.shw")), QByteArray("new"));
}

TEST_F(FilesTest, FailedAtomicWriteNamesTheFileAndKeepsTheOldOne) {
    // A folder that is a file: nothing can be written below it, even as root.
    put("plain", "p");
    QString text;
    // The parent in this path is a regular file, so the failure does not depend on permissions.
    EXPECT_EQ(errorNumberOf([&] { writeFileAtomically(path("plain/show.shw"), "x"); }, &text),
              ErrPathFileAccess);
    EXPECT_TRUE(text.contains(path("plain/show.shw"))) << text.toStdString();

    // A write that breaks off part way (the file-size limit stands in for a full
    // disk) leaves the old file as it was.
    put("show.shw", "old contents");
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an ordinary error instead, so this has to come before the limit is set.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Lowering the soft limit alone lets an unprivileged process raise it again afterwards. At
    // 4096 bytes, the write of 100000 breaks off early.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int err =
        errorNumberOf([&] { writeFileAtomically(path("show.shw"), QByteArray(100000, 'n')); }, &text);
    // The limit holds for every file this process writes, so it is lifted before the checks, and
    // before the signal gets its old handler back.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(err == ErrPathFileAccess || err == ErrDiskFull) << err;
    EXPECT_TRUE(text.contains(path("show.shw"))) << text.toStdString();
    EXPECT_EQ(get("show.shw"), QByteArray("old contents"));
    // The unfinished new contents must not stay behind under another name either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"plain", "show.shw"}));

    if (geteuid() != 0) { // root writes into read-only folders
        // The file itself stays writable; what is refused is a new entry in its folder. The write
        // still has to fail, since replacing a file whole needs one.
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        EXPECT_EQ(errorNumberOf([&] { writeFileAtomically(path("show.shw"), "x"); }), ErrPathFileAccess);
        // Without write permission the fixture could not delete its folder.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(get("show.shw"), QByteArray("old contents"));
    }
}

TEST_F(FilesTest, ReadingAMissingFileIsFileNotFound) {
    QString text;
    EXPECT_EQ(errorNumberOf([&] { readWholeFile(path("gone.shw")); }, &text), ErrFileNotFound);
    EXPECT_TRUE(text.contains(QStringLiteral("gone.shw")));
    // A folder does exist, so it gives the access error and not "file not found".
    EXPECT_EQ(errorNumberOf([&] { readWholeFile(dir.path()); }), ErrPathFileAccess);
    put("empty", "");
    // Null and empty byte arrays compare equal, so this checks for no bytes and no error, not for
    // which of the two is returned.
    EXPECT_EQ(readWholeFile(path("empty")), QByteArray());
}

TEST_F(FilesTest, AFileBeyondItsLimitIsRefusedBeforeItIsRead) {
    put("small", "12345");
    // The limit is inclusive: 5 bytes pass with a limit of 5 and are refused with 4.
    EXPECT_EQ(readWholeFile(path("small"), 5), QByteArray("12345"));
    QString text;
    EXPECT_EQ(errorNumberOf([&] { readWholeFile(path("small"), 4); }, &text), ErrBadFormat);
    EXPECT_TRUE(text.contains(QStringLiteral("too large")));
    // A sparse file of 2 GB costs nothing on disk; reading it whole would.
    QFile big(path("sparse"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(2ll * 1024 * 1024 * 1024));
    big.close();
    // With no limit given the default applies, and 2147483648 bytes must lie beyond it.
    EXPECT_EQ(errorNumberOf([&] { readWholeFile(path("sparse")); }), ErrBadFormat);
    // A generous limit costs only what the file holds.
    EXPECT_EQ(readWholeFile(path("small"), 1ll << 42), QByteArray("12345"));
}

// A deleted file goes to the user's trash where the user has one, else to
// the data folder's own; never into the working directory, where Qt's own
// move puts it when the data home does not exist.
TEST_F(FilesTest, MovesToTheTrashOfTheUserOrElseOfTheDataFolder) {
    struct Case {
        const char* name;
        bool dataHomeExists;
        const char* trash;
    };
    // The trash folders are relative to the test's folder.
    const Case cases[] = {{"the user has a data home", true, "home/share/Trash"},
                          {"the user has none", false, "data/Trash"}};
    const QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldHome = qgetenv("HOME");
    const QString oldFolder = programFolder(), oldCwd = QDir::currentPath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one temporary folder, so what the first left in its trash would spoil
        // the listings of the second.
        QDir(path("home")).removeRecursively();
        QDir(path("data")).removeRecursively();
        QDir(path("cwd")).removeRecursively();
        QDir().mkpath(path("home"));
        QDir().mkpath(path("cwd"));
        // This is the one difference in the setup. The trash folder itself is not made here, so
        // `moveToTrash` has to create it in both cases.
        if (c.dataHomeExists) QDir().mkpath(path("home/share"));
        qputenv("XDG_DATA_HOME", path("home/share").toLocal8Bit());
        qputenv("HOME", path("home").toLocal8Bit());
        setProgramFolder(path("data"));
        QDir::setCurrent(path("cwd"));
        put("doomed.txt", "first");
        const bool moved = moveToTrash(path("doomed.txt"));
        // A second file of the same name must get a name of its own in the trash, here
        // "doomed.txt.2", and not replace the first.
        put("doomed.txt", "second");
        const bool again = moveToTrash(path("doomed.txt"));
        const bool missing = moveToTrash(path("never.txt"));
        // Results are held in variables and checked after everything is restored, so the ASSERT
        // further down cannot leave the test with a changed environment.
        QDir::setCurrent(oldCwd);
        setProgramFolder(oldFolder);
        qputenv("HOME", oldHome);
        // `qgetenv` gives a null array for an unset variable and an empty one for a variable set
        // to nothing, so the two are restored differently.
        if (oldData.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldData);
        EXPECT_TRUE(moved && again);
        EXPECT_FALSE(missing);
        EXPECT_FALSE(QFileInfo::exists(path("doomed.txt")));
        const QString trash = path(QLatin1String(c.trash));
        EXPECT_EQ(QDir(trash + "/files").entryList(QDir::Files), (QStringList{"doomed.txt", "doomed.txt.2"}));
        // Each trashed file has a matching info file. The listing is sorted by name, so
        // "doomed.txt.2.trashinfo" comes first: '2' sorts before 't'.
        EXPECT_EQ(QDir(trash + "/info").entryList(QDir::Files),
                  (QStringList{"doomed.txt.2.trashinfo", "doomed.txt.trashinfo"}));
        QFile first(trash + "/files/doomed.txt");
        ASSERT_TRUE(first.open(QIODevice::ReadOnly));
        EXPECT_EQ(first.readAll(), QByteArray("first"));
        EXPECT_TRUE(QDir(path("cwd")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }
}

// Dots inside a name are fine, but the leading ones tried here are refused, as are both
// separators, control characters and names that are empty or all blanks. "C:" passes because a
// drive has no meaning here.
TEST(SafeNames, RefuseWhatWouldLeaveTheFolder) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"Show 1", true}, {"Caf\xC3\xA9 night", true},
        {"a.b", true},    {"a/b", false},
        {"a\\b", false},  {"..", false},
        {"..x", false},   {".", false},
        {"", false},      {"   ", false},
        {"a\tb", false},  {"a\nb", false},
        {"a\x7f", false}, {"C:", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isSafeName(QString::fromUtf8(c.name)), c.safe);
    }
}

// Backslashes count as separators, and ".." is worked out before the result is judged:
// "x/../b.zsq" ends inside the base, while "a/../../x" ends at "/shows/x" and is refused. The base
// itself, as from ".", does not count as inside.
TEST(SafeNames, ResolveInsideKeepsPathsInTheirFolder) {
    const QString base = QStringLiteral("/shows/Sequences");
    const struct {
        const char* rel;
        const char* out; // nullptr: refused
    } cases[] = {
        {"a.zsq", "/shows/Sequences/a.zsq"},
        {"Club\\night.zsq", "/shows/Sequences/Club/night.zsq"},
        {"x/../b.zsq", "/shows/Sequences/b.zsq"},
        {"./c", "/shows/Sequences/c"},
        {"../Palettes/p", nullptr},
        {"..\\..\\etc\\passwd", nullptr},
        {"a/../../x", nullptr},
        {"/etc/passwd", nullptr},
        {"\\etc\\passwd", nullptr},
        {"C:\\x", nullptr},
        {"..", nullptr},
        {".", nullptr},
        {"", nullptr},
        {"../SequencesEvil/x", nullptr}, // a sibling that shares the prefix
        {"a\nb", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rel);
        const QString rel = QString::fromLatin1(c.rel);
        if (c.out) {
            EXPECT_EQ(resolveInside(base, rel), QString::fromLatin1(c.out));
        } else {
            QString text;
            EXPECT_EQ(errorNumberOf([&] { resolveInside(base, rel); }, &text), ErrBadFileName);
            // The error text names the folder that the path had to stay in.
            EXPECT_TRUE(text.contains(base));
        }
    }
    // A base that already ends in a slash must not yield a doubled one, and the root is the case
    // where that slash cannot be dropped.
    EXPECT_EQ(resolveInside(QStringLiteral("/shows/Sequences/"), QStringLiteral("a")),
              QStringLiteral("/shows/Sequences/a"));
    EXPECT_EQ(resolveInside(QStringLiteral("/"), QStringLiteral("a")), QStringLiteral("/a"));
    EXPECT_EQ(errorNumberOf([] { resolveInside(QString(), QStringLiteral("a")); }), ErrBadFileName);
}

TEST(StoredPaths, ConvertBetweenNativeAndStoredForm) {
    const struct {
        const char* native;
        const char* stored;
    } both[] = {
        {"Images/gobo.png", "Images\\gobo.png"},
        {"/home/op/Shows/a.shw", "\\home\\op\\Shows\\a.shw"},
        {"a.zsq", "a.zsq"},
        {"", ""},
    };
    // Each pair is checked both ways, so these paths survive a round trip.
    for (const auto& c : both) {
        SCOPED_TRACE(c.native);
        EXPECT_EQ(toStoredPath(QString::fromLatin1(c.native)), QString::fromLatin1(c.stored));
        EXPECT_EQ(fromStoredPath(QString::fromLatin1(c.stored)), QString::fromLatin1(c.native));
    }
    // A drive means nothing here: the rest is read from the root (or stays relative).
    EXPECT_EQ(fromStoredPath(QStringLiteral("C:\\Shows\\Club\\a.shw")), QStringLiteral("/Shows/Club/a.shw"));
    EXPECT_EQ(fromStoredPath(QStringLiteral("d:Shows\\a.shw")), QStringLiteral("Shows/a.shw"));
    EXPECT_EQ(fromStoredPath(QStringLiteral("\\\\server\\share\\x.png")),
              QStringLiteral("//server/share/x.png"));
}

// Reading a FIFO or a device would wait for a writer for ever: only regular
// files are opened, and the others are refused at once.
TEST_F(FilesTest, OnlyRegularFilesAreReadAndAFifoNeverWaits) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("page.ZSQ")).constData(), 0644), 0);
    // True when the call throws an `Error` with the access number and a text that mentions the
    // FIFO; returning normally gives false.
    const auto refused = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const Error& e) {
            return e.number() == ErrPathFileAccess && e.description().contains(QStringLiteral("FIFO"));
        }
        return false;
    };
    // Nobody writes to this FIFO, so a plain blocking open would hang the test instead of failing
    // it.
    EXPECT_TRUE(refused([&] { readWholeFile(path("page.ZSQ")); }));
    EXPECT_TRUE(refused([&] { copyFileAtomically(path("page.ZSQ"), path("copy.ZSQ")); }));
    EXPECT_FALSE(QFileInfo::exists(path("copy.ZSQ")));
    QFile f(path("page.ZSQ"));
    // Here the refusal comes as a return value, not as an exception.
    EXPECT_FALSE(openRegularFile(f));
    put("real.ZSQ", "steps");
    QFile real(path("real.ZSQ"));
    ASSERT_TRUE(openRegularFile(real));
    EXPECT_EQ(real.readAll(), QByteArray("steps"));
}
