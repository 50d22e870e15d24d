#pragma once
// The schedule window: the schedule grid, its clocks and its run buttons
// over the program's schedule runner.
#include <QWidget>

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

    QTableWidget* grid() const { return grid_; }
    QLabel* clockLabel(int index) const { return labels_[index]; }
    QPushButton* startButton() const { return start_; }
    QPushButton* stopButton() const { return stop_; }
    QPushButton* pauseButton() const { return pause_; }
    QPushButton* recordButton() const { return record_; }

    // File menu and Edit menu commands.
    void openSchedule();
    void saveSchedule();
    // A MIDI input as the schedule's clock; the chosen device again drops it.
    void chooseTimeCodeDevice(int index);
    int timeCodeDevice() const { return timeCodeDevice_; }
    // Rewrites the grid and the labels from the runner.
    void refresh();

  protected:
    void resizeEvent(QResizeEvent*) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void cellClicked(int gridRow, int column);
    void cellEdited(int gridRow, int column);
    void layoutGrid();

    ScheduleRunner& runner_;
    QTableWidget* grid_ = nullptr;
    QLabel* labels_[6] = {};
    QPushButton *start_ = nullptr, *stop_ = nullptr, *pause_ = nullptr, *back_ = nullptr, *forward_ = nullptr,
                *record_ = nullptr, *file_ = nullptr;
    bool refreshing_ = false;
    int timeCodeDevice_ = -1; // the device in use; -1 for none
};

} // namespace showcontrol
