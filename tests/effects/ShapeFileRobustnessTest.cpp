// Damaged movement shapes: every damaged file reads without an error (its
// missing levels as 0), never as more steps than a step count can name, and
// what it reads is written again as a shape that reads the same.
#include "effects/ShapeFile.h"
#include "support/Mutations.h"

#include <gtest/gtest.h>

TEST(ShapeFileRobustnessTest, DamagedFilesReadAsAShape) {
    effects::MovementShape shape;
    for (int i = 0; i < 12; ++i)
        shape.points.push_back({qint16(20 * i), qint16(255 - 20 * i)});
    shape.stepOffset = 3;
    shape.groupSize = 2;
    const QByteArray good = effects::encodeShape(shape);
    testsupport::MutationPlan plan;
    plan.seed = 85;
    plan.everyLengthUpTo = int(good.size());
    plan.maxRandomLength = 1024;
    // The step count first, the group size last.
    plan.counts = {{0, 2}, {-2, 2}};
    for (const auto& m : testsupport::mutate(good, plan)) {
        effects::MovementShape read;
        bool refused = false;
        const std::string failure =
            testsupport::readOrRefused([&] { read = effects::decodeShape(m.bytes); }, &refused);
        EXPECT_TRUE(failure.empty() && !refused) << m.what.toStdString() << ": " << failure;
        EXPECT_LE(read.points.size(), 32767) << m.what.toStdString();
        EXPECT_EQ(effects::decodeShape(effects::encodeShape(read)), read) << m.what.toStdString();
    }
}
