// The scroller of a window: it measures the visible controls with its
// margin, shows the vertical bar only for content taller than the window,
// keeps the horizontal one and enables it only for content wider, and moves
// the controls of its kinds by the bars' changes.
#include "platform/Twips.h"
#include "platform/clsScrolling.h"
#include "programmer/Wheel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

using platform::clsScrolling;

int px(double twips) {
    return platform::twipsToPixels(twips);
}

// A borderless window of 6000 x 4500 twips (docked in another, so its outer
// and client sizes are one) with its two bars.
struct Window {
    QWidget dock;
    QWidget win{&dock};
    QScrollBar* v = new QScrollBar(Qt::Vertical, &win);
    QScrollBar* h = new QScrollBar(Qt::Horizontal, &win);
    Window() {
        win.resize(px(6000), px(4500));
        v->setGeometry(0, 0, px(255), px(1000));
        h->setGeometry(0, px(4200), px(1000), px(255));
        // The bars are the window's controls too: out of the measure here.
        v->hide();
        h->hide();
    }
    QLabel* label(double left, double top, double width, double height, QWidget* in = nullptr) {
        auto* l = new QLabel(in ? in : &win);
        l->setGeometry(px(left), px(top), px(width), px(height));
        return l;
    }
};

TEST(ScrollingTest, TheMeasureKeepsTheMarginOfTheLowestVisibleControlOnly) {
    Window w;
    w.label(0, 0, 600, 1005);    // bottom 1005
    w.label(0, 3000, 600, 1500); // bottom 4500: 5005 + 4000 margin is passed
    w.label(0, 9000, 600, 300)->hide();
    clsScrolling s;
    s.initializeMe(&w.win, w.v, w.h, true, 400);
    // 1005 + 4000 first, then 4500 lies below that running value.
    EXPECT_EQ(s.contentHeight, 5005 - 25);
    EXPECT_EQ(s.contentWidth, 600 + 4000 - 25);

    // A control inside a frame counts at its place in the frame.
    auto* frame = new QWidget(&w.win);
    frame->setGeometry(0, px(6000), px(900), px(900));
    w.label(0, 8000, 600, 300, frame);
    s.initializeMe(&w.win, w.v, w.h, false, 0);
    EXPECT_EQ(s.contentHeight, 6900 + 4000 - 25) << "the frame's own bottom wins over its label's 8300";

    // A container that holds the window's own controls lends them their
    // places in the window.
    frame->setProperty("windowPlaces", true);
    s.initializeMe(&w.win, w.v, w.h, false, 0);
    EXPECT_EQ(s.contentHeight, 6000 + 7995 + 300 + 4000 - 25) << "the label's 8000 twips is 533 pixels";
}

TEST(ScrollingTest, ContentThatFitsHidesTheVerticalBarAndDisablesTheHorizontalOne) {
    struct Case {
        const char* what;
        double bottom, right;
        bool vShown, hEnabled;
    };
    for (const Case& c : {Case{"fits", 300, 1500, false, false}, Case{"taller", 1500, 1500, true, false},
                          Case{"wider", 300, 2500, false, true}, Case{"both", 1500, 2500, true, true}}) {
        SCOPED_TRACE(c.what);
        Window w;
        w.label(0, 0, c.right, c.bottom);
        clsScrolling s;
        s.initializeMe(&w.win, w.v, w.h, false, 0);
        w.v->show();
        w.h->show();
        s.formResize(&w.win, w.v, w.h);
        EXPECT_EQ(w.v->isVisibleTo(&w.win), c.vShown);
        EXPECT_TRUE(w.h->isVisibleTo(&w.win)) << "the horizontal bar stays";
        EXPECT_EQ(w.h->isEnabled(), c.hEnabled);
        EXPECT_EQ(w.h->width(), px(6000 - platform::pixelsToTwips(w.v->width())))
            << "its width is set anyway";
        EXPECT_EQ(w.v->x(), w.win.width() - w.v->width());
        if (c.vShown) {
            EXPECT_EQ(w.v->maximum(), s.contentHeight - platform::pixelsToTwips(w.win.height()));
        }
        if (c.hEnabled) {
            EXPECT_EQ(w.h->maximum(), s.contentWidth - platform::pixelsToTwips(w.win.width()));
        }
    }
}

TEST(ScrollingTest, TheBarsMoveLabelsImagesTextBoxesUpDownsAndWheelsButNotButtonsOrPictures) {
    Window w;
    QLabel* label = w.label(100, 300, 600, 300);
    QLabel* stays = w.label(100, 900, 600, 300);
    stays->setProperty("tag", QStringLiteral("nomove"));
    QLabel* picture = w.label(100, 1500, 600, 300);
    picture->setProperty("scrollKind", QStringLiteral("picture"));
    QWidget* image = new QWidget(&w.win);
    image->setProperty("scrollKind", QStringLiteral("image"));
    auto* text = new QLineEdit(&w.win);
    auto* upDown = new QSpinBox(&w.win);
    auto* wheel = new programmer::Wheel(&w.win);
    auto* button = new QPushButton(&w.win);
    auto* slider = new QSlider(&w.win);
    auto* frame = new QWidget(&w.win);
    QLabel* inFrame = w.label(0, 0, 300, 300, frame);
    for (QWidget* c : std::initializer_list<QWidget*>{image, text, upDown, wheel, button, slider, frame})
        c->move(px(200), px(600));
    clsScrolling s;
    w.v->setRange(0, 30000);
    w.h->setRange(0, 30000);
    const auto places = [&] {
        std::vector<QPoint> out;
        for (QWidget* c : std::initializer_list<QWidget*>{label, stays, picture, image, text, upDown, wheel,
                                                          button, slider, frame, inFrame})
            out.push_back(c->pos());
        return out;
    };
    const std::vector<QPoint> before = places();
    w.v->setValue(1500);
    w.h->setValue(300);
    s.pScrollForm(&w.win, w.v, w.h);
    const std::vector<QPoint> after = places();
    const QPoint by(-px(300), -px(1500));
    const bool moved[] = {true, false, false, true, true, true, true, false, false, false, true};
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], moved[i] ? before[i] + by : before[i]) << i;
    s.pScrollForm(&w.win, w.v, w.h);
    EXPECT_EQ(places(), after) << "unchanged bars move nothing";
    w.v->setValue(0);
    w.h->setValue(0);
    s.pScrollForm(&w.win, w.v, w.h);
    EXPECT_EQ(places(), before) << "back to their places";

    // The special walk moves the shortcut buttons alone, of any kind.
    button->setProperty("tag", QStringLiteral("Shortcut"));
    w.v->setValue(750);
    s.pScrollFormSpecial(&w.win, w.v, w.h);
    EXPECT_EQ(button->pos(), before[7] + QPoint(0, -px(750)));
    EXPECT_EQ(label->pos(), before[0]);
}

} // namespace
