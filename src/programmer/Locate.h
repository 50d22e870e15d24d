#pragma once
// Locating a fixture in the rig, and pulling hand-edited channels out of a
// running chase.
//
// A locate drives one fixture to a visible, neutral look (shutter open,
// dimmer full, colour and gobo wheels open, pan and tilt centred) on top of
// whatever the playbacks output: the levels go straight into dmxValues and
// channelLone keeps the owning playback off them. The output of the moment
// of the locate is kept, and the located fixture's channels get those levels
// back when another fixture is located or the locate is released.
#include "platform/Arr.h"

#include <QtGlobal>

namespace programmer {

struct LocateState {
    platform::Arr<qint32> snapshot; // dmxValues when the last fixture was located
    long fixture = 0;               // the fixture located last; 0 before the first
};
// The console's one locate.
LocateState& locateState();

// Restores the previously located fixture's channels from the snapshot and
// hands them back to their playbacks; then, unless releaseOnly, takes a new
// snapshot and locates fixture f. A release keeps the fixture's number, so
// the next call restores it once more. A fixture number outside the patch
// only releases. Traps nothing.
void highLightFixture(long f, bool releaseOnly);

// A channel set by hand while the current playback's step timer runs leaves
// that chase (whoever owns it) until the playback releases it.
void makeLoneFixture(long channel);

// The step-forward command's notice of a step change; nothing follows from it.
inline void stepchange(long) {}

} // namespace programmer
