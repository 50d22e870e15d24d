#pragma once
// The banner the console's save button lays over the console window while
// several playbacks are visible: save them all as one multi button, or just
// the current playback. A click on its background dismisses it.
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
    explicit frmMultiPlayBackNotice(QWidget* console);
};
