// The show file's items and the show state's names: each item of a file put
// together item by item arrives in its own array of the show state, and the
// save takes each item from its own array. A copy between the file data and
// the show state that puts two arrays in each other's place in both
// directions passes a save-load-save round trip; it fails here.
#include "ShowFileLayout.h"
#include "core/ShowIO.h"
#include "core/ShowScene.h"
#include "core/ZLC1.h"
#include "support/TestEnv.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <map>

using namespace showlayout;

namespace {

// Brings values of different integer widths to one type, so that a 16-bit element of the show
// state compares equal to the same number from the file. Bools and strings keep their own type. A
// floating-point type would lose its fraction here, so the arrays in the table below must not hold
// one.
template <typename T> QVariant plain(const T& v) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, QString>)
        return QVariant(v);
    else
        return QVariant(qlonglong(v));
}

// One list item's array in the show state, read and written by element
// number (from 1).
struct StateArray {
    // Hands back a copy of the element, already brought to the common type by plain.
    std::function<QVariant(long)> get;
    std::function<void(long, const QVariant&)> set;
};
// The array is a template argument, so the lambdas need no capture, but it has to be a global
// object. decltype only asks for the type of element 1 and does not read it.
template <auto& A> StateArray stateArray() {
    using E = std::decay_t<decltype(A(1))>;
    // The array is indexed anew on each call, so the accessors stay valid after it has been
    // resized. The setter converts the common type back to the type of the element.
    return {[](long i) { return plain(E(A(i))); }, [](long i, const QVariant& v) { A(i) = v.value<E>(); }};
}

// Ties the item numbers of the file layout to the global arrays. Both tests look items up with
// at(), which throws for an unknown number, so an item added to one of the lists needs its entry
// here as well. This pairing is what the tests rely on: a wrong entry would test the wrong array.
const std::map<int, StateArray>& stateArrays() {
    using namespace ZLC1;
    static const std::map<int, StateArray> m = {
        {1, stateArray<channelFade>()},
        {2, stateArray<channelProperty>()},
        {3, stateArray<channelInvert>()},
        {4, stateArray<channelSync>()},
        {5, stateArray<channelSyncTo>()},
        {6, stateArray<dmxPilotEnabled>()},
        {7, stateArray<strobeRateHigh>()},
        {8, stateArray<strobeRateLow>()},
        {9, stateArray<strobeIntensityChannel>()},
        {10, stateArray<strobeRateChannel>()},
        {11, stateArray<channelFixtureName>()},
        {12, stateArray<channelFixtureType>()},
        {13, stateArray<dmxPilotMin>()},
        {14, stateArray<dmxPilotMax>()},
        {15, stateArray<fixtureIconX>()},
        {16, stateArray<fixtureIconY>()},
        {17, stateArray<dmxPilotFiles>()},
        {18, stateArray<shortcutSequences>()},
        {19, stateArray<fixtureName>()},
        {20, stateArray<channelSpareText>()},
        {21, stateArray<dmxPilotStep>()},
        {22, stateArray<detachedLayoutY>()},
        {23, stateArray<detachedLayoutX>()},
        {24, stateArray<detachedLayoutRotation>()},
        {37, stateArray<groupMembers>()},
        {38, stateArray<groupNames>()},
        {39, stateArray<playbackLabels>()},
        {40, stateArray<scheduleShortcutNames>()},
        {41, stateArray<multiChaseNames>()},
        {42, stateArray<areaPanMax>()},
        {43, stateArray<areaTiltMax>()},
        {44, stateArray<areaPanMin>()},
        {45, stateArray<areaTiltMin>()},
        {50, stateArray<fixture3dX>()},
        {51, stateArray<fixture3dY>()},
        {52, stateArray<fixture3dZ>()},
        {53, stateArray<fixture3dRotation>()},
        {57, stateArray<fixtureLayer>()},
        {58, stateArray<viewNames>()},
        {59, stateArray<fixtureIsMatrix>()},
        {60, stateArray<fixtureMatrixColumn>()},
        {61, stateArray<fixtureMatrixRow>()},
        {62, stateArray<fixtureMatrixName>()},
    };
    return m;
}

// Holds only the addresses of the lists, so nothing is copied and the tests see the lists as the
// layout defines them.
const std::vector<const std::vector<ListItem>*> allLists = {&itemsBeforeCounts, &itemsAfterSlotTables,
                                                            &items3d, &itemsAfterWalls};

// Gives the expected value of one element, with i counting from 0. The cases follow the order of
// the alternatives in the variant member, and index 3 or above is treated as text. Both integer
// kinds are widened to qlonglong, as plain does, because the two results are compared directly.
QVariant valueOf(const ListItem& it, size_t i) {
    switch (it.member.index()) {
    case 0:
        return QVariant(flagOf(it.number, i));
    case 1:
        return QVariant(qlonglong(integerOf(it.number, i)));
    case 2:
        return QVariant(qlonglong(longOf(it.number, i)));
    default:
        return QVariant(textOf(it.number, i));
    }
}

// Relative to the program folder and ending in a slash, so that a picture name can be appended as
// it is.
const QString wallFolder = QStringLiteral("3dObjects/Wall Textures/");

class ShowStateLayoutTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ZLC1::resetToEmpty();
        ZLC1::initialiseForStartup();
        showscene::dropObjectList();
        showscene::dropWallImages();
        // The room's pictures are taken only when they are there.
        const WallTextures w = walls();
        for (const QString& f : {w.ceiling, w.leftWall, w.rightWall, w.backWall, w.frontWall, w.floor})
            writeFile(wallFolder + f, "BM");
    }
    // The object list and the wall pictures are globals, so they are emptied here and not left for
    // the next test.
    void TearDown() override {
        showscene::dropObjectList();
        showscene::dropWallImages();
        ProgramFolderTest::TearDown();
    }
};

} // namespace

TEST_F(ShowStateLayoutTest, LoadPutsEveryItemIntoItsOwnArray) {
    // The bytes are put together item by item without the save code, so this test judges the load
    // on its own.
    const ShowFileData file = read(buildFile(true).bytes);
    // Clearing comes before apply, so a value found afterwards was put there by apply and is not
    // left over.
    showio::clear(1, n, false);
    showio::apply(file);

    for (const auto* list : allLists)
        for (const ListItem& it : *list) {
            const StateArray& a = stateArrays().at(it.number);
            for (size_t i = 0; i < countOf(it); ++i) {
                // The show state counts elements from 1 and the file data from 0, so index 0 of an
                // item is compared with element 1 of its array.
                if (a.get(long(i) + 1) != valueOf(it, i)) {
                    ADD_FAILURE() << "item " << it.number << ", element " << i + 1 << ": the show holds "
                                  << a.get(long(i) + 1).toString().toStdString() << ", the file "
                                  << valueOf(it, i).toString().toStdString();
                    // Stops at the first wrong element, so that two swapped arrays give one line
                    // for each item instead of hundreds. The remaining items are still checked, as
                    // ADD_FAILURE does not end the test.
                    break;
                }
            }
        }
    EXPECT_EQ(ZLC1::numberOfFixtures, fixtureCount);
    EXPECT_EQ(ZLC1::lightClassCount, classCount);
    EXPECT_EQ(ZLC1::strobeRateMinimum, strobeRateMin);
    EXPECT_EQ(ZLC1::strobeIntensityMinimum, strobeIntensityMin);
    EXPECT_EQ(ZLC1::roomWidth, roomWidth);
    EXPECT_EQ(ZLC1::roomHeight, roomHeight);
    EXPECT_EQ(ZLC1::roomLength, roomLength);

    // The loop below reads slots up to 26, so a smaller table has to end the test here. Slot 26
    // lies beyond the 25 of an empty show and so covers the extra classes.
    ASSERT_EQ(ZLC1::lightClasses.ubound(), 26);
    const ShowFileData want = expectedShow(true);
    for (long k = 1; k <= 26; ++k) {
        SCOPED_TRACE(testing::Message() << "light class " << k);
        const LightClass& w = want.lightClasses[size_t(k - 1)];
        const ClsFixture& c = ZLC1::lightClasses(k);
        EXPECT_EQ(c.taken, w.taken);
        EXPECT_EQ(c.Name, w.name);
        EXPECT_EQ(c.ChannelsUsed, w.channelsUsed);
        EXPECT_EQ(c.iconpath, w.iconPath);
        EXPECT_EQ(c.panRange, w.panRange);
        EXPECT_EQ(c.tiltRange, w.tiltRange);
        EXPECT_EQ(c.beamAngle, w.beamAngle);
        EXPECT_EQ(c.fixtureType, w.fixtureType);
        // The channel tables of a slot that is not taken stay as a new
        // class has them.
        if (!w.taken) continue;
        expectTable(
            "attributes", storedChannels, [&](size_t ch) { return c.Channel_prop(int(ch) + 1); },
            [&](size_t ch) { return w.channelProp[ch]; });
        // Turns a flat table index into range and channel, both from 1, with 32 channels to a
        // range. Index 65 gives 65 / 32 + 1 = 3 and 65 % 32 + 1 = 2, so range 3 of channel 2.
        const auto range = [](size_t p) { return std::pair<int, int>(int(p) / 32 + 1, int(p) % 32 + 1); };
        expectTable(
            "range names", w.rangeName.size(),
            [&](size_t p) { return c.properties(range(p).first, range(p).second); },
            [&](size_t p) { return w.rangeName[p]; });
        expectTable(
            "range starts", w.rangeFrom.size(),
            [&](size_t p) { return int(c.from(range(p).first, range(p).second)); },
            [&](size_t p) { return w.rangeFrom[p]; });
        expectTable(
            "range ends", w.rangeTo.size(),
            [&](size_t p) { return int(c.too(range(p).first, range(p).second)); },
            [&](size_t p) { return w.rangeTo[p]; });
    }

    const auto& objects = showscene::objectList();
    ASSERT_EQ(objects.size(), size_t(objectCount));
    for (size_t j = 0; j < objects.size(); ++j) {
        SCOPED_TRACE(testing::Message() << "object " << j + 1);
        const auto& o = *objects[j];
        const Object3D w = objectOf(int(j));
        EXPECT_EQ(o.objectAlias, w.objectAlias);
        EXPECT_EQ(o.fileNamePath, w.fileNamePath);
        EXPECT_EQ(o.ObjectColor, w.objectColor);
        // The numbers are compared exactly, because the load should hand them over without any
        // arithmetic that could round them.
        EXPECT_EQ(o.x, w.x);
        EXPECT_EQ(o.Y, w.y);
        EXPECT_EQ(o.z, w.z);
        EXPECT_EQ(o.xRotation, w.xRotation);
        EXPECT_EQ(o.yRotation, w.yRotation);
        EXPECT_EQ(o.zRotation, w.zRotation);
        EXPECT_EQ(o.ScaleX, w.scaleX);
        EXPECT_EQ(o.ScaleY, w.scaleY);
        EXPECT_EQ(o.Scalez, w.scaleZ);
    }
    ASSERT_TRUE(showscene::hasWallImages());
    const auto& got = showscene::wallImages();
    const WallTextures w = walls();
    // The show state holds a path with the program folder in front, so only its end is compared.
    // Each side is checked against its own picture name, which shows up walls that have changed
    // places.
    EXPECT_TRUE(got.ceiling.endsWith(wallFolder + w.ceiling)) << got.ceiling.toStdString();
    EXPECT_TRUE(got.leftWall.endsWith(wallFolder + w.leftWall)) << got.leftWall.toStdString();
    EXPECT_TRUE(got.rightWall.endsWith(wallFolder + w.rightWall)) << got.rightWall.toStdString();
    EXPECT_TRUE(got.backWall.endsWith(wallFolder + w.backWall)) << got.backWall.toStdString();
    EXPECT_TRUE(got.frontWall.endsWith(wallFolder + w.frontWall)) << got.frontWall.toStdString();
    EXPECT_TRUE(got.floor.endsWith(wallFolder + w.floor)) << got.floor.toStdString();
}

// The opposite direction: the state is filled by hand through the same table, and the load code
// takes no part, so a mistake there cannot hide one in the save.
TEST_F(ShowStateLayoutTest, SaveTakesEveryItemFromItsOwnArray) {
    for (const auto* list : allLists)
        for (const ListItem& it : *list) {
            // The arrays have the size that SetUp gave them, so the count of an item must not be
            // larger than that.
            const StateArray& a = stateArrays().at(it.number);
            for (size_t i = 0; i < countOf(it); ++i)
                a.set(long(i) + 1, valueOf(it, i));
        }
    ZLC1::numberOfFixtures = fixtureCount;
    ZLC1::lightClassCount = classCount;
    ZLC1::strobeRateMinimum = strobeRateMin;
    ZLC1::strobeIntensityMinimum = strobeIntensityMin;
    ZLC1::roomWidth = roomWidth;
    ZLC1::roomHeight = roomHeight;
    ZLC1::roomLength = roomLength;

    const ShowFileData want = expectedShow(true);
    // The table has to be resized before the loop, which writes to slots up to 26.
    ZLC1::lightClasses.redim(1, 26);
    for (long k = 1; k <= 26; ++k) {
        const LightClass& w = want.lightClasses[size_t(k - 1)];
        ClsFixture& c = ZLC1::lightClasses(k);
        c.taken = w.taken;
        c.Name = w.name;
        c.ChannelsUsed = qint16(w.channelsUsed);
        c.iconpath = w.iconPath;
        c.panRange = w.panRange;
        c.tiltRange = w.tiltRange;
        c.beamAngle = w.beamAngle;
        c.fixtureType = w.fixtureType;
        // The tables are filled for slots that are not taken as well, straight from the expected
        // data.
        for (int ch = 1; ch <= storedChannels; ++ch) {
            c.setChannel_prop(ch, w.channelProp[size_t(ch - 1)]);
            for (int r = 1; r <= storedRanges; ++r) {
                // Channel and range count from 1 here, and rangeIndex turns them into the flat
                // index. It has to agree with the formula in the load test, where range 3 of
                // channel 2 lies at 65.
                const auto p = size_t(LightClass::rangeIndex(ch, r));
                c.setProperties(r, ch, w.rangeName[p]);
                c.setFrom(r, ch, qint16(w.rangeFrom[p]));
                c.setToo(r, ch, qint16(w.rangeTo[p]));
            }
        }
    }
    for (int j = 0; j < objectCount; ++j) {
        const Object3D w = objectOf(j);
        // A new object is made on each pass; the list holds shared pointers, so reusing one object
        // would give all entries the values of the last.
        auto o = std::make_shared<clsThreeDObject>();
        o->objectAlias = w.objectAlias;
        o->fileNamePath = w.fileNamePath;
        o->ObjectColor = w.objectColor;
        o->x = w.x;
        o->Y = w.y;
        o->z = w.z;
        o->xRotation = w.xRotation;
        o->yRotation = w.yRotation;
        o->zRotation = w.zRotation;
        o->ScaleX = w.scaleX;
        o->ScaleY = w.scaleY;
        o->Scalez = w.scaleZ;
        // The list is empty after SetUp, so the objects stand in it in the order the file is
        // expected to have.
        showscene::objectList().push_back(o);
    }
    const WallTextures w = walls();
    auto& room = showscene::wallImages();
    // The paths include the program folder, as they do after a load, and they lead to the files
    // that SetUp wrote.
    room.ceiling = file(wallFolder + w.ceiling);
    room.leftWall = file(wallFolder + w.leftWall);
    room.rightWall = file(wallFolder + w.rightWall);
    room.backWall = file(wallFolder + w.backWall);
    room.frontWall = file(wallFolder + w.frontWall);
    room.floor = file(wallFolder + w.floor);

    // capture collects the global state and write turns it into bytes. An empty difference means
    // that they match the file built by hand; otherwise the text of the difference appears in the
    // failure message.
    EXPECT_EQ(buildFile(true).differenceFrom(write(showio::capture())), QString());
}
