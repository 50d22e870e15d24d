/*
 * Hosts the 3D view in a window with menus and a coordinate panel, and keeps view, scene and stage
 * plot in step. open() builds the window, and formLoad() restores the settings, loads the scene
 * and enters the window in the master tick, from which timerTick() pushes the fixture states.
 * Edits come from the view's callbacks or from the boxes through coordinateEnter(). Fixture edits
 * from either side are stored by storePlaces(), which also runs when the window loses activation
 * or closes. closeEvent() takes the window out of the tick and clears g_current.
 */
#include "visualizer/yarvexVisualizerForm.h"

#include "core/Formontop.h"
#include "core/ShowScene.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "platform/Dialogs.h"
#include "platform/InputCodes.h"
#include "platform/Numeric.h"
#include "platform/TickPump.h"
#include "platform/Timer.h"
#include "platform/Twips.h"
#include "playback/frame/frmPlayBackManager.h"
#include "visualizer/DefaultPictures.h"
#include "visualizer/Renderer.h"
#include "visualizer/frmInsertObject.h"
#include "visualizer/frmObjectDeleteStatus.h"
#include "visualizer/roomSize.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QToolButton>
#include <limits>

using namespace ZLC1;

namespace visualizer {

namespace {
yarvexVisualizerForm* g_current = nullptr;
// The least time between two pushes, in milliseconds.
constexpr int pushInterval = 45;

// The opening's steps each take a few milliseconds of this thread; together
// they would hold the tick over several deadlines. Each starts just after a
// tick, so none overlaps the next one.
void afterTheNextTick() {
    platform::TickPump::keepTheNextTick(std::numeric_limits<double>::infinity());
}

QString fmt(double v) {
    return QString::number(v, 'f', 2);
}

int px(int twips) {
    return platform::twipsToPixels(twips);
}
} // namespace

yarvexVisualizerForm* yarvexVisualizerForm::current() {
    return g_current;
}

yarvexVisualizerForm& yarvexVisualizerForm::open() {
    // An open window is closed and stored first. This has to precede the assignment below, since
    // closing clears g_current.
    unload();
    afterTheNextTick();
    auto* w = new yarvexVisualizerForm();
    // Set before formLoad(), so that code called during the load already finds the window through
    // current().
    g_current = w;
    w->formLoad();
    afterTheNextTick();
    w->show();
    Formontop::setFormOnTop(*w, Formontop::HWND_TOPMOST);
    return *w;
}

// Works on a copy of the pointer because closeEvent() clears g_current during close(). unloading_
// keeps closeEvent() from scheduling a deletion of its own, as the delete follows here.
void yarvexVisualizerForm::unload() {
    if (!g_current) return;
    yarvexVisualizerForm* w = g_current;
    w->unloading_ = true;
    w->close();
    delete w;
}

// scene is built from *view, so the class has to declare view before scene: members are
// initialised in the order of declaration, not in the order written here.
yarvexVisualizerForm::yarvexVisualizerForm()
    : QWidget(nullptr), view(makeView(this)), scene(*view),
      tick_([this](playback::TickBuffers&) { timerTick(); }) {
    setObjectName(win::visualizer);
    // Deletion belongs to unload() and closeEvent(), so Qt must not delete the window on close as
    // well.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowIcon(frmPlayBackManager::instance().windowIcon());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    // Qt holds the resize event back until the window is shown. That matters here, because
    // resizeEvent() uses menu, clkEditMode and the panel, which are built only below.
    resize(px(8850), px(8145));
    buildMenus();
    buildPanel();
    view->widget()->setGeometry(px(30), menu->sizeHint().height() + px(30), px(7905), px(5820));
    // Both callbacks capture this window, so they may run only while it exists. closeEvent() calls
    // stopDrawing() on the view before the window is deleted.
    view->fixtureEdited = [this](float x, float y, float z, float rx, float ry, float rz, int n) {
        onFixtureEdited(x, y, z, rx, ry, rz, n);
    };
    view->objectEdited = [this](float x, float y, float z, float rx, float ry, float rz, int n) {
        onObjectEdited(x, y, z, rx, ry, rz, n);
    };
    // The window sees every key before its controls.
    view->widget()->installEventFilter(this);
    for (QLineEdit* t : coordinateText)
        t->installEventFilter(this);
}

void yarvexVisualizerForm::buildMenus() {
    menu = new QMenuBar(this);
    menu->setAutoFillBackground(true);
    // Dark text on a light bar, whatever the window's black background and
    // the style make of an unhovered entry.
    menu->setStyleSheet(QStringLiteral("QMenuBar { background-color: #d4d0c8; color: black; }"
                                       "QMenuBar::item { background: transparent; color: black; }"
                                       "QMenuBar::item:selected { background-color: #a0a0a0; }"));
    QMenu* rendering = menu->addMenu(QStringLiteral("Rendering Properties"));
    clkDisconnectFixtureLayout = rendering->addAction(QStringLiteral("Disconnect From Fixture Layout"));
    clkDisconnectFixtureLayout->setCheckable(true);
    connect(clkDisconnectFixtureLayout, &QAction::triggered, this, [this] {
        scene.detachedFromLayout = clkDisconnectFixtureLayout->isChecked();
        // formLoad() compares with exactly "True", so any other stored text counts as connected.
        miscGlobalFunctions::writeIniValue(
            miscGlobalFunctions::settingsFile(), QStringLiteral("Visualizer"), QStringLiteral("Disconnect"),
            scene.detachedFromLayout ? QStringLiteral("True") : QStringLiteral("False"));
        scene.placeFixturesFromLayout();
    });
    // Creates one checkable action for each entry and writes it through the given member address.
    // A QActionGroup is exclusive by default, so checking one entry unchecks the others of its
    // menu.
    auto ticks = [this](QMenu* m, std::initializer_list<std::pair<QAction**, const char*>> items) {
        auto* group = new QActionGroup(this);
        for (const auto& [action, text] : items) {
            *action = m->addAction(QLatin1String(text));
            (*action)->setCheckable(true);
            group->addAction(*action);
        }
    };
    QMenu* quality = rendering->addMenu(QStringLiteral("Beam Quality"));
    ticks(quality, {{&clkBeamQualityLow, "Normal Beam Quality (Low CPU Video Card )"},
                    {&clkMediumBeamQuality, "Medium Beam Quality (Average CPU Video Card )"},
                    {&clkHighBeamQuality, "High Detail Beam Quality ( Fast CPU Video Card  )"}});
    // setChecked() does not emit triggered, so this sets the mark without calling
    // setBeamQualityAll().
    clkBeamQualityLow->setChecked(true);
    connect(clkBeamQualityLow, &QAction::triggered, this, [this] { scene.setBeamQualityAll(6); });
    connect(clkMediumBeamQuality, &QAction::triggered, this, [this] { scene.setBeamQualityAll(8); });
    connect(clkHighBeamQuality, &QAction::triggered, this, [this] { scene.setBeamQualityAll(18); });
    QMenu* fog = rendering->addMenu(QStringLiteral("Fog Density"));
    ticks(fog, {{&clkLowFogDensity, "Low Fog Density"},
                {&clkMediumFogDensity, "Medium Fog Density"},
                {&clkDenseFog, "Dense Fog"}});
    connect(clkLowFogDensity, &QAction::triggered, this, [this] { scene.setFogDensity(0.45f); });
    connect(clkMediumFogDensity, &QAction::triggered, this, [this] { scene.setFogDensity(0.65f); });
    connect(clkDenseFog, &QAction::triggered, this, [this] { scene.setFogDensity(1.0f); });
    QMenu* shadows = rendering->addMenu(QStringLiteral("Shadows"));
    ticks(shadows, {{&clkShadowsOn, "Shadows On"}, {&clkShadowsOff, "Shadows Off"}});
    connect(clkShadowsOn, &QAction::triggered, this, [this] { scene.setShadows(true); });
    connect(clkShadowsOff, &QAction::triggered, this, [this] { scene.setShadows(false); });

    QMenu* roomView = menu->addMenu(QStringLiteral("Room View and Fixture Positions"));
    clkEditMode = roomView->addAction(QStringLiteral("Edit Fixtures and Object Positions"));
    clkEditMode->setCheckable(true);
    connect(clkEditMode, &QAction::triggered, this, [this] {
        // Qt flips the check mark before it emits triggered, so isChecked() already gives the new
        // state.
        frm3DCoordinates->setVisible(clkEditMode->isChecked());
        // The window's size has not changed, so Qt would send no event. The direct call shares the
        // space out anew, and null is allowed because the handler ignores its argument.
        resizeEvent(nullptr);
    });
    clkViewMode = roomView->addAction(QStringLiteral("Normal View Mode"));
    clkViewMode->setCheckable(true);
    connect(clkViewMode, &QAction::triggered, this, [this] {
        view->widget()->setFocus();
        view->toggleViewMode();
        clkViewMode->setText(clkViewMode->isChecked() ? QStringLiteral("Virtual View Mode")
                                                      : QStringLiteral("Normal View Mode"));
    });
    QMenu* orientation = roomView->addMenu(QStringLiteral("View Orientation"));
    struct Side {
        const char* text;
        float elevation, azimuth;
    };
    for (const Side& s : {Side{"Front", 0, 0}, Side{"Back", 0, 180}, Side{"Left", 0, 90},
                          Side{"Right", 0, -90}, Side{"Top", 90, 0}, Side{"Bottom", -90, 0},
                          Side{"Isometric Top", 4, 0}, Side{"Isometric Side", 4, 25}}) {
        QAction* a = orientation->addAction(QLatin1String(s.text));
        // Copied for the lambda, because s refers to an element of a list that is gone once the
        // loop ends.
        const float e = s.elevation, az = s.azimuth;
        connect(a, &QAction::triggered, this, [this, e, az] { scene.orient(e, az); });
    }
    autoRotate = orientation->addAction(QStringLiteral("Auto Rotation"));
    connect(autoRotate, &QAction::triggered, this, [this] { scene.autoRotateOn = true; });
    roomSizeClick = roomView->addAction(QStringLiteral("RoomSize And Walls"));
    connect(roomSizeClick, &QAction::triggered, this, [this] { openRoomDialog(); });

    QMenu* insert = menu->addMenu(QStringLiteral("Insert 3DS Object"));
    loadNewObjectClick = insert->addAction(QStringLiteral("Load New Object"));
    connect(loadNewObjectClick, &QAction::triggered, this, [this] { openInsertDialog(); });
}

void yarvexVisualizerForm::buildPanel() {
    frm3DCoordinates = new QFrame(this);
    frm3DCoordinates->setObjectName(QStringLiteral("frm3DCoordinates"));
    frm3DCoordinates->setAutoFillBackground(true);
    QPalette pal = frm3DCoordinates->palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    pal.setColor(QPalette::WindowText, Qt::white);
    frm3DCoordinates->setPalette(pal);
    frm3DCoordinates->setGeometry(px(15), px(6420), px(8475), px(1380));
    cmdFixtureList = new QToolButton(frm3DCoordinates);
    cmdFixtureList->setText(QStringLiteral("Select Fixture To Move"));
    cmdFixtureList->setPopupMode(QToolButton::InstantPopup);
    auto* list = new QMenu(cmdFixtureList);
    cmdFixtureList->setMenu(list);
    // The entries are rebuilt at each opening, so they follow the current number and names of the
    // fixtures. Fixture numbers start at 1.
    connect(list, &QMenu::aboutToShow, this, [this, list] {
        showCoordinatePanel();
        list->clear();
        for (long i = 1; i <= numberOfFixtures; ++i) {
            QAction* a = list->addAction(channelFixtureName(fixtureStartChannel(i)).trimmed());
            connect(a, &QAction::triggered, this, [this, i, a] {
                // The boxes are filled and the scene is switched to editing this fixture, so a
                // later Enter in a box acts on it and not on an object picked before.
                showFixtureCoordinates(i);
                scene.editedFixture = i;
                scene.editingFixture = true;
                scene.editingObject = false;
                // The stage plot gets a press and release at 0, 0 before the fixture is selected,
                // in the same order as in onFixtureEdited().
                services::stagePlot().formMouseDown(1, 0, 0, 0);
                services::stagePlot().formMouseUp(1, 0, 0, 0);
                services::stagePlot().setSelected(int(i), true);
                cmdFixtureList->setText(a->text());
            });
        }
    });
    const char* labels[6] = {" X Pos     (click moves L&R)",  "Y Pos (click moves Up&Dn)",
                             "Z Pos  (click + Shift)",        "X Rot   (L+R click moves Up&Dn)",
                             "Y Rot (L + R click moves L&R)", "Z Rot  ( L+R click + Shiftl)"};
    // Boxes 0 to 2 hold the position and 3 to 5 the rotation. Box 6 is the wide heading that names
    // what is being edited, so it gets neither a label nor step buttons.
    for (int k = 0; k < 7; ++k) {
        auto* t = new QLineEdit(k == 6 ? QString() : QStringLiteral("1"), frm3DCoordinates);
        t->setObjectName(QStringLiteral("coordinateText%1").arg(k));
        coordinateText[size_t(k)] = t;
        if (k == 6) {
            t->setGeometry(px(2000), px(60), px(4400), px(285));
            t->setAlignment(Qt::AlignCenter);
            continue;
        }
        t->setToolTip(
            QStringLiteral("Enter Coordinates directly to change positons and press enter for the value "
                           "to take effect."));
        // Two columns of three rows: k = 4 gives left 4600 and top 420 + 1 * 300 = 720 twips.
        const int left = k < 3 ? 120 : 4600, top = 420 + (k % 3) * 300;
        t->setGeometry(px(left), px(top), px(900), px(285));
        auto* l = new QLabel(QLatin1String(labels[k]), frm3DCoordinates);
        l->setGeometry(px(left + 1250), px(top), px(2600), px(285));
        for (int step : {1, -1}) {
            auto* b = new QToolButton(frm3DCoordinates);
            b->setText(step > 0 ? QStringLiteral("+") : QStringLiteral("-"));
            b->setGeometry(px(left + 930 + (step > 0 ? 0 : 150)), px(top), px(150), px(285));
            connect(b, &QToolButton::clicked, this, [this, k, step, t] {
                // One click moves a position by 0.1 and a rotation by 1. The new text then goes
                // through coordinateEnter(), just as if Enter had been pressed.
                const double by = k < 3 ? 0.1 : 1.0;
                t->setText(platform::numberText(platform::val(t->text()) + step * by));
                coordinateEnter(k);
            });
        }
    }
    frm3DCoordinates->hide();
}

// Runs once for each window, after g_current is set and before show(). The tick source is added
// last, so timerTick() is not called from the master tick before the scene has loaded.
void yarvexVisualizerForm::formLoad() {
    frmPlayBackManager& frame = frmPlayBackManager::instance();
    frame.VisualizerVisible = true;
    scene.detachedFromLayout =
        miscGlobalFunctions::readIniValue(miscGlobalFunctions::settingsFile(), QStringLiteral("Visualizer"),
                                          QStringLiteral("Disconnect"),
                                          QStringLiteral("False")) == QLatin1String("True");
    clkDisconnectFixtureLayout->setChecked(scene.detachedFromLayout);
    // Half the screen's width in twips: 1920 pixels at 15 twips each give 14400. Without a primary
    // screen the scene keeps its own value.
    if (QScreen* s = QGuiApplication::primaryScreen())
        scene.halfScreenTwips = s->geometry().width() * platform::screenTwipsPerPixelX() / 2.0;
    // Drawn and written to the disk beside the tick, not in its way.
    platform::TickPump::whileTicking([] { writeMissingDefaultPictures(); });
    afterTheNextTick();
    scene.load();
    // As with the beam quality, this and the next line set only the marks in the menu and call
    // nothing in the scene.
    clkLowFogDensity->setChecked(true);
    clkShadowsOff->setChecked(true);
    // Brings back the position that closeEvent() saves with "SET".
    miscGlobalFunctions::saveOrRestoreFormPosition(*this, QStringLiteral("GET"));
    setWindowTitle(QStringLiteral("CorvantaDMX 3D Visualizer"));
    // The push follows the output: a place in the master tick after the
    // frame went out.
    if (!frame.tickSources.contains(tick_)) frame.tickSources.add(playback::tickorder::visualizer, tick_);
}

void yarvexVisualizerForm::timerTick() {
    const qint64 now = platform::nowMs();
    // With the last push at 1000, a tick at 1030 is skipped and one at 1045 goes through. A
    // negative lastPush_ lets the push pass without waiting.
    if (lastPush_ >= 0 && now - lastPush_ < pushInterval) return;
    lastPush_ = now;
    // The view redraws itself only when what it was sent changed.
    scene.pushFixtureStates();
}

// An exception ends in a message box here, so callers such as closeEvent() carry on with their
// remaining steps. If storing the rotations throws, the positions are not stored in that call.
void yarvexVisualizerForm::storePlaces() {
    try {
        scene.storeFixtureRotations();
        scene.storeFixturePositions();
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error in Fixture Change: ") + QString::fromUtf8(e.what()));
    }
}

void yarvexVisualizerForm::closeEvent(QCloseEvent* e) {
    // The teardown must run once only, although a window can receive more than one close event.
    // Later ones are merely accepted.
    if (!unloaded_) {
        unloaded_ = true;
        frmPlayBackManager& frame = frmPlayBackManager::instance();
        // Leaves the tick first, so no push reaches the scene while it is being taken down.
        frame.tickSources.remove(tick_);
        storePlaces();
        scene.textures.clear();
        miscGlobalFunctions::saveOrRestoreFormPosition(*this, QStringLiteral("SET"));
        // The insert dialog holds a reference to this window's scene and is not its child, so it
        // has to be closed before the window is deleted.
        frmInsertObject::closeOpen();
        frame.VisualizerVisible = false;
        setObjectName(QString()); // no longer loaded, for those who ask by name
        if (g_current == this) g_current = nullptr;
        // The render thread ends with the window, however it was closed (the
        // program's end closes every window): it draws through the display
        // the application closes as it goes.
        view->stopDrawing();
        // Closed other than by unload(), nobody else deletes it.
        if (!unloading_) deleteLater();
    }
    if (e) e->accept();
}

void yarvexVisualizerForm::changeEvent(QEvent* e) {
    // Places are also stored when another window becomes active. Once closeEvent() has run they
    // are stored already, and unloaded_ prevents a second round during the teardown.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && !unloaded_) storePlaces();
    QWidget::changeEvent(e);
}

// Shares the window between menu, view and, in edit mode, the coordinate panel at the bottom. Also
// called directly when edit mode is switched, so it must work from width() and height() and not
// from the event.
void yarvexVisualizerForm::resizeEvent(QResizeEvent*) {
    const int w = width(), h = height(), top = menu->sizeHint().height();
    menu->setGeometry(0, 0, w, top);
    // In a very small window the view and panel keep their last geometry. Only the menu bar is
    // still fitted.
    if (w > px(500) && h > px(1500)) {
        if (clkEditMode->isChecked()) {
            // In edit mode the view ends at 70 percent of the height: with h = 800 and top = 20 it
            // is 560 - 20 = 540 pixels high. It is never made lower than 10 pixels.
            frm3DCoordinates->setGeometry(0, h - frm3DCoordinates->height(), w, frm3DCoordinates->height());
            view->widget()->setGeometry(px(30), top, w - px(250), std::max(10, int(h * 0.7) - top));
        } else {
            view->widget()->setGeometry(px(30), top, w - px(250), std::max(10, h - top - px(30)));
        }
    }
}

void yarvexVisualizerForm::keyPressEvent(QKeyEvent* e) {
    // The programmer's shortcuts get every key that arrives here, Delete included, before the
    // window acts on it.
    services::programmer().Keyshortcuts(platform::keyCodeOf(e), platform::shiftOf(e->modifiers()));
    if (e->key() == Qt::Key_Delete) deleteKey();
}

bool yarvexVisualizerForm::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Delete is taken even while the cursor stands in a coordinate box. It then asks about the
        // edited object and removes no character, because returning true keeps the key from the
        // box.
        if (k->key() == Qt::Key_Delete) {
            keyPressEvent(k);
            return true;
        }
        for (int box = 0; box < 7; ++box)
            if (o == coordinateText[size_t(box)]) {
                // Enter applies the box, while other keys only store the places. The filter runs
                // before the box handles the key, so a character just typed is not in its text
                // yet. The key is passed on afterwards in both cases.
                if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                    coordinateEnter(box);
                else
                    storePlaces();
            }
    }
    return QWidget::eventFilter(o, e);
}

void yarvexVisualizerForm::deleteKey() {
    const QString question =
        QStringLiteral("Are you sure you would like to delete object ") + QString::number(scene.editedObject);
    // Anything but Yes leaves the scene untouched, and the notice has not been shown by then.
    if (platform::msgBox(question, platform::vbYesNo) != platform::vbYes) return;
    frmObjectDeleteStatus& status = frmObjectDeleteStatus::instance();
    if (scene.editedObject > 0) {
        status.move(x() + px(200), y() + px(200));
        status.show();
        // Paints the notice immediately. An ordinary update would wait for the event loop, which
        // does not run again until this function lets go of the thread.
        status.repaint();
        Formontop::setFormOnTop(status, Formontop::HWND_TOPMOST);
    }
    scene.deleteEditedObject();
    // Also reached when the notice was not shown, in which case hiding changes nothing.
    status.hide();
}

void yarvexVisualizerForm::refreshObjectCollection() {
    scene.refreshObjectCollection();
    frmObjectDeleteStatus::instance().hide();
}

void yarvexVisualizerForm::showCoordinatePanel() {
    frm3DCoordinates->setVisible(true);
}

void yarvexVisualizerForm::showFixtureCoordinates(long f) {
    // The X rotation is shown 0.03 lower than the view holds it, and coordinateEnter() adds the
    // same amount back for the edited fixture: 10.03 shows as 10.00, and Enter on 10.00 sets 10.03
    // again. The two must change together, or each Enter would turn the fixture a little.
    const float v[6] = {view->getFixturePositionX(int(f)), view->getFixturePositionY(int(f)),
                        view->getFixturePositionZ(int(f)), view->getFixtureRotationX(int(f)) - 0.03f,
                        view->getFixtureRotationY(int(f)), view->getFixtureRotationZ(int(f))};
    for (int k = 0; k < 6; ++k)
        coordinateText[size_t(k)]->setText(fmt(v[k]));
}

// Called by the view when a fixture is edited there. Fills the boxes, brings the stage plot's
// selection into line and stores the places. Exceptions are reported here and do not reach the
// view.
void yarvexVisualizerForm::onFixtureEdited(float x, float y, float z, float rx, float ry, float rz, int n) {
    try {
        scene.fixturePicked(n);
        const float v[6] = {x, y, z, rx - 0.03f, ry, rz};
        for (int k = 0; k < 6; ++k)
            coordinateText[size_t(k)]->setText(fmt(v[k]));
        // Numbers from 500 up still fill the boxes, but leave the heading, the change flag, the
        // edited fixture and the stage plot's selection alone.
        if (n < 500) {
            coordinateText[6]->setText(QStringLiteral("Editing ") +
                                       channelFixtureName(fixtureStartChannel(n)).trimmed());
            showChanged = true;
            // Must be tested before editedFixture is overwritten below. Repeated edits of the same
            // fixture, as in a drag, then send no further clicks to the stage plot.
            if (n != scene.editedFixture) {
                services::stagePlot().formMouseDown(1, 0, 0, 0);
                services::stagePlot().formMouseUp(1, 0, 0, 0);
            }
            scene.editedFixture = n;
            services::stagePlot().setSelected(n, true);
        }
        updateSelectedFixture(n);
        showCoordinatePanel();
        storePlaces();
        services::stagePlot().setFixturePosition();
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error in Fixture Change: ") + QString::fromUtf8(e.what()));
    }
}

// The counterpart of onFixtureEdited() for inserted objects. The values are shown as they come,
// without the 0.03 taken off a fixture's X rotation, and coordinateEnter() likewise adds nothing
// for objects.
void yarvexVisualizerForm::onObjectEdited(float x, float y, float z, float rx, float ry, float rz, int n) {
    scene.objectPicked(x, y, z, rx, ry, rz, n);
    const float v[6] = {x, y, z, rx, ry, rz};
    for (int k = 0; k < 6; ++k)
        coordinateText[size_t(k)]->setText(fmt(v[k]));
    showCoordinatePanel();
    const auto& list = showscene::objectList();
    // Object numbers start at 1 and the list at 0, so object 1 is list[0]. For a number outside
    // the list the heading keeps its old text.
    if (n >= 1 && n <= int(list.size()))
        coordinateText[6]->setText(QStringLiteral("ObjectID = %1  Filename: ").arg(n) +
                                   list[size_t(n - 1)]->fileNamePath);
}

void yarvexVisualizerForm::updateSelectedFixture(long fixture) {
    // A selection from outside takes over the panel only in edit mode, in a visible window and for
    // an existing fixture.
    if (clkEditMode->isChecked() && isVisible() && fixture >= 1 && fixture <= numberOfFixtures) {
        showCoordinatePanel();
        showFixtureCoordinates(fixture);
        scene.editedFixture = fixture;
        scene.editingFixture = true;
        scene.editingObject = false;
        cmdFixtureList->setText(channelFixtureName(fixtureStartChannel(fixture)).trimmed());
    }
    // Runs for every call, even when the test above kept the panel as it was.
    scene.highlightObject(0);
}

// Applies what stands in the boxes: one value for fixtures, all six for an object. Called on Enter
// and by the step buttons, with editingFixture and editingObject deciding what is changed.
void yarvexVisualizerForm::coordinateEnter(int box) {
    try {
        if (scene.editingFixture && box < 6) {
            const float v = float(platform::val(coordinateText[size_t(box)]->text()));
            const int f = int(scene.editedFixture);
            if (box == 0) {
                // An empty selection is refused before the view is touched, since the step s is
                // half the room's width divided by the number selected. The exception ends in the
                // message box below.
                const long selected = services::stagePlot().returnSelectCount();
                if (selected == 0) throw std::runtime_error("Division by zero");
                const double s = view->getRoomWidth() / 2.0 / double(selected);
                view->setFixturePositionX(f, v);
                long c = 0;
                // The selected fixtures are counted in full first, because each offset in the next
                // loop depends on c.
                for (long i = 1; i <= numberOfFixtures; ++i)
                    c += services::stagePlot().isSelected(int(i)) ? 1 : 0;
                // The edited fixture keeps v, and the others are set off by their number. In a
                // room 8 wide with fixtures 1 to 4 selected, s is 1. If fixture 4 is edited to 0,
                // fixtures 1, 2 and 3 go to -4, -3 and -2.
                for (long i = 1; i <= numberOfFixtures; ++i)
                    if (i != f && services::stagePlot().isSelected(int(i)))
                        view->setFixturePositionX(int(i), float(v + (i - c - 1) * s));
            } else {
                // Chooses the view's setter for boxes 1 to 5. Box 0 has its own branch above,
                // because X is spread over the selection while the other values are the same for
                // all selected fixtures.
                auto set = [this, box](int i, float value) {
                    switch (box) {
                    case 1:
                        view->setFixturePositionY(i, value);
                        break;
                    case 2:
                        view->setFixturePositionZ(i, value);
                        break;
                    case 3:
                        view->setFixtureRotationX(i, value);
                        break;
                    case 4:
                        view->setFixtureRotationY(i, value);
                        break;
                    default:
                        view->setFixtureRotationZ(i, value);
                        break;
                    }
                };
                // The selection goes first and the edited fixture last. If it is selected itself,
                // the loop gives it the plain v, and the final call then sets the X rotation with
                // its 0.03. It is set even when it is not selected.
                for (long i = 1; i <= numberOfFixtures; ++i)
                    if (services::stagePlot().isSelected(int(i))) set(int(i), v);
                set(f, box == 3 ? v + 0.03f : v);
            }
        } else if (scene.editingObject) {
            // The object takes its position and rotation as one set, so all six boxes are read
            // whichever one was confirmed.
            std::array<float, 6> v{};
            for (int k = 0; k < 6; ++k)
                v[size_t(k)] = float(platform::val(coordinateText[size_t(k)]->text()));
            if (!scene.applyObjectTransform(v)) throw std::runtime_error("no such object");
        }
        // Reached after either kind of edit, but not after an exception, so a refused entry is not
        // stored.
        storePlaces();
        services::stagePlot().setFixturePosition();
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error in Coordinate Text Change: ") + QString::fromUtf8(e.what()));
    }
}

void yarvexVisualizerForm::openRoomDialog() {
    // No pointer is kept: the dialog is a child of this window and deletes itself when closed.
    auto* d = new roomSize(*this);
    d->show();
    Formontop::setFormOnTop(*d, Formontop::HWND_TOPMOST);
}

void yarvexVisualizerForm::openInsertDialog() {
    // open() replaces an insert dialog that is still there, so its folder, scales and colour start
    // afresh.
    frmInsertObject& d = frmInsertObject::open(scene);
    d.move(x() - px(500), y() - px(500));
    d.show();
    Formontop::setFormOnTop(d, Formontop::HWND_TOPMOST);
}

} // namespace visualizer
