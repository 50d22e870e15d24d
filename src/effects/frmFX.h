#pragma once
// "Channel FX": a ready-made effect on one named channel attribute of the
// selected fixtures (sine, co-sine, two wave shapes, a chase or a chase in
// random order) between a low and a high level, spread by a step offset and
// a fixture offset, and recorded as an "FX" step event of the current
// playback. While an effect is active, moving a slider or an offset runs it
// again.
#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

class frmFX : public QWidget {
    Q_OBJECT
  public:
    static frmFX& instance();

    QString fxChannel;
    QPushButton* lstChannels = nullptr;
    QPushButton* cmdSine = nullptr;
    QPushButton* cmdCoSine = nullptr;
    QPushButton* cmdWave = nullptr;
    QPushButton* cmdWave2 = nullptr;
    QPushButton* cmdChase = nullptr;
    QPushButton* cmdChaseRandom = nullptr;
    QSlider* sldrMin = nullptr;
    QSlider* sldrMax = nullptr;
    QLabel* lblMin = nullptr;
    QLabel* lblMax = nullptr;
    QSpinBox* UpDown = nullptr;
    QSpinBox* udFixtureOffset = nullptr;
    QLabel* lblStepOffset = nullptr;
    QLabel* lblFixtureOffset = nullptr;
    // Whether the window was last made top-most by an effect.
    bool madeTopMost = false;

    void setFXData(const QString& theName);
    // Runs the effect of the button with that control name.
    void runEffect(const QString& name);
    void reapplyActiveFx();

  private:
    frmFX();
    void highlightFxButton(const QString& name);
    void recordFxEvent(int lo, int hi, int stepOffset);
    QList<QPushButton*> buttons() const;
};
