#include "shell/frmAbout.h"
#include "shell/WindowPlacement.h"

#include "core/Formontop.h"
#include "core/ShowIO.h"
#include "platform/Colour.h"
#include "shell/frmTop.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace appinfo {

QString title() {
    return QStringLiteral("Corvanta");
}
QString legalCopyright() {
    return QStringLiteral("Copyright (C) the Corvanta developers. All rights reserved.");
}
QString versionText() {
    return QStringLiteral("Version %1.%2.%3")
        .arg(showio::versionMajor)
        .arg(showio::versionMinor)
        .arg(showio::versionRevision);
}

} // namespace appinfo

namespace {

constexpr int darkGrey = 0x404040;

// The program's logo: its name in light letters over a dark band.
QPixmap logo(int width, int height) {
    QPixmap p(width, height);
    p.fill(Qt::black);
    QPainter g(&p);
    QLinearGradient band(0, 0, width, 0);
    band.setColorAt(0, QColor(20, 30, 70));
    band.setColorAt(1, QColor(90, 20, 90));
    g.fillRect(0, height / 4, width, height / 2, band);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    // The smaller limit wins, so the name fits both ways: 400 x 120 gives min(40, 44) = 40, and
    // 520 x 300 gives min(100, 57) = 57. A pixel size keeps the text in proportion to the picture
    // whatever the screen's resolution.
    f.setPixelSize(std::min(height / 3, width / 9));
    g.setFont(f);
    g.setPen(QColor(235, 235, 255));
    g.drawText(QRect(0, 0, width, height), Qt::AlignCenter, appinfo::title().toUpper());
    return p;
}

// Uses the widget's present size, so it has to run after the size is settled. Without a primary
// screen the widget stays where it is.
void centre(QWidget* w) {
    if (QScreen* s = QGuiApplication::primaryScreen()) w->move(s->geometry().center() - w->rect().center());
}

// A points value of 0 keeps the font size the label already has. The parent owns the label.
QLabel* label(const QString& text, QWidget* parent, QColor colour, bool bold = false, int points = 0) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    QFont f = l->font();
    f.setBold(bold);
    if (points) f.setPointSize(points);
    l->setFont(f);
    return l;
}

QFrame* separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// QPointer turns null when the window is destroyed, so a splash that was closed by other means is
// not used again.
QPointer<frmCorvantaSplash> splash;

} // namespace

// The window has no parent and owns itself, so the returned pointer is good only until the window
// is closed.
About* About::open() {
    auto* w = new About;
    w->show();
    Formontop::setFormOnTop(*w, Formontop::HWND_TOPMOST);
    return w;
}

About::About() {
    setObjectName(QStringLiteral("About"));
    setAttribute(Qt::WA_DeleteOnClose);
    // CustomizeWindowHint drops the default title bar buttons, leaving the title alone; the Close
    // button below is the way out that the window itself offers.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setProperty(shell::startsCentred, true);
    setWindowTitle(QStringLiteral("About ") + appinfo::title());
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, platform::toQColor(darkGrey));
    setPalette(p);
    auto* layout = new QVBoxLayout(this);
    imgCorvantaDMX = new QLabel(this);
    imgCorvantaDMX->setPixmap(logo(400, 120));
    imgCorvantaDMX->setAlignment(Qt::AlignCenter);
    lblTitle = label(appinfo::title(), this, Qt::white, true, 18);
    copyright = label(appinfo::legalCopyright(), this, QColor(200, 200, 200));
    lblVersion = label(appinfo::versionText(), this, QColor(200, 200, 200));
    cmdOk = new QPushButton(QStringLiteral("Close"), this);
    frmTop::setTheme(cmdOk, 0x000000);
    for (QWidget* w : {static_cast<QWidget*>(imgCorvantaDMX), static_cast<QWidget*>(lblTitle),
                       static_cast<QWidget*>(copyright), static_cast<QWidget*>(lblVersion)})
        layout->addWidget(w);
    layout->addWidget(separator(this));
    layout->addSpacing(24);
    layout->addWidget(separator(this));
    layout->addWidget(cmdOk);
    connect(cmdOk, &QPushButton::clicked, this, &QWidget::close);
    // The layout must set the size first, since centre works from it.
    adjustSize();
    centre(this);
}

frmCorvantaSplash* frmCorvantaSplash::current() {
    return splash.data();
}

frmCorvantaSplash::frmCorvantaSplash() {
    setObjectName(QStringLiteral("frmCorvantaSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setFixedSize(520, 300);
    auto* picture = new QLabel(this);
    picture->setPixmap(logo(520, 300));
    picture->setGeometry(rect());
    lblVersion = label(QString(), this, QColor(200, 200, 200), true);
    lblLoadStatus = label(QString(), this, Qt::white);
    lblCopyright = label(QString(), this, QColor(110, 110, 110));
    lblVersion->setGeometry(0, 215, 520, 20);
    lblLoadStatus->setGeometry(0, 240, 520, 20);
    lblCopyright->setGeometry(0, 268, 520, 20);
    centre(this);
}

void frmCorvantaSplash::showStatus(const QString& text) {
    if (!splash) {
        splash = new frmCorvantaSplash;
        // It shows itself before its labels are filled.
        splash->show();
        splash->lblCopyright->setText(appinfo::legalCopyright());
        splash->lblVersion->setText(appinfo::versionText());
    }
    splash->lblLoadStatus->setText(text);
    // repaint draws within this call, whereas update would wait for the event loop to run.
    splash->lblLoadStatus->repaint();
}

void frmCorvantaSplash::closeSplash() {
    // A direct delete clears the pointer at once, so current() answers nullptr on return; closing
    // a window with WA_DeleteOnClose would put the deletion off until the event loop runs. Without
    // a splash nothing happens.
    if (splash) delete splash.data();
}
