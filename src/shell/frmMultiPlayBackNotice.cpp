#include "shell/frmMultiPlayBackNotice.h"

#include "core/Main.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/PlaybackFrame.h"
#include "shell/ConsolePanel.h"

#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

namespace {

QPointer<frmMultiPlayBackNotice>& shown() {
    static QPointer<frmMultiPlayBackNotice> notice;
    return notice;
}

} // namespace

frmMultiPlayBackNotice::frmMultiPlayBackNotice(QWidget* console) : QWidget(console) {
    setObjectName(QStringLiteral("frmMultiPlayBackNotice"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The banner wears the console window's background, picture or colour,
    // so that it reads as part of the console it covers.
    setAutoFillBackground(true);
    if (console) {
        QPalette p = palette();
        p.setBrush(QPalette::Window, console->palette().brush(QPalette::Window));
        setPalette(p);
    }
    cmdMultiGo = new QPushButton(
        QStringLiteral(
            "Multiple Playbacks Are running, click here to save all playbacks running as a multi button."),
        this);
    cmdMultiGo->setObjectName(QStringLiteral("cmdMultiGo"));
    cmdCurrentPlaybackGo = new QPushButton(QStringLiteral("Save Just the Current Active Playback"), this);
    cmdCurrentPlaybackGo->setObjectName(QStringLiteral("cmdCurrentPlaybackGo"));
    connect(cmdMultiGo, &QPushButton::clicked, this, [this] { cmdMultiGo_Click(); });
    connect(cmdCurrentPlaybackGo, &QPushButton::clicked, this, [this] { cmdCurrentPlaybackGo_Click(); });
}

frmMultiPlayBackNotice& frmMultiPlayBackNotice::showOverConsole() {
    if (frmMultiPlayBackNotice* old = shown()) old->close();
    Main& console = Main::instance();
    auto* n = new frmMultiPlayBackNotice(&console);
    n->setGeometry(console.rect());
    n->show();
    n->raise();
    shown() = n;
    return *n;
}

frmMultiPlayBackNotice* frmMultiPlayBackNotice::current() {
    frmMultiPlayBackNotice* n = shown();
    return n && !n->isHidden() ? n : nullptr;
}

void frmMultiPlayBackNotice::cmdMultiGo_Click() {
    // Playbacks closed meanwhile leave nothing to combine; the banner stays.
    if (services::playbackFrame().returnNumberOfPlaybacksActive() < 2) return;
    close();
    services::buttonAutomation().showMultiWizard(QStringLiteral("multiPlaybackMode"));
}

void frmMultiPlayBackNotice::cmdCurrentPlaybackGo_Click() {
    shell::SaveSeq_Click();
    close();
}

void frmMultiPlayBackNotice::mousePressEvent(QMouseEvent* e) {
    close();
    e->accept();
}

// The two buttons share the banner's width, each a band across it, and
// their lettering grows with the banner.
void frmMultiPlayBackNotice::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int w = width(), h = height();
    const int margin = w / 20, bandH = h / 3;
    cmdMultiGo->setGeometry(margin, h / 12, w - 2 * margin, bandH);
    cmdCurrentPlaybackGo->setGeometry(margin, h / 12 + bandH + h / 12, w - 2 * margin, bandH / 2);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(std::clamp(std::min(h / 10, w / 60), 9, 40));
    cmdMultiGo->setFont(f);
    cmdCurrentPlaybackGo->setFont(f);
}
