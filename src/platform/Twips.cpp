#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace platform {

int twipsToPixels(double twips, double dpi) {
    return int(std::nearbyint(twips * dpi / twipsPerInch));
}

int pixelsToTwips(double px, double dpi) {
    return int(std::nearbyint(px * twipsPerInch / dpi));
}

namespace {
double perPixel(bool x) {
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
