#include "dmxio/DmxInputTriggers.h"

#include "core/ShowLimits.h"

#include "dmxio/ShowAccess.h"
#include "platform/BinaryIO.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numeric.h"

#include <cmath>
#include <optional>

namespace DmxInputProfileFile {

QByteArray encode(const std::vector<DmxTriggerRow>& rows) {
    platform::FieldWriter w;
    const int count = static_cast<int>(rows.size());
    for (const auto& r : rows) {
        w.fixedText(r.cells[0].trimmed(), 25);
        w.fixedText(r.cells[1].trimmed(), 255);
        w.fixedText(r.cells[2].trimmed(), 25);
        w.raw(QByteArray(13, '\0'));
        w.raw(QByteArray(13, '\0'));
        w.fixedText(r.cells[4].trimmed(), 15);
        w.fixedText(r.cells[3].trimmed(), 10);
        w.i16(count);
    }
    return w.bytes;
}

std::vector<DmxTriggerRow> decode(const QByteArray& bytes) {
    std::vector<DmxTriggerRow> rows;
    if (bytes.size() < kRecordSize) return rows;
    platform::FieldReader r(bytes);
    r.seek(356);
    const int stated = r.i16();
    const int present = static_cast<int>(bytes.size() / kRecordSize);
    const int count = std::max(0, std::min(stated, present));
    r.seek(0);
    for (int i = 0; i < count; ++i) {
        DmxTriggerRow row;
        row.cells[0] = r.fixedText(25).trimmed();
        row.cells[1] = r.fixedText(255).trimmed();
        row.cells[2] = r.fixedText(25).trimmed();
        r.skip(26);
        row.cells[4] = r.fixedText(15).trimmed();
        row.cells[3] = r.fixedText(10).trimmed();
        r.skip(2);
        rows.push_back(row);
    }
    return rows;
}

std::vector<DmxTriggerRow> readFile(const QString& path) {
    return decode(platform::readWholeFile(path, kMaxFileBytes));
}

} // namespace DmxInputProfileFile

namespace {
// A cell's leading number as a whole number; nothing when it lies beyond the
// range of a whole number or even of a double ("1e999").
std::optional<long> wholeNumber(const QString& text) {
    double v = 0;
    try {
        v = platform::roundHalfEven(platform::val(text));
    } catch (const platform::Error&) {
        return std::nullopt;
    }
    if (!std::isfinite(v) || v > 2147483647.0 || v < -2147483648.0) return std::nullopt;
    return static_cast<long>(v);
}
} // namespace

std::vector<int> evaluateDmxTriggers(const std::vector<DmxTriggerRow>& rows,
                                     const platform::Arr<long>& inputFrame, const DmxEventCall& callEvent) {
    std::vector<int> skipped;
    const long channels = dmxio::channelCount();
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto& c = rows[r].cells;
        const QString& type = c[0];
        const QString& target = c[1];
        // A row whose numbers cannot be read is skipped before it does
        // anything, so the rows after it still fire.
        const std::optional<long> aRead = wholeNumber(c[2]);
        const std::optional<long> bRead = wholeNumber(c[3]);
        const std::optional<long> pbRead = wholeNumber(c[4]);
        if (!aRead || !bRead || !pbRead) {
            skipped.push_back(static_cast<int>(r + 1));
            continue;
        }
        const long a = *aRead;
        const long b = *bRead;
        const double pbValue = platform::val(c[4]);
        const QString playback = pbValue == 0 ? QStringLiteral("1") : platform::numberText(pbValue);
        if (type == QLatin1String("Patch 1 To 1")) {
            if (a > b) continue;
            if (a < 1 || b > showlimits::channelsPerUniverse) {
                skipped.push_back(static_cast<int>(r + 1));
                continue;
            }
            const long start = pbValue == 0 ? 1 : *pbRead;
            for (long i = a; i <= b; ++i) {
                long out = start + i - 1;
                if (out > channels || out < 1) out = i;
                if (out > channels) continue;
                dmxio::setOutputLevel(out, inputFrame(i));
                dmxio::setChannelLone(out);
            }
            continue;
        }
        if (b < 1) continue;
        if (b > showlimits::channelsPerUniverse) {
            skipped.push_back(static_cast<int>(r + 1));
            continue;
        }
        const long v = inputFrame(b);
        const bool above = v >= a;
        if (!callEvent) continue;
        if (type == QLatin1String("Sequence Shortcut")) {
            callEvent(above ? QStringLiteral("Sequence Shortcut") : QStringLiteral("Stop Sequence Shortcut"),
                      playback, target);
        } else if (type == QLatin1String("Start Media File")) {
            callEvent(above ? QStringLiteral("Start Media File") : QStringLiteral("Stop Media File"),
                      playback, target);
        } else if (type == QLatin1String("Submaster")) {
            if (above) callEvent(QStringLiteral("Submaster"), playback, QString::number(v));
        } else if (type == QLatin1String("Sub & Bump Go")) {
            if (above) callEvent(QStringLiteral("Sub & Go"), playback, QString::number(v));
        }
    }
    return skipped;
}

bool dmxFrameChanged(const platform::Arr<long>& a, const platform::Arr<long>& b) {
    for (long i = 1; i <= showlimits::channelsPerUniverse; ++i)
        if (a(i) != b(i)) return true;
    return false;
}
