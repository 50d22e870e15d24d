#pragma once
// The step event window: the step events of a sequence in a grid, one row per
// event, to jump the current playback to an event's step, delete events and
// save the changes to the sequence's event file.
#include "playback/engine/StepEvents.h"

#include <QString>
#include <QWidget>
#include <memory>

class QAction;
class QMenuBar;
class QTableWidget;

class frmShowPresetData : public QWidget {
    Q_OBJECT
  public:
    static frmShowPresetData& instance();
    static bool exists();

    // The sequence file whose events are shown (below "Sequences", without
    // extension, until a fill from it makes it the full path); empty when the
    // window shows the current playback's events.
    QString myFilename;
    // The shown events were changed and not saved.
    bool dataChanged = false;
    // The list shown.
    std::shared_ptr<playback::EventStore> events = std::make_shared<playback::EventStore>();

    QMenuBar* menu = nullptr;
    QAction* clkClearDataStep = nullptr;
    QAction* clkClearEventDataAll = nullptr;
    QTableWidget* msfgShowStepProperties = nullptr;

    // Fills the grid from the file (fromSequence) or from the running current
    // playback; true when at least one event was listed.
    bool updateGridData(bool fromSequence);
    void clkClearEventDataAll_Click();
    // A key in the grid: Delete removes the event of the current row.
    void gridKeyDown(int key);
    // A release on the grid moves the current playback to the row's step.
    void gridMouseUp();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    frmShowPresetData();
    void saveEvents();
    int fixtureColumnChars_ = 0;
};
