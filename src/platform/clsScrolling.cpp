#include "platform/clsScrolling.h"

#include "platform/Error.h"
#include "platform/Twips.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <vector>

namespace platform {

namespace {

long tw(int pixels) {
    return pixelsToTwips(pixels);
}
int px(long twips) {
    return twipsToPixels(double(twips));
}
bool fits16(long v) {
    return v >= -32768 && v <= 32767;
}
int16_t to16(long v) {
    if (!fits16(v)) raise(ErrOverflow);
    return static_cast<int16_t>(v);
}

// A control's own Visible: it shows whenever its container does.
bool shown(const QWidget* c) {
    return c->isVisibleTo(c->parentWidget());
}

// The window's controls as its design lists them, each with the offset that
// turns its place into the one it is measured at: each child widget, and the
// children of the containers among them (a frame, a page), not the parts a
// composite control is made of. A frame's controls count at their places in
// the frame; a container that only holds the window's own controls (marked
// "windowPlaces", as the palette window's page area is) lends its children
// their places in the window. A container that is hidden (a page not shown)
// holds nothing of the window's present controls.
struct Control {
    QWidget* widget;
    QPoint offset;
};

void collect(QWidget* parent, QPoint offset, std::vector<Control>& out) {
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow()) continue;
        out.push_back({w, offset});
        const bool composite = controlKindOf(w) != ControlKind::Other || qobject_cast<QAbstractButton*>(w) ||
                               qobject_cast<QAbstractSlider*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                               qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractScrollArea*>(w) ||
                               w->property("scrollKind").isValid();
        if (composite || !shown(w)) continue;
        collect(w, w->property("windowPlaces").toBool() ? offset + w->pos() : QPoint(), out);
    }
}

std::vector<Control> placedControlsOf(QWidget* win) {
    std::vector<Control> out;
    if (win) collect(win, QPoint(), out);
    return out;
}

std::vector<QWidget*> controlsOf(QWidget* win) {
    std::vector<QWidget*> out;
    for (const Control& c : placedControlsOf(win))
        out.push_back(c.widget);
    return out;
}

// A window's outer size; a window docked inside another (a child widget)
// has no border, so its outer and client sizes are one.
QSize outerSize(const QWidget* win) {
    return win->isWindow() ? win->frameGeometry().size() : win->size();
}

} // namespace

ControlKind controlKindOf(const QWidget* c) {
    const QVariant said = c->property("scrollKind");
    if (said.isValid()) {
        const QString k = said.toString();
        if (k == QLatin1String("label")) return ControlKind::Label;
        if (k == QLatin1String("image")) return ControlKind::Image;
        if (k == QLatin1String("shape")) return ControlKind::Shape;
        if (k == QLatin1String("textbox")) return ControlKind::TextBox;
        if (k == QLatin1String("updown")) return ControlKind::UpDown;
        if (k == QLatin1String("wheel")) return ControlKind::Wheel;
        return ControlKind::Other;
    }
    if (qobject_cast<const QLabel*>(c)) return ControlKind::Label;
    if (qobject_cast<const QLineEdit*>(c) || qobject_cast<const QTextEdit*>(c) ||
        qobject_cast<const QPlainTextEdit*>(c))
        return ControlKind::TextBox;
    if (qobject_cast<const QAbstractSpinBox*>(c)) return ControlKind::UpDown;
    return ControlKind::Other;
}

bool movesWithScroll(const QWidget* c) {
    return controlKindOf(c) != ControlKind::Other;
}

void clsScrolling::initializeMe(QWidget* myWin, QScrollBar*, QScrollBar*, bool, long) {
    long bottom = 0, right = 0;
    try {
        for (const Control& placed : placedControlsOf(myWin)) {
            const QWidget* c = placed.widget;
            if (!shown(c)) continue;
            const QPoint at = c->pos() + placed.offset;
            // The running value already carries an earlier control's margin.
            const long down = tw(at.y()) + tw(c->height());
            if (down > bottom && fits16(down + 4000)) bottom = down + 4000;
            const long across = tw(at.x()) + tw(c->width());
            if (across > right && fits16(across + 4000)) right = across + 4000;
        }
    } catch (...) {
        // A control that cannot be measured leaves the values as they were.
    }
    contentHeight = static_cast<int16_t>(bottom - 25);
    contentWidth = static_cast<int16_t>(right - 25);
}

void clsScrolling::formResize(QWidget* myWin, QScrollBar* vScroll, QScrollBar* hScroll) {
    const QSize outer = outerSize(myWin);
    const long width = tw(outer.width()), height = tw(outer.height());
    const long scaleWidth = tw(myWin->width()), scaleHeight = tw(myWin->height());
    const long vWidth = tw(vScroll->width()), hHeight = tw(hScroll->height());
    vScroll->move(px(width - vWidth), vScroll->y());
    vScroll->setVisible(height - contentHeight <= 0);
    if (!(scaleHeight > hHeight && width > vWidth)) return;
    const bool wider = contentWidth - width >= 0;
    hScroll->setEnabled(wider);
    hScroll->resize(px(scaleWidth - vWidth), hScroll->height());
    // One step of an arrow is ten pixels.
    const int step = int(tw(10));
    if (wider) {
        hScroll->setMinimum(0);
        hScroll->setMaximum(to16(contentWidth - width));
        hScroll->setSingleStep(step);
        hScroll->setPageStep(to16(scaleWidth - vWidth));
    }
    if (vScroll->isEnabled()) {
        vScroll->resize(vScroll->width(), px(scaleHeight - hHeight - 250));
        vScroll->setMinimum(0);
        vScroll->setMaximum(to16(contentHeight - height));
        vScroll->setSingleStep(step);
        vScroll->setPageStep(to16(scaleHeight - hHeight));
    } else {
        vScroll->resize(vScroll->width(), px(scaleHeight - hHeight + 250));
    }
}

template <typename Moves>
void clsScrolling::moveControls(QWidget* myWin, QScrollBar* vScroll, QScrollBar* hScroll, Moves moves) {
    const int v = vScroll->value(), h = hScroll->value();
    // Whole pixels from the bars' twips: the differences of the rounded
    // places add up, so a control never drifts from where it started.
    const int dy = px(lastVerticalValue) - px(v), dx = px(lastHorizontalValue) - px(h);
    if (dx != 0 || dy != 0)
        for (QWidget* c : controlsOf(myWin))
            if (moves(c)) c->move(c->x() + dx, c->y() + dy);
    lastVerticalValue = to16(v);
    lastHorizontalValue = to16(h);
}

void clsScrolling::pScrollForm(QWidget* myWin, QScrollBar* vScroll, QScrollBar* hScroll) {
    moveControls(myWin, vScroll, hScroll, [](const QWidget* c) {
        return movesWithScroll(c) && c->property("tag").toString() != QLatin1String("nomove");
    });
}

void clsScrolling::pScrollFormSpecial(QWidget* myWin, QScrollBar* vScroll, QScrollBar* hScroll) {
    moveControls(myWin, vScroll, hScroll,
                 [](const QWidget* c) { return c->property("tag").toString() == QLatin1String("Shortcut"); });
}

} // namespace platform
