#include "platform/WidgetLook.h"

#include <QStyle>
#include <QWidget>

namespace platform {

bool setStyleSheetIfChanged(QWidget* w, const QString& sheet) {
    if (!w || w->styleSheet() == sheet) return false;
    w->setStyleSheet(sheet);
    return true;
}

bool setPaletteIfChanged(QWidget* w, const QPalette& palette) {
    if (!w || w->palette() == palette) return false;
    w->setPalette(palette);
    return true;
}

bool setPaletteColorIfChanged(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    if (!w) return false;
    QPalette p = w->palette();
    p.setColor(role, colour);
    return setPaletteIfChanged(w, p);
}

bool setCaptionColour(QWidget* w, const QColor& colour) {
    if (!w) return false;
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    return setPaletteIfChanged(w, p);
}

bool setPropertyIfChanged(QObject* o, const char* name, const QVariant& value) {
    if (!o || o->property(name) == value) return false;
    o->setProperty(name, value);
    if (auto* w = qobject_cast<QWidget*>(o); w && !w->styleSheet().isEmpty()) {
        w->style()->unpolish(w);
        w->style()->polish(w);
    }
    return true;
}

} // namespace platform
