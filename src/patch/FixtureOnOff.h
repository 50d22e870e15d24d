#pragma once
// Switching one patched fixture on at an intensity, or off: its shutter by
// the profile's named shutter ranges, its dimmer and its colour cells (red,
// green, blue, amber and white channels).
#include <QString>
#include <cstdint>

namespace fixtureonoff {

// The last level of the first range named propertyName (case and blanks
// ignored, a file extension dropped) on the fixture's first channel of
// theChannelType; -9999999 when there is none.
int32_t returnAValueForAPropertyName(long fixtureNumber, const QString& propertyName,
                                     const QString& theChannelType);

// Whether an attribute names a colour cell ("red", "green2", "white" ...).
bool isColourCell(const QString& attribute);

// Quiet (doNotAdjust) writes only channels no playback owns and tells no
// playback; otherwise the current playback takes the channels over and
// records them. Either way only where the current playback's priority allows.
void turnOnorOffaFixture(long theFixture, bool turnOn, long thePercentage, bool doNotAdjust = false);

} // namespace fixtureonoff
