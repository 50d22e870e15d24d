/*
 * Lays a two-button banner over the whole console window and turns a click into a multi-playback
 * save, a save of the current playback, or a dismissal. The banner is a child of the console and a
 * new one is made for each showing. One weak pointer remembers the latest, and closing a banner
 * also deletes it.
 */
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

// Weak, so it turns null by itself once Qt has deleted a closed banner.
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
    // The two buttons share the banner's width, each a band across it.
    resize(designWidth, designHeight);
    // At 960 by 240 the margin is 48 and the band 80: the first button spans y 20 to 100, the
    // second y 120 to 160.
    const int margin = designWidth / 20, bandH = designHeight / 3;
    cmdMultiGo->setGeometry(margin, designHeight / 12, designWidth - 2 * margin, bandH);
    cmdCurrentPlaybackGo->setGeometry(margin, designHeight / 12 + bandH + designHeight / 12,
                                      designWidth - 2 * margin, bandH / 2);
    for (QPushButton* b : {cmdMultiGo, cmdCurrentPlaybackGo})
        b->setProperty("Tag", QStringLiteral("Size"));
    // Taken last, once the banner has its design size and both buttons are placed and tagged.
    sizer_.GetLocation(*this);
}

frmMultiPlayBackNotice& frmMultiPlayBackNotice::showOverConsole() {
    // close() only schedules the deletion, so the old banner may still exist while the new one is
    // built.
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
    // A closed banner lingers hidden until the event loop deletes it, and must not be reported as
    // on show.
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

// Any mouse button dismisses the banner. Accepting the event keeps it from reaching the console
// underneath.
void frmMultiPlayBackNotice::mousePressEvent(QMouseEvent* e) {
    close();
    e->accept();
}

// The buttons scale with the banner, and their lettering grows with it.
void frmMultiPlayBackNotice::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    sizer_.ResizeControls(*this);
    const int w = width(), h = height();
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    // At 960 by 240 this is min(24, 16), so 16 pixels. The clamp keeps the lettering between 9 and
    // 40.
    f.setPixelSize(std::clamp(std::min(h / 10, w / 60), 9, 40));
    cmdMultiGo->setFont(f);
    cmdCurrentPlaybackGo->setFont(f);
}
