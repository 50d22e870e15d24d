#pragma once
// A panel whose controls reach past its client area, scrolled by moving the
// controls (clsScrolling) with the panel's own two scroll bars. The bars may
// be children of the panel; they never move. A control's "tag" property
// "nomove" keeps it in place; a widget with the property "scrollMoves" set
// moves like a label.
#include "palettes/clsScrolling.h"

#include <QObject>
#include <QPointer>

class QScrollBar;
class QWidget;

namespace palettes {

class PageScroller : public QObject {
  public:
    // With special set only the controls tagged "Shortcut" move.
    PageScroller(QWidget* panel, QScrollBar* vScroll, QScrollBar* hScroll, bool special = false);

    // Measures the panel's visible controls again, then places the bars.
    void initializeMe(long lessAmount = 0);
    void formResize();
    // Moves the controls by the bars' change since the last move.
    void pScrollForm();

    const clsScrolling& extents() const { return scroll_; }
    // Whether a widget is of a kind that moves with the bars.
    static bool movableKind(const QWidget* w);

  private:
    std::vector<QWidget*> controls() const;
    QPointer<QWidget> panel_;
    QPointer<QScrollBar> v_, h_;
    bool special_;
    clsScrolling scroll_;
};

} // namespace palettes
