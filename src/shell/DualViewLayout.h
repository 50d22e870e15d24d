#pragma once
// Where the main windows go when the console is stretched over two displays:
// the programming windows stay on the first, the button screen with the
// group submaster page and the live effect windows over it go to the
// second. Pure arithmetic on pixel rectangles, so that it is tested for
// displays of any size and arrangement without a window.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace shell {

struct DualViewInput {
    QRect d1;              // display 1, desktop pixels
    QRect d2;              // display 2, desktop pixels
    QPoint areaOrigin;     // the frame's document area's top-left, desktop pixels
    int barHeight = 0;     // the top bar, which lies at the area's top
    int screenHeight = 0;  // the primary screen's height
    int marginPx = 0;      // 100 twips in pixels: the gap the console leaves
    int barRightGapPx = 0; // 600 twips in pixels: kept free right of the top bar
    int areaWidth = 0;     // the document area's inner width
};

struct DualViewPlaces {
    QRect frame; // desktop pixels: over both displays, left to right
    int barWidth = 0;
    // The rest in the document area's coordinates.
    QRect buttonScreen;
    QRect submasterPage;
    QRect fog, beatDetect, strobe; // over the submaster page, on display 2
    int programmingHeight = 0;     // the palette window's and the stage plot's
    int wizardLeft = 0;            // "Sequence Wizzard": display 2's left on the bar
};

DualViewPlaces dualViewPlaces(const DualViewInput& in);

} // namespace shell
