#include "shell/WindowRouter.h"

#include "buttons/MasterShortcuts.h"
#include "buttons/ShortcutsDefined.h"
#include "buttons/frmSequenceShortcuts.h"
#include "core/WindowNames.h"
#include "dmxio/Dmxrecord.h"
#include "dmxio/frmDmxInput.h"
#include "dmxio/frmDmxOutDisplay.h"
#include "effects/ShapeGeneratorWin.h"
#include "effects/dialogFileShapes.h"
#include "effects/frmEditStrobeChannels.h"
#include "effects/frmFX.h"
#include "effects/frmFogControl.h"
#include "effects/frmRGBEditor.h"
#include "effects/frmStrobe.h"
#include "fixtures/Light_Editor.h"
#include "matrix/frmMatrixAddressing.h"
#include "matrix/frmVeskoMatrix.h"
#include "palettes/frmPalettes.h"
#include "patch/NewWhat.h"
#include "patch/fixture.h"
#include "patch/fixtureList.h"
#include "patch/frmFixtureProperties.h"
#include "patch/frmPatchDetails.h"
#include "playback/frame/MasterFader.h"
#include "playback/frame/Submaster.h"
#include "playback/frame/frmPageSubmasters.h"
#include "playback/frame/frmPlayBackManager.h"
#include "programmer/Colorpick.h"
#include "shell/WindowPlacement.h"
#include "shell/clsMonitors.h"
#include "shell/frmProgramWarning.h"
#include "shell/frmSequenceWizard.h"
#include "shell/frmTop.h"
#include "showcontrol/audio/BeatDetect.h"
#include "showcontrol/media/MediaService.h"
#include "showcontrol/scheduler/Scheduler.h"
#include "showcontrol/scheduler/frmTimeLine.h"
#include "visualizer/yarvexVisualizerForm.h"

#include "platform/TickPump.h"
#include "platform/Twips.h"
#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <limits>

namespace shell {

namespace {
// Windows that live inside the frame's document area rather than on their
// own; they place themselves in frame coordinates.
bool isFrameChild(const QString& name) {
    return name == win::stagePlot || name == win::topBar || name == win::pageSubmasters ||
           name == win::strobe || name == win::fog || name == win::buttonScreen || name == win::palettes ||
           name == win::beatDetect;
}

QMdiSubWindow* subWindowOf(QWidget* w) {
    return qobject_cast<QMdiSubWindow*>(w->parentWidget());
}

QMdiArea* frameArea() {
    return frmPlayBackManager::instance().mdiArea();
}

// A window of the frame is placed through its sub-window once it has one.
QWidget* placedOf(QWidget* w) {
    QMdiSubWindow* sub = subWindowOf(w);
    return sub ? static_cast<QWidget*>(sub) : w;
}

bool isStripWindow(const QString& name) {
    return name == win::strobe || name == win::fog || name == win::beatDetect || name == win::pageSubmasters;
}

// The live effect windows lie above the group submaster page that shares
// their strip, as top-most windows do: whatever raises the page (a click on
// it, the mode switch) raises them after it.
class StripStacking : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::ZOrderChange || e->type() == QEvent::Show) {
            auto* page = qobject_cast<QWidget*>(o);
            if (page && page->isVisible())
                for (const QString& name : {win::fog, win::beatDetect, win::strobe})
                    if (QWidget* w = windowByName(name); w && subWindowOf(w) && w->isVisible())
                        subWindowOf(w)->raise();
        }
        return false;
    }
};

// A window manager gives the frame its size after the strip was placed (its
// title bar takes the top of the screen, or the frame is maximised only
// then): the strip takes its place again in the frame's new size. Only
// moving what ran off the bottom up left a strip placed in a frame not yet
// maximised high over the button screen's "Master Dimmer" for good.
class StripInFrame : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Resize) return false;
        // Over two displays the frame is moved and sized by steps while the
        // window manager takes it over; the dual layout places the strip
        // itself, and only what would run off the frame's bottom moves up.
        const bool dual = frmSequenceShortcuts::exists() && frmSequenceShortcuts::instance().dualViewMode;
        const int bottom = static_cast<QWidget*>(o)->height();
        for (const QString& name : {win::pageSubmasters, win::fog, win::beatDetect, win::strobe}) {
            QWidget* w = windowByName(name);
            QMdiSubWindow* sub = w ? subWindowOf(w) : nullptr;
            if (!sub) continue;
            if (dual) {
                if (sub->geometry().bottom() >= bottom)
                    sub->move(sub->x(), std::max(0, bottom - sub->height()));
                continue;
            }
            sub->setGeometry(stripPlace(name));
            w->resize(sub->contentsRect().size());
        }
        return false;
    }
};

} // namespace

QRect stripPlace(const QString& name) {
    // Stretched over two displays, the strip lies on the second, over the
    // group submaster page under the button screen there.
    if (frmSequenceShortcuts::exists() && frmSequenceShortcuts::instance().dualViewMode) {
        const DualViewPlaces places = currentDualViewPlaces();
        if (name == win::strobe) return places.strobe;
        if (name == win::fog) return places.fog;
        if (name == win::beatDetect) return places.beatDetect;
        return places.submasterPage;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect g = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    QWidget* viewport = frameArea()->viewport();
    const int height = int(std::nearbyint(0.21 * g.height()));
    const int quarter = int(std::nearbyint(g.width() / 4.0 - platform::twipsToPixels(100)));
    // Under the fixture list, which sits under the stage plot; never over the
    // button screen (the list may have been placed while the frame was not
    // yet maximised), never below the frame.
    const QWidget& list = fixtureList::instance();
    const QRect l = list.frameGeometry();
    int top = viewport->mapFromGlobal(QPoint(0, l.y() + l.height())).y() + platform::twipsToPixels(100);
    const QWidget* bar = placedOf(&frmTop::instance());
    const int underButtons =
        bar->y() + bar->height() + int(0.625 * g.height()) + int(std::nearbyint(0.005 * g.height()));
    top = std::min(std::max(top, underButtons), std::max(0, viewport->height() - height));
    const int pageWidth = int(0.995 * g.width());
    if (name == win::strobe) return QRect(pageWidth - quarter, top, quarter, height);
    // Beside the group page's grand master and blackout, which it would
    // cover at the screen's very left edge.
    if (name == win::fog) return QRect(frmPageSubmasters::masterColumnPx(pageWidth), top, quarter, height);
    if (name == win::beatDetect) return QRect((g.width() - quarter) / 2, top, quarter, height);
    return QRect(0, top, pageWidth, height);
}

void placeInStrip(const QString& name) {
    QWidget* w = windowByName(name);
    if (!w || !isStripWindow(name)) return;
    const QRect place = stripPlace(name);
    placedOf(w)->setGeometry(place);
    if (subWindowOf(w)) w->resize(subWindowOf(w)->contentsRect().size());
}

DualViewPlaces currentDualViewPlaces() {
    const clsMonitors monitors;
    const clsMonitor* d1 = monitors.monitor(1);
    const clsMonitor* d2 = monitors.monitor(2);
    const auto rect = [](const clsMonitor* d) {
        return d ? QRect(int(d->Left), int(d->Top), int(d->width), int(d->Height)) : QRect();
    };
    const QScreen* screen = QGuiApplication::primaryScreen();
    QWidget* viewport = frameArea()->viewport();
    DualViewInput in;
    in.d1 = rect(d1);
    in.d2 = d2 ? rect(d2) : rect(d1);
    in.areaOrigin = viewport->mapToGlobal(QPoint(0, 0));
    in.barHeight = placedOf(&frmTop::instance())->height();
    in.screenHeight = screen ? screen->geometry().height() : in.d1.height();
    in.marginPx = platform::twipsToPixels(100);
    in.barRightGapPx = platform::twipsToPixels(600);
    in.areaWidth = viewport->width();
    return dualViewPlaces(in);
}

namespace {
// Puts the frame back at its place when the window manager moves it there
// after the request; a few times at most, so that the operator's own move
// of the frame later is left alone.
class FramePlaceHold : public QObject {
  public:
    using QObject::QObject;
    QRect wanted;
    int left = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (left > 0 && (e->type() == QEvent::Move || e->type() == QEvent::Resize ||
                         e->type() == QEvent::WindowStateChange)) {
            auto* frame = static_cast<QWidget*>(o);
            if (frame->isMaximized() || frame->frameGeometry() != wanted) {
                --left;
                // Its title and borders are known once the manager framed it.
                const QSize border = frame->frameGeometry().size() - frame->geometry().size();
                frame->setWindowState(Qt::WindowNoState);
                frame->resize(wanted.size() - border);
                frame->move(wanted.topLeft());
            }
        }
        return false;
    }
};

QPointer<FramePlaceHold>& frameHold() {
    static QPointer<FramePlaceHold> hold;
    return hold;
}
} // namespace

void releaseFrame() {
    if (frameHold()) frameHold()->left = 0;
}

void holdFrameAt(const QRect& place) {
    QWidget& frame = frmPlayBackManager::instance();
    QPointer<FramePlaceHold>& hold = frameHold();
    if (!hold) {
        hold = new FramePlaceHold(&frame);
        frame.installEventFilter(hold);
    }
    hold->wanted = place;
    hold->left = 4;
    // The window manager's frame around the window counts in its place.
    const QSize border = frame.frameGeometry().size() - frame.geometry().size();
    frame.setWindowState(Qt::WindowNoState);
    frame.resize(place.size() - border);
    frame.move(place.topLeft());
}

namespace {

void ensureHosted(const QString& name, QWidget* w) {
    if (!isFrameChild(name) || subWindowOf(w)) return;
    if (isStripWindow(name)) w->setGeometry(stripPlace(name));
    const QRect place = w->geometry();
    QMdiSubWindow* sub = frameArea()->addSubWindow(w, Qt::FramelessWindowHint);
    // The window is one instance for the whole program: closing its frame
    // hides it, it must never take the window down with it.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setGeometry(place);
    if (name == win::pageSubmasters) sub->installEventFilter(new StripStacking(sub));
    static QPointer<QWidget> watched;
    if (isStripWindow(name) && watched != frameArea()->viewport()) {
        watched = frameArea()->viewport();
        watched->installEventFilter(new StripInFrame(watched));
    }
}
} // namespace

QWidget* windowByName(const QString& name) {
    if (name == win::stagePlot) return &fixture::instance();
    if (name == win::fixtureList) return &fixtureList::instance();
    if (name == win::profileEditor) return &Light_Editor::instance();
    if (name == QLatin1String("NewWhat")) return &NewWhat::instance();
    if (name == QLatin1String("frmFixtureProperties")) return &frmFixtureProperties::instance();
    if (name == QLatin1String("frmPatchDetails")) return &frmPatchDetails::instance();
    if (name == QLatin1String("frmDmxInput")) return &frmDmxInput::instance();
    if (name == QLatin1String("frmDmxOutDisplay")) return &frmDmxOutDisplay::instance();
    if (name == QLatin1String("Dmxrecord")) return &Dmxrecord::instance();
    if (name == win::topBar) return &frmTop::instance();
    if (name == win::palettes) return &palettes::frmPalettes::instance();
    if (name == win::submaster) return &Submaster::instance();
    if (name == win::masterFader) return &MasterFader::instance();
    if (name == win::pageSubmasters) return &frmPageSubmasters::instance();
    if (name == win::timeline) return &showcontrol::frmTimeLine::instance();
    if (name == win::scheduler) return &showcontrol::Scheduler::instance();
    if (name == win::beatDetect) return &showcontrol::BeatDetect::instance();
    if (name == win::mediaPlayer) return &showcontrol::MediaService::service().outputWindow();
    if (name == win::strobe) return &frmStrobe::instance();
    if (name == win::fog) return &frmFogControl::instance();
    if (name == win::strobeSettings) return &frmEditStrobeChannels::instance();
    if (name == win::rgbEditor) return &frmRGBEditor::instance();
    if (name == win::channelFx) return &frmFX::instance();
    if (name == win::colorPicker) return &programmer::Colorpick::instance();
    if (name == win::sequenceWizard) return &shell::frmSequenceWizard::instance();
    if (name == win::buttonScreen) return &frmSequenceShortcuts::instance();
    if (name == win::shortcuts) return &MasterShortcuts::instance();
    if (name == win::shortcutsDefined) return &ShortcutsDefined::instance();
    if (name == win::shapeGenerator) return &effects::ShapeGeneratorWin::instance();
    if (name == win::shapeChooser) return &effects::dialogFileShapes::instance();
    if (name == win::matrixWindow) return &matrix::frmVeskoMatrix::instance();
    if (name == win::matrixAddressing) return &matrix::frmMatrixAddressing::instance();
    // The 3D view and the programming banner exist only while they are open.
    if (name == win::visualizer) return visualizer::yarvexVisualizerForm::current();
    if (name == win::programWarning) return frmProgramWarning::current();
    return nullptr;
}

QWidget* hostedWindow(const QString& name) {
    QWidget* w = windowByName(name);
    if (w) ensureHosted(name, w);
    return w;
}

namespace {
// The fixture list is made from the patch at its load: kept from before its
// unload, it would offer rows of fixtures that are gone.
void reloadFixtureList(const QString& name) {
    if (name == win::fixtureList && fixtureList::exists() && fixtureList::instance().unloaded())
        fixtureList::instance().Form_Load();
}
} // namespace

void loadWindow(const QString& name) {
    if (name == win::visualizer && !visualizer::yarvexVisualizerForm::current()) {
        visualizer::yarvexVisualizerForm::open();
        return;
    }
    reloadFixtureList(name);
    if (QWidget* w = windowByName(name)) ensureHosted(name, w);
}

void showWindow(const QString& name) {
    // Opening the 3D view closes an open one and builds the scene anew.
    if (name == win::visualizer) {
        visualizer::yarvexVisualizerForm::open();
        return;
    }
    // The banner comes only while there is something to warn of.
    if (name == win::programWarning) {
        frmProgramWarning::showForRunningPlayback();
        return;
    }
    reloadFixtureList(name);
    QWidget* w = windowByName(name);
    if (!w) return;
    // A window's showing makes its native window and its first picture, each
    // a wait on the display: begun just after a tick, it does not hold the
    // next one.
    if (!w->isVisible()) platform::TickPump::keepTheNextTick(std::numeric_limits<double>::infinity());
    ensureHosted(name, w);
    // The video output stays where the preferences put it; until they have,
    // it opens clear of the top bar like the console's other windows.
    if (name == win::mediaPlayer && !w->testAttribute(Qt::WA_Moved)) placeClearOfTopBar(w);
    if (name == win::strobeSettings) {
        frmEditStrobeChannels::instance().showAtStagePlot();
        return;
    }
    // Inside the frame it is the sub-window that lies in the stack and takes
    // the focus; raising the window inside it leaves it under the others.
    if (QMdiSubWindow* sub = subWindowOf(w)) {
        sub->show();
        sub->raise();
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    }
    w->show();
    w->raise();
    if (w->isWindow()) w->activateWindow();
}

// Windows are kept until the program ends; unloading one hides it. The 3D
// view is destroyed, storing the fixtures' places.
void unloadWindow(const QString& name) {
    if (name == win::visualizer) {
        visualizer::yarvexVisualizerForm::unload();
        return;
    }
    if (name == win::programWarning) {
        frmProgramWarning::unload();
        return;
    }
    if (name == win::fixtureList && !fixtureList::exists()) return;
    QWidget* w = windowByName(name);
    if (!w) return;
    if (name == win::fixtureList) fixtureList::instance().Form_Unload();
    if (QMdiSubWindow* sub = subWindowOf(w)) sub->hide();
    w->hide();
}

} // namespace shell
