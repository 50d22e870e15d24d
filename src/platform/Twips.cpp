/*
 * Converts between twips and pixels at a given resolution, and asks the primary screen for its own
 * ratio on either axis.
 */
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <climits>
#include <cmath>

namespace platform {

namespace {
// Far-off coordinates stop at the edge of the int range instead of wrapping.
int toIntClamped(double v) {
    if (std::isnan(v)) return 0;
    // Clamped before the cast, since converting a double outside int's range is undefined. At 96
    // dpi 37.5 twips make 2.5 pixels, which round to 2.
    return int(std::clamp(std::nearbyint(v), double(INT_MIN), double(INT_MAX)));
}
} // namespace

int twipsToPixels(double twips, double dpi) {
    return toIntClamped(twips * dpi / twipsPerInch);
}

int pixelsToTwips(double px, double dpi) {
    return toIntClamped(dpi > 0 ? px * twipsPerInch / dpi : 0.0);
}

namespace {
double perPixel(bool x) {
    // A plain QCoreApplication, or none, has no screens to ask.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 15.0;
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return 15.0;
    const double dpi = x ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY();
    return dpi > 0 ? twipsPerInch / dpi : 15.0;
}
} // namespace

double screenTwipsPerPixelX() {
    return perPixel(true);
}
double screenTwipsPerPixelY() {
    return perPixel(false);
}

} // namespace platform
