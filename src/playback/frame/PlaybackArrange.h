#pragma once
// The room the View menu's "Best Fit" lays the playback windows out in.
#include <QRect>
#include <vector>

namespace frame {

// The room under the top bar less the furniture it holds: a window that
// lies along the room's foot (the console strip) ends the room above it, one
// along its right or left side (the stage plot) narrows it from that side.
// Furniture outside the room changes nothing; a room left empty stays the
// whole room.
QRect roomBesideFurniture(const QRect& room, const std::vector<QRect>& furniture);

} // namespace frame
