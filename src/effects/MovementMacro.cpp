/*
 * Moves one fixture's pan and tilt around a closed list of points. loadShapeFromFile takes over an
 * event's settings, and ShiftShape rebuilds the points from the shape's file, shifted, scaled and
 * centred. Once startShape has made the macro active, updateMovement does one timer tick per call:
 * it adds the increments for ticksPerSegment ticks, writes the levels into dmxValues, and then
 * lets advancePoint go on to the next point. updateEventToPlayback sends the current settings back
 * to the playback as an event.
 */
#include "effects/MovementMacro.h"

#include "core/Host.h"
#include "core/MainState.h"
#include "core/ZLC1.h"
#include "core/services/PaletteWindow.h"
#include "effects/ShapeFile.h"
#include "platform/Error.h"
#include "platform/Numeric.h"

#include <QFileInfo>
#include <cmath>

namespace effects {

using platform::roundHalfEven;

namespace {
QString describe(const std::exception& e) {
    if (auto* pe = dynamic_cast<const platform::Error*>(&e)) return pe->description();
    return QString::fromLocal8Bit(e.what());
}
QString baseName(const QString& path) {
    return QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName();
}
} // namespace

clsMovementMacro::clsMovementMacro(MacroPlayback& playback, QObject* parent)
    : QObject(parent), playback_(playback) {}

void clsMovementMacro::setMyShapeName(const QString& name) {
    shapeName_ = name;
    updateEventToPlayback();
}

void clsMovementMacro::setShapeDirection(int direction) {
    direction_ = direction;
    startShape();
    advancePoint();
}

// Speed 100 is the quickest. Speed 50 with 20 points gives 0.5 + 0.02 = 0.52 s per segment; speed
// 5 gives 0.95 + 0.02, tripled to 2.91 s because it is more than 90 away.
float clsMovementMacro::secondsFor(int speed, int points) {
    const int away = std::abs(speed - 100);
    float s = float(away) / 100.0f + float(points) * 0.01f * 0.1f;
    if (away > 90) s *= 3;
    return s;
}

// A missing file leaves the loaded points as they are. Element 0 stays unused, so that points are
// numbered from 1 like pointIndex.
void clsMovementMacro::loadshape(const QString& myFilename) {
    if (!MainState::FileExists(myFilename)) return;
    const MovementShape shape = readShapeFile(myFilename);
    shapeName_ = baseName(myFilename);
    pointCount = int(shape.points.size());
    macroPanPoints = QVector<int>(pointCount + 1, 0);
    macroTiltPoints = QVector<int>(pointCount + 1, 0);
    for (int i = 1; i <= pointCount; ++i) {
        macroPanPoints[i] = shape.points[i - 1].pan;
        macroTiltPoints[i] = shape.points[i - 1].tilt;
    }
}

void clsMovementMacro::placeAtCurrentPoint() {
    if (pointIndex < 1 || pointIndex > pointCount) return;
    currentPan = float(macroPanPoints[pointIndex]);
    currentTilt = float(macroTiltPoints[pointIndex]);
}

// Scales the points in place around 127 and moves them to the centre: at size 50 and centre 100 a
// level of 227 becomes 0.5 * 100 + 100 = 150. The points must be fresh from the file, since a
// second pass would scale the scaled ones.
void clsMovementMacro::sizeShape(bool doLoad) {
    if (doLoad) loadshape(shapePath(shapeName_));
    for (int i = 1; i <= pointCount; ++i) {
        macroPanPoints[i] = int(roundHalfEven(macroXSize / 100.0 * (macroPanPoints[i] - 127) + xCenter));
        macroTiltPoints[i] = int(roundHalfEven(macroYSize / 100.0 * (macroTiltPoints[i] - 127) + yCenter));
    }
    placeAtCurrentPoint();
    computeIncrements();
    tickCounter = 0;
}

void clsMovementMacro::ShiftShape(int theStepOffset, int theFixtureOffset, bool useInternal) {
    (void)theFixtureOffset;
    try {
        const QString path = shapePath(shapeName_);
        if (!MainState::FileExists(path)) return;
        loadshape(path);
        if (useInternal) theStepOffset = stepOffset;
        if (pointCount > 0) {
            // fixtureFactor spreads the fixtures over the shape: factor 3 and offset 5 give 15,
            // which in a cycle of 12 points is 3, so point 1 takes the old point 4.
            long d = long(fixtureFactor) * theStepOffset;
            // A negative offset shifts the other way round the same cycle.
            d %= pointCount;
            if (d < 0) d += pointCount;
            // Copies, because the loop overwrites points it still has to read.
            const QVector<int> pan = macroPanPoints, tilt = macroTiltPoints;
            for (int i = 1; i <= pointCount; ++i) {
                long e = d + i;
                if (e > pointCount) e -= pointCount;
                macroPanPoints[i] = pan[e];
                macroTiltPoints[i] = tilt[e];
            }
        }
        sizeShape(false);
        placeAtCurrentPoint();
        computeIncrements();
        tickCounter = 0;
        emit changedProperty();
    } catch (const std::exception& e) {
        host::msgBox(describe(e));
    }
}

void clsMovementMacro::setCenter(int x, int y) {
    xCenter = x;
    yCenter = y;
    ShiftShape(0, 0, true);
}

int clsMovementMacro::nextPointIndex() const {
    // Direction 1 runs backwards; both ways wrap, so going forwards the last point leads back to
    // the first.
    if (direction_ == 1) return pointIndex <= 1 ? pointCount : pointIndex - 1;
    return pointIndex >= pointCount ? 1 : pointIndex + 1;
}

void clsMovementMacro::computeIncrements() {
    // Without points, a valid index or any ticks the old increments stay, which also keeps the
    // code below from dividing by 0.
    if (pointCount < 1 || pointIndex < 1 || pointIndex > pointCount || ticksPerSegment == 0) return;
    const int next = nextPointIndex();
    panIncrement = float(macroPanPoints[next] - macroPanPoints[pointIndex]) / ticksPerSegment;
    tiltIncrement = float(macroTiltPoints[next] - macroTiltPoints[pointIndex]) / ticksPerSegment;
}

void clsMovementMacro::advancePoint() {
    if (!isActive) return;
    if (direction_ == 0 || direction_ == 1) pointIndex = nextPointIndex();
    if (pointCount > 0) {
        // Setting the exact point again drops the rounding error that adding float increments has
        // built up over the segment.
        placeAtCurrentPoint();
        tickCounter = 0;
        ticksPerSegment = secondsPerSegment * float(ticksPerSecond);
        computeIncrements();
    }
}

void clsMovementMacro::updateMovement() {
    using namespace ZLC1;
    if (!isActive) return;
    try {
        // With 26 ticks to a segment, 26 calls move the fixture and the 27th goes to the next
        // point without writing a level.
        if (tickCounter < int(roundHalfEven(ticksPerSegment))) {
            ++tickCounter;
            currentPan += panIncrement;
            currentTilt += tiltIncrement;
            outputPan = int(std::trunc(currentPan));
            outputTilt = int(std::trunc(currentTilt));
            if (myfixture > 0) {
                const long pan = fixturePanChannel(myfixture), tilt = fixtureTiltChannel(myfixture);
                const long panFine = fixturePanFineChannel(myfixture),
                           tiltFine = fixtureTiltFineChannel(myfixture);
                if (pan > 0) {
                    dmxValues(pan) = outputPan;
                    channelLone(pan) = true;
                    channelOwner(pan) = qint16(macroPlayback);
                }
                if (tilt > 0) {
                    dmxValues(tilt) = outputTilt;
                    channelLone(tilt) = true;
                    channelOwner(tilt) = qint16(macroPlayback);
                }
                // The fine channel carries the fraction cut off above: 10.5 gives pan 10 and fine
                // 127.5, rounded to 128. It gets an owner but no lone mark, which is why stopShape
                // clears the mark on pan and tilt alone.
                if (panFine > 0) {
                    dmxValues(panFine) = qint32(roundHalfEven((currentPan - float(outputPan)) * 255.0));
                    channelOwner(panFine) = qint16(macroPlayback);
                }
                if (tiltFine > 0) {
                    dmxValues(tiltFine) = qint32(roundHalfEven((currentTilt - float(outputTilt)) * 255.0));
                    channelOwner(tiltFine) = qint16(macroPlayback);
                }
                auto& palette = services::paletteWindow();
                if (palette.movementsPageShown())
                    palette.positionFixtureMFX(outputPan, outputTilt, myfixture);
            }
        } else {
            advancePoint();
        }
    } catch (const std::exception&) {
        // A tick that fails moves on at the next one.
    }
}

void clsMovementMacro::adjustSpeed(int theSpeed) {
    if (!isActive) return;
    mySpeed = theSpeed;
    secondsPerSegment = secondsFor(theSpeed, pointCount);
    const float oldTicks = ticksPerSegment;
    const int oldCounter = tickCounter;
    ticksPerSegment = secondsPerSegment * float(ticksPerSecond);
    computeIncrements();
    // Keeps the place within the segment: 10 of 40 ticks done becomes 20 of 80.
    if (oldTicks != 0)
        tickCounter = int(roundHalfEven(double(oldCounter) / oldTicks * roundHalfEven(ticksPerSegment)));
}

void clsMovementMacro::adjustFadeTime(float theFadetime) {
    if (pointCount == 0) return;
    // 10 s with 20 points gives 1 s per segment, so a full round takes twice the fade time. The
    // change takes effect when the ticks per segment are next computed.
    secondsPerSegment = theFadetime / (float(pointCount) / 2.0f);
}

void clsMovementMacro::startShape() {
    if (macroEnabled) isActive = true;
}

void clsMovementMacro::pauseForCrossfade() {
    isActive = false;
    pausedForCrossfade = true;
}

void clsMovementMacro::resumeAfterCrossfade() {
    // Does nothing for a macro the crossfade did not pause, so one stopped otherwise is not
    // started.
    if (!pausedForCrossfade) return;
    isActive = true;
    macroEnabled = true;
    startShape();
    pausedForCrossfade = false;
}

void clsMovementMacro::stopShape() {
    using namespace ZLC1;
    if (playback_.priority(macroPlayback) == 10) return;
    isActive = false;
    if (myfixture > 0 && myfixture <= numberOfFixtures) {
        const long pan = fixturePanChannel(myfixture), tilt = fixtureTiltChannel(myfixture);
        if (pan > 0) channelLone(pan) = false;
        if (tilt > 0) channelLone(tilt) = false;
        // Hands the channels back at the levels of the playback's current step, so the fixture
        // does not stay where the shape left it.
        const int step = playback_.currentStep(macroPlayback);
        for (long c :
             {pan, tilt, long(fixturePanFineChannel(myfixture)), long(fixtureTiltFineChannel(myfixture))})
            if (c > 0) dmxValues(c) = playback_.value(c, step, macroPlayback);
    }
    // loadShapeFromFile turns a centre of 0 into 127, so after this reset the next event differs
    // from the stored centre and rebuilds the points.
    xCenter = yCenter = 0;
    macroXSize = macroYSize = 0;
    mySpeed = 0;
}

void clsMovementMacro::addMacroEvent(const playback::clsEvent& event) {
    macroEvents.push_back(std::make_shared<playback::clsEvent>(event));
}

void clsMovementMacro::removeMacroEvent(const playback::clsEvent& event) {
    try {
        const QString key = baseName(event.eventName);
        std::erase_if(macroEvents, [&](const auto& e) { return baseName(e->eventName) == key; });
        if (!macroEvents.empty()) {
            // A copy, because loadShapeFromFile empties macroEvents before it uses the event; a
            // reference into the list would be left dangling.
            const playback::clsEvent last = *macroEvents.back();
            loadShapeFromFile(last, macroPlayback, false);
        }
    } catch (const std::exception&) {
        macroEvents.clear();
    }
}

void clsMovementMacro::loadShapeFromFile(const playback::clsEvent& ev, int theplayback, bool fromPresetForm) {
    using namespace ZLC1;
    try {
        // An event from a playback is dropped while the playback that owns the fixture's pan is at
        // a step below 1 and tilt is owned too; the preset form skips this test.
        if (ev.eventType == QLatin1String("m-fx") && !fromPresetForm) {
            const int f = int(platform::val(ev.eventFixtureNumbers()));
            if (f > 0 && f < numberOfFixtures) {
                const long pan = fixturePanChannel(f), tilt = fixtureTiltChannel(f);
                if (pan > 0 && tilt > 0 && channelOwner(pan) != 0 && channelOwner(tilt) != 0 &&
                    playback_.currentStep(channelOwner(pan)) < 1)
                    return;
            }
        }
        macroEvents.clear();
        // shortcutTop is the on switch: updateEventToPlayback sends -1 for an active macro and 0
        // for an idle one, and 0 ends the macro here.
        if (ev.shortcutTop == 0) {
            stopShape();
            macroEnabled = false;
            return;
        }
        macroEnabled = true;
        addMacroEvent(ev);
        const QString name = baseName(ev.eventName);
        eventStep = ev.eventStepNumber;
        const bool newShape = MainState::FileExists(shapePath(name)) && name != shapeName_;
        bool changed = newShape;
        if (ev.theXSize != macroXSize || ev.theYSize != macroYSize || ev.shapeOffset != stepOffset) {
            macroXSize = ev.theXSize;
            macroYSize = ev.theYSize;
            stepOffset = ev.shapeOffset;
            changed = true;
        }
        myfixture = int(platform::val(ev.eventFixtureNumbers()));
        direction_ = ev.shapeDirection;
        mySpeed = ev.shapeSpeed;
        const int cx = ev.xCenter == 0 ? 127 : ev.xCenter;
        const int cy = ev.yCenter == 0 ? 127 : ev.yCenter;
        if (cx != xCenter || cy != yCenter) {
            xCenter = cx;
            yCenter = cy;
            changed = true;
        }
        fixtureFactor = int(roundHalfEven(ev.shortcutLeft));
        if (newShape) {
            macroPlayback = theplayback;
            const int interval = playback_.tickIntervalMs();
            // A tick of 25 ms gives 40 per second; an interval of 0 gives 0 ticks, and
            // computeIncrements then leaves the increments alone.
            ticksPerSecond = interval > 0 ? int(roundHalfEven(1000.0 / interval)) : 0;
            ticksPerSegment = secondsPerSegment * float(ticksPerSecond);
            pointIndex = 1;
            loadshape(shapePath(name));
            computeIncrements();
            advancePoint();
        }
        // Chase type 2 keeps the segment time it has, such as one set by adjustFadeTime.
        if (playback_.chaseType(theplayback) != 2) secondsPerSegment = secondsFor(ev.shapeSpeed, pointCount);
        // Must come last: it reads the file again and applies the offset, sizes and centre stored
        // above to the raw points.
        if (changed) ShiftShape(ev.shapeOffset, 0, false);
    } catch (const std::exception& e) {
        host::msgBox(QStringLiteral("Error Loading Macro:") + describe(e));
    }
}

void clsMovementMacro::updateEventToPlayback() {
    playback::clsEvent ev;
    ev.eventChannelName = QStringLiteral("m-fx");
    ev.eventType = QStringLiteral("m-fx");
    ev.setEventFixtureNumbers(QString::number(myfixture));
    ev.eventName = shapeName_;
    ev.eventStepNumber = eventStep;
    ev.fixtureOffset = 0;
    ev.shapeDirection = direction_;
    ev.shapeOffset = stepOffset;
    ev.shapeSpeed = mySpeed;
    ev.shortcutLeft = float(fixtureFactor);
    ev.theXSize = macroXSize;
    ev.theYSize = macroYSize;
    ev.xCenter = xCenter;
    ev.yCenter = yCenter;
    ev.shortcutTop = isActive ? -1.0f : 0.0f;
    // The step itself stores the shape's first point as its pan and tilt levels; point 1 exists
    // only when pointCount is above 0.
    if (myfixture > 0 && myfixture <= ZLC1::numberOfFixtures && pointCount > 0) {
        if (const long pan = ZLC1::fixturePanChannel(myfixture))
            playback_.write(pan, eventStep, macroPanPoints[1], macroPlayback);
        if (const long tilt = ZLC1::fixtureTiltChannel(myfixture))
            playback_.write(tilt, eventStep, macroTiltPoints[1], macroPlayback);
    }
    playback_.sendEvent(macroPlayback, ev);
}

} // namespace effects
