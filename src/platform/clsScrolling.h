#pragma once
// A window whose controls reach beyond its client area scrolls by moving the
// controls themselves, not a canvas: the scroller measures how far they
// reach, places and ranges the window's own two bars, and moves the controls
// by each change of a bar. Every size and value is in twips and every member
// is 16 bits wide, as the console's arithmetic has them.
#include <cstdint>

class QScrollBar;
class QWidget;

namespace platform {

// What a control is to the scroller. A control says so with the dynamic
// property "scrollKind" ("label", "image", "shape", "textbox", "updown",
// "wheel"; anything else, such as "picture", "button" or "frame", stays put);
// without it the kind follows from its class. A channel wheel says "wheel"
// itself, so the scroller needs no area above this one.
enum class ControlKind { Label, Image, Shape, TextBox, UpDown, Wheel, Other };
ControlKind controlKindOf(const QWidget* control);
// Labels, images, shapes, text boxes, up-down controls and channel wheels
// move with the bars; buttons, frames, picture boxes, sliders, lists and the
// bars themselves never do.
bool movesWithScroll(const QWidget* control);

class clsScrolling {
  public:
    // The measured bottom and right extent of the window's visible
    // controls, less 25, each with up to 4000 twips of margin.
    int16_t contentHeight = 0;
    int16_t contentWidth = 0;
    // The bars' values when the controls were last moved.
    int16_t lastVerticalValue = 0;
    int16_t lastHorizontalValue = 0;

    // Measures the controls of myWin (those inside frames at their places in
    // the frame, those of a container marked "windowPlaces" at their places
    // in the window). lessAmount is accepted and used nowhere,
    // as the console has it. Never fails.
    void initializeMe(QWidget* myWin, QScrollBar* vScroll, QScrollBar* hScroll, bool firstTime,
                      long lessAmount);
    // Places the bars for the window's present size: the vertical one is
    // shown only while the content is taller than the window, the horizontal
    // one stays and is enabled only while the content is wider.
    void formResize(QWidget* myWin, QScrollBar* vScroll, QScrollBar* hScroll);
    // Moves every control of a moving kind, unless its "tag" property is
    // "nomove", by the bars' change since the last move.
    void pScrollForm(QWidget* myWin, QScrollBar* vScroll, QScrollBar* hScroll);
    // The same for the controls tagged "Shortcut" alone, of any kind.
    void pScrollFormSpecial(QWidget* myWin, QScrollBar* vScroll, QScrollBar* hScroll);

  private:
    template <typename Moves> void moveControls(QWidget* myWin, QScrollBar* v, QScrollBar* h, Moves moves);
};

} // namespace platform
