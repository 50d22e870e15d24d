#pragma once
// The scrolling text: a matrix-sized window slides one pixel per frame over
// a picture of the printed text, and the case conversions of the text.
#include "matrix/MatrixFrames.h"
#include "matrix/Raster.h"

namespace matrix {

enum class Scroll { Left, Right, Up, Down, None };

// The panel is 2w + text width wide and 3h high, the text printed at (w, h +
// offset). Sideways the window runs along row h (with swing back again);
// otherwise down column w, upwards unless Down is chosen.
Store makeTextFrames(const Raster& panel, int w, int h, Scroll direction, bool swing);

QString titleCase(const QString& text);
bool isRomanic(const QString& word);
bool isPreposition(const QString& word, bool isName);

} // namespace matrix
