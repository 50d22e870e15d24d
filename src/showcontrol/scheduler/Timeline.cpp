/*
 * Turns the rows of a schedule file into tracks of timed elements, then into boxes ready to draw.
 * load() sorts rows by playback number, and boxes() applies scale and offset without changing what
 * was loaded.
 */
#include "showcontrol/scheduler/Timeline.h"

#include "showcontrol/scheduler/ScheduleFile.h"

namespace showcontrol {

namespace {
QString bareName(const QString& path) {
    QString name =
        path.mid(std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/'))) + 1);
    // A dot in first place is kept as part of the name: "Set\Wash.a.seq" gives "Wash.a", ".seq"
    // stays ".seq".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}
} // namespace

bool Timeline::load(const QString& path) {
    const auto rows = loadScheduleFile(path);
    if (!rows) return false;
    std::vector<std::vector<TimelineElement>> tracks(1);
    double previous = 0;
    for (const ScheduleRow& r : *rows) {
        const double start = scheduleTimeMs(r.start).value_or(0) / 1000.0;
        const double length = start - previous;
        // Moved on before rows are skipped, so a row without a track still ends the gap: starts of
        // 10, 25 and 40 s give lengths 10, 15 and 15. A start earlier than the row before gives a
        // negative length.
        previous = start;
        bool ok = false;
        const int playback = r.playback.trimmed().toInt(&ok);
        if (!ok || playback < 0 || playback > 100) continue;
        if (int(tracks.size()) <= playback) tracks.resize(size_t(playback) + 1);
        tracks[size_t(playback)].push_back({r.eventType, playback, r.eventToExecute, start, length});
    }
    tracks_ = std::move(tracks);
    return true;
}

std::vector<TimelineBox> Timeline::boxes(double scale, double offset) const {
    std::vector<TimelineBox> out;
    // Starts at 1, so rows with playback 0 get no box. At scale 20 and offset -5, a start of 30 s
    // and length 10 s give x 500 and width 200.
    for (size_t t = 1; t < tracks_.size(); ++t)
        for (const TimelineElement& e : tracks_[t])
            out.push_back(
                {int(t), (e.startTime + offset) * scale, e.length * scale, bareName(e.sequencePath)});
    return out;
}

} // namespace showcontrol
