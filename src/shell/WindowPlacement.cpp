/*
 * Watches the application's widgets through one event filter and corrects windows as they appear.
 * A Show event places an own window and fits its texts at once, then queues a raise; one whose
 * frame is not yet known is placed again after its first paint. A resize queues another text fit,
 * and a plain Escape closes an own window that is not a dialog. Own windows are placed in global
 * coordinates, sub-windows in those of the document area. The text fit measures a label or button,
 * then widens it or shrinks its font.
 */
#include "shell/WindowPlacement.h"

#include "platform/Dialogs.h"
#include "shell/frmTop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>

namespace shell {

namespace {

constexpr double smallestFont = 6.0;

QString shownText(const QAbstractButton* b) {
    QString t = b->text();
    // A mnemonic's ampersand is not drawn; a doubled one is drawn once.
    t.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    // The doubled ones are parked as \x01 by now, so only single ones go: "Save && E&xit" ends as
    // "Save & Exit".
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return t;
}

int widestLine(const QFontMetrics& fm, const QString& text) {
    int w = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

// A null rectangle means there is no bar to keep clear of; callers test for it with isNull().
QRect barRect() {
    if (!frmTop::exists()) return QRect();
    frmTop& bar = frmTop::instance();
    if (!bar.isVisible()) return QRect();
    return QRect(bar.mapToGlobal(QPoint(0, 0)), bar.size());
}

bool inLayout(const QWidget* c) {
    const QWidget* parent = c->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(c)) >= 0;
}

// The right edge c may grow to without running into a sibling beside it.
int roomToTheRight(const QWidget* c) {
    const QWidget* parent = c->parentWidget();
    int limit = parent ? parent->width() : c->x() + c->width();
    const QRect g = c->geometry();
    if (!parent) return limit;
    for (const QObject* o : parent->children()) {
        const auto* s = qobject_cast<const QWidget*>(o);
        if (!s || s == c || s->isWindow() || s->isHidden()) continue;
        const QRect sg = s->geometry();
        // A sibling that shares no pixel row with c cannot be run into.
        if (sg.bottom() < g.top() || sg.top() > g.bottom()) continue;
        // QRect::right() is x + width - 1: for c at x 10 and 50 wide it is 59, so a sibling
        // starting at 59 or later sets the limit. One that starts further left is passed over.
        if (sg.left() >= g.right()) limit = std::min(limit, sg.left());
    }
    return limit;
}

void fitOne(QWidget* c) {
    const int need = textWidthNeeded(c);
    if (need == 0 || c->width() >= need) return;
    // A layout would undo a plain resize, so the need is handed to it as a minimum width.
    if (inLayout(c)) {
        c->setMinimumWidth(need);
        return;
    }
    const int limit = roomToTheRight(c);
    // Never narrower than now. At x 10, 50 wide, needing 90 with the limit at 80, c grows to 70
    // and the font has to make up the rest.
    const int grown = std::max(c->width(), std::min(need, limit - c->x()));
    if (grown != c->width()) c->resize(grown, c->height());
    // A smaller font, down to 6 points, before running into the neighbour.
    QFont f = c->font();
    // A font set in pixels reports a point size of -1, so it is not shrunk here.
    while (textWidthNeeded(c) > c->width() && f.pointSizeF() > smallestFont) {
        const int before = textWidthNeeded(c);
        f.setPointSizeF(std::max(smallestFont, f.pointSizeF() - 0.5));
        c->setFont(f);
        if (textWidthNeeded(c) >= before) break; // a style sheet holds the font
    }
    // Still too wide at the smallest font: showing the whole text now counts for more than keeping
    // off the neighbour.
    if (textWidthNeeded(c) > c->width()) c->resize(textWidthNeeded(c), c->height());
}

class Placement : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Show:
            if (auto* w = qobject_cast<QWidget*>(o)) shown(w);
            break;
        case QEvent::Resize:
            if (auto* w = qobject_cast<QWidget*>(o); w && isPlacedWindow(w)) refit(w);
            break;
        case QEvent::Paint:
            // The flag is cleared before the placing is queued, so later paints do not move a
            // window the operator has since dragged.
            if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow() &&
                o->property(placeAgain).toBool()) {
                o->setProperty(placeAgain, false);
                placeOnceFramed(static_cast<QWidget*>(o));
            }
            break;
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() != Qt::Key_Escape || k->modifiers() != Qt::NoModifier) break;
            auto* target = qobject_cast<QWidget*>(o);
            if (!target) break;
            QWidget* win = target->window();
            // A QDialog handles Escape itself by rejecting, so it is left to do that.
            if (!isOwnWindow(win) || qobject_cast<QDialog*>(win) || !win->isVisible()) break;
            // A key that a widget ignores travels on to its parents and passes this filter each
            // time. Only the focus widget, or the window itself, counts, and it is caught before
            // that widget sees the key.
            if (o != QApplication::focusWidget() && o != win) break;
            win->close();
            return true;
        }
        default:
            break;
        }
        return false;
    }

  private:
    // For a window inside the frame this is the content widget, whose parent is the sub-window;
    // the sub-window itself does not count.
    static bool isPlacedWindow(const QWidget* w) {
        return isOwnWindow(w) || qobject_cast<const QMdiSubWindow*>(w->parentWidget());
    }
    static void refit(QWidget* w) {
        // After the window's own resize handler has laid its controls out.
        QPointer<QWidget> guard(w);
        QMetaObject::invokeMethod(
            w,
            [guard] {
                if (guard) fitTexts(guard);
            },
            Qt::QueuedConnection);
    }
    // Until the window manager has put its frame round a new window, the
    // window's size with its title bar is not known: a window that lies just
    // under the top bar may still hide the bar under its title. Its first
    // paint comes after the frame is there.
    static constexpr const char* placeAgain = "placeAgainOnceFramed";
    static void placeOnceFramed(QWidget* w) {
        QPointer<QWidget> guard(w);
        // Queued so that the window is not moved or resized from within its own paint event.
        QMetaObject::invokeMethod(
            w,
            [guard] {
                if (guard && guard->isVisible()) placeClearOfTopBar(guard);
            },
            Qt::QueuedConnection);
    }
    static void shown(QWidget* w) {
        if (isOwnWindow(w)) {
            if (w->property(startsCentred).toBool()) centreOnScreen(w);
            placeClearOfTopBar(w);
            // Equal rectangles mean no title bar or border is reported yet, so the placing just
            // done may be too high; the first paint repeats it.
            if (w->frameGeometry() == w->geometry()) w->setProperty(placeAgain, true);
            fitTexts(w);
            // Shown again, it comes up over the frame, not behind it.
            QPointer<QWidget> guard(w);
            QMetaObject::invokeMethod(
                w,
                [guard] {
                    if (guard && guard->isVisible()) guard->raise();
                },
                Qt::QueuedConnection);
        } else if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            placeChildClearOfTopBar(sub);
            fitTexts(w);
        } else if (auto* own = qobject_cast<QMdiSubWindow*>(w)) {
            // No text fit for the sub-window itself: its content gets one on its own Show event.
            placeChildClearOfTopBar(own);
        }
    }
};

} // namespace

bool isOwnWindow(const QWidget* w) {
    if (!w || !w->isWindow() || !platform::isOperatorWindowKind(w)) return false;
    if (w->windowFlags() & Qt::FramelessWindowHint) return false;
    if (w->inherits("frmPlayBackManager")) return false;
    return true;
}

QRect areaUnderTopBar(const QWidget* w) {
    const QScreen* screen = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect bar = barRect();
    // A bar at y 0 and 60 high has bottom() 59, so the area starts at 60. Its lower edge stays,
    // and a bar on another screen changes nothing.
    if (!bar.isNull() && bar.intersects(area)) area.setTop(std::max(area.top(), bar.bottom() + 1));
    return area;
}

void placeClearOfTopBar(QWidget* w) {
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const QRect desk = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QRect frame = w->frameGeometry();
    const QRect bar = barRect();
    const bool overBar = !bar.isNull() && frame.intersects(bar);
    if (!overBar && desk.contains(frame)) return;
    const QRect area = areaUnderTopBar(w);
    const QSize decoration = frame.size() - w->size();
    // In an area of 1920 x 1020 with a decoration of 2 x 30, a window of 800 x 1100 becomes 800 x
    // 990. Its outer size is then 802 x 1020, which puts it 559 from the area's left edge and 0
    // from its top.
    const QSize fits(std::min(w->width(), area.width() - decoration.width()),
                     std::min(w->height(), area.height() - decoration.height()));
    if (fits != w->size()) {
        // A fixed-size window gives way too: the screen is the limit.
        w->setMinimumSize(std::min(w->minimumWidth(), fits.width()),
                          std::min(w->minimumHeight(), fits.height()));
        // Qt holds a resize to the minimum size, so that had to come down first.
        w->resize(fits);
    }
    const QSize outer = w->size() + decoration;
    w->move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void placeChildClearOfTopBar(QMdiSubWindow* sub) {
    if (!sub || !frmTop::exists()) return;
    // The bar is itself hosted in a sub-window, and that one's geometry shares the document area's
    // coordinates with sub.
    QWidget* bar = frmTop::instance().parentWidget();
    QWidget* area = sub->parentWidget();
    // The bar itself, or a frame without the bar in it.
    if (!bar || bar == sub || !area || bar->parentWidget() != area || !bar->isVisible()) return;
    const QRect barPlace = bar->geometry();
    const QRect place = sub->geometry();
    if (!place.intersects(barPlace)) return;
    const QRect room(0, barPlace.bottom() + 1, area->width(), area->height() - barPlace.bottom() - 1);
    // With no room left under the bar the sub-window stays where it is.
    if (room.width() <= 0 || room.height() <= 0) return;
    const QSize fits(std::min(place.width(), room.width()), std::min(place.height(), room.height()));
    if (fits != place.size()) {
        sub->setMinimumSize(std::min(sub->minimumWidth(), fits.width()),
                            std::min(sub->minimumHeight(), fits.height()));
        sub->resize(fits);
    }
    // The x place is kept as far as it fits: in a room 1000 wide, a window 300 wide at 900 moves
    // to 700. As fits is no wider than the room, the upper bound cannot fall below the lower one,
    // which std::clamp requires.
    const int left = std::clamp(place.x(), room.left(), room.right() + 1 - fits.width());
    sub->move(left, room.top());
}

void centreOnScreen(QWidget* w) {
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const QRect desk = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QSize outer = w->frameGeometry().size();
    // The desk's own origin is added because a second screen does not start at 0, 0.
    w->move(desk.x() + (desk.width() - outer.width()) / 2, desk.y() + (desk.height() - outer.height()) / 2);
}

int textWidthNeeded(const QWidget* c) {
    if (const auto* l = qobject_cast<const QLabel*>(c)) {
        if (l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull()) return 0;
        // Measured as plain text, markup would count its tags as width.
        if (l->textFormat() == Qt::RichText ||
            (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            return 0;
        const QMargins m = l->contentsMargins();
        int extra = m.left() + m.right();
        if (l->indent() > 0)
            extra += l->indent();
        else if (l->frameWidth() > 0)
            extra += l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
        return widestLine(l->fontMetrics(), l->text()) + extra;
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(c)) {
        const QString text = shownText(b);
        if (text.isEmpty()) return 0;
        const int advance = widestLine(b->fontMetrics(), text);
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        // The tick or radio mark and its gap come from the style. With a text of 60, no icon, a
        // mark of 13 and a gap of 6, the need is 60 + 2 + 13 + 6 = 81.
        if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)) {
            const QStyle* s = b->style();
            const bool check = qobject_cast<const QCheckBox*>(b) != nullptr;
            return advance + icon + 2 +
                   s->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth,
                                  nullptr, b) +
                   s->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing
                                        : QStyle::PM_RadioButtonLabelSpacing,
                                  nullptr, b);
        }
        if (const auto* t = qobject_cast<const QToolButton*>(b)) {
            if (t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull()) return 0;
            // A menu arrow takes 14 more: a text of 60 without an icon needs 60 + 6 + 14 = 80.
            const bool arrow = t->menu() || t->popupMode() == QToolButton::MenuButtonPopup;
            return advance + icon + 6 + (arrow ? 14 : 0);
        }
        return advance + icon + 6;
    }
    return 0;
}

void fitText(QWidget* control) {
    // isHidden() rather than isVisible(): a control in a window not yet shown is still fitted.
    if (control && !control->isHidden() && !control->property(keepsItsWidth).toBool()) fitOne(control);
}

void fitTexts(QWidget* window) {
    // The search goes down through all nested children, so controls within group boxes and panels
    // are fitted too.
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (c->isHidden() || c->isWindow() || c->property(keepsItsWidth).toBool()) continue;
        if (qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c)) fitOne(c);
    }
}

void installWindowPlacement() {
    static Placement* filter = [] {
        // Needs the QApplication to exist, which then owns the filter. The static makes a repeated
        // call harmless; a second filter would handle each event twice.
        auto* f = new Placement(qApp);
        qApp->installEventFilter(f);
        return f;
    }();
    (void)filter;
}

} // namespace shell
