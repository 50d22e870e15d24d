#include "core/DataFolder.h"
#include "fixtures/ClsFixture.h"
#include "fixtures/FixProfileFile.h"
#include "platform/DurableFile.h"
#include "support/TestEnv.h"
#include "support/UnwritableFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <iterator>

namespace {
class DataFolderTest : public testsupport::ProgramFolderTest {};
} // namespace

TEST(DataFolder, TheCommandLineNamesItElseTheUsersDataFolder) {
    const QString cwd = QDir::currentPath();
    struct Case {
        QStringList args;
        QString expected;
    } cases[] = {
        {{"corvanta", "--data", "/srv/shows"}, "/srv/shows"},
        {{"corvanta", "--data=/srv/other/"}, "/srv/other"},
        {{"corvanta", "--data", "rel"}, cwd + "/rel"},
        {{"corvanta", "--data"}, QString()},
        {{"corvanta", "--data="}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(datafolder::fromArguments(c.args), c.expected);
    }
    // With a data folder named, what the console keeps of its own beyond the
    // program folder (window places, the remote's token) lives there too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(datafolder::userStoreFromArguments(c.args), c.expected);
    }
    EXPECT_EQ(datafolder::userStoreFromArguments({"corvanta"}), QString()) << "the user's own";
    const QString own = datafolder::fromArguments({"corvanta"});
    EXPECT_FALSE(own.isEmpty());
    EXPECT_FALSE(own.startsWith(QCoreApplication::applicationDirPath())) << "inside the build tree";
}

// A new folder gets the layout and the default picture; a folder in use keeps
// what it holds, whatever the case of its names.
TEST_F(DataFolderTest, FirstStartLaysTheFolderOutAndLaterStartsKeepIt) {
    const QString fresh = file(QStringLiteral("new/data"));
    ASSERT_TRUE(datafolder::prepare(fresh));
    for (const QString& name : datafolder::layout())
        EXPECT_TRUE(QFileInfo(fresh + '/' + name).isDir()) << name.toStdString();
    QImage picture(fresh + QStringLiteral("/Images/zdc.ico"));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(32, 32));

    writeFile(QStringLiteral("used/images/ZDC.ICO"), "mine");
    writeFile(QStringLiteral("used/configurations/Show.ZCF"), "show");
    ASSERT_TRUE(datafolder::prepare(file(QStringLiteral("used"))));
    EXPECT_EQ(readFile(QStringLiteral("used/images/ZDC.ICO")), QByteArray("mine"));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("used/Images"))));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("used/Configurations"))));
}

// The default picture is written as every kept file is, so a start that
// fails on its write leaves no empty picture behind; one that an earlier
// start's kill left empty or cut short is drawn again, and a picture of the
// operator's own, whatever it holds, stays.
TEST_F(DataFolderTest, TheDefaultPictureIsWrittenWholeOrNotAtAllAndACutShortOneIsDrawnAgain) {
    {
        platform::WriteFault full(platform::WriteFault::Write, ENOSPC, 100, QStringLiteral("zdc.ico"));
        EXPECT_FALSE(datafolder::prepare(file(QStringLiteral("full"))));
        EXPECT_GT(full.hits(), 0) << "the picture is written past the durable writer";
    }
    EXPECT_EQ(QDir(file(QStringLiteral("full/Images"))).entryList(QDir::Files | QDir::Hidden), QStringList());

    ASSERT_TRUE(datafolder::prepare(file(QStringLiteral("whole"))));
    const QByteArray whole = readFile(QStringLiteral("whole/Images/zdc.ico"));
    ASSERT_GT(whole.size(), 200);
    const struct {
        const char* name;
        QByteArray bytes;
        bool drawnAgain;
    } cases[] = {
        {"empty", QByteArray(), true},
        {"cut short in its header", whole.left(3), true},
        {"cut short in its pixels", whole.left(whole.size() / 2), true},
        {"another icon, cut short", QByteArray("\0\0\x01\0\x01\0\x20\x20", 8) + QByteArray(30, '\x7f'), true},
        {"the operator's own, not an icon", QByteArray("mine"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(QStringLiteral("used/Images/zdc.ico"), c.bytes);
        QFile::remove(file(QStringLiteral("app.log")));
        ASSERT_TRUE(datafolder::prepare(file(QStringLiteral("used"))));
        EXPECT_EQ(readFile(QStringLiteral("used/Images/zdc.ico")), c.drawnAgain ? whole : c.bytes);
        EXPECT_EQ(readFile(QStringLiteral("app.log")).contains("was empty or cut short: it was drawn again"),
                  c.drawnAgain);
    }
}

// The first start copies the starter library in, each profile a FIX file the
// console's own reader takes back with the roles its channels promise; a
// Generic folder of the operator's is never written into.
TEST_F(DataFolderTest, TheFirstStartWritesTheStarterLibraryAndNeverOverTheOperatorsProfiles) {
    const QString fresh = file(QStringLiteral("new"));
    ASSERT_TRUE(datafolder::prepare(fresh));
    struct Case {
        const char* file;
        int channels;
        std::function<long(const ClsFixture&)> role;
        int roleChannel; // 1-based channel of the profile that carries the role
    } cases[] = {
        {"Generic Dimmer", 1, [](const ClsFixture& c) { return long(c.dimmmerChannel); }, 1},
        {"RGB Par", 3, [](const ClsFixture& c) { return long(c.blueChannel); }, 3},
        {"RGBW Par", 6, [](const ClsFixture& c) { return long(c.whiteChannel); }, 5},
        {"RGBWA+UV Par", 8, [](const ClsFixture& c) { return long(c.amberChannel); }, 6},
        {"Moving Head Spot 16-bit", 11, [](const ClsFixture& c) { return long(c.panFineChannel); }, 2},
        {"Moving Head Wash 16-bit", 11, [](const ClsFixture& c) { return long(c.zoomChannel); }, 11},
    };
    QStringList written =
        QDir(fresh + QStringLiteral("/Fixtures/Generic")).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(written.size(), int(std::size(cases)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fixprofile::FixProfile p = fixprofile::readFile(fresh + QStringLiteral("/Fixtures/Generic/") +
                                                              QLatin1String(c.file) + QStringLiteral(".FIX"));
        EXPECT_EQ(p.name, QLatin1String(c.file));
        ASSERT_EQ(int(p.channels.size()), c.channels);
        ClsFixture lc;
        lc.ChannelsUsed = qint16(p.channels.size());
        for (size_t i = 0; i < p.channels.size(); ++i)
            lc.setChannel_prop(int(i + 1), p.channels[i].attribute);
        EXPECT_EQ(c.role(lc), c.roleChannel);
    }
    const fixprofile::FixProfile spot =
        fixprofile::readFile(fresh + QStringLiteral("/Fixtures/Generic/Moving Head Spot 16-bit.FIX"));
    EXPECT_TRUE(spot.channels[5].attribute == QLatin1String("shutter"));
    EXPECT_EQ(spot.channels[5].ranges[1], (fixprofile::FixRange{QStringLiteral("Open"), 8, 15}));

    // The operator's own Generic folder, in another letter case, is kept as it is.
    writeFile(QStringLiteral("used/Fixtures/generic/RGB Par.FIX"), "mine");
    ASSERT_TRUE(datafolder::prepare(file(QStringLiteral("used"))));
    EXPECT_EQ(readFile(QStringLiteral("used/Fixtures/generic/RGB Par.FIX")), QByteArray("mine"));
    EXPECT_EQ(QDir(file(QStringLiteral("used/Fixtures/generic"))).entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("used/Fixtures/Generic"))));
}

// A data folder on a read-only mount or a full disk: the start is refused
// with a message that names the folder and the system's reason, on screen
// and on stderr.
TEST_F(DataFolderTest, AnUnwritableFolderIsRefusedNamingTheFolderAndTheCause) {
    struct Case {
        const char* name;
        testsupport::UnwritableFolder::Kind kind;
        const char* dataBelow; // the data folder, relative to the unwritable one
    } cases[] = {
        {"read-only, the folder itself", testsupport::UnwritableFolder::ReadOnly, ""},
        {"read-only, a folder still to be made in it", testsupport::UnwritableFolder::ReadOnly, "/shows"},
        {"full", testsupport::UnwritableFolder::Full, ""},
    };
    int n = 0;
    size_t shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString mount = file(QStringLiteral("disk%1").arg(++n));
        testsupport::UnwritableFolder disk(mount, c.kind);
        if (!disk.notMade().isEmpty()) {
            std::printf("[ SKIPPED  ] %s: %s\n", c.name, qPrintable(disk.notMade()));
            continue;
        }
        const QString data = mount + QLatin1String(c.dataBelow);
        dialogs().answer(platform::vbOK);
        testing::internal::CaptureStderr();
        const bool prepared = datafolder::prepareOrSay(data);
        const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
        EXPECT_FALSE(prepared);
        ASSERT_EQ(dialogs().prompts().size(), ++shown) << qPrintable(dialogs().texts().join('\n'));
        const platform::Prompt& box = dialogs().prompts().back();
        EXPECT_EQ(box.style, platform::vbOKOnly | platform::vbCritical);
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("CorvantaDMX cannot write to its data folder ") +
                                        data + QStringLiteral(": ") + disk.expectedCause() +
                                        QLatin1Char('.')))
            << qPrintable(box.text);
        EXPECT_TRUE(said.contains(box.text)) << qPrintable(said);
    }
}
