/*
 * Picks the fixture and class channels a fader page shows, and turns a fader's move into channel
 * levels. Nothing is kept here between calls: the functions read and write the show's global
 * channel tables and go through the stage plot and playback services. writeFaderChannel handles
 * the fader's own channel and gives up while a chase runs, whereas copyToSelectedFixtures works in
 * both states. pushFaderToRunningChase finds its channels by owner, so it can reach those the copy
 * has just handed the fader channel's owner.
 */
#include "palettes/FaderLogic.h"

#include "core/ZLC1.h"
#include "core/services/PlaybackEngine.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/StagePlot.h"
#include "platform/Numeric.h"

#include <algorithm>

namespace palettes {

using namespace ZLC1;

// Fixture numbers start at 1, which leaves 0 free to mean that nothing is selected.
long lowestSelectedFixture() {
    auto& plot = services::stagePlot();
    for (long i = 1; i <= numberOfFixtures; ++i)
        if (plot.isSelected(int(i))) return i;
    return 0;
}

long faderPerPage(long panelWidth, long faderWidth) {
    if (faderWidth <= 0) return 0;
    // A panel 10200 wide with faders of 600 gives 9000 / 600 = 15. At 2700 wide the result is 2.5,
    // which rounds to 2. A panel narrower than 1200 gives a negative number, held to 0.
    return std::max(0L, long(platform::roundHalfEven(double(panelWidth - 1200) / double(faderWidth))));
}

FaderSpan faderPageSpan(long channelsUsed, long perPage, long page) {
    FaderSpan s;
    if (perPage <= 0 || page < 0) return s;
    // Later pages start at perPage * page, not one past it: each repeats the
    // last channel of the page before, so a wing bank never loses its place.
    const long a = perPage * page;
    // The untouched span is first 1, last 0, which count() reports as empty.
    if (channelsUsed < a) return s;
    // With 25 channels and 10 per page, page 0 starts at 0 and is lifted to 1, giving 1 to 10.
    // Page 1 gives 10 to 19, and page 2 gives 20 to 25, cut off by the class's end.
    s.first = std::max(1L, a);
    s.last = std::min(channelsUsed, s.first + perPage - 1);
    return s;
}

bool faderHasNextPage(long channelsUsed, long perPage, long page) {
    // The perPage test comes first and keeps the division from a zero divisor. 25 channels at 10
    // per page give 2.5, so the step is on for pages 0 to 2.
    return perPage > 0 && double(channelsUsed) / double(perPage) > double(page);
}

long faderPageCount(long channelsUsed, long perPage) {
    if (perPage <= 0 || channelsUsed <= 0) return 1;
    // Integer division rounded up: 25 channels at 10 per page give 34 / 10 = 3.
    return (channelsUsed + perPage - 1) / perPage;
}

namespace {

bool chaseRunning() {
    return services::playbackFrame().getChaserFlag(currentPlayback);
}

// Null stands both for a class number outside the table and for an empty entry in it, so callers
// must test the result before using it.
const ClsFixture* profileOf(long lightClass) {
    if (lightClass < 1 || lightClass > lightClasses.ubound()) return nullptr;
    return lightClasses.peek(lightClass);
}

bool inShow(long channel) {
    return channel >= 1 && channel <= numberOfChannels;
}

} // namespace

bool writeFaderChannel(const FaderMove& move) {
    // The range test must come first, because the channel number indexes dmxValues below.
    if (!inShow(move.channel) || chaseRunning()) return false;
    if (!services::playbackEngine().checkPriorities(move.channel, false)) return false;
    dmxValues(move.channel) = qint32(move.value);
    services::playbackFrame().adjustPlayBackValuesInRealTime(currentPlayback, move.channel, move.value);
    return true;
}

std::vector<long> copyToSelectedFixtures(const FaderMove& move, bool liveMode) {
    std::vector<long> written;
    if (!inShow(move.channel)) return written;
    auto& plot = services::stagePlot();
    const bool running = chaseRunning();
    for (long i = 1; i <= numberOfFixtures; ++i) {
        // The fader's own fixture is left out, since its channel is writeFaderChannel's work.
        if (i == move.fixture || !plot.isSelected(int(i))) continue;
        const ClsFixture* profile = profileOf(fixtureLightClass(i));
        if (!profile) continue;
        const long start = fixtureStartChannel(i);
        for (long j = start; j <= start + profile->ChannelsUsed - 1; ++j) {
            // Channel names must match exactly, including case and spaces.
            if (!inShow(j) || j == move.channel || channelProperty(j) != move.channelName) continue;
            // One channel per fixture, written only when the playback may take it.
            if (services::playbackEngine().checkPriorities(j, false)) {
                dmxValues(j) = qint32(move.value);
                // Taking over the owner lets pushFaderToRunningChase find this channel when the
                // current playback owns the fader's channel.
                channelOwner(j) = channelOwner(move.channel);
                services::playbackFrame().adjustPlayBackValuesInRealTime(currentPlayback, j, move.value);
                if (running && !liveMode) channelLone(j) = true;
                written.push_back(j);
            }
            // The break stands outside the priority check, so a refused channel also ends the
            // search; a second channel of the same name in that fixture is not tried.
            break;
        }
    }
    return written;
}

void pushFaderToRunningChase(const QString& channelName, long value) {
    if (!chaseRunning()) return;
    // Goes through the whole show and not just the selection; the owner test is what limits it to
    // the current playback.
    for (long c = 1; c <= numberOfChannels; ++c)
        if (channelProperty(c) == channelName && channelOwner(c) == currentPlayback)
            services::playbackFrame().adjustPlayBackValuesInRealTime(currentPlayback, c, value);
}

void markPressedChannel(long channel, bool liveMode) {
    if (inShow(channel) && chaseRunning() && !liveMode) channelLone(channel) = true;
}

std::optional<QString> faderRangeName(long lightClass, long classChannel, long value) {
    const ClsFixture* profile = profileOf(lightClass);
    // The class keeps the ranges of its channel c under index c + 1.
    const int column = int(classChannel + 1);
    // The column is checked against the profile's table before any lookup; a class channel of -1
    // gives column 0 and ends here.
    if (!profile || column < 1 || column > ClsFixture::channelCount) return std::nullopt;
    for (int r = 1; r <= ClsFixture::rangeCount; ++r) {
        if (profile->from(r, column) <= value && value <= profile->too(r, column)) {
            const QString name = profile->properties(r, column);
            // A range with a blank name does not end the search, so a later range that also holds
            // the value can still supply one. Where named ranges overlap, the lowest-numbered
            // wins.
            if (name.trimmed().isEmpty()) continue;
            return name;
        }
    }
    return std::nullopt;
}

} // namespace palettes
