// The preset events of a sequence: its event file (UQF) and the edits the
// engine and the console make to the working collection.
#include "palettes/clsPalettePreset.h"

#include "core/ErrorReport.h"
#include "core/Host.h"
#include "core/ZLC1.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PlaybackFrame.h"
#include "platform/Error.h"
#include "platform/Files.h"

#include <QFileInfo>

namespace palettes {

namespace {

// The text after the last dot is replaced, so "show.v2.abc" with ".UQF" becomes "show.v2.UQF". A
// leading dot counts as part of the name.
QString withExtension(const QString& path, const QString& extension) {
    const QFileInfo fi(path);
    const QString base = fi.fileName();
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? base.left(dot) : base;
    // QFileInfo::path() gives "." for a bare name, so a folder is put in front only when the path
    // held a slash.
    const QString folder = path.contains(QLatin1Char('/')) ? fi.path() + QLatin1Char('/') : QString();
    return platform::findCaseInsensitive(folder + stem + extension);
}

// Creates the shared store on first use, so the edits below can dereference it before any sequence
// was loaded.
playback::EventStore& working() {
    auto& w = playback::eventCollection();
    if (!w) w = std::make_shared<playback::EventStore>();
    return *w;
}

} // namespace

QString sequenceFileWith(const QString& path, const QString& extension) {
    return withExtension(path, extension);
}

void clsPalettePreset::loadEventsIntoCollection(QString& filename) {
    myEventCollection = std::make_shared<playback::EventStore>();
    filename = withExtension(filename, QStringLiteral(".UQF"));
    try {
        *myEventCollection = playback::uqf::readFile(filename);
    } catch (const platform::Error& e) {
        // Nothing of a file that was refused is kept, so that saving the
        // sequence again cannot write someone else's events beside it.
        myEventCollection->clear();
        if (e.number() != platform::ErrBadFileName)
            host::msgBox(QStringLiteral("Sequence Not Recognized ") + e.description());
    }
    // Published after the read, and also when the file was refused: from here this object and the
    // edits through working() share one store.
    playback::eventCollection() = myEventCollection;
}

void clsPalettePreset::saveMyEventCollection(const QString& filename) {
    (void)filename;
    try {
        // The step count comes from the current playback, not from the events, so steps without an
        // event still count.
        const int steps = services::playbackFrame().getMaxSteps(ZLC1::currentPlayback);
        playback::uqf::writeFile(ZLC1::currentFilePath,
                                 myEventCollection ? *myEventCollection : playback::EventStore(), steps);
    } catch (const platform::Error& e) {
        if (e.number() != platform::ErrBadFileName)
            host::msgBox(QStringLiteral("Error Saving File ") + e.description());
    }
}

void clsPalettePreset::removeEventIfInCurrentStep(long theStep, bool overRide) {
    playback::EventStore& events = working();
    const QString page =
        overRide ? QString() : services::paletteWindow().getpaletteCurrentlyActive().trimmed();
    // Runs from the back, because an erase shifts the later events down and a forward index would
    // skip one. With overRide the test always holds and the store ends up empty.
    for (size_t i = events.size(); i-- > 0;) {
        const playback::clsEvent& ev = *events[i];
        if (overRide || (ev.eventStepNumber == theStep && ev.eventType.trimmed() == page))
            events.erase(events.begin() + long(i));
    }
}

// Events already at toStep stay there and merge with the moved ones. To shift 3 to 4 and 4 to 5,
// move 4 first; otherwise the old step 3 travels on to 5.
void clsPalettePreset::changeMyStepNumber(long theStep, long toStep) {
    playback::EventStore& events = working();
    for (size_t i = events.size(); i-- > 0;)
        if (events[i]->eventStepNumber == theStep) events[i]->eventStepNumber = int32_t(toStep);
}

} // namespace palettes
