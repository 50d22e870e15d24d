#pragma once
// The time keypad: a small window on which the operator types a time in
// seconds with the mouse or the keyboard's numeric keypad and hands it, rounded
// to two decimals, to the target its opener named.
#include <QPoint>
#include <QString>
#include <QWidget>
#include <array>

class QLineEdit;
class QPushButton;

class frmKeyPad : public QWidget {
    Q_OBJECT
  public:
    // One keypad for the whole console, made on first use.
    static frmKeyPad& instance();
    static bool exists();

    // Names the target and shows the keypad with its top-left corner at
    // topLeft (screen pixels). An open keypad only changes its target and its
    // place; the text typed so far stays.
    //   "txtfadeTime" the console's time box `index` (0 fade up .. 5 next scene)
    //   "theGrid"     column `index` of the active playback window's cue list
    //   "crossFade"   the crossfade time of button group `index` of the group page
    //   anything else nothing is delivered
    static frmKeyPad& openFor(const QString& target, int index, const QPoint& topLeft);

    // The target.
    QString textBoxName;
    int theTxtIndex = 0;

    QLineEdit* txtValue = nullptr;
    // 0..8 the digits 1..9, 9 the digit 0, 10 the point.
    std::array<QPushButton*, 11> cmdButton{};
    QPushButton* cmdBackSpace = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdEnter = nullptr;

    void cmdButton_Click(int index);
    void cmdBackSpace_Click();
    void cmdClear_Click();
    // Delivers the value and closes; a text that is no number, or a target
    // that cannot take it, says so and keeps the keypad open.
    void cmdEnter_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    frmKeyPad();
    void txtValue_Change();
    // Every key is the form's first: true when it was one of the keypad's.
    bool formKeyDown(const QKeyEvent& key);
    void deliver(double value);
};
