#pragma once
// Twips and pixels of the screen, and the windows of the frame the shell
// places, for the top bar's layout code.
#include "core/services/AppShell.h"
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSizeF>
#include <QWidget>
#include <cmath>

namespace topbar {

inline double tpp() {
    return platform::screenTwipsPerPixelX();
}
inline double tppY() {
    return platform::screenTwipsPerPixelY();
}
// Twips to pixels, halves to even.
inline int px(double twips) {
    return int(std::nearbyint(twips / tpp()));
}
inline int pxY(double twips) {
    return int(std::nearbyint(twips / tppY()));
}
// The primary screen in twips.
inline QSizeF screenTwips() {
    QScreen* s = QGuiApplication::primaryScreen();
    const QRect g = s ? s->geometry() : QRect(0, 0, 1024, 768);
    return QSizeF(g.width() * tpp(), g.height() * tppY());
}
// Inside the frame a window's sub-window is what is placed.
inline QWidget* placedOf(const QWidget* w) {
    QWidget* self = const_cast<QWidget*>(w);
    return w->parentWidget() ? w->parentWidget() : self;
}
// The window of that name, when the console has it.
inline QWidget* windowNamed(const QString& name) {
    return services::appShell().windowByName(name);
}

} // namespace topbar
