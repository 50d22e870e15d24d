/*
 * Turns a preset into the bytes of its file and back. Encoding writes the entries one after the
 * other and then the trailer; decoding goes the other way round, since the trailer at the end
 * announces how many entries to read from the start. Both sides must list the same fields in the
 * same order and widths, as nothing in the file marks where a field begins. Texts come back with
 * their blank padding, so callers trim before comparing. Replacing the fixture list patches the
 * trailer in place without decoding the rest.
 */
#include "palettes/PresetFile.h"

#include "platform/BinaryIO.h"
#include "platform/Error.h"
#include "platform/Files.h"

#include <QFile>
#include <cstring>

namespace palettes::usf {

namespace {

constexpr int reservedWidth = 128;
// 20 bytes of fixed values, the 128-byte name and the 4-byte count come before it; it must move
// with any change to the trailer's layout.
constexpr int listAt = 152; // the fixture list, from the trailer's first byte

// Keeps "no text" apart from a text of blanks: fixedText would pad an empty string with blanks,
// and storedText would then not read it back as empty.
void textOrZeros(platform::FieldWriter& w, const QString& text, int width) {
    if (text.isEmpty())
        w.raw(QByteArray(width, '\0'));
    else
        w.fixedText(text, width);
}

// A text field as stored; zero bytes read as nothing.
QString storedText(platform::FieldReader& r, int width) {
    QString t = r.fixedText(width);
    const qsizetype zero = t.indexOf(QChar(0));
    if (zero >= 0) t.truncate(zero);
    return t;
}

// A list longer than its field keeps its whole fixtures only: one cut
// through a number would name another fixture ("... 521, 52").
QString fittedList(const QString& list) {
    if (list.size() <= fixtureListWidth) return list;
    const QString cut = list.left(fixtureListWidth);
    const qsizetype comma = cut.lastIndexOf(QLatin1Char(','));
    // Without a comma in the part that fits there is no whole fixture to keep, so the list becomes
    // empty.
    return comma >= 0 ? cut.left(comma + 1) : QString();
}

} // namespace

// Trimming takes off the field's padding, which would otherwise make each list read from a file
// look full. 2493 characters still leave room for one more fixture, 2494 do not.
bool listFillsItsField(const QString& list) {
    // " 32767," is the longest fixture a writer adds.
    return list.trimmed().size() > fixtureListWidth - 7;
}

QByteArray encode(const Preset& preset) {
    platform::FieldWriter w;
    for (const Entry& e : preset.entries) {
        w.fixedText(e.fixtureName, nameWidth);
        w.i32(e.fixtureNumber);
        w.i32(e.value);
        w.i32(e.dmxChannel);
        textOrZeros(w, e.rangeName, nameWidth);
        w.fixedText(e.channelName, nameWidth);
        // These bytes and the 16-bit zero bring the entry to 526; decode skips both as one block.
        w.raw(QByteArray(reservedWidth, '\0'));
        w.i16(0);
    }
    w.raw(QByteArray(8, '\0'));
    w.f32(1.0f);
    w.raw(QByteArray(4, '\0'));
    w.f32(11111.1f);
    w.fixedText(preset.name, nameWidth);
    // The count is taken from the entries themselves; preset.announced plays no part in writing.
    w.i32(qint64(preset.entries.size()));
    w.fixedText(fittedList(preset.fixtureList), fixtureListWidth);
    w.fixedText(preset.representation, representationWidth);
    w.i32(0);
    return w.bytes;
}

Preset decode(const QByteArray& bytes, Count count) {
    if (bytes.size() < trailerSize)
        platform::raise(platform::ErrBadFormat,
                        QStringLiteral("The preset file is shorter than its trailer"));
    Preset p;
    platform::FieldReader r(bytes);
    // The name starts 20 bytes into the trailer, after the fixed values that encode writes there.
    r.seek(bytes.size() - trailerSize + 20);
    p.name = storedText(r, nameWidth);
    p.announced = r.i32();
    p.fixtureList = storedText(r, fixtureListWidth);
    p.representation = storedText(r, representationWidth);
    if (p.announced < 0)
        platform::raise(platform::ErrBadFormat,
                        QStringLiteral("The preset file names a negative entry count"));
    const qint64 room = (bytes.size() - trailerSize) / entrySize;
    qint64 n = p.announced;
    if (count == Count::exact) {
        if (n > room)
            platform::raise(platform::ErrBadFormat,
                            QStringLiteral("The preset file names %1 entries but holds %2").arg(n).arg(room));
    } else {
        // Allows the last entry to reach up to 99 bytes into the trailer: a file of 3338 bytes
        // gives 526 / 526 = 1 entry, although only 427 bytes precede the trailer.
        const qint64 fits = (qint64(bytes.size()) + 100 - 2912) / entrySize;
        n = std::min<qint64>({n, fits, qint64(bytes.size()) / entrySize});
    }
    r.seek(0);
    p.entries.reserve(size_t(n));
    for (qint64 i = 0; i < n; ++i) {
        Entry e;
        e.fixtureName = storedText(r, nameWidth);
        e.fixtureNumber = r.i32();
        e.value = r.i32();
        e.dmxChannel = r.i32();
        e.rangeName = storedText(r, nameWidth);
        e.channelName = storedText(r, nameWidth);
        r.skip(reservedWidth + 2);
        p.entries.push_back(std::move(e));
    }
    return p;
}

void writeFile(const QString& path, const Preset& preset) {
    platform::writeFileAtomically(path, encode(preset));
}

Preset readFile(const QString& path, Count count) {
    return decode(platform::readWholeFile(path), count);
}

void replaceFixtureList(const QString& path, const QString& fixtureList) {
    QByteArray bytes = platform::readWholeFile(path);
    if (bytes.size() < trailerSize)
        platform::raise(platform::ErrBadFormat,
                        QStringLiteral("The preset file is shorter than its trailer"));
    platform::FieldWriter w;
    w.fixedText(fittedList(fixtureList), fixtureListWidth);
    // Counted from the end, so the number of entries does not matter: with two entries the file
    // has 3963 bytes and the list starts at 1204. w.bytes holds exactly the field's width, padding
    // included.
    std::memcpy(bytes.data() + bytes.size() - trailerSize + listAt, w.bytes.constData(), fixtureListWidth);
    platform::writeFileAtomically(path, bytes);
}

} // namespace palettes::usf
