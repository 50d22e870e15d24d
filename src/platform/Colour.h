#pragma once
// Colours in the model are 0x00BBGGRR ints. A value 0x800000nn names system
// colour nn (0x8000000F is the button face, as Windows-made files store it);
// it resolves to the matching colour of the application's palette.
#include <QColor>

namespace platform {

bool isSystemColour(int colour);
// The plain 0x00BBGGRR value of a colour; system colours resolve through the
// palette, anything else keeps its low three bytes.
int translateColour(int colour);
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
