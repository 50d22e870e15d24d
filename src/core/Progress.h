#pragma once
// The small window long operations show while they work; the caller sets
// the bar and closes the window.
#include <QWidget>

class QLabel;
class QProgressBar;

class Progress : public QWidget {
    Q_OBJECT
  public:
    static Progress& instance();
    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

  private:
    Progress();
};
