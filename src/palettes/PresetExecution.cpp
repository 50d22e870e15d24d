// A preset applied live to the fixtures selected on the stage plot, recorded
// as an event at the current playback's step.
#include "palettes/clsPalettePreset.h"

#include "core/AppLog.h"
#include "core/ErrorReport.h"
#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PlaybackEngine.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "palettes/PaletteFolders.h"
#include "palettes/PresetFile.h"
#include "platform/Error.h"
#include "platform/Numeric.h"

#include <QFileInfo>

namespace palettes {

using namespace ZLC1;

namespace {

// Reduces a path or button text to the bare preset name: "x/255.usf" gives "255", which
// executePreset can then read as a colour number.
QString cleanedPresetName(const QString& given) {
    QString base = given;
    // A missing separator gives -1, so when neither occurs the cut starts at 0 and keeps the whole
    // text.
    const qsizetype cut = std::max(base.lastIndexOf(QLatin1Char('\\')), base.lastIndexOf(QLatin1Char('/')));
    base = base.mid(cut + 1);
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) base.truncate(dot);
    return miscGlobalFunctions::sanitizeFileName(base);
}

// The preset file to apply, or empty when there is none (a page whose
// category has no folder, a name that is no file name, no such file).
QString existingPreset(const QString& category, const QString& name) {
    try {
        const QString path = presetFile(category, name);
        return QFileInfo(path).isFile() ? path : QString();
    } catch (const platform::Error&) {
        return QString();
    }
}

} // namespace

// The one gate for computed colour levels: when the engine refuses the channel, level, owner and
// playback all stay as they were. Otherwise all three are updated together, so the owner matches
// whoever set the level.
void clsPalettePreset::channelWrite(long channel, long level) {
    if (!services::playbackEngine().checkPriorities(channel, false)) return;
    dmxValues(channel) = qint32(level);
    channelOwner(channel) = currentPlayback;
    services::playbackFrame().adjustPlayBackValuesInRealTime(currentPlayback, channel, level);
}

// The cells are channel numbers within the fixture, counted from 1, and 0 means the profile has no
// such cell. For a fixture starting at 101, cell 3 is written at 101 + 3 - 1 = 103.
void clsPalettePreset::setCells(const int* channels, int count, long level, long fixture) {
    for (int k = 0; k < count; ++k) {
        const int field = channels[k];
        if (field == 0) continue;
        channelWrite(long(fixtureStartChannel(fixture)) + field - 1, level);
    }
}

// The cell channels come from the fixture's profile, so unused ones among the eleven arrive as 0
// and setCells passes over them. The other four colours work the same way.
void clsPalettePreset::setRedCells(long level, long fixture) {
    const ClsFixture& p = lightClasses(fixtureLightClass(fixture));
    const int cells[] = {p.redChannel1, p.redChannel2,  p.redChannel3, p.redChannel4,
                         p.redChannel5, p.redChannel6,  p.redChannel7, p.redChannel8,
                         p.redChannel9, p.redChannel10, p.redChannel11};
    setCells(cells, 11, level, fixture);
}

void clsPalettePreset::setGreenCells(long level, long fixture) {
    const ClsFixture& p = lightClasses(fixtureLightClass(fixture));
    const int cells[] = {p.greenChannel1, p.greenChannel2,  p.greenChannel3, p.greenChannel4,
                         p.greenChannel5, p.greenChannel6,  p.greenChannel7, p.greenChannel8,
                         p.greenChannel9, p.greenChannel10, p.greenChannel11};
    setCells(cells, 11, level, fixture);
}

void clsPalettePreset::setBlueCells(long level, long fixture) {
    const ClsFixture& p = lightClasses(fixtureLightClass(fixture));
    const int cells[] = {p.blueChannel1, p.blueChannel2,  p.blueChannel3, p.blueChannel4,
                         p.blueChannel5, p.blueChannel6,  p.blueChannel7, p.blueChannel8,
                         p.blueChannel9, p.blueChannel10, p.blueChannel11};
    setCells(cells, 11, level, fixture);
}

void clsPalettePreset::setAmberCells(long level, long fixture) {
    const ClsFixture& p = lightClasses(fixtureLightClass(fixture));
    const int cells[] = {p.amber1Channel, p.amber2Channel,  p.amber3Channel, p.amber4Channel,
                         p.amber5Channel, p.amber6Channel,  p.amber7Channel, p.amber8Channel,
                         p.amber9Channel, p.amber10Channel, p.amber11Channel};
    setCells(cells, 11, level, fixture);
}

void clsPalettePreset::setWhiteCells(long level, long fixture) {
    const ClsFixture& p = lightClasses(fixtureLightClass(fixture));
    const int cells[] = {p.white1Channel, p.white2Channel,  p.white3Channel, p.white4Channel,
                         p.white5Channel, p.white6Channel,  p.white7Channel, p.white8Channel,
                         p.white9Channel, p.white10Channel, p.white11Channel};
    setCells(cells, 11, level, fixture);
}

// Works in two passes. The first applies the file's entries to selected fixtures; the second mixes
// the colour from a numeric preset name for selected fixtures whose colour the first did not
// settle. Then one event with the fixtures is sent to the current playback. theFilename comes back
// as the cleaned name, and a negative overRideValue means no override.
void clsPalettePreset::executePreset(QString& theFilename, long overRideValue, bool addWhiteAmber) {
    try {
        // Indexed by fixture number, which starts at 1, hence the extra slot; the max keeps a
        // negative count from becoming a huge size.
        std::vector<bool> marked(size_t(std::max<long>(numberOfFixtures, 0)) + 1, false);
        QString list;
        theFilename = cleanedPresetName(theFilename);
        const QString path = existingPreset(currentTypeName, theFilename);
        // The whole file is read first: a file that does not hold what its
        // trailer names changes nothing.
        usf::Preset preset;
        // Without a file the preset stays empty and only the second pass can write, which is how a
        // plain colour number works.
        if (!path.isEmpty()) preset = usf::readFile(path, usf::Count::exact);
        auto& frame = services::playbackFrame();
        const bool markLone =
            !services::paletteWindow().palettesLiveMode() && frame.getChaserFlag(currentPlayback);
        for (const usf::Entry& e : preset.entries) {
            const long f = e.fixtureNumber;
            // The range test must come first: f comes from the file and indexes marked and the
            // fixture tables.
            if (f < 1 || f > numberOfFixtures || !services::stagePlot().isSelected(int(f))) continue;
            if (!isFixtureInList(list, QString::number(f)))
                list += QLatin1Char(' ') + QString::number(f) + u',';
            // Hands its result back through lastChannel and lastValue, so both must be read before
            // the next lookup.
            returnAValueForAPropertyName(f, e.rangeName, e.channelName);
            const long c = lastChannel;
            if (c > 0 && services::playbackEngine().checkPriorities(c, false)) {
                // The override wins, then the value the lookup found, then the level stored in the
                // file. With no override, a lookup of 40 beats a stored 55; a negative lookup
                // leaves 55.
                const long level = overRideValue >= 0 ? overRideValue : lastValue >= 0 ? lastValue : e.value;
                dmxValues(c) = qint32(level);
                channelOwner(c) = currentPlayback;
                frame.adjustPlayBackValuesInRealTime(currentPlayback, c, level);
                if (markLone) channelLone(c) = true;
            }
            // Only a lookup that found a value settles the fixture's colour; a stored level used
            // as fallback leaves the fixture open to the second pass.
            if (lastValue >= 0) {
                lastValue = 0;
                lastChannel = 0;
                if (isColorAttribute(e.channelName.trimmed())) marked[size_t(f)] = true;
            }
        }
        const long fixtures = numberOfFixtures;
        for (long i = 1; i <= fixtures; ++i) {
            if (marked[size_t(i)] || !services::stagePlot().isSelected(int(i))) continue;
            const ClsFixture& p = lightClasses(fixtureLightClass(i));
            if (!fixtureIsColorMixer(i) && !p.hasWhiteOrAmber) continue;
            // Listed before the name is tested, so a preset whose name is no number still records
            // the fixture in the event without writing a level here.
            list += QLatin1Char(' ') + QString::number(i) + u',';
            if (!platform::isNumeric(theFilename)) continue;
            const qint32 colour = platform::toInt32(platform::roundHalfEven(platform::val(theFilename)));
            // value() yields an empty string for a missing part instead of failing on a short
            // list.
            const QStringList rgb = colortorgb(colour).split(u',');
            const long r = platform::toInt32(platform::roundHalfEven(platform::val(rgb.value(0))));
            const long g = platform::toInt32(platform::roundHalfEven(platform::val(rgb.value(1))));
            const long b = platform::toInt32(platform::roundHalfEven(platform::val(rgb.value(2))));
            long w = 0, a = 0;
            if (addWhiteAmber) {
                // White takes the part common to all three colours and amber follows red below
                // 255: 200, 120, 80 gives w = 80 and a = 200, while 255, 120, 80 gives a = 0.
                w = std::min({r, g, b});
                a = r < 255 ? r : 0;
            }
            const long start = fixtureStartChannel(i);
            auto write = [&](int field, long level) {
                if (field > 0) channelWrite(start + field - 1, level);
            };
            // A fixture with a colour channel, or one that is not RGB, can only be mixed here
            // through CMY, which takes the complement: 255, 128, 0 gives cyan 0, magenta 127 and
            // yellow 255. White and amber are not touched on this path.
            if (p.colorChannel != 0 || !p.rgbFixture) {
                if (!p.cmyFixture) continue;
                write(p.cyanChannel, 255 - r);
                write(p.YellowChannel, 255 - b);
                write(p.magentaChannel, 255 - g);
                continue;
            }
            write(p.redChannel, r);
            write(p.greenChannel, g);
            write(p.blueChannel, b);
            if (addWhiteAmber) {
                write(p.whiteChannel, w);
                write(p.white1Channel, w);
                write(p.white2Channel, w);
                write(p.amberChannel, a);
            }
            // w and a are still 0 when addWhiteAmber is off, so the white and amber cells are then
            // written as 0.
            if (p.rgbMulti) {
                setRedCells(r, i);
                setBlueCells(b, i);
                setGreenCells(g, i);
                setAmberCells(a, i);
                setWhiteCells(w, i);
            }
        }
        frame.updatePlaybacksColorMixers(currentPlayback);
        playback::clsEvent ev;
        ev.setEventFixtureNumbers(list);
        ev.eventType = currentTypeName;
        ev.eventName = theFilename;
        // The last entry's channel name stands for the whole preset; without entries the field
        // gets its full width of zero characters.
        ev.eventChannelName =
            preset.entries.empty() ? QString(usf::nameWidth, QChar(0)) : preset.entries.back().channelName;
        const int steps = frame.getMaxSteps(currentPlayback);
        const int current = frame.thecurrentStep(currentPlayback);
        const bool plusLast = frame.getRecordPlusLast(currentPlayback);
        // An empty playback, or one on its last step with plusLast set, records into a new step: 5
        // of 5 gives 6, but 5 without plusLast. A current step of 0 in a filled playback becomes
        // 1, since steps count from 1.
        int step = (steps == 0 || (current == steps && plusLast)) ? current + 1 : current;
        if (step == 0) step = 1;
        ev.eventStepNumber = step;
        services::programmer().autoRecord();
        if (overRideValue > 0) ev.justDelete = true;
        frame.sendEventToPlayback(currentPlayback, ev);
        services::programmer().showClearAllState();
    } catch (const std::exception& e) {
        // Levels already written stay in place after a failure; an error before
        // sendEventToPlayback means no event is recorded.
        writeAppLog(QStringLiteral("Error in Execute Preset:") + errorText(e));
    }
}

// Gathers the limits of the preset's channels over the selected fixtures. Returns nothing when
// there is no file or no entry belongs to a selected fixture; a file that cannot be decoded raises
// to the caller.
std::optional<clsMinMax> clsPalettePreset::mouseWheelProperties(QString& theFilename) {
    theFilename = cleanedPresetName(theFilename);
    const QString path = existingPreset(currentTypeName, theFilename);
    if (path.isEmpty()) return std::nullopt;
    std::optional<clsMinMax> result;
    for (const usf::Entry& e : usf::readFile(path, usf::Count::exact).entries) {
        // A fixture number beyond the present count is skipped, while zero or a negative one ends
        // the reading.
        if (e.fixtureNumber > numberOfFixtures) continue;
        if (e.fixtureNumber <= 0) break;
        if (!services::stagePlot().isSelected(int(e.fixtureNumber))) continue;
        // Created at the first matching entry and then handed to each lookup, so one object
        // collects the limits of them all.
        if (!result) result = clsMinMax();
        returnMaxandMinValuesForAPropertyName(e.fixtureNumber, e.rangeName.trimmed(), e.channelName, *result);
    }
    return result;
}

} // namespace palettes
