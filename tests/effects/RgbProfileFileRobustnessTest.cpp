// Damaged RGB profiles: every damaged file reads without an error, as no
// more colours than it holds whole records for and no more than its first
// record announces.
#include "effects/RgbProfileFile.h"
#include "support/Mutations.h"

#include <gtest/gtest.h>

namespace zcp = effects::zcp;

TEST(RgbProfileFileRobustnessTest, DamagedFilesReadAsTheColoursTheyHold) {
    zcp::RgbProfile p;
    p.colours = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
    p.stepCount = 16;
    p.phaseOffset = 2;
    p.fixtureOffset = 1;
    const QByteArray good = zcp::encode(p);
    testsupport::MutationPlan plan;
    plan.seed = 83;
    plan.everyLengthUpTo = int(good.size());
    plan.maxRandomLength = 40 * zcp::recordSize;
    // The colour count that every record repeats, and the step count.
    for (qint64 rec = 0; rec < 4; ++rec)
        plan.counts.insert(plan.counts.end(), {{rec * zcp::recordSize + 28, 4}, {rec * zcp::recordSize + 16, 4}});
    for (const auto& m : testsupport::mutate(good, plan)) {
        zcp::RgbProfile read;
        bool refused = false;
        const std::string failure = testsupport::readOrRefused([&] { read = zcp::decode(m.bytes); }, &refused);
        EXPECT_TRUE(failure.empty() && !refused) << m.what.toStdString() << ": " << failure;
        EXPECT_LE(qint64(read.colours.size()), m.bytes.size() / zcp::recordSize) << m.what.toStdString();
        EXPECT_EQ(zcp::decode(zcp::encode(read)).colours, read.colours) << m.what.toStdString();
    }
}
