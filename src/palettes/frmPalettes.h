#pragma once
// The palette window ("Control Palette"): sixteen page tabs over one page
// area. The attribute and user pages show a button per preset file that fits
// the stage selection; a press applies the preset and records it in the
// current playback, a right press opens the preset menu. The group, shape,
// RGB-effect, fader and joystick pages are filled into their own page slots.
#include "core/services/PaletteWindow.h"
#include "palettes/EncoderWheels.h"
#include "palettes/PresetPage.h"
#include "palettes/WingDecoder.h"
#include "platform/clsScrolling.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QMenu;
class QPushButton;
class QScrollBar;
class QStackedWidget;
class QLabel;
class QSlider;
class QSpinBox;

namespace palettes {

class PresetButtonWidget;
class JoystickPanel;
class EncoderWheelRow;
class ShapePanel;
class PaletteGroupsPage;
class PaletteShapePage;
class PaletteRgbEffectPage;
class PaletteFaderPage;

class frmPalettes : public QWidget {
  public:
    static frmPalettes& instance();
    static bool exists();
    // Registered once by installAllSeams().
    static services::PaletteWindow& service();

    // ---- state ----
    QString paletteCurrentlyActive;
    QString menuTabButtonName;
    bool liveMode = false;
    QString pressedPresetFile;
    int pressedButtonIndex = 0;
    int movingButtonIndex = 0;

    // ---- frame ----
    static constexpr int tabCount = 16;
    // Control names in tab order ("cmdColor" ... "cmdMisc4").
    static const std::array<const char*, tabCount>& tabNames();
    QPushButton* tab(const QString& name) const;
    // The tab whose theme colour marks the page shown; nullptr for none.
    QPushButton* activeTab() const;
    static int themeColor(const QPushButton* b);
    static void setThemeColor(QPushButton* b, int colour);
    QPushButton* Init = nullptr;
    // The page area's bars: the window's controls move with them.
    QScrollBar* VScroll1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    std::unique_ptr<platform::clsScrolling> pageScroller;
    // Measures the window's controls again and places the bars.
    void remeasurePage(int lessAmount);
    QPushButton* release = nullptr;
    QPushButton* btnReleaseToInit = nullptr;
    QPushButton* LampOn = nullptr;
    QPushButton* LampOff = nullptr;
    // The bottom row: Init opens the selected fixtures on the current
    // playback; Release sends their channels back to rest (any button but
    // the left one then opens them again, centred); UNDO takes back the
    // current playback's newest change; the lamp commands apply the lamp
    // ranges, Lamp Off only after the operator confirms.
    void Init_Click();
    void release_MouseDown(int button);
    void btnReleaseToInit_Click();
    void LampOn_Click();
    void LampOff_Click();
    void showUndoDepth(int depth);
    // Where the Groups, m-fx, rgb-fx, Faders and Joystick Shape pages go, by
    // page name; empty containers until their pages are built into them.
    QWidget* pageSlot(const QString& pageName) const;
    PaletteGroupsPage* groupsPage() const { return groupsPage_; }
    PaletteShapePage* shapePage() const { return shapePage_; }
    PaletteRgbEffectPage* rgbPage() const { return rgbPage_; }
    PaletteFaderPage* faderPage() const { return faderPage_; }
    // The page area's current content (the preset page or a slot).
    QWidget* currentPage() const;
    // The page area's width in twips (what the rows fill).
    int pageWidthTwips() const;

    // Under the top bar at the screen's left, half the screen high and a
    // little under half wide.
    void dock();
    void applyThemeToTypeButtons();
    void layoutTypeButtons();
    void readTabCaptions();
    void refreshButtons();
    // Re-docks under the top bar and lays the bottom rows out again after the
    // top bar changed the window's height for the one- or two-screen layout.
    void changeTODualView();
    void setLiveMode(bool mode) { liveMode = mode; }
    // The names of the video input devices (ten at most), each under its own
    // name; a second device of the same name is listed once.
    QStringList videoInputCollection;
    void enumerateInputDevices();
    // Taking the focus clears the programming banner, unless the Groups page
    // is shown.
    void dismissProgramWarning();
    // The window's place is kept for the next start, unless it stands parked
    // off the screen (top and left both 45000 twips).
    void Form_Unload();

    // ---- pages ----
    void cmdColor_Click();
    // Other windows show the Color page in the middle of their own commands
    // (a patch, a removal, a new show): a missing folder leaves it empty
    // there instead of asking; pressing the tab asks.
    void showColourPageQuietly();
    void cmdGobo_Click();
    void cmdShutter_Click();
    void cmdBeam_Click();
    void cmdFunction_Click();
    void cmdRotation_Click();
    void cmdSpeed_Click();
    void cmdPosition_Click();
    void cmdGroups_Click();
    void cmdMovements_Click();
    void cmdRGB_Click();
    void cmdUser_Click();
    void cmdMisc1_Click();
    void cmdMisc2_Click();
    void cmdMisc3_Click();
    void cmdMisc4_Click();

    // The Joystick Shape page's square frame: the largest multiple of 256 not
    // above the window's width, less the two size sliders; a window too low
    // for that takes its height less 2048 instead (twips).
    static int joystickFrameSide(double windowWidth, double windowHeight, double sliderHeight);
    void layoutJoystickPage();
    // The shapes' speed (0-100) in the effect frame that no page shows; the
    // sequence wizard's fade sets it on the shape page. Its scroll does nothing.
    QSlider* sldrSpeed = nullptr;
    void sldrSpeed_Scroll() {}

    // ---- preset page ----
    void buildPresetPage();
    void updateCurrentActivePalettePreset();
    // Buttons of the page; 0 is the create button.
    int presetButtonCount() const { return int(buttons_.size()); }
    PresetButtonWidget* presetButton(int index) const;
    // The level adjuster under a pressed preset: an offset spinner and a
    // level slider over the preset's range on the selected fixtures; each
    // change applies the preset again at that level. False (hidden) on the
    // Position page and for a range narrower than 1.
    bool showPresetAdjuster(int index);
    void stepPresetOffset(int value);
    void showAdjusterPercent();
    // The level slider takes the live level of the named channel on the
    // first selected fixture that has it.
    void setAdjusterToChannelValue(const QString& channelName);
    // With a control wing attached, the first sixteen shown presets carry the
    // numbers 1-16 under their frames and light the wing's preset keys 0-15;
    // later ones are numbered without a key.
    void drawPresetCaptions();
    // The wing's number printed under a preset's frame (0 for none).
    int wingNumberOf(int index) const;
    QSpinBox* udOffset = nullptr;
    QSlider* vsldrAdjust = nullptr;
    QLabel* lblPercentage = nullptr;
    QLabel* lblPropertyName = nullptr;
    void pressPresetLabel(int index, int button, int shift);
    void pressPresetPicture(int index, int button, int shift);
    // A media page preset whose representation names a file of the show's
    // video folder puts that file on the output's top layer, at the grand
    // master's level, and has its thumbnail made when there is none.
    bool startVideoPreset(const QString& representation);
    // A media page button whose file has a thumbnail shows it; one without
    // has it made.
    void showVideoThumbnail(PresetButtonWidget& button);
    void releasePreset(int index, int button);
    // The spinner's arrows apply the pressed preset at the spinner's value.
    void stepPresetOffsetDown(int index);
    void stepPresetOffsetUp(int index);
    void setPresetButtonsEnabled(bool enabled);
    // A move under way follows the pointer (page coordinates in twips); a
    // left press ends it and stores the place.
    void dragPresetButton(double xTwips, double yTwips);
    // A right press offers the show's groups; a left one below 0.8 of the
    // window's height the fixture list (neither on Misc4).
    void pageMouseDown(int button, double xTwips, double yTwips);
    QMenu* fixtureListMenu() const { return fixtureListMenu_; }
    void rebuildFixtureMenu();
    // Entry 0 clears the selection; entry i selects fixture i alone.
    void clkFixture(int index);

    // ---- menus ----
    QMenu* presetMenu() const { return presetMenu_; }
    QMenu* tabMenu() const { return tabMenu_; }
    QMenu* rgbMenu() const { return rgbMenu_; }
    QMenu* groupsMenu() const { return groupsMenu_; }
    QMenu* shapesMenu() const { return shapesMenu_; }
    // The Groups menu acts on the group whose label was pressed; the Shapes
    // menu on the pressed shape's file.
    void clkDeleteGroup();
    void clkRenameGroup();
    void clkCreateGroupFromSelectedFixtures();
    void clkDeleteShapeShortcut();
    void clkAddPreset();
    void clkDeletePreset();
    void clkPresetCurrentLook();
    void clkChangePresetrepresetation();
    void clkCreateButtonFromPreset();
    void clkMovePresetPosition();
    void clkResetPresetPositions();
    void clkRegenPresets();
    // The RGB page's menu; the page's create button runs clkEditRGBProfile
    // with no profile pressed.
    void clkDeleteRGBProfile();
    void clkEditRGBProfile();
    void clkShowRGBEditor();
    void createPalletes(const QString& theArg);
    void clkRenameTab();
    // Right press on a user tab.
    void tabMouseDown(const QString& tabName, int button);

    // ---- live controls (frmPalettesLive.cpp) ----
    JoystickPanel* joystick() const { return joystick_; }
    ShapePanel* shapePanel() const { return shapePanel_; }
    EncoderWheels& wheels() { return wheels_; }
    EncoderWheelRow* wheelRow() const { return wheelRow_; }
    WingDecoder& wing() { return *wing_; }
    // The page key (16 .. 31) of the tab shown; 0 for none.
    int shownPageKey() const;
    void setWheelAttributesForPalette();
    void setWheelValuesFromValuemem();
    void showEncoderWheels(bool show);
    void refreshwheels();
    // On the media tab only: a wheel's level set without drawing or applying it.
    void setWheelTags(int theIndex, long theValue);
    // The preset range slider let go: it and its labels hide.
    void releaseAdjustSlider();
    void loadAllSelectedFixturePositions(bool loadTheIcons);
    // The point the pointer last moved over (a wheel's or slider's left + 1,
    // top + 1, window pixels); a mouse-wheel turn steps what lies there.
    QPoint localPoint;
    void mouseWheel(int mouseKeys, int rotation);
    bool isPointInControl(const QWidget* control, QPoint point) const;
    // The highest-numbered selected fixture; 0 for none.
    int lastSelectedFixture() const;
    // A movement macro's fixture marker in the shape panel's display.
    void positionFixtureMFX(int pan, int tilt, int fixture);
    int colorPickerMode = 0;
    // In the colour picture: the last pick's marker and the white-and-amber switch.
    QLabel* Shape1 = nullptr;
    QCheckBox* chkAdustWhite = nullptr;
    void changeColorMode();
    // Applies the colour under a point of the colour picture as a colour preset.
    void CheckColor(double x, double y);
    void chooseColourInDialog();
    // The selected fixtures' channels back to rest in the output (pan and
    // tilt 128, the rest 0), out of any chase and owned by no playback;
    // channels held in spotlight stay.
    void releaseSelectedChannels();
    // The Faders page's colour faders of RGB classes show their fixture's
    // mixed colour; false when no fader belongs to such a class.
    bool updateColorMixerChannels();
    bool recieveMidiNote(const QString& channel, const QString& note, const QString& velocity);

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    frmPalettes();
    void buildLiveControls();
    void layoutLiveControls();
    // The Groups, m-fx, rgb-fx and Faders pages in their slots, and what a
    // press on a shape or an RGB button starts.
    void buildHostedPages();
    // A left press on a shape: its offset spinner, the playback's alias, the
    // shape itself and the wizard moved on.
    void pressShape(int index, bool append, bool onPicture);
    void activateShapePreset(int index, bool append);
    void activateRgbEffectPreset(int index, bool onPicture);
    QString pressedRgbProfile() const;
    // Every page show ends here: the wheels and the wing's lights follow the page.
    void afterPageShown();
    void showPresetCategory(const QString& tabName, const QString& page, const QString& category);
    // showPresetCategory without the wheels' update that ends it.
    void showPresetPage(const QString& tabName, const QString& page, const QString& category);
    void showSlot(const QString& tabName, const QString& page, const QString& category);
    // The page tab marked, every other grey; the old page's buttons stay.
    void markTab(const QString& tabName);
    bool onPage(const QString& tabName) const;
    void clearPalettePage();
    void layoutColorStrip();
    void popUp(QMenu* menu);

    std::array<QPushButton*, tabCount> tabs_{};
    QStackedWidget* pages_ = nullptr;
    QWidget* canvas_ = nullptr;
    QLabel* pctColorPalette_ = nullptr;
    QPushButton* btnChangeColorMode_ = nullptr;
    std::vector<std::pair<QString, QWidget*>> slots_;
    std::vector<PresetButtonWidget*> buttons_;
    QString listFolder_;
    QMenu* presetMenu_ = nullptr;
    QMenu* tabMenu_ = nullptr;
    QMenu* rgbMenu_ = nullptr;
    QMenu* groupsMenu_ = nullptr;
    QMenu* fixtureListMenu_ = nullptr;
    QMenu* shapesMenu_ = nullptr;
    bool building_ = false;
    bool docked_ = false;
    bool quiet_ = false;
    JoystickPanel* joystick_ = nullptr;
    ShapePanel* shapePanel_ = nullptr;
    EncoderWheels wheels_;
    EncoderWheelRow* wheelRow_ = nullptr;
    std::unique_ptr<WingControls> wingControls_;
    std::unique_ptr<WingDecoder> wing_;
    PaletteGroupsPage* groupsPage_ = nullptr;
    PaletteShapePage* shapePage_ = nullptr;
    PaletteRgbEffectPage* rgbPage_ = nullptr;
    PaletteFaderPage* faderPage_ = nullptr;
};

// One preset button: its face (colour block, picture or text) in a frame
// whose colour tells pressed, recorded in this step or normal.
class PresetButtonWidget : public QWidget {
  public:
    PresetButtonWidget(frmPalettes& owner, int index, QWidget* parent);
    int index() const { return index_; }
    page::PresetButton data;
    page::Face face;
    int frameColour = 0x808080;
    int frameWidth = 3;
    // Printed under the face on the pages that show the channel.
    QString caption;
    // Page place of the face in twips.
    void placeAt(int leftTwips, int topTwips);
    int leftTwips() const { return left_; }
    int topTwips() const { return top_; }
    bool showsPicture() const { return face.kind == page::Face::image && !face.picture.isEmpty(); }

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    frmPalettes& owner_;
    int index_;
    int left_ = 0, top_ = 0;
};

} // namespace palettes
