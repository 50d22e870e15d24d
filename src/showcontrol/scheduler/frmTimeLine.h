#pragma once
// The timeline view of a schedule file: a track per playback with a blue
// box per row, scaled and shifted by the two scroll bars.
#include "showcontrol/scheduler/Timeline.h"

#include <QWidget>

class QScrollBar;

namespace showcontrol {

class frmTimeLine : public QWidget {
    Q_OBJECT
  public:
    explicit frmTimeLine(QWidget* parent = nullptr);
    static frmTimeLine& instance();

    // Loads and draws the file; an empty name asks for it.
    void loadschedule(const QString& whichone);
    // Redraws with scale (twips per second) and offset (seconds).
    void drawPlaybackTracks(double scale, double offset);

    const Timeline& timeline() const { return timeline_; }
    const std::vector<TimelineBox>& drawn() const { return drawn_; }
    QScrollBar* scaleBar() const { return scale_; }
    QScrollBar* offsetBar() const { return offset_; }
    // Track i's top in twips.
    static int trackTop(int track);

  protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;

  private:
    void redrawFromBars();
    Timeline timeline_;
    std::vector<TimelineBox> drawn_;
    int tracksShown_ = 0;
    QScrollBar* scale_ = nullptr;
    QScrollBar* offset_ = nullptr;
    bool asked_ = false;
};

} // namespace showcontrol
