#pragma once
// The joystick page's shape panel: the shape list, the pan and tilt size
// sliders, the step shift and fixture offset boxes and the centre button.
// Choosing a shape builds it on the selected fixtures with the shape engine,
// records it as a "shapes" event of the current playback and starts the chase.
#include <QString>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QSlider;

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

    QPushButton* lstPrecaluculatedShapes = nullptr;
    QSlider* sizeX = nullptr;
    QSlider* sizeY = nullptr;
    QLineEdit* txtStepShift = nullptr;
    QLineEdit* txtFixtureOffset = nullptr;
    QLineEdit* txtTotalSteps = nullptr;
    QPushButton* lstCenter = nullptr;
    long shapeCenterX = 0, shapeCenterY = 0;

    // The chosen-item handling of the list.
    void chooseShape(const QString& name);
    // The wing's shape back (-1) and forward (+1).
    void stepShape(int delta);
    void buildShapeFromPanel(bool fromPreset);
    // A stored shape event into the panel; with positions (whose centres the
    // caller has already handed to the shape engine) the shape is rebuilt on
    // the event's fixtures.
    void loadShapeDataFromPreset(const playback::clsEvent& event, bool withPositions);
    QString currentShape() const;
    // The undo depth of the last choice, for the window's undo button.
    std::function<void(int)> onUndo;
};

} // namespace palettes
