/*
 * Builds the shape panel and turns its settings into movement steps and a "shapes" event on the
 * current playback. Choosing a shape, changing a number or moving a size slider during a chase
 * leads to the effect generators, in most cases through buildShapeFromPanel followed by the shape
 * offset. The up-downs only write into their text boxes, whose change signal does the work, so
 * typing and clicking share one path. A size change is bracketed by sizePressed, which records the
 * step and centre, and sizeReleased. Loading a preset holds back these signals, so the shape is
 * built once at the end.
 */
#include "palettes/ShapePanel.h"

#include "core/ZLC1.h"
#include "core/services/EffectGenerators.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "patch/UpDown.h"
#include "platform/Dialogs.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "playback/engine/StepEvents.h"
#include "playback/frame/PlaybackRouting.h"

#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <cmath>

namespace palettes {

namespace {

long leadingNumber(const QString& text) {
    // A half goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    return long(platform::roundHalfEven(platform::val(text)));
}

int px(double twips) {
    return platform::twipsToPixels(twips);
}

bool chaseRuns() {
    return services::playbackFrame().getChaserFlag(ZLC1::currentPlayback);
}

int currentStep() {
    return services::playbackFrame().thecurrentStep(ZLC1::currentPlayback);
}

// The pictures of the first five shapes in the list: each figure traced in
// the joystick's yellow on black.
QPixmap shapePicture(int index, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 0), 2));
    // A radius of 0.36 of the size leaves a margin of 0.14 on each side, so the two-pixel pen is
    // not cut off at the edge.
    const double c = size / 2.0, r = size * 0.36;
    QPainterPath path;
    // Both 0 and 360 are visited, 73 points in all, so closed figures end where they began.
    for (int d = 0; d <= 360; d += 5) {
        const double a = d * M_PI / 180.0;
        QPointF pt;
        switch (index) {
        case 0: // circle
            pt = {c + r * std::cos(a), c + r * std::sin(a)};
            break;
        case 1: // figure eight
            // The height swings twice while the width swings once, which makes the line cross
            // itself in the centre.
            pt = {c + r * std::sin(a), c + r * std::sin(2 * a) / 2};
            break;
        case 2: // ballyhoo: a sweep with a wave on it
            // Three waves in height for one sweep out and back.
            pt = {c + r * std::cos(a), c + r * 0.5 * std::sin(3 * a)};
            break;
        case 3: // vertical line
            pt = {c, c + r * std::sin(a)};
            break;
        default: // horizontal line
            pt = {c + r * std::sin(a), c};
            break;
        }
        // The first point only places the pen; a line there would start from the picture's top
        // left corner.
        if (d == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    p.drawPath(path);
    return pm;
}

} // namespace

// The first five places must agree with the cases in shapePicture, since the picture buttons use
// one index for both. The strings are also keys: they are compared whole in buildShapeFromPanel,
// so a spelling must be the same here and in shapeNameForNumber.
const QStringList& ShapePanel::shapeNames() {
    static const QStringList names = {"Circle",          "Figure Eight", "Ballyhoo", "Verticle Line",
                                      "Horizontal Line", "Atomic",       "Wiggle",   "PingPong",
                                      "Diagonal",        "Random"};
    return names;
}

// The number is corrected in the caller's variable too: 0 comes back as 1 with "Circle", 12 as 10
// with "Random". Number 3 is "Verticle Line", while the third place in shapeNames is "Ballyhoo".
QString ShapePanel::shapeNameForNumber(long& number) {
    // The numbers are the shapes' own, not their list places.
    static const char* const byNumber[] = {"Circle",   "Figure Eight", "Verticle Line", "Horizontal Line",
                                           "Atomic",   "Wiggle",       "Ballyhoo",      "PingPong",
                                           "Diagonal", "Random"};
    number = std::clamp(number, 1L, 10L);
    return QLatin1String(byNumber[number - 1]);
}

// The widgets are created with this panel, or a child of it, as their parent, so Qt deletes them
// with it. Starting values are set before the signals are connected, so building the panel does
// not build a shape.
ShapePanel::ShapePanel(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    lstPrecaluculatedShapes = new QPushButton(QStringLiteral("Select Shapes"), this);
    lstPrecaluculatedShapes->setObjectName(QStringLiteral("lstPrecaluculatedShapes"));
    auto* menu = new QMenu(lstPrecaluculatedShapes);
    for (const QString& n : shapeNames()) {
        QAction* a = menu->addAction(n);
        // The name is captured by value, because the loop's reference is gone by the time the
        // action is triggered.
        connect(a, &QAction::triggered, this, [this, n] { chooseShape(n); });
    }
    lstPrecaluculatedShapes->setMenu(menu);
    grid->addWidget(lstPrecaluculatedShapes, 0, 0, 1, 6);

    // The first five shapes as pictures, and None, which ends the shape.
    const int pic = px(390);
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("imgShape%1").arg(i));
        b->setIcon(shapePicture(i, pic));
        b->setIconSize(QSize(pic, pic));
        b->setFixedSize(pic + 6, pic + 6);
        b->setToolTip(shapeNames()[i]);
        connect(b, &QPushButton::clicked, this, [this, i] { chooseShape(shapeNames()[i]); });
        grid->addWidget(b, 1, i);
        imgShape[std::size_t(i)] = b;
    }
    imgShapeNone = new QPushButton(QStringLiteral("None"), this);
    imgShapeNone->setObjectName(QStringLiteral("imgShapeNone"));
    imgShapeNone->setFixedHeight(pic + 6);
    imgShapeNone->setMaximumWidth(px(750));
    connect(imgShapeNone, &QPushButton::clicked, this, [this] { chooseShape(QStringLiteral("None")); });
    grid->addWidget(imgShapeNone, 1, 5);

    // Number boxes with their up-downs; an up-down writes its value into the
    // box, whose change applies it.
    int row = 2;
    // Box and up-down are references to the member pointers, so the helper fills in the members,
    // and row moves down by one on each call.
    const auto numberRow = [&](const char* caption, const char* name, const char* text, int lo, int hi,
                               int value, QLineEdit*& box, UpDown*& ud) {
        auto* label = new QLabel(QLatin1String(caption), this);
        grid->addWidget(label, row, 0, 1, 3);
        box = new QLineEdit(QLatin1String(text), this);
        box->setObjectName(QLatin1String(name));
        box->setFixedWidth(px(600));
        grid->addWidget(box, row, 3, 1, 2);
        ud = new UpDown(this);
        ud->setRange(lo, hi);
        ud->setValue(value);
        ud->setFixedSize(px(255), px(330));
        grid->addWidget(ud, row, 5);
        ++row;
    };
    numberRow("Total Steps", "txtTotalSteps", "20", 4, 100, 20, txtTotalSteps, udTotalSteps);
    // The rotation's up-down steps by 10 degrees; it counts in tens.
    numberRow("Rotation Deg", "txtRotation", "90", -36, 36, 0, txtRotation, UpDown1);
    numberRow("Step Shift", "txtStepShift", "1", 0, 100, 0, txtStepShift, udStepShift);
    numberRow("Fixture Offset", "txtFixtureOffset", "1", 0, 100, 0, txtFixtureOffset, udFixtureOffset);
    // Setting the same text again sends no change signal, so the work behind a box runs only when
    // its text really differs.
    connect(udTotalSteps, &UpDown::valueChanged, this,
            [this](int v) { txtTotalSteps->setText(QString::number(v)); });
    // A value of 9 writes "90"; the range of -36 to 36 covers a full turn either way.
    connect(UpDown1, &UpDown::valueChanged, this,
            [this](int v) { txtRotation->setText(QString::number(v * 10)); });
    connect(udStepShift, &UpDown::valueChanged, this,
            [this](int v) { txtStepShift->setText(QString::number(v)); });
    connect(udFixtureOffset, &UpDown::valueChanged, this,
            [this](int v) { txtFixtureOffset->setText(QString::number(v)); });
    connect(txtTotalSteps, &QLineEdit::textChanged, this, [this] { totalStepsChanged(); });
    connect(txtStepShift, &QLineEdit::textChanged, this, [this] { applyStepShift(); });
    connect(txtFixtureOffset, &QLineEdit::textChanged, this, [this] { fixtureOffsetChanged(); });
    connect(txtRotation, &QLineEdit::textChanged, this, [this] { rotationChanged(); });

    lstApplyOffset = new QPushButton(QStringLiteral("Apply Offset"), this);
    lstApplyOffset->setObjectName(QStringLiteral("lstApplyOffset"));
    lstApplyRotation = new QPushButton(QStringLiteral("Apply Rotation"), this);
    lstApplyRotation->setObjectName(QStringLiteral("lstApplyRotation"));
    grid->addWidget(lstApplyOffset, row, 0, 1, 3);
    grid->addWidget(lstApplyRotation, row, 3, 1, 3);
    ++row;
    auto* rule = new QLabel(QStringLiteral("----------------------------"), this);
    grid->addWidget(rule, row++, 0, 1, 6);
    grid->setRowStretch(row, 1);
    connect(lstApplyOffset, &QPushButton::clicked, this, [this] { applyShapeOffset(); });
    // The angle is read from the box at the moment of the click, and rotationChanged reaches this
    // same handler by clicking the button.
    connect(lstApplyRotation, &QPushButton::clicked, this, [this] {
        try {
            services::effectGenerators().rotateShape(txtRotation->text());
        } catch (const std::exception&) {
            // A rotation that cannot be made leaves the steps as they were.
        }
    });

    // The size sliders and the centre button belong to the panel but sit
    // along the joystick area, which places them.
    sizeX = new QSlider(Qt::Horizontal, this);
    sizeX->setObjectName(QStringLiteral("sizeX"));
    sizeY = new QSlider(Qt::Vertical, this);
    sizeY->setObjectName(QStringLiteral("sizeY"));
    // A vertical slider's top is its highest value, as the joystick's is.
    sizeY->setInvertedAppearance(false);
    for (int axis = 0; axis < 2; ++axis) {
        QSlider* s = axis == 0 ? sizeX : sizeY;
        s->setRange(0, 255);
        s->setValue(64);
        // Without tracking, Qt sends move events only while a button is held, and eventFilter
        // would not see the pointer merely passing over the slider.
        s->setMouseTracking(true);
        s->installEventFilter(this);
        connect(s, &QSlider::sliderPressed, this, [this, axis] { sizePressed(axis); });
        connect(s, &QSlider::sliderReleased, this, [this] { sizeReleased(); });
        // Only the operator's moves are the slider's scroll; the wing and the
        // mouse wheel set the value quietly and run the scroll themselves.
        connect(s, &QSlider::valueChanged, this, [this, axis] { sizeScrolled(axis); });
    }
    lstCenter = new QPushButton(QStringLiteral("+"), this);
    lstCenter->setObjectName(QStringLiteral("lstCenter"));
    connect(lstCenter, &QPushButton::clicked, this, &ShapePanel::lstCenter_Click);

    frmNewFX = new QWidget(this);
    frmNewFX->setObjectName(QStringLiteral("frmNewFX"));
    frmShapeDisplay = new QWidget(frmNewFX);
    frmShapeDisplay->setObjectName(QStringLiteral("frmShapeDisplay"));
    // This size is the scale for the fixture markers, which positionFixtureMFX places as fractions
    // of the width and height.
    frmShapeDisplay->resize(px(2650), px(2650));
    auto* cross = new QLabel(QStringLiteral("+"), frmShapeDisplay);
    cross->setObjectName(QStringLiteral("imgCenterCross"));
    cross->move(frmShapeDisplay->width() / 2 - 4, frmShapeDisplay->height() / 2 - 8);
    frmNewFX->resize(frmShapeDisplay->size());
    frmNewFX->hide();
}

// Only reports the pointer and then passes the event on, so the slider still handles it. The
// callback may be unset.
bool ShapePanel::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseMove && (watched == sizeX || watched == sizeY) && onPointerOver) {
        onPointerOver(static_cast<QWidget*>(watched));
    }
    return QWidget::eventFilter(watched, e);
}

// The button's caption is the only store of the chosen shape, so it has to be set before a build.
QString ShapePanel::currentShape() const {
    return lstPrecaluculatedShapes->text();
}

// A name starting with "@" is tried as a shape file, and success ends the method there: no event
// is sent and no position events are removed. Otherwise sizes and shifts go to the generators, the
// shape is made and an event describing it is sent. Errors end here, so callers carry on after a
// failed build.
void ShapePanel::buildShapeFromPanel(bool fromPreset) {
    try {
        auto& fx = services::effectGenerators();
        const QString shape = currentShape();
        if (shape.startsWith(QLatin1Char('@'))) {
            // Only the base name is used: "@some/folder/Wave.zsh" becomes Wave.ZSH in the
            // program's Shapes folder.
            const QString base = QFileInfo(shape.mid(1)).completeBaseName().trimmed();
            const QString file =
                platform::programFolder() + QStringLiteral("/Shapes/") + base + QStringLiteral(".ZSH");
            if (QFileInfo::exists(file) && fx.applySizedShapeFile(file, sizeX->value(), sizeY->value(),
                                                                  int(shapeCenterX), int(shapeCenterY))) {
                shapeCenterX = 0;
                shapeCenterY = 0;
                return;
            }
        }
        // Size and shifts are handed over before the shape is made from them.
        fx.setShapeSize(sizeX->value(), sizeY->value(), int(leadingNumber(txtStepShift->text())),
                        int(leadingNumber(txtFixtureOffset->text())));
        // A name that is no shape (a file that was not applied) draws nothing.
        if (shape == QLatin1String("None") || shapeNames().contains(shape)) fx.makeShapeByName(shape);
        // A preset keeps the position events; a change made by the operator clears them ahead of
        // the new shape event.
        if (!fromPreset) removePositionEvents(false);
        // Holds what loadShapeDataFromPreset reads back: name, step shift, both sizes, centre and
        // the fixtures selected at this moment. It is sent only after the shape was made, so an
        // error there sends no event.
        playback::clsEvent ev;
        ev.eventStepNumber = 1;
        ev.eventName = shape;
        ev.eventType = QStringLiteral("shapes");
        ev.shapeOffset = int(leadingNumber(txtStepShift->text()));
        ev.theXSize = sizeX->value();
        ev.theYSize = sizeY->value();
        ev.xCenter = int(shapeCenterX);
        ev.yCenter = int(shapeCenterY);
        ev.setEventFixtureNumbers(services::stagePlot().returnFixtureSelectList());
        services::playbackFrame().sendEventToPlayback(ZLC1::currentPlayback, ev);
        services::programmer().showClearAllState();
    } catch (const std::exception&) {
        // A shape that cannot be built leaves the playback as it was.
    }
}

void ShapePanel::removePositionEvents(bool currentStepOnly) {
    try {
        // Position events are removed only once the shape's centre has been modified; until then
        // they stay.
        if (!services::effectGenerators().shapeCenterModified()) return;
        const std::shared_ptr<playback::EventStore> store = playback::eventCollection();
        if (!store) return;
        const int step = currentStepOnly ? currentStep() : 0;
        // From the last to the first, so that removing one skips none.
        for (std::size_t i = store->size(); i-- > 0;) {
            const playback::clsEvent& e = *(*store)[i];
            if (e.eventType != QLatin1String("Position")) continue;
            if (currentStepOnly && e.eventStepNumber != step) continue;
            // The reference e is no longer valid after this, so nothing may read it later in the
            // pass.
            store->erase(store->begin() + std::ptrdiff_t(i));
        }
    } catch (const std::exception&) {
        // What was removed stays removed.
    }
}

// Replaces the selection rather than adding to it. Fields that are not numbers or lie outside the
// patch are skipped: with 10 fixtures, "1, 3,x,999" selects 1 and 3.
void ShapePanel::selectFixturesFromList(const QString& list) {
    auto& plot = services::stagePlot();
    for (long f = 1; f <= ZLC1::numberOfFixtures; ++f)
        plot.setSelected(int(f), false);
    for (const QString& field : list.split(QLatin1Char(','))) {
        bool ok = false;
        const long f = field.trimmed().toLong(&ok);
        if (ok && f >= 1 && f <= ZLC1::numberOfFixtures) plot.setSelected(int(f), true);
    }
}

void ShapePanel::loadShapeDataFromPreset(const playback::clsEvent& event, bool withPositions) {
    auto& fx = services::effectGenerators();
    lstPrecaluculatedShapes->setText(event.eventName);
    shapeCenterX = event.xCenter;
    shapeCenterY = event.yCenter;
    fx.setShapeCenter(event.xCenter, event.yCenter);
    // Must be set before the text changes, because the change signal runs applyStepShift at once;
    // with the flag up that only passes the text on and does not rebuild.
    loadingShapePreset = true;
    txtStepShift->setText(QString::number(event.shapeOffset));
    // Needed as well as setText, which sends no signal when the box already shows this number.
    fx.setShapeStepShiftText(QString::number(event.shapeOffset));
    {
        // Blocked so that setting the sizes during a running chase does not start a rebuild for
        // each slider.
        const QSignalBlocker bx(sizeX), by(sizeY);
        sizeX->setValue(int(event.theXSize));
        sizeY->setValue(int(event.theYSize));
    }
    loadingShapePreset = false;
    // Without positions only the controls and the generators' settings are loaded; selection and
    // steps stay as they were.
    if (!withPositions) return;
    // The selection comes first, because the event sent by the build records the selected
    // fixtures.
    selectFixturesFromList(event.eventFixtureNumbers());
    buildShapeFromPanel(true);
    applyShapeOffset();
}

void ShapePanel::applyShapeOffset() {
    try {
        services::effectGenerators().applyShapeOffset();
    } catch (const std::exception&) {
        // The shift is tried again with the next change.
    }
}

void ShapePanel::chooseShape(const QString& name) {
    try {
        // Taken before the first change, so that the undo entry holds the state from before the
        // shape.
        const int undo = frame::routes().addUndo(ZLC1::currentPlayback);
        if (onUndo) onUndo(undo);
        // The build reads the shape from this caption.
        lstPrecaluculatedShapes->setText(name);
        // The alias call works on an int copy that is written back, so the build and the play
        // below use the playback number it leaves there.
        int playback = ZLC1::currentPlayback;
        frame::routes().setPlaybackAlias(name, playback, QStringLiteral("Joystick Shape"));
        ZLC1::currentPlayback = qint16(playback);
        buildShapeFromPanel(false);
        // Called directly instead of through this class's applyShapeOffset, which swallows errors;
        // here one stops the start of playback and reaches the message box.
        services::effectGenerators().applyShapeOffset();
        services::playbackFrame().playLoadedSequenceWith(ZLC1::currentPlayback, true, true, false);
        frame::routes().setChaseMode(ZLC1::currentPlayback, 1, false);
        if (onShapeChosen) onShapeChosen();
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error Creating Movement Shape: ") + QString::fromUtf8(e.what()));
    }
}

void ShapePanel::stepShape(int delta) {
    // A caption that is not in the list, such as "None", has index -1 and counts as 0, so one step
    // up from it gives 1, "Circle". The ends are clamped and do not wrap.
    long n = shapeNames().indexOf(currentShape()) + 1 + delta;
    chooseShape(shapeNameForNumber(n));
}

// Opens a size change: it keeps the step the playback is on, sets the centre for the selected
// fixtures and tells the generators that sizing has begun. sizeReleased must follow to end that
// state.
void ShapePanel::sizePressed(int axis) {
    auto& fx = services::effectGenerators();
    if (axis == 0) {
        editStep = currentStep();
        fx.setCenterForAllSelected();
    } else {
        fx.setCenterForAllSelected();
        editStep = currentStep();
    }
    fx.setSizingShape(true);
    sizing_ = true;
}

void ShapePanel::sizeReleased() {
    services::effectGenerators().setSizingShape(false);
    sizing_ = false;
}

// Size change for sources other than dragging. With release it is a complete press, scroll and
// release; without it the sizing stays open, so later calls do not press again and keep the first
// step and centre.
void ShapePanel::stepSize(int axis, int delta, bool release) {
    QSlider* s = axis == 0 ? sizeX : sizeY;
    {
        // The slider's own signal would run sizeScrolled a second time. The slider keeps its value
        // in range, so 250 plus 10 gives 255.
        const QSignalBlocker quiet(s);
        s->setValue(s->value() + delta);
    }
    if (release || !sizing_) sizePressed(axis);
    sizeScrolled(axis);
    if (release) sizeReleased();
}

void ShapePanel::sizeScrolled(int axis) {
    try {
        // While the chase is stopped the slider only keeps its value for the
        // next build.
        if (!chaseRuns()) return;
        if (axis == 1) {
            // The tilt slider sizes both: the pan size follows it.
            {
                // Blocked because the change would otherwise build the shape here and again in the
                // call below. The inner block ends the blocking before that call.
                const QSignalBlocker bx(sizeX);
                sizeX->setValue(sizeY->value());
            }
            sizeScrolled(0);
            return;
        }
        buildShapeFromPanel(false);
        applyShapeOffset();
        // Fades at the step remembered by sizePressed, so repeated moves in one drag refer to the
        // same step even though the chase runs on.
        int step = int(editStep);
        frame::routes().fadeFromCurrentOverride(ZLC1::currentPlayback, step, 0);
    } catch (const std::exception&) {
        // The next move tries again.
    }
}

// Runs on each edit of the text: typing 24 into an empty box applies 2 and then 24. Empty text,
// other non-numbers and values of 0 or less are ignored.
void ShapePanel::totalStepsChanged() {
    try {
        bool ok = false;
        const double n = txtTotalSteps->text().trimmed().toDouble(&ok);
        if (!ok || n <= 0) return;
        auto& fx = services::effectGenerators();
        fx.setCenterForAllSelected();
        // The playback is stopped before its length changes and then put on step 1, which exists
        // in a shorter sequence too. The new count reaches the generators before the build that
        // uses it.
        frame::routes().stopLoadedSequence(ZLC1::currentPlayback);
        services::playbackFrame().setMaxStepsValue(ZLC1::currentPlayback, int(platform::roundHalfEven(n)));
        frame::routes().setCurrentStep(ZLC1::currentPlayback, 1);
        fx.setShapeStepsText(txtTotalSteps->text());
        buildShapeFromPanel(false);
        applyShapeOffset();
    } catch (const std::exception&) {
        // The steps stay as they were.
    }
}

void ShapePanel::applyStepShift() {
    try {
        // Read before the rebuild, so that the fade at the end goes to the step that was showing
        // when the shift changed.
        editStep = currentStep();
        auto& fx = services::effectGenerators();
        fx.setShapeStepShiftText(txtStepShift->text());
        // While a preset loads, the generators get the new text but nothing is rebuilt;
        // loadShapeDataFromPreset does that itself once all values are in.
        if (loadingShapePreset) return;
        fx.setCenterForAllSelected();
        buildShapeFromPanel(false);
        applyShapeOffset();
        if (chaseRuns()) {
            int step = int(editStep);
            frame::routes().fadeFromCurrentOverride(ZLC1::currentPlayback, step, 0);
        }
    } catch (const std::exception&) {
        // The next change tries again.
    }
}

// Changes only how the existing steps are shifted between fixtures, so the shape is not built
// again and no new event is sent.
void ShapePanel::fixtureOffsetChanged() {
    try {
        services::effectGenerators().setShapeFixtureOffsetText(txtFixtureOffset->text());
        applyShapeOffset();
        int step = currentStep();
        frame::routes().fadeFromCurrent(ZLC1::currentPlayback, step);
    } catch (const std::exception&) {
        // The next change tries again.
    }
}

void ShapePanel::rotationChanged() {
    // Applies each change of the text at once. Qt ignores click() on a disabled button, so
    // disabling it also stops this path.
    lstApplyRotation->click();
}

void ShapePanel::lstCenter_Click() {
    try {
        services::effectGenerators().setShapeCenter(127, 127);
        // With the chase stopped, the new centre is only kept by the generators until a later
        // build.
        if (chaseRuns()) buildShapeFromPanel(false);
    } catch (const std::exception&) {
        // The marker still goes to the middle.
    }
    if (onCentre) onCentre();
}

// Keeps at most one marker per fixture in fixturePosition: made on the first call while the
// fixture is selected, moved on later calls, and deleted on the first call after it is deselected.
void ShapePanel::positionFixtureMFX(int pan, int tilt, int fixture) {
    try {
        if (!services::stagePlot().isSelected(fixture)) {
            auto it = fixturePosition.find(fixture);
            if (it != fixturePosition.end()) {
                // Deleting the label also takes it out of its parent, so Qt does not delete it
                // again. The map entry must go too, or a later call would move a deleted label.
                delete it->second;
                fixturePosition.erase(it);
            }
            return;
        }
        // The lookup adds a null entry for a new fixture, and the reference stores the label made
        // below straight into the map.
        QLabel*& marker = fixturePosition[fixture];
        if (!marker) {
            marker = new QLabel(frmShapeDisplay);
            marker->setObjectName(QStringLiteral("fixturePosition%1").arg(fixture));
            marker->resize(6, 6);
            marker->setStyleSheet(QStringLiteral("background:#50C8FF;border-radius:3px;"));
            // A child added after its parent became visible stays hidden until it is shown.
            marker->show();
        }
        // 255 at the left or top edge, 0 a little inside the right or bottom.
        const double w = platform::pixelsToTwips(frmShapeDisplay->width()),
                     h = platform::pixelsToTwips(frmShapeDisplay->height());
        // Dividing by 265 instead of 255 keeps the far end inside: pan 255 gives 0, pan 127 gives
        // 128/265, about 48% of the width, and pan 0 gives 255/265, about 96%.
        marker->move(px(w / 265.0 * std::abs(pan - 255)), px(h / 265.0 * std::abs(tilt - 255)));
    } catch (const std::exception&) {
        // A marker that cannot be placed waits for the next tick.
    }
}

} // namespace palettes
