/*
 * Goes over a square of the target, its side the source's diagonal times the scale, turns each
 * cell back into source coordinates and blends the four source pixels around that point with what
 * the target shows. The whole square is worked out in a buffer and copied afterwards, so no cell
 * reads one already redrawn. Values outside the supported range raise ErrOverflow before the
 * target changes.
 */
#include "matrix/RotatePicture.h"

#include "matrix/MatrixFrames.h"
#include "platform/Error.h"
#include "platform/Numeric.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace matrix {

namespace {

// Ten-thousandths.
using Fixed = int64_t;
constexpr Fixed one = 10000;

Fixed fixed(double v) {
    return static_cast<Fixed>(platform::roundHalfEven(v * 10000.0));
}

// a / b to the nearest whole number, halves to even.
int64_t divideEven(int64_t a, int64_t b) {
    // The divisor must be positive. 25000 / 10000 stays at 2 and 35000 / 10000 goes to 4. The sign
    // comes from the operands because q may be 0: -7000 / 10000 gives -1.
    int64_t q = a / b, r = a % b;
    if (r < 0) r = -r;
    const int64_t twice = 2 * r;
    const bool negative = (a < 0) != (b < 0);
    if (twice > b || (twice == b && (q % 2 != 0))) q += negative ? -1 : 1;
    return q;
}

// The product of two fixed-point numbers, rounded to four decimals.
Fixed mul(Fixed a, Fixed b) {
    return divideEven(a * b, one);
}

// C++ division cuts towards zero; this rounds down, so -1 / 10000 is -1 and a point just left of
// the source is not taken for column 0.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Index 0 is blue, 1 green and 2 red, the order in which parts is put together again below.
int channel(int colour, int c) {
    const RgbParts p = splitColor(colour);
    return c == 0 ? p.blue : c == 1 ? p.green : p.red;
}

} // namespace

void rotatePicture(Raster& target, double angle, int centreX, int centreY, const Raster& source,
                   int keyColour, double opacity, double scale, int& pivotX, int& pivotY) {
    const int w = source.width(), h = source.height();
    const Fixed fScale = fixed(scale);
    // A scale that rounds to 0.0000 is refused too, since the sine and cosine are divided by it.
    if (fScale <= 0) platform::raise(platform::ErrOverflow);
    // A 30 x 40 source has diagonal 50; at scale 1.5 the side is 75.
    const int32_t diagonal = static_cast<int32_t>(std::floor(std::sqrt(static_cast<double>(w * w + h * h))));
    const long side =
        static_cast<long>(platform::roundHalfEven(static_cast<double>(fScale * diagonal) / one));
    if (side <= 0) platform::raise(platform::ErrOverflow);
    // The caller's variable keeps the result, so a later call with it uses this pivot even for a
    // source of another size.
    if (pivotX == -32767) pivotX = static_cast<int>(platform::roundHalfEven(w * 0.5));
    if (pivotY == -32767) pivotY = static_cast<int>(platform::roundHalfEven(h * 0.5));
    const long left = static_cast<long>(platform::roundHalfEven(centreX - side / 2.0));
    const long top = static_cast<long>(platform::roundHalfEven(centreY - side / 2.0));
    // Centres the source in the square: with side 75 and w = 30 the offset is 22, and i runs from
    // -22 to 52 in source columns.
    const long offsetX = static_cast<long>(std::floor((side - w) * 0.5));
    const long offsetY = static_cast<long>(std::floor((side - h) * 0.5));

    const Fixed fAngle = fixed(angle);
    const Fixed fOpacity = fixed(opacity);
    const double a = static_cast<double>(fAngle) / one, sc = static_cast<double>(fScale) / one;
    // Divided by the scale because the mapping runs from target to source: at scale 2 and angle 0
    // one target step moves half a source pixel. The angle is in radians.
    const Fixed cosF = fixed(std::cos(a) / sc), sinF = fixed(std::sin(a) / sc);
    const RgbParts key = splitColor(keyColour);
    auto transparent = [&key](int c) {
        const RgbParts p = splitColor(c);
        return p.red == key.red && p.green == key.green && p.blue == key.blue;
    };

    std::vector<int> result(static_cast<size_t>(side * side), 0);
    for (long i = -offsetX; i <= side - offsetX - 1; ++i) {
        for (long j = -offsetY; j <= side - offsetY - 1; ++j) {
            const long X = offsetX + i, Y = offsetY + j;
            const int back = target.pixel(static_cast<int>(left + X), static_cast<int>(top + Y));
            int out = back;
            // A whole distance times a fixed-point factor is already fixed-point and needs no
            // division. At the pivot both distances are 0, so that point stays put.
            const Fixed srcX = (i - pivotX) * cosF - (j - pivotY) * sinF + pivotX * one;
            const Fixed srcY = (i - pivotX) * sinF + (j - pivotY) * cosF + pivotY * one;
            const int64_t ix = floorDiv(srcX, one), iy = floorDiv(srcY, one);
            if (ix < -32768 || ix > 32767 || iy < -32768 || iy > 32767)
                platform::raise(platform::ErrOverflow);
            const Fixed fx = std::llabs(srcX - ix * one), fy = std::llabs(srcY - iy * one);
            // All four neighbours must lie inside the source; otherwise the cell keeps the
            // target's colour.
            if (srcX >= 0 && ix + 1 < w && srcY >= 0 && iy + 1 < h) {
                const int px[4] = {source.pixel(static_cast<int>(ix), static_cast<int>(iy)),
                                   source.pixel(static_cast<int>(ix + 1), static_cast<int>(iy)),
                                   source.pixel(static_cast<int>(ix), static_cast<int>(iy + 1)),
                                   source.pixel(static_cast<int>(ix + 1), static_cast<int>(iy + 1))};
                // Fractions 0.375 and 0.5 give weights 0.3125, 0.1875, 0.3125 and 0.1875. Each is
                // rounded by itself, so their sum can miss 1 slightly.
                const Fixed weight[4] = {mul(one - fx, one - fy), mul(fx, one - fy), mul(one - fx, fy),
                                         mul(fx, fy)};
                int parts[3] = {0, 0, 0};
                for (int c = 0; c < 3; ++c) {
                    const int b = channel(back, c);
                    Fixed sum = 0;
                    for (int k = 0; k < 4; ++k) {
                        // A key-coloured neighbour contributes the target's colour, which softens
                        // the edges of cut-out shapes. At opacity 0.25, target 100 and source 200
                        // give 125.
                        const Fixed alpha = transparent(px[k]) ? 0 : fOpacity;
                        sum += mul(weight[k], b * (one - alpha) + channel(px[k], c) * alpha);
                    }
                    parts[c] = static_cast<int>(std::clamp<int64_t>(divideEven(sum, one), 0, 255));
                }
                out = rgbColour(parts[2], parts[1], parts[0]);
            }
            result[static_cast<size_t>(Y * side + X)] = out;
        }
    }
    // setPixel drops the parts of the square that lie outside the target.
    for (long Y = 0; Y < side; ++Y)
        for (long X = 0; X < side; ++X)
            target.setPixel(static_cast<int>(left + X), static_cast<int>(top + Y),
                            result[static_cast<size_t>(Y * side + X)]);
}

} // namespace matrix
