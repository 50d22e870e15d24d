#pragma once
// The "Strobe Controller" window: the Chase and Strobe All buttons, the two
// chase mode buttons and the rate, intensity and chase speed faders over the
// console's one strobe (effects::strobe()).
#include "core/clsSizeFormControls.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;

class frmStrobe : public QWidget {
    Q_OBJECT
  public:
    static frmStrobe& instance();

    QPushButton* StrobeButton[2] = {nullptr, nullptr};
    QPushButton* btnChase[2] = {nullptr, nullptr};
    QSlider* rate = nullptr;
    QSlider* intensity = nullptr;
    QSlider* VSlider1 = nullptr;
    QLabel* ratelabel = nullptr;
    QLabel* Intensitylabel = nullptr;
    QLabel* chasespeed = nullptr;

    // Button 1 left, 2 right.
    void StrobeButton_MouseDown(int index, int button);
    void StrobeButton_MouseUp(int index, int button);
    void btnChase_Click();
    // The stage plot names the buttons after the selection.
    void setCaptions(const QString& strobe, const QString& chase);
    // The space bar: Strobe All held with the left button, shown pressed.
    void pressStrobeAll();
    void releaseStrobeAll();
    // Puts the buttons' colours and the readouts in step with the strobe.
    void refresh();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    // The smallest the window is made; its controls scale up from here.
    static constexpr int designWidth = 260;
    static constexpr int designHeight = 220;
    clsSizeFormControls sizer_;
    frmStrobe();
    void Form_Load();
    void faderChanged();
};
