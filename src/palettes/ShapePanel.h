#pragma once
// The joystick page's shape panel: the shape list and the pictures of the
// first five shapes, the total steps, rotation, step shift and fixture offset
// boxes with their up-downs, Apply Offset and Apply Rotation, the pan and
// tilt size sliders (placed along the joystick area) and the centre button.
// Choosing a shape builds it on the selected fixtures with the shape engine,
// records it as a "shapes" event of the current playback and starts the
// chase; the boxes and sliders tune the running shape. The hidden effect
// frame holds the shape display, where a movement macro shows where each
// fixture of its shape is.
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <map>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class UpDown;

namespace playback {
class clsEvent;
}

namespace palettes {

class ShapePanel : public QWidget {
  public:
    explicit ShapePanel(QWidget* parent = nullptr);
    // The ten shapes in the list's order.
    static const QStringList& shapeNames();
    // The name of a shape number (1 .. 10, clamped and written back).
    static QString shapeNameForNumber(long& number);
    // Exactly the fixtures of a comma-separated number list become the
    // selection; empty fields, texts and fixtures without an icon select none.
    static void selectFixturesFromList(const QString& list);

    QPushButton* lstPrecaluculatedShapes = nullptr;
    std::array<QPushButton*, 5> imgShape{};
    QPushButton* imgShapeNone = nullptr;
    QSlider* sizeX = nullptr;
    QSlider* sizeY = nullptr;
    QLineEdit* txtTotalSteps = nullptr;
    QLineEdit* txtRotation = nullptr;
    QLineEdit* txtStepShift = nullptr;
    QLineEdit* txtFixtureOffset = nullptr;
    UpDown* udTotalSteps = nullptr;
    UpDown* UpDown1 = nullptr;
    UpDown* udStepShift = nullptr;
    UpDown* udFixtureOffset = nullptr;
    QPushButton* lstApplyOffset = nullptr;
    QPushButton* lstApplyRotation = nullptr;
    QPushButton* lstCenter = nullptr;
    // The hidden effect frame and its shape display with one marker per
    // fixture a movement macro places.
    QWidget* frmNewFX = nullptr;
    QWidget* frmShapeDisplay = nullptr;
    std::map<int, QLabel*> fixturePosition;

    long shapeCenterX = 0, shapeCenterY = 0;
    long editStep = 0;
    bool loadingShapePreset = false;

    // The chosen-item handling of the list (and of the pictures).
    void chooseShape(const QString& name);
    // The wing's shape back (-1) and forward (+1).
    void stepShape(int delta);
    void buildShapeFromPanel(bool fromPreset);
    // Drops the recorded Position events (only those of the current step)
    // once a centre was moved, so the shape's centre is not fought by them.
    void removePositionEvents(bool currentStepOnly);
    // A stored shape event into the panel; with positions (whose centres the
    // caller has already handed to the shape engine) the shape is rebuilt on
    // the event's fixtures.
    void loadShapeDataFromPreset(const playback::clsEvent& event, bool withPositions);
    QString currentShape() const;
    void applyShapeOffset();
    void applyStepShift();
    void lstCenter_Click();
    // A size slider's gesture (axis 0 pan, 1 tilt), as the mouse, the wing
    // and the mouse wheel drive it.
    void sizePressed(int axis);
    void sizeScrolled(int axis);
    void sizeReleased();
    // One step of a size slider from the wing (pressed unless a gesture is
    // under way, then scrolled) or, with release, from the mouse wheel.
    void stepSize(int axis, int delta, bool release);
    // A fixture's marker in the shape display at a pan and tilt level; a
    // fixture no longer selected loses its marker.
    void positionFixtureMFX(int pan, int tilt, int fixture);

    // The undo depth of the last choice, for the window's undo button.
    std::function<void(int)> onUndo;
    // After a shape was chosen: the window shows the centre of the
    // highest-numbered selected fixture.
    std::function<void()> onShapeChosen;
    // The centre button: the window puts the centre marker in the middle.
    std::function<void()> onCentre;
    // The pointer moved over a size slider.
    std::function<void(QWidget*)> onPointerOver;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void totalStepsChanged();
    void fixtureOffsetChanged();
    void rotationChanged();
    bool sizing_ = false;
};

} // namespace palettes
