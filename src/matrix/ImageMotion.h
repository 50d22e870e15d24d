#pragma once
// The image motion effect: optional zoom-in frames, rotation frames and
// zoom-out frames of a source picture, seen through a matrix-sized window
// that may scroll in one of eight directions.
#include "matrix/MatrixFrames.h"
#include "matrix/Raster.h"

#include <functional>

namespace matrix {

// The direction as one exclusive option, and the lit direction button.
enum class Orientation { Left, Right, Up, Down, None };
enum class DirectionButton { Left, Up, Right, Down, None, UpLeft, UpRight, DownLeft, DownRight };
// The option a direction button selects.
Orientation orientationOf(DirectionButton b);

struct MotionSettings {
    double rotationFrames = 10; // the frame-count box, read as a number
    double zoomFrames = 8;
    bool zoomIn = false;
    bool zoomOut = false;
    int rotationStartAngle = 0;
    int rotationEndAngle = 0;
    int startOpacity = 100, endOpacity = 100;
    int startScale = 100, endScale = 100;
    Orientation orientation = Orientation::None;
    DirectionButton lit = DirectionButton::None;
    int background = 0;
};

// The frames of a W x H matrix. afterRotationFrame runs after each rotation
// frame is taken (the circle effect redraws the source there). A fault ends
// the build; the frames made so far stay.
Store buildImageMotionFrames(const Raster& from, int W, int H, const MotionSettings& s,
                             const std::function<void()>& afterRotationFrame = {});

// Copies the source rectangle over the whole target, nearest pixel.
void stretch(const Raster& src, int sx, int sy, int sw, int sh, Raster& dst, int dx, int dy, int dw, int dh);

} // namespace matrix
