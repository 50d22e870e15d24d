#pragma once
// The timers dialog of one button ("Set To Timer" on the button menu): the ON
// time with its days, the OFF time with its days, and whether the button is
// pressed when a show loads. The stored timers change only when the dialog
// saves (Done, or its close).
#include "buttons/ButtonTimers.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QPushButton;
class QTimeEdit;

class frmButtonTimers : public QDialog {
    Q_OBJECT
  public:
    static frmButtonTimers& instance();
    // The page and button whose timers the dialog edits, read into it.
    void update(const QString& page, const QString& button);
    // Writes what the dialog shows; false when nothing could be written.
    bool saveTimers();
    buttons::ButtonTimerSettings shown() const;

    QTimeEdit* DTPickerON = nullptr;
    QTimeEdit* DTPickeroff = nullptr;
    std::array<QPushButton*, buttons::timerDays> chkDailyOn{};
    std::array<QPushButton*, buttons::timerDays> chkDailyOff{};
    QCheckBox* chkSetAsAutoStart = nullptr;
    QPushButton* cmdAddTimer = nullptr;

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    frmButtonTimers();
    QString page_, button_;
    buttons::ButtonTimerSettings saved_;
    bool loadFailed_ = false;
};
