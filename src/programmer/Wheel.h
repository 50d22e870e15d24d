#pragma once
// One channel fader of the faders page: the bound channel's attribute name,
// the range it is in (name, picture or colour swatch), its level 0..255 with
// its percentage, and the playback that owns it. Holding the upper or lower
// half of the strip steps the level with an auto-repeat that speeds up; the
// knob can be grabbed and dragged; "Full", "Off" and a typed value set it at
// once. Every change is written to the output at once with the channel taken
// for the current playback, and the host hears of it as mouseDown, change,
// mouseUp, like a complete drag.
//
// Places inside the wheel are twips, as the strip's gesture handlers take
// them (the widget's own mouse handlers convert).
#include "platform/Timer.h"

#include <QFont>
#include <QFontMetrics>
#include <QWidget>
#include <array>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;

namespace programmer {

class Wheel : public QWidget {
    Q_OBJECT
  public:
    explicit Wheel(QWidget* parent = nullptr);

    // Fields the host reads and writes.
    bool mouseDownFlag = false;
    QString channelName;
    long myChannelNumber = 0; // absolute channel; 0 = unbound, which writes nothing
    long channelLightClass = 0;
    long myChannelNumberLightClass = 0; // within the profile, from 1
    bool colorMixChannel = false;
    long minValue = 0;
    long maxValue = 255;
    long myFixtureStartChannel = 0;
    long myFixtureNumber = 0;
    float nominalWidth = 675;
    float Height = 3810;

    // One scroll step: the ridges move by upOrDown twips; a positive step
    // lowers the level by one, a negative one raises it.
    void moveLines(long upOrDown);
    // Names starting red/green/blue/cya/magen/yell mark a colour-mix channel.
    void changeChannelName(const QString& theString);
    // The scroll range; ignored for MAX >= 256 or min < 0.
    void updateMinMax(long min, long MAX);
    long myValue() const { return value_; }
    void setMyValue(long newValue);
    void changeActiveColor(int colorref);
    void resetColor();
    void updatePlayback(long thePlayback);
    // A range name shown as text, a picture from the images folder (.bmp,
    // .ico) or a colour number as a swatch.
    void updateProperty(const QString& theUpdateInfo);
    void refreshMe();
    // Sets the level (clamped to 0..255) and takes the channel for the
    // current playback, without a priority test.
    void updateValue(long theNewValue);
    // Level 0, the channel freed; the shown value stays.
    void releaseValue();
    void increaseValue();
    void decreaseValue();

    // The gestures, in twips within the strip; button 1 left, 2 right.
    void stripMouseDown(int button, double x, double y);
    void stripMouseMove(bool leftOnly, double x, double y);
    void stripMouseUp();
    void fullClick();
    void offMouseDown(int button);
    void valueClick();
    // The scroll timer's tick.
    void scrollTick();

    bool draggingKnob() const { return dragging_; }
    int scrollStep() const { return scrollStep_; }
    int ridgeY(int i) const { return ridges_[size_t(i)]; }
    // Twips within the strip of the knob's top.
    double knobTop() const;

    // 0 empty, 1 picture name, 2 text, 3 colour number.
    static int classifyPropertyText(const QString& text);

    QLabel* lblChannel = nullptr;
    QLabel* imgGobo = nullptr;
    QLabel* lblValue = nullptr;
    QLabel* LBL255 = nullptr;
    QFrame* frmFader = nullptr;
    QLabel* lblPercentage = nullptr;
    std::array<QLabel*, 2> lblPlaybackNumber{};
    QLabel* LBL0 = nullptr;
    QPushButton* ButtonPlus1 = nullptr;
    platform::Timer tmrScroll;

  signals:
    void change();
    void mouseMoving(double x, double y);
    void mouseDown();
    void mouseUp();
    void propertyClicked(double x, double y);
    void clickChannelProperties();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void refreshDisplay();
    void fitName();
    void showOnChannelLabel(const QString& text);
    void closing();
    bool bound() const;
    bool allowed() const;
    void write(long level, long owner);
    bool grabKnob(double x, double y);
    void dragTo(double y);
    static double secondsSinceMidnight();

    long value_ = 0;
    int scrollStep_ = 0;
    double pressTime_ = 0;
    bool dragging_ = false;
    double dragOffset_ = 0; // pointer below the knob's value height, where the cursor cannot move
    std::array<int, 6> ridges_{1080, 915, 723, 537, 366, 180};
    // The channel label's last fit: the Faders page shows the same range name
    // again on every tick its level moves, and measuring it costs more than
    // the whole level pass.
    QString fittedText_;
    int fittedWidth_ = -1;
    QFont fittedFont_;
    std::vector<QFontMetrics> fitMeasures_; // the fit's faces, largest first
};

} // namespace programmer
