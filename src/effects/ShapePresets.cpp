/*
 * Turns a preset kind into pan and tilt multipliers, and a box's value into the one its arrow
 * gives next. The same plain arithmetic halves sizes and maps levels to twips and back. Nothing is
 * kept between calls: the one state that changes is the random generator the caller passes in.
 */
#include "effects/ShapePresets.h"

#include "platform/Numeric.h"

#include <cmath>

namespace effects {

using platform::roundHalfEven;

QStringList shapeMenuNames() {
    return {QStringLiteral("Circle"),        QStringLiteral("Figure Eight"),
            QStringLiteral("Vertical Line"), QStringLiteral("Horizontal Line"),
            QStringLiteral("Atomic"),        QStringLiteral("Wiggle"),
            QStringLiteral("Sine"),          QStringLiteral("PingPong"),
            QStringLiteral("Diagonal"),      QStringLiteral("Random")};
}

QStringList fxMenuNames() {
    return {QStringLiteral("CoSine Wave"), QStringLiteral("Sine Wave"), QStringLiteral("Wave 1"),
            QStringLiteral("Wave 2")};
}

Multipliers shapeMultipliers(ShapeKind kind, int steps, std::mt19937& random, bool fromMenu) {
    switch (kind) {
    case ShapeKind::Circle:
        return {1, 1, false};
    case ShapeKind::FigureEight:
        return {2, 1, true};
    case ShapeKind::VerticalLine:
        return {0, 1, true};
    case ShapeKind::HorizontalLine:
        return {1, 0, true};
    case ShapeKind::Atomic:
        return {3, 2, true};
    case ShapeKind::Wiggle:
        return {3, 1, false};
    case ShapeKind::Sine:
        return {1, 2, true};
    case ShapeKind::PingPong: {
        // A third of the steps, rounded: 20 steps give 7, 10 give 3, and a single step gives 0 for
        // both axes.
        const int m = int(roundHalfEven(steps / 3.0));
        return {m, m, true};
    }
    case ShapeKind::Diagonal:
        return {4, 4, true};
    case ShapeKind::Random: {
        std::uniform_real_distribution<double> unit(0, 1);
        // The draw lies from 0 up to but not including 1, so the floor gives 1..24. Pan is drawn
        // before tilt; swapping the two lines would change the pair a seeded generator yields.
        const int a = int(std::floor(unit(random) * 24 + 1));
        const int b = int(std::floor(unit(random) * 24 + 1));
        return {a, b, !fromMenu};
    }
    case ShapeKind::None:
        break;
    }
    // None has no movement and leaves the pan function alone, as the last false says.
    return {0, 0, false, false};
}

Multipliers fxMultipliers(FxKind kind) {
    switch (kind) {
    case FxKind::CoSineWave:
        return {1, 1, false};
    case FxKind::SineWave:
        return {1, 1, true};
    case FxKind::Wave1:
        return {2, 1, false, false};
    case FxKind::Wave2:
        return {3, 1, false, false};
    }
    return {};
}

int halfSizeFromOk(int size) {
    return int(roundHalfEven(size / 2.0));
}

// For 102 this gives 50 (50.5 goes to the even number) where halfSizeFromOk gives 51; for 101 both
// give 50.
int halfSizeFromCreate(int size) {
    return int(roundHalfEven(size / 2.0 - 0.5));
}

QString clampSizeText(const QString& text) {
    const double v = platform::val(text);
    if (v < 0 || v >= 256) return QStringLiteral("255");
    return text;
}

// Both axes run backwards: more pan is further left, more tilt further up. Pan 100, tilt 200 lies
// at (1550, 550).
QPoint previewPoint(int pan, int tilt) {
    return {2550 - 10 * pan, 2550 - 10 * tilt};
}

QPoint previewLabel(int pan, int tilt) {
    return {2550 - 10 * pan, 2450 - 10 * tilt};
}

// Taking the floor before the minus sign rounds the level up: 0 twips gives 275, 1125 gives 147
// and 2580 gives -18, so a caller that needs 0..255 must clamp.
int joystickLevel(double twips) {
    return -int(std::floor(twips / 8.78 - 275));
}

int stepRangeUp(int value, int steps) {
    return value < steps ? value + 1 : value;
}
int stepRangeDown(int value) {
    return value > 1 ? value - 1 : value;
}
int fixtureOffsetUp(int value, int fixtures) {
    return value >= fixtures ? 1 : value + 1;
}
// With 8 fixtures, 8 goes to 1 and 5 to 4; 1 goes to 0, where it stays.
int fixtureOffsetDown(int value, int fixtures) {
    if (value == fixtures) return 1;
    return value >= 1 ? value - 1 : value;
}
// Up moves by 5 and down by 1. From 358 the box reaches 363, and the next press in either
// direction gives 1.
int rotateUp(int value) {
    return value >= 360 ? 1 : value + 5;
}
int rotateDown(int value) {
    if (value >= 360) return 1;
    return value >= 1 ? value - 1 : value;
}
int stepOffsetUp(int value, int steps) {
    if (value == steps) return 1;
    return value < steps ? value + 1 : value;
}
int stepOffsetDown(int value, int steps) {
    if (value == steps) return 1;
    return value > -steps ? value - 1 : value;
}

} // namespace effects
