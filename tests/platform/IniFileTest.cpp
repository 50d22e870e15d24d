#include "platform/IniFile.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

using platform::iniRead;
using platform::iniWrite;

namespace {

class IniFileTest : public testsupport::ProgramFolderTest {
  protected:
    QString ini() const { return file(QStringLiteral("zlc.ini")); }
    QString read(const QString& section, const QString& key, const QString& def = QStringLiteral("<def>")) {
        return iniRead(ini(), section, key, def);
    }
};

TEST_F(IniFileTest, MissingFileSectionOrKeyGivesTheDefault) {
    EXPECT_EQ(read("Main", "DMX Refresh Rate", "50"), "50");
    EXPECT_FALSE(QFile::exists(ini())) << "a read must not create the file";
    writeFile("zlc.ini", "[Main]\r\nA=1\r\n");
    EXPECT_EQ(read("Other", "A"), "<def>");
    EXPECT_EQ(read("Main", "B"), "<def>");
    EXPECT_EQ(read("Main", "A"), "1");
}

TEST_F(IniFileTest, WritingIntoAMissingFileCreatesItWithTheOneSectionAndKey) {
    iniWrite(ini(), "StartupConfig", "Default", "show1");
    EXPECT_EQ(readFile("zlc.ini"), QByteArray("[StartupConfig]\r\nDefault=show1\r\n"));
    EXPECT_EQ(read("StartupConfig", "Default"), "show1");
}

TEST_F(IniFileTest, SectionAndKeyNamesIgnoreCase) {
    iniWrite(ini(), "Main", "DMX Refresh Rate", "25");
    EXPECT_EQ(read("MAIN", "dmx refresh rate"), "25");
    iniWrite(ini(), "main", "DMX REFRESH RATE", "30");
    EXPECT_EQ(readFile("zlc.ini"), QByteArray("[Main]\r\nDMX Refresh Rate=30\r\n")) << "replaced in place";
}

TEST_F(IniFileTest, FirstMatchingSectionAndKeyWinAndBlanksAroundTheValueAreDropped) {
    writeFile("zlc.ini", "[S]\r\n  k  =   first value  \r\nk=second\r\n[s]\r\nk=third\r\nother=x\r\n");
    EXPECT_EQ(read("S", "k"), "first value");
    EXPECT_EQ(read("S", "other"), "<def>") << "only the first section of the name is looked at";
    iniWrite(ini(), "s", "K", "new");
    EXPECT_EQ(readFile("zlc.ini"), QByteArray("[S]\r\nk=new\r\nk=second\r\n[s]\r\nk=third\r\nother=x\r\n"));
}

TEST_F(IniFileTest, APairOfEnclosingQuotesIsDropped) {
    writeFile("zlc.ini", "[S]\r\na=\"quoted value\"\r\nb='x'\r\nc=\"half\r\nd=\"mixed'\r\ne=say \"hi\"\r\n");
    EXPECT_EQ(read("S", "a"), "quoted value");
    EXPECT_EQ(read("S", "b"), "x");
    EXPECT_EQ(read("S", "c"), "\"half");
    EXPECT_EQ(read("S", "d"), "\"mixed'");
    EXPECT_EQ(read("S", "e"), "say \"hi\"");
}

TEST_F(IniFileTest, ValuesReadBackAsAtMost254Characters) {
    const QString longValue = QString(300, QLatin1Char('v'));
    iniWrite(ini(), "S", "long", longValue);
    EXPECT_TRUE(readFile("zlc.ini").contains(longValue.toLatin1())) << "the file keeps the whole value";
    EXPECT_EQ(read("S", "long"), longValue.left(254));
    EXPECT_EQ(iniRead(ini(), "S", "missing", longValue), longValue.left(254));
}

TEST_F(IniFileTest, CarriageReturnsAndLineFeedsAreWrittenAsBlanks) {
    iniWrite(ini(), "S", "k", "line1\r\nline2\nline3\r");
    iniWrite(ini(), "S", "after", "x");
    EXPECT_EQ(read("S", "k"), "line1  line2 line3") << "the trailing blank is dropped on reading";
    EXPECT_EQ(read("S", "after"), "x");
    EXPECT_EQ(readFile("zlc.ini"), QByteArray("[S]\r\nk=line1  line2 line3 \r\nafter=x\r\n"));
}

TEST_F(IniFileTest, BackslashAndSlashNameTheSameFile) {
    iniWrite(folder() + "\\zlc.ini", "Status", "Mode", "Admin");
    EXPECT_EQ(iniRead(folder() + "/zlc.ini", "Status", "Mode", ""), "Admin");
    iniWrite(folder() + "/zlc.ini", "Status", "Mode", "Playback Only");
    EXPECT_EQ(iniRead(folder() + "\\zlc.ini", "Status", "Mode", ""), "Playback Only");
    EXPECT_FALSE(QFile::exists(folder() + "\\zlc.ini"));
}

TEST_F(IniFileTest, WriteReplacesInPlaceAppendsKeysToTheirSectionAndSectionsToTheEnd) {
    const QByteArray before = "; settings\r\n[A]\r\nk1=1\r\nk2=2\r\n\r\n[B]\nb=1\n";
    writeFile("zlc.ini", before);
    iniWrite(ini(), "A", "k1", "one");
    iniWrite(ini(), "A", "k3", "3");
    iniWrite(ini(), "B", "b2", "2");
    iniWrite(ini(), "C", "c", "x");
    EXPECT_EQ(
        readFile("zlc.ini"),
        QByteArray("; settings\r\n[A]\r\nk1=one\r\nk2=2\r\nk3=3\r\n\r\n[B]\nb=1\nb2=2\r\n[C]\r\nc=x\r\n"));
}

TEST_F(IniFileTest, AFileWithoutFinalNewlineGetsNoJoinedLines) {
    writeFile("zlc.ini", "[A]\r\nk=1");
    iniWrite(ini(), "A", "j", "2");
    EXPECT_EQ(read("A", "k"), "1");
    EXPECT_EQ(read("A", "j"), "2");
    EXPECT_EQ(readFile("zlc.ini"), QByteArray("[A]\r\nk=1\nj=2\r\n"));
}

TEST_F(IniFileTest, EveryReadSeesTheFileAsItIsNow) {
    iniWrite(ini(), "S", "k", "1");
    EXPECT_EQ(read("S", "k"), "1");
    writeFile("zlc.ini", "[S]\r\nk=changed by an editor\r\n");
    EXPECT_EQ(read("S", "k"), "changed by an editor");
}

// A file read long after its last change is parsed once and then only
// asked whether it changed: an edit in place of the same length, even with
// its modification time put back by the editor, is still seen.
TEST_F(IniFileTest, AnEditAfterTheFileSettledIsSeenWhateverItsLength) {
    writeFile("zlc.ini", "[S]\r\nk=one\r\n");
    QFile f(ini());
    const QDateTime old = QDateTime::currentDateTime().addSecs(-60);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    f.close();
    QThread::msleep(60); // past the file system clock's coarseness: the copy read now is kept
    EXPECT_EQ(read("S", "k"), "one");
    EXPECT_EQ(read("S", "k"), "one");
    for (const char* value : {"two", "three"}) {
        ASSERT_TRUE(f.open(QIODevice::ReadWrite)); // in place: the same inode
        f.write(QByteArray("[S]\r\nk=") + value + "\r\n");
        f.resize(f.pos());
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
        f.close();
        EXPECT_EQ(read("S", "k"), QLatin1String(value));
    }
    QFile::remove(ini());
    EXPECT_EQ(read("S", "k"), "<def>");
}

// Storing the value a key already has leaves the file as it is: a button's
// state written on every press does not rewrite its file each time.
TEST_F(IniFileTest, WritingTheValueAlreadyStoredLeavesTheFileUntouched) {
    writeFile("zlc.ini", "[S]\r\nk = same\r\n");
    iniWrite(ini(), "S", "k", "same");
    EXPECT_EQ(readFile("zlc.ini"), QByteArray("[S]\r\nk=same\r\n")) << "blanks around '=' are written anew";
    const QDateTime past = QDateTime::currentDateTime().addSecs(-60);
    {
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(past, QFileDevice::FileModificationTime));
    }
    const QDateTime before = QFileInfo(ini()).lastModified();
    iniWrite(ini(), "S", "k", "same");
    EXPECT_EQ(QFileInfo(ini()).lastModified(), before);
    iniWrite(ini(), "s", "K", "other");
    EXPECT_EQ(readFile("zlc.ini"), QByteArray("[S]\r\nk=other\r\n"));
}

TEST_F(IniFileTest, TextIsWindows1252) {
    iniWrite(ini(), "S", "k", QString::fromUtf8("caf\u00e9 \u20ac"));
    EXPECT_EQ(readFile("zlc.ini"), QByteArray("[S]\r\nk=caf\xe9 \x80\r\n"));
    EXPECT_EQ(read("S", "k"), QString::fromUtf8("caf\u00e9 \u20ac"));
}

TEST_F(IniFileTest, AFailedWriteIsIgnored) {
    iniWrite(file("no such folder/zlc.ini"), "S", "k", "v");
    EXPECT_EQ(iniRead(file("no such folder/zlc.ini"), "S", "k", "def"), "def");
}

} // namespace

// A settings file made on another system keeps its spelling: it is read and
// written in place, and no second file appears beside it.
TEST_F(IniFileTest, TheFileIsFoundWhateverTheCaseOfItsName) {
    writeFile("ZLC.INI", "[Main]\r\nDMX Refresh Rate=25\r\n");
    EXPECT_EQ(read("Main", "DMX Refresh Rate"), "25");
    iniWrite(ini(), "Main", "DMX Refresh Rate", "30");
    EXPECT_EQ(readFile("ZLC.INI"), QByteArray("[Main]\r\nDMX Refresh Rate=30\r\n"));
    EXPECT_FALSE(QFile::exists(ini()));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{QStringLiteral("ZLC.INI")});
}

// A file beyond the limit is not read, so a key costs no more than a small
// file does; a write leaves it as it is.
TEST_F(IniFileTest, AFileTooLargeForSettingsIsNeitherReadNorReplaced) {
    QByteArray big(platform::iniMaxFileSize + 1, '\n');
    big.prepend("[Main]\nDMX Refresh Rate=25\n");
    writeFile("zlc.ini", big);
    EXPECT_TRUE(platform::iniFileTooLarge(ini()));
    EXPECT_EQ(read("Main", "DMX Refresh Rate", "50"), "50");
    iniWrite(ini(), "Main", "DMX Refresh Rate", "30");
    EXPECT_EQ(QFileInfo(ini()).size(), big.size());

    writeFile("zlc.ini", "[Main]\nDMX Refresh Rate=25\n");
    EXPECT_FALSE(platform::iniFileTooLarge(ini()));
    EXPECT_EQ(read("Main", "DMX Refresh Rate", "50"), "25");
}

TEST_F(IniFileTest, AWriteLeftForTheWorkerIsTheFileUntilItIsOnDisk) {
    writeFile("zlc.ini", "[Main]\r\nA=1\r\n");
    EXPECT_EQ(read("Main", "A"), "1");
    platform::iniWriteSoon(ini(), "Main", "A", "2");
    platform::iniWriteSoon(ini(), "Buttons", "Intro", "on");
    // Read back at once, before any disk write.
    EXPECT_EQ(read("Main", "A"), "2");
    EXPECT_EQ(read("Buttons", "Intro"), "on");
    // A write made at once carries what was left pending, and a later soon
    // write starts from it.
    iniWrite(ini(), "Main", "B", "3");
    EXPECT_EQ(readFile("zlc.ini"), QByteArray("[Main]\r\nA=2\r\nB=3\r\n[Buttons]\r\nIntro=on\r\n"));
    platform::iniWriteSoon(ini(), "Buttons", "Intro", "off");
    platform::iniFlushPending();
    EXPECT_EQ(readFile("zlc.ini"), QByteArray("[Main]\r\nA=2\r\nB=3\r\n[Buttons]\r\nIntro=off\r\n"));
    // The same value again leaves nothing pending and the file as it is.
    const QDateTime before = QFileInfo(ini()).lastModified();
    QThread::msleep(20);
    platform::iniWriteSoon(ini(), "Buttons", "Intro", "off");
    QThread::msleep(platform::iniWriteSoonDelayMs + 300);
    EXPECT_EQ(QFileInfo(ini()).lastModified(), before);
}
