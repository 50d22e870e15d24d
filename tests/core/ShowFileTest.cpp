/*
 * Checks the show file's reader and writer against exact sizes, round trips and damaged bytes.
 * Most cases start from a show built in memory, turn it into bytes with write, sometimes alter
 * those bytes, and hand them to read. The altered places are found from the end of the file for
 * the footer, by searching for the marker for the extra light classes, or by counting item sizes
 * from the start. A refusal is expected as a platform::Error, whose number or text is then
 * checked. The tests share no state, so they can run in any order.
 */
#include "core/ShowFile.h"

#include "platform/Error.h"
#include "support/TestEnv.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace showfile;

namespace {

// A show with something in every kind of item: two universes, 27 light
// classes, groups, views, 3D objects and wall textures.
ShowFileData richShow() {
    // Values are set at both ends of several lists, such as viewNames[0] and detachedLayoutX[255],
    // so an item read with a wrong length shifts what follows and shows up in the round trip.
    ShowFileData s;
    s.resize(1024);
    // Steps of 7 leave gaps of untouched channels between the filled ones, from 0 up to 1022, so
    // both universes hold set and default values side by side.
    for (long c = 0; c < 1024; c += 7) {
        s.channelFade[c] = true;
        s.channelProperty[c] = QStringLiteral("pan");
        s.channelSyncTo[c] = int16_t(c % 300);
        // Reaches 1022000 at the last filled channel, which needs more than 16 bits.
        s.strobeRateHigh[c] = int32_t(c * 1000);
        s.channelFixtureName[c] = QStringLiteral("Spot %1").arg(c);
        s.fixtureIconX[c] = -int32_t(c);
        s.shortcutSequences[c] = QStringLiteral("Show\\Page1\\Intro.ZSQ");
        s.fixtureLayer[c] = QStringLiteral("View 1");
        s.fixtureMatrixRow[c] = 3;
        s.fixture3dRotation[c] = 1500;
        s.areaPanMax[c] = 255;
    }
    // Channel 600 is not a multiple of 7, so the loop left it alone. The euro sign is in
    // Windows-1252 but not in Latin-1, so a plain Latin-1 conversion would lose it.
    s.channelProperty[600] = QString::fromUtf8("Farbe \u00e9\u20ac"); // Windows-1252 characters
    s.viewNames[0] = QStringLiteral("Front");
    s.detachedLayoutX[255] = 77;
    s.numberOfFixtures = 12;
    s.lightClassCount = 27;
    s.strobeRateMinimum = 4;
    s.groupMembers[3] = QStringLiteral(" 1, 2, 3,");
    s.groupNames[3] = QStringLiteral("Wash");
    s.playbackLabels[7] = QStringLiteral("Last");
    s.roomWidth = 20.5f;
    s.roomHeight = 12;
    s.roomLength = -3;
    s.lightClasses.resize(27);
    // Indexes 0 and 24 are the first and last slot of the tables, and 26 is the second record
    // beyond them. Index 25 stays untaken, so the round trip also shows that an unused record
    // keeps its place.
    for (int k : {0, 24, 26}) {
        auto& c = s.lightClasses[size_t(k)];
        c.taken = true;
        c.name = QStringLiteral("Class %1").arg(k + 1);
        c.channelsUsed = 18;
        c.iconPath = QStringLiteral("\\Images\\spot.ico");
        c.channelProp[0] = QStringLiteral("dimmer");
        c.channelProp[31] = QStringLiteral("tiltfine");
        c.rangeName[LightClass::rangeIndex(32, 50)] = QStringLiteral("open");
        c.rangeFrom[LightClass::rangeIndex(32, 50)] = 10;
        c.rangeTo[LightClass::rangeIndex(32, 50)] = 255;
        // These four values are set for slot classes alone; on class 26 they would not be compared
        // by the layout test either.
        if (k < 25) {
            c.panRange = 540;
            c.tiltRange = 270;
            c.beamAngle = 15;
            c.fixtureType = QStringLiteral("Moving Head");
        }
    }
    Object3D o;
    // The alias is padded to its full 255 characters beforehand, because the reader hands this
    // field back untrimmed; the path below is left unpadded and comes back trimmed.
    o.objectAlias = QStringLiteral("\\3dObjects\\truss.3ds").leftJustified(255, QLatin1Char(' '));
    o.fileNamePath = QStringLiteral("\\3dObjects\\truss.3ds");
    o.objectColor = 0x00ff8040;
    o.x = 1.5f;
    o.scaleZ = 100;
    s.objects = {o, o};
    // The two objects are copies apart from this angle, so reading the first record twice would be
    // noticed.
    s.objects[1].zRotation = -90;
    s.walls.ceiling = QStringLiteral("sky.bmp");
    s.walls.floor = QStringLiteral("floor.bmp");
    return s;
}

int errorOf(const QByteArray& bytes) {
    return testsupport::errorNumberOf([&] { read(bytes); });
}

// Overwrites four footer bytes in place, lowest byte first, with offset counted from the start of
// the footer: 0 for channels, 4 for universes, 8 for 3D objects. The cast to unsigned makes the
// shifts well defined for negative values: -512 becomes 00 fe ff ff. The file must be at least as
// long as its footer.
void setFooterLong(QByteArray& file, int offset, int32_t value) {
    qsizetype at = file.size() - footerSize + offset;
    for (int i = 0; i < 4; ++i)
        file[at + i] = char((uint32_t(value) >> (8 * i)) & 0xff);
}

} // namespace

TEST(ShowFile, EmptyShowHasTheDocumentedSizes) {
    ShowFileData s;
    s.resize(512);
    // A text takes two length bytes plus its characters, so anything left in these two lists would
    // raise the size. They are cleared again after the next resize for the same reason.
    for (auto& p : s.channelProperty)
        p.clear(); // every text empty
    for (auto& p : s.channelFixtureType)
        p.clear();
    // The sizes follow one sum, 90 bytes a channel plus 169514 that do not depend on the channel
    // count: 90 * 512 + 169514 = 215594.
    EXPECT_EQ(write(s).size(), 215594);

    s.resize(1024);
    for (auto& p : s.channelProperty)
        p.clear();
    for (auto& p : s.channelFixtureType)
        p.clear();
    EXPECT_EQ(write(s).size(), 90 * 1024 + 169514);

    s.objects.resize(3);
    EXPECT_EQ(write(s).size(), 90 * 1024 + 169514 + 3 * 558);

    // Two classes beyond the 25 slots add 54 bytes once and 420130 bytes for each record. A show
    // without such classes pays neither.
    s.lightClasses.resize(27);
    EXPECT_EQ(write(s).size(), 90 * 1024 + 169514 + 3 * 558 + 54 + 2 * 420130);
}

// Shows whose every text is empty, with or without the footer's marker, and
// with or without 3D objects: the format holds them, so they are read.
TEST(ShowFile, ShowsWithEveryTextEmptyAreRead) {
    // Returns the bytes of a show whose channel texts are cleared after the resize, with n
    // channels and the given number of default 3D objects.
    auto empty = [](long n, size_t objects) {
        ShowFileData s;
        s.resize(n);
        for (auto* v : {&s.channelProperty, &s.channelFixtureType})
            for (auto& p : *v)
                p.clear();
        s.objects.resize(objects);
        return write(s);
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        long channels;
    };
    // Without the marker the reader takes one universe, so zeros are accepted at exactly two
    // lengths here: 215594 bytes with room for a footer, and footerSize less without one.
    const std::vector<Case> cases = {
        {"one universe", empty(512, 0), 512},
        {"two universes and 3D objects", empty(1024, 3), 1024},
        {"zeros of an empty one-universe show, footer without its marker", QByteArray(215594, '\0'), 512},
        {"items without a footer", QByteArray(215594 - footerSize, '\0'), 512},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Catching the error here puts the reader's reason into the failure and lets the remaining
        // cases run.
        try {
            ShowFileData back = read(c.bytes);
            EXPECT_EQ(back.channels, c.channels);
            EXPECT_EQ(back.channelProperty.front(), QString());
        } catch (const platform::Error& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
    }
}

TEST(ShowFile, RichShowRoundTripsByteIdentical) {
    ShowFileData s = richShow();
    QByteArray first = write(s);
    ShowFileData back = read(first);
    EXPECT_EQ(back.channels, 1024);
    EXPECT_TRUE(back.hasFooterMarker);
    EXPECT_EQ(back.channelProperty[600], s.channelProperty[600]);
    EXPECT_EQ(back.channelFixtureName[7], QStringLiteral("Spot 7"));
    EXPECT_EQ(back.groupNames[3], QStringLiteral("Wash"));
    EXPECT_EQ(back.playbackLabels[7], QStringLiteral("Last"));
    EXPECT_EQ(back.detachedLayoutX[255], 77);
    EXPECT_EQ(back.numberOfFixtures, 12);
    EXPECT_FLOAT_EQ(back.roomWidth, 20.5f);
    ASSERT_EQ(back.objects.size(), 2u);
    EXPECT_EQ(back.objects[1].objectAlias.size(), 255); // the alias keeps its padding
    EXPECT_EQ(back.objects[1].fileNamePath, QStringLiteral("\\3dObjects\\truss.3ds"));
    EXPECT_EQ(back.objects[1].objectColor, 0x00ff8040);
    EXPECT_FLOAT_EQ(back.objects[1].zRotation, -90);
    EXPECT_EQ(back.walls.ceiling, QStringLiteral("sky.bmp"));
    EXPECT_EQ(back.walls.leftWall, QString());
    ASSERT_EQ(back.lightClasses.size(), 27u);
    for (size_t k : {0u, 24u, 26u}) {
        const auto& c = back.lightClasses[k];
        EXPECT_TRUE(c.taken);
        EXPECT_EQ(c.name, QStringLiteral("Class %1").arg(k + 1)); // fixed fields come back trimmed
        EXPECT_EQ(c.iconPath, QStringLiteral("\\Images\\spot.ico"));
        EXPECT_EQ(c.channelProp[31], QStringLiteral("tiltfine"));
        EXPECT_EQ(c.rangeName[LightClass::rangeIndex(32, 50)], QStringLiteral("open"));
        EXPECT_EQ(c.rangeFrom[LightClass::rangeIndex(32, 50)], 10);
        EXPECT_EQ(c.rangeTo[LightClass::rangeIndex(32, 50)], 255);
    }
    EXPECT_EQ(back.lightClasses[0].fixtureType, QStringLiteral("Moving Head"));
    EXPECT_EQ(back.lightClasses[0].panRange, 540);
    EXPECT_FALSE(back.lightClasses[25].taken);
    // Writing the read show again covers the fields not compared one by one above, such as
    // strobeRateHigh or areaPanMax: a value lost in reading would change these bytes.
    EXPECT_EQ(write(back), first);
}

TEST(ShowFile, SlotTablesKeepTheClassSlotFastest) {
    // Slot 2, channel 1 of item 33 sits right after slot 1, channel 1.
    ShowFileData s;
    s.resize(512);
    s.lightClasses[1].channelProp[0] = QStringLiteral("AB");
    s.lightClasses[0].channelProp[1] = QStringLiteral("CD");
    QByteArray f = write(s);
    // The search pattern includes the two length bytes, 2 with the low byte first, so it matches
    // the whole stored text. The length is passed to QByteArray because the pattern contains a
    // zero byte, where a plain C string would end.
    qsizetype ab = f.indexOf(QByteArray("\x02\x00"
                                        "AB",
                                        4));
    qsizetype cd = f.indexOf(QByteArray("\x02\x00"
                                        "CD",
                                        4));
    ASSERT_GT(ab, 0);
    // From (slot 2, channel 1) to (slot 1, channel 2): 23 empty texts between.
    EXPECT_EQ(cd - ab, 4 + 23 * 2);
}

TEST(ShowFile, FileWithoutFooterTextIsOneUniverse) {
    ShowFileData s;
    s.resize(512);
    s.channelProperty[9] = QStringLiteral("dimmer");
    QByteArray f = write(s);
    // An older file: the footer's text is missing and its counts are noise.
    f.replace(f.size() - footerSize, footerSize, QByteArray(footerSize, '\x07'));
    ShowFileData back = read(f);
    EXPECT_FALSE(back.hasFooterMarker);
    EXPECT_EQ(back.channels, 512);
    EXPECT_TRUE(back.objects.empty()); // the count there means nothing
    EXPECT_EQ(back.channelProperty[9], QStringLiteral("dimmer"));

    // And a file that ends with item 62, no footer at all, reads too.
    ShowFileData t;
    t.resize(512);
    QByteArray g = write(t);
    g.chop(footerSize);
    EXPECT_EQ(read(g).channels, 512);
}

TEST(ShowFile, BadFilesAreRefused) {
    // The good file has 1024 channels, two 3D objects and two extra light classes; the altered
    // copies below depend on these counts.
    const QByteArray good = write(richShow());
    // A fixed seed gives the same random file on every run.
    QRandomGenerator rng(7);
    QByteArray random(good.size(), '\0');
    for (auto& b : random)
        b = char(rng.bounded(256));
    QByteArray zeroWithFooter = good;
    // fill with a length also shortens the array to that length, so the replace that follows
    // appends the good footer and the file keeps its full size.
    zeroWithFooter.fill('\0', good.size() - footerSize);
    zeroWithFooter.replace(good.size() - footerSize, footerSize, good.right(footerSize));

    struct Case {
        const char* what;
        QByteArray bytes;
    };
    std::vector<Case> cases = {
        {"empty", QByteArray()},
        {"zero-filled", QByteArray(good.size(), '\0')},
        {"zeros with a good footer", zeroWithFooter},
        {"random", random},
        {"cut in half", good.left(good.size() / 2)},
        {"cut before the footer", good.left(good.size() - footerSize)},
        {"last byte missing", good.left(good.size() - 1)},
        {"zeros beyond an empty show and a footer", QByteArray(215594 + 1, '\0')},
        {"one byte too many before the footer",
         good.left(good.size() - footerSize) + '\0' + good.right(footerSize)},
    };
    // Each call starts from a fresh copy of the good file, so a case has just one wrong footer
    // value.
    auto footer = [&](int offset, int32_t v) {
        QByteArray f = good;
        setFooterLong(f, offset, v);
        return f;
    };
    cases.push_back({"channel count not a multiple of 512", footer(0, 1000)});
    // 32768 is a multiple of 512, so it passes that rule and has to be refused for its size.
    cases.push_back({"64 universes", footer(0, 64 * 512)});
    cases.push_back({"negative channel count", footer(0, -512)});
    // 1024 channels make two universes, so 3 contradicts the channel count beside it.
    cases.push_back({"universe count wrong", footer(4, 3)});
    cases.push_back({"object count huge", footer(8, 0x7fffffff)});
    cases.push_back({"object count negative", footer(8, -1)});
    {
        // The extra light-class count claims far more records than there are.
        QByteArray f = good;
        qsizetype at = f.indexOf(extraMarker);
        ASSERT_GT(at, 0);
        // Sets the two low bytes of the count that follows the marker, which turns the small count
        // into 65535.
        f[at + markerSize] = char(0xff);
        f[at + markerSize + 1] = char(0xff);
        cases.push_back({"extra light classes huge", f});
    }
    {
        // A text count running past the end.
        QByteArray f = good;
        // The 1024 channel fades take two bytes each, so offset 2048 holds the length of the first
        // attribute name. Both its bytes become ff.
        f[2 * 1024] = char(0xff);
        f[2 * 1024 + 1] = char(0xff);
        cases.push_back({"text count past the end", f});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf(c.bytes), platform::ErrBadFormat);
    }
}

TEST(ShowFile, RefusalSaysWhy) {
    QByteArray f = write(richShow());
    setFooterLong(f, 0, 1000);
    try {
        read(f);
        FAIL();
    } catch (const platform::Error& e) {
        // The refusal has to name the offending channel count, not just carry the right error
        // number.
        EXPECT_TRUE(e.description().contains(QStringLiteral("1000"))) << e.description().toStdString();
    }
}

TEST(ShowFile, ValuesThatDoNotFitAByteFailTheSave) {
    ShowFileData s;
    s.resize(512);
    s.lightClasses[3].channelsUsed = 256;
    // The inner catch checks the error number and rethrows, so EXPECT_THROW still sees the
    // exception; without the rethrow the test would fail.
    EXPECT_THROW(
        {
            try {
                write(s);
            } catch (const platform::Error& e) {
                EXPECT_EQ(e.number(), platform::ErrOverflow);
                throw;
            }
        },
        platform::Error);
    // Back to a value that fits, so that the second failure can come only from the range end,
    // which is below a byte's lowest value.
    s.lightClasses[3].channelsUsed = 3;
    s.lightClasses[3].rangeTo[5] = -1;
    EXPECT_THROW(write(s), platform::Error);
}

TEST(ShowFile, LongNamesAreCutToTheirFields) {
    ShowFileData s;
    s.resize(512);
    // 26 classes put index 25 in a record of its own, where name and icon path have fixed widths.
    // Texts too long for such a field are shortened without an error, unlike the numbers in the
    // test above.
    s.lightClasses.resize(26);
    s.lightClasses[25].name = QString(300, QLatin1Char('n'));
    s.lightClasses[25].iconPath = QString(600, QLatin1Char('i'));
    Object3D o;
    o.objectAlias = QString(400, QLatin1Char('a'));
    s.objects = {o};
    s.walls.floor = QString(300, QLatin1Char('f'));
    ShowFileData back = read(write(s));
    EXPECT_EQ(back.lightClasses[25].name, QString(255, QLatin1Char('n')));
    EXPECT_EQ(back.lightClasses[25].iconPath, QString(512, QLatin1Char('i')));
    EXPECT_EQ(back.objects[0].objectAlias, QString(255, QLatin1Char('a')));
    // A wall name keeps 256 characters, one more than the alias or the class name.
    EXPECT_EQ(back.walls.floor, QString(256, QLatin1Char('f')));
}
