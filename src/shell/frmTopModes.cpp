// The two software modes, the dual-view test, the layout of the main windows
// over one or two displays, the page tools and the look.
#include "core/LookPictures.h"
#include "core/Main.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonScreen.h"
#include "core/services/PaletteWindow.h"
#include "core/services/Programmer.h"
#include "platform/ProgramFolder.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/TopBarGeometry.h"
#include "shell/WindowRouter.h"
#include "shell/clsMonitors.h"
#include "shell/frmTop.h"

#include "buttons/frmSequenceShortcuts.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

using namespace topbar;

namespace {
QWidget* stagePlot() {
    return windowNamed(win::stagePlot);
}
void showNamed(const QString& name) {
    services::appShell().showWindow(name);
}
void hideNamed(const QString& name) {
    services::appShell().unloadWindow(name);
}
// A window's background picture, laid from its top-left corner as it is.
void givePicture(QWidget* w, const QPixmap& picture) {
    if (!w) return;
    QPalette p = w->palette();
    p.setBrush(QPalette::Window, QBrush(picture));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
} // namespace

bool frmTop::getDualMode() const {
    if (clsMonitors().Monitors().size() < 2) return false;
    return miscGlobalFunctions::readIniValue(miscGlobalFunctions::settingsFile(), QStringLiteral("DualView"),
                                             QStringLiteral("Enabled"),
                                             QStringLiteral("False")) == QLatin1String("True");
}

void frmTop::setModeColours(bool programming) {
    setTheme(cmdProgramingMode, programming ? blue : grey);
    setTheme(cmdPlaybackMode, programming ? grey : blue);
}

void frmTop::cmdPlaybackMode_Click() {
    const bool dual = getDualMode();
    if (!dual) {
        for (QPushButton* b : cmdLayers)
            b->hide();
        // The button screen takes the area under the bar once it exists.
        hideNamed(win::palettes);
        hideNamed(win::stagePlot);
    }
    placePageTools();
    setModeColours(false);
    programingMode = dual;
    showTime();
    // The button screen sits right under the top bar.
    showNamed(win::buttonScreen);
    if (QWidget* buttons = services::appShell().windowByName(win::buttonScreen)) {
        // Its size follows the expand setting; outside the dual layout it
        // takes the screen's width right under the top bar.
        if (buttons == &frmSequenceShortcuts::instance()) frmSequenceShortcuts::instance().sizeForm();
        // Before the screen's first start-up the states saved in
        // shortcutsStatus.ini are still to be restored: a re-sync then would
        // write every button off.
        if (services::buttonScreen().firstLoadDone()) services::buttonScreen().updateCurrentPage();
    }
    // The group submaster page runs along the strip under the button screen,
    // under the strobe, fog and audio trigger windows that share it.
    showNamed(win::pageSubmasters);
    shell::placeInStrip(win::pageSubmasters);
}

namespace {
bool dualLayout() {
    return frmSequenceShortcuts::exists() && frmSequenceShortcuts::instance().dualViewMode;
}
} // namespace

void frmTop::cmdProgramingMode_Click() {
    if (!cmdProgramingMode->isEnabled()) return;
    // On one display the button screen lies where the console panel is.
    if (!dualLayout()) hideNamed(win::buttonScreen);
    showNamed(win::palettes);
    showNamed(win::stagePlot);
    // The console strip under them comes up with them, whatever was clicked
    // on the frame before.
    if (Main::exists())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(Main::instance().parentWidget()))
            if (!sub->isHidden()) sub->raise();
    setModeColours(true);
    if (ZLC1::currentPlayback > 0 && Main::exists())
        if (frmPlayBackControl* p = frmPlayBackManager::instance().findPlayback(ZLC1::currentPlayback))
            Main::instance().sldrDimmer->setValue(p->getDimmerValue());
    unloadLayers();
    for (int k = 1; k <= 10; ++k) {
        if (k > ZLC1::viewNames.ubound() || ZLC1::viewNames(k).trimmed().isEmpty()) continue;
        QPushButton* b = cmdLayers[size_t(k)];
        QPushButton* before = cmdLayers[size_t(k - 1)];
        b->setGeometry(before->x() + b->width(), cmdLayers[0]->y(), b->width(), cmdLayers[0]->height());
        b->setText(ZLC1::viewNames(k));
        b->show();
    }
    if (currentLayerIndex > 0 && currentLayerIndex <= 20) cmdLayers_MouseUp(currentLayerIndex, 1);
    (void)services::programmer().returnSequenceNameForCurrentChaser();
    if (!dualLayout()) hidePageTools();
    cmdLayers[0]->show();
    hideNamed(win::fixtureList);
    if (!getDualMode()) hideNamed(win::pageSubmasters);
    programingMode = true;
    services::paletteWindow().refreshwheels();
    showTime();
    // Programming over a running playback mixes with what it sends.
    showNamed(win::programWarning);
}

void frmTop::unloadLayers() {
    for (int k = 1; k <= 20; ++k)
        cmdLayers[size_t(k)]->hide();
}

void frmTop::placePageTools() {
    const int t = cmdTop[0]->y();
    const int h = int(std::nearbyint(0.46 * barHeightPx()));
    for (QPushButton* b :
         {cmdClealAll, cmdReleasePage, cmdCreateButtonGroup, cmdResetPage, cmdButtonMode, cmdMasterPause})
        b->hide();
    // In dual view the view buttons stay on the bar where this place is: the
    // wizard goes to the second display's left, over the button screen.
    const int left = dualLayout() ? shell::currentDualViewPlaces().wizardLeft - placedOf(this)->x()
                                  : cmdProgramingMode->x();
    cmdButtonWizard->setGeometry(left, t, px(2500), h);
    cmdButtonWizard->setText(QStringLiteral("Sequence Wizzard"));
    cmdButtonWizard->show();
}

void frmTop::hidePageTools() {
    for (QPushButton* b : {cmdClealAll, cmdReleasePage, cmdCreateButtonGroup, cmdResetPage, cmdButtonMode,
                           cmdButtonWizard, cmdMasterPause})
        b->hide();
}

namespace {
// The palette window takes the layout's height and lays itself out again.
void resizePalette(int height) {
    if (height > 0)
        if (QWidget* palette = services::appShell().windowByName(win::palettes)) {
            QWidget* placed = placedOf(palette);
            placed->resize(placed->width(), height);
            if (placed != palette) palette->resize(placed->size());
        }
    services::paletteWindow().changeTODualView();
}
} // namespace

void frmTop::switchMyDualMode() {
    clsMonitors monitors;
    frmPlayBackManager& frame = frmPlayBackManager::instance();
    QWidget* plot = stagePlot();
    QWidget* plotPlaced = plot ? placedOf(plot) : nullptr;
    const QSizeF screen = screenTwips();
    if (!getDualMode()) {
        if (frmSequenceShortcuts::exists()) frmSequenceShortcuts::instance().dualViewMode = false;
        const clsMonitor* d1 = monitors.monitor(1);
        shell::releaseFrame();
        if (!frame.isMaximized()) {
            frame.showNormal();
            frame.resize(px(0.995 * screen.width()), frame.height());
            frame.showMaximized();
            cmdPlaybackMode->setEnabled(true);
        }
        if (plotPlaced && d1) plotPlaced->resize(plotPlaced->width(), int(std::nearbyint(0.5 * d1->Height)));
        resizePalette(d1 ? int(std::nearbyint(0.5 * d1->Height)) : 0);
    } else {
        frmSequenceShortcuts& buttons = frmSequenceShortcuts::instance();
        buttons.dualViewMode = true;
        shell::DualViewPlaces places = shell::currentDualViewPlaces();
        if (frame.frameGeometry() != places.frame) {
            shell::holdFrameAt(places.frame);
            places = shell::currentDualViewPlaces();
        }
        QWidget* bar = placedOf(this);
        bar->resize(places.barWidth, bar->height());
        resize(bar->size());
        // The button screen and the group page under it fill the second
        // display under the bar.
        showNamed(win::buttonScreen);
        QWidget* screenBox = placedOf(&buttons);
        screenBox->setGeometry(places.buttonScreen);
        if (screenBox != &buttons) buttons.resize(screenBox->size());
        services::appShell().loadWindow(win::pageSubmasters);
        showNamed(win::pageSubmasters);
        shell::placeInStrip(win::pageSubmasters);
        cmdPlaybackMode->setEnabled(false);
        if (plotPlaced) plotPlaced->resize(plotPlaced->width(), places.programmingHeight);
        resizePalette(places.programmingHeight);
        placePageTools();
        frmSequenceShortcuts::instance().loadBackImage();
    }
    if (plotPlaced && Main::exists()) {
        QWidget* console = placedOf(&Main::instance());
        console->move(console->x(), plotPlaced->y() + plotPlaced->height() + pxY(100));
    }
    if (getDualMode()) {
        switchSoftwareMode();
        // The look shows the live effect windows where they were first
        // placed, on the first display over the console strip: they go to
        // the second display's strip.
        for (const QString& name : {win::fog, win::beatDetect, win::strobe})
            shell::placeInStrip(name);
    }
}

void frmTop::switchSoftwareMode() {
    // The look hides the group page, except where the button screen it runs
    // under is on show (Playback Mode, dual view): there it is the only
    // place of the grand master and its blackout, and the start-up's look
    // came after its Playback Mode, which left the page hidden until a
    // mode switch.
    const bool underButtons = frmSequenceShortcuts::exists() &&
                              !frmSequenceShortcuts::instance().isHidden() &&
                              !placedOf(&frmSequenceShortcuts::instance())->isHidden();
    if (underButtons) {
        showNamed(win::pageSubmasters);
        shell::placeInStrip(win::pageSubmasters);
    } else {
        hideNamed(win::pageSubmasters);
    }
    // The look's background lies behind the main windows, from their corner
    // and unstretched. The button screen keeps the operator's own picture
    // over it while one is loaded: that is the picture they chose.
    frmSequenceShortcuts* screen =
        frmSequenceShortcuts::exists() ? &frmSequenceShortcuts::instance() : nullptr;
    const QPixmap background = screen ? screen->imgPravik : look::background();
    for (QWidget* w : {static_cast<QWidget*>(screen), services::appShell().windowByName(win::palettes),
                       Main::exists() ? static_cast<QWidget*>(&Main::instance()) : nullptr, stagePlot()})
        givePicture(w, background);
    if (screen) screen->update();
    cmdBlackOut->show();
    for (const QString& w : {win::beatDetect, win::strobe, win::fog})
        showNamed(w);
    if (Main::exists()) {
        Main& console = Main::instance();
        for (QPushButton* b :
             {console.cmdAllPlaybacks, console.cmdSaveChanges, console.cmdUpdateCurrentSequence,
              console.cmdSaveMulti, console.cmdCreateNew[0], console.cmdCreateNew[1]})
            if (b) b->setProperty("themecolor", black);
        for (QToolButton* b : {console.cmdSceneList, console.cmdOveride})
            if (b) b->setProperty("themecolor", black);
    }
    if (!screen) return;
    screen->imgOffOriginal = screen->imgPravikOff;
    screen->imgOff = screen->imgPravikOff;
    screen->cmdSequence[0]->setPixmap(screen->imgPravikOff);
    screen->imgOn = {screen->imgPravikOn, screen->imgPravikLocked, screen->imgPravikAudioOn,
                     screen->imgPravikLockAndAudio};
    screen->imgMulti = {screen->imgPravikOffMulti, screen->imgPravikOnMulti};
    // The buttons on show take the new faces at once.
    if (screen->model().currentPageButtonCount > 0) screen->redrawPage();
}
