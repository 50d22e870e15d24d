#pragma once
// The fog and haze window: output and fan faders, the FOG/HAZE button that
// fogs while held (also the Insert key), and timed bursts of a set duration
// after a set pause, over the console's one fog controller (effects::fog()).
#include "core/clsSizeFormControls.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

class frmFogControl : public QWidget {
    Q_OBJECT
  public:
    static frmFogControl& instance();

    QSlider* sldrFogIntensity = nullptr;
    QSlider* sldrFanSpeed = nullptr;
    QSlider* sldrFoggerDuration = nullptr;
    QSlider* sldrFreQuency = nullptr;
    QLabel* lblFogOutput = nullptr;
    QLabel* lblFanSpeedValue = nullptr;
    QLabel* lblFogDuration = nullptr;
    QLabel* lblFrequency = nullptr;
    QPushButton* cmdEnableFogTimer = nullptr;
    QPushButton* cmdFogIt = nullptr;
    QProgressBar* prgNextFogStatus = nullptr;

    void pressFog();
    void releaseFog();
    void cmdEnableFogTimer_Click();
    // The fan and timing sliders locked for restricted user modes.
    void lockControl(bool lock);
    void refresh();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    static constexpr int designWidth = 420;
    static constexpr int designHeight = 220;
    frmFogControl();
    void sliderMoved(bool write);
    clsSizeFormControls sizer_;
    double points_ = 8; // the captions' size at the window's present size
};
