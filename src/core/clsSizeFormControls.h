#pragma once
// Lets a window scale its controls with its size: the window records the
// design places of the controls tagged "Size" (the "Tag" property) when it
// loads, and on every resize they are moved and sized by the window's current
// size over its design size. Labels and text boxes also scale their fonts,
// but only while the window is at least its design height; a font of 3 points
// or less is never applied. Combo boxes keep their height.
#include <QRect>
#include <QString>
#include <vector>

class QWidget;

class clsSizeFormControls {
  public:
    // The vertical factor (height over design height), despite the name.
    double getXSize() const { return vertical_; }
    // The horizontal factor.
    double getYSize() const { return horizontal_; }
    void ResizeControls(QWidget& theForm);
    // Int(vertical factor x 8) while the factor is at least 1, else 0.
    int SetFontSize() const;
    int SetFontSizeNew(float theOriginalSize) const;
    void GetLocation(QWidget& theForm);

    // For a window built with a layout: lays it out once at its design size,
    // tags every child "Size", drops the layout (the children keep their
    // places) and records that design, so that from then on the controls
    // scale with the window instead of being re-flowed.
    void recordDesignOf(QWidget& theForm, int designWidth, int designHeight);

  private:
    struct Record {
        QWidget* control;
        QRect place;    // design place, twips
        float fontSize; // labels and text boxes only; 0 for the rest
        QRect lastSet;  // pixels: where the last scaling put it
    };
    std::vector<Record> records_;
    int designHeight_ = 0;
    int designWidth_ = 0;
    double vertical_ = 1;
    double horizontal_ = 1;
};
