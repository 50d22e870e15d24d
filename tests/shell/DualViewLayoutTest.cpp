// The layout over two displays, for displays of several sizes and places.
#include "shell/DualViewLayout.h"
#include "playback/frame/frmPageSubmasters.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    // Desktop rectangles as x, y, width, height. d1 is the first display, which need not be the
    // left one: in the last two cases it lies right of d2.
    QRect d1, d2;
};

} // namespace

TEST(DualViewLayout, EachWindowLiesOnItsDisplayClearOfTheOthers) {
    const Case cases[] = {
        {"two alike", QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)},
        {"larger second", QRect(0, 0, 1024, 768), QRect(1024, 0, 1280, 1024)},
        {"smaller second", QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 800)},
        {"second lower down", QRect(0, 0, 1280, 800), QRect(1280, 200, 1920, 1080)},
        {"second left of the first", QRect(1920, 0, 1920, 1080), QRect(0, 0, 1920, 1080)},
        {"second left and larger", QRect(1280, 0, 1280, 800), QRect(0, 0, 1280, 1024)},
    };
    const int bar = 74, title = 20, console = 142, margin = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell::DualViewInput in;
        in.d1 = c.d1;
        in.d2 = c.d2;
        // Window places count from this origin, 20 px below the desktop's top. Its x of 0 fits
        // because the leftmost display of every case starts at 0; a case starting elsewhere needs
        // another origin.
        in.areaOrigin = QPoint(0, title);
        in.barHeight = bar;
        in.screenHeight = c.d1.height();
        in.marginPx = margin;
        in.barRightGapPx = 40;
        // The bounding box of both displays: 3200 x 1280 for "second lower down", so the bar
        // expected at the end is 3160 wide.
        const QRect desk = c.d1.united(c.d2);
        in.areaWidth = desk.width();
        const shell::DualViewPlaces p = shell::dualViewPlaces(in);
        const auto global = [&](const QRect& r) { return r.translated(in.areaOrigin); };

        EXPECT_EQ(p.frame.left(), desk.left()) << "the frame starts at the left display's left edge";
        EXPECT_EQ(p.frame.right(), desk.right()) << "and ends at the right display's right edge";
        EXPECT_LE(p.frame.bottom(), std::max(c.d1.bottom(), c.d2.bottom()));

        for (const QRect& r : {p.buttonScreen, p.submasterPage, p.fog, p.beatDetect, p.strobe}) {
            EXPECT_TRUE(c.d2.contains(global(r))) << "on the second display";
            EXPECT_TRUE(p.frame.contains(global(r))) << "inside the frame";
            // Compared untranslated, since the bar fills rows 0 to 73 of the area itself.
            EXPECT_GE(r.top(), bar) << "under the top bar";
        }
        EXPECT_FALSE(p.buttonScreen.intersects(p.submasterPage));
        // bottom() is the last row inside a QRect, so a page starting on the very next row passes.
        EXPECT_GT(p.submasterPage.top(), p.buttonScreen.bottom()) << "the page runs under the button screen";
        for (const QRect& r : {p.fog, p.beatDetect, p.strobe})
            EXPECT_TRUE(p.submasterPage.contains(r)) << "the effect windows share the page's strip";
        EXPECT_FALSE(p.fog.intersects(p.beatDetect));
        EXPECT_GE(p.fog.left(),
                  p.submasterPage.left() + frmPageSubmasters::masterColumnPx(p.submasterPage.width()))
            << "the page's grand master and blackout stay uncovered";
        EXPECT_FALSE(p.beatDetect.intersects(p.strobe));

        // The palette window and the stage plot under the bar, the console
        // under them, all on the first display.
        const int consoleBottom = title + bar + p.programmingHeight + margin + console;
        // The sum is a screen row only because d1 starts at y 0 in every case. At 1024x768 it
        // leaves programmingHeight at most 767 - 243 = 524.
        EXPECT_LE(consoleBottom, c.d1.bottom()) << "the console stays on the first display";
        // wizardLeft is relative to the area, hence the origin added before comparing with a
        // desktop edge.
        EXPECT_EQ(p.wizardLeft + in.areaOrigin.x(), c.d2.left())
            << "the wizard opens the second display's bar";
        EXPECT_EQ(p.barWidth, in.areaWidth - 40);
    }
}
