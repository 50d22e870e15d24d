/*
 * Two builders draw on one set of value functions: expectedShow fills a ShowFileData in memory,
 * and buildFile writes the matching bytes through a ByteBuilder. The value functions depend only
 * on item, slot or position numbers, so both sides agree without calling each other and in any
 * order. Plain lists are driven by the ListItem tables, while slot tables, objects, walls and the
 * extra class are spelled out by hand in both builders. A layout change therefore has to be made
 * on both sides, and withExtraClass must be the same for the two results to match. expectTable
 * compares two sources element by element.
 */
#pragma once
// A show file put together item by item from the list of items, and the same
// show as data, for the layout tests of the show file and of the show state.
// Every item and every element holds a value of its own, so a field read
// from or written to another item's place shows.
#include "core/ShowFile.h"

#include "support/ByteBuilder.h"

#include <gtest/gtest.h>
#include <variant>

namespace showlayout {

using namespace showfile;
using testsupport::ByteBuilder;

// The channel count, and so the length of the per-channel items. integerOf leaves room for 512
// values per item, so a larger n would make neighbouring items overlap: item 1, element 512 would
// equal item 2, element 0.
constexpr long n = 512;
constexpr int objectCount = 2;

// ---- the value of every element ----

inline bool flagOf(int item, size_t i) {
    // The period differs per item, so two flag lists drift apart: item 1 is set at 0, 3, 6 and
    // item 2 at 0, 4, 8. Element 0 is set for every item and cannot tell them apart.
    return i % size_t(item + 2) == 0;
}
inline int16_t integerOf(int item, size_t i) {
    // Each item gets its own block of 512 values, such as 6661 for item 13, element 5. The
    // largest, 32255, still fits int16_t; from item 64 on it would not.
    return int16_t(item * 512 + int(i)); // at most 62 * 512 + 511
}
inline int32_t longOf(int item, size_t i) {
    // Odd elements are negative, so sign handling is covered as well: item 50 gives 5000002 at
    // element 2 and -5000003 at element 3.
    const int32_t v = int32_t(item) * 100000 + int32_t(i);
    return i % 2 ? -v : v;
}
inline QString textOf(int item, size_t i) {
    // The element part counts from 1, so element 0 of item 11 reads "11.1".
    return QStringLiteral("%1.%2").arg(item).arg(i + 1);
}

// Light classes 1..25 of the slot tables; s counts from 0, p is the range
// position (range - 1) * 32 + (channel - 1).
inline bool slotTaken(int s) {
    // Taken and free slots are mixed, and the free ones still get names, channels and ranges, so
    // the data of an untaken slot has to survive too.
    return s % 3 == 0;
}
inline int slotChannels(int s) {
    // Slots 0 to 24 give 101 to 125, which fits the single byte buildFile writes.
    return 101 + s;
}
inline QString slotName(int s) {
    return QStringLiteral("class %1").arg(s + 1);
}
inline QString slotIcon(int s) {
    return QStringLiteral("icons\\c%1.ico").arg(s + 1);
}
inline QString slotAttribute(int s, int c) {
    return QStringLiteral("a%1.%2").arg(s + 1).arg(c + 1);
}
inline QString slotRangeName(int s, int p) {
    return QStringLiteral("r%1.%2").arg(s + 1).arg(p);
}
inline int slotFrom(int s, int p) {
    // This is the element's running number in a table of 25 slots per position, cut to a byte.
    // Position 1, slot 0 gives 25; position 10, slot 6 gives 256, which wraps to 0.
    return (p * 25 + s) & 0xff;
}
inline int slotTo(int s, int p) {
    // With v as the running number, equality would need 2v + 1 to be a multiple of 256, which an
    // odd number never is. Swapped start and end tables therefore differ at every element.
    return (3 * (p * 25 + s) + 1) & 0xff; // never equal to slotFrom
}
inline int16_t slotPan(int s) {
    return int16_t(1000 + s);
}
inline int16_t slotTilt(int s) {
    return int16_t(2000 + s);
}
inline int16_t slotBeam(int s) {
    return int16_t(3000 + s);
}
inline QString slotType(int s) {
    return QStringLiteral("type %1").arg(s + 1);
}

// Light class 26, the one extra record.
inline LightClass extraClass() {
    // Pan, tilt, beam and fixture type keep the defaults of LightClass, because the class 26
    // record in buildFile has no place for them.
    LightClass c;
    c.taken = true;
    c.name = QStringLiteral("extra class");
    c.channelsUsed = 77;
    c.iconPath = QStringLiteral("icons\\extra.ico");
    for (int ch = 0; ch < storedChannels; ++ch)
        c.channelProp[size_t(ch)] = QStringLiteral("x%1").arg(ch + 1);
    for (int p = 0; p < storedChannels * storedRanges; ++p) {
        c.rangeName[size_t(p)] = QStringLiteral("xr%1").arg(p);
        c.rangeFrom[size_t(p)] = (5 * p + 2) & 0xff;
        // The two formulas differ by 6p + 7, an odd number, so they stay different after the cut
        // to a byte.
        c.rangeTo[size_t(p)] = (11 * p + 9) & 0xff; // never equal to rangeFrom
    }
    return c;
}

inline Object3D objectOf(int j) {
    Object3D o;
    // Padded with spaces to the full width of the alias field, so this text leaves no filler
    // behind it, unlike the short file name below.
    o.objectAlias = QStringLiteral("alias %1").arg(j).leftJustified(255, QLatin1Char(' '));
    o.fileNamePath = QStringLiteral("models\\m%1.3ds").arg(j);
    o.objectColor = 0x00102030 + j;
    // Objects lie 100 apart and the offsets stay below 10, so no two coordinates coincide: x is
    // 101.5 for object 0 and 201.5 for object 1. The fractions are sums of powers of two, which
    // float holds exactly, so plain equality works after a round trip.
    const float b = 100.0f * float(j + 1);
    o.x = b + 1.5f;
    o.y = b + 2.25f;
    o.z = b + 3.125f;
    o.xRotation = b + 4.5f;
    o.yRotation = b + 5.75f;
    o.zRotation = b + 6.0625f;
    o.scaleX = b + 7.5f;
    o.scaleY = b + 8.25f;
    o.scaleZ = b + 9.125f;
    return o;
}

inline WallTextures walls() {
    // Given by position, so the order here has to follow the member order of WallTextures.
    return {QStringLiteral("ceiling.bmp"), QStringLiteral("left.bmp"),  QStringLiteral("right.bmp"),
            QStringLiteral("back.bmp"),    QStringLiteral("front.bmp"), QStringLiteral("floor.bmp")};
}

// ---- the items that are lists of plain values, in file order ----

using Member = std::variant<std::vector<bool> ShowFileData::*, std::vector<int16_t> ShowFileData::*,
                            std::vector<int32_t> ShowFileData::*, std::vector<QString> ShowFileData::*>;
// The number does double duty: it labels the field in the byte builder and seeds the element
// values. The member pointer's type selects which value function and which byte format apply.
struct ListItem {
    int number;
    Member member;
    size_t count; // 0: one per channel
};

// putItems writes in list order, so moving an entry moves its bytes in the file. expectedShow does
// not depend on the order.
inline const std::vector<ListItem> itemsBeforeCounts = {
    {1, &ShowFileData::channelFade, 0},
    {2, &ShowFileData::channelProperty, 0},
    {3, &ShowFileData::channelInvert, 0},
    {4, &ShowFileData::channelSync, 0},
    {5, &ShowFileData::channelSyncTo, 0},
    {6, &ShowFileData::dmxPilotEnabled, 0},
    {7, &ShowFileData::strobeRateHigh, 0},
    {8, &ShowFileData::strobeRateLow, 0},
    {9, &ShowFileData::strobeIntensityChannel, 0},
    {10, &ShowFileData::strobeRateChannel, 0},
    {11, &ShowFileData::channelFixtureName, 0},
    {12, &ShowFileData::channelFixtureType, 0},
    {13, &ShowFileData::dmxPilotMin, 0},
    {14, &ShowFileData::dmxPilotMax, 0},
    {15, &ShowFileData::fixtureIconX, 0},
    {16, &ShowFileData::fixtureIconY, 0},
    {17, &ShowFileData::dmxPilotFiles, 0},
    {18, &ShowFileData::shortcutSequences, 0},
    {19, &ShowFileData::fixtureName, 0},
    {20, &ShowFileData::channelSpareText, 0},
    {21, &ShowFileData::dmxPilotStep, 0},
    {22, &ShowFileData::detachedLayoutY, 256},
    {23, &ShowFileData::detachedLayoutX, 256},
    {24, &ShowFileData::detachedLayoutRotation, 256},
};
// Starts at 37 because items 29 to 36 are the first slot tables, which buildFile writes slot by
// slot. A second group of slot tables, items 46 to 49, follows this list.
inline const std::vector<ListItem> itemsAfterSlotTables = {
    {37, &ShowFileData::groupMembers, 256},    {38, &ShowFileData::groupNames, 256},
    {39, &ShowFileData::playbackLabels, 8},    {40, &ShowFileData::scheduleShortcutNames, 256},
    {41, &ShowFileData::multiChaseNames, 256}, {42, &ShowFileData::areaPanMax, 0},
    {43, &ShowFileData::areaTiltMax, 0},       {44, &ShowFileData::areaPanMin, 0},
    {45, &ShowFileData::areaTiltMin, 0},
};
inline const std::vector<ListItem> items3d = {
    {50, &ShowFileData::fixture3dX, 0},
    {51, &ShowFileData::fixture3dY, 0},
    {52, &ShowFileData::fixture3dZ, 0},
    {53, &ShowFileData::fixture3dRotation, 0},
};
inline const std::vector<ListItem> itemsAfterWalls = {
    {57, &ShowFileData::fixtureLayer, 0},     {58, &ShowFileData::viewNames, 0},
    {59, &ShowFileData::fixtureIsMatrix, 0},  {60, &ShowFileData::fixtureMatrixColumn, 0},
    {61, &ShowFileData::fixtureMatrixRow, 0}, {62, &ShowFileData::fixtureMatrixName, 0},
};

inline size_t countOf(const ListItem& it) {
    return it.count ? it.count : size_t(n);
}

// The four scalars, items 25 to 28.
constexpr int16_t fixtureCount = 25;
// Both 16-bit halves are non-zero, so handling only the low half shows: it would give 38 instead
// of 196646. The value does not set the length of lightClasses and is the same with or without the
// extra class.
constexpr int32_t classCount = 0x00030026;
constexpr int16_t strobeRateMin = 27;
constexpr int16_t strobeIntensityMin = 28;
// Exact in binary, like the object coordinates, so they can be compared for equality.
constexpr float roomWidth = 20.5f, roomHeight = 12.25f, roomLength = 33.125f;

// ---- the show as data ----

inline ShowFileData expectedShow(bool withExtraClass) {
    ShowFileData s;
    s.resize(n);
    // Visiting the member pointer yields the vector's element type at compile time, and that type
    // picks the value function. The branches must use the same functions as the switch in
    // putItems.
    auto fill = [&](const std::vector<ListItem>& items) {
        for (const auto& it : items)
            std::visit(
                [&](auto m) {
                    auto& v = s.*m;
                    // Sets the final length whatever resize(n) gave before: 512 for a per-channel
                    // item, 256 or 8 where the list says so.
                    v.resize(countOf(it));
                    for (size_t i = 0; i < v.size(); ++i) {
                        using T = typename std::decay_t<decltype(v)>::value_type;
                        if constexpr (std::is_same_v<T, bool>)
                            v[i] = flagOf(it.number, i);
                        else if constexpr (std::is_same_v<T, int16_t>)
                            v[i] = integerOf(it.number, i);
                        else if constexpr (std::is_same_v<T, int32_t>)
                            v[i] = longOf(it.number, i);
                        else
                            v[i] = textOf(it.number, i);
                    }
                },
                it.member);
    };
    fill(itemsBeforeCounts);
    s.numberOfFixtures = fixtureCount;
    s.lightClassCount = classCount;
    s.strobeRateMinimum = strobeRateMin;
    s.strobeIntensityMinimum = strobeIntensityMin;
    // Replaces the whole list, so the extra class may be appended only after this. Index k holds
    // class k + 1.
    s.lightClasses.assign(slotTableSize, LightClass());
    for (int k = 0; k < slotTableSize; ++k) {
        auto& c = s.lightClasses[size_t(k)];
        c.taken = slotTaken(k);
        c.name = slotName(k);
        c.channelsUsed = slotChannels(k);
        c.iconPath = slotIcon(k);
        for (int ch = 0; ch < storedChannels; ++ch)
            c.channelProp[size_t(ch)] = slotAttribute(k, ch);
        for (int p = 0; p < storedChannels * storedRanges; ++p) {
            c.rangeName[size_t(p)] = slotRangeName(k, p);
            c.rangeFrom[size_t(p)] = slotFrom(k, p);
            c.rangeTo[size_t(p)] = slotTo(k, p);
        }
        // These four are items 46 to 49 and lie much later in the file. Here they are set along
        // with the rest because the data is grouped by class, not by table.
        c.panRange = slotPan(k);
        c.tiltRange = slotTilt(k);
        c.beamAngle = slotBeam(k);
        c.fixtureType = slotType(k);
    }
    // Goes behind the slot classes, at index slotTableSize.
    if (withExtraClass) s.lightClasses.push_back(extraClass());
    fill(itemsAfterSlotTables);
    fill(items3d);
    s.roomWidth = roomWidth;
    s.roomHeight = roomHeight;
    s.roomLength = roomLength;
    for (int j = 0; j < objectCount; ++j)
        s.objects.push_back(objectOf(j));
    s.walls = walls();
    fill(itemsAfterWalls);
    return s;
}

// ---- the show as bytes, from the list of items ----

inline QByteArray ansi(const QString& t) {
    return t.toLatin1(); // the test's texts are plain ASCII
}

inline void putItems(ByteBuilder& b, const std::vector<ListItem>& items) {
    for (const auto& it : items) {
        b.field(QStringLiteral("item %1").arg(it.number));
        for (size_t i = 0; i < countOf(it); ++i) {
            // The cases are positions in the Member variant: bool, int16_t, int32_t, then QString
            // as the default. Reordering the variant's types without changing this switch would
            // write the wrong format.
            switch (it.member.index()) {
            case 0:
                b.flag(flagOf(it.number, i));
                break;
            case 1:
                b.i16(integerOf(it.number, i));
                break;
            case 2:
                b.i32(longOf(it.number, i));
                break;
            default:
                b.text(ansi(textOf(it.number, i)));
            }
        }
    }
}

// Fields are appended strictly in file order, so the sequence of calls is itself the layout. The
// field labels add no bytes.
inline ByteBuilder buildFile(bool withExtraClass) {
    constexpr int S = slotTableSize, positions = storedChannels * storedRanges;
    ByteBuilder b;
    putItems(b, itemsBeforeCounts);
    b.field("item 25").i16(fixtureCount);
    b.field("item 26").i32(classCount);
    b.field("item 27").i16(strobeRateMin);
    b.field("item 28").i16(strobeIntensityMin);
    // Slot tables: the class slot varies fastest.
    b.field("item 29");
    for (int s = 0; s < S; ++s)
        b.flag(slotTaken(s));
    b.field("item 30");
    for (int s = 0; s < S; ++s)
        b.text(ansi(slotName(s)));
    b.field("item 31");
    for (int s = 0; s < S; ++s)
        b.u8(unsigned(slotChannels(s)));
    b.field("item 32");
    for (int s = 0; s < S; ++s)
        b.text(ansi(slotIcon(s)));
    b.field("item 33");
    for (int c = 0; c < storedChannels; ++c)
        for (int s = 0; s < S; ++s)
            b.text(ansi(slotAttribute(s, c)));
    // The name for slot s at position p is element p * S + s. Within a position index the channel
    // runs faster than the range: position 33 is range 2, channel 2.
    b.field("item 34");
    for (int p = 0; p < positions; ++p)
        for (int s = 0; s < S; ++s)
            b.text(ansi(slotRangeName(s, p)));
    b.field("item 35");
    for (int p = 0; p < positions; ++p)
        for (int s = 0; s < S; ++s)
            b.u8(unsigned(slotFrom(s, p)));
    b.field("item 36");
    for (int p = 0; p < positions; ++p)
        for (int s = 0; s < S; ++s)
            b.u8(unsigned(slotTo(s, p)));
    putItems(b, itemsAfterSlotTables);
    b.field("item 46");
    for (int s = 0; s < S; ++s)
        b.i16(slotPan(s));
    b.field("item 47");
    for (int s = 0; s < S; ++s)
        b.i16(slotTilt(s));
    b.field("item 48");
    for (int s = 0; s < S; ++s)
        b.i16(slotBeam(s));
    b.field("item 49");
    for (int s = 0; s < S; ++s)
        b.text(ansi(slotType(s)));
    putItems(b, items3d);
    b.field("item 54").f32(roomWidth).f32(roomHeight).f32(roomLength);
    // Each record takes 558 bytes: two texts of 255, the colour, nine floats and two reserved gaps
    // of 4. Labels count from 1 but values from 0, so "object 1" holds "alias 0".
    for (int j = 0; j < objectCount; ++j) {
        const Object3D o = objectOf(j);
        const QString rec = QStringLiteral("object %1 ").arg(j + 1);
        b.field(rec + "alias").fixed(ansi(o.objectAlias), 255);
        b.field(rec + "file").fixed(ansi(o.fileNamePath), 255);
        b.field(rec + "colour").i32(o.objectColor);
        b.field(rec + "reserved").zeros(4);
        b.field(rec + "x").f32(o.x);
        b.field(rec + "Y").f32(o.y);
        b.field(rec + "z").f32(o.z);
        b.field(rec + "xRotation").f32(o.xRotation);
        b.field(rec + "yRotation").f32(o.yRotation);
        b.field(rec + "zRotation").f32(o.zRotation);
        b.field(rec + "ScaleX").f32(o.scaleX);
        b.field(rec + "ScaleY").f32(o.scaleY);
        b.field(rec + "Scalez").f32(o.scaleZ);
        b.field(rec + "reserved").zeros(4);
    }
    // Six paths of 256 bytes and 52 reserved bytes, 1588 in all; shorter paths are filled up to
    // the width.
    const WallTextures w = walls();
    b.field("walls ceiling").fixed(ansi(w.ceiling), 256);
    b.field("walls left").fixed(ansi(w.leftWall), 256);
    b.field("walls right").fixed(ansi(w.rightWall), 256);
    b.field("walls back").fixed(ansi(w.backWall), 256);
    b.field("walls front").fixed(ansi(w.frontWall), 256);
    b.field("walls floor").fixed(ansi(w.floor), 256);
    b.field("walls reserved").zeros(52);
    putItems(b, itemsAfterWalls);
    // Unlike the slot tables, this class is one contiguous record with fixed-width texts. It sits
    // between the last plain list and the footer, and without it the footer follows item 62
    // directly.
    if (withExtraClass) {
        const LightClass c = extraClass();
        b.field("item 63").fixed("more that 25 Light Classes", 50);
        b.field("item 64").i32(26);
        b.field("class 26 taken").flag(c.taken);
        b.field("class 26 name").fixed(ansi(c.name), 255);
        b.field("class 26 channels").u8(unsigned(c.channelsUsed));
        b.field("class 26 icon").fixed(ansi(c.iconPath), 512);
        b.field("class 26 attributes");
        for (const auto& t : c.channelProp)
            b.fixed(ansi(t), 255);
        b.field("class 26 range names");
        for (const auto& t : c.rangeName)
            b.fixed(ansi(t), 255);
        b.field("class 26 range starts");
        for (int v : c.rangeFrom)
            b.u8(unsigned(v));
        b.field("class 26 range ends");
        for (int v : c.rangeTo)
            b.u8(unsigned(v));
    }
    // Measured from here so that the check below covers the footer alone, whatever the length of
    // the body.
    const qint64 footer = b.pos();
    b.field("footer channels").i32(n);
    // Integer division: 512 channels give 1, and an n that is no multiple of 512 would be rounded
    // down.
    b.field("footer universes").i32(n / 512);
    b.field("footer objects").i32(objectCount);
    b.field("footer reserved").zeros(16);
    b.field("footer marker").fixed("New Multi Universe Version", 255);
    b.field("footer reserved").zeros(510);
    // 793 is 3 * 4 for the counts, 16 reserved, 255 for the marker and 510 reserved.
    EXPECT_EQ(b.pos() - footer, 793);
    return b;
}

// Reports the first element of a table that differs (one line per table,
// not one per element).
template <typename Got, typename Want> void expectTable(const char* what, size_t count, Got got, Want want) {
    // Only indexes below count are looked at, so a count of 0 passes and a length mismatch between
    // the two sources goes unnoticed here. Callers compare sizes separately if they matter.
    for (size_t i = 0; i < count; ++i) {
        // On a mismatch both accessors are called again for the message, so they must return the
        // same value for the same index each time.
        if (got(i) != want(i)) {
            ADD_FAILURE() << what << ", element " << i << ": read " << ::testing::PrintToString(got(i))
                          << ", the file holds " << ::testing::PrintToString(want(i));
            return;
        }
    }
}

} // namespace showlayout
