/*
 * Carries measurements between live Qt widgets and the scrolling arithmetic in clsScrolling.
 * Widget pixels go in as twips inside plain structs, and the answers come back as twips and are
 * turned into pixels again. initializeMe hands over the measured controls, formResize sets up the
 * two bars from the result, and a bar's valueChanged then runs pScrollForm, which shifts the
 * controls.
 */
#include "palettes/PageScroller.h"

#include "platform/Twips.h"

#include <QAbstractSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QWidget>

namespace palettes {

namespace {

long tw(int px) {
    return platform::pixelsToTwips(px);
}
int px(long twips) {
    return platform::twipsToPixels(double(twips));
}

ScrollControl describe(const QWidget* w) {
    ScrollControl c;
    c.top = tw(w->y());
    c.left = tw(w->x());
    c.width = tw(w->width());
    c.height = tw(w->height());
    // isHidden reads the widget's own flag, so a control on a panel that is not on screen yet
    // still counts as visible; isVisible would say no for it.
    c.visible = !w->isHidden();
    c.movableKind = PageScroller::movableKind(w);
    c.tag = w->property("tag").toString();
    return c;
}

ScrollBarState stateOf(const QScrollBar* b) {
    ScrollBarState s;
    s.left = tw(b->x());
    s.width = tw(b->width());
    s.height = tw(b->height());
    s.visible = !b->isHidden();
    s.enabled = b->isEnabled();
    s.value = b->value();
    s.min = b->minimum();
    s.max = b->maximum();
    s.smallChange = b->singleStep();
    s.largeChange = b->pageStep();
    return s;
}

} // namespace

// The panel becomes the QObject parent and so owns the scroller. Both bars must exist here, since
// each is connected.
PageScroller::PageScroller(QWidget* panel, QScrollBar* vScroll, QScrollBar* hScroll, bool special)
    : QObject(panel), panel_(panel), v_(vScroll), h_(hScroll), special_(special) {
    // The bars' values are twips, like the controls' places.
    for (QScrollBar* b : {vScroll, hScroll})
        connect(b, &QScrollBar::valueChanged, this, [this] { pScrollForm(); });
}

bool PageScroller::movableKind(const QWidget* w) {
    // The property lets a widget of another type join in, as PaletteFaderPage does for its faders.
    if (w->property("scrollMoves").toBool()) return true;
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

std::vector<QWidget*> PageScroller::controls() const {
    std::vector<QWidget*> out;
    if (!panel_) return out;
    // findChildren descends the whole tree, so nested widgets arrive too and the walk up their
    // parents decides about them.
    for (QWidget* w : panel_->findChildren<QWidget*>()) {
        if (w == v_ || w == h_) continue;
        // A control inside a control that moves goes with its parent.
        bool inside = false;
        for (QWidget* p = w->parentWidget(); p && p != panel_; p = p->parentWidget())
            if (movableKind(p)) inside = true;
        if (!inside) out.push_back(w);
    }
    return out;
}

void PageScroller::initializeMe(long lessAmount) {
    std::vector<ScrollControl> measured;
    for (QWidget* w : controls())
        if (w->parentWidget() == panel_) measured.push_back(describe(w));
    scroll_.initializeMe(measured, lessAmount);
}

void PageScroller::formResize() {
    if (!panel_ || !v_ || !h_) return;
    const PanelSize size{tw(panel_->width()), tw(panel_->height()), tw(panel_->width()),
                         tw(panel_->height())};
    ScrollBarState v = stateOf(v_), h = stateOf(h_);
    scroll_.formResize(size, v, h, platform::screenTwipsPerPixelX(), platform::screenTwipsPerPixelY());
    // A new range can clamp a bar's value and emit valueChanged, which would run pScrollForm in
    // the middle of the layout.
    const QSignalBlocker bv(v_), bh(h_);
    v_->setGeometry(px(v.left), v_->y(), v_->width(), std::max(0, px(v.height)));
    v_->setVisible(v.visible);
    // A maximum below the minimum gives an empty range: 0 and -300 become 0 to 0.
    v_->setRange(int(v.min), int(std::max(v.min, v.max)));
    v_->setSingleStep(int(v.smallChange));
    v_->setPageStep(int(std::max(1L, v.largeChange)));
    h_->setEnabled(h.enabled);
    h_->resize(std::max(0, px(h.width)), h_->height());
    h_->setRange(int(h.min), int(std::max(h.min, h.max)));
    h_->setSingleStep(int(h.smallChange));
    h_->setPageStep(int(std::max(1L, h.largeChange)));
}

void PageScroller::pScrollForm() {
    if (!panel_ || !v_ || !h_) return;
    const ScrollMove m = scroll_.pScrollForm(v_->value(), h_->value());
    if (m.dx == 0 && m.dy == 0) return;
    for (QWidget* w : controls()) {
        const ScrollControl c = describe(w);
        if (!(special_ ? clsScrolling::movesSpecial(c) : clsScrolling::moves(c))) continue;
        w->move(px(c.left + m.dx), px(c.top + m.dy));
    }
}

} // namespace palettes
