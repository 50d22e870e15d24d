#include "patch/StageLayout.h"

#include "platform/Error.h"
#include "platform/Numeric.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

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
    long long extent = 0;
    for (long i = 1; i <= count; ++i)
        if (x(i) > extent - 1500) extent = x(i) + 1500LL;
    double needed = double(s.topOverflow) + double(extent);
    s.neededHeight = needed;
    s.scaleTop = windowHeight < needed ? float(windowHeight / needed) : 1.0f;

    long long shift = 0;
    for (long i = 1; i <= count; ++i)
        if (y(i) < shift + 100) shift = y(i) - 100LL;
    s.leftShift = static_cast<int32_t>(shift);
    extent = 0;
    for (long i = 1; i <= count; ++i)
        if (y(i) > extent - 4000) extent = y(i) + 4000LL;
    needed = std::abs(double(s.leftShift)) + double(extent);
    s.neededWidth = needed;
    s.scaleLeft = windowWidth < needed ? float(windowWidth / needed) : 1.0f;
    return s;
}

View readableView(const Scale& fit, double stepDown, double stepAcross, double iconHeight, double iconWidth,
                  double minimum) {
    // How much closer than their size the icons may come in a direction
    // before they lie closer than unscaled: their spacing over their size,
    // 1 when they touch or overlap already, unbounded with no spacing at all.
    auto room = [](double step, double size) {
        return step > 0 && size > 0 ? std::max(1.0, step / size) : 0.0;
    };
    const double down = room(stepDown, iconHeight), across = room(stepAcross, iconWidth);
    auto iconsAt = [](double scale, double r) { return r > 0 ? std::min(1.0, scale * r) : 1.0; };
    View v;
    v.scale = fit;
    v.iconScale = std::max(minimum, std::min(iconsAt(fit.scaleTop, down), iconsAt(fit.scaleLeft, across)));
    if (down > 0) v.scale.scaleTop = std::max(fit.scaleTop, float(v.iconScale / down));
    if (across > 0) v.scale.scaleLeft = std::max(fit.scaleLeft, float(v.iconScale / across));
    v.height = fit.neededHeight * v.scale.scaleTop;
    v.width = fit.neededWidth * v.scale.scaleLeft;
    return v;
}

double smallestStep(long count, const std::function<int32_t(long)>& value, double sameLine) {
    std::vector<int32_t> values;
    values.reserve(size_t(std::max(0L, count)));
    for (long i = 1; i <= count; ++i)
        values.push_back(value(i));
    std::sort(values.begin(), values.end());
    double step = 0;
    for (size_t i = 1, line = 0; i < values.size(); ++i) {
        const double d = double(values[i]) - values[line];
        if (d < std::max(1.0, sameLine)) continue;
        if (step == 0 || d < step) step = d;
        line = i;
    }
    return step;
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
    if (n % 100 > 50) ++q;
    return static_cast<int>(q);
}

} // namespace stagelayout
