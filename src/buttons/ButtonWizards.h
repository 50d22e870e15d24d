#pragma once
// The wizards of the button screen's "Create NEW": the start window choosing
// a sequence, multi or auto-pilot button, the multi button wizard that saves
// the running buttons, and the auto-pilot wizard that collects buttons in the
// order pressed. All stay on top and let the screen be pressed meanwhile.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmStartWizard : public QWidget {
    Q_OBJECT
  public:
    static frmStartWizard& instance();
    void open();
    void cmdStart_Click();
    QRadioButton* optWizardType[3]{};
    QPushButton* cmdStart = nullptr;

  private:
    frmStartWizard();
};

class frmMultiWizard : public QWidget {
    Q_OBJECT
  public:
    static frmMultiWizard& instance();
    void open();
    // A non-empty mode saves every visible playback instead of the running
    // buttons; it lasts until the window closes.
    void setWizardMode(const QString& mode);
    void cmdNext_Click();
    QLabel* lblTitle = nullptr;
    QLabel* lblInstuctions = nullptr;
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdNext = nullptr;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    frmMultiWizard();
    QString mode_;
};

class frmAutoPilotWizard : public QWidget {
    Q_OBJECT
  public:
    static frmAutoPilotWizard& instance();
    void open();
    void cmdNext_Click();
    void cmdBack_Click();
    int step() const { return step_; }
    QLabel* lblTitle = nullptr;
    QLabel* lblInstuctions = nullptr;
    QPushButton* cmdTime = nullptr;
    QPushButton* cmdBeats = nullptr;
    QLineEdit* txtTime = nullptr;
    QLineEdit* txtBeats = nullptr;
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdNext = nullptr;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    frmAutoPilotWizard();
    void showStep();
    void chooseTime(bool time);
    int step_ = 0;
};
