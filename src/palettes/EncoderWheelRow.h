#pragma once
// The row of eleven encoder wheels under the palette pages: each wheel shows
// its level and attribute name; a drag turns it one level per move, a
// double-click opens the entry box.
#include "palettes/EncoderWheels.h"

#include <QWidget>
#include <array>

class QLineEdit;

namespace palettes {

class EncoderWheelRow;

class EncoderWheelWidget : public QWidget {
  public:
    EncoderWheelWidget(EncoderWheelRow& row, int index);
    int index() const { return index_; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    EncoderWheelRow& row_;
    int index_;
};

class EncoderWheelRow : public QWidget {
  public:
    static constexpr int wheelWidth = 48, wheelHeight = 67;
    EncoderWheelRow(EncoderWheels& wheels, QWidget* parent);
    EncoderWheels& wheels;
    std::array<EncoderWheelWidget*, wheelCount> wheel{};
    QLineEdit* txtDirectWheelValue = nullptr;
    // The wheels' lefts in a row rowWidth wide whose right barWidth pixels
    // the page's vertical bar may take: 0 to 3 from the left, 4 to 7 ending
    // at the bar, 8 to 10 centred on what the bar leaves.
    static std::array<int, wheelCount> wheelLefts(int rowWidth, int wheelWidth, int barWidth);
    void layoutWheels(int barWidth);
    void redraw(int i);
    void redrawAll();
    // The wheel's move handling (also the wing's and the mouse wheel's).
    void moveWheel(int i, bool leftButton, bool modifier, double y);
    void openEntry(int i);
    // Set by a pointer move over a wheel: its left + 1, top + 1 in the
    // palette window (pixels).
    std::function<void(QPoint)> onPointerOver;
    std::function<void()> onPressed;
};

} // namespace palettes
