#pragma once
// Finds a menu's entry by its caption, in the menu or any of its submenus.
#include <QAction>
#include <QMenu>
#include <QString>

namespace testsupport {

inline QAction* menuEntry(QMenu* menu, const QString& caption) {
    for (QAction* a : menu->actions()) {
        if (a->text() == caption) return a;
        if (a->menu())
            if (QAction* inner = menuEntry(a->menu(), caption)) return inner;
    }
    return nullptr;
}

} // namespace testsupport
