// The button screen's files on a show folder made here: page order and the
// move of an old show into "Page 1", the kinds of button files, the page
// settings, the state file and the multi button's member list.
#include "buttons/ButtonFiles.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "platform/Error.h"
#include "platform/IniFile.h"
#include "support/ByteBuilder.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using namespace buttons;

// The tests call the button file functions directly, without a screen, on a show folder that
// starts empty. Each one puts down the files or settings it needs, calls the function and compares
// the result, the raw ini value or the exact bytes on disk. The show's name decides which folder
// the functions work in, so it is set before any of them is called. The later tests check plain
// calculations such as speed, hot zones, snapping and the button grid, and need no files.
class ButtonFilesTest : public testsupport::ProgramFolderTest {
  protected:
    // The folder is made even for tests that write nothing into it, because listing the pages of a
    // show without a folder raises an error.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ZLC1::showName = QStringLiteral("Gig");
        QDir().mkpath(file(QStringLiteral("Sequences/Gig")));
    }
    // One byte is enough, since the listing tests depend on names and extensions and not on
    // contents. A path such as "P/A.ZSQ" creates its page folder too.
    void touch(const QString& rel) { writeFile(QStringLiteral("Sequences/Gig/") + rel, "x"); }
};

// The order ignores case: comparing plain character codes would put "C.two" before "b". A dot in a
// folder name is kept, and a loose file in the show folder is not a page.
TEST_F(ButtonFilesTest, PagesAreTheShowsFoldersInNameOrder) {
    for (const char* p : {"b", "A", "C.two"})
        QDir().mkpath(file(QStringLiteral("Sequences/Gig/") + QLatin1String(p)));
    touch(QStringLiteral("shortcutsStatus.ini"));
    EXPECT_EQ(listPages(), (QStringList{"A", "b", "C.two"}));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Sequences/Gig/Page 1"))));
}

// The files are copied, not moved away: Intro.ZSQ is afterwards both in Page 1 and in the show
// folder. A show whose folder does not exist raises "path not found" and does not give an empty
// list.
TEST_F(ButtonFilesTest, AShowWithoutPagesMovesIntoPage1AndKeepsItsFiles) {
    touch(QStringLiteral("Intro.ZSQ"));
    touch(QStringLiteral("keyboardShortcuts.ini"));
    EXPECT_EQ(listPages(), QStringList{QStringLiteral("Page 1")});
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("Sequences/Gig/Page 1/Intro.ZSQ"))));
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("Sequences/Gig/Intro.ZSQ"))));
    QDir(file(QStringLiteral("Sequences/Other"))).removeRecursively();
    ZLC1::showName = QStringLiteral("Missing");
    EXPECT_EQ(testsupport::errorNumberOf([] { listPages(); }), platform::ErrPathNotFound);
}

TEST_F(ButtonFilesTest, EveryKindOfButtonFileMakesAButtonSequencesFirst) {
    // The names mix upper and lower case extensions, which must count as the same. The companions
    // A.UQF and A.bmp and the settings file must not turn into buttons.
    for (const char* f : {"P/b.zsq", "P/A.ZSQ", "P/C.MUL", "P/X.ZTO", "P/Y.zsc", "P/A.UQF", "P/A.bmp",
                          "P/pageSetting.ini", "P/.hidden.ZSQ"})
        touch(QLatin1String(f));
    std::vector<std::pair<QString, ButtonKind>> got;
    for (const ButtonFile& b : listButtons(QStringLiteral("P")))
        got.emplace_back(b.name, b.kind);
    // Kinds come in the order sequence, auto-pilot, multi, timeline, and names are sorted without
    // regard to case inside a kind. That puts X ahead of C. Only the last extension is cut off, so
    // ".hidden.ZSQ" keeps its leading dot.
    const std::vector<std::pair<QString, ButtonKind>> want{
        {".hidden", ButtonKind::Sequence}, {"A", ButtonKind::Sequence}, {"b", ButtonKind::Sequence},
        {"X", ButtonKind::AutoPilot},      {"C", ButtonKind::Multi},    {"Y", ButtonKind::Timeline}};
    EXPECT_EQ(got, want);
}

// Exactly 300 still passes. The file that goes over is a multi and not another sequence, which
// shows that the limit counts all kinds together; going over raises an error and does not cut the
// list short.
TEST_F(ButtonFilesTest, APageHoldsAtMost300Buttons) {
    for (int i = 1; i <= 300; ++i)
        touch(QStringLiteral("Full/%1.ZSQ").arg(i, 3, 10, QLatin1Char('0')));
    EXPECT_EQ(listButtons(QStringLiteral("Full")).size(), 300u);
    touch(QStringLiteral("Full/x.MUL"));
    EXPECT_EQ(testsupport::errorNumberOf([] { listButtons(QStringLiteral("Full")); }),
              platform::ErrSubscript);
}

// Two policies meet here: newPageName() repairs what was typed, while validName() trims outer
// spaces and otherwise answers with an empty string. Callers of validName() must therefore treat
// empty as a refusal. pageFolder() raises an error, so no path is built from "..".
TEST_F(ButtonFilesTest, NamesThatWouldLeaveTheirFolderAreRefused) {
    EXPECT_EQ(newPageName(QStringLiteral("Live.Set/One")), QStringLiteral("Live,Set&One"));
    EXPECT_EQ(validName(QStringLiteral("  Intro ")), QStringLiteral("Intro"));
    for (const char* bad : {"", "   ", "..", "a\\b", "a/b", "x\ty"})
        EXPECT_TRUE(validName(QLatin1String(bad)).isEmpty()) << bad;
    EXPECT_EQ(testsupport::errorNumberOf([] { pageFolder(QStringLiteral("..")); }), platform::ErrBadFileName);
}

TEST_F(ButtonFilesTest, PageSettingsKeepTopUnderXAndLeftUnderY) {
    QDir().mkpath(file(QStringLiteral("Sequences/Gig/P")));
    double top = -1, left = -1;
    // Without a stored position the function returns false and leaves top as it was, so a caller
    // can set its own default beforehand.
    EXPECT_FALSE(readButtonPosition(QStringLiteral("P"), QStringLiteral("Intro"), top, left));
    EXPECT_EQ(top, -1);
    savePosition(QStringLiteral("P"), QStringLiteral("Intro"), 1515, 116);
    const QString ini = file(QStringLiteral("Sequences/Gig/P/pageSetting.ini"));
    EXPECT_EQ(miscGlobalFunctions::readIniValue(ini, "Intro", "x", ""), QStringLiteral("1515"));
    EXPECT_EQ(miscGlobalFunctions::readIniValue(ini, "Intro", "y", ""), QStringLiteral("116"));
    // The fallback passed here is empty, so the "0" was really written: saving a position also
    // gives a new button its group entry.
    EXPECT_EQ(miscGlobalFunctions::readIniValue(ini, "Intro", "group", ""), QStringLiteral("0"));
    ASSERT_TRUE(readButtonPosition(QStringLiteral("P"), QStringLiteral("Intro"), top, left));
    EXPECT_EQ(top, 1515);
    EXPECT_EQ(left, 116);

    // A missing, zero or negative group counts as 0. Fractions are rounded with halves going to
    // the even number, so 2.5 gives 2 but 3.5 gives 4.
    const struct {
        const char* stored;
        int group;
    } groups[] = {{nullptr, 0}, {"0", 0}, {"-3", 0}, {"2.5", 2}, {"3.5", 4}, {"7", 7}};
    int n = 0;
    for (const auto& g : groups) {
        // Every row gets a button name of its own, so the row without a stored value really has no
        // entry and can't see one from another row.
        const QString button = QStringLiteral("G%1").arg(++n);
        if (g.stored) miscGlobalFunctions::writeIniValue(ini, button, "group", QLatin1String(g.stored));
        EXPECT_EQ(returnButtonGroupByName(QStringLiteral("P"), button), g.group) << g.stored;
    }
    // Text that is no number raises a type mismatch and is not quietly taken as group 0.
    miscGlobalFunctions::writeIniValue(ini, "G", "group", "three");
    EXPECT_EQ(testsupport::errorNumberOf([] { returnButtonGroupByName("P", "G"); }),
              platform::ErrTypeMismatch);

    const GroupSettings none = readGroupSettings(QStringLiteral("P"), 0);
    EXPECT_EQ(none.mode, QStringLiteral("Dimmer"));
    EXPECT_EQ(none.subMaster, 100);
    EXPECT_EQ(none.subSpeed, 0);
}

// The rows fit 5000 * (1 - s/100) squared: 50 gives 5000 * 0.25 = 1250, and 95 gives 12.5, which
// becomes 12. At 96 the result would be 8, so the minimum of 11 takes over. Because of the square,
// 200 comes out at 5000 again, the same as 0.
TEST_F(ButtonFilesTest, SubSpeedGivesTheSpeedWithAMinimumOf11) {
    const std::pair<int, int> table[] = {{0, 5000}, {200, 5000}, {50, 1250}, {90, 50},
                                         {95, 12},  {96, 11},    {100, 11},  {10, 4050}};
    for (auto [s, speed] : table)
        EXPECT_EQ(subSpeedValue(s), speed) << "SubSpeed " << s;
}

// The borders themselves lie outside. Audio takes whole numbers from -49 to 464 across and 1016 to
// 1344 down, Lock from 686 to 1144 and 1001 to 1329. Each border is tested with the last value
// inside and the first one outside.
TEST_F(ButtonFilesTest, HotZonesEndAtTheirBorders) {
    const struct {
        double x, y;
        HotZone zone;
    } table[] = {
        {100, 1100, HotZone::Audio}, {-49, 1016, HotZone::Audio}, {464, 1344, HotZone::Audio},
        {-50, 1100, HotZone::None},  {465, 1100, HotZone::None},  {100, 1015, HotZone::None},
        {100, 1345, HotZone::None},  {1000, 1200, HotZone::Lock}, {686, 1001, HotZone::Lock},
        {1144, 1329, HotZone::Lock}, {685, 1200, HotZone::None},  {1145, 1200, HotZone::None},
        {1000, 1000, HotZone::None}, {1000, 1330, HotZone::None}, {562, 600, HotZone::None},
    };
    for (const auto& c : table)
        EXPECT_EQ(hotZoneAt(c.x, c.y), c.zone) << c.x << "," << c.y;
}

// The grid is in inches and the values in twips, 1440 to the inch, so 0.2 is a step of 288: 143
// falls to 0 and 144, exactly half, rises to 288. For 0.02 the step of 28.8 is first rounded to
// 29, which is why 180 snaps to 6 * 29 = 174.
TEST_F(ButtonFilesTest, SnapGoesToTheNearestStepHalfGoingUp) {
    const struct {
        double v, grid, snapped;
    } table[] = {{143, 0.2, 0},    {144, 0.2, 288},  {1000, 0.2, 864},   {1151, 0.2, 1152},   {0, 0.2, 0},
                 {180, 0.02, 174}, {585, 0.02, 580}, {2115, 0.02, 2117}, {12615, 0.02, 12615}};
    for (const auto& c : table)
        EXPECT_EQ(snapToGrid(c.v, c.grid), c.snapped) << c.v << " on " << c.grid;
}

TEST_F(ButtonFilesTest, StatesAndLocksGoToTheShowsStatusFile) {
    writeButtonState(QStringLiteral("Intro"), QStringLiteral("Page A"), QStringLiteral("on"));
    writeButtonState(QStringLiteral("Intro"), QStringLiteral("Page B"), QStringLiteral("multi off"));
    writeLockState(QStringLiteral("Intro"), true);
    // The page is looked up without regard to case. The read comes right after the writes and must
    // already see them, whether or not the file has been written by then.
    EXPECT_EQ(readButtonState(QStringLiteral("Intro"), QStringLiteral("page a")), QStringLiteral("on"));
    EXPECT_EQ(readButtonState(QStringLiteral("Intro"), QStringLiteral("Page B")),
              QStringLiteral("multi off"));
    EXPECT_TRUE(readLockState(QStringLiteral("Intro")));
    writeLockState(QStringLiteral("Intro"), false);
    EXPECT_FALSE(readLockState(QStringLiteral("Intro")));
    // The press does not wait for the disk: the worker writes the file
    // shortly after, every state in it.
    const QString status = file(QStringLiteral("Sequences/Gig/shortcutsStatus.ini"));
    QByteArray onDisk;
    // Waits up to 100 * 50 ms, about five seconds, for the last value written. A file that is
    // missing or can't be opened yet counts as empty and is tried again.
    for (int i = 0; i < 100 && !onDisk.contains("Locked=False"); ++i) {
        QThread::msleep(50);
        QFile f(status);
        onDisk = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The comparison covers the whole file: the lock's change from True to False replaced its line
    // and added no second one, entries stay in the order they were first written, and lines end in
    // CR LF.
    EXPECT_EQ(onDisk, QByteArray("[Intro]\r\nPage A=on\r\nPage B=multi off\r\nLocked=False\r\n"));
}

// A state written just before the program ends reaches the disk at its exit
// (no crash: the exit's own flush), and the next start reads it back.
TEST_F(ButtonFilesTest, AStateWrittenJustBeforeTheEndIsOnDiskForTheNextStart) {
    // The child runs this test again in a folder of its own, so the folder
    // to write is handed down.
    QString show = qEnvironmentVariable("CORVANTA_TEST_STATUS_FOLDER");
    // The parent finds the variable empty and sets it. The child inherits it and so writes into
    // the parent's folder, although its own SetUp made a different one.
    if (show.isEmpty()) {
        show = file(QStringLiteral("Sequences/Gig"));
        qputenv("CORVANTA_TEST_STATUS_FOLDER", show.toLocal8Bit());
    }
    const QString status = show + QStringLiteral("/shortcutsStatus.ini");
    // In this style the child process starts the program afresh, so it has a working writer
    // thread. A plain fork would carry over only the calling thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child queues the write and exits at once, without waiting for the worker. The exit code
    // must be 0, and the empty pattern accepts any error output.
    EXPECT_EXIT(
        {
            platform::iniWriteSoon(status, QStringLiteral("Finale"), QStringLiteral("Songs"),
                                   QStringLiteral("on"));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // Cleared so that a repeat of the test in the same process does not pick up this run's folder.
    qunsetenv("CORVANTA_TEST_STATUS_FOLDER");
    // The parent never queued this value itself, so it can only have come from the file the child
    // left behind.
    EXPECT_EQ(readButtonState(QStringLiteral("Finale"), QStringLiteral("Songs")), QStringLiteral("on"));
}

// One record is 768 bytes: 512 + 40 + 128 + 20 for the texts and reserved numbers, 4 + 4 + 4 for
// the two floats and the type, 50 reserved, and three flags of 2 bytes each. The order of the
// calls on the builder is the file's layout.
TEST_F(ButtonFilesTest, AMultiOfThreeMembersIs2304BytesFieldByField) {
    std::vector<ButtonListRecord> members(3);
    testsupport::ByteBuilder want;
    for (int i = 0; i < 3; ++i) {
        ButtonListRecord& m = members[size_t(i)];
        m.name = QStringLiteral("Member%1").arg(i);
        m.page = QStringLiteral("Page %1").arg(i);
        m.beatBool = i == 0;
        m.timeBool = i == 1;
        // Values differ from member to member, so swapped records would show, and they are exact
        // in binary, which lets the read-back be compared for equality.
        m.theBeat = 4.5f + float(i);
        m.theTime = 0.25f * float(i + 1);
        m.type = i == 2 ? 99 : 0;
        m.releaseActive = i != 1;
        want.field("name").fixed(m.name.toLatin1(), 512);
        want.field("reserved").zeros(40);
        want.field("page").fixed(m.page.toLatin1(), 128);
        want.field("reserved numbers").zeros(20);
        want.field("beatBool").flag(m.beatBool);
        want.field("timeBool").flag(m.timeBool);
        want.field("theBeat").f32(m.theBeat);
        want.field("theTime").f32(m.theTime);
        want.field("type").i32(m.type);
        want.field("reserved tail").zeros(50);
        want.field("releaseActive").flag(m.releaseActive);
    }
    const QByteArray bytes = encodeButtonList(members);
    EXPECT_EQ(bytes.size(), 2304);
    EXPECT_EQ(want.differenceFrom(bytes), QString());

    // The extra 100 bytes are less than a whole record. Reading must drop them and still return
    // three members, not fail or add a broken fourth.
    QByteArray withTail = want.bytes + QByteArray(100, 'z');
    const std::vector<ButtonListRecord> back = decodeButtonList(withTail);
    ASSERT_EQ(back.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back[i].name, members[i].name);
        EXPECT_EQ(back[i].page, members[i].page);
        EXPECT_EQ(back[i].beatBool, members[i].beatBool);
        EXPECT_EQ(back[i].timeBool, members[i].timeBool);
        EXPECT_EQ(back[i].theBeat, members[i].theBeat);
        EXPECT_EQ(back[i].theTime, members[i].theTime);
        EXPECT_EQ(back[i].type, members[i].type);
        EXPECT_EQ(back[i].releaseActive, members[i].releaseActive);
    }
}

// Counting starts at 1 and a new row begins whenever the count is a multiple of 12. The first row
// therefore holds only 11 buttons, the 12th opens the second row at 2115, and the 24th opens the
// third at 3645.
TEST_F(ButtonFilesTest, TheGridOf14130TwipsHoldsTwelveButtonsARowAfterTheFirst) {
    EXPECT_EQ(buttonsPerRow(14130), 12);
    // Both values carry over between calls: gridPlace() moves rowTop on when a row begins, and the
    // loop hands back the last left. Starting one button width left of zero makes the first button
    // land at 30.
    double rowTop = firstRowTop, previousLeft = -buttonWidth;
    std::vector<std::pair<double, double>> places; // top, left
    for (int count = 1; count <= 24; ++count) {
        double top = 0, left = 0;
        gridPlace(count, 12, previousLeft, rowTop, top, left);
        places.emplace_back(top, left);
        previousLeft = left;
    }
    EXPECT_EQ(places[0], std::make_pair(585.0, 30.0));
    EXPECT_EQ(places[1], std::make_pair(585.0, 1185.0));
    EXPECT_EQ(places[2], std::make_pair(585.0, 2340.0));
    EXPECT_EQ(places[10], std::make_pair(585.0, 30.0 + 10 * 1155));
    EXPECT_EQ(places[11], std::make_pair(2115.0, 30.0));
    EXPECT_EQ(places[22], std::make_pair(2115.0, 30.0 + 11 * 1155));
    EXPECT_EQ(places[23], std::make_pair(3645.0, 30.0));
    // A window too narrow for one button a row stacks them instead of dividing by zero.
    EXPECT_EQ(buttonsPerRow(1000), 0);
    double top = 0, left = 0;
    // The loop above has moved rowTop down, so it is set back before the separate case. With no
    // columns the top comes from the count, 2 * 1500 + 585 + 60 = 3645, and the left stays at 30.
    rowTop = firstRowTop;
    gridPlace(2, 0, 30, rowTop, top, left);
    EXPECT_EQ(top, 2 * 1500 + 585 + 60);
    EXPECT_EQ(left, 30);
}

} // namespace
