#pragma once
// Colours in the model are 0x00BBGGRR ints.
#include <QColor>

namespace platform {

QColor toQColor(int colour);
int fromQColor(const QColor& c);
int rgb(int r, int g, int b); // each part clamped to 0..255
inline int redOf(int colour) {
    return colour & 0xFF;
}
inline int greenOf(int colour) {
    return (colour >> 8) & 0xFF;
}
inline int blueOf(int colour) {
    return (colour >> 16) & 0xFF;
}

} // namespace platform
