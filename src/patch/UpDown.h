#pragma once
// An up-down stepper: two arrow buttons stacked, stepping a whole number
// within a range, as drawn beside a number box. It holds no text of its own;
// its owner writes the value into the box it belongs to.
#include <QWidget>

class QToolButton;

class UpDown : public QWidget {
    Q_OBJECT
  public:
    explicit UpDown(QWidget* parent = nullptr);

    void setRange(int minimum, int maximum);
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    int value() const { return value_; }
    // Clamped to the range; valueChanged only when the value changes.
    void setValue(int v);
    void stepUp() { setValue(value_ + 1); }
    void stepDown() { setValue(value_ - 1); }

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

  signals:
    void valueChanged(int value);

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    QToolButton* up_;
    QToolButton* down_;
    int min_ = 0, max_ = 100, value_ = 0;
};
