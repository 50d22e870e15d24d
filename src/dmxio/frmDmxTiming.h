#pragma once
// "DMX512 Timing ": reads and changes the DMX timing of one USB-to-DMX
// interface; every change is written to the interface at once.
#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class clsKestromDongle;

class frmDmxTiming : public QWidget {
    Q_OBJECT
  public:
    // A fresh dialog for the interface at position myActivePort (from 1; 0
    // and nullptr: a new interface object on device 0).
    frmDmxTiming(long myActivePort, clsKestromDongle* myInterfaceCls, QWidget* parent = nullptr);
    ~frmDmxTiming() override;

    long myActivePort = 0;
    clsKestromDongle* myInterfaceCls = nullptr;

    void Form_Load();
    void chkSetNewDefauts_Click();
    void chkUseDefaults_MouseUp();
    void udStartCode_Change();
    void udBreaktoBreak_Change();
    void udBreakTime_Change();
    void udMarkAfterBreak_Change();
    void udInterByteDelay_Change();

    QLineEdit* txtStartCode;
    QLineEdit* txtBreakToBreak;
    QLineEdit* txtBreakTime;
    QLineEdit* txtMarkAfterBreak;
    QLineEdit* txtInterByteDelay;
    QSpinBox* udStartCode;
    QSpinBox* udBreaktoBreak;
    QSpinBox* udBreakTime;
    QSpinBox* udMarkAfterBreak;
    QSpinBox* udInterByteDelay;
    QLabel* lblArray[5];
    QCheckBox* chkUseDefaults;
    QCheckBox* chkSetNewDefauts;

  private:
    clsKestromDongle& dongle();
    void setStandardDefaults();
    void setFactoryTiming();
    void leaveStandardDefaults();
    // Writes the configuration; a value that does not fit its byte is refused
    // and the interface keeps what it had.
    bool writeConfiguration();
    void showSet(long start, long btb, long brk, long mab, long ibd);
    void arrowChanged(QLineEdit* box, QSpinBox* ud, long& property, int step);
    std::unique_ptr<clsKestromDongle> own_;
    bool loading_ = false;
};
