#pragma once
// The "Advanced FX Tool": the operator's panel for the movement shapes and
// channel effects written into the current playback. It holds the one
// shape engine of the console, its presets, the joystick preview, the
// rotation, size and step-shift buttons and the step range.
#include "effects/FrameChase.h"
#include "effects/ShapeEngine.h"
#include "effects/ShapePresets.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;

namespace effects {

class ShapePreviewArea;

// Two stacked arrow buttons beside a box.
struct Arrows {
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
};

class ShapeGeneratorWin : public QWidget {
    Q_OBJECT
  public:
    static ShapeGeneratorWin& instance();
    static bool exists();
    // The engine lives as long as the program, window or not.
    static ShapeEngine& engine();

    // ---- controls ----
    QMenuBar* menuBar = nullptr;
    QMenu* shapesMenu = nullptr;
    QMenu* preCalShapes = nullptr;
    QMenu* clkFXMenu = nullptr;
    QLineEdit* fromChText = nullptr;
    QLineEdit* toChText = nullptr;
    QLineEdit* Offset2 = nullptr;
    Arrows UpdnStart, UpdnEnd, UpDown1, UpDown2, UpDown3, UpDown4, UpDown5;
    ShapePreviewArea* Frame2 = nullptr;
    QPushButton* RefreshShape = nullptr;
    QLineEdit* Offsettxt = nullptr;
    QLineEdit* RotateTXT = nullptr;
    QLineEdit* RotateYTxt = nullptr;
    QPushButton* Command1 = nullptr;
    QRadioButton* Option2[3] = {}; // Pan, Tilt, Both of the size buttons
    QSlider* ShapeSize = nullptr;
    QPushButton* SmallerBtn = nullptr;
    QPushButton* LargerBtn = nullptr;
    QComboBox* Combo1 = nullptr;
    QLineEdit* ShiftTxt = nullptr;
    QRadioButton* Option1[3] = {}; // Pan, Tilt, Both of the movement shift
    QPushButton* cmdFxCreate = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* ShiftShape = nullptr;
    QPushButton* cmdGenShape = nullptr;
    QComboBox* cmbChannelList = nullptr;
    QComboBox* cmbValue1 = nullptr;
    QComboBox* cmbValue2 = nullptr;
    QSlider* sldrLowValue = nullptr;
    QSlider* sldrHighValue = nullptr;
    QLabel* lblPreview1 = nullptr;
    QLabel* lblPreview2 = nullptr;
    QLabel* pctPreview1 = nullptr;
    QLabel* pctPreview2 = nullptr;
    QPushButton* CmdCreateChase = nullptr;

    bool typingInBox = false;

    // ---- operations ----
    void Form_Load();
    void Form_Activate();
    void activateForm();
    void updateMyStepRange();
    void RefreshShape_Click();
    void Command1_Click();
    void ShiftShape_Click();
    void Command2_Click();
    void shapeSizeReleased();
    void joystickAt(QPoint twips);
    // The shape presets run at once with the dialog's current boxes.
    void makeShape(ShapeKind kind);
    // A shape or FX menu entry: the dialog opens for it.
    void shapeMenuEntry(ShapeKind kind);
    void fxMenuEntry(FxKind kind);
    // The public FX presets.
    void makeFX(FxKind kind, const QString& channelName, int theMax, int theMin, int stepOffset,
                int fixtureOffset);
    void ensureStepsForSelection();
    // The palette window's shape panel: the dialog's two sizes, the step
    // offset and the fixture offset of the next shape.
    void setSize(int x, int y, int stepOffset, int fixtureOffset);
    void loadShapeMenu(bool append);
    void saveShapeMenu();
    // The shared channel list of the stage-selected fixtures.
    void getCHannelsForSelectedFixtures();

    // The colour and channel effects of the window: the FX wave the dialog
    // runs in FX mode and the channel-chase panel's lists.
    void createFX(int sizeX, int sizeY, int mult, int mult1, const QString& channelName);
    void fillValueLists();
    // The panel's "Create Chase": the chase between Value 1 and Value 2.
    void createChannelChase();

    // The transforms' inputs from the boxes.
    void readInputs();

  protected:
    void showEvent(QShowEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    ShapeGeneratorWin();
    void buildMenus();
    void fillCombo1();
    void writeBox(QLineEdit* box, int value);
    bool loaded_ = false;
};

// The console's names for the channels of the show's light classes, each
// once, sorted; with "RGB" and "CMY" when any is named "red" or "cyan".
QStringList channelTypeNames();
// The attribute names every stage-selected fixture has, in the order met.
QStringList channelsCommonTo(const QVector<int>& fixtures);

} // namespace effects
