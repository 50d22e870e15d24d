/*
 * Builds one small fixed-size window with a message and a bar, on first use, and hands out that
 * same window afterwards. Its geometry is given in twips and goes through px().
 */
#include "core/Progress.h"

#include "platform/Twips.h"

#include <QLabel>
#include <QProgressBar>

namespace {
int px(double t) {
    return platform::twipsToPixels(t);
}
} // namespace

Progress& Progress::instance() {
    // The first call needs a living QApplication, since it creates a widget. The window is not
    // deleted at exit, when the application object may already be gone.
    static Progress* p = new Progress();
    return *p;
}

Progress::Progress()
    : QWidget(nullptr,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("Progress"));
    setWindowTitle(QStringLiteral("Progress"));
    setFixedSize(px(4680), px(1785));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    setPalette(pal);
    setAutoFillBackground(true);
    Label1 = new QLabel(
        QStringLiteral("Writing Sequences, Please Wait. This Process Could take up to 5 Minutes."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(13.5);
    Label1->setFont(f);
    QPalette lp = Label1->palette();
    lp.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(lp);
    Label1->setGeometry(px(315), px(195), px(4155), px(1080));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(px(240), px(1335), px(4260), px(345));
}
