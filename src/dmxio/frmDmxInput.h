#pragma once
// "Dmx Input": DMX arriving at chosen interfaces fires console actions through
// the trigger rows; the rows are kept in DMX-input profile files (ZDI).
#include "core/ShowLimits.h"

#include "dmxio/DmxInputTriggers.h"
#include "platform/Arr.h"
#include "platform/Timer.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;
class QTableWidget;
class QAction;

class frmDmxInput : public QWidget {
    Q_OBJECT
  public:
    static frmDmxInput& instance();

    // Loads a profile; an empty name asks for one.
    void loadDmxInputProfile(const QString& fileName);
    void saveDmxInputProfile();

    // Handlers.
    void Form_Load();
    void Form_Unload();
    void cmdActivate_Click();
    void tmrDmxInput_Timer();
    void flxgrdScheduleGrid_Click(int row, int col);
    void Combo1_Click(const QString& text);
    void Text1_Change(const QString& text);
    void Text1_Enter();
    void mnuAddEvent_Click();
    void mnuInsertEvent_Click();
    void mnuRemoveEvent_Click();
    void mnuClearAll_Click();

    bool inputRunning() const { return running_; }
    // The grid's rows below the heading.
    std::vector<DmxTriggerRow> rows() const;
    void setRows(const std::vector<DmxTriggerRow>& rows);

    QListWidget* lstDmxDevices;
    QLabel* lblInstuctions;
    QPushButton* cmdActivate;
    QTableWidget* flxgrdScheduleGrid;
    QLineEdit* Text1;
    QComboBox* Combo1;
    QMenuBar* menuBar;
    platform::Timer tmrDmxInput;

    platform::Arr<long> inputFrame{1, showlimits::channelsPerUniverse, 0};
    platform::Arr<long> previousInputFrame{1, showlimits::channelsPerUniverse, 0};

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    frmDmxInput();
    void fillDeviceList();
    void setHeadings(bool patch);
    void switchSelected(bool toInput);
    void openEditor(int row, int col);
    int curRow_ = 0, curCol_ = 0;
    bool running_ = false;
    std::vector<int> switched_;
    QString lastSkipped_;
};
