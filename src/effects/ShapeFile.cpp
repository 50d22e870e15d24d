/*
 * Stores a movement shape as a small binary file and plays such a file back into the current
 * chase. Saving reads the pan and tilt steps of one selected fixture, adds the pilot offset and
 * group size, and encodes them. Loading decodes the file, places each point around a centre or the
 * live position of every stage-selected fixture, and takes over the pilot values. Both reach the
 * chase through the ShapeEngine, whose stored centres and centerModified flag also steer the
 * loading. Errors raised on the way end in a message box and a false result.
 */
#include "effects/ShapeFile.h"

#include "core/Host.h"
#include "core/MainState.h"
#include "core/ZLC1.h"
#include "effects/ShapeEngine.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace effects {

namespace {

// Low byte first, whatever the machine's byte order: 300 is stored as 2C 01.
void put16(QByteArray& b, qint16 v) {
    b.append(char(quint16(v) & 0xFF));
    b.append(char((quint16(v) >> 8) & 0xFF));
}

// Reading past the end gives 0 instead of failing, which is what lets decodeShape accept a file
// that is cut short.
qint16 get16(const QByteArray& b, qsizetype at) {
    if (at + 1 >= b.size()) return 0;
    return qint16(quint16(quint8(b[at])) | quint16(quint8(b[at + 1])) << 8);
}

QString describe(const std::exception& e) {
    if (auto* pe = dynamic_cast<const platform::Error*>(&e)) return pe->description();
    return QString::fromLocal8Bit(e.what());
}

const QString kFilter = QStringLiteral("(*.ZSH)|*.ZSH");

} // namespace

// Layout: a 2-byte count, 4 bytes per point (pan, then tilt), 1 byte for the step offset and 2 for
// the group size. A shape of 20 points takes 85 bytes, with the step offset at position 82.
// decodeShape relies on the same positions.
QByteArray encodeShape(const MovementShape& shape) {
    QByteArray b;
    b.reserve(5 + 4 * shape.points.size());
    put16(b, qint16(shape.points.size()));
    for (const ShapePoint& p : shape.points) {
        put16(b, p.pan);
        put16(b, p.tilt);
    }
    b.append(char(shape.stepOffset));
    put16(b, shape.groupSize);
    return b;
}

MovementShape decodeShape(const QByteArray& bytes) {
    MovementShape shape;
    // A negative count is read as no points. The count is believed even when the file is shorter;
    // the points not found become 0/0.
    const int n = std::max<int>(0, get16(bytes, 0));
    shape.points.resize(n);
    for (int i = 0; i < n; ++i)
        shape.points[i] = {get16(bytes, 2 + 4 * qsizetype(i)), get16(bytes, 4 + 4 * qsizetype(i))};
    const qsizetype trailer = 2 + 4 * qsizetype(n);
    shape.stepOffset = trailer < bytes.size() ? quint8(bytes[trailer]) : 0;
    shape.groupSize = get16(bytes, trailer + 1);
    return shape;
}

MovementShape readShapeFile(const QString& path) {
    return decodeShape(platform::readWholeFile(path));
}

QString shapesFolder() {
    return platform::inProgramFolder(QStringLiteral("Shapes"));
}

QString shapePath(const QString& name) {
    return shapesFolder() + QLatin1Char('/') + name + QStringLiteral(".ZSH");
}

bool saveCurrentShapeFunction(ShapeEngine& engine, const QString& filenameToSave) {
    using namespace ZLC1;
    ChaseAccess& chase = engine.chase();
    try {
        QString path;
        if (filenameToSave.trimmed().isEmpty()) {
            path = host::saveFileDialog(QStringLiteral("Save Sequence File"), shapesFolder(), kFilter,
                                        QStringLiteral("*.ZSH"));
            // Cancelling leaves currentFilePath and sequenceChanged untouched.
            if (path.trimmed().isEmpty()) return false;
            // The extension is compared without regard to case, so a name ending in ".zsh" does
            // not get a second one.
            if (!path.endsWith(QStringLiteral(".ZSH"), Qt::CaseInsensitive)) path += QStringLiteral(".ZSH");
            currentFilePath = path;
            sequenceChanged = false;
        } else {
            path = shapePath(filenameToSave);
            currentFilePath = path;
        }
        int fixture = 0;
        // Only the selected fixture with the lowest number is saved; the figures of the others are
        // not looked at.
        for (int f = 1; f <= numberOfFixtures && !fixture; ++f)
            if (chase.stageSelected(f)) fixture = f;
        if (!fixture) {
            host::msgBox(
                QStringLiteral(" No fixtures are Selected,Please select Fixtures Using the Fixture List"));
            return false;
        }
        // One pan/tilt pair per step, from the fixture's first channels named
        // exactly "pan" and "tilt"; a missing one is stored as 0.
        long panCh = 0, tiltCh = 0;
        const long first = fixtureStartChannel(fixture);
        const long used = lightClasses(fixtureLightClass(fixture)).ChannelsUsed;
        for (long c = first; c <= first + used - 1; ++c) {
            if (!panCh && channelProperty(c) == QLatin1String("pan")) panCh = c;
            if (!tiltCh && channelProperty(c) == QLatin1String("tilt")) tiltCh = c;
        }
        MovementShape shape;
        const int n = chase.maxSteps();
        for (int s = 1; s <= n; ++s)
            shape.points.append(
                {qint16(panCh ? chase.value(panCh, s) : 0), qint16(tiltCh ? chase.value(tiltCh, s) : 0)});
        // These travel with the points, and ShapeGenerator puts them back into the same two
        // globals on loading.
        shape.stepOffset = pilotOffset;
        shape.groupSize = pilotGroupSize;
        QDir().mkpath(QFileInfo(path).absolutePath());
        platform::writeFileAtomically(path, encodeShape(shape));
        return true;
    } catch (const std::exception& e) {
        host::msgBox(QStringLiteral("Error saving shape: ") + describe(e) + QStringLiteral(" Source: ") +
                     QStringLiteral("Corvanta"));
        return false;
    }
}

// Returns true only when the shape was written. A theXSize and theYSize both below 1 ask for the
// stored size; otherwise 255 means full size.
bool ShapeGenerator(ShapeEngine& engine, bool append, bool askForFile, const QString& fileNameToOpen,
                    int theXSize, int theYSize, int theCenterX, int theCenterY, bool fromCurrentCenter) {
    using namespace ZLC1;
    using platform::roundHalfEven;
    (void)fromCurrentCenter;
    ChaseAccess& chase = engine.chase();
    try {
        // Read before the first write, so the test for empty channels below is not upset by the
        // steps this call adds.
        const std::vector<long> totals = engine.channelTotals();
        // Comes before the first change to the chase.
        chase.addUndo();
        long selected = 0;
        for (int f = 1; f <= numberOfFixtures; ++f)
            if (chase.stageSelected(f)) ++selected;
        if (selected == 0) {
            host::msgBox(
                QStringLiteral(" No fixtures are Selected,Please select Fixtures Using the Fixture List"));
            return false;
        }
        QString path = fileNameToOpen;
        if (askForFile) {
            path = host::openFileDialog(QStringLiteral("Open Shape File"), shapesFolder(), kFilter);
            if (path.trimmed().isEmpty()) return false; // cancelled
        }
        currentFilePath = path;
        sequenceChanged = false;
        // A blank name passed in without asking for a file ends in the message box below.
        if (path.trimmed().isEmpty()) platform::raise(platform::ErrBadFileName);
        const MovementShape shape = readShapeFile(path);
        // When appending to 10 steps, the first point goes to step 11; otherwise the shape starts
        // over at step 1.
        const int base = append ? chase.maxSteps() : 0;
        const int n = int(shape.points.size());
        if (!engine.centerModified) chase.dedicate(QStringLiteral("Movement"), n);
        const bool relative = theXSize < 1 && theYSize < 1;
        for (int i = 0; i < n; ++i) {
            const long s = base + 1 + i;
            const int P = shape.points[i].pan, T = shape.points[i].tilt;
            // Points are stored as absolute levels; their distance from the middle, 127, is what
            // gets scaled or moved to another centre.
            const int dP = P - 127, dT = T - 127;
            for (int f = 1; f <= numberOfFixtures; ++f) {
                if (!chase.stageSelected(f)) continue;
                const long panCh = fixturePanChannel(f), tiltCh = fixtureTiltChannel(f);
                double pan = 0, tilt = 0;
                if (relative) {
                    // During a chase the stored levels are used as they are. Otherwise the figure
                    // is laid around the live position: a live pan of 100 and a stored 147 give
                    // 120.
                    if (chase.chasing()) {
                        pan = P;
                        tilt = T;
                    } else {
                        if (panCh > 0) pan = double(dmxValues(panCh)) + dP;
                        if (tiltCh > 0) tilt = double(dmxValues(tiltCh)) + dT;
                    }
                } else if (theCenterX != 0 || theCenterY != 0) {
                    // With size 128, centre 100 and a stored 227, 128 / 255 * 100 + 100 = 150.2,
                    // which becomes 150.
                    pan = roundHalfEven(theXSize / 255.0 * dP + theCenterX);
                    tilt = roundHalfEven(theYSize / 255.0 * dT + theCenterY);
                } else {
                    // A fixture with no stored centre gets 0 here, so the part of its figure below
                    // 0 is held at 0 by the clamp.
                    pan = roundHalfEven(theXSize / 255.0 * dP + engine.getLocalX(f));
                    tilt = roundHalfEven(theYSize / 255.0 * dT + engine.getLocalY(f));
                }
                pan = std::clamp(pan, 0.0, 255.0);
                tilt = std::clamp(tilt, 0.0, 255.0);
                if (panCh > 0) chase.write(panCh, s, int(pan));
                if (tiltCh > 0) chase.write(tiltCh, s, int(tilt));
                const long first = fixtureStartChannel(f);
                const long used = lightClasses(fixtureLightClass(f)).ChannelsUsed;
                for (long c = first; c <= first + used - 1; ++c) {
                    const QString& p = channelProperty(c);
                    if (p.left(4) == QLatin1String("tilt") || p.left(3) == QLatin1String("pan")) continue;
                    // Only channels that this playback owns and that were empty in all steps take
                    // the live level, so levels programmed earlier are kept.
                    if (channelOwner(c) == currentPlayback && totals[size_t(c)] == 0)
                        chase.write(c, s, int(dmxValues(c)));
                }
            }
        }
        for (int f = 1; f <= numberOfFixtures; ++f)
            chase.fillInOthers(f);
        pilotOffset = shape.stepOffset;
        pilotGroupSize = shape.groupSize;
        MainState::reDimMyVariables(MainState::checkForLargestChaser());
        // Sets the length to the end of the shape: 10 steps plus 20 appended points give 30.
        // Without appending, the shape's own length replaces the old one.
        chase.setMaxSteps(base + n);
        chase.takeMainFadeTimes();
        return true;
    } catch (const std::exception& e) {
        host::msgBox(QStringLiteral("Shape Generator:") + describe(e));
        return false;
    }
}

} // namespace effects
