#pragma once
// The banner laid along the top of the stage plot while the operator
// programs over a running playback: what they set mixes with what plays.
// It goes when it is unloaded (a click on it, CLEAR ALL, the palette window
// taking the focus) and by itself once no playback runs any more.
#include "platform/Timer.h"

#include <QWidget>

class QLabel;

class frmProgramWarning : public QWidget {
    Q_OBJECT
  public:
    // Shows the banner, naming the current playback, when the console is in
    // Programming Mode and a playback runs; otherwise nothing. The banner
    // on show, or null.
    static frmProgramWarning* showForRunningPlayback();
    static frmProgramWarning* current();
    static void unload();
    ~frmProgramWarning() override;
    QLabel* lblWarning = nullptr;

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    explicit frmProgramWarning(QWidget* parent);
    void place();
    platform::Timer watch_{nullptr};
};
