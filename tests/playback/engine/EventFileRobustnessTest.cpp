// Damaged event files: every damaged file is read or refused with
// ErrBadFormat, as no more events than it holds whole records for, whatever
// number texts its shape cells hold.
#include "playback/engine/StepEvents.h"
#include "support/Mutations.h"

#include <gtest/gtest.h>

namespace uqf = playback::uqf;

TEST(EventFileRobustnessTest, DamagedFilesAreReadOrRefused) {
    playback::EventStore store;
    for (int i = 1; i <= 3; ++i) {
        auto ev = std::make_shared<playback::clsEvent>();
        ev->eventType = i == 3 ? QStringLiteral("shapes") : QStringLiteral("Color");
        ev->eventName = QStringLiteral("Event %1").arg(i);
        ev->setEventFixtureNumbers(QStringLiteral("1,2,"));
        ev->eventStepNumber = i;
        ev->xCenter = 128;
        ev->yCenter = 100;
        ev->theXSize = 60;
        ev->theYSize = 40;
        ev->shortcutLeft = 1.5f;
        store.push_back(ev);
    }
    const QByteArray good = uqf::encode(store, 3);
    testsupport::MutationPlan plan;
    plan.seed = 91;
    plan.everyLengthUpTo = 40;
    plan.spreadLengths = 60;
    plan.maxRandomLength = 3 * uqf::recordSize;
    // The first record's count, each record's step and its shape text.
    plan.counts = {{1188, 4}};
    for (qint64 rec = 0; rec < 3; ++rec) {
        plan.counts.push_back({rec * uqf::recordSize + 1184, 4});
        plan.numbers.push_back({rec * uqf::recordSize + 1192, 24});
    }
    for (const auto& m : testsupport::mutate(good, plan)) {
        playback::EventStore read;
        const std::string failure = testsupport::readOrRefused([&] { read = uqf::decode(m.bytes); });
        EXPECT_TRUE(failure.empty()) << m.what.toStdString() << ": " << failure;
        EXPECT_LE(qint64(read.size()), m.bytes.size() / uqf::recordSize) << m.what.toStdString();
    }
}
