// The schedule file: its exact bytes, the row count it trusts and the
// bounds it keeps, and a save that replaces the old file whole or not at all.
#include "showcontrol/scheduler/ScheduleFile.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace showcontrol;

namespace {

// The second row has blanks around its type and a path of 300 letters, so both the trimming and
// the cutting show in the encoded bytes.
std::vector<ScheduleRow> threeRows() {
    return {
        {"Sequence Button", "Show\\Page 1\\Intro.zsq", "Relative Time", "", "00:00:01.00", "", "1"},
        {" Start Media File ", QString(300, QLatin1Char('m')), "Media Time", "", "00:01:30.50", "3:20", ""},
        {"Stop Playback", "", "System Day/Time", "Friday", "20:15:00.00", "", "All Playbacks"},
    };
}

TEST(ScheduleFile, ThreeRowsGiveTheExactRecords) {
    const QByteArray bytes = encodeSchedule(threeRows());
    // A record is 358 bytes: type 25, event 255, trigger 25, start 13, length 13, playback 15, day
    // 10, then a two-byte row count. Three records make 1074.
    ASSERT_EQ(bytes.size(), 1074);
    // Each of the three records repeats the row count at its own offset 356, low byte first; 358 +
    // 356 = 714 is the second one's.
    for (int at : {356, 714, 1072}) {
        EXPECT_EQ(bytes[at], 3) << at;
        EXPECT_EQ(bytes[at + 1], 0) << at;
    }
    // Each field at its offset, trimmed, cut and padded with blanks; Day last.
    EXPECT_EQ(bytes.mid(0, 25), QByteArray("Sequence Button").leftJustified(25, ' '));
    EXPECT_EQ(bytes.mid(358, 25), QByteArray("Start Media File").leftJustified(25, ' '));
    EXPECT_EQ(bytes.mid(358 + 25, 255), QByteArray(255, 'm'));
    EXPECT_EQ(bytes.mid(358 + 305, 13), QByteArray("00:01:30.50  "));
    EXPECT_EQ(bytes.mid(716 + 280, 25), QByteArray("System Day/Time").leftJustified(25, ' '));
    EXPECT_EQ(bytes.mid(716 + 331, 15), QByteArray("All Playbacks  "));
    EXPECT_EQ(bytes.mid(716 + 346, 10), QByteArray("Friday    "));

    const auto back = decodeSchedule(bytes);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1].eventType, "Start Media File");
    EXPECT_EQ(back[1].eventToExecute, QString(255, QLatin1Char('m')));
    EXPECT_EQ(back[1].start, "00:01:30.50");
    EXPECT_EQ(back[2].day, "Friday");
    // A row that fits its fields comes back equal. The second row would not, having lost its outer
    // blanks and 45 letters of its path.
    EXPECT_EQ(back[0], threeRows()[0]);
}

TEST(ScheduleFile, TheRowCountIsTheFirstRecordsAndBoundedByTheBytes) {
    QByteArray five =
        encodeSchedule({threeRows()[0], threeRows()[1], threeRows()[2], threeRows()[0], threeRows()[1]});
    // Only the first record's count is changed. The other four still say 5, so a result of 2 shows
    // whose count is used.
    five[356] = 2;
    EXPECT_EQ(decodeSchedule(five).size(), 2u);
    five[356] = 0;
    EXPECT_TRUE(decodeSchedule(five).empty());
    // A count far above what the file holds reads only the whole records.
    QByteArray lying = encodeSchedule(threeRows());
    // Low byte first, FF 7F is 32767, while the bytes hold three records and a tail of 7 that is
    // too short to be a fourth.
    lying[356] = char(0xFF);
    lying[357] = 0x7F;
    lying.append("partial");
    EXPECT_EQ(decodeSchedule(lying).size(), 3u);
    // The count now reads as -32513 in signed 16 bits.
    lying[357] = char(0x80); // negative
    EXPECT_TRUE(decodeSchedule(lying).empty());
    EXPECT_TRUE(decodeSchedule(QByteArray(100, 'x')).empty());
}

class ScheduleFileOnDisk : public testsupport::ProgramFolderTest {};

TEST_F(ScheduleFileOnDisk, SaveReplacesTheOldFileAndLoadRefusesWhatIsNoFile) {
    const QString path = file(QStringLiteral("show.ZSC"));
    saveScheduleFile(path, threeRows());
    EXPECT_EQ(QFileInfo(path).size(), 1074);
    // This save is shorter, 358 bytes after 1074. Writing over the old file without cutting it
    // would leave two stale records at the end.
    saveScheduleFile(path, {threeRows()[0]});
    EXPECT_EQ(readFile(QStringLiteral("show.ZSC")), encodeSchedule({threeRows()[0]}));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{QStringLiteral("show.ZSC")});
    ASSERT_TRUE(loadScheduleFile(path));
    EXPECT_EQ(loadScheduleFile(path)->size(), 1u);

    // A failed load gives no value at all, so a caller can tell it from a schedule without rows.
    EXPECT_FALSE(loadScheduleFile(file(QStringLiteral("missing.ZSC"))));
    EXPECT_FALSE(loadScheduleFile(folder()));
    EXPECT_FALSE(loadScheduleFile(QString()));
}

TEST(ScheduleTime, StartsReadByTheirFields) {
    // The fields count from the right, seconds last: "2:5" is 2 * 60 + 5 = 125 s, and a lone
    // "12.25" is seconds.
    const struct {
        const char* text;
        double ms;
    } cases[] = {{"00:01:30", 90'000},
                 {"00:01:30.50", 90'500},
                 {"01:00:00.00", 3'600'000},
                 {"2:5", 125'000},
                 {"12.25", 12'250}};
    for (const auto& c : cases) {
        ASSERT_TRUE(scheduleTimeMs(QString::fromLatin1(c.text))) << c.text;
        EXPECT_DOUBLE_EQ(*scheduleTimeMs(QString::fromLatin1(c.text)), c.ms) << c.text;
    }
    for (const char* bad : {"", "ab:cd:ef", "00:0x:10", "1:2:3:4", "-1:00"})
        EXPECT_FALSE(scheduleTimeMs(QString::fromLatin1(bad))) << bad;
}

} // namespace
