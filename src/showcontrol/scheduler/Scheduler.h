#pragma once
// The schedule window: the schedule grid, its clocks and its run buttons
// over the program's schedule runner.
#include <QWidget>

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class QTableWidget;

namespace showcontrol {

class ScheduleRunner;

class Scheduler : public QWidget {
    Q_OBJECT
  public:
    explicit Scheduler(ScheduleRunner& runner, QWidget* parent = nullptr);
    static Scheduler& instance();
    // The window when it has been made; null before.
    static Scheduler* existing();
    // Refills the chooser with the button screen's current page, its first
    // button shown; the button screen calls it on turning a page.
    void listButtonsForCurrentPage();

    QTableWidget* grid() const { return grid_; }
    QLabel* clockLabel(int index) const { return labels_[index]; }
    // "Relative Time:", or "MTC/SMPTE:" while a time-code input drives the clock.
    QLabel* clockCaption() const { return clockCaption_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* stopButton() const { return stop_; }
    QPushButton* pauseButton() const { return pause_; }
    QPushButton* recordButton() const { return record_; }
    // The cell editors: the chooser and the Start picker.
    QComboBox* chooser() const { return chooser_; }
    QDateTimeEdit* startPicker() const { return picker_; }
    // Writes the chooser's item into the cell it was opened on.
    void commitChoice(int index);

    // File menu and Edit menu commands.
    void openSchedule();
    void saveSchedule();
    // A MIDI input as the schedule's clock; the chosen device again drops it.
    void chooseTimeCodeDevice(int index);
    int timeCodeDevice() const { return timeCodeDevice_; }
    // Rewrites the grid and the labels from the runner.
    void refresh();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void cellClicked(int gridRow, int column);
    void cellEdited(int gridRow, int column);
    void layoutGrid();
    void fillChooser(const QStringList& items);
    // Over the cell, `narrower` pixels less wide.
    void placeOverCell(QWidget* editor, int gridRow, int column, int narrower);
    void openEventToExecute(int gridRow);
    void chooseFile(int gridRow, const QString& type);
    // Fills the row's Length from the media file's length once a player knows it.
    void measureMediaLength(int row, const QString& path);
    void pickerChanged();
    void hideEditors();

    ScheduleRunner& runner_;
    QTableWidget* grid_ = nullptr;
    QLabel* labels_[6] = {};
    QLabel* clockCaption_ = nullptr;
    QPushButton *start_ = nullptr, *stop_ = nullptr, *pause_ = nullptr, *back_ = nullptr, *forward_ = nullptr,
                *record_ = nullptr, *file_ = nullptr;
    QComboBox* chooser_ = nullptr;
    QDateTimeEdit* picker_ = nullptr;
    int editRow_ = 0; // the grid row (1 = first data row) and column being edited
    int editColumn_ = -1;
    bool refreshing_ = false;
    bool settingPicker_ = false;
    int timeCodeDevice_ = -1; // the device in use; -1 for none
};

} // namespace showcontrol
