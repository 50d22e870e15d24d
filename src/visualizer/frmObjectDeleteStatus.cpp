/*
 * Lays out the notice once, a red label on a dark window, and picks the largest type size at which
 * the text fits. Callers move, show and hide the single window that instance() returns.
 */
#include "visualizer/frmObjectDeleteStatus.h"

#include "platform/Twips.h"

#include <QFontMetrics>
#include <QLabel>

namespace visualizer {

namespace {
int px(int twips) {
    return platform::twipsToPixels(twips);
}
} // namespace

frmObjectDeleteStatus& frmObjectDeleteStatus::instance() {
    // Held by pointer and not deleted here: a static widget object would be destroyed at program
    // exit, when the QApplication may already be gone.
    static frmObjectDeleteStatus* w = new frmObjectDeleteStatus();
    return *w;
}

frmObjectDeleteStatus::frmObjectDeleteStatus()
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("frmObjectDeleteStatus"));
    setWindowTitle(QStringLiteral("Object Deleted Processing"));
    setFixedSize(px(4200), px(1155));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    setPalette(pal);
    lblStatus = new QLabel(QStringLiteral("Object Deletion in Progress"), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setAutoFillBackground(true);
    QPalette red = lblStatus->palette();
    red.setColor(QPalette::Window, QColor(0xFF, 0, 0));
    red.setColor(QPalette::WindowText, Qt::black);
    lblStatus->setPalette(red);
    QFont f(QStringLiteral("MS Serif"));
    f.setStyleHint(QFont::Serif);
    f.setPointSizeF(13.5);
    f.setBold(true);
    // Must come before the loop, which measures the text against this width less 4 pixels. The
    // size falls from 13.5 in half points and stops at 6, even if the text is still too wide.
    lblStatus->setGeometry(px(135), px(390), px(3915), px(360));
    // Where "MS Serif" is not installed its stand-in may run wider: the
    // notice stays whole in a smaller size.
    while (f.pointSizeF() > 6 &&
           QFontMetrics(f).horizontalAdvance(lblStatus->text()) > lblStatus->width() - 4)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    lblStatus->setFont(f);
}

} // namespace visualizer
