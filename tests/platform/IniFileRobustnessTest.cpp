// Damaged INI files: a read gives a value of at most 254 characters or the
// default, and a write sets its key while every other key reads as before.
#include "platform/IniFile.h"
#include "support/Mutations.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <exception>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::iniRead;
using platform::iniWrite;

namespace {

// Adds nothing to its base; it gives these tests a suite name of their own.
class IniFileRobustness : public testsupport::ProgramFolderTest {};

} // namespace

// Damage may change what a key reads as, so no particular value is expected at first. What each
// key gives before the write is recorded, and the same must come back after it.
TEST_F(IniFileRobustness, DamagedFilesReadAndWriteWithoutLosingOtherKeys) {
    // The sample covers blanks around '=' and after a value, enclosing quotes, an empty value and
    // a comment line.
    const QByteArray good = "; settings\r\n"
                            "[StartupConfig]\r\n"
                            "File=Show.ZCF\r\n"
                            "\r\n"
                            "[Main]\r\n"
                            "DMX Refresh Rate = 40 \r\n"
                            "Title=\"Front of house\"\r\n"
                            "Empty=\r\n"
                            "[Art-Net]\r\n"
                            "Address=127.0.0.1\r\n";
    // The order matters: index 3, Main/Empty, is the key written below and is left out of the
    // comparison. Main/Missing is not in the sample, so there it reads as the default.
    const std::pair<const char*, const char*> keys[] = {
        {"StartupConfig", "File"}, {"Main", "DMX Refresh Rate"}, {"Main", "Title"},
        {"Main", "Empty"},         {"Art-Net", "Address"},       {"Main", "Missing"},
    };
    testsupport::MutationPlan plan;
    plan.seed = 71;
    plan.everyLengthUpTo = int(good.size());
    plan.byteFlips = 80;
    plan.burstFlips = 30;
    plan.randomFiles = 40;
    plan.maxRandomLength = 2048;
    std::vector<testsupport::Mutant> cases = testsupport::mutate(good, plan);
    cases.push_back({QStringLiteral("a long value"), "[Main]\r\nTitle=" + QByteArray(100000, 'x') + "\r\n"});
    // The length is given because the text holds NUL bytes, and a plain conversion would stop
    // after "[Main]". The 21 are 20 bytes of text and the literal's own closing NUL.
    cases.push_back({QStringLiteral("NUL bytes"), QByteArray("[Main]\0\r\nTitle=a\0b\r\n", 21)});
    cases.push_back({QStringLiteral("only brackets"), QByteArray("[[[]]]\r\n[\r\n]\r\n=\r\n==\r\n")});
    cases.push_back({QStringLiteral("lone CRs"), QByteArray("[Main]\rTitle=x\r\r[Art-Net]\rAddress=y")});
    const QString ini = file(QStringLiteral("zlc.ini"));
    const QString def = QStringLiteral("<def>");
    // Each round overwrites the same file, so one case's write does not carry over into the next.
    for (const auto& m : cases) {
        SCOPED_TRACE(m.what.toStdString());
        writeFile(QStringLiteral("zlc.ini"), m.bytes);
        try {
            QStringList before;
            for (const auto& [s, k] : keys) {
                before << iniRead(ini, QLatin1String(s), QLatin1String(k), def);
                EXPECT_LE(before.back().size(), platform::iniMaxValueLength);
            }
            // The damage may have destroyed this section or key, so the write may have to add
            // them; either way the value must read back.
            iniWrite(ini, QStringLiteral("Main"), QStringLiteral("Empty"), QStringLiteral("set"));
            EXPECT_EQ(iniRead(ini, QStringLiteral("Main"), QStringLiteral("Empty"), def),
                      QStringLiteral("set"));
            for (size_t i = 0; i < std::size(keys); ++i) {
                if (i == 3) continue;
                EXPECT_EQ(iniRead(ini, QLatin1String(keys[i].first), QLatin1String(keys[i].second), def),
                          before[qsizetype(i)])
                    << keys[i].first << "/" << keys[i].second;
            }
        } catch (const std::exception& e) {
            // An exception fails this case alone, and the loop goes on to the others.
            ADD_FAILURE() << "threw " << e.what();
        }
    }
}

// A settings file that exists but cannot be read (another user's with mode
// 0600, mode 000, a FIFO) reads as holding nothing and is never written over:
// taken as empty, the next write would replace every setting it holds.
TEST_F(IniFileRobustness, AFileThatCannotBeReadIsNeverWrittenOver) {
    const QString ini = file(QStringLiteral("zlc.ini"));
    const QByteArray text = "[Main]\r\nTitle=Club\r\n";
    struct Case {
        const char* name;
        bool fifo;
    };
    const Case cases[] = {{"mode 000", false}, {"a FIFO", true}};
    // Root reads whatever the mode: the checks run as another user then.
    ::chmod(QFile::encodeName(folder()).constData(), 0755);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `mkfifo` fails if the name is already taken, so what the previous case left goes first.
        QFile::remove(ini);
        if (c.fifo) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(ini).constData(), 0644), 0);
        } else {
            writeFile(QStringLiteral("zlc.ini"), text);
            ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0), 0);
        }
        // `setfsuid` returns the previous id, so `was` is 0 when run as root and the real,
        // non-zero id otherwise. It changes the identity used for file access, which makes mode
        // 000 count for root too.
        const uid_t was = ::geteuid() == 0 ? uid_t(::setfsuid(65534)) : ::geteuid();
        const QString problem = platform::iniReadProblem(ini);
        const QString read =
            iniRead(ini, QStringLiteral("Main"), QStringLiteral("Title"), QStringLiteral("<def>"));
        iniWrite(ini, QStringLiteral("Main"), QStringLiteral("Other"), QStringLiteral("x"));
        platform::iniWriteSoon(ini, QStringLiteral("Main"), QStringLiteral("Soon"), QStringLiteral("y"));
        // Forces the delayed write to be tried now, while the file still cannot be read, and not
        // after access is back.
        platform::iniFlushPending();
        platform::iniRemove(ini, QStringLiteral("Main"));
        // Root's rights return before the checks, which have to change the mode and read the file.
        if (was == 0) ::setfsuid(0);
        EXPECT_FALSE(problem.isEmpty());
        EXPECT_EQ(read, QStringLiteral("<def>"));
        if (c.fifo) {
            // Replacing the FIFO by a new file of that name would also lose it, so it must exist
            // and still not be a regular file.
            EXPECT_FALSE(QFileInfo(ini).isFile());
            EXPECT_TRUE(QFileInfo::exists(ini));
        } else {
            ::chmod(QFile::encodeName(ini).constData(), 0644);
            EXPECT_EQ(readFile(QStringLiteral("zlc.ini")), text);
        }
    }
}
