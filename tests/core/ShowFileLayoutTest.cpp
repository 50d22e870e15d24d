// The show file's layout, item by item: a file put together here from the
// list of items reads into the right fields, and the writer puts each field
// at the place the list gives it. Every item and every element holds a value
// of its own, so two items that trade places in both the reader and the
// writer are caught, which a round trip through the console's own code
// cannot catch.
#include "ShowFileLayout.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <variant>

namespace {

using namespace showlayout;

// Checks a read show against one list of items. The expected values come from the 25-class show
// even when the file under test has 26 classes, so a list passed here must hold members that the
// extra light class leaves unchanged.
void expectItems(const ShowFileData& got, const std::vector<ListItem>& items) {
    const ShowFileData want = expectedShow(false);
    for (const auto& it : items) {
        // The variant holds pointers to members of different list types, so the generic lambda is
        // built for each type and m picks the same field out of both shows.
        std::visit(
            [&](auto m) {
                const auto& g = got.*m;
                const auto& w = want.*m;
                const std::string what = "item " + std::to_string(it.number);
                // The length is settled before anything is indexed. ASSERT returns from the lambda
                // alone, so a wrong length skips this item's table and the loop goes on to the
                // next item.
                ASSERT_EQ(g.size(), countOf(it)) << what;
                expectTable(
                    what.c_str(), g.size(), [&](size_t i) { return g[i]; }, [&](size_t i) { return w[i]; });
            },
            it.member);
    }
}

// Compares one light class, with what in front of the failure texts. Pass slot as false for a
// class kept in a record of its own: its pan range, tilt range, beam angle and fixture type are
// then left out of the comparison.
void expectLightClass(const LightClass& got, const LightClass& want, const std::string& what, bool slot) {
    EXPECT_EQ(got.taken, want.taken) << what;
    EXPECT_EQ(got.name, want.name) << what;
    EXPECT_EQ(got.channelsUsed, want.channelsUsed) << what;
    EXPECT_EQ(got.iconPath, want.iconPath) << what;
    const size_t positions = want.rangeName.size();
    expectTable((what + " attributes").c_str(), storedChannels, [&](size_t i) { return got.channelProp[i]; },
                [&](size_t i) { return want.channelProp[i]; });
    expectTable((what + " range names").c_str(), positions, [&](size_t i) { return got.rangeName[i]; },
                [&](size_t i) { return want.rangeName[i]; });
    expectTable((what + " range starts").c_str(), positions, [&](size_t i) { return got.rangeFrom[i]; },
                [&](size_t i) { return want.rangeFrom[i]; });
    expectTable((what + " range ends").c_str(), positions, [&](size_t i) { return got.rangeTo[i]; },
                [&](size_t i) { return want.rangeTo[i]; });
    if (!slot) return;
    EXPECT_EQ(got.panRange, want.panRange) << what;
    EXPECT_EQ(got.tiltRange, want.tiltRange) << what;
    EXPECT_EQ(got.beamAngle, want.beamAngle) << what;
    EXPECT_EQ(got.fixtureType, want.fixtureType) << what;
}

} // namespace

TEST(ShowFileLayout, ReaderTakesEveryItemFromItsPlace) {
    // The first pass has the slot tables alone, the second adds a 26th class beyond them, so the
    // items must be found with and without that record.
    for (bool extra : {false, true}) {
        SCOPED_TRACE(extra ? "26 light classes" : "25 light classes");
        const QByteArray file = buildFile(extra).bytes;
        const ShowFileData got = read(file);
        const ShowFileData want = expectedShow(extra);

        EXPECT_EQ(got.channels, n);
        EXPECT_TRUE(got.hasFooterMarker);
        expectItems(got, itemsBeforeCounts);
        EXPECT_EQ(got.numberOfFixtures, fixtureCount);
        EXPECT_EQ(got.lightClassCount, classCount);
        EXPECT_EQ(got.strobeRateMinimum, strobeRateMin);
        EXPECT_EQ(got.strobeIntensityMinimum, strobeIntensityMin);
        // A wrong count ends the test here, because the loop indexes both lists by the length of
        // got.
        ASSERT_EQ(got.lightClasses.size(), want.lightClasses.size());
        for (size_t k = 0; k < got.lightClasses.size(); ++k)
            expectLightClass(got.lightClasses[k], want.lightClasses[k],
                             "light class " + std::to_string(k + 1), k < slotTableSize);
        expectItems(got, itemsAfterSlotTables);
        expectItems(got, items3d);
        EXPECT_EQ(got.roomWidth, roomWidth);
        EXPECT_EQ(got.roomHeight, roomHeight);
        EXPECT_EQ(got.roomLength, roomLength);
        ASSERT_EQ(got.objects.size(), size_t(objectCount));
        for (size_t j = 0; j < got.objects.size(); ++j) {
            const Object3D& g = got.objects[j];
            const Object3D& w = want.objects[j];
            SCOPED_TRACE(testing::Message() << "object " << j + 1);
            EXPECT_EQ(g.objectAlias, w.objectAlias);
            EXPECT_EQ(g.fileNamePath, w.fileNamePath);
            EXPECT_EQ(g.objectColor, w.objectColor);
            // The two value arrays and the names run in the same order, so f means one coordinate
            // in all three; a change to one array must be made in the others. The comparison is
            // exact, with no tolerance for rounding.
            const float gf[] = {g.x,         g.y,      g.z,      g.xRotation, g.yRotation,
                                g.zRotation, g.scaleX, g.scaleY, g.scaleZ};
            const float wf[] = {w.x,         w.y,      w.z,      w.xRotation, w.yRotation,
                                w.zRotation, w.scaleX, w.scaleY, w.scaleZ};
            const char* names[] = {"x",         "Y",      "z",      "xRotation", "yRotation",
                                   "zRotation", "ScaleX", "ScaleY", "Scalez"};
            for (int f = 0; f < 9; ++f)
                EXPECT_EQ(gf[f], wf[f]) << names[f];
        }
        EXPECT_EQ(got.walls.ceiling, want.walls.ceiling);
        EXPECT_EQ(got.walls.leftWall, want.walls.leftWall);
        EXPECT_EQ(got.walls.rightWall, want.walls.rightWall);
        EXPECT_EQ(got.walls.backWall, want.walls.backWall);
        EXPECT_EQ(got.walls.frontWall, want.walls.frontWall);
        EXPECT_EQ(got.walls.floor, want.walls.floor);
        expectItems(got, itemsAfterWalls);
    }
}

// Goes the other way: the expected fields are written and the bytes compared with the file built
// from the list, so the console's reader has no part in the result.
TEST(ShowFileLayout, WriterPutsEveryItemInItsPlace) {
    for (bool extra : {false, true}) {
        SCOPED_TRACE(extra ? "26 light classes" : "25 light classes");
        const ByteBuilder want = buildFile(extra);
        // An empty text means that the bytes agree; any other text lands in the failure message.
        EXPECT_EQ(want.differenceFrom(write(expectedShow(extra))), QString());
    }
}
