#pragma once
// The top bar: the strip across the top of the frame with the two software
// modes and the command buttons whose windows the console has. Programming
// Mode shows the stage plot, Playback Mode hides it; "Tools" pops up the
// console window's "Advanced" menu.
#include <QWidget>
#include <array>

class QPushButton;
namespace services {
class AppShell;
}

class frmTop : public QWidget {
    Q_OBJECT
  public:
    static frmTop& instance();
    // Points the software-mode and layout hooks of the start-up, the user
    // modes and the stage plot at the top bar.
    static void installSeams();
    // The top bar's service, registered by installAllSeams().
    static services::AppShell& service();

    bool programingMode = false;

    QPushButton* cmdPlaybackMode = nullptr;
    QPushButton* cmdProgramingMode = nullptr;
    // Only the buttons whose commands the console has: 0 "Close Program",
    // 1 "Tools".
    std::array<QPushButton*, 10> cmdTop{};

    void Form_Load();
    void cmdPlaybackMode_Click();
    void cmdProgramingMode_Click();
    void cmdTop_Click(int index);
    // Dual view: two displays and [DualView] "Enabled".
    bool getDualMode() const;
    // One display: the stage plot takes half the screen's height under the
    // top bar and the console window sits under the stage plot.
    void switchMyDualMode();
    // The save, patch and delete buttons of the bar (the user modes).
    void setSaveControlsEnabled(bool enable);

  private:
    frmTop();
    void setModeColours(bool programming);
};
