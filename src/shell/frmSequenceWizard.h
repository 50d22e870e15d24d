#pragma once
// The sequence wizard: nine pages that lead the operator through a new
// sequence on a free playback. Each page shows one instruction and turns the
// palette window to the page the operator picks from; the wizard itself only
// chooses the playback, clears it, lights the fixtures, sets the fade time,
// records the first step, adds a media step and motion fade, and at the end
// hands over to the sequence button properties to save it as a button.
#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;
class QFrame;

namespace shell {

class frmSequenceWizard : public QWidget {
  public:
    static frmSequenceWizard& instance();
    explicit frmSequenceWizard(QWidget* parent = nullptr);

    int wizardPage = 0;
    bool wizardActive = false;

    // Sets the page and shows it, whether the window is on screen or not.
    void recieveStateChange(long theNewState);
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdAddVideoFile_Click();
    void cmdFadeScenes_Click();
    // The slider's change and scroll handlers.
    void HSlider1_Change();
    void HSlider1_Scroll();
    void showWizardPage();
    // Hidden, ended; the next showing starts at page 0.
    void unload();

    static const QString welcomeText;

    QLabel* lblTitle = nullptr;
    QLabel* lblInstuctions = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdAddVideoFile = nullptr;
    QPushButton* cmdFadeScenes = nullptr;
    QLabel* lblMediaFileName = nullptr;
    QSlider* HSlider1 = nullptr;
    QLabel* lblFadeTime = nullptr;
    QLabel* lblBPM = nullptr;
    QFrame* Shape1 = nullptr;
    int fadeScenesColour = 255;

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void ensureLoaded();
    void Form_Load();
    void chooseWizardPlayback();
    void showFadeControls(bool on);
    void setInstruction(const QString& text);
    bool loaded_ = false;
};

} // namespace shell
