#pragma once
// The monitor-choice dialog: a scaled picture of the desktop with one button
// per display, a prompt, the "Playback Fullscreen" box that the video output
// follows, and OK and Cancel. The result is the chosen display's position in
// the list (from 1), or 0.
#include <QDialog>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class clsMonitors;

class frmMonitor : public QDialog {
    Q_OBJECT
  public:
    explicit frmMonitor(QWidget* parent = nullptr);

    // The list whose displays are shown; set before ShowDialog.
    const clsMonitors* cMonitorClass = nullptr;
    void setOwner(QWidget* owner) { owner_ = owner; }
    void setDialogCaption(const QString& caption) { setWindowTitle(caption); }
    void setPrompt(const QString& prompt);
    int DialogResult() const { return result_; }

    // Lays the dialog out over the list's displays and shows it modally.
    void ShowDialog();
    // The layout alone (the first steps of ShowDialog).
    void layOut();

    QWidget* picDesktop = nullptr;
    std::vector<QPushButton*> cmdMonitor;
    QLabel* lblPrompt = nullptr;
    QCheckBox* chkFullScreen = nullptr;
    QPushButton* cmdAction[2] = {nullptr, nullptr};

    void cmdMonitor_Click(int index);
    void chkFullScreen_Click();
    void cmdAction_Click(int index);

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void reject() override;

  private:
    void paintTheme(QPushButton* b, int colour);
    QWidget* owner_ = nullptr;
    int result_ = 0;
    int selection_ = 0;
};
