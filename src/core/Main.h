#pragma once
// The console window: its controls, menus, start-up, shutdown and show
// commands. Its operations on the global show state are MainState's, which
// it inherits, so they are called as Main's too.
#include "core/MainState.h"

#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QtGlobal>

#include "core/clsSizeFormControls.h"
#include <array>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSlider;
class QToolButton;

class Main : public QWidget, public MainState {
    Q_OBJECT
  public:
    // ---- the console window ----
    // Created on first use and kept until the program ends.
    static Main& instance();
    static bool exists();

    // Public members other windows read and write.
    QString userMode;
    QString passWord; // the password's hash record
    bool oneConsole = false;
    qint16 currentfixture = 1;
    qint16 shiftButton = 0;
    bool mouseDownOnFade = false;
    bool playBackManagerVisible = false;
    QString matrixToDelete;
    // Captions of the visible playbacks, keyed by playback number, in registry order.
    std::vector<std::pair<QString, QString>> loadedPlaybacks;

    // Start-up (the window's load) and shutdown.
    void Form_Load();
    void startArtNet();
    void stopArtnet();
    void closeProgram(bool click, const QString& startNew);
    bool confirmClose();
    void confirmAndQuit();
    void storeConsolePosition();
    void Form_QueryUnload();
    // The shutdown asked for from outside (a system shutdown, Ctrl+C, a
    // service manager's stop): closeProgram's steps without its questions.
    // Unsaved show and sequence changes go into the show's backup folder
    // under names that say so (keepUnsavedChanges), never over their own
    // files; the running buttons' states stay for the next start.
    void closeProgramOnSignal(const QString& signalName);
    // The files written, each named in app.log.
    QStringList keepUnsavedChanges();
    // SIGTERM, SIGINT and SIGHUP run closeProgramOnSignal (main() turns it on).
    // While startingUp, a request instead answers every question of the
    // start-up as left unanswered (the one on screen too), so that the
    // start-up ends and main() can run the shutdown.
    static void catchTerminationSignals(bool on);
    static inline bool startingUp = false;
    void Form_Terminate() {}
    void Programmende_Click() {}

    // Show load, save and the show commands.
    bool loadConfiguration(const QString& file, int action);
    void clear(long fromHowMany, long toHowMany, bool reDimMe);
    void showLoadStatus(const QString& text);
    void saveConfiguration(bool askForOverwrite, bool askForFilename, bool renaming);
    void backUpConfiguration(bool silent);
    void resaveShow(const QString& newShowName);
    void LOADCONFIG_Click();
    void loadTheConfiguration(bool askForFile, const QString& filePath);
    void updateSequenceDetails(const QString& text);
    // The playback panel: what the current playback shows on the console.
    void setAllPlaybacksCaption(const QString& caption);
    void setProgressValue(int bar, int value); // pBar(bar)
    void setProgressMax(int bar, int maximum);
    void setStepNumber(const QString& text, int colour);
    void setPauseColour(int colour);
    void updateLoadedPlaybackCollection();

    // User modes.
    void disableSaveMenu(bool enable);
    void applyUserMode();
    // The current playback's step grid shows its steps again.
    void useseqfadecheck_Click();
    // The Preferences' change of mode and password (each asks for the password).
    bool changeUserMode(const QString& newMode);
    bool changePassword();

    // Window-level handlers.
    void Form_OLEDragDrop(const QStringList& files);
    void Form_KeyDown(int keyCode, int shift);
    void Form_KeyUp(int keyCode, int shift);
    void Form_MouseDown(int button, int shift);
    void Form_MouseUp(int button, int shift);
    void Form_LostFocus();
    void Form_Deactivate();
    void Form_Resize();
    void placeBlackoutLabel();
    void showShortcutsWindow();
    void Stepdisplay() {}

    // The group menu "Groups": entry 0 "Deselect All Groups ", entry i the
    // group of slot i (entries may have gaps).
    void loadsyncmem();
    void checkGroupSelected(int index);
    void selectgroup_Click(int index);
    void deleteAGroup(int index);
    // Asks for a new name; an empty answer keeps the old one.
    void renameAGroup(int index);
    // Selects the fixtures of a list sent from outside ("2,5,9", numbered
    // from 1); entries that name no fixture of the show are skipped.
    void selectFixtures(const QString& theFixtures);
    // Caption of entry i, added when missing; an empty caption removes it.
    void setGroupMenuEntry(int index, const QString& caption);
    QAction* selectgroup(int index) const;
    // The fixture menu over the stage plot: a matrix pixel offers "Remove
    // This MATRIX" instead of "Remove Currently Selected Fixture(s)".
    void popupFixtureMenu(bool matrixPixel);
    void popupGroupMenu();
    // Window openers of the toolbar and the menus.
    void showFixtureListWindow();
    void clkPatchList_Click();
    // The submaster panel, on top and remembered as open.
    void showSubmasterPanel();
    // The Master label: the grand master window, on top.
    void showGrandMasterWindow();
    void clkViewDmxOutWindow_Click();
    void dmxChannelConfigurationClick_Click();
    // The hidden toolbar's dispatch; buttons are counted from 1.
    // The hidden toolbar's buttons, numbered from 1 in the order of Toolbar1.
    void Toolbar1_ButtonClick(int button);
    // The console's own sub-window is the frame's active one.
    bool isActiveFrameWindow() const;

    // Points the stage plot's calls into the console window (user mode,
    // group menu, fixture menu, shift button) at this window.
    static void installSeams();
    // Pops a menu up at the mouse and returns when it has closed. Tests
    // replace it.
    static inline std::function<void(QMenu*)> popupMenu;

    // The program's end. Tests replace it; the default quits the event loop
    // (or, before it runs, tells main() not to start it).
    static inline std::function<void(int)> endProgram;
    static inline bool programEnded = false;
    static void endTheProgram(int code);
    // Refuses a second running instance: a lock file in the program folder.
    // When the lock fails because the folder cannot be written (full disk,
    // read-only), *problem gets the system's reason; it stays empty when
    // another running console holds the lock.
    static bool acquireInstanceLock(QString* problem = nullptr);
    static void releaseInstanceLock();

    // Controls of the panel (their design places in twips are in Main.cpp).
    std::array<QPushButton*, 3> cmdCreateNew{};
    QLabel* lblBlackout = nullptr;
    QToolButton* cmdOveride = nullptr;
    QLabel* lblPlayback = nullptr;
    QPushButton* cmdAllPlaybacks = nullptr;
    QLabel* lblMaster = nullptr;
    QAction* clkSubmasters = nullptr;
    QLineEdit* txtSequenceDetails = nullptr;
    QToolButton* cmdSceneList = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdShowProperties = nullptr;
    QPushButton* cmdAutoFollow = nullptr;
    QPushButton* cmdSaveMulti = nullptr;
    QPushButton* cmdUpdateCurrentSequence = nullptr;
    QPushButton* cmdSaveChanges = nullptr;
    QPushButton* BTON = nullptr;
    QPushButton* cmdPause = nullptr;
    QPushButton* BT_OFf = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* stepNumber = nullptr;
    QPushButton* cmdReverse = nullptr;
    QPushButton* StepPrevious = nullptr;
    QPushButton* StepFoward = nullptr;
    QPushButton* bt_store = nullptr;
    QPushButton* cmdRecordAndAddScene = nullptr;
    std::array<QLineEdit*, 6> txtfadeTime{};
    // What box `box` of txtfadeTime shows when the console starts. A load
    // keeps what the boxes show: they are the operator's times for the next
    // step, not the show's.
    static QString fadeTimeStartText(int box);
    std::array<QProgressBar*, 5> pBar{};
    std::array<QLabel*, 6> fadeLabels{};
    QSlider* sldrFadetime = nullptr;
    QLabel* lblSpeed = nullptr;
    QCheckBox* chkUseFadetime = nullptr;
    QCheckBox* chkFade = nullptr;
    QSlider* sldrDimmer = nullptr;
    QLabel* lblPlaybackDimmer = nullptr;
    QPushButton* cmdBPM = nullptr;
    QPushButton* cmdBlackout = nullptr;
    QPushButton* cmdBlind = nullptr;
    QLabel* imgCamera = nullptr;
    // Hidden menus that other windows open as pop-ups.
    QMenu* File = nullptr;
    QMenu* edit = nullptr;
    QMenu* Prefrences = nullptr;
    QMenu* groupselect = nullptr;
    QMenu* editfixture = nullptr;
    QMenu* clkLayerList = nullptr; // "Change Fixture View/Layer", one entry per view
    QMenu* Prefs = nullptr;
    QMenu* AboutAll = nullptr;
    QMenu* setdmxpilotvalues = nullptr;
    QAction* ClkDeleteMatrix = nullptr;
    QAction* removefixture = nullptr;
    QAction* STOREall = nullptr;
    QAction* LOADCONFIG = nullptr;
    QAction* clkPatchList = nullptr;
    QAction* clkViewDmxOutWindow = nullptr;
    QAction* dmxChannelConfigurationClick = nullptr;
    QAction* clkeditFixtureproperties = nullptr;
    QAction* clkEditFixtureDefinition = nullptr;
    QAction* clkViewStrobeSettings = nullptr;
    QAction* clkChangeTextBackColor = nullptr;
    QStringList Toolbar1; // the hidden toolbar's button texts, in order

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    Main();
    void buildControls();
    void buildMenus();
    clsSizeFormControls sizer_;            // the controls tagged "Size" follow the window's size
    std::map<int, QAction*> groupEntries_; // selectgroup(1..256)
    void addGroupEntry(int index, const QString& caption);
};
