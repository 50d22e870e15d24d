#pragma once
// The sequence button screen: the page strip along the top, the buttons of
// the open page, the "Master Dimmer" slider and the new-button area. The
// logic is ButtonScreenModel; this window draws its state and hands it the
// operator's mouse and keys.
#include "buttons/ButtonScreenModel.h"
#include "platform/Timer.h"
#include "platform/WidgetLook.h"

#include <QPixmap>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QSlider;
class QFrame;
class QGroupBox;
class QRadioButton;
class QLineEdit;
class QListWidget;
class QToolButton;
namespace services {
class ButtonScreen;
}

class frmSequenceShortcuts : public QWidget {
    Q_OBJECT
  public:
    static frmSequenceShortcuts& instance();
    static bool exists();
    static services::ButtonScreen& service();

    buttons::ButtonScreenModel& model() { return *model_; }
    // The dual layout is in force: the screen stays on the second display in
    // both modes. Only the top bar's layout writes it.
    bool dualViewMode = false;
    // Loads the window's buttons and the page strip once.
    void Form_Load();
    // The operator's own background picture, behind the buttons: the program
    // folder's "background.jpg", else its "background.bmp". When neither is
    // there, or the file is not a picture, the screen stays as it was; false
    // then.
    bool loadBackImage();
    // A background picture of the program folder is shown.
    bool backgroundOverride = false;
    QPixmap backGroundImage;
    // The main look's pictures, stored with the window.
    QPixmap imgPravik, imgPravikOff, imgPravikOn, imgPravikLocked, imgPravikAudioOn, imgPravikLockAndAudio,
        imgPravikOffMulti, imgPravikOnMulti;
    // The faces in use, filled from the look by the top bar's look switch:
    // on by lock and audio state (none, locked, audio, both), multi off, on.
    QPixmap imgOffOriginal, imgOff;
    std::array<QPixmap, 4> imgOn;
    std::array<QPixmap, 2> imgMulti;
    // The face in use for a button's picture; empty until the look is set.
    const QPixmap& faceFor(buttons::Picture picture) const;
    // Rebuilds the page strip; a missing folder of a saved show is made first.
    void loadStrip();
    void drawButtonFace(int index);
    void redrawPage();
    void sldrGrandMaster_Scroll();
    // The button menu's "Adjust Fade In and Fade Out Times".
    void clkAdjustFadeInFadeOut_Click();
    // "Show Embedded Preset Data": the preset events of the button's sequence,
    // beside the button; a sequence without any says so.
    void clkViewPresetData_Click();
    // "Move/Copy Button ": the move/copy dialog, filled and placed by the button.
    void clkMoveShortcutPage_Click();

    // Controls, by the console's names.
    QFrame* frmPages = nullptr;
    // Element 0 "Add New Page", then the pages' buttons (`platform::LookButton`s).
    std::vector<QPushButton*> cmdPages;
    QPushButton* cmdPageLeft = nullptr;
    QPushButton* cmdPageRight = nullptr;
    std::array<QLabel*, buttons::maxButtons + 1> cmdSequence{};
    QSlider* sldrGrandMaster = nullptr;
    QLabel* lblGrandMaster = nullptr;
    // Tap sync: "Global" (0) lets a tempo from the beat detector set every
    // playback's fade time, "Audio Only" (1, the start) only those of
    // playbacks in Audio trigger mode.
    QGroupBox* fraTapSync = nullptr;
    std::array<QRadioButton*, 2> optAll{};
    QLabel* lblNewButton = nullptr;
    QMenu* clkMenu = nullptr;
    QMenu* clkPageMenu = nullptr;
    QLabel* cmdSizeUpDown = nullptr;
    platform::Timer tmrLapse{nullptr};
    bool lapseDark_ = false;
    // The window's height toggle and its layout from the screen's size.
    void cmdSizeUpDown_Click();
    void sizeForm();
    // The prompt to place a new button, and its end.
    void setFlashButton();
    void resetNewButtonArea();
    // After a wing assignment: the button goes to its fader's column.
    void autoAssignPosition(const QString& name);
    // The auto-pilot strip, shown while an auto-pilot is loaded: its members,
    // the wait of the current step in minutes or beats, and Start, Stop or
    // "Save Changes".
    QFrame* frmDmxPilot = nullptr;
    platform::LookButton* cmdTime = nullptr;
    platform::LookButton* cmdBeats = nullptr;
    platform::LookButton* cmdStart = nullptr;
    QLineEdit* txtTime = nullptr;
    QLineEdit* txtBeats = nullptr;
    QWidget* UdTime = nullptr;
    QWidget* UdBeat = nullptr;
    std::array<QToolButton*, 2> UdTimeArrows{}; // up, down
    std::array<QToolButton*, 2> UdBeatArrows{};
    QListWidget* lstSequences = nullptr;
    QLabel* lblInsertPrompt = nullptr;
    QMenu* clkAutoPilotMenu = nullptr;
    void refreshAutoPilotFrame();
    // An up or down click: the box's number moves by one step within its range.
    void UdTime_Click(bool up);
    void UdBeat_Click(bool up);
    QAction* cmdEditButton = nullptr;
    QAction* clkBumpOption = nullptr;
    QAction* clkAssignMidiNote = nullptr;
    platform::Timer buttonTimer{nullptr};

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

  private:
    frmSequenceShortcuts();
    void rebuildStrip();
    void buildAutoPilotFrame();
    void placeAutoPilotFrame();
    void popupButtonMenu(int index);
    int indexOf(QObject* o) const;
    std::unique_ptr<buttons::PlaybackPort> port_;
    std::unique_ptr<buttons::ButtonScreenModel> model_;
    bool loaded_ = false;
    int stripOffset_ = 0;
};
