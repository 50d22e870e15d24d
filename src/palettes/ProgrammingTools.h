#pragma once
// The programming tools around the palette window that work on the preset
// model and the live levels: turning the selected fixtures on, a range's
// level on the selection, and the selection's release.
#include <QString>

namespace palettes {

// Every selected fixture on the current playback: shutter open, dimmer full,
// colour channels full, "init"/"allon" ranges, pan and tilt centred (taken
// from another playback only with forceCenter). A fixture whose data cannot
// be read is logged and the walk goes on with the next.
void turnOnLights(bool forceCenter);

// Every selected fixture's channels whose range (of the first 36) is named
// `rangeName` (lower case, "lamp on", "lamp off") take that range's low value
// on the current playback; channels another playback owns, or that a higher
// priority holds, are left alone. Several matches on a channel: the last wins.
void applyRangeNameToSelection(const QString& rangeName);

// The selected fixtures' channels go back to rest in the output only (pan and
// tilt 128, the rest 0) and belong to no playback afterwards; channels held
// in spotlight are left alone.
void releaseSelectedChannels();

} // namespace palettes
