#pragma once
// "Strobe Properties For Fixture": which channels of the current fixture the
// strobe controller drives as rate channels (each with the DMX range its rate
// fader spans) and as intensity channels. Edits go into the show's strobe
// tables at once.
#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QSpinBox;
class QToolButton;

class frmEditStrobeChannels : public QWidget {
    Q_OBJECT
  public:
    static frmEditStrobeChannels& instance();

    QListWidget* lstStrobeRate = nullptr;
    QListWidget* lstStrobeIntensity = nullptr;
    QLineEdit* txtLow = nullptr;
    QLineEdit* txtHigh = nullptr;
    QSpinBox* UpDown1 = nullptr;
    QSpinBox* UpDown2 = nullptr;
    QToolButton* cmdAddRate = nullptr;
    QToolButton* cmdAddIntensity = nullptr;

    std::vector<long> rateChannelNumbers;
    std::vector<long> intensityChannelNumbers;
    long selectedRateChannel = 0;

    // Refills both lists and both drop-downs for the current fixture.
    void displayStrobeChannels();
    void lstStrobeRate_Click();
    // A pick in an add button's drop-down: the channel joins that list.
    void addChannel(bool rate, long channel, const QString& name);
    // A key in a list: Delete removes the selected channel; any key refills.
    void listKey(bool rate, int keyCode);
    // Typed text in a range box: a leading number 1..255 sets its arrows.
    void rangeTyped(bool high);
    // Places the window at the stage plot's top-left corner and shows it.
    void showAtStagePlot();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    frmEditStrobeChannels();
    QMenu* rateMenu_ = nullptr;
    QMenu* intensityMenu_ = nullptr;
};
