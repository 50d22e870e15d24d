// Replacing several paths of a folder together, as a restore replaces a
// show's files, and what the next start makes of one a kill interrupted.
#include "platform/Replacement.h"
#include "platform/DurableFile.h"
#include "platform/Files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

// Every entry below a folder, links as links: path -> content, "-> target"
// for a link, "/" for a folder.
QMap<QString, QByteArray> tree(const QString& root) {
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QFileInfo f(p);
        const QString rel = QDir(root).relativeFilePath(p);
        if (f.isSymLink())
            out[rel] = "-> " + QFile::encodeName(f.symLinkTarget());
        else if (f.isDir())
            out[rel] = "/";
        else {
            QFile in(p);
            EXPECT_TRUE(in.open(QIODevice::ReadOnly));
            out[rel] = in.readAll();
        }
    }
    return out;
}

void put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeFileAtomically(path, bytes);
}

class ReplacementTest : public ::testing::Test {
  protected:
    // The old show, with its sequence folder a link to a folder elsewhere
    // (a show kept on another disk).
    void writeOld() {
        put(root() + "/Sequences/Club.before-restore/Page 1/other.zsq", "another show's");
        put(elsewhere.path() + "/Page 1/intro.zsq", "old intro");
        put(elsewhere.path() + "/Page 1/outro.zsq", "old outro");
        ASSERT_TRUE(QFile::link(elsewhere.path(), root() + "/Sequences/Club"));
        put(root() + "/Palettes/Club/Color/red.usf", "old red");
        put(root() + "/Configurations/Club.ZCF", "old show");
        put(root() + "/Shapes/kept.zsh", "kept");
    }
    // What a restore puts in place, staged into `r`.
    static QStringList stageNew(Replacement& r) {
        put(r.staged() + "/Sequences/Club/Page 1/intro.zsq", "new intro");
        put(r.staged() + "/Sequences/Club/Page 2/solo.zsq", "new solo");
        put(r.staged() + "/Palettes/Club/Color/blue.usf", "new blue");
        put(r.staged() + "/Configurations/Club.ZCF", "new show");
        put(r.staged() + "/Shapes/circle.zsh", "new circle");
        return {"Sequences/Club", "Palettes/Club", "Configurations/Club.ZCF", "Shapes/circle.zsh"};
    }
    void restore() {
        Replacement r(root());
        r.commit(stageNew(r));
    }
    QString root() const { return dir.path() + "/data"; }
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
};

} // namespace

// A kill at any step leaves, once the next start has run, the old show or
// the new one, whole, with nothing of the restore's own left behind and
// nothing outside the replaced paths changed, the folder a link led to
// included.
TEST_F(ReplacementTest, AKillAtAnyStepLeavesTheOldOrTheNewShowWholeAfterTheNextStart) {
    ASSERT_TRUE(dir.isValid() && elsewhere.isValid());
    writeOld();
    const QMap<QString, QByteArray> oldTree = tree(root()), outside = tree(elsewhere.path());
    int steps = 0;
    {
        KillAtStep counting(0);
        restore();
        steps = counting.steps();
    }
    const QMap<QString, QByteArray> newTree = tree(root());
    ASSERT_NE(newTree, oldTree);
    EXPECT_EQ(newTree.value("Sequences/Club/Page 1/intro.zsq"), QByteArray("new intro"));
    EXPECT_FALSE(newTree.contains("Sequences/Club/Page 1/outro.zsq"));
    EXPECT_EQ(newTree.value("Shapes/kept.zsh"), QByteArray("kept"));
    EXPECT_EQ(newTree.value("Sequences/Club.before-restore/Page 1/other.zsq"), QByteArray("another show's"));
    EXPECT_EQ(tree(elsewhere.path()), outside);
    ASSERT_GT(steps, 20);

    int sawOld = 0, sawNew = 0;
    for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(removeTree(root()));
        writeOld();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            KillAtStep kill(step);
            try {
                restore();
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 137);
        // The next start, with the killed process gone; what app.log says
        // of it is what the show holds.
        const QString log = finishInterruptedReplacements(root()).join('\n');
        removeLeftTemporaries(root());
        const QMap<QString, QByteArray> after = tree(root());
        if (after == oldTree) {
            ++sawOld;
            EXPECT_FALSE(log.contains("finished") || log.contains("restored files")) << qPrintable(log);
        } else if (after == newTree) {
            ++sawNew;
            EXPECT_FALSE(log.contains("as they were before")) << qPrintable(log);
        } else {
            ADD_FAILURE() << "a mix after a kill at step " << step;
        }
        EXPECT_EQ(tree(elsewhere.path()), outside);
    }
    // Kills before the journal leave the old show, kills after it the new.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

// A restore that had put every path in place and was killed while it removed
// the old copies, by a console that removed its journal first: the next start
// says that the show holds the restored files.
TEST_F(ReplacementTest, ARestoreKilledWhileItRemovedTheOldCopiesIsSaidToBeFinished) {
    ASSERT_TRUE(dir.isValid() && elsewhere.isValid());
    writeOld();
    restore();
    const QMap<QString, QByteArray> restored = tree(root());
    const QString left = root() + "/.restore-999999-0";
    put(left + "/old/Configurations/Club.ZCF", "old show");
    put(left + "/old/Palettes/Club/Color/red.usf", "old red");
    ASSERT_TRUE(QDir().mkpath(left + "/new/Sequences"));
    const QStringList log = finishInterruptedReplacements(root());
    ASSERT_EQ(log.size(), 1);
    EXPECT_FALSE(log[0].contains("as they were before")) << qPrintable(log[0]);
    EXPECT_TRUE(log[0].contains("the show holds the restored files")) << qPrintable(log[0]);
    EXPECT_EQ(tree(root()), restored);
}

// Only the restore's own staging folders are handled at start, those an
// earlier console left included: one of a process still running, a link, or
// a folder of another name stays.
TEST_F(ReplacementTest, TheStartLeavesAlonePathsThatAreNotADeadRestoresOwn) {
    ASSERT_TRUE(dir.isValid() && elsewhere.isValid());
    writeOld();
    put(root() + "/.restore-notours/file", "kept");
    put(root() + "/.restore-1-2-3/file", "kept");
    put(elsewhere.path() + "/journal", "corvanta replacement 1\nShapes/kept.zsh\n");
    ASSERT_TRUE(QFile::link(elsewhere.path(), root() + "/.restore-999999-0"));
    Replacement running(root());
    put(running.staged() + "/Shapes/circle.zsh", "staged");
    const QMap<QString, QByteArray> before = tree(root());
    put(root() + "/.restore-ZvYIVg/Sequences/Club/a.zsq", "an earlier console's");
    const QStringList log = finishInterruptedReplacements(root());
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith("Removed .restore-ZvYIVg")) << qPrintable(log[0]);
    EXPECT_EQ(tree(root()), before);
}

TEST(RemoveTree, RemovesALinkNeverWhatItNames) {
    QTemporaryDir dir, outside;
    put(outside.path() + "/keep.txt", "keep");
    put(dir.path() + "/tree/sub/file", "x");
    ASSERT_TRUE(QFile::link(outside.path(), dir.path() + "/tree/sub/link"));
    ASSERT_TRUE(QFile::link(outside.path(), dir.path() + "/top-link"));
    EXPECT_TRUE(removeTree(dir.path() + "/tree"));
    EXPECT_TRUE(removeTree(dir.path() + "/top-link"));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/tree"));
    EXPECT_FALSE(QFileInfo(dir.path() + "/top-link").isSymLink());
    EXPECT_TRUE(QFile::exists(outside.path() + "/keep.txt"));
}
