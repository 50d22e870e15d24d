/*
 * Expands a colour list into per-step tables, writes them to the selected colour fixtures and then
 * staggers groups of those fixtures. buildColorChase drives the sequence: tables, live levels for
 * empty channels, colour levels, other active fixtures, phase shift, step count, start. It writes
 * colours to the playback it is given, while FillInData and rgbShiftShape work on currentPlayback,
 * so both must be the same playback. Each colour family is shifted only if its levels were written
 * during the build.
 */
#include "effects/RgbChase.h"

#include "core/AppLog.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/newDoEvents.h"
#include "core/services/PlaybackEngine.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/StagePlot.h"

#include <algorithm>
#include <array>
#include <exception>

using namespace ZLC1;

namespace effects::rgb {

namespace {

void write(long channel, long step, long value, int playback) {
    services::playbackFrame().recieveChaserValueData(channel, step, int(value), playback, false);
}

bool selected(long f) {
    return services::stagePlot().isSelected(int(f));
}

// The index is checked first because the mixer table may not cover the fixture. A white or amber
// channel qualifies a fixture that is not marked as a mixer.
bool colourCapable(long f, const ClsFixture& lc) {
    return (fixtureIsColorMixer.inRange(f) && fixtureIsColorMixer(f)) || lc.hasWhiteOrAmber;
}

// The segment channels of a light class, segment n at index n - 1.
struct Segment {
    int red, green, blue;
};
// The numbers are relative to the fixture, with 1 as its start channel; the builder skips those
// that are not above 0.
std::array<Segment, 11> segmentsOf(const ClsFixture& lc) {
    return {{{lc.redChannel1, lc.greenChannel1, lc.blueChannel1},
             {lc.redChannel2, lc.greenChannel2, lc.blueChannel2},
             {lc.redChannel3, lc.greenChannel3, lc.blueChannel3},
             {lc.redChannel4, lc.greenChannel4, lc.blueChannel4},
             {lc.redChannel5, lc.greenChannel5, lc.blueChannel5},
             {lc.redChannel6, lc.greenChannel6, lc.blueChannel6},
             {lc.redChannel7, lc.greenChannel7, lc.blueChannel7},
             {lc.redChannel8, lc.greenChannel8, lc.blueChannel8},
             {lc.redChannel9, lc.greenChannel9, lc.blueChannel9},
             {lc.redChannel10, lc.greenChannel10, lc.blueChannel10},
             {lc.redChannel11, lc.greenChannel11, lc.blueChannel11}}};
}

// The fixture's first profile channel among its first 32 with the attribute,
// as an absolute channel; 0 when none.
long channelNamed(long f, const ClsFixture& lc, const QString& name) {
    // Profile channels count from 1, so channel 3 of a fixture starting at 101 is absolute channel
    // 103.
    const int last = std::min<int>(32, lc.ChannelsUsed);
    for (int k = 1; k <= last; ++k)
        if (lc.Channel_prop(k) == name) return fixtureStartChannel(f) + k - 1;
    return 0;
}

ClsFixture& lightClassOf(long f) {
    return lightClasses(fixtureLightClass(f));
}

} // namespace

ColourTables makeTables(const std::vector<qint32>& colours, long steps) {
    const long c = long(colours.size());
    // With 8 steps and 3 colours this gives 27 entries plus the unused entry 0. The farthest read
    // is step 8 on segment 11, entry 19.
    const long size = std::max(2 * steps, c) + 11;
    ColourTables t;
    for (auto* v : {&t.red, &t.green, &t.blue, &t.white, &t.amber})
        v->assign(size_t(size) + 1, 0);
    // An empty list returns zeroed tables and keeps the modulo below from dividing by zero.
    if (c == 0) return t;
    for (long i = 1; i <= size; ++i) {
        const qint32 colour = colours[size_t((i - 1) % c)];
        const qint16 r = qint16(colour & 0xFF), g = qint16((colour >> 8) & 0xFF),
                     b = qint16((colour >> 16) & 0xFF);
        t.red[size_t(i)] = r;
        t.green[size_t(i)] = g;
        t.blue[size_t(i)] = b;
        // White is the part common to all three colours and amber follows red: red 200, green 120,
        // blue 50 gives white 50 and amber 200.
        t.white[size_t(i)] = std::min({r, g, b});
        t.amber[size_t(i)] = r;
    }
    return t;
}

void FillInData(long x, long s) {
    const long first = fixtureStartChannel(x);
    const long last = first + lightClassOf(x).ChannelsUsed - 1;
    auto& frame = services::playbackFrame();
    bool admit = false;
    for (long c = first; c <= last; ++c) {
        // A level other than 0 counts as programmed and is kept; 0 counts as empty.
        if (frame.sendChaserValueFromPlayback(c, s, currentPlayback) != 0) continue;
        if (!services::playbackEngine().checkPriorities(c, false)) continue;
        const QString& prop = channelProperty(c);
        const bool panOrTilt =
            prop.startsWith(QLatin1String("pan")) || prop.startsWith(QLatin1String("tilt"));
        if (!panOrTilt || channelOwner(c) > 0) admit = true;
        // A live level of 0 is not stored, and the channel's owner then stays as it was. A stored
        // level makes the current playback the owner, which the owner test above sees on later
        // steps.
        if (admit && dmxValues(c) > 0) {
            write(c, s, dmxValues(c), currentPlayback);
            channelOwner(c) = currentPlayback;
        }
    }
}

void rgbShiftShape(const QString& name, const ShiftSettings& shift) {
    try {
        const long n = shift.steps;
        if (n < 1) return;
        const QString wanted = name.trimmed();
        // Only the first channel of that name in a fixture is found, so a repeated attribute is
        // shifted once. The result 0 means the fixture has none and is passed over.
        auto firstMatching = [&](long f) -> long {
            const long start = fixtureStartChannel(f);
            const long end = start + lightClassOf(f).ChannelsUsed - 1;
            for (long c = start; c <= end; ++c)
                if (channelProperty(c).trimmed() == wanted) return c;
            return 0;
        };
        auto& frame = services::playbackFrame();
        std::vector<long> sample(size_t(n) + 1, 0);
        std::vector<long> fixtures;
        for (long f = 1; f <= numberOfFixtures; ++f) {
            if (!selected(f)) continue;
            fixtures.push_back(f);
            // One sample serves the whole selection: each fixture with the attribute overwrites
            // it, so the last one's pattern is what all of them receive. It has to be read before
            // the second loop starts writing to the same steps.
            if (const long c = firstMatching(f))
                for (long s = 1; s <= n; ++s)
                    sample[size_t(s)] = frame.sendChaserValueFromPlayback(c, s, currentPlayback);
        }
        // Phase 1 already puts the first group one step ahead: with 8 steps, step 1 takes sample 2
        // and step 8 wraps to sample 1. At phase 4, step 6 takes sample 2.
        long phase = 1, count = 1;
        for (long f : fixtures) {
            if (phase > n) phase = 1;
            ++count;
            if (const long c = firstMatching(f))
                for (long s = 1; s <= n; ++s)
                    write(c, s, sample[size_t(((s + phase - 1) % n) + 1)], currentPlayback);
            // Since count starts at 1 and is raised first, a fixtureOffset of 2 moves the phase on
            // after every second selected fixture, including fixtures that lack the attribute.
            if (shift.fixtureOffset < count) {
                if (phase >= 1 && phase < n)
                    phase += shift.phaseOffset;
                else if (phase >= n)
                    phase += shift.phaseOffset - n;
                else
                    phase = n + shift.phaseOffset;
                count = 1;
            }
        }
    } catch (const std::exception& e) {
        writeAppLog(QStringLiteral("rgbShiftShape:") + QString::fromUtf8(e.what()) +
                    QStringLiteral(" rgbShiftShape"));
    }
}

void buildColorChase(int playback, const std::vector<qint32>& colours, const ShiftSettings& shift) {
    const long n = shift.steps;
    // Without steps the playback is neither changed nor started.
    if (n < 1) return;
    bool rgbDone = false, segmentsDone = false, cmyDone = false;
    try {
        const ColourTables t = makeTables(colours, n);
        // Live levels go in before any colour is written. FillInData takes 0 for an empty channel,
        // so running it afterwards would replace colour levels that are meant to be 0.
        for (long x = 1; x <= numberOfFixtures; ++x) {
            const ClsFixture& lc = lightClassOf(x);
            if (selected(x) && colourCapable(x, lc) && lc.rgbFixture)
                for (long s = 1; s <= n; ++s)
                    FillInData(x, s);
        }
        for (long x = 1; x <= numberOfFixtures; ++x) {
            const ClsFixture& lc = lightClassOf(x);
            if (selected(x) && colourCapable(x, lc)) {
                const long start = fixtureStartChannel(x);
                if (lc.rgbFixture) {
                    const auto segments = segmentsOf(lc);
                    for (long s = 1; s <= n; ++s) {
                        const std::pair<int, const std::vector<qint16>*> plain[] = {
                            {lc.redChannel, &t.red},
                            {lc.greenChannel, &t.green},
                            {lc.blueChannel, &t.blue},
                            {lc.whiteChannel, &t.white},
                            {lc.amberChannel, &t.amber}};
                        for (const auto& [k, table] : plain)
                            if (k > 0) write(start + k - 1, s, (*table)[size_t(s)], playback);
                        rgbDone = true;
                        if (lc.rgbMulti) {
                            for (long seg = 1; seg <= 11; ++seg) {
                                const Segment& g = segments[size_t(seg - 1)];
                                // Red decides whether a segment exists; without it the segment's
                                // green and blue are not written either.
                                if (g.red <= 0) continue;
                                // Segment n runs n steps ahead of the plain channels, so the
                                // colours travel along the fixture: at step 4, segment 3 shows
                                // entry 7. An index outside the table raises and ends the build.
                                const size_t at = size_t(s + seg);
                                write(start + g.red - 1, s, t.red.at(at), playback);
                                if (g.blue > 0) write(start + g.blue - 1, s, t.blue.at(at), playback);
                                if (g.green > 0) write(start + g.green - 1, s, t.green.at(at), playback);
                            }
                            segmentsDone = true;
                        }
                    }
                } else if (lc.cmyFixture) {
                    for (long s = 1; s <= n; ++s) {
                        // Filling comes first at each step, so the colour levels written below
                        // have the last word.
                        FillInData(x, s);
                        // CMY removes light, so the levels are inverted: red 200 becomes cyan 55.
                        const std::pair<const char*, qint16> inverted[] = {
                            {"cyan", qint16(255 - t.red[size_t(s)])},
                            {"magenta", qint16(255 - t.green[size_t(s)])},
                            {"yellow", qint16(255 - t.blue[size_t(s)])}};
                        for (const auto& [name, v] : inverted)
                            if (const long c = channelNamed(x, lc, QLatin1String(name)))
                                write(c, s, v, playback);
                        cmyDone = true;
                    }
                }
            }
            newDoEvents::doEventsIfPending();
        }
    } catch (const std::exception& e) {
        writeAppLog(QStringLiteral(" Error in RGB CHase Create: ") + QString::fromUtf8(e.what()));
        // A failed build keeps the levels written so far but is neither shifted nor started.
        return;
    }
    for (long x = 1; x <= numberOfFixtures; ++x)
        miscGlobalFunctions::fillInOtherActiveFixturesOnCurrentPlayback(int(x));
    auto& frame = services::playbackFrame();
    frame.SendMefadeTimeFromMain(playback, true);
    // The shift reads its pattern back from the steps, so it can run only after the levels are in
    // place. Names a fixture does not have are passed over.
    if (rgbDone)
        for (const char* name : {"red", "green", "blue", "white", "white1", "amber"})
            rgbShiftShape(QLatin1String(name), shift);
    if (segmentsDone)
        for (const char* name : {"red1", "green1", "blue1"})
            rgbShiftShape(QLatin1String(name), shift);
    if (cmyDone)
        for (const char* name : {"cyan", "magenta", "yellow"})
            rgbShiftShape(QLatin1String(name), shift);
    frame.setMaxStepsValue(playback, int(n));
    frame.playLoadedSequenceWith(playback, false, true, false);
}

} // namespace effects::rgb
