/*
 * Turns the model's colour ints into Qt colours and back. The way to a QColor goes through
 * translateColour, which replaces a system colour by its palette colour before the parts are taken
 * out. The way back packs through rgb, so a system colour number is not recovered.
 */
#include "platform/Colour.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

namespace platform {

namespace {
constexpr unsigned systemFlag = 0x80000000u;
constexpr int systemCount = 25; // scroll bar .. tool tip background

QColor systemColour(int index) {
    using R = QPalette::ColorRole;
    // In the order of the system colour numbers.
    static const R roles[systemCount] = {
        R::Button,
        R::Dark,
        R::Highlight,
        R::Mid,
        R::Window,
        R::Base,
        R::Shadow,
        R::WindowText,
        R::Text,
        R::HighlightedText,
        R::Button,
        R::Button,
        R::Dark,
        R::Highlight,
        R::HighlightedText,
        R::Button,
        R::Dark,
        R::PlaceholderText,
        R::ButtonText,
        R::Light,
        R::Light,
        R::Shadow,
        R::Midlight,
        R::ToolTipText,
        R::ToolTipBase,
    };
    // Only a GUI application has a palette to ask; without one, a palette built from a light grey
    // stands in.
    const QPalette palette = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                 ? QGuiApplication::palette()
                                 : QPalette(QColor(0xF0, 0xF0, 0xF0));
    return palette.color(QPalette::Active, roles[index]);
}
} // namespace

bool isSystemColour(int colour) {
    // Unsigned, because the flag is the sign bit of the int. 0x80000018 (24) is the last system
    // colour; 0x80000019 is none and translates to 0x000019.
    const unsigned u = unsigned(colour);
    return (u & 0xFF000000u) == systemFlag && (u & 0x00FFFFFFu) < unsigned(systemCount);
}

int translateColour(int colour) {
    if (isSystemColour(colour)) return fromQColor(systemColour(int(unsigned(colour) & 0xFFu)));
    return colour & 0x00FFFFFF;
}

QColor toQColor(int colour) {
    const int c = translateColour(colour);
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

int fromQColor(const QColor& c) {
    const QColor r = c.toRgb();
    return rgb(r.red(), r.green(), r.blue());
}

// rgb(300, -5, 16) clamps to 255, 0, 16 and gives 0x1000FF; without the clamp a part would spill
// into its neighbour's byte.
int rgb(int r, int g, int b) {
    auto c = [](int v) { return std::clamp(v, 0, 255); };
    return c(r) | (c(g) << 8) | (c(b) << 16);
}

} // namespace platform
