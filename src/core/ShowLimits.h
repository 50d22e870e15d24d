#pragma once
// The limits every area shares: one home for each.
#include <QtGlobal>

namespace showlimits {

// DMX channels in one universe (one frame of an interface or an Art-Net packet).
constexpr qint32 channelsPerUniverse = 512;
// Channel numbers are 16-bit: at most 63 universes.
constexpr qint32 maxUniverses = 63;
constexpr qint32 maxChannels = channelsPerUniverse * maxUniverses; // 32,256
// The fixed tables of the show: groups, layouts and name lists.
constexpr qint32 fixedTableSize = 256;

} // namespace showlimits
