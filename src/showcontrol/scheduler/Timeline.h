#pragma once
// The timeline of a schedule file: one track per playback number, one box
// per row placed by its start time. It reads the file itself and only shows.
#include <QString>
#include <vector>

namespace showcontrol {

struct TimelineElement {
    QString name;         // the row's Event Type
    int playback = 0;     // the row's Playback
    QString sequencePath; // the row's Event To Execute
    double startTime = 0; // seconds
    double length = 0;    // seconds since the row before it in the file
};

struct TimelineBox {
    int track = 0;
    double x = 0;     // twips
    double width = 0; // twips
    QString label;    // the target's file name without folder and extension
};

class Timeline {
  public:
    // False (and nothing changed) when the file is missing or unreadable. A
    // row whose Playback is not a number has no track and is left out.
    bool load(const QString& path);
    // Tracks 0 .. highest playback number; track 0 stays empty.
    const std::vector<std::vector<TimelineElement>>& tracks() const { return tracks_; }
    int trackCount() const { return tracks_.empty() ? 0 : int(tracks_.size()) - 1; }
    // scale in twips per second, offset in seconds.
    std::vector<TimelineBox> boxes(double scale, double offset) const;

  private:
    std::vector<std::vector<TimelineElement>> tracks_;
};

} // namespace showcontrol
