// Damaged preset files: both counting rules read them or refuse them with
// ErrBadFormat, never read an entry the bytes do not hold, and what they
// read is written again at its own size.
#include "palettes/PresetFile.h"
#include "support/Mutations.h"

#include <gtest/gtest.h>

namespace {

namespace usf = palettes::usf;

usf::Preset threeEntries() {
    usf::Preset p;
    p.name = QStringLiteral("Amber");
    p.fixtureList = QStringLiteral(" 1, 2, 3,");
    p.representation = QStringLiteral("33023");
    for (int i = 1; i <= 3; ++i) {
        usf::Entry e;
        e.fixtureName = QStringLiteral("Spot %1").arg(i);
        e.fixtureNumber = i;
        e.value = 40 * i;
        e.dmxChannel = 10 * i;
        e.rangeName = QStringLiteral("Amber");
        e.channelName = QStringLiteral("color");
        p.entries.push_back(e);
    }
    p.announced = 3;
    return p;
}

} // namespace

TEST(PresetFileRobustnessTest, DamagedFilesAreReadOrRefusedWhole) {
    const QByteArray good = usf::encode(threeEntries());
    testsupport::MutationPlan plan;
    plan.seed = 81;
    plan.everyLengthUpTo = 80;
    plan.spreadLengths = 60;
    plan.maxRandomLength = 3 * usf::entrySize + usf::trailerSize + 200;
    // The trailer's entry count, counted from the end.
    plan.counts = {{-(usf::trailerSize - 148), 4}};
    for (const auto& m : testsupport::mutate(good, plan))
        for (usf::Count rule : {usf::Count::exact, usf::Count::whatFits}) {
            usf::Preset read;
            const std::string failure = testsupport::readOrRefused([&] { read = usf::decode(m.bytes, rule); });
            EXPECT_TRUE(failure.empty()) << m.what.toStdString() << ": " << failure;
            if (!failure.empty()) continue;
            EXPECT_LE(qint64(read.entries.size()) * usf::entrySize, m.bytes.size()) << m.what.toStdString();
            EXPECT_LE(qint64(read.entries.size()), qint64(read.announced)) << m.what.toStdString();
            EXPECT_EQ(usf::encode(read).size(),
                      qsizetype(read.entries.size()) * usf::entrySize + usf::trailerSize)
                << m.what.toStdString();
        }
}
