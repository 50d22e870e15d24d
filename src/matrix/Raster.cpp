/*
 * Keeps a picture as one int per pixel, row after row, and drops whatever falls outside it, so
 * effects may draw partly off the edge. The size and the buffer change together in resize, which
 * keeps px_ at width_ x height_ entries.
 */
#include "matrix/Raster.h"

#include "platform/Numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace matrix {

Raster::Raster(int width, int height, int bg) : background(bg) {
    resize(width, height);
}

// Negative sides count as 0. The old picture is lost even when the size stays the same.
void Raster::resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    px_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), background);
}

void Raster::clear() {
    fill(background);
}

void Raster::fill(int colour) {
    std::fill(px_.begin(), px_.end(), colour);
}

int Raster::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Ten pixels wide, column 4 of row 3 is entry 34.
    return px_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Raster::setPixel(int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    px_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = colour;
}

// Steps by an error term without fractions: (0,0) to (3,1) draws (0,0), (1,0) and (2,1). Equal end
// points draw nothing. Halves round to even, so 2.5 starts at 2.
void Raster::line(double fx1, double fy1, double fx2, double fy2, int colour) {
    long x = static_cast<long>(platform::roundHalfEven(fx1));
    long y = static_cast<long>(platform::roundHalfEven(fy1));
    const long x2 = static_cast<long>(platform::roundHalfEven(fx2));
    const long y2 = static_cast<long>(platform::roundHalfEven(fy2));
    const long dx = std::labs(x2 - x), sx = x < x2 ? 1 : -1;
    const long dy = -std::labs(y2 - y), sy = y < y2 ? 1 : -1;
    // Only the part that can reach the picture is walked.
    const long limit = dx - dy + 1;
    long err = dx + dy;
    for (long i = 0; i < limit && (x != x2 || y != y2); ++i) {
        // Compared as long before narrowing, so a far coordinate cannot wrap round into the
        // picture.
        if (x >= 0 && y >= 0 && x < width_ && y < height_)
            setPixel(static_cast<int>(x), static_cast<int>(y), colour);
        const long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void Raster::filledCircle(double cx, double cy, double radius, int fill, int outline) {
    if (radius < 0) return;
    // The box is cut to the picture, so a huge radius costs no more than the picture's own pixels.
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - radius - 1)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(cx + radius + 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - radius - 1)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(cy + radius + 1)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            // The rim is the band half a pixel either side of the radius: for 3, distances up to
            // 2.5 are filled and those up to 3.5 outlined. Radius 0 on a whole-numbered centre
            // gives one outline pixel.
            if (d > radius + 0.5) continue;
            setPixel(x, y, d > radius - 0.5 ? outline : fill);
        }
}

} // namespace matrix
