/*
 * Converts a colour profile to and from its fixed-size records and moves them to and from disk.
 */
#include "effects/RgbProfileFile.h"

#include "platform/BinaryIO.h"
#include "platform/Files.h"
#include "platform/Numeric.h"

#include <algorithm>

namespace effects::zcp {

// An empty colour list gives zero bytes, so its step count and offsets are not kept.
QByteArray encode(const RgbProfile& p) {
    platform::FieldWriter w;
    const qint64 count = qint64(p.colours.size());
    for (qint32 colour : p.colours) {
        w.i32(0);
        w.i32(0);
        w.i32(0);
        w.i32(colour);
        w.i32(p.stepCount);
        w.i32(p.phaseOffset);
        w.i32(p.fixtureOffset);
        w.i32(count);
    }
    return w.bytes;
}

RgbProfile decode(const QByteArray& bytes) {
    RgbProfile p;
    if (bytes.size() < recordSize) return p;
    platform::FieldReader r(bytes);
    // The colour count is the eighth field, after seven of 4 bytes.
    r.seek(28);
    const qint64 count = std::max<qint32>(r.i32(), 0);
    // A cut-off file yields only its complete records: a count of 5 in 100 bytes reads 3.
    const qint64 held = std::min<qint64>(count, bytes.size() / recordSize);
    r.seek(0);
    for (qint64 i = 0; i < held; ++i) {
        r.skip(12);
        p.colours.push_back(r.i32());
        p.stepCount = r.i32();
        p.phaseOffset = r.i32();
        p.fixtureOffset = r.i32();
        r.skip(4);
    }
    return p;
}

void writeFile(const QString& path, const RgbProfile& p) {
    platform::writeFileAtomically(path, encode(p));
}

RgbProfile readFile(const QString& path) {
    return decode(platform::readWholeFile(path, 1024 * 1024));
}

int bandThickness(int colourCount) {
    if (colourCount <= 0) return 1;
    // Halves go to the even number: 16 colours give 4.5, hence 4 pixels.
    return int(platform::roundHalfEven(72.0 / colourCount));
}

} // namespace effects::zcp
