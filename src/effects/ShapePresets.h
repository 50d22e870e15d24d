#pragma once
// The arithmetic of the Advanced FX Tool and its shape dialog that needs no
// window: the shape and FX presets' multipliers, the dialog's two halvings
// of a size, the preview's and the joystick's mapping between levels and
// twips, and the window's arrow rules.
#include <QPoint>
#include <QString>
#include <QStringList>
#include <random>

namespace effects {

enum class ShapeKind {
    Circle,
    FigureEight,
    VerticalLine,
    HorizontalLine,
    Atomic,
    Wiggle,
    Sine,
    PingPong,
    Diagonal,
    Random,
    None
};
enum class FxKind { CoSineWave, SineWave, Wave1, Wave2 };

struct Multipliers {
    int mult = 0;  // pan
    int mult1 = 0; // tilt
    bool panUsesSine = false;
    bool setsPanFunction = true; // false: the pan function stays as the last preset left it
};

// The menu's names of the shapes, in the menu's order (None has no entry).
QStringList shapeMenuNames();
QStringList fxMenuNames();

// steps: the step count PingPong divides by 3; fromMenu: the Random entry of
// the menu follows the cosine, its public procedure the sine.
Multipliers shapeMultipliers(ShapeKind kind, int steps, std::mt19937& random, bool fromMenu);
Multipliers fxMultipliers(FxKind kind);

// The dialog's OK halves a size to the nearest whole number; running a
// preset at once halves it half a unit lower.
int halfSizeFromOk(int size);
int halfSizeFromCreate(int size);
// A size box keeps 0..255: anything outside becomes 255.
QString clampSizeText(const QString& text);

// The preview: a level pair as a point in twips of the 2580-twip area
// (level 0 at 2550, 255 at 0), and the top-left corner of its step number,
// 100 twips above the point.
QPoint previewPoint(int pan, int tilt);
QPoint previewLabel(int pan, int tilt);
// The joystick: twips from the area's corner to a centre level (not clamped).
int joystickLevel(double twips);

// The arrows of the window's boxes.
int stepRangeUp(int value, int steps);
int stepRangeDown(int value);
int fixtureOffsetUp(int value, int fixtures);
int fixtureOffsetDown(int value, int fixtures);
int rotateUp(int value);
int rotateDown(int value);
int stepOffsetUp(int value, int steps);
int stepOffsetDown(int value, int steps);

} // namespace effects
