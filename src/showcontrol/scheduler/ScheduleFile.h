#pragma once
// The schedule file (.ZSC): one fixed 358-byte record per schedule row, no
// header. Every record repeats the row count; the reader trusts the first.
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace showcontrol {

struct ScheduleRow {
    QString eventType;
    QString eventToExecute;
    QString trigger;
    QString day;
    QString start;
    QString length;
    QString playback;
    bool operator==(const ScheduleRow&) const = default;
};

inline constexpr int kScheduleRecordSize = 358;

// Each cell is trimmed, then cut or padded to its field.
QByteArray encodeSchedule(const std::vector<ScheduleRow>& rows);
// The first record's row count, but never more rows than the bytes hold;
// fields come back trimmed.
std::vector<ScheduleRow> decodeSchedule(const QByteArray& bytes);

// Replaces the file whole or not at all (raises platform::Error).
void saveScheduleFile(const QString& path, const std::vector<ScheduleRow>& rows);
// Nothing when the file is missing or cannot be read.
std::optional<std::vector<ScheduleRow>> loadScheduleFile(const QString& path);

// hh:mm:ss.cc read by its ':' fields (the last may carry a fraction), in
// milliseconds; nothing when a field is not a number. "00:01:30" is 90 s.
std::optional<double> scheduleTimeMs(const QString& start);

} // namespace showcontrol
