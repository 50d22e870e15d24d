// Damaged schedule files: every damaged file reads without an error as no
// more rows than it holds whole records for, and the times of the rows it
// gives are read as a time or as none, whatever text their cells hold.
#include "showcontrol/scheduler/ScheduleFile.h"
#include "support/Mutations.h"

#include <cmath>
#include <stdexcept>
#include <gtest/gtest.h>

using showcontrol::kScheduleRecordSize;

TEST(ScheduleFileRobustnessTest, DamagedFilesGiveRowsWhoseTimesRead) {
    const std::vector<showcontrol::ScheduleRow> rows = {
        {QStringLiteral("Sequence"), QStringLiteral("Intro.ZSQ"), QStringLiteral("Time"), QStringLiteral("Mon"),
         QStringLiteral("20:00:00"), QStringLiteral("00:01:30"), QStringLiteral("2")},
        {QStringLiteral("Media"), QStringLiteral("walk-in.mp3"), QStringLiteral("Timecode"),
         QStringLiteral("Everyday"), QStringLiteral("00:00:10.50"), QStringLiteral("10"), QStringLiteral("1")}};
    const QByteArray good = showcontrol::encodeSchedule(rows);
    testsupport::MutationPlan plan;
    plan.seed = 87;
    plan.everyLengthUpTo = kScheduleRecordSize + 8;
    plan.spreadLengths = 40;
    plan.maxRandomLength = 4 * kScheduleRecordSize;
    plan.counts = {{kScheduleRecordSize - 2, 2}, {2 * kScheduleRecordSize - 2, 2}};
    // The start, length and playback cells of both records.
    for (qint64 rec = 0; rec < 2; ++rec)
        plan.numbers.insert(plan.numbers.end(), {{rec * kScheduleRecordSize + 305, 13},
                                                 {rec * kScheduleRecordSize + 318, 13},
                                                 {rec * kScheduleRecordSize + 331, 15}});
    for (const auto& m : testsupport::mutate(good, plan)) {
        std::vector<showcontrol::ScheduleRow> read;
        bool refused = false;
        const std::string failure = testsupport::readOrRefused(
            [&] {
                read = showcontrol::decodeSchedule(m.bytes);
                for (const auto& row : read)
                    for (const QString& time : {row.start, row.length})
                        if (const auto ms = showcontrol::scheduleTimeMs(time); ms && std::isnan(*ms))
                            throw std::runtime_error("a time that is no number");
            },
            &refused);
        EXPECT_TRUE(failure.empty() && !refused) << m.what.toStdString() << ": " << failure;
        EXPECT_LE(qint64(read.size()), m.bytes.size() / kScheduleRecordSize) << m.what.toStdString();
        EXPECT_EQ(showcontrol::decodeSchedule(showcontrol::encodeSchedule(read)), read) << m.what.toStdString();
    }
}
