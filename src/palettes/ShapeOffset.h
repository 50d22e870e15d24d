#pragma once
// The step offset stored in a movement shape file's trailer, as the Shapes
// page's offset spinner shows and changes it.
#include <QString>
#include <QtGlobal>
#include <optional>

namespace palettes {

// The step-offset byte of a shape file (third byte from its end); nothing
// when the file is missing or shorter than a trailer.
std::optional<quint8> readShapeOffset(const QString& path);
// Rewrites the trailer (offset and group size) of a well-formed shape file:
// the value must be 0..255 and the length must be what the file's step count
// says. Otherwise the file is left alone and the answer is false.
bool writeShapeOffset(const QString& path, long value, qint16 groupSize);

} // namespace palettes
