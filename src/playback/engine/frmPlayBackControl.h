#pragma once
// One playback: a child window of the frame holding the playback's engine
// state, its controls, menus and cue-list grid. Every caller reaches it
// through the frame by its number.
#include "playback/engine/PlaybackEngine.h"

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QRadioButton;
class QSlider;
class QTableView;

namespace playback {
class CueListModel;
}

class frmPlayBackControl : public QWidget, public playback::PlaybackEngine {
    Q_OBJECT
  public:
    // Loads a new playback hidden, not yet numbered.
    explicit frmPlayBackControl(QWidget* parent = nullptr);
    ~frmPlayBackControl() override;

    // The decimal slot index the frame wrote when it made the slot, and the
    // index itself, which the tick reads.
    QString Tag;
    int tagSlot() const { return tagSlot_; }
    void setTag(int slot) {
        Tag = QString::number(slot);
        tagSlot_ = slot;
    }

    // The window's standard members.
    bool Visible() const { return visible_; }
    void setVisible(bool on) override;
    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& theCaption);
    // Unload: the frame's playback count drops, the timer stops, the owned
    // channels go dark (pan and tilt to the centre without tracking) and the
    // dimmer returns to 100; the channels keep their owner.
    void unload();

    // Numbering: restores the playback's section of zlc.ini, then parks the
    // window (1 x 1 at the top) until the operator opens it.
    void setMyPlayBackNumber(int number);

    // Sequence loading comes with the sequence file; the frame's load calls
    // this, which hands the work to the reader that issue installs.
    void loadSeqenceIntoMemory(const QString& fileNameSeq, bool crossFade);
    using SequenceReader = std::function<void(frmPlayBackControl&, const QString&, bool)>;
    static SequenceReader& sequenceReader();

    // Operations the frame's load uses, in their first form: GO starts the
    // playback at step 1 from what the channels show; a fade from the live
    // output with realFade false reaches its step on the next tick.
    void cmdGo_Click();
    void fadeFromCurrent(int& stepToFadeTo, bool realFade, int theCurrentStep);
    // The playback's dimmer with the grand master, and its master fade time
    // (playback::PlaybackOps).
    void setTheSliderValue(int value, bool proportional);
    int getDimmerValue() const { return dimmerSliderValue; }
    void setFadeTimeSliderValue(int value);
    int getFadeTimeSliderValue();
    // Rewrites the main records of the playback's sequence file in place.
    void saveUseSequenceFadetime();

    // The current step on the console's panel (only for the current playback).
    void showFadetimeOnMain();

    // ---- the window ----
    void setPriority(int32_t level);
    // Pops the remote menu up at the pointer.
    void showMenu();
    void chkUseMotionfade_Click();
    // The operator opens the window: a parked window takes its view's size;
    // it is shown and made the active child window.
    void showPlaybackWindow();
    // The window became the active child window: it becomes the current playback.
    void Form_Activate();
    // Views 1..4 (playback::window::View).
    void setViewMode(int view);
    int viewMode() const;
    void applyViewLayout();
    void saveWindowSettings();
    void restoreWindowSettings();
    bool wideView = false, shortView = true;
    bool showPlaybackShortcuts = true;

    // The controls mirror the engine: step, times, trigger, sliders.
    void refreshControls();
    // The progress sliders follow the current step's counters (each tick).
    void showProgress();

    // ---- the cue-list grid ----
    void displaySequenceData();
    void msfgSequenceDetail_Click();
    // Writes a cell of step s's row (the time keypad's value) and stores the
    // current step's row into the current step.
    void setGridCell(int step, int column, const QString& text);
    // Stores the current step's row of the grid into it; step becomes it.
    void updateValuesForRow(int& step);
    playback::CueListModel& cueList() { return *cueList_; }
    // The step of the grid's current row (0 for none).
    int gridCurrentStep() const;

    // ---- handlers ----
    // A drag of a progress slider to position (ticks into its fade or delay).
    void pbFadeIn_Scroll(int position);
    void pbFadeOut_Scroll(int position);
    void pbDelayIn_Scroll(int position);
    void pbDelayOut_Scroll(int position);
    // A value of a progress slider reaches the console's bar of its role.
    void progressChanged(int bar, int value);
    void clkClosePlaybackControl_Click();
    void clkDisplaySequence_Click();
    void clkShowShortcuts_Click();
    void clkView_Click(); // the View menu opens: its loaded-playbacks list

    // ---- controls ----
    QPushButton *cmdGo = nullptr, *cmdPause = nullptr, *cmdClear = nullptr;
    QLabel *lblStep = nullptr, *lblStepNumber = nullptr;
    QFrame *Shape1 = nullptr, *Shape2 = nullptr, *Shape3 = nullptr;
    QPushButton *cmdBack = nullptr, *cmdFoward = nullptr, *cmdRecordScene = nullptr,
                *cmdRecordandAddscene = nullptr;
    std::array<QRadioButton*, 3> optMode{};
    QPushButton* cmdBlackOut = nullptr;
    QLabel *lblCalcBpm = nullptr, *lblBPM = nullptr;
    QCheckBox *ckForceFadeTime = nullptr, *chkUseMotionfade = nullptr;
    QPushButton* cmbBeatSync = nullptr;
    QSlider* sliderDimmer = nullptr;
    QLabel *lblDimmer = nullptr, *lblFollowStatus = nullptr, *lblStatusValue = nullptr;
    QSlider *pbFadeIn = nullptr, *pbFadeOut = nullptr, *pbDelayIn = nullptr, *pbDelayOut = nullptr;
    std::array<QLabel*, 4> lblFadeDelay{};
    QSlider* vsliderFadeTime = nullptr;
    QLabel* lblMasterFadetime = nullptr;
    QLineEdit* txtSceneName = nullptr;
    QFrame* frmShorstcuts = nullptr;
    QTableView* msfgSequenceDetail = nullptr;

    // ---- menus ----
    QMenu *clkMenu = nullptr, *clkRemoteMenu = nullptr, *clkEditMain = nullptr, *clkView = nullptr,
          *clkPlaybackPriority = nullptr, *clkshowPlaybacks = nullptr;
    // The pop-up a right click on the background opens: View, Playback
    // Priority and "Add New Playback Control".
    QMenu* clkWindowMenu = nullptr;
    QAction *clkLoadSeqence = nullptr, *clkStartnewSequence = nullptr, *clkSaveChangesToSequence = nullptr,
            *clkNamePlayback = nullptr, *clkClosePlaybackControl = nullptr, *clkExitProgram = nullptr;
    QAction *clkRemoteLoadSeq = nullptr, *clkPlay = nullptr, *clkStop = nullptr;
    QAction *clkCopyScene = nullptr, *clkPasteScene = nullptr, *clkInsertScene = nullptr,
            *clkInsertSceneAfter = nullptr, *clkDeleteScene = nullptr;
    QAction *clkShowMain = nullptr, *clkAutoArrange1 = nullptr, *clkAutoArrange2 = nullptr,
            *clkShowShortcuts = nullptr, *clkDisplaySequence = nullptr, *clkDefaultView = nullptr,
            *clkCompactView = nullptr, *clkMicroViewMode = nullptr;
    QAction* clkReleaseChannels = nullptr;
    // Priority entries by level (index 1..10).
    std::array<QAction*, 11> priorityEntry{};
    QAction* clkAddPlaybackControl = nullptr;
    std::vector<QAction*> mlstPlayback; // the loaded-playbacks list, entry i at [i - 1]
    // Pops a menu up at the pointer (empty: the menu's own pop-up). Tests replace it.
    static inline std::function<void(QMenu*)> popupMenu;

    // Number of the slot's window wrapper in the frame's document area.
    QMdiSubWindow* subWindow() const { return sub_; }
    void setSubWindow(QMdiSubWindow* sub) { sub_ = sub; }

    // Called when the window unloads (the frame lowers its count).
    std::function<void(frmPlayBackControl*)> onUnload;

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void buildControls();
    void buildMenus();
    void dragFade(bool up, int value);
    void setWindowSize(int widthTwips, int heightTwips);
    void setBackColour(int colour);
    bool visible_ = false;
    // The sliders' maxima and values as last shown (fade in, fade out, delay
    // in, delay out), so an unchanged tick leaves the widgets alone.
    std::array<int32_t, 8> lastProgress_{};
    bool progressShown_ = false;
    bool unloaded_ = false;
    bool parked_ = true;
    bool refreshing_ = false;
    QMdiSubWindow* sub_ = nullptr;
    playback::CueListModel* cueList_ = nullptr;
    int tagSlot_ = 0;
};
