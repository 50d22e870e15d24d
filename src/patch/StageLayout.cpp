/*
 * Turns stored icon places into plot places and back, all in twips and without any state of its
 * own. computeScale looks at the whole layout once, and its Scale then goes into screenTop and
 * screenLeft for drawing and into storedX and storedY after a drag. Both directions must use the
 * same Scale, or an icon that was only picked up and dropped would change its stored place.
 */
#include "patch/StageLayout.h"

#include "platform/Error.h"
#include "platform/Numeric.h"

#include <cstdlib>

namespace stagelayout {

namespace {
int32_t nearest(double v) {
    return platform::toInt32(v);
}
} // namespace

Scale computeScale(long count, const std::function<int32_t(long)>& x, const std::function<int32_t(long)>& y,
                   double windowHeight, double windowWidth) {
    Scale s;
    for (long i = 1; i <= count; ++i) {
        int32_t v = x(i);
        if (v < 0 && std::abs(v) > s.topOverflow) s.topOverflow = std::abs(v);
    }
    // Ends as the largest X plus 1500, but not below 0: X values of 1000 and 6000 give 2500, then
    // 7500. A 6000 twip window then gets the scale 0.8.
    long long extent = 0;
    for (long i = 1; i <= count; ++i)
        if (x(i) > extent - 1500) extent = x(i) + 1500LL;
    double needed = double(s.topOverflow) + double(extent);
    s.scaleTop = windowHeight < needed ? float(windowHeight / needed) : 1.0f;

    long long shift = 0;
    // A smallest Y of 30 gives a shift of -70, and screenLeft adds the 70 back, so that icon
    // starts at 100.
    for (long i = 1; i <= count; ++i)
        if (y(i) < shift + 100) shift = y(i) - 100LL;
    s.leftShift = static_cast<int32_t>(shift);
    extent = 0;
    for (long i = 1; i <= count; ++i)
        if (y(i) > extent - 4000) extent = y(i) + 4000LL;
    needed = std::abs(double(s.leftShift)) + double(extent);
    s.scaleLeft = windowWidth < needed ? float(windowWidth / needed) : 1.0f;
    return s;
}

int32_t screenTop(const Scale& s, int32_t x) {
    return nearest(double(s.scaleTop) * (double(x) + s.topOverflow + 50));
}

int32_t screenLeft(const Scale& s, int32_t y) {
    return nearest(double(s.scaleLeft) * (std::abs(double(s.leftShift)) + y));
}

int32_t storedX(const Scale& s, double top, bool matrixPixel) {
    double t = matrixPixel ? top : top / s.scaleTop;
    return nearest(t - s.topOverflow - 50);
}

int32_t storedY(const Scale& s, double left, bool matrixPixel) {
    double l = matrixPixel ? left : left / s.scaleLeft;
    return nearest(l - std::abs(double(s.leftShift)));
}

int32_t cellSize(double boxExtent, long cells) {
    return nearest(boxExtent / double(cells) - matrixGap);
}

long cellAt(double pos, int32_t cellExtent) {
    // The gap counts with the cell before it: cells of 955 make steps of 1000, so position 2100 is
    // cell 2.
    long step = long(cellExtent) + matrixGap;
    if (step == 0) platform::raise(platform::ErrDivisionByZero);
    long p = nearest(pos);
    // Integer division truncates towards zero, as the console's does.
    return p / step;
}

bool inRubberBand(double top, double left, double height, double width, double startX, double startY,
                  double x, double y) {
    if (top > startY - 100 && left > startX - 100) return top < y && left < x;
    if (top < startY && left < startX) return top + height > y && left + width > x;
    if (top > startY && left < startX) return top < y && left + width > x;
    if (top < startY && left > startX) return top + height > y && left < x;
    return false;
}

QString selectionList(long count, const std::function<bool(long)>& selected) {
    QString out;
    for (long n = 1; n <= count; ++n)
        if (selected(n)) out += QLatin1Char(' ') + QString::number(n) + QLatin1Char(',');
    return out;
}

QString memberList(long count, const std::function<bool(long)>& selected) {
    QString out;
    for (long n = 1; n <= count; ++n)
        if (selected(n)) out += QString::number(n) + QLatin1Char(',');
    return out;
}

int levelFromPercentage(long thePercentage) {
    long p = thePercentage < 0 ? 0 : thePercentage > 100 ? 100 : thePercentage;
    long n = 255 * p;
    long q = n / 100;
    // 25 percent is 6375, so 63 with 75 left over becomes 64; 50 percent is 12750 and stays 127.
    if (n % 100 > 50) ++q;
    return static_cast<int>(q);
}

} // namespace stagelayout
