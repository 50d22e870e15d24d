#pragma once
// The top bar: the strip across the top of the frame with the two software
// modes, the show commands, the fixture-layout view buttons, the blackout
// button and, in Playback Mode, the clock. Buttons show their state by their
// theme colour (a 0x00BBGGRR value, kept in the "themecolor" property).
#include "core/services/AppShell.h"

#include <QWidget>
#include <array>

class QLabel;
class QMenu;
class QAction;
class QPushButton;
namespace services {
class AppShell;
}

class frmTop : public QWidget {
    Q_OBJECT
  public:
    static frmTop& instance();
    static bool exists();
    // Points the software-mode, layout, view and status hooks of the
    // start-up, the user modes, the stage plot and MIDI at the top bar.

    // What the other areas ask of the top bar: the console mode and its status line.
    static services::AppShell& service();

    static constexpr int black = 0x000000;
    static constexpr int darkGrey = 0x404040;
    static constexpr int grey = 0x808080;
    static constexpr int lightGrey = 0xC0C0C0;
    static constexpr int blue = 0xFF0000;
    static constexpr int white = 0xFFFFFF;
    static void setTheme(QPushButton* b, int colour);
    static int theme(const QPushButton* b);

    bool programingMode = false;
    int currentLayerIndex = 0;
    int layerMenuIndex = 0;
    // The show reset's part: no view of the old show is selected or pressed
    // again, and View 1's button is marked, as the stage plot shows it.
    void resetViewSelection();

    QPushButton* cmdPlaybackMode = nullptr;
    QPushButton* cmdProgramingMode = nullptr;
    std::array<QPushButton*, 10> cmdTop{};
    std::array<QPushButton*, 21> cmdLayers{};
    QPushButton* cmdClealAll = nullptr;
    QPushButton* cmdReleasePage = nullptr;
    QPushButton* cmdCreateButtonGroup = nullptr;
    QPushButton* cmdResetPage = nullptr;
    QPushButton* cmdButtonMode = nullptr;
    QPushButton* cmdButtonWizard = nullptr;
    QPushButton* cmdMasterPause = nullptr;
    QPushButton* cmdBlackOut = nullptr;
    QLabel* lblDateTime = nullptr;
    QLabel* lblStatus = nullptr; // the status line in console mode
    QLabel* txtMidiTimeIn = nullptr;

    QMenu* clkPatchMenu = nullptr;
    QMenu* clkHelp = nullptr;
    QMenu* ClkLayerMenu = nullptr;
    QAction* clkDeleteView = nullptr;

    // ---- the bar and its commands ----
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void cmdTop_Click(int index);
    void cmdTop_MouseDown(int index, int button);
    void cmdBlackOut_Click();
    // Pauses every playback, or resumes them when they are paused.
    void cmdMasterPause_Click();
    // The wizard start window of the button screen (a new sequence, multi or
    // auto-pilot button).
    void cmdButtonWizard_Click();
    void showTime();
    void switchWingButton(const QString& name, bool onState);
    void setGroupButtonText(const QString& theText);
    // The status line of console mode, drawn on the bar.
    void printStatus(const QString& text);
    // "Version:2.1.5 || Show Name: <show>" after Load and Save.
    static QString statusAfterLoadOrSave();

    // ---- software modes and the layout over the displays ----
    void cmdPlaybackMode_Click();
    void cmdProgramingMode_Click();
    // Dual view: two displays and [DualView] "Enabled" "True".
    bool getDualMode() const;
    void switchMyDualMode();
    void switchSoftwareMode();
    void placePageTools();
    void hidePageTools();
    void unloadLayers();
    // The save, patch and delete buttons of the bar (the user modes).
    void setSaveControlsEnabled(bool enable);

    // ---- fixture-layout views ----
    // Selecting view button k as a mouse-up with that button (1 left, 2 right).
    void cmdLayers_MouseUp(int index, int button);
    void changeButtonColors(const QString& layerName);
    void refreshCurrentLayer();
    bool switchLayers(const QString& note);
    void stepLayer(bool forward);
    bool currentLayerIsMatrix() const;
    void lightWingViewButton(int note);
    void clkAddView_Click();
    void clkRenameView_Click();
    void clkDeleteView_Click();
    // The fixture menu's "Change Fixture View/Layer": the selected fixtures
    // move to the view of that caption.
    void clkLayerList_Click(const QString& caption);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    frmTop();
    void buildMenus();
    void showBlackoutFace();
    void setModeColours(bool programming);
    int barHeightPx() const;
};
