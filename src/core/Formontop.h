#pragma once
// Makes a window top-most or not, keeping its place, size and visibility.
#include <QWidget>

namespace Formontop {

constexpr int HWND_TOPMOST = -1;
constexpr int HWND_NOTOPMOST = -2;

// position: -1 top-most, -2 not top-most; other values change nothing.
void setFormOnTop(QWidget& window, int position);

} // namespace Formontop
