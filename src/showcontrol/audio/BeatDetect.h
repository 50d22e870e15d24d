#pragma once
// The audio trigger panel: the beat detector's threshold and level meter,
// the tempo button with its tap light, the skip buttons, capture start, the
// sound device, sensitivity and tempo, and the settings menu.
#include "core/clsSizeFormControls.h"
#include "showcontrol/audio/AudioTriggerSettings.h"

#include <QWidget>

class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QSlider;

namespace platform {
class LookButton;
}

namespace showcontrol {

class BeatDetector;

class BeatDetect : public QWidget {
    Q_OBJECT
  public:
    BeatDetect(BeatDetector& detector, QWidget* parent = nullptr);
    // The program's panel; referring to it loads it without showing it.
    static BeatDetect& instance();

    AudioTriggerSettings& settings() { return settings_; }
    QMenu* settingsMenu() const { return menu_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* tempoButton() const;
    QPushButton* devicesButton() const { return devices_; }
    QSlider* thresholdSlider() const { return threshold_; }
    QSlider* bandStartSlider() const { return bandStart_; }
    QSlider* rangeSlider() const { return range_; }
    QSlider* sensitivitySlider() const { return sensitivity_; }
    QLabel* thresholdLabel() const { return thresholdLabel_; }
    QLabel* bandLabel() const { return bandLabel_; }
    QLabel* rangeLabel() const { return rangeLabel_; }

    // The capture devices into the device button's list.
    void InitDevices();
    void saveAudioSettings(bool all);
    // A settings-menu item by its caption.
    void chooseSetting(const QString& caption);
    void chooseDevice(const QString& name);
    // The detector's state onto the panel.
    void refresh();

  protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

  private:
    clsSizeFormControls sizer_;
    void load();
    void applySettings();
    void refreshLabels();

    BeatDetector& detector_;
    AudioTriggerSettings settings_;
    QMenu* menu_ = nullptr;
    QSlider *threshold_ = nullptr, *bandStart_ = nullptr, *range_ = nullptr, *sensitivity_ = nullptr,
            *tempo_ = nullptr;
    QProgressBar* meter_ = nullptr;
    // The clip and tap lights show looks made once: a light only repaints.
    platform::LookButton *clip_ = nullptr, *bpm_ = nullptr;
    int clipDark_ = 0, clipLit_ = 0, tapLit_ = 0;
    QPushButton *stopBeat_ = nullptr, *start_ = nullptr, *prefs_ = nullptr, *devices_ = nullptr;
    QPushButton* skip_[5] = {};
    QLabel *thresholdLabel_ = nullptr, *bandLabel_ = nullptr, *rangeLabel_ = nullptr;
    bool applying_ = false;
};

} // namespace showcontrol
