#include "platform/Colour.h"

#include <algorithm>

namespace platform {

QColor toQColor(int colour) {
    return QColor(redOf(colour), greenOf(colour), blueOf(colour));
}

int fromQColor(const QColor& c) {
    const QColor r = c.toRgb();
    return rgb(r.red(), r.green(), r.blue());
}

int rgb(int r, int g, int b) {
    auto c = [](int v) { return std::clamp(v, 0, 255); };
    return c(r) | (c(g) << 8) | (c(b) << 16);
}

} // namespace platform
