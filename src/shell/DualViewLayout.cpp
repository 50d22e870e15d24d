#include "shell/DualViewLayout.h"

#include "playback/frame/frmPageSubmasters.h"

#include <algorithm>
#include <cmath>

namespace shell {

namespace {
int round(double v) {
    return int(std::nearbyint(v));
}
} // namespace

DualViewPlaces dualViewPlaces(const DualViewInput& in) {
    DualViewPlaces out;
    const QRect desk = in.d1.united(in.d2);
    // As high as the screen, or as the second display reaches when that is
    // lower: what of the second display's windows lies below the frame
    // would be cut off.
    const int reach = in.d2.bottom() + 1 - desk.top();
    const int height = reach > in.screenHeight ? reach : round(0.995 * in.screenHeight);
    // Over both displays, whichever side the second lies on.
    out.frame = QRect(desk.left(), desk.top(), desk.width(), height);
    out.barWidth = std::max(0, in.areaWidth - in.barRightGapPx);

    // Display 2 as the document area sees it. The area starts below the
    // frame's title, which the top bar's own height already stands in for,
    // so the second display's top never lies above the area's.
    const int left2 = std::max(0, in.d2.left() - in.areaOrigin.x());
    const int top2 = std::max(0, in.d2.top() - in.areaOrigin.y());
    const int width2 = std::min(in.d2.width(), in.d2.left() + in.d2.width() - in.areaOrigin.x() - left2);

    const int screenTop = top2 + in.barHeight;
    const int screenHeight = round(0.675 * (in.d2.height() - in.barHeight));
    out.buttonScreen = QRect(left2, screenTop, round(0.98 * width2), screenHeight);
    const int pageTop = screenTop + screenHeight + round(0.005 * in.screenHeight);
    out.submasterPage = QRect(left2, pageTop, round(0.98 * width2), round(0.23 * in.d2.height()));

    // The live effect windows share the page's strip as on one display: fog
    // at its left beside the page's grand master and blackout, the audio
    // trigger in the middle, the strobe at its right.
    const int quarter = round(width2 / 4.0) - in.marginPx;
    const int stripHeight = std::min(round(0.21 * in.d2.height()), out.submasterPage.height());
    const int master = frmPageSubmasters::masterColumnPx(out.submasterPage.width());
    out.fog = QRect(left2 + master, pageTop, quarter, stripHeight);
    out.beatDetect = QRect(left2 + (out.submasterPage.width() - quarter) / 2, pageTop, quarter, stripHeight);
    out.strobe = QRect(left2 + out.submasterPage.width() - quarter, pageTop, quarter, stripHeight);

    // The palette window and the stage plot stay on the first display with
    // the console under them: their height is measured on that display, so
    // that a first display lower than the second still holds the console.
    out.programmingHeight = round(0.675 * in.d1.height());
    out.wizardLeft = left2;
    return out;
}

} // namespace shell
