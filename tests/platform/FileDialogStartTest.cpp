// Where a file dialog opens: always a folder that exists, in the data folder
// unless the caller names an existing one elsewhere, never the process's
// working directory; and what the test script records of it.
#include "platform/DialogScript.h"
#include "platform/Dialogs.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class FileDialogStart : public testsupport::ProgramFolderTest {};
} // namespace

TEST_F(FileDialogStart, OpensInAnExistingFolderOfTheDataFolder) {
    writeFile(QStringLiteral("Images/a.bmp"), "x");
    writeFile(QStringLiteral("Configurations/Gig.ZCF"), "x");
    QTemporaryDir elsewhere;
    const QString data = QDir(folder()).absolutePath();
    struct Case {
        const char* what;
        QString folder, name;
        QString opensIn, proposes;
        bool made;
    } const cases[] = {
        {"an existing folder", file("Images"), {}, file("Images"), {}, false},
        {"its letter case as the disk has it", file("images"), {}, file("Images"), {}, false},
        {"a missing folder of the data folder is made",
         file("Sequences/Gig/Page 1"),
         {},
         file("Sequences/Gig/Page 1"),
         {},
         true},
        {"no folder: the data folder", {}, {}, data, {}, false},
        {"a relative folder: in the data folder", QStringLiteral("Shapes"), {}, file("Shapes"), {}, true},
        {"a missing folder elsewhere: the data folder",
         elsewhere.path() + QStringLiteral("/gone"),
         {},
         data,
         {},
         false},
        {"an existing folder elsewhere stays", elsewhere.path(), {}, elsewhere.path(), {}, false},
        {"a proposed bare name", file("Configurations"), QStringLiteral("Gig.ZCF"), file("Configurations"),
         QStringLiteral("Gig.ZCF"), false},
        // A proposed name with a folder opens there, not in a folder made of both.
        {"a proposed path", file("Images"), file("Configurations/Gig.ZCF"), file("Configurations"),
         QStringLiteral("Gig.ZCF"), false},
        {"a proposed path with a missing folder", file("Images"), file("Sequences/Gig/Verse.ZSQ"),
         file("Sequences/Gig"), QStringLiteral("Verse.ZSQ"), true},
        {"a pattern", file("Images"), QStringLiteral("*.ZDI"), file("Images"), QStringLiteral("*.ZDI"),
         false},
        {"a typed name with a slash is no folder", file("Images"), QStringLiteral("RGB/W Par"),
         file("Images"), QStringLiteral("RGB-W Par"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::FileDialogStart start = platform::fileDialogStart(c.folder, c.name);
        EXPECT_EQ(start.folder, c.opensIn);
        EXPECT_EQ(start.name, c.proposes);
        EXPECT_TRUE(QFileInfo(start.folder).isDir());
        if (c.made) {
            EXPECT_TRUE(QFileInfo(c.opensIn).isDir());
        }
    }

    EXPECT_FALSE(QFileInfo::exists(file("Images/RGB")));

    // The script records where each dialog opened and the name it proposed.
    dialogs().answer(QString()).answer(QString());
    platform::openFileDialog(QStringLiteral("Open"), QString(), QStringLiteral("*.ZCF"));
    platform::saveFileDialog(QStringLiteral("Save"), file("Images"), QStringLiteral("*.ZCF"),
                             file("Configurations/Gig.ZCF"));
    ASSERT_EQ(dialogs().prompts().size(), 2u);
    EXPECT_EQ(dialogs().prompts()[0].folder, data);
    EXPECT_EQ(dialogs().prompts()[1].folder, file("Configurations"));
    EXPECT_EQ(dialogs().prompts()[1].name, QStringLiteral("Gig.ZCF"));
}
