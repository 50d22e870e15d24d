/*
 * Converts schedule rows to and from fixed-width records and reads Start texts as milliseconds.
 * Encoding and decoding walk the same fields in the same order, which differs from the struct's
 * order in that the day comes last, so a change to one needs the same change to the other. A
 * failed save raises its error to the caller, whereas a failed load returns nothing.
 */
#include "showcontrol/scheduler/ScheduleFile.h"

#include "platform/BinaryIO.h"
#include "platform/Error.h"
#include "platform/Files.h"

#include <QFileInfo>
#include <QStringList>

namespace showcontrol {

namespace {
// These widths add up to 356 bytes; with the two-byte row count that makes kScheduleRecordSize, so
// neither can change alone.
constexpr int kEventType = 25, kEventToExecute = 255, kTrigger = 25, kStart = 13, kLength = 13,
              kPlayback = 15, kDay = 10;
// A schedule file is small; anything far bigger is not one.
constexpr qint64 kMaxScheduleBytes = qint64(kScheduleRecordSize) * 32767;
} // namespace

// No rows give no bytes, which decodeSchedule() reads back as an empty schedule.
QByteArray encodeSchedule(const std::vector<ScheduleRow>& rows) {
    platform::FieldWriter w;
    const int count = int(rows.size());
    for (const ScheduleRow& r : rows) {
        w.fixedText(r.eventType.trimmed(), kEventType);
        w.fixedText(r.eventToExecute.trimmed(), kEventToExecute);
        w.fixedText(r.trigger.trimmed(), kTrigger);
        w.fixedText(r.start.trimmed(), kStart);
        w.fixedText(r.length.trimmed(), kLength);
        w.fixedText(r.playback.trimmed(), kPlayback);
        w.fixedText(r.day.trimmed(), kDay);
        w.i16(count);
    }
    return w.bytes;
}

std::vector<ScheduleRow> decodeSchedule(const QByteArray& bytes) {
    std::vector<ScheduleRow> rows;
    if (bytes.size() < kScheduleRecordSize) return rows;
    platform::FieldReader r(bytes);
    // The count fills the last two bytes of the first record, at offset 356.
    r.seek(kScheduleRecordSize - 2);
    const int stated = r.i16();
    const qint64 held = bytes.size() / kScheduleRecordSize;
    // A stated count of 10 in 716 bytes gives 2 rows, as only two records are held; a negative
    // count gives none.
    const qint64 count = stated < 0 ? 0 : std::min<qint64>(stated, held);
    r.seek(0);
    rows.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i) {
        ScheduleRow row;
        row.eventType = r.fixedText(kEventType).trimmed();
        row.eventToExecute = r.fixedText(kEventToExecute).trimmed();
        row.trigger = r.fixedText(kTrigger).trimmed();
        row.start = r.fixedText(kStart).trimmed();
        row.length = r.fixedText(kLength).trimmed();
        row.playback = r.fixedText(kPlayback).trimmed();
        row.day = r.fixedText(kDay).trimmed();
        // Steps over this record's own count so that the next read begins on a record boundary.
        r.skip(2);
        rows.push_back(row);
    }
    return rows;
}

void saveScheduleFile(const QString& path, const std::vector<ScheduleRow>& rows) {
    platform::writeFileAtomically(path, encodeSchedule(rows));
}

std::optional<std::vector<ScheduleRow>> loadScheduleFile(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return std::nullopt;
    try {
        return decodeSchedule(platform::readWholeFile(path, kMaxScheduleBytes));
    } catch (const platform::Error&) {
        return std::nullopt;
    }
}

// Fields are weighed from the right, so leading ones may be missing: "1:02.5" is 2.5 × 1000 + 1 ×
// 60000 = 62500. An empty text, a negative field or more than three fields gives nothing.
std::optional<double> scheduleTimeMs(const QString& start) {
    const QStringList parts = start.trimmed().split(QLatin1Char(':'));
    if (parts.isEmpty() || parts.size() > 3) return std::nullopt;
    double ms = 0;
    double unit = 1000;
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        bool ok = false;
        const double v = parts[i].trimmed().toDouble(&ok);
        if (!ok || v < 0) return std::nullopt;
        ms += v * unit;
        unit *= 60;
    }
    return ms;
}

} // namespace showcontrol
