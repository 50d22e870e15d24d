#pragma once
// The "Grand Master" tool window: one fader that scales the dimmer channel of
// every patched fixture from a memory of their unscaled levels, with a timed
// fade out to blackout and back up. It writes the output only when its fader
// moves; whatever writes a dimmer channel afterwards replaces the level.
#include "platform/Arr.h"
#include "platform/Timer.h"

#include <QWidget>
#include <cstdint>

class QComboBox;
class QDateTimeEdit;
class QKeyEvent;
class QMouseEvent;
class QPushButton;
class QSlider;

class MasterFader : public QWidget {
    Q_OBJECT
  public:
    // Made on first use, never shown by that: the memory fills from then on.
    static MasterFader& instance();
    static bool exists();

    // The memory of channel's unscaled level (the playbacks and the programmer).
    void setMyValuemem(int16_t value, long channel);
    // Channels 1..count from levels[0..count-1], each as setMyValuemem stores it.
    void setValuememAll(const int32_t* levels, long count);
    int32_t valueMem(long channel) const;

    QSlider* sldrDimmer = nullptr;
    QPushButton* cmdFadeOut = nullptr;
    QDateTimeEdit* dtTimepicker = nullptr;
    QComboBox* Combo1 = nullptr;
    platform::Timer FadeOutTimer{nullptr, false};

    void Form_Load();
    // Shows the window on top of the others (the console's Master label).
    void showOnTop();
    // The fader's scroll handling: every dimmer channel a playback owns :=
    // its owner's output factor x its remembered level x the fader.
    void applyMasterToDimmers();
    // Activation: the output becomes the memory, unless the master is at 0.
    void Form_Activate();
    void cmdFadeOut_Click();
    void dtTimepicker_Change();
    void FadeOutTimer_Timer();
    void sldrDimmer_Change();
    void sldrDimmer_MouseDown();
    void sldrDimmer_MouseUp();
    // Answer Yes: every scaled dimmer back to its level at a master of 100.
    bool Form_QueryUnload();
    bool isLoaded() const { return loaded_; }

    // Fade time: seconds 0..59 and hundredths 0..99.
    void setFadeTime(int seconds, int hundredths);
    int fadeSeconds() const;
    int fadeHundredths() const;

    float masterFactor = 1;
    float fadePosition = 100;
    float fadeStep = 0;
    int16_t fadeDirection = 0;
    bool fadeTimeChanged = false;
    bool faderHeld = false;
    bool masterAtZero = false;

  protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // The window sees every key of its controls before they do, and hands it
    // to the console's shortcuts.
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    // A modified click clears the shift-click mark; a plain right click pops
    // up the console's group selection.
    void mousePressEvent(QMouseEvent* e) override;

  private:
    MasterFader();
    // The memory has the show's channels: a show of fewer leaves none over.
    void fitMemory();
    void scaleDimmers(float factor);
    platform::Arr<int32_t> levelMemory;
    bool loaded_ = false;
    bool inControlKey_ = false;
};
