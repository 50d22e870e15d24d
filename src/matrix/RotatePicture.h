#pragma once
// Draws a source picture onto a target turned about a pivot, scaled and
// faded, with one key colour transparent, composited over what the target
// shows. All per-pixel arithmetic is fixed-point with four decimals.
#include "matrix/Raster.h"

namespace matrix {

// A pivot of -32767 means the source's centre; the defaulted pivots are
// written back.
void rotatePicture(Raster& target, double angle, int centreX, int centreY, const Raster& source,
                   int keyColour, double opacity, double scale, int& pivotX, int& pivotY);

} // namespace matrix
