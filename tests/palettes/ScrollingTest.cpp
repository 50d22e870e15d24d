// The scrollable panel: the extent of its controls, its bars for the panel's
// size, and which controls a bar's change moves.
#include "palettes/PageScroller.h"
#include "palettes/clsScrolling.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using palettes::clsScrolling;
using palettes::ScrollControl;

ScrollControl at(long top, long left, long height, long width, bool visible = true) {
    ScrollControl c;
    c.top = top, c.left = left, c.height = height, c.width = width, c.visible = visible;
    return c;
}

TEST(Scrolling, TheExtentCarriesTheMarginOfTheLastControlThatPassedIt) {
    struct Case {
        const char* what;
        std::vector<ScrollControl> controls;
        int height, width;
    } cases[] = {
        {"bottoms 1000 then 4500", {at(0, 0, 1000, 100), at(3500, 0, 1000, 100)}, 4975, 4075},
        {"a lower edge after a margin adds nothing", {at(0, 0, 4500, 100), at(0, 0, 1000, 100)}, 8475, 4075},
        {"an invisible control", {at(0, 0, 1000, 100), at(9000, 9000, 1000, 100, false)}, 4975, 4075},
        {"an edge past 16 bits", {at(0, 0, 1000, 100), at(32000, 0, 1000, 100)}, 4975, 4075},
        {"nothing to measure", {}, -25, -25},
    };
    for (const Case& c : cases) {
        clsScrolling s;
        s.initializeMe(c.controls, 300);
        EXPECT_EQ(s.contentHeight, c.height) << c.what;
        EXPECT_EQ(s.contentWidth, c.width) << c.what;
    }
}

TEST(Scrolling, TheBarsFollowThePanelsSizeAndContent) {
    clsScrolling s;
    s.initializeMe({at(0, 0, 1000, 1000)});
    palettes::ScrollBarState v, h;
    v.width = 255, h.height = 255;
    const palettes::PanelSize fits{9000, 9000, 8900, 8800};
    s.formResize(fits, v, h, 15, 15);
    EXPECT_FALSE(v.visible);
    EXPECT_FALSE(h.enabled);
    EXPECT_EQ(h.width, 8900 - 255);
    EXPECT_EQ(v.left, 9000 - 255);
    EXPECT_EQ(v.height, 8800 - 255 - 250);

    s.initializeMe({at(15000, 0, 1000, 20000)});
    s.formResize(fits, v, h, 15, 15);
    EXPECT_TRUE(v.visible);
    EXPECT_TRUE(h.enabled);
    EXPECT_EQ(v.max, 19975 - 9000);
    EXPECT_EQ(h.max, 23975 - 9000);
    EXPECT_EQ(v.smallChange, 150);
    EXPECT_EQ(h.largeChange, 8900 - 255);

    // A disabled vertical bar is lengthened instead of ranged.
    v.enabled = false;
    v.max = 0;
    s.formResize(fits, v, h, 15, 15);
    EXPECT_EQ(v.height, 8800 - 255 + 250);
    EXPECT_EQ(v.max, 0);
}

TEST(Scrolling, AChangeMovesTheMovableControlsByItsAmountOnce) {
    clsScrolling s;
    const auto m = s.pScrollForm(300, 45);
    EXPECT_EQ(m.dy, -300);
    EXPECT_EQ(m.dx, -45);
    const auto again = s.pScrollForm(300, 45);
    EXPECT_EQ(again.dy, 0);
    EXPECT_EQ(again.dx, 0);
    EXPECT_EQ(s.pScrollForm(0, 45).dy, 300);

    ScrollControl label = at(0, 0, 10, 10);
    label.movableKind = true;
    EXPECT_TRUE(clsScrolling::moves(label));
    label.tag = QStringLiteral("nomove");
    EXPECT_FALSE(clsScrolling::moves(label));
    ScrollControl button = at(0, 0, 10, 10);
    button.tag = QStringLiteral("Shortcut");
    EXPECT_FALSE(clsScrolling::moves(button));
    EXPECT_TRUE(clsScrolling::movesSpecial(button));
    EXPECT_FALSE(clsScrolling::movesSpecial(label));
}

TEST(Scrolling, APanelsLabelsMoveWithItsBarsAndItsButtonsStay) {
    QWidget panel;
    panel.resize(300, 200);
    auto* v = new QScrollBar(Qt::Vertical, &panel);
    auto* h = new QScrollBar(Qt::Horizontal, &panel);
    v->setGeometry(280, 0, 17, 180);
    h->setGeometry(0, 183, 280, 17);
    auto* label = new QLabel(QStringLiteral("far down"), &panel);
    label->setGeometry(10, 600, 80, 20);
    auto* fixed = new QLabel(QStringLiteral("fixed"), &panel);
    fixed->setProperty("tag", QStringLiteral("nomove"));
    fixed->setGeometry(10, 20, 80, 20);
    auto* button = new QPushButton(QStringLiteral("stays"), &panel);
    button->setGeometry(100, 20, 80, 20);
    palettes::PageScroller scroller(&panel, v, h);
    scroller.initializeMe();
    scroller.formResize();
    EXPECT_FALSE(v->isHidden());
    ASSERT_GE(v->maximum(), 3000);
    v->setValue(3000); // twips: 200 pixels
    EXPECT_EQ(label->y(), 400);
    EXPECT_EQ(fixed->y(), 20);
    EXPECT_EQ(button->y(), 20);
    v->setValue(0);
    EXPECT_EQ(label->y(), 600);
}

} // namespace
