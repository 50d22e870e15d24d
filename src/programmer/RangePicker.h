#pragma once
// The range picker: for the channel of one channel wheel, one cell per named
// value range of that channel in the fixture's profile (its picture, its
// colour or its name), then an effect-creator cell. A pick sets the wheel and
// the channel to the range's first value, limits the wheel to the range and,
// on colour and gobo channels, records the pick as a step event of the
// current playback; the effect-creator cell opens the channel FX window.
// The window closes after a pick.
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;

namespace programmer {

class Wheel;

class RangePicker : public QWidget {
  public:
    explicit RangePicker(QWidget* parent = nullptr);

    // The channel within its fixture's profile (from 1); the ranges lie in
    // profile column myRealChannelNumber + 1.
    long myRealChannelNumber = 0;
    // The serving wheel; none: a pick only records.
    Wheel* wheel = nullptr;
    // The host spreads a wheel's change to the other selected fixtures.
    std::function<void()> wheelChange;

    // Opens for a wheel as its host does: the wheel's profile becomes the
    // current light class, the window sits under the wheel with the wheel's
    // attribute as caption, on top.
    static RangePicker& openFor(Wheel& w, std::function<void()> wheelChange);

    void loadControls();
    void unLoadControls();
    void pick(int cell);

    struct Cell {
        QLabel* label = nullptr; // caption = range name; its "tag" is "first,last"
        QLabel* image = nullptr;
        QWidget* highlight = nullptr;
        QString tag;
        int leftTwips = 0, topTwips = 0;
    };
    // Element 0 is the hidden template.
    const std::vector<Cell>& cells() const { return cells_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void cellLook(int i);
    void placeCell(Cell& c);
    std::vector<Cell> cells_;
    int widthTwips_ = 7590;
};

} // namespace programmer
