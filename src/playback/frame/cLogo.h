#pragma once
// A caption strip painted into a picture box: a gradient from the start
// colour at the bottom to the end colour at the top, in bands, with two
// captions written upwards in white in the box's font.
#include <QString>

class QLabel;

class cLogo {
  public:
    QString Caption;       // written from the bottom of the strip upwards
    QString secondCaption; // written upwards from a sixth of the strip's height

    // The picture box to paint into; nothing is painted while it is unset.
    void setDrawingObject(QLabel* box) { box_ = box; }

    // Colours are 0x00BBGGRR values; system colours resolve to their RGB.
    // Setting a new value repaints at once when a box is set.
    int StartColor() const { return start_; }
    void setStartColor(int colour);
    int EndColor() const { return end_; }
    void setEndColor(int colour);

    void Draw();

    // The band height Draw uses for a strip h pixels high.
    static int bandHeight(int h);

  private:
    QLabel* box_ = nullptr;
    int start_ = 0;
    int end_ = static_cast<int>(0x8000000F); // the button face
};
