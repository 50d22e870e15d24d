/*
 * Turns schedule cells into what their editors show, and editor values back into the text a cell
 * stores. Start text is split by character position and rebuilt with zero padding, while lengths
 * come from summed sequence steps or rounded media seconds. Nothing is kept between calls; the
 * page listing and the shortcut length read the disk, the other functions work from their
 * arguments alone. An empty Start cell or an unreadable sequence file gives nothing instead of an
 * error.
 */
#include "showcontrol/scheduler/ScheduleEditing.h"

#include "platform/BinaryIO.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/ProgramFolder.h"
#include "playback/engine/SequenceFile.h"

#include <QDir>
#include <cmath>

namespace showcontrol::editing {

QStringList chooserItems(int column) {
    switch (column) {
    case eventType:
        return {QString(),
                QStringLiteral("Sequence Button"),
                QStringLiteral("Multi Button"),
                QStringLiteral("Start Media File"),
                QStringLiteral("Stop Playback"),
                QStringLiteral("Pause Playback"),
                QStringLiteral("Blackout Playback"),
                QStringLiteral("Restore Blackout"),
                QStringLiteral("Stop All Playbacks"),
                QStringLiteral("Pause All Playbacks"),
                QStringLiteral("Restart Relative Time"),
                QStringLiteral("Loop"),
                QStringLiteral("Load Schedule"),
                QStringLiteral("Set Volume Level")};
    // ScheduleRunner compares these texts literally with the trigger stored in a row, so a changed
    // spelling here would leave rows that it no longer recognises.
    case trigger:
        return {QString(),
                QStringLiteral("Relative Time"),
                QStringLiteral("Media Time"),
                QStringLiteral("Manual"),
                QStringLiteral("MIDI Time"),
                QStringLiteral("System Time"),
                QStringLiteral("System Day/Time"),
                QStringLiteral("Media Playlist"),
                QStringLiteral("Loop")};
    // Spelled as ScheduleRunner::dayNameFromNumber() spells them; a "System Day/Time" row fires
    // only when the two names are equal.
    case day:
        return {QString(),
                QStringLiteral("Sunday"),
                QStringLiteral("Monday"),
                QStringLiteral("Tuesday"),
                QStringLiteral("Wednesday"),
                QStringLiteral("Thursday"),
                QStringLiteral("Friday"),
                QStringLiteral("Saturday")};
    case playback: {
        // Two items come before the numbers, so playback n sits at index n + 1.
        QStringList l{QString(), QStringLiteral("All Playbacks")};
        for (int i = 1; i <= 100; ++i)
            l << QString::number(i);
        return l;
    }
    default:
        return {};
    }
}

// "01:02:03.45" gives 1, 2, 3 and 45, the hundredths being the last two characters whatever their
// place. Values out of range are pulled to the nearest limit: "25:61:00.00" gives 23, 59, 0 and 0.
std::optional<StartFields> startFields(const QString& cell) {
    if (cell.isEmpty()) return std::nullopt;
    // A field that does not read as a number counts as 0.
    auto at = [&](int from, int n) { return cell.mid(from, n).trimmed().toInt(); };
    StartFields f;
    f.hours = std::clamp(at(0, 2), 0, 23);
    f.minutes = std::clamp(at(3, 2), 0, 59);
    f.seconds = std::clamp(at(6, 2), 0, 59);
    f.hundredths = std::clamp(cell.right(2).toInt(), 0, 99);
    return f;
}

// The padding keeps each field at the position where startFields() looks for it, so 9 minutes must
// become "09".
QString startText(const StartFields& f) {
    return QString::asprintf("%02d:%02d:%02d.%02d", f.hours, f.minutes, f.seconds, f.hundredths);
}

QString defaultTrigger(const std::vector<ScheduleRow>& rows, int row) {
    // Row 3 looks at index 1, the second row. Row 1 has nothing above it and takes the default,
    // while a row just past the end can still take the last row's trigger.
    if (row >= 2 && row - 2 < int(rows.size())) {
        const QString above = rows[size_t(row - 2)].trigger;
        if (!above.isEmpty()) return above;
    }
    return QStringLiteral("Relative Time");
}

QStringList pageButtonItems(const QString& show, const QString& page, const QString& pattern) {
    const QString folder =
        platform::inProgramFolder(QStringLiteral("Sequences/") + show + QLatin1Char('/') + page);
    QStringList items;
    // A missing folder lists no files and so gives an empty list. Unlike the lists of
    // chooserItems(), this one has no empty first item.
    for (const QString& name : QDir(folder).entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (!name.trimmed().isEmpty()) items << show + QLatin1Char('\\') + page + QLatin1Char('\\') + name;
    return items;
}

namespace {
// A number with at most two decimals, the point always shown and the whole
// part left out when it is 0: 12.5 → "12.5", 3 → "3.", 0 → ".".
QString hashesText(double v) {
    // Rounding comes first and the sign is read from the rounded value, so -0.001 becomes "." and
    // not "-.".
    const double r = std::nearbyint(v * 100.0) / 100.0;
    QString t = QString::number(std::fabs(r), 'f', 2);
    // The point ends the loop, which protects zeros of the whole part: "10.00" becomes "10.".
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.startsWith(QLatin1String("0."))) t.remove(0, 1);
    return (r < 0 ? QStringLiteral("-") : QString()) + t;
}
} // namespace

std::optional<QString> sequenceShortcutLength(const QString& relative) {
    try {
        const QString path =
            platform::resolveInside(platform::inProgramFolder(QStringLiteral("Sequences")), relative);
        const QByteArray data = zsq::readFile(path);
        platform::FieldReader in(data);
        const zsq::SequenceRecord first = zsq::readSequenceRecord(in);
        const long steps = first.stepCount;
        if (steps < 0) return std::nullopt;
        double sum = 0;
        // The first record was read only for its step count; going back to the start lets its time
        // count in the sum as well.
        in.seek(0);
        for (long s = 1; s <= steps; ++s)
            sum += zsq::readSequenceRecord(in).sceneTime;
        return QLatin1Char(' ') + hashesText(sum) + QStringLiteral("  secs");
    } catch (const platform::Error&) {
        return std::nullopt;
    }
}

QString mediaLengthText(double seconds) {
    // Rounding before the division keeps 59.6 from becoming "00:60": it rounds to 60, which is 1
    // minute, and the rest of -0.4 rounds to 0, giving "01:00". 125.6 gives "02:06".
    const long minutes = long(std::nearbyint(seconds)) / 60;
    const long rest = long(std::nearbyint(seconds - double(minutes) * 60));
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
}

} // namespace showcontrol::editing
