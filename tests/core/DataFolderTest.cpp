#include "core/DataFolder.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>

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
