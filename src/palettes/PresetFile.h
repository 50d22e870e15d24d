#pragma once
// The preset file (USF): entries of 526 bytes from the first byte, then one
// 2911-byte trailer that ends the file. Text is Windows-1252, padded with
// blanks; a field its writer never fills holds zero bytes.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace palettes::usf {

inline constexpr int entrySize = 526;
inline constexpr int trailerSize = 2911;
inline constexpr int nameWidth = 128;
inline constexpr int fixtureListWidth = 2500;
inline constexpr int representationWidth = 255;

struct Entry {
    QString fixtureName;
    int32_t fixtureNumber = 0;
    int32_t value = 0;
    int32_t dmxChannel = 0;
    // Empty is stored as zero bytes (a preset of the current look).
    QString rangeName;
    QString channelName; // as stored, 128 characters when read
};

struct Preset {
    std::vector<Entry> entries;
    QString name;
    QString fixtureList;
    QString representation;
    // What the trailer announces; more than `entries` when the file holds fewer.
    int32_t announced = 0;
};

// A file of exactly the entries and the trailer. A fixture list longer than
// its field is cut after its last whole fixture.
QByteArray encode(const Preset& preset);

// Whether a stored fixture list fills its field, so that its writer may have
// cut it: the field holds the fixtures up to about number 520, and the
// preset's entries name the fixtures of a longer one.
bool listFillsItsField(const QString& list);

enum class Count {
    // The announced entries must all be in the file.
    exact,
    // The entries that fit are read (entry i while i * 526 + 2912 is at most
    // the length plus 100); the rest are left out.
    whatFits,
};

// Raises ErrBadFormat for a file shorter than a trailer, a negative count,
// and with Count::exact a count the file's length cannot hold; nothing is
// allocated for entries the file does not have.
Preset decode(const QByteArray& bytes, Count count);

// The file replaced as a whole; a failure raises naming the file.
void writeFile(const QString& path, const Preset& preset);
// ErrFileNotFound when missing; files beyond any real preset's size are refused.
Preset readFile(const QString& path, Count count);

// Rewrites the trailer's fixture list, keeping every other byte.
void replaceFixtureList(const QString& path, const QString& fixtureList);

} // namespace palettes::usf
