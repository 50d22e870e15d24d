#pragma once
// The banner the console's save button lays over the console window while
// several playbacks are visible: save them all as one multi button, or just
// the current playback. A click on its background dismisses it.
#include "core/clsSizeFormControls.h"

#include <QWidget>

class QPushButton;

class frmMultiPlayBackNotice : public QWidget {
    Q_OBJECT
  public:
    // A fresh banner over the console window.
    static frmMultiPlayBackNotice& showOverConsole();
    // The banner on show, if any.
    static frmMultiPlayBackNotice* current();
    void cmdMultiGo_Click();
    void cmdCurrentPlaybackGo_Click();
    QPushButton* cmdMultiGo = nullptr;
    QPushButton* cmdCurrentPlaybackGo = nullptr;

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    // The banner as designed; it takes the console window's size when shown.
    static constexpr int designWidth = 960;
    static constexpr int designHeight = 240;
    clsSizeFormControls sizer_;
    explicit frmMultiPlayBackNotice(QWidget* console);
};
