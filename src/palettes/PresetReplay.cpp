// Stored preset events written back into the steps of a sequence, as the
// preset files stand today.
#include "palettes/clsPalettePreset.h"

#include "core/AppLog.h"
#include "core/Host.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/EffectGenerators.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PlaybackEngine.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/StagePlot.h"
#include "palettes/PaletteFolders.h"
#include "palettes/PresetFile.h"
#include "platform/Error.h"
#include "platform/Numeric.h"

#include <QFileInfo>

namespace palettes {

QString sequenceFileWith(const QString& path, const QString& extension);

using namespace ZLC1;

namespace {

// Only the last extension goes, and a leading dot is no extension. Callers append ".UQF" to event
// names first, so that "No.1.UQF" comes back as "No.1"; without the suffix it would be cut to
// "No".
QString withoutExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

// The preset file of an event, or empty when there is none to read: an event
// type outside the categories or a name that is no file name selects nothing.
QString eventPresetFile(const QString& category, const QString& name) {
    QString path;
    try {
        path = presetFile(category, name);
    } catch (const platform::Error&) {
        return QString();
    }
    return QFileInfo(path).isFile() ? path : QString();
}

// The entries that fit are replayed; a trailer naming more is noted.
usf::Preset readFitting(const QString& path) {
    usf::Preset p = usf::readFile(path, usf::Count::whatFits);
    if (size_t(p.announced) > p.entries.size())
        writeAppLog(QStringLiteral("The preset file %1 names %2 entries but holds %3")
                        .arg(path)
                        .arg(p.announced)
                        .arg(p.entries.size()));
    return p;
}

void reportReplayError(const std::exception& e) {
    // The cast gives null for exceptions of other types, whose what() text is shown instead. A bad
    // file name is passed over without a message.
    const auto* pe = dynamic_cast<const platform::Error*>(&e);
    if (pe && pe->number() == platform::ErrBadFileName) return;
    host::msgBox(QStringLiteral("Error loading Preset Fixture Data. Function Aborted ") +
                 (pe ? pe->description() : QString::fromUtf8(e.what())));
}

} // namespace

// Chooses between two ways of replaying. When the events hold both a position and a shape, the
// preset's positions become the centres of the shape and nothing else is replayed. Otherwise the
// events are walked one by one: embed mode 1 writes all types into the steps, other modes only
// positions, and effect events also go to the palette window.
void clsPalettePreset::updatePresetIntoChaser(long theplayback) {
    if (!myEventCollection) return;
    const int mode = miscGlobalFunctions::getPresetEmbedMode();
    const playback::EventStore events = *myEventCollection; // the walk's own copy
    long position = 0, shapes = 0;
    // The numbers found are one-based so that 0 can mean "none". Later events overwrite earlier
    // ones, so the last position and the last shape are used.
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i]->eventType == QLatin1String("Position")) position = long(i) + 1;
        if (events[i]->eventType == QLatin1String("shapes")) shapes = long(i) + 1;
    }
    if (position > 0 && shapes > 0) {
        const auto centres = loadPresetPositions(events[size_t(position - 1)]->eventName.trimmed());
        currentPlayback = qint16(theplayback);
        // The centres go to the shape engine before the panel rebuilds the shape on them.
        if (!centres.empty()) setCentersFromEventCollection(centres);
        // The flag tells the panel whether centres were found; an empty or missing position preset
        // still loads the shape, with false.
        services::paletteWindow().loadShapeDataFromPreset(*events[size_t(shapes - 1)], !centres.empty());
        return;
    }
    for (const auto& ev : events) {
        if (mode == 1 || ev->eventType == QLatin1String("Position")) {
            QString name = ev->eventName.trimmed() + QStringLiteral(".UQF");
            loadPresetIntoChaser(name, ev->eventFixtureNumbers(), ev->eventType.trimmed(),
                                 ev->eventStepNumber, theplayback);
        }
        if (ev->eventType == QLatin1String("m-fx") || ev->eventType == QLatin1String("shapes"))
            services::paletteWindow().loadShapeDataFromPreset(*ev, false);
    }
}

// Writes one preset's values into a step, limited to fixtures in the list and to channels this
// playback already owns. theFilename is changed for the caller too, since its extension is
// stripped in place. An error midway is reported, and the entries written before it stay.
bool clsPalettePreset::loadPresetIntoChaser(QString& theFilename, const QString& theFixtureList,
                                            const QString& setCurrentType, long theStepNumber,
                                            long theplayback) {
    try {
        setFilenameToLoadPresets(setCurrentType);
        theFilename = withoutExtension(theFilename);
        const QString path = eventPresetFile(setCurrentType, theFilename);
        if (path.isEmpty()) return false;
        const usf::Preset preset = readFitting(path);
        // The leading comma gives the first number a comma in front like the others: "1,12,"
        // becomes ",1,12,".
        QString search = QLatin1Char(',') + theFixtureList;
        auto& frame = services::playbackFrame();
        auto& engine = services::playbackEngine();
        for (const usf::Entry& e : preset.entries) {
            const long f = e.fixtureNumber;
            if (f < 1 || f > numberOfFixtures) continue;
            if (!isFixtureInList(search, QString::number(f))) continue;
            // The lookup answers through members: lastChannel is the channel, 0 for none, and
            // lastValue the value to send. A negative lastValue means that the entry's own stored
            // value is used.
            returnAValueForAPropertyName(f, e.rangeName, e.channelName);
            // Channels owned by another playback are left alone, so a replay does not write over
            // what that playback is driving.
            if (lastChannel == 0 || channelOwner(lastChannel) != theplayback) continue;
            if (lastValue >= 0) {
                frame.recieveChaserValueData(lastChannel, theStepNumber, int(lastValue), theplayback, true);
                if (engine.checkPriorities(lastChannel, false))
                    channelOwner(lastChannel) = qint16(theplayback);
                lastChannel = 0;
                lastValue = 0;
            } else {
                if (engine.checkPriorities(lastChannel, false))
                    channelOwner(lastChannel) = qint16(theplayback);
                frame.recieveChaserValueData(lastChannel, theStepNumber, e.value, theplayback, true);
            }
        }
    } catch (const std::exception& e) {
        reportReplayError(e);
    }
    return false;
}

// Differs from loadPresetIntoChaser in how it filters: the fixtures are first selected on the
// stage plot and then tested there, and no ownership is required beforehand. It writes to
// currentPlayback, which has to be set before the call.
bool clsPalettePreset::executePresetOnChaser(QString& theFilename, const QString& theFixtureList,
                                             const QString& setCurrentType, long theStepNumber) {
    try {
        setFilenameToLoadPresets(setCurrentType);
        // The selection is made before the file is looked up, so it changes even when there is no
        // preset to read, and it stays in place afterwards.
        selectgroup(theFixtureList);
        theFilename = withoutExtension(theFilename);
        const QString path = eventPresetFile(setCurrentType, theFilename);
        if (path.isEmpty()) return false;
        const usf::Preset preset = usf::readFile(path, usf::Count::exact);
        auto& frame = services::playbackFrame();
        auto& engine = services::playbackEngine();
        const long playback = currentPlayback;
        for (const usf::Entry& e : preset.entries) {
            const long f = e.fixtureNumber;
            if (f < 1 || f > numberOfFixtures || !services::stagePlot().isSelected(int(f))) continue;
            returnAValueForAPropertyName(f, e.rangeName, e.channelName);
            if (lastChannel == 0) continue;
            if (lastValue >= 0) {
                frame.recieveChaserValueData(lastChannel, theStepNumber, int(lastValue), playback, true);
                // A channel changes owner only when the priority check allows it; the value has
                // already been sent by then.
                if (engine.checkPriorities(lastChannel, false)) channelOwner(lastChannel) = qint16(playback);
                lastChannel = 0;
                lastValue = 0;
            } else {
                frame.recieveChaserValueData(lastChannel, theStepNumber, e.value, playback, false);
                if (engine.checkPriorities(lastChannel, false)) channelOwner(lastChannel) = qint16(playback);
            }
        }
    } catch (const std::exception& e) {
        reportReplayError(e);
    }
    return false;
}

// The result is empty when no file matches, which callers treat as "no centres". Read errors are
// not caught here and pass to the caller.
std::vector<clsPresetEvent> clsPalettePreset::loadPresetPositions(const QString& thePresetName) {
    std::vector<clsPresetEvent> out;
    const QString path = eventPresetFile(QStringLiteral("Position"), thePresetName);
    if (path.isEmpty()) return out;
    for (const usf::Entry& e : readFitting(path).entries)
        out.push_back({e.fixtureNumber, e.channelName, e.dmxChannel, e.value});
    return out;
}

// Pan entries set the X centre and tilt entries the Y centre. The names are compared exactly after
// trimming, and entries for other channels are ignored.
void clsPalettePreset::setCentersFromEventCollection(const std::vector<clsPresetEvent>& theEvents) {
    auto& shapes = services::effectGenerators();
    for (const clsPresetEvent& e : theEvents) {
        const QString name = e.channelName.trimmed();
        if (name == QLatin1String("pan"))
            shapes.setCenterForFixtureX(e.fixtureNumber, e.dmxValue);
        else if (name == QLatin1String("tilt"))
            shapes.setCenterForFixtureY(e.fixtureNumber, e.dmxValue);
    }
}

// The events come from the .UQF file and the steps from the .ZSQ file. The events must be loaded
// first, because reapplyPresetsToSequence takes them from myEventCollection. The caller's filename
// ends up as the .ZSQ name.
bool clsPalettePreset::alterSequenceFileUsingPresetData(QString& filename) {
    QString events = sequenceFileWith(filename, QStringLiteral(".UQF"));
    loadEventsIntoCollection(events);
    filename = sequenceFileWith(filename, QStringLiteral(".ZSQ"));
    reapplyPresetsToSequence(filename);
    return false;
}

// Loads a sequence, writes the presets of its events into its steps and saves it. The playback
// number is set first because executePresetOnChaser reads it from currentPlayback.
void clsPalettePreset::reapplyPresetsToSequence(const QString& sequenceName) {
    currentPlayback = qint16(miscGlobalFunctions::getSequencePlaybackNumber(sequenceName));
    // Ownership is cleared for all channels, not just those of this playback, before any preset
    // claims them again.
    for (long c = 1; c <= numberOfChannels; ++c)
        channelOwner(c) = 0;
    services::playbackFrame().loadSequenceInDoc(currentPlayback, sequenceName);
    // Without a collection the list is empty, and the sequence is loaded and saved with no preset
    // written.
    const playback::EventStore events = myEventCollection ? *myEventCollection : playback::EventStore();
    for (const auto& ev : events) {
        QString name = ev->eventName.trimmed() + QStringLiteral(".UQF");
        executePresetOnChaser(name, ev->eventFixtureNumbers(), ev->eventType.trimmed(), ev->eventStepNumber);
    }
    services::playbackFrame().saveTheSequence(currentPlayback, false);
}

void clsPalettePreset::selectgroup(const QString& theGroup) {
    auto& plot = services::stagePlot();
    plot.formMouseDown(1, 0, 0, 0);
    plot.formMouseUp(1, 0, 0, 0);
    // This comes after the simulated click, so whatever the click selected is cleared before the
    // group is set.
    for (long n = 1; n <= numberOfFixtures; ++n)
        plot.setSelected(int(n), false);
    const QStringList fields = theGroup.split(QLatin1Char(','));
    for (qsizetype i = fields.size(); i-- > 0;) {
        // Lists end with a comma, so "3,7," splits into three fields and the empty last one is
        // skipped. Numbers outside the patch are ignored below.
        if (fields[i].trimmed().isEmpty()) continue;
        const long f = long(platform::val(fields[i]));
        if (f >= 1 && f <= numberOfFixtures) plot.setSelected(int(f), true);
    }
}

} // namespace palettes
