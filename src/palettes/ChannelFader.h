#pragma once
// One channel fader of the palette window's Faders page: a vertical level
// slider 0..255 with the range name at its top, the owning playback and the
// level beside it and the channel's name button at its foot. It writes its
// own channel on a grip step the current playback may take, and tells its
// page of every press, step and release.
#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;

namespace palettes {

class ChannelFader : public QWidget {
    Q_OBJECT
  public:
    // The default size, in twips.
    static constexpr long widthTwips = 675;
    static constexpr long heightTwips = 3810;

    explicit ChannelFader(QWidget* parent = nullptr);

    long myChannelNumberLightClass = 0;
    long myChannelNumber = 0;
    long myFixtureNumber = 0;
    long myFixtureStartChannel = 0;
    long channelLightClass = 0;
    long minValue = 0;
    long maxValue = 255;
    bool mouseDownFlag = false;

    long myValue() const { return value_; }
    // Sets the level shown and raises change.
    void setMyValue(long v);
    QString channelName() const { return name_; }
    void changeChannelName(const QString& name);
    // Whether the channel's name begins with a colour word.
    bool colorMixChannel() const;
    // The label at the top: a range name (a colour number paints it).
    void updateProperty(const QString& face);
    QString propertyText() const;
    void updatePlayback(long owner);
    QString playbackText() const;
    // Background colour, 0x00BBGGRR.
    void changeActiveColor(int colour);
    int activeColor() const { return colour_; }
    void resetColor();
    // One step of the grip: a positive amount moves it down, a negative one up.
    void moveLines(int amount);
    // One-shot changes, each a whole gesture (press, change, release) for
    // the page: one grip step up or down (nothing at the end of the range),
    // a level taken for the current playback, and the channel zeroed and
    // given up (the shown value stays).
    void increaseValue();
    void decreaseValue();
    void updateValue(long value);
    void releaseValue();

    QSlider* slider() const { return slider_; }
    QPushButton* nameButton() const { return name_button_; }
    QLabel* rangeLabel() const { return range_; }

  signals:
    void change();
    void mouseMoving();
    void mouseDown();
    void mouseUp();
    void propertyClicked();
    void clickChannelProperties();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void userStep(int v);
    // Shows the channel's name whole on its narrow button: smaller, or with
    // its words on two lines.
    void fitName();
    void showValue();

    long value_ = 0;
    QString name_;
    int colour_ = 0x808080;
    bool setting_ = false;
    QLabel* range_;
    QLabel* owner_;
    QLabel* level_;
    QSlider* slider_;
    QPushButton* name_button_;
};

} // namespace palettes
