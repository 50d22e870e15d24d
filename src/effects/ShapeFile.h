#pragma once
// The movement shape file (ZSH): one fixture's pan/tilt path, little-endian
// and packed: a 16-bit step count N, N pairs of 16-bit pan and tilt levels,
// then the shape spread's step offset (1 byte) and group size (16 bits);
// 5 + 4 N bytes in all. Readers of the trailer count from the file's end.
// Also the console's two operations on it: saving the first selected
// fixture's path and applying a stored shape to the selected fixtures.
#include <QByteArray>
#include <QString>
#include <QVector>

namespace effects {

class ShapeEngine;

struct ShapePoint {
    qint16 pan = 0;
    qint16 tilt = 0;
    bool operator==(const ShapePoint&) const = default;
};

struct MovementShape {
    QVector<ShapePoint> points;
    quint8 stepOffset = 0;
    qint16 groupSize = 0;
    bool operator==(const MovementShape&) const = default;
};

QByteArray encodeShape(const MovementShape& shape);
// A file shorter than its step count says reads its missing levels and
// trailer as 0; a negative step count reads as no step.
MovementShape decodeShape(const QByteArray& bytes);
// Raises the platform's file errors (missing, unreadable).
MovementShape readShapeFile(const QString& path);

// "<program>/Shapes" and the path of a named shape in it.
QString shapesFolder();
QString shapePath(const QString& name);

// Writes the path of the lowest-numbered stage-selected fixture through the
// steps of the current playback, with the current step offset and group
// size of the shape spread. An empty name asks for the file; false when the
// dialog was cancelled, no fixture is selected or the write failed.
bool saveCurrentShapeFunction(ShapeEngine& engine, const QString& filenameToSave);

// Applies a shape file to every stage-selected fixture, from step 1 or after
// the last step. Sizes below 1 place it relative to each head's live
// position (the file's own levels while the chase runs); otherwise it is
// scaled by size / 255 about the given centre, or about each fixture's
// stored centre when both centres are 0. Starts nothing.
bool ShapeGenerator(ShapeEngine& engine, bool append, bool askForFile, const QString& fileNameToOpen,
                    int theXSize, int theYSize, int theCenterX, int theCenterY, bool fromCurrentCenter);

} // namespace effects
