#pragma once
// Gradients of colour stops, drawn as bands at an angle or as rings, and the
// two frame effects of the colour page built on them: the turning rings and
// the colour steps.
#include "matrix/MatrixFrames.h"
#include "matrix/Raster.h"

#include <vector>

namespace matrix {

struct GradientStop {
    int colour = 0;
    float position = 0; // percent along the gradient
};

// The last element of a stop list is the editor's spare pointer and is never
// drawn. mode 0 draws bands at angle (degrees), mode 1 rings around
// (centreX, centreY), 0 meaning the middle; any other mode only clears.
void drawGradient(Raster& target, const std::vector<GradientStop>& stops, int mode, float angle, int centreX,
                  int centreY);

// The circle effect: each step moves every colour one ring outwards.
class CircleEffect {
  public:
    // Draws the next step into the picture and answers the number of steps of
    // one full turn (the real stops).
    int step(const std::vector<GradientStop>& gradientStops, Raster& picture);
    int circleStep = 0;
};

// The colour-step frames of a width x height matrix from the stop colours in
// list order (the spare's last). runLength is the offset up-down's value,
// overpaint the number in the second offset box.
Store makeColorSteps(const std::vector<int>& colours, int width, int height, int runLength, double overpaint);

} // namespace matrix
