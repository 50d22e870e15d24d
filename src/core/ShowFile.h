#pragma once
// The show file (ZCF): the show state written array after array, ending in a
// 793-byte footer that tells the channel count. Reading and writing work on a
// ShowFileData, a plain copy of everything the file holds, so that a file is
// read and checked whole before anything in the loaded show changes.
#include "core/ShowLimits.h"
#include "core/ShowTables.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <vector>

namespace showfile {

constexpr int slotTableSize = 25;                          // light classes 1..25 of the slot tables
constexpr int storedChannels = 32;                         // light-class channels kept in the file
constexpr int storedRanges = 50;                           // value ranges per channel
constexpr int fixedTableSize = showlimits::fixedTableSize; // groups, layouts and name lists
constexpr int playbackLabelCount = showtables::playbackLabelCount;
constexpr int footerSize = 793;
constexpr int objectRecordSize = 558;
constexpr int wallRecordSize = 1588;
constexpr int extraClassRecordSize = 420130;
constexpr int markerSize = 50;
constexpr long maxUniverses = showlimits::maxUniverses;
constexpr long channelsPerUniverse = showlimits::channelsPerUniverse;

// The largest show file the console takes: the items of 63 universes with
// every text as long as the widest name field (255 characters), 255 3D
// objects and fixture types up to slot 255. Larger files are refused before
// they are read.
constexpr qint64 textsPerChannel = 11;
constexpr qint64 fixedTexts = 25 * 3 + storedChannels * 25 + storedChannels * storedRanges * 25 +
                              fixedTableSize * 4 + playbackLabelCount;
constexpr qint64 maxFileSize = 90 * maxUniverses * channelsPerUniverse + 169514 +
                               (textsPerChannel * maxUniverses * channelsPerUniverse + fixedTexts) * 255 +
                               255 * objectRecordSize + markerSize + 4 +
                               qint64(255 - slotTableSize) * extraClassRecordSize;

extern const char* const footerMarker; // "New Multi Universe Version"
extern const char* const extraMarker;  // "more that 25 Light Classes"

// One light class as the file keeps it. Ranges are indexed
// (range - 1) * 32 + (channel - 1), as the file lays them out.
struct LightClass {
    bool taken = false;
    QString name;
    int channelsUsed = 0; // a Byte on disk: 0..255
    QString iconPath;
    std::array<QString, storedChannels> channelProp;
    std::array<QString, storedChannels * storedRanges> rangeName;
    std::array<int, storedChannels * storedRanges> rangeFrom{}; // Bytes on disk
    std::array<int, storedChannels * storedRanges> rangeTo{};
    // Only the slot tables (classes 1..25) keep these four.
    int16_t panRange = 0;
    int16_t tiltRange = 0;
    int16_t beamAngle = 0;
    QString fixtureType;

    static int rangeIndex(int channel, int range) { return (range - 1) * storedChannels + (channel - 1); }
};

struct Object3D {
    QString objectAlias;  // 255 characters, padding kept
    QString fileNamePath; // trimmed
    int32_t objectColor = 0;
    float x = 0, y = 0, z = 0;
    float xRotation = 0, yRotation = 0, zRotation = 0;
    float scaleX = 0, scaleY = 0, scaleZ = 0;
};

// File names of the six room pictures, without folder, trimmed.
struct WallTextures {
    QString ceiling, leftWall, rightWall, backWall, frontWall, floor;
};

template <typename E, showtables::Index I>
using Item = std::conditional_t<I == showtables::Index::single, E, std::vector<E>>;

// Everything a show file holds. Per-channel and per-fixture lists have
// `channels` entries (index 0 is channel or fixture 1); fixed lists have
// their fixed sizes.
struct ShowFileData {
    long channels = channelsPerUniverse;
    bool hasFooterMarker = true; // false: read from a file without the footer text

    // The items of core/ShowTables.def under the state's names: a list for
    // each table, a value for each single value.
#define SHOW_FILE_TABLE(item, name, E, index, what, ...) Item<E, showtables::Index::index> name{};
#include "core/ShowTables.def"
    std::vector<Object3D> objects;
    WallTextures walls;
    // Light classes 1..k, k >= 25; classes above 25 are written as extra records.
    std::vector<LightClass> lightClasses;
    // The number that follows the fixture-type marker after item 62, 0 when
    // the file has no marker there; the load shows it in its status.
    int32_t fixtureTypesRead = 0;

    // Sizes every list for `n` channels and 25 light classes, with the values
    // of an empty show ("none" attribute names, sync to channel 1).
    void resize(long n);
};

// The channel count a footer gives: n when it carries the marker, else 512.
// `marker` tells whether the marker text was there.
long footerChannels(const QByteArray& file, bool* marker = nullptr);

// Reads a whole show file. Every count is checked against the file's length
// before anything is allocated; a file that does not fit raises
// ErrBadFormat with a description of what is wrong.
ShowFileData read(const QByteArray& file);

// Why the show's fixtures cannot be laid out, as a load finds them: a
// fixture by the channel carrying its name, its light class among those up
// to the highest one taken. The first fixture without a name or on no
// channel, or the first fixture of a show that holds no light class; empty
// when every fixture has its channels and some class. (A fixture whose type
// names no class of the show is laid out with the first class, said.)
QString unplacedFixture(const ShowFileData& show);

// Writes the show. A light-class channel count or range value outside 0..255
// raises ErrOverflow.
QByteArray write(const ShowFileData& show);

} // namespace showfile
