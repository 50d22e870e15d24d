/*
 * Manages the one current waiting box behind static functions. showWith creates it if there is
 * none and sets the text first, so that the box has its final size and place before it appears.
 * unload forgets the box before its delayed deletion, so a showWith that follows at once builds a
 * new one.
 */
#include "core/frmWorkingDialog.h"

#include "core/Formontop.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

namespace {
QPointer<frmWorkingDialog>& box() {
    // A QPointer turns null when the box is destroyed, which closing it also brings about through
    // WA_DeleteOnClose.
    static QPointer<frmWorkingDialog> b;
    return b;
}
int px(double t) {
    return platform::twipsToPixels(t);
}
} // namespace

frmWorkingDialog* frmWorkingDialog::current() {
    return box().data();
}

frmWorkingDialog::frmWorkingDialog()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmWorkingDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    setPalette(pal);
    setAutoFillBackground(true);
    Label1 = new QLabel(QStringLiteral("Working....... Please Wait."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(13.5);
    Label1->setFont(f);
    QPalette lp = Label1->palette();
    lp.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(lp);
    // At 15 twips per pixel this is 298 by 63 pixels.
    resize(px(4470), px(945));
    Label1->setGeometry(px(30), px(30), px(4410), px(870));
}

void frmWorkingDialog::setCaption(const QString& text) {
    Label1->setText(text);
    // A long name must not be cut: the box widens to its text, within the
    // screen, and stays centred.
    const int need = Label1->fontMetrics().horizontalAdvance(text) + 2 * px(60);
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect avail = s ? s->availableGeometry() : QRect(0, 0, 1920, 1080);
    // The screen width is applied last, so it wins over both the text and the usual width.
    const int w = std::min(std::max(px(4470), need), avail.width());
    resize(w, px(945));
    Label1->setGeometry(px(30), px(30), w - 2 * px(30), px(870));
    move(avail.x() + (avail.width() - w) / 2, avail.y() + (avail.height() - height()) / 2);
    // repaint() draws at once, whereas update() would wait for the event loop.
    if (isVisible()) repaint();
    emit captionChanged(text);
}

frmWorkingDialog& frmWorkingDialog::showWith(const QString& text) {
    if (!box()) box() = new frmWorkingDialog();
    frmWorkingDialog& w = *box();
    w.setCaption(text);
    w.show();
    Formontop::setFormOnTop(w, Formontop::HWND_TOPMOST);
    w.raise();
    w.repaint();
    return w;
}

void frmWorkingDialog::unload() {
    if (frmWorkingDialog* w = box().data()) {
        box() = nullptr;
        // deleteLater takes effect only once the event loop runs again, so the box is hidden
        // first.
        w->hide();
        w->deleteLater();
    }
}
