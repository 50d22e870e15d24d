#pragma once
// A plain picture of colour values (red + 256 * green + 65536 * blue) that the
// effects draw into and read back; the windows copy it to and from images.
#include <vector>

namespace matrix {

class Raster {
  public:
    Raster() = default;
    Raster(int width, int height, int background = 0);
    int width() const { return width_; }
    int height() const { return height_; }
    int background = 0;
    // Sizing clears to the background.
    void resize(int width, int height);
    void clear();
    void fill(int colour);
    // Black outside the picture.
    int pixel(int x, int y) const;
    // Outside the picture nothing is drawn.
    void setPixel(int x, int y, int colour);
    // A one-pixel line from the first point up to, not including, the second.
    void line(double x1, double y1, double x2, double y2, int colour);
    // A disc of the fill colour with a one-pixel rim in the outline colour.
    void filledCircle(double cx, double cy, double radius, int fill, int outline);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<int> px_;
};

} // namespace matrix
