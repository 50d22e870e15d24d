#pragma once
// The channel fader page without its widgets: which fixture the faders show,
// how the channels split into fader pages, and what a fader move writes
// (the fader's channel, the same-named channels of the other selected
// fixtures, the marks of channels pulled out of a running chase).
#include <QString>
#include <optional>
#include <vector>

namespace palettes {

// The lowest-numbered fixture selected on the stage plot; 0 for none.
long lowestSelectedFixture();

// Faders on one page of a panel of that width: (width - 1200) / faderWidth,
// rounded halves to even, never below 0.
long faderPerPage(long panelWidth, long faderWidth);

// The class channels page p shows: page 0 from 1, page p >= 1 from
// perPage * p (the last channel of the page before), perPage at most; none
// when the class ends before that.
struct FaderSpan {
    long first = 1, last = 0;
    long count() const { return last >= first ? last - first + 1 : 0; }
};
FaderSpan faderPageSpan(long channelsUsed, long perPage, long page);
// Pages of a class: the last one holds the last channel; one (empty) page
// for a class without channels or a panel with room for none.
long faderPageCount(long channelsUsed, long perPage);
// Next steps on while the class's channels divided by perPage (a real
// division) exceed the current page.
bool faderHasNextPage(long channelsUsed, long perPage, long page);

// A move of the fader of `channel`, class channel of `fixture`.
struct FaderMove {
    long channel = 0;
    long fixture = 0;
    QString channelName;
    long value = 0;
};

// The fader's own channel: with the current playback's chase stopped, the
// level goes to the live levels and into the playback's values when the
// playback may take the channel. False when nothing was written.
bool writeFaderChannel(const FaderMove& move);
// The same-named channel (first match) of every other selected fixture that
// the current playback may take gets the level and the fader channel's
// owner; with the chase running and live mode off it is marked as pulled out
// of the chase. The channels written, in fixture order.
std::vector<long> copyToSelectedFixtures(const FaderMove& move, bool liveMode);
// On release with the chase running: every channel of the show with the
// fader's name that the current playback owns takes the level in the chase.
void pushFaderToRunningChase(const QString& channelName, long value);
// A press marks the fader's channel as pulled out of a running chase.
void markPressedChannel(long channel, bool liveMode);

// The name of the value range of that class channel holding the value;
// nothing when no range holds it.
std::optional<QString> faderRangeName(long lightClass, long classChannel, long value);

} // namespace palettes
