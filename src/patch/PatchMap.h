#pragma once
// The patch as a map of channels: which channels are free, whether a block
// fits, where the next free start is, moving a fixture to another start
// channel, adding a universe, the DIP-switch bits of an address, and the
// look-ups the patch uses to place new icons and views.
//
// Channels are absolute (universe u, channel c is (u - 1) * 512 + c) unless
// a name says "within the universe".
#include "core/ShowLimits.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace patchmap {

constexpr qint32 universeSize = showlimits::channelsPerUniverse;

// Binary digits of n, most significant first, padded with "0" to at least 8.
QString decimaltobinary(qint32 n);
// Whether the DIP switch worth 2^(switchNumber - 1) is on for the address
// (the callers' ten-digit reading of decimaltobinary).
bool dipSwitchOn(qint32 address, int switchNumber);

// True when every channel first..last is exactly "none" (an empty range too).
// A channel outside the show is ErrSubscript.
bool areChannelsFree(qint32 first, qint32 last);

// Where a batch of fixtures goes. No interface feeds one fixture from two
// universes, so every fixture lies within one: the first starts where it was
// asked to, each next one right after the one before, or at channel 1 of the
// next universe when it does not fit in what is left of the universe.
enum class Fit {
    Fits,
    Occupied,  // a channel of some fixture is patched already
    PastEnd,   // the last fixture would lie beyond the show's last universe
    Empty,     // no start, no quantity or no channels
    Straddles, // the first fixture would run past channel 512 of its universe
    TooLarge,  // a fixture of more channels than a universe holds
};
struct Layout {
    Fit fit = Fit::Empty;
    // Absolute start channel of each fixture; filled only when every fixture
    // lies within the show (Fits and Occupied).
    std::vector<qint32> starts;
    // The universe (from 1) of the last fixture, also beyond the show.
    qint64 lastUniverse = 0;
};
Layout layoutFixtures(qint32 firstStart, qint32 channelsPerFixture, qint32 quantity);
// The fit test of the patch dialog; startInUniverse as its start box holds it.
Layout checkBlock(qint32 universeIndex, qint32 startInUniverse, qint32 channelsPerFixture, qint32 quantity);

// What the operator is told. After "Please add More Universes to Patch This
// Amount Of Fixtures:" for PastEnd: how far the batch reaches.
QString pastEndDescription(const Layout& layout, qint32 firstStart, qint32 quantity,
                           const QString& className);
// The whole message for Straddles and TooLarge; empty for the others.
QString spanMessage(const Layout& layout, qint32 firstStart, qint32 channelsPerFixture,
                    const QString& className);

// The fixture whose start channel is `channel`, 0 when none.
qint32 fixtureStartingAt(qint32 channel);

// Moves fixture f's channels, with every per-channel option, from its start
// channel to newStart and clears the old ones. The caller has checked that
// the target is free; the start channel is derived again afterwards by name.
void moveFixtureChannels(qint32 oldStart, qint32 newStart, qint32 channelCount);

// Grows the show by one universe of unpatched channels, the master tick
// stopped around it. ErrOverflow (nothing changed) beyond the last universe.
void addUniverse();

// Number of universes of the show (numberOfChannels / 512, rounded).
qint32 universeCount();

// The stage plot's icons as the look-ups need them (twips).
struct IconPlaces {
    std::function<qint32()> count; // icons 1..count - 1 exist (element 0 is the template)
    std::function<bool(qint32)> visible;
    std::function<qint32(qint32)> top;
    std::function<qint32(qint32)> left;
    std::function<double()> stageWidth; // the stage plot window's width
};
// The stage plot's own icons; tests replace it.
IconPlaces& iconPlaces();

// Fixture (1..numberOfFixtures) whose visible icon is lowest on the plot and,
// among those, furthest right with a left above 0; 0 when there is none.
qint32 findLastIconOnBottomRow();
// The first index 1..numberOfFixtures whose viewNames entry is empty; 1 for
// an empty show; 0 when every entry holds a name.
qint32 findFreeViewSlot();
// The stored offset of a new matrix's first pixel (its icon X is minus this).
qint32 findNewMatrixOffset();

// Derives each fixture's start channel, light class and role channels from
// the channel that carries its name: the console's own derivation when it is
// installed, else the patch's.
void refreshLoadedFixtureTypes();
// The same for fixtures from `first` on, then the stage plot builds their icons.
void fixtureLayout(qint32 first);

} // namespace patchmap
