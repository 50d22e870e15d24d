/*
 * Scales a window's tagged direct children by its present size over its design size. GetLocation
 * records the places and the design size, and ResizeControls computes both factors and places
 * every control from its record. Working from the record, not from the last position, keeps
 * rounding from adding up over many resizes. recordDesignOf readies a window built with a layout
 * and ends in the same recording.
 */
#include "core/clsSizeFormControls.h"

#include "platform/Twips.h"

#include <QComboBox>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <cmath>

namespace {
bool takesPart(const QWidget* w) {
    return w->property("Tag").toString() == QLatin1String("Size");
}
bool scalesFont(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w);
}
int twips(double pixels) {
    // With the default rounding mode halves go to the even number, so 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(pixels * platform::screenTwipsPerPixelX()));
}
int twipsY(double pixels) {
    return int(std::nearbyint(pixels * platform::screenTwipsPerPixelY()));
}
double pixels(double twips) {
    return twips / platform::screenTwipsPerPixelX();
}
double pixelsY(double twips) {
    return twips / platform::screenTwipsPerPixelY();
}
} // namespace

void clsSizeFormControls::GetLocation(QWidget& theForm) {
    std::vector<Record> found;
    // Direct children only: a nested control moves along with its parent.
    for (QWidget* w : theForm.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!takesPart(w)) continue;
        const QRect g = w->geometry();
        found.push_back({w, QRect(twips(g.x()), twipsY(g.y()), twips(g.width()), twipsY(g.height())),
                         scalesFont(w) ? float(w->font().pointSizeF()) : 0.0f, g});
    }
    // When no tagged control is found the earlier records stay, while the design size below is
    // still taken anew.
    if (!found.empty()) records_ = std::move(found);
    designHeight_ = twipsY(theForm.height());
    designWidth_ = twips(theForm.width());
}

int clsSizeFormControls::SetFontSize() const {
    return vertical_ >= 1 ? int(std::floor(vertical_ * 8)) : 0;
}

int clsSizeFormControls::SetFontSizeNew(float theOriginalSize) const {
    // A 9.75 point font at factor 1.5 gives 14.625, so 14. The 0 below factor 1 fails the n > 3
    // test in ResizeControls, which leaves the font as it was last set.
    return vertical_ >= 1 ? int(std::floor(theOriginalSize * vertical_)) : 0;
}

void clsSizeFormControls::ResizeControls(QWidget& theForm) {
    if (designHeight_ <= 0 || designWidth_ <= 0) return;
    // Kept because a control moved since the last pass sits at the old scale, and only the old
    // factors lead back to its design place.
    const double lastVertical = vertical_, lastHorizontal = horizontal_;
    vertical_ = twipsY(theForm.height()) / double(designHeight_);
    horizontal_ = twips(theForm.width()) / double(designWidth_);
    // The records hold bare pointers, so the recorded controls must still exist at every resize.
    for (Record& r : records_) {
        QWidget* w = r.control;
        // A control the window (or its text fitting) moved or sized since
        // the last scaling keeps that place, at that scale, as its design.
        const QRect g = w->geometry();
        // For example, a control moved to x = 300 pixels while the factor was 1.5 gets the design
        // x of 200 pixels, held in twips.
        if (g != r.lastSet && lastHorizontal > 0 && lastVertical > 0)
            r.place = QRect(int(std::nearbyint(twips(g.x()) / lastHorizontal)),
                            int(std::nearbyint(twipsY(g.y()) / lastVertical)),
                            int(std::nearbyint(twips(g.width()) / lastHorizontal)),
                            int(std::nearbyint(twipsY(g.height()) / lastVertical)));
        const bool combo = qobject_cast<QComboBox*>(w) != nullptr;
        const int h = combo ? w->height() : int(std::nearbyint(pixelsY(r.place.height() * vertical_)));
        w->setGeometry(int(std::nearbyint(pixels(r.place.x() * horizontal_))),
                       int(std::nearbyint(pixelsY(r.place.y() * vertical_))),
                       int(std::nearbyint(pixels(r.place.width() * horizontal_))), h);
        // Read back instead of reusing the requested numbers: a minimum or maximum size may have
        // changed them, and the next pass would take that for an outside move.
        r.lastSet = w->geometry();
        if (scalesFont(w)) {
            const int n = SetFontSizeNew(r.fontSize);
            if (n > 3) {
                QFont f = w->font();
                f.setPointSize(n);
                w->setFont(f);
            }
        }
    }
}

void clsSizeFormControls::recordDesignOf(QWidget& theForm, int designWidth, int designHeight) {
    theForm.resize(designWidth, designHeight);
    if (QLayout* layout = theForm.layout()) {
        layout->activate();
        // Places the children now, without waiting for the window to be shown.
        layout->setGeometry(theForm.rect());
        delete layout;
    }
    for (QWidget* w : theForm.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isWindow()) w->setProperty("Tag", QStringLiteral("Size"));
    GetLocation(theForm);
    // The least sizes the layout kept no longer hold: the window's size rules
    // now, also below its design size.
    theForm.setMinimumSize(0, 0);
    for (const Record& r : records_)
        r.control->setMinimumSize(0, 0);
}
