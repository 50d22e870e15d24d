// Damaged button lists (the multi buttons' .MUL and the auto-pilots' .ZTO):
// every damaged file reads without an error as one member per whole record,
// and what it reads is written again at its own size.
#include "buttons/ButtonFiles.h"
#include "support/Mutations.h"

#include <gtest/gtest.h>

using buttons::buttonListRecordSize;

TEST(ButtonListRobustnessTest, DamagedListsReadAsTheirWholeRecords) {
    std::vector<buttons::ButtonListRecord> members(3);
    for (int i = 0; i < 3; ++i) {
        members[size_t(i)].name = QStringLiteral("Verse %1").arg(i + 1);
        members[size_t(i)].page = QStringLiteral("Page 1");
        members[size_t(i)].beatBool = i == 1;
        members[size_t(i)].timeBool = i != 1;
        members[size_t(i)].theBeat = 4;
        members[size_t(i)].theTime = 2.5f;
        members[size_t(i)].type = i == 2 ? 99 : 0;
    }
    const QByteArray good = buttons::encodeButtonList(members);
    testsupport::MutationPlan plan;
    plan.seed = 89;
    plan.everyLengthUpTo = 40;
    plan.spreadLengths = 60;
    plan.maxRandomLength = 4 * buttonListRecordSize;
    // Each record's type.
    for (qint64 rec = 0; rec < 3; ++rec)
        plan.counts.push_back({rec * buttonListRecordSize + 712, 4});
    for (const auto& m : testsupport::mutate(good, plan)) {
        std::vector<buttons::ButtonListRecord> read;
        bool refused = false;
        const std::string failure =
            testsupport::readOrRefused([&] { read = buttons::decodeButtonList(m.bytes); }, &refused);
        EXPECT_TRUE(failure.empty() && !refused) << m.what.toStdString() << ": " << failure;
        EXPECT_EQ(qint64(read.size()), m.bytes.size() / buttonListRecordSize) << m.what.toStdString();
        EXPECT_EQ(buttons::encodeButtonList(read).size(), qsizetype(read.size()) * buttonListRecordSize)
            << m.what.toStdString();
    }
}
