// Damaged show files: each is read whole or refused with ErrBadFormat, and a
// show that was read can be saved again.
#include "core/ShowFile.h"

#include "platform/Error.h"
#include "support/Mutations.h"

#include <exception>
#include <gtest/gtest.h>

using namespace showfile;

namespace {

// One universe, a few named channels and groups, one 3D object: the
// smallest show whose every list holds something.
ShowFileData smallShow(int objects) {
    ShowFileData s;
    s.resize(channelsPerUniverse);
    for (long c = 0; c < 24; ++c) {
        s.channelProperty[c] = c % 2 ? QStringLiteral("pan") : QStringLiteral("dimmer");
        s.channelFixtureName[c] = QStringLiteral("Spot %1").arg(c / 6 + 1);
        s.channelSyncTo[c] = int16_t(c);
    }
    s.numberOfFixtures = 4;
    s.lightClassCount = 25;
    s.groupNames[0] = QStringLiteral("All");
    s.groupMembers[0] = QStringLiteral(" 1, 2, 3, 4,");
    auto& lc = s.lightClasses[0];
    lc.taken = true;
    lc.name = QStringLiteral("Spot");
    lc.channelsUsed = 6;
    lc.channelProp[0] = QStringLiteral("dimmer");
    lc.rangeName[LightClass::rangeIndex(1, 1)] = QStringLiteral("open");
    lc.rangeTo[LightClass::rangeIndex(1, 1)] = 255;
    s.objects.resize(size_t(objects));
    for (auto& o : s.objects) {
        o.fileNamePath = QStringLiteral("\\3dObjects\\truss.3ds");
        o.scaleX = o.scaleY = o.scaleZ = 100;
    }
    s.walls.floor = QStringLiteral("floor.bmp");
    return s;
}

// Fixtures without names on channels that name no fixture, of light classes
// made in code: what a show patched without the patch dialog was saved as.
// The reader takes it; the start refuses it, said.
ShowFileData unplacedShow() {
    ShowFileData s = smallShow(0);
    s.channelFixtureName.assign(s.channelFixtureName.size(), QString());
    s.numberOfFixtures = 3;
    s.lightClasses[1] = s.lightClasses[0];
    s.lightClasses[1].name = QStringLiteral("Par");
    s.lightClasses[1].panRange = 540;
    return s;
}

// Reads one damaged file; returns a failure text, empty when the reader
// behaved (read and saved again, or refused as documented).
std::string check(const QByteArray& bytes) {
    ShowFileData back;
    bool refused = false;
    const std::string failure = testsupport::readOrRefused([&] { back = read(bytes); }, &refused);
    if (!failure.empty() || refused) return failure;
    try {
        unplacedFixture(back);
        write(back);
    } catch (const platform::Error& e) {
        return "read, but cannot be saved again: " + e.description().toStdString();
    }
    return {};
}

} // namespace

namespace {
void checkDamagedCopies(const QByteArray& good, quint32 seed) {
    testsupport::MutationPlan plan;
    plan.seed = seed;
    plan.everyLengthUpTo = footerSize + 64; // every short cut meets the footer check
    plan.spreadLengths = 16;
    plan.byteFlips = 24;
    plan.burstFlips = 8;
    plan.randomFiles = 20;
    plan.counts = {
        {-footerSize, 4},     // channels
        {-footerSize + 4, 4}, // universes
        {-footerSize + 8, 4}, // 3D objects
        {0, 2},               // first channel fade
        {512 * 2, 2},         // length of the first attribute name
    };
    std::vector<testsupport::Mutant> cases = testsupport::mutate(good, plan);
    // A footer without its text: an older file, whose items may run to the end.
    QByteArray older = good;
    older.replace(older.size() - footerSize, footerSize, QByteArray(footerSize, '\0'));
    testsupport::MutationPlan olderPlan;
    olderPlan.seed = 13;
    olderPlan.everyLengthUpTo = 0;
    olderPlan.spreadLengths = 8;
    olderPlan.byteFlips = 8;
    olderPlan.burstFlips = 4;
    olderPlan.randomFiles = 0;
    for (auto& m : testsupport::mutate(older, olderPlan))
        cases.push_back({QStringLiteral("older file, ") + m.what, std::move(m.bytes)});
    for (const auto& m : cases) {
        const std::string failure = check(m.bytes);
        EXPECT_TRUE(failure.empty()) << m.what.toStdString() << ": " << failure;
    }
}
} // namespace

TEST(ShowFileRobustness, DamagedFilesAreReadOrRefused) {
    EXPECT_FALSE(unplacedFixture(read(write(unplacedShow()))).isEmpty());
    for (const auto& [seed, show] : {std::pair{11u, smallShow(1)}, std::pair{14u, unplacedShow()}}) {
        SCOPED_TRACE(seed);
        checkDamagedCopies(write(show), seed);
    }
}

// A show with a fixture type beyond the slot tables keeps it in a record of
// its own after a count; that count and record damaged.
TEST(ShowFileRobustness, DamagedExtraFixtureTypesAreReadOrRefused) {
    ShowFileData s = smallShow(0);
    s.lightClasses.resize(26);
    s.lightClasses[25].taken = true;
    s.lightClasses[25].name = QStringLiteral("Extra");
    s.lightClassCount = 26;
    const QByteArray good = write(s);
    const qsizetype at = good.indexOf(extraMarker);
    ASSERT_GT(at, 0);
    testsupport::MutationPlan plan;
    plan.seed = 12;
    plan.everyLengthUpTo = 0;
    plan.spreadLengths = 6;
    plan.byteFlips = 0;
    plan.burstFlips = 0;
    plan.randomFiles = 0;
    plan.counts = {{at + markerSize, 4}, {at, 2}};
    std::vector<testsupport::Mutant> cases = testsupport::mutate(good, plan);
    for (qsizetype cut :
         {qsizetype(1), qsizetype(footerSize), qsizetype(footerSize + extraClassRecordSize / 2)})
        cases.push_back({QStringLiteral("extra record cut by %1").arg(cut),
                         good.left(good.size() - footerSize - cut) + good.right(footerSize)});
    for (const auto& m : cases) {
        const std::string failure = check(m.bytes);
        EXPECT_TRUE(failure.empty()) << m.what.toStdString() << ": " << failure;
    }
}
