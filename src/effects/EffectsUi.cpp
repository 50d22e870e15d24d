#include "effects/EffectsUi.h"

#include "platform/Colour.h"
#include "platform/ImageFile.h"
#include "platform/WidgetLook.h"

#include <QPixmap>
#include <QPushButton>
#include <QWidget>

namespace effects::ui {

void paint(QPushButton* b, int colour, double points) {
    b->setProperty("themecolor", colour);
    const QColor c = platform::toQColor(colour);
    const QColor text = c.lightness() > 140 ? QColor(Qt::black) : QColor(Qt::white);
    platform::setStyleSheetIfChanged(
        b, QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid #202020;font:bold %3pt Arial}")
               .arg(c.name(), text.name(), QString::number(points)));
}

int colourOf(const QPushButton* b) {
    return b->property("themecolor").toInt();
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    paint(b, platform::rgb(64, 64, 64));
    return b;
}

bool saveGrab(QWidget* w, const QString& path) {
    return platform::saveImageAtomically(w->grab().toImage(), path, "PNG");
}

} // namespace effects::ui
