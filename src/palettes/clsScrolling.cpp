/*
 * Works out, in twips, how large a panel's content is, how its two bars are ranged and how far its
 * controls move. initializeMe must run before formResize, which compares the extent it stored with
 * the panel; pScrollForm then turns new bar values into a move relative to the values it kept from
 * its last call.
 */
#include "palettes/clsScrolling.h"

#include "platform/Numeric.h"

#include <limits>

namespace palettes {

namespace {

constexpr long margin = 4000;

bool fits16(long v) {
    return v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max();
}

// The running extent after one edge; an edge that overflows 16 bits leaves it.
qint16 extend(qint16 running, long start, long size) {
    // From 0, an edge of 1200 gives 5200; an edge of 3000 then changes nothing, and one of 5300
    // gives 9300.
    const long edge = start + size;
    if (!fits16(edge) || edge <= running) return running;
    const long next = edge + margin;
    return fits16(next) ? qint16(next) : running;
}

} // namespace

void clsScrolling::initializeMe(const std::vector<ScrollControl>& controls, long lessAmount) {
    (void)lessAmount;
    qint16 bottom = 0, right = 0;
    for (const ScrollControl& c : controls) {
        if (!c.visible) continue;
        bottom = extend(bottom, c.top, c.height);
        right = extend(right, c.left, c.width);
    }
    contentHeight = qint16(bottom - 25);
    contentWidth = qint16(right - 25);
}

void clsScrolling::formResize(const PanelSize& panel, ScrollBarState& vScroll, ScrollBarState& hScroll,
                              double twipsPerPixelX, double twipsPerPixelY) const {
    vScroll.left = panel.width - vScroll.width;
    vScroll.visible = panel.height - contentHeight <= 0;
    // A panel too small for its bars keeps their old ranges; the vertical bar's place and
    // visibility are already set by then.
    if (!(panel.scaleHeight > hScroll.height && panel.width > vScroll.width)) return;
    hScroll.enabled = contentWidth - panel.width >= 0;
    hScroll.width = panel.scaleWidth - vScroll.width;
    if (hScroll.enabled) {
        hScroll.min = 0;
        hScroll.max = contentWidth - panel.width;
        hScroll.smallChange = long(platform::roundHalfEven(10 * twipsPerPixelX));
        hScroll.largeChange = panel.scaleWidth - vScroll.width;
    }
    if (vScroll.enabled) {
        vScroll.height = panel.scaleHeight - hScroll.height - 250;
        vScroll.min = 0;
        vScroll.max = contentHeight - panel.height;
        vScroll.smallChange = long(platform::roundHalfEven(10 * twipsPerPixelY));
        vScroll.largeChange = panel.scaleHeight - hScroll.height;
    } else {
        vScroll.height = panel.scaleHeight - hScroll.height + 250;
    }
}

ScrollMove clsScrolling::pScrollForm(long vValue, long hValue) {
    // Must be taken before the two values are overwritten: a bar going from 100 to 250 gives 100 -
    // 250 = -150.
    const ScrollMove m{lastHorizontalValue - hValue, lastVerticalValue - vValue};
    lastVerticalValue = platform::toInt16(double(vValue));
    lastHorizontalValue = platform::toInt16(double(hValue));
    return m;
}

} // namespace palettes
