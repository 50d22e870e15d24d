#pragma once
// Removing patched fixtures and deriving every fixture's roles again.
//
// Channels are absolute, so a removal frees the fixture's own channels and
// closes the gap only in the per-fixture tables above it: fixture g + 1
// becomes g with its name, places, layer, 3D and matrix data and start
// channel. Groups name fixtures by number and are renumbered with them. The
// light class and the role tables are not moved; the refresh derives them
// again from the names.
#include <QString>

namespace programmer {

// A group's member text ("2,4,") without fixture f and with every member
// above f one lower ("3,"). Members keep their order and each its comma; a
// group of f alone ends empty. A member that is not a number stays as it is.
QString membersWithoutFixture(const QString& members, long f);

// Removes the patched fixture named exactly theName, with its stage-plot
// icon, and lays the plot out again; false (nothing changed) when no fixture
// has that name. A fixture whose light class is gone frees the channels its
// name and type still mark. Traps nothing.
bool removeAFixture(const QString& theName);

// After one or more removals: the plot, the fixture list and the palettes
// follow, the first light class no patched channel uses any more is freed
// (never slot 25), the roles are derived again and the show is saved in
// place. The stage plot's refresh timer runs again at the end. Traps nothing.
void refreshAfterRemoveAFixture();

// Frees one light-class slot when it is taken.
void freeLightClass(long slot);

// Every fixture's light class and channel roles from the patched names (as
// its stage-plot icon carries them), then the dimmers and the light classes'
// own colour, gobo and dimmer channels.
void refreshLoadedFixtureTypes();

} // namespace programmer
