#include "palettes/ShapePanel.h"

#include "core/ZLC1.h"
#include "core/services/EffectGenerators.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "platform/Dialogs.h"
#include "platform/Numeric.h"
#include "playback/engine/StepEvents.h"
#include "playback/frame/PlaybackRouting.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>

namespace palettes {

namespace {

long leadingNumber(const QString& text) {
    return long(platform::roundHalfEven(platform::val(text)));
}

} // namespace

const QStringList& ShapePanel::shapeNames() {
    static const QStringList names = {"Circle",          "Figure Eight", "Ballyhoo", "Verticle Line",
                                      "Horizontal Line", "Atomic",       "Wiggle",   "PingPong",
                                      "Diagonal",        "Random"};
    return names;
}

QString ShapePanel::shapeNameForNumber(long& number) {
    // The numbers are the shapes' own, not their list places.
    static const char* const byNumber[] = {"Circle",   "Figure Eight", "Verticle Line", "Horizontal Line",
                                           "Atomic",   "Wiggle",       "Ballyhoo",      "PingPong",
                                           "Diagonal", "Random"};
    number = std::clamp(number, 1L, 10L);
    return QLatin1String(byNumber[number - 1]);
}

ShapePanel::ShapePanel(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    lstPrecaluculatedShapes = new QPushButton(QStringLiteral("Select Shapes"), this);
    auto* menu = new QMenu(lstPrecaluculatedShapes);
    for (const QString& n : shapeNames()) {
        QAction* a = menu->addAction(n);
        connect(a, &QAction::triggered, this, [this, n] { chooseShape(n); });
    }
    lstPrecaluculatedShapes->setMenu(menu);
    grid->addWidget(lstPrecaluculatedShapes, 0, 0, 1, 2);
    const auto slider = [this](Qt::Orientation o) {
        auto* s = new QSlider(o, this);
        s->setRange(0, 255);
        s->setValue(128);
        return s;
    };
    sizeX = slider(Qt::Horizontal);
    sizeY = slider(Qt::Horizontal);
    // While a size slider is held the playbacks write the steps as the
    // generator changes them.
    for (QSlider* s : {sizeX, sizeY}) {
        connect(s, &QSlider::sliderPressed, this, [] { services::effectGenerators().setSizingShape(true); });
        connect(s, &QSlider::sliderReleased, this,
                [] { services::effectGenerators().setSizingShape(false); });
    }
    grid->addWidget(new QLabel(QStringLiteral("Pan size"), this), 1, 0);
    grid->addWidget(sizeX, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Tilt size"), this), 2, 0);
    grid->addWidget(sizeY, 2, 1);
    const auto box = [this](const char* text) {
        auto* e = new QLineEdit(QLatin1String(text), this);
        e->setFixedWidth(60);
        return e;
    };
    txtStepShift = box("0");
    txtFixtureOffset = box("0");
    txtTotalSteps = box("24");
    grid->addWidget(new QLabel(QStringLiteral("Step shift"), this), 3, 0);
    grid->addWidget(txtStepShift, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Fixture offset"), this), 4, 0);
    grid->addWidget(txtFixtureOffset, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Total steps"), this), 5, 0);
    grid->addWidget(txtTotalSteps, 5, 1);
    lstCenter = new QPushButton(QStringLiteral("Center"), this);
    grid->addWidget(lstCenter, 6, 0, 1, 2);
}

QString ShapePanel::currentShape() const {
    return lstPrecaluculatedShapes->text();
}

void ShapePanel::buildShapeFromPanel(bool fromPreset) {
    (void)fromPreset;
    try {
        auto& fx = services::effectGenerators();
        fx.setShapeSize(sizeX->value(), sizeY->value(), int(leadingNumber(txtStepShift->text())),
                        int(leadingNumber(txtFixtureOffset->text())));
        fx.makeShapeByName(currentShape());
        playback::clsEvent ev;
        ev.eventStepNumber = 1;
        ev.eventName = currentShape();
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

void ShapePanel::loadShapeDataFromPreset(const playback::clsEvent& event, bool withPositions) {
    lstPrecaluculatedShapes->setText(event.eventName);
    shapeCenterX = event.xCenter;
    shapeCenterY = event.yCenter;
    txtStepShift->setText(QString::number(event.shapeOffset));
    sizeX->setValue(int(event.theXSize));
    sizeY->setValue(int(event.theYSize));
    if (!withPositions) return;
    // Exactly the event's fixtures: a list from a file selects only fixtures
    // that have an icon.
    auto& plot = services::stagePlot();
    for (long f = 1; f <= ZLC1::numberOfFixtures; ++f)
        plot.setSelected(int(f), false);
    for (const QString& field : event.eventFixtureNumbers().split(QLatin1Char(','))) {
        bool ok = false;
        const long f = field.trimmed().toLong(&ok);
        if (ok && f >= 1 && f <= ZLC1::numberOfFixtures) plot.setSelected(int(f), true);
    }
    buildShapeFromPanel(true);
    services::effectGenerators().applyShapeOffset();
}

void ShapePanel::chooseShape(const QString& name) {
    try {
        const int undo = frame::routes().addUndo(ZLC1::currentPlayback);
        if (onUndo) onUndo(undo);
        lstPrecaluculatedShapes->setText(name);
        int playback = ZLC1::currentPlayback;
        frame::routes().setPlaybackAlias(name, playback, QStringLiteral("Joystick Shape"));
        ZLC1::currentPlayback = qint16(playback);
        buildShapeFromPanel(false);
        services::effectGenerators().applyShapeOffset();
        services::playbackFrame().playLoadedSequenceWith(ZLC1::currentPlayback, true, true, false);
        frame::routes().setChaseMode(ZLC1::currentPlayback, 1, false);
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error Creating Movement Shape: ") + QString::fromUtf8(e.what()));
    }
}

void ShapePanel::stepShape(int delta) {
    long n = shapeNames().indexOf(currentShape()) + 1 + delta;
    chooseShape(shapeNameForNumber(n));
}

} // namespace palettes
