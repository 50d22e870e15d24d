/*
 * Builds and colours the effect windows' buttons. paint keeps the colour number as a property on
 * the button itself and colourOf reads it back, so the button is the store for the state it shows.
 */
#include "effects/EffectsUi.h"

#include "platform/Colour.h"
#include "platform/WidgetLook.h"

#include <QFont>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

namespace effects::ui {

void paint(QPushButton* b, int colour, double points) {
    b->setProperty("themecolor", colour);
    const QColor c = platform::toQColor(colour);
    // Lightness runs from 0 to 255; the grey 64, 64, 64 of a new button is below the limit and
    // gets white text.
    const QColor text = c.lightness() > 140 ? QColor(Qt::black) : QColor(Qt::white);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPointSizeF(points);
    if (b->font() != f) b->setFont(f);
    // Its colour follows presses and running effects: the face only repaints.
    platform::setFlatFace(b, {c, text, QColor(0x20, 0x20, 0x20), 1});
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

} // namespace effects::ui
