#pragma once
// A scrollable panel that scrolls by moving its controls rather than a
// canvas: the extent of the controls, the placement and range of the panel's
// two scroll bars, and the move each control makes when a bar changes. All
// values are twips; the widgets are measured and moved by the caller
// (palettes/PageScroller.h does it for a QWidget).
#include <QString>
#include <QtGlobal>
#include <vector>

namespace palettes {

// One control of the panel as the scroller sees it.
struct ScrollControl {
    long top = 0, left = 0, width = 0, height = 0;
    bool visible = true;
    // Labels, pictures, frames, text boxes, spinners and faders move with the
    // bars; buttons, sliders, lists and the bars themselves stay put.
    bool movableKind = false;
    QString tag;
};

struct ScrollBarState {
    long left = 0, width = 0, height = 0;
    bool visible = true, enabled = true;
    long value = 0, min = 0, max = 0, smallChange = 0, largeChange = 0;
};

// Outer size and client size of the panel.
struct PanelSize {
    long width = 0, height = 0, scaleWidth = 0, scaleHeight = 0;
};

struct ScrollMove {
    long dx = 0, dy = 0;
};

class clsScrolling {
  public:
    qint16 contentHeight = 0;
    qint16 contentWidth = 0;
    qint16 lastVerticalValue = 0;
    qint16 lastHorizontalValue = 0;

    // Measures the visible controls. Each edge that passes the running extent
    // sets it to that edge plus a 4000-twip margin, so the extent lies between
    // the largest edge and that edge plus the margin. lessAmount reserves
    // nothing; it is accepted for the callers that pass their bottom button.
    void initializeMe(const std::vector<ScrollControl>& controls, long lessAmount = 0);
    // Places, shows or enables and ranges the bars for the panel's size.
    void formResize(const PanelSize& panel, ScrollBarState& vScroll, ScrollBarState& hScroll,
                    double twipsPerPixelX, double twipsPerPixelY) const;
    // The move of every control that moves since the last move; records the
    // bars' values. Moving a bar down by n moves the controls up by n.
    ScrollMove pScrollForm(long vValue, long hValue);

    // Whether a control follows pScrollForm, or the special form that moves
    // only the controls tagged "Shortcut".
    static bool moves(const ScrollControl& c) { return c.movableKind && c.tag != QLatin1String("nomove"); }
    static bool movesSpecial(const ScrollControl& c) { return c.tag == QLatin1String("Shortcut"); }
};

} // namespace palettes
