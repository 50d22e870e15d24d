// The DMX input profile's layout, field by field: a file put together here
// from the record table reads into the right grid columns, and the writer
// puts each column at its offset. Every cell holds a text of its own, so two
// columns that trade places in both the reader and the writer are caught.
#include "dmxio/DmxInputTriggers.h"

#include "support/ByteBuilder.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using testsupport::ByteBuilder;

namespace {

// Three rows; cell (row, column) holds a text no other cell holds.
std::vector<DmxTriggerRow> sampleRows() {
    std::vector<DmxTriggerRow> rows(3);
    for (int r = 0; r < 3; ++r) {
        rows[size_t(r)].cells = {QStringLiteral("Type %1").arg(r + 1),
                                 QStringLiteral("Seq\\target %1.ZSQ").arg(r + 1), QString::number(100 + r),
                                 QString::number(200 + r), QString::number(300 + r)};
    }
    return rows;
}

ByteBuilder buildFile(const std::vector<DmxTriggerRow>& rows) {
    ByteBuilder b;
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto& c = rows[r].cells;
        const QString rec = QStringLiteral("row %1 ").arg(r + 1);
        b.field(rec + "event type").fixed(c[0].toLatin1(), 25);
        b.field(rec + "event to execute").fixed(c[1].toLatin1(), 255);
        b.field(rec + "trigger").fixed(c[2].toLatin1(), 25);
        b.field(rec + "start").zeros(13);
        b.field(rec + "length").zeros(13);
        b.field(rec + "playback").fixed(c[4].toLatin1(), 15);
        b.field(rec + "day").fixed(c[3].toLatin1(), 10);
        b.field(rec + "row count").i16(int(rows.size()));
    }
    EXPECT_EQ(b.pos(), qint64(rows.size()) * 358);
    return b;
}

} // namespace

TEST(DmxInputProfileLayout, ReaderTakesEveryColumnFromItsPlace) {
    const auto want = sampleRows();
    const auto got = DmxInputProfileFile::decode(buildFile(want).bytes);
    ASSERT_EQ(got.size(), want.size());
    const char* columns[] = {"event type", "event to execute", "threshold", "channel", "playback"};
    for (size_t r = 0; r < got.size(); ++r)
        for (size_t c = 0; c < 5; ++c)
            EXPECT_EQ(got[r].cells[c], want[r].cells[c]) << "row " << r + 1 << ", " << columns[c];
}

TEST(DmxInputProfileLayout, WriterPutsEveryColumnInItsPlace) {
    const auto rows = sampleRows();
    EXPECT_EQ(buildFile(rows).differenceFrom(DmxInputProfileFile::encode(rows)), QString());
}
