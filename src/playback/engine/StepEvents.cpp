/*
 * Keeps the events recorded at a sequence's steps in memory and carries them to and from
 * fixed-size records in a file beside the sequence. Loading runs from the derived file name
 * through reading and decoding into the playback's store, and then has the presets put into the
 * steps; saving encodes the store and replaces the file. After a load or an added event, the
 * playback's presetEvents and the console-wide eventCollection() point to the same store, so a
 * change through one shows in the other. Saving drops only the console-wide reference.
 */
#include "playback/engine/StepEvents.h"

#include "platform/BinaryIO.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numeric.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace playback {

// Returned by reference so that callers can point it at another store or reset it. It is null
// until a load or an added event sets it, and again after a save.
std::shared_ptr<EventStore>& eventCollection() {
    static std::shared_ptr<EventStore> working;
    return working;
}

// Removal comes first, so an event replaces its match instead of doubling it. With "1,2," stored
// at steps 3 and 7, a new event of that type for step 7 replaces only that one; with anyStep both
// go and the new one stands at step 1.
bool receiveEvent(EventStore& store, const clsEvent& event, bool anyStep) {
    const QString type = event.eventType;
    const QString list = event.eventFixtureNumbers();
    // From the last so positions stay valid.
    for (size_t i = store.size(); i-- > 0;) {
        const clsEvent& old = *store[i];
        if (old.eventType == type && old.eventFixtureNumbers() == list &&
            (anyStep || old.eventStepNumber == event.eventStepNumber))
            store.erase(store.begin() + long(i));
    }
    if (event.justDelete) return false;
    // An empty list, "0" or a lone "," names no fixture, while "5" and "1,2," pass. The matches
    // are already gone by now, so a refused event still clears them.
    if (!(platform::val(list) > 0 || list.size() > 1)) return false;
    // The store gets its own copy, so the move to step 1 does not touch the caller's event.
    auto added = std::make_shared<clsEvent>(event);
    if (anyStep) added->eventStepNumber = 1;
    store.push_back(std::move(added));
    return true;
}

namespace uqf {

namespace {

// With the two 4-byte integers these widths add up to recordSize: 32 + 1024 + 128 + 4 + 4 + 128 +
// 64 + 32 = 1416. Changing one shifts every later field and record, and existing files no longer
// read correctly.
constexpr int typeWidth = 32, listWidth = 1024, nameWidth = 128, shapeWidth = 128, flagWidth = 64,
              spareWidth = 32;

// The order of the nine cells is the index order 0 to 8 in decode, so both must change together.
// fixtureOffset and eventChannelName are not part of a record and come back from a file with their
// defaults.
QString shapeText(const clsEvent& ev) {
    QString t;
    for (int32_t v :
         {ev.xCenter, ev.yCenter, ev.shapeOffset, ev.shapeDirection, ev.shapeSpeed, ev.theXSize, ev.theYSize})
        t += QString::number(v) + QLatin1Char(',');
    t += platform::numberTextF(ev.shortcutLeft) + QLatin1Char(',');
    t += platform::numberTextF(ev.shortcutTop) + QLatin1Char(',');
    return t;
}

} // namespace

QString eventFileOf(const QString& sequenceFile) {
    const QFileInfo fi(sequenceFile);
    return fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".UQF");
}

QByteArray encode(const EventStore& store, int32_t maxSteps) {
    platform::FieldWriter w;
    for (const auto& ev : store) {
        w.fixedText(ev->eventType, typeWidth);
        w.fixedText(ev->eventFixtureNumbers(), listWidth);
        w.fixedText(ev->eventName, nameWidth);
        // A step beyond the last is stored as the last, and every step as 0
        // while the playback has no steps: readers of the file rely on it.
        const int32_t step =
            ev->eventStepNumber <= maxSteps && maxSteps >= 1 ? ev->eventStepNumber : maxSteps;
        w.i32(step);
        // The total is repeated in every record, but decode takes it from the first one only.
        w.i32(qint64(store.size()));
        w.fixedText(shapeText(*ev), shapeWidth);
        w.fixedText(QStringLiteral("1"), flagWidth);
        w.raw(QByteArray(spareWidth, '\0'));
    }
    return w.bytes;
}

EventStore decode(const QByteArray& bytes) {
    EventStore store;
    if (bytes.size() < recordSize) return store;
    platform::FieldReader first(bytes);
    // Skips type, list, name and step, 1188 bytes, to reach the count in the first record.
    first.seek(typeWidth + listWidth + nameWidth + 4);
    const qint32 count = first.i32();
    for (qint32 i = 0; i < count; ++i) {
        const qint64 at = qint64(i) * recordSize;
        // With a count of 3 and 2900 bytes, the records at 0 and 1416 are read and the third,
        // which would end at 4248, stops the loop.
        if (at + recordSize > bytes.size()) break; // announced but not there
        platform::FieldReader r(bytes);
        r.seek(at);
        auto ev = std::make_shared<clsEvent>();
        ev->eventType = r.fixedText(typeWidth).trimmed();
        // The type names the palette folder a replay reads the preset from.
        if (ev->eventType.contains(QLatin1Char('/')) || ev->eventType.contains(QLatin1Char('\\')) ||
            ev->eventType.contains(QStringLiteral("..")))
            platform::raise(platform::ErrBadFormat,
                            QStringLiteral("The event file names no palette category: ") + ev->eventType);
        ev->setEventFixtureNumbers(r.fixedText(listWidth));
        ev->eventName = r.fixedText(nameWidth).trimmed();
        ev->eventStepNumber = r.i32();
        // The repeated count is read only to move on to the shape text.
        r.i32();
        const QStringList shape = r.fixedText(shapeWidth).split(QLatin1Char(','));
        // A cell beyond every number an event holds is a damaged file, not
        // an overflow of the console's arithmetic.
        auto inRange = [&](auto convert) {
            try {
                return convert();
            } catch (const platform::Error& e) {
                // Only an overflow becomes a format error; other errors pass on unchanged.
                if (e.number() != platform::ErrOverflow) throw;
                platform::raise(platform::ErrBadFormat,
                                QStringLiteral("The event file holds a shape value out of range: ") +
                                    shape.join(QLatin1Char(',')).trimmed());
            }
        };
        auto number = [&](int k) {
            // A missing cell reads as 0, so a short shape text gives zeros instead of an error.
            return inRange([&] { return k < shape.size() ? platform::val(shape[k]) : 0.0; });
        };
        auto whole = [&](int k) {
            const double v = number(k);
            return inRange([&] { return static_cast<int32_t>(platform::toInt32(platform::roundHalfEven(v))); });
        };
        ev->xCenter = whole(0);
        ev->yCenter = whole(1);
        ev->shapeOffset = whole(2);
        ev->shapeDirection = whole(3);
        ev->shapeSpeed = whole(4);
        ev->theXSize = whole(5);
        ev->theYSize = whole(6);
        ev->shortcutLeft = float(number(7));
        ev->shortcutTop = float(number(8));
        // The flag is tested last, so a bad type or shape value raises even in a record that would
        // not be kept.
        if (r.fixedText(flagWidth).trimmed() == QLatin1String("1")) store.push_back(std::move(ev));
    }
    return store;
}

EventStore readFile(const QString& path) {
    QByteArray bytes;
    try {
        // A record count the file cannot hold is never allocated for.
        bytes = platform::readWholeFile(path, 64ll * 1024 * 1024);
    } catch (const platform::Error& e) {
        // Only a missing file counts as empty; any other failure goes up to the caller, and
        // loadStepEvents reports it.
        if (e.number() == platform::ErrFileNotFound) return {};
        throw;
    }
    return decode(bytes);
}

void writeFile(const QString& path, const EventStore& store, int32_t maxSteps) {
    // The records are complete in memory before the file is touched, so an error in encoding
    // leaves the old file as it was.
    platform::writeFileAtomically(path, encode(store, maxSteps));
}

} // namespace uqf

} // namespace playback

// ---------------------------------------------------------------------------
// A playback's store

#include "core/Host.h"
#include "core/ZLC1.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/PresetModel.h"
#include "core/services/Programmer.h"
#include "playback/engine/PlaybackOps.h"

namespace playback {

void PlaybackOps::recieveEvent(const clsEvent& theEvent) {
    if (!presetEvents) presetEvents = std::make_shared<EventStore>();
    // While the current playback's flag is set, the event is not tied to its step: it replaces its
    // matches at all steps and goes to step 1.
    const bool currentRuns = services::playbackFrame().getChaserFlag(ZLC1::currentPlayback);
    if (receiveEvent(*presetEvents, theEvent, currentRuns)) eventCollection() = presetEvents;
    window->refreshStepEventWindow();
}

bool PlaybackOps::isEventTypePresent(const QString& type) const {
    if (!presetEvents) return false;
    for (const auto& ev : *presetEvents)
        if (ev->eventType == type) return true;
    return false;
}

void PlaybackOps::loadStepEvents(const QString& sequenceFile) {
    // A new store instead of a cleared one, so anyone still holding the previous sequence's store
    // keeps its events.
    presetEvents = std::make_shared<EventStore>();
    eventCollection() = presetEvents;
    try {
        *presetEvents = uqf::readFile(platform::findCaseInsensitive(uqf::eventFileOf(sequenceFile)));
    } catch (const platform::Error& ex) {
        // The sequence goes on without events: none of a refused file is
        // replayed or kept to be saved again.
        presetEvents->clear();
        host::msgBox(QStringLiteral("Sequence Not Recognized ") + ex.description());
        return;
    }
    services::presetModel().updatePresetIntoChaser(e.myPlaybackNumber);
}

void PlaybackOps::saveStepEvents(const QString& sequenceFile) {
    // Without a store an empty file is written, so events of an earlier save do not come back on
    // the next load.
    uqf::writeFile(uqf::eventFileOf(sequenceFile), presetEvents ? *presetEvents : EventStore(), e.maxSteps);
    eventCollection().reset();
}

void PlaybackOps::cueListCleared(bool whole) {
    // The next recording must not inherit the cleared sequence's delays,
    // follow and next scene.
    for (int box = 2; box <= 5; ++box)
        services::programmer().setConsoleTimeBox(box, QStringLiteral("0"));
    presetEvents.reset();
    // Must come before the name is cleared, because the stop sends the matrix name.
    stopActiveSoundToMatrix();
    soundToMatrix.matrixName.clear();
    if (whole) clearUndo();
}

} // namespace playback
