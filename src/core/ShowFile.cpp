/*
 * Turns the bytes of a show file into ShowFileData and back, and finds fixtures that cannot be
 * placed. read() takes the channel count from the footer at the end, then reads the items front to
 * back through In, which checks the bytes left before it reads. write() puts out the same items in
 * the same order and the footer last. Both directions share forEachItem() for the tables of
 * ShowTables.def and forEachSlotElement() for light classes 1 to 25, so a change of order there
 * changes reading and writing together. Malformed input raises ErrBadFormat.
 */
#include "core/ShowFile.h"

#include "platform/BinaryIO.h"
#include "platform/Error.h"

#include <QHash>
#include <algorithm>

namespace showfile {

// The exact spelling of both markers is part of the file format: read() compares the trimmed text
// with them, so a changed letter would make existing files lose their footer or their extra light
// classes.
const char* const footerMarker = "New Multi Universe Version";
const char* const extraMarker = "more that 25 Light Classes";

namespace {

using platform::ErrBadFormat;
using platform::raise;

// Widths in bytes of the fixed text fields. Changing one shifts everything stored behind such a
// field.
constexpr int nameField = 255;
constexpr int iconField = 512;
constexpr int wallField = 256;
constexpr int ranges = storedChannels * storedRanges; // value ranges of a light class

[[noreturn]] void bad(const QString& why) {
    raise(ErrBadFormat, why);
}

// Reads items in file order; a read past the end of the items is a bad file.
class In {
  public:
    // end is where the items stop, which may lie before the end of bytes; this keeps item reads
    // out of the footer.
    In(const QByteArray& bytes, qsizetype end) : r_(bytes), end_(end) {}
    qsizetype pos() const { return r_.pos(); }
    qsizetype left() const { return end_ - r_.pos(); }
    void need(qsizetype bytes, const char* what) {
        if (bytes < 0 || bytes > left())
            bad(QStringLiteral("the file ends inside %1").arg(QLatin1String(what)));
    }
    bool boolean(const char* what) {
        need(2, what);
        return r_.boolFlag();
    }
    int16_t i16(const char* what) {
        need(2, what);
        return int16_t(r_.i16());
    }
    int32_t i32(const char* what) {
        need(4, what);
        return r_.i32();
    }
    float single(const char* what) {
        need(4, what);
        return r_.f32();
    }
    int byte(const char* what) {
        need(1, what);
        return r_.u8();
    }
    // Looks at the length prefix, then goes back so that varText() reads it again with the text. A
    // count of 5 needs 2 + 5 = 7 bytes.
    QString text(const char* what) {
        need(2, what);
        qsizetype at = r_.pos();
        uint16_t count = r_.u16();
        r_.seek(at);
        need(2 + qsizetype(count), what);
        return r_.varText();
    }
    QString fixed(int width, const char* what) {
        need(width, what);
        return r_.fixedText(width);
    }
    void skip(int bytes, const char* what) {
        need(bytes, what);
        r_.skip(bytes);
    }

  private:
    platform::FieldReader r_;
    qsizetype end_;
};

template <typename T> constexpr bool isList = false;
template <typename T> constexpr bool isList<std::vector<T>> = true;

// Calls f(name, what, item, index, rules) for the items of the list of
// tables numbered first..last, in file order.
template <typename D, typename F> void forEachItem(D& d, int first, int last, F&& f) {
    using namespace showtables;
// Makes one call of f for each table whose number lies in the range. d.name picks the member, so
// the same list serves the const data of write() and the changeable data of read().
#define SHOW_FILE_TABLE(item, name, E, index, what, ...)                                                     \
    if (item >= first && item <= last) f(#name, what, d.name, Index::index, rules<E>(__VA_ARGS__));
#include "core/ShowTables.def"
}

// The reader and the writer walk the list in its order, so the list must
// keep the file's order.
constexpr bool listInFileOrder() {
    int previous = 0;
    bool ordered = true;
// Equal numbers in a row are allowed: 4, 5, 5, 6 passes and 5, 4 fails, which stops the build at
// the assertion below.
#define SHOW_FILE_TABLE(item, ...)                                                                           \
    ordered = ordered && item >= previous;                                                                   \
    previous = item;
#include "core/ShowTables.def"
    return ordered;
}
static_assert(listInFileOrder(), "the stored tables of ShowTables.def are out of file order");

// The C++ type alone decides the stored form: bool and int16_t take 2 bytes, int32_t and float
// take 4, and the rest is text with a length prefix. Changing the type of a stored field therefore
// changes the file format.
template <typename T> T readOne(In& in, const char* what) {
    if constexpr (std::is_same_v<T, bool>)
        return in.boolean(what);
    else if constexpr (std::is_same_v<T, int16_t>)
        return in.i16(what);
    else if constexpr (std::is_same_v<T, int32_t>)
        return in.i32(what);
    else if constexpr (std::is_same_v<T, float>)
        return in.single(what);
    else
        return in.text(what);
}

// The counterpart of readOne(). The two must keep the same branches, or a written file no longer
// reads back.
template <typename T> void writeOne(platform::FieldWriter& w, const T& v) {
    if constexpr (std::is_same_v<T, bool>)
        w.boolFlag(v);
    else if constexpr (std::is_same_v<T, int16_t>)
        w.i16(v);
    else if constexpr (std::is_same_v<T, int32_t>)
        w.i32(v);
    else if constexpr (std::is_same_v<T, float>)
        w.f32(v);
    else
        w.varText(v);
}

template <typename T> constexpr bool isArray = false;
template <typename T, size_t N> constexpr bool isArray<std::array<T, N>> = true;

// The slot tables, items 29..36 and 46..49: one field of light classes
// 1..25 per item (each element of it for a field that is an array), the slot
// varying fastest. Calls f(element, what, asByte) for each element of the
// items first..last in file order.
template <typename C, typename F> void forEachSlotElement(C& classes, int first, int last, F&& f) {
    // Handles one numbered item. The classes are indexed without a check, so the caller must
    // supply at least slotTableSize of them. asByte marks int fields that take one byte in the
    // file.
    auto item = [&](int number, const char* what, bool asByte, auto field) {
        if (number < first || number > last) return;
        using M = std::decay_t<decltype(classes[0].*field)>;
        if constexpr (isArray<M>) {
            // Element p of all 25 classes comes before element p + 1 of the first. Element 1 of
            // the third class is thus value 1 * 25 + 2 + 1 = 28 of its item.
            for (size_t p = 0; p < std::tuple_size_v<M>; ++p)
                for (size_t k = 0; k < slotTableSize; ++k)
                    f((classes[k].*field)[p], what, asByte);
        } else {
            for (size_t k = 0; k < slotTableSize; ++k)
                f(classes[k].*field, what, asByte);
        }
    };
    const char* types = "the fixture types";
    const char* rangeTexts = "the fixture type ranges";
    item(29, types, false, &LightClass::taken);
    item(30, types, false, &LightClass::name);
    item(31, types, true, &LightClass::channelsUsed);
    item(32, types, false, &LightClass::iconPath);
    item(33, "the fixture type channels", false, &LightClass::channelProp);
    item(34, rangeTexts, false, &LightClass::rangeName);
    item(35, rangeTexts, true, &LightClass::rangeFrom);
    item(36, rangeTexts, true, &LightClass::rangeTo);
    item(46, types, false, &LightClass::panRange);
    item(47, types, false, &LightClass::tiltRange);
    item(48, types, false, &LightClass::beamAngle);
    item(49, types, false, &LightClass::fixtureType);
}

void readSlotItems(In& in, std::vector<LightClass>& classes, int first, int last) {
    forEachSlotElement(classes, first, last, [&](auto& field, const char* what, bool asByte) {
        using T = std::decay_t<decltype(field)>;
        // Only int fields have a byte form, and the compile-time test keeps the byte read away
        // from texts and flags. The return skips the general read, which would take further bytes.
        if constexpr (std::is_same_v<T, int>)
            if (asByte) {
                field = in.byte(what);
                return;
            }
        field = readOne<T>(in, what);
    });
}

void writeSlotItems(platform::FieldWriter& w, const std::vector<LightClass>& classes, int first, int last) {
    forEachSlotElement(classes, first, last, [&](const auto& field, const char*, bool asByte) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, int>)
            if (asByte) {
                // write() has passed these values through checkByte() before it writes anything.
                w.u8(field);
                return;
            }
        writeOne(w, field);
    });
}

// Reads the plain tables first..last into s. Lists carry no count of their own in the file; their
// length follows from s.channels, which must be set before the call.
void readItems(In& in, ShowFileData& s, int first, int last) {
    forEachItem(s, first, last,
                [&](const char*, const char* what, auto& item, showtables::Index index, const auto&) {
                    using M = std::decay_t<decltype(item)>;
                    if constexpr (isList<M>) {
                        item.resize(static_cast<size_t>(showtables::upper(index, s.channels)));
                        for (size_t i = 0; i < item.size(); ++i)
                            item[i] = readOne<typename M::value_type>(in, what);
                    } else {
                        item = readOne<M>(in, what);
                    }
                });
}

// Lets 0 to 255 through and raises ErrOverflow for the rest, so 256 is refused instead of being
// written as a different number.
void checkByte(int value, const char* what) {
    if (value < 0 || value > 255)
        raise(platform::ErrOverflow,
              QStringLiteral("%1 %2 does not fit a byte").arg(QLatin1String(what)).arg(value));
}

} // namespace

// Sizes the lists for n channels and fills them with their blank value, which discards what they
// held. Single values stay as they are.
void ShowFileData::resize(long n) {
    channels = n;
    forEachItem(*this, 1, 62,
                [n](const char*, const char*, auto& item, showtables::Index index, const auto& rules) {
                    if constexpr (isList<std::decay_t<decltype(item)>>)
                        item.assign(static_cast<size_t>(showtables::upper(index, n)), rules.blank());
                });
    // Light classes only grow here: 10 become 25, while 30 stay 30 and keep their contents.
    if (lightClasses.size() < slotTableSize) lightClasses.resize(slotTableSize);
}

// Returns the channel count of the footer, or one universe when the file is too short or has no
// marker. The count is passed on unchecked; read() tests its range. marker may be null.
long footerChannels(const QByteArray& file, bool* marker) {
    bool has = false;
    long n = channelsPerUniverse;
    if (file.size() >= footerSize) {
        platform::FieldReader r(file);
        r.seek(file.size() - footerSize);
        int32_t count = r.i32();
        // Steps over the universe count, the object count and 16 filler bytes, 4 + 4 + 16 = 24, to
        // reach the marker text.
        r.skip(24);
        has = r.fixedText(255).trimmed() == QLatin1String(footerMarker);
        if (has) n = count;
    }
    if (marker) *marker = has;
    return n;
}

// Builds the whole show or raises; the caller gets no partly read result. The order of the reads
// below is the file's own, since no item records where it starts.
ShowFileData read(const QByteArray& file) {
    if (file.size() < footerSize) bad(QStringLiteral("the file is too short to be a show file"));

    // The footer first: it gives the sizes of everything else.
    bool marker = false;
    long n = footerChannels(file, &marker);
    long objectCount = 0;
    qsizetype itemsEnd = file.size();
    if (marker) {
        platform::FieldReader f(file);
        // The extra 4 bytes are the channel count, which footerChannels() has already taken.
        f.seek(file.size() - footerSize + 4);
        int32_t universes = f.i32();
        objectCount = f.i32();
        // Checked before n sizes any list. 1024 passes as two universes; 1000 is refused because
        // it is no multiple of 512.
        if (n < channelsPerUniverse || n % channelsPerUniverse != 0 || n > maxUniverses * channelsPerUniverse)
            bad(QStringLiteral("its channel count %1 is not 512 to %2 in steps of 512")
                    .arg(n)
                    .arg(maxUniverses * channelsPerUniverse));
        if (universes != n / channelsPerUniverse)
            bad(QStringLiteral("its universe count %1 does not match %2 channels").arg(universes).arg(n));
        if (objectCount < 0) bad(QStringLiteral("its 3D object count %1 is negative").arg(objectCount));
        itemsEnd = file.size() - footerSize;
    }
    // Without the marker the last bytes are whatever the file holds: they may
    // be items of an older file, so the items may run to the very end, and
    // the object count there means nothing (none are read).

    ShowFileData s;
    s.hasFooterMarker = marker;
    // Must be set before the first readItems(), which takes its list lengths from it.
    s.channels = n;
    In in(file, itemsEnd);

    // The smallest size of items 1..62 for n channels, so a file that is far
    // too short is refused before any list is built.
    const qsizetype minimum =
        90 * qsizetype(n) + 169514 - footerSize + qsizetype(objectCount) * objectRecordSize;
    // For 512 channels and no objects, a file with a footer needs at least 90 * 512 + 169514 =
    // 215594 bytes in all.
    if (in.left() < minimum)
        bad(QStringLiteral("it is %1 bytes long, too short for a show of %2 channels")
                .arg(file.size())
                .arg(n));

    readItems(in, s, 1, 28);

    // readSlotItems() writes into the first 25 entries without adding any, so they must exist by
    // now.
    s.lightClasses.resize(slotTableSize);
    readSlotItems(in, s.lightClasses, 29, 36);
    readItems(in, s, 37, 45);
    readSlotItems(in, s.lightClasses, 46, 49);
    readItems(in, s, 50, 54);

    // The minimum above counted the objects, but texts of varying length have used up bytes since
    // then. Checking again here comes before the list is allocated.
    in.need(qsizetype(objectCount) * objectRecordSize, "the 3D objects");
    s.objects.resize(static_cast<size_t>(objectCount));
    // Each pass consumes 2 * 255 + 4 + 4 + 9 * 4 + 4 = 558 bytes. The alias is kept as stored,
    // without the trim that the path gets, and write() treats the two the same way.
    for (auto& o : s.objects) {
        o.objectAlias = in.fixed(nameField, "the 3D objects");
        o.fileNamePath = in.fixed(nameField, "the 3D objects").trimmed();
        o.objectColor = in.i32("the 3D objects");
        // These 4 bytes are not kept; write() puts zeros in their place.
        in.skip(4, "the 3D objects");
        o.x = in.single("the 3D objects");
        o.y = in.single("the 3D objects");
        o.z = in.single("the 3D objects");
        o.xRotation = in.single("the 3D objects");
        o.yRotation = in.single("the 3D objects");
        o.zRotation = in.single("the 3D objects");
        o.scaleX = in.single("the 3D objects");
        o.scaleY = in.single("the 3D objects");
        o.scaleZ = in.single("the 3D objects");
        in.skip(4, "the 3D objects");
    }
    s.walls.ceiling = in.fixed(wallField, "the wall textures").trimmed();
    s.walls.leftWall = in.fixed(wallField, "the wall textures").trimmed();
    s.walls.rightWall = in.fixed(wallField, "the wall textures").trimmed();
    s.walls.backWall = in.fixed(wallField, "the wall textures").trimmed();
    s.walls.frontWall = in.fixed(wallField, "the wall textures").trimmed();
    s.walls.floor = in.fixed(wallField, "the wall textures").trimmed();
    // Passes the rest of the record after the six names, so that item 57 starts at the right byte.
    in.skip(wallRecordSize - 6 * wallField, "the wall textures");

    readItems(in, s, 57, 62);

    // The extra light classes; without them these bytes belong to the footer.
    bool extra = false;
    int32_t highest = 0;
    const qsizetype afterItems = in.pos();
    {
        // A second reader looks ahead over the whole file, because the bytes here may already be
        // the footer's. The position of in stays put until the marker is found.
        platform::FieldReader r(file);
        if (file.size() - afterItems >= markerSize + 4) {
            r.seek(afterItems);
            QString text = r.fixedText(markerSize).trimmed();
            highest = r.i32();
            // Without the marker these bytes are the footer's, not a count.
            if (text == QLatin1String(extraMarker)) s.fixtureTypesRead = highest;
            // The stored count is the total, including the 25 classes of the slot tables. A count
            // of 27 means two records follow; 25 or less means none.
            extra = text == QLatin1String(extraMarker) && highest > slotTableSize;
        }
    }
    if (extra) {
        in.skip(markerSize + 4, "the fixture type marker");
        qsizetype records = qsizetype(highest) - slotTableSize;
        // Tested before the resize, so a count that the remaining bytes cannot back up does not
        // get to size the list.
        if (records > in.left() / extraClassRecordSize)
            bad(QStringLiteral("it names %1 fixture types, more than the file holds").arg(highest));
        s.lightClasses.resize(static_cast<size_t>(highest));
        // Unlike the slot tables, these records hold one class after another, with texts of fixed
        // width. Index 25 is class 26. The record has no pan range, tilt range, beam angle or
        // fixture type, so those fields stay as the resize made them.
        for (long k = slotTableSize; k < highest; ++k) {
            auto& c = s.lightClasses[static_cast<size_t>(k)];
            c.taken = in.boolean("the fixture types");
            c.name = in.fixed(nameField, "the fixture types").trimmed();
            c.channelsUsed = in.byte("the fixture types");
            c.iconPath = in.fixed(iconField, "the fixture types").trimmed();
            for (int ch = 0; ch < storedChannels; ++ch)
                c.channelProp[ch] = in.fixed(nameField, "the fixture types").trimmed();
            for (int p = 0; p < ranges; ++p)
                c.rangeName[p] = in.fixed(nameField, "the fixture types").trimmed();
            for (int p = 0; p < ranges; ++p)
                c.rangeFrom[p] = in.byte("the fixture types");
            for (int p = 0; p < ranges; ++p)
                c.rangeTo[p] = in.byte("the fixture types");
        }
    }
    // With a footer, the items must end exactly where it begins. Leftover bytes mean that some
    // length was read wrongly, even if each single read succeeded.
    if (marker && in.left() != 0)
        bad(QStringLiteral("%1 bytes before its footer do not belong to any item").arg(in.left()));
    // Without the marker the items end the file, or a footer does.
    if (!marker && in.left() != 0 && in.left() != footerSize)
        bad(QStringLiteral("%1 bytes after its items are no footer").arg(in.left()));

    // The per-fixture lists have one entry per channel.
    if (s.numberOfFixtures < 0 || s.numberOfFixtures > n)
        bad(QStringLiteral("its fixture count %1 is outside 0 to %2").arg(s.numberOfFixtures).arg(n));
    return s;
}

// Builds the complete file in memory and returns it. A failed check raises, and the bytes gathered
// so far are dropped, so a caller does not receive half a file.
QByteArray write(const ShowFileData& s) {
    // The file stores no list lengths, so a list must have exactly the length that read() will
    // work out. One entry too few would shift everything behind it.
    auto sized = [&](const auto& v, size_t count, const char* what) {
        if (v.size() != count)
            raise(platform::ErrSubscript, QStringLiteral("%1 has %2 entries, not %3")
                                              .arg(QLatin1String(what))
                                              .arg(v.size())
                                              .arg(count));
    };
    // Covers the classes beyond the 25th too, since their records use the same one-byte fields.
    for (const auto& c : s.lightClasses) {
        checkByte(c.channelsUsed, "a fixture type's channel count");
        for (int v : c.rangeFrom)
            checkByte(v, "a range value");
        for (int v : c.rangeTo)
            checkByte(v, "a range value");
    }
    // writeSlotItems() indexes 25 classes without looking at the size.
    if (s.lightClasses.size() < slotTableSize)
        raise(platform::ErrSubscript, QStringLiteral("fewer than 25 light classes"));

    platform::FieldWriter w;
    auto items = [&](int first, int last) {
        forEachItem(
            s, first, last,
            [&](const char* name, const char*, const auto& item, showtables::Index index, const auto&) {
                if constexpr (isList<std::decay_t<decltype(item)>>) {
                    // Checked before the first entry goes out; name tells which table has the
                    // wrong length.
                    sized(item, static_cast<size_t>(showtables::upper(index, s.channels)), name);
                    for (const auto& x : item)
                        writeOne(w, x);
                } else {
                    writeOne(w, item);
                }
            });
    };

    items(1, 28);

    writeSlotItems(w, s.lightClasses, 29, 36);
    items(37, 45);
    writeSlotItems(w, s.lightClasses, 46, 49);
    items(50, 54);

    // No count is written here. It stands in the footer, which read() looks at before it reaches
    // the objects.
    for (const auto& o : s.objects) {
        w.fixedText(o.objectAlias, nameField);
        w.fixedText(o.fileNamePath.trimmed(), nameField);
        w.i32(o.objectColor);
        w.raw(QByteArray(4, '\0'));
        for (float f : {o.x, o.y, o.z, o.xRotation, o.yRotation, o.zRotation, o.scaleX, o.scaleY, o.scaleZ})
            w.f32(f);
        w.raw(QByteArray(4, '\0'));
    }
    for (const QString* t : {&s.walls.ceiling, &s.walls.leftWall, &s.walls.rightWall, &s.walls.backWall,
                             &s.walls.frontWall, &s.walls.floor})
        w.fixedText(*t, wallField);
    // Fills the record up to wallRecordSize, the part that read() skips.
    w.raw(QByteArray(wallRecordSize - 6 * wallField, '\0'));

    items(57, 62);

    const auto& lc = s.lightClasses;
    // With exactly 25 classes the whole block, marker included, is left out and the footer follows
    // item 62 directly.
    if (lc.size() > slotTableSize) {
        w.fixedText(QLatin1String(extraMarker), markerSize);
        // The total, not the number of extra records: 27 classes write 27 here, followed by two
        // records.
        w.i32(int32_t(lc.size()));
        for (size_t k = slotTableSize; k < lc.size(); ++k) {
            const auto& c = lc[k];
            w.boolFlag(c.taken);
            w.fixedText(c.name, nameField);
            w.u8(c.channelsUsed);
            w.fixedText(c.iconPath, iconField);
            for (const auto& t : c.channelProp)
                w.fixedText(t, nameField);
            for (const auto& t : c.rangeName)
                w.fixedText(t, nameField);
            for (int v : c.rangeFrom)
                w.u8(v);
            for (int v : c.rangeTo)
                w.u8(v);
        }
    }

    // read() finds the footer by counting back from the end of the file, so nothing may be written
    // after it, and its fields must add up to footerSize.
    w.i32(int32_t(s.channels));
    w.i32(int32_t(s.channels / channelsPerUniverse));
    w.i32(int32_t(s.objects.size()));
    // Brings the marker to offset 3 * 4 + 16 = 28 of the footer, where footerChannels() reads it.
    w.raw(QByteArray(16, '\0'));
    w.fixedText(QLatin1String(footerMarker), 255);
    w.raw(QByteArray(2 * 255, '\0'));
    return w.bytes;
}

// Returns a message about the first fixture that has no name, no channel or no light class to use,
// and an empty string when there is none. Names are compared trimmed but otherwise exactly.
QString unplacedFixture(const ShowFileData& d) {
    // As the load finds them: the last channel carrying a fixture's name;
    // the light classes up to the highest one taken.
    QHash<QString, size_t> channelNamed;
    // A later channel overwrites an earlier one of the same name: a name on channels 3 and 7 ends
    // up with index 6. Blank names are left out.
    for (size_t c = 0; c < d.channelFixtureName.size(); ++c)
        if (const QString name = d.channelFixtureName[c].trimmed(); !name.isEmpty()) channelNamed[name] = c;
    size_t classes = 0;
    for (size_t k = 0; k < d.lightClasses.size(); ++k)
        if (d.lightClasses[k].taken) classes = k + 1;
    // A negative count becomes 0 before the cast, since -1 as size_t would be huge. The size of
    // the name list limits the loop as well.
    const size_t fixtures = std::min(size_t(std::max<int16_t>(d.numberOfFixtures, 0)), d.fixtureName.size());
    for (size_t f = 0; f < fixtures; ++f) {
        const QString name = d.fixtureName[f].trimmed();
        if (name.isEmpty())
            return QStringLiteral("fixture %1 has no name, so no channel of the show is its own").arg(f + 1);
        const auto at = channelNamed.constFind(name);
        if (at == channelNamed.cend())
            return QStringLiteral("fixture %1 (\"%2\") is on no channel of the show").arg(f + 1).arg(name);
        // Asked only once the fixture has a channel, because the type name in the message comes
        // from that channel. That list may be shorter than the list of names, hence the bounds
        // test.
        if (classes == 0)
            return QStringLiteral("fixture %1 (\"%2\") is of the fixture type \"%3\", and the show holds no "
                                  "fixture type")
                .arg(f + 1)
                .arg(name,
                     *at < d.channelFixtureType.size() ? d.channelFixtureType[*at].trimmed() : QString());
    }
    return {};
}

} // namespace showfile
