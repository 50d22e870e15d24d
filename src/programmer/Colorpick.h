#pragma once
// The colour picker: a drawn colour field; dragging over it picks a colour
// and, by the pick mode, writes it to the red, green and blue channels or,
// as complements, to the cyan, magenta and yellow channels of the fixture the
// programmer last selected, on the current playback. "Done" hides the window.
#include <QImage>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace programmer {

// 1 red/green/blue, 2 cyan/magenta/yellow, anything else writes nothing.
int& colorPickMode();
// 1 after "Done", 0 after the window was closed.
long& colorPicked();
// The mode for the current fixture: 1 with a "red" channel, 2 with a
// "cyan" one, else 0.
int colorPickModeForCurrentFixture();

class Colorpick : public QWidget {
  public:
    static Colorpick& instance();
    explicit Colorpick(QWidget* parent = nullptr);

    // The field: 256 columns of 129 rows, red to yellow to green to
    // cyan-ish across, blue rising downwards.
    static QRgb fieldColour(int column, int row);

    // Gestures on the field in its own pixels; button 1 left, 2 right.
    void fieldMouseDown(int button, QPoint at);
    void fieldMouseMove(bool leftHeld, QPoint at);
    void fieldMouseUp();
    // Writes the picked colour to the fixture's colour channels.
    void setcolorvaluesforfader();
    void captionsForMode();

    int pickedColour() const { return picked_; } // 0x00BBGGRR
    bool cursorConfined() const { return confined_; }

    QLabel* CPic1 = nullptr;
    QLabel* PickLabel = nullptr;
    QPushButton* Pick = nullptr;
    QLineEdit* redText = nullptr;
    QLineEdit* blueText = nullptr;
    QLineEdit* greenText = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    void pickAt(QPoint at);
    void showPicked();
    void componentChanged();
    QImage field_;
    int picked_ = 0;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool confined_ = false;
    bool applying_ = false;
};

} // namespace programmer
