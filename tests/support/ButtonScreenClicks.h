#pragma once

// Pressing the button screen's buttons as the mouse does.
#include "buttons/frmSequenceShortcuts.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointF>

namespace testsupport {

// The button of that name on the open page, null when it has none.
inline QLabel* buttonOnScreen(const char* name) {
    frmSequenceShortcuts& screen = frmSequenceShortcuts::instance();
    const int i = screen.model().returnButtonIndex(QLatin1String(name));
    return i > 0 ? screen.cmdSequence[size_t(i)] : nullptr;
}

// A left press and release at the point, with the modifier keys held.
inline void clickAt(QWidget* w, QPointF at = QPointF(30, 30), Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, mods);
    QCoreApplication::sendEvent(w, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, mods);
    QCoreApplication::sendEvent(w, &up);
}

} // namespace testsupport
