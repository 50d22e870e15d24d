/*
 * Shows a fixed list of key commands in a single window that is built on first use. The
 * constructor fills the list from rows() and then restores the window's stored position; closing
 * the window stores it again. The list is plain text: changing a row here changes no key's action.
 */
#include "buttons/ShortcutsDefined.h"

#include "core/miscGlobalFunctions.h"
#include "platform/Colour.h"
#include "platform/Twips.h"

#include <QListWidget>

namespace {
int px(double twips) {
    return platform::twipsToPixels(twips);
}
} // namespace

// The window is made on the first call, so a QApplication must exist by then. It is never deleted,
// so no widget destructor runs during static teardown, after the QApplication may have gone.
ShortcutsDefined& ShortcutsDefined::instance() {
    static ShortcutsDefined* w = new ShortcutsDefined;
    return *w;
}

QStringList ShortcutsDefined::rows() {
    const QString blank(8, QLatin1Char(' '));
    QStringList r{QStringLiteral("A = Strobe All"),
                  QStringLiteral("B = BPM Counter"),
                  QStringLiteral("C = Chase Strobe"),
                  QStringLiteral("D = Close All Shutters"),
                  QStringLiteral("E = Strobe Chase Speed"),
                  QStringLiteral("F = Foward Step"),
                  QStringLiteral("G = Stop DMX Output"),
                  QStringLiteral("I = Inverse"),
                  QStringLiteral("M = Motionfade"),
                  QStringLiteral("P = Play Sequence"),
                  QStringLiteral("Q = Use Fadetime"),
                  QStringLiteral("R = Record Scene"),
                  QStringLiteral("S = Stop Sequence"),
                  QStringLiteral("V = Previous Step"),
                  QStringLiteral("X = DMX Pilot"),
                  QStringLiteral("Y = Syncronize"),
                  QStringLiteral("Pause = Pause Sequence or Schedule"),
                  QStringLiteral("Shift + F = Fadetime"),
                  QStringLiteral("Shift + I = Strobe Intensity"),
                  QStringLiteral("Shift + R = Strobe Rate"),
                  blank};
    // n % 10 gives the digit key: the tenth row reads "0 = Sequence 10".
    for (int n = 1; n <= 10; ++n)
        r << QStringLiteral("%1 = Sequence %2").arg(n % 10).arg(n);
    r << blank;
    // One arg() fills both %1 marks, since QString replaces every occurrence of the
    // lowest-numbered marker.
    for (int n = 1; n <= 10; ++n)
        r << QStringLiteral("Shift + F%1 = Multi Sequence %1").arg(n);
    r << blank;
    for (int n = 1; n <= 10; ++n)
        r << QStringLiteral("Shift + %1 = Multi-Chase Shortcut %2").arg(n % 10).arg(n);
    r << blank;
    for (int n = 1; n <= 10; ++n)
        r << QStringLiteral("F%1 = DMX Pilot Config %1").arg(n);
    r << blank << QStringLiteral("F11 = Start Schedule") << QStringLiteral("F12 = Stop Schedule");
    return r;
}

ShortcutsDefined::ShortcutsDefined()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("ShortcutsDefined"));
    setWindowTitle(QStringLiteral("Shortcuts Defined"));
    QPalette back = palette();
    // The grey has three equal bytes, so it reads the same in RGB and BGR order.
    back.setColor(QPalette::Window, platform::toQColor(0x404040));
    setPalette(back);
    setAutoFillBackground(true);
    setFixedSize(px(3645), px(4320));
    move(px(5250), px(3855));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List1->setGeometry(px(150), px(135), px(3300), px(3960));
    List1->addItems(rows());
    // Comes after the default size and place are set; the move() above would otherwise override
    // the restored position.
    miscGlobalFunctions::saveOrRestoreFormPosition(*this, QStringLiteral("GET"));
}

void ShortcutsDefined::closeEvent(QCloseEvent* e) {
    miscGlobalFunctions::saveOrRestoreFormPosition(*this, QStringLiteral("SET"));
    QWidget::closeEvent(e);
}
