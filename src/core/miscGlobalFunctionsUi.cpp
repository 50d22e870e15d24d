// The helpers of the module that act on windows; the rest of it is
// widget-free (miscGlobalFunctions.cpp).
#include "core/miscGlobalFunctions.h"

#include "core/MidiService.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Twips.h"
#include "platform/UserStore.h"

#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace miscGlobalFunctions {

namespace {
// Names decide what stays open: a window without an objectName() is kept as well, and closing goes
// through close(), so the window's own close handling runs.
void closeWindow(QWidget* w, const QString& keep) {
    if (!w) return;
    const QString name = w->objectName();
    if (name.isEmpty() || name == keep || name == QLatin1String("frmPlayBackControl") ||
        name == QLatin1String("frmPlayBackManager"))
        return;
    w->close();
}

} // namespace

void saveOrRestoreFormPosition(QWidget& window, const QString& mode, const QString& section) {
    const QString sec = section.isEmpty() ? QStringLiteral("Startup") : section;
    const QString app = QString::fromLatin1(placeStoreApp);
    const QString key = window.objectName();
    WindowPlace place{
        double(platform::pixelsToTwips(window.x())), double(platform::pixelsToTwips(window.y())),
        double(platform::pixelsToTwips(window.width())), double(platform::pixelsToTwips(window.height()))};
    // A place that windowPlaceText rejects gives empty text and is not written, so the last good
    // place stays in the store.
    if (mode.toUpper() != QLatin1String("GET")) {
        const QString text = windowPlaceText(place);
        if (!text.isEmpty()) platform::userStoreWrite(app, sec, key, text);
        return;
    }
    // With nothing stored, the place comes back as left 100, top 100 with the size unchanged, so
    // the window moves but is not resized.
    const WindowPlace before = place;
    restoreWindowPlace(platform::userStoreRead(app, sec, key), place);
    // Comparing in twips leaves an unchanged position alone, so converting back to pixels cannot
    // shift it by rounding.
    if (place.left != before.left || place.top != before.top)
        window.move(platform::twipsToPixels(place.left), platform::twipsToPixels(place.top));
    if (place.width != before.width || place.height != before.height)
        window.resize(platform::twipsToPixels(place.width), platform::twipsToPixels(place.height));
}

void unloadOtherForms(const QString& keep) {
    // The top bar's unload closes every MIDI slot.
    services::midi().closeMidi();
    // Guarded pointers: closing one window may close or delete another.
    QList<QPointer<QWidget>> windows;
    // The list is complete before anything closes. Windows inside the manager's QMdiArea are not
    // top-level, so they are gathered separately, although the manager itself stays open.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        windows.append(w);
        if (w->objectName() == QLatin1String("frmPlayBackManager"))
            if (auto* mdi = w->findChild<QMdiArea*>())
                for (QMdiSubWindow* sub : mdi->subWindowList())
                    windows.append(sub->widget());
    }
    for (const QPointer<QWidget>& w : windows) {
        // Null once an earlier close in this loop has deleted the window.
        if (!w) continue;
        // A hosted window is checked by its own name, but the close goes to the QMdiSubWindow
        // frame around it.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            const QString name = w->objectName();
            if (name.isEmpty() || name == keep || name == QLatin1String("frmPlayBackControl") ||
                name == QLatin1String("frmPlayBackManager"))
                continue;
            sub->close();
            continue;
        }
        closeWindow(w, keep);
    }
}

void deleteToRecycleBin(const QString& path, QWidget* owner, bool silent) {
    (void)owner;
    // silent skips only the question; any answer but Yes leaves the path untouched.
    if (!silent) {
        const QString name = QFileInfo(path).fileName();
        int answer = platform::msgBox(QStringLiteral("Are you sure you want to move \"") + name +
                                          QStringLiteral("\" to the trash?"),
                                      platform::vbYesNo | platform::vbQuestion, QStringLiteral("Delete"));
        if (answer != platform::vbYes) return;
    }
    platform::moveToTrash(path);
}

void copyFolderFiles(const QString& source, const QString& target, int& count) {
    // count reads 0 while the copy runs, even during an error message, and gets the total only
    // when the copy returns.
    count = 0;
    count = platform::copyFolderFiles(source, target, [](const QString& name) {
        QApplication::beep();
        platform::msgBox(QStringLiteral("Error copying file ") + QFileInfo(name).fileName());
    });
}

} // namespace miscGlobalFunctions
