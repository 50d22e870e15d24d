#pragma once
// Geometry of the stage plot that needs no window: the mapping of stored icon
// positions to screen positions (and back after a drag), the matrix grid, the
// rubber band rule, and the texts the plot hands to other windows.
//
// Stored positions: X is the distance from the top, Y the distance from the
// left, both in twips before scaling.
#include <QString>
#include <cstdint>
#include <functional>
#include <utility>

namespace stagelayout {

struct Scale {
    float scaleTop = 1;
    float scaleLeft = 1;
    int32_t topOverflow = 0; // largest magnitude of a negative X, 0 when none
    int32_t leftShift = 0;   // smallest Y minus 100, or 0 when that is not negative
};

// The layout only ever shrinks, each direction on its own: 1500 twips of
// margin below the lowest icon and 4000 right of the rightmost one.
Scale computeScale(long count, const std::function<int32_t(long)>& x, const std::function<int32_t(long)>& y,
                   double windowHeight, double windowWidth);

int32_t screenTop(const Scale& s, int32_t x);
int32_t screenLeft(const Scale& s, int32_t y);
// Inverse of the two above for an icon dropped at (top, left); a matrix pixel
// is stored without the division by the scale.
int32_t storedX(const Scale& s, double top, bool matrixPixel);
int32_t storedY(const Scale& s, double left, bool matrixPixel);

// ---- matrix layers ----
constexpr int matrixGap = 45;
// Cell size of a box for a matrix of columns x rows.
int32_t cellSize(double boxExtent, long cells);
// Cell (from 0) under a point of the box.
long cellAt(double pos, int32_t cellExtent);

// ---- rubber band ----
// Whether an icon at (top, left) of size (height, width) lies in the band
// from the fixed corner (startX, startY) to the pointer (x, y).
bool inRubberBand(double top, double left, double height, double width, double startX, double startY,
                  double x, double y);

// ---- texts ----
// " 1, 3, 12," for the selected fixtures 1, 3 and 12.
QString selectionList(long count, const std::function<bool(long)>& selected);
// "3,7,12," for a group of 3, 7 and 12.
QString memberList(long count, const std::function<bool(long)>& selected);

// Channel level of an intensity in percent: 255 x p / 100, exact halves
// downwards. Percentages outside 0..100 are held to it, so 120 gives 255.
int levelFromPercentage(long thePercentage);

} // namespace stagelayout
