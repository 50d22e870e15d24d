#pragma once
// Pan and tilt of the selected fixtures without their widgets: the
// joystick's mapping between frame positions and 16-bit values, the aim it
// writes, the nudge step, the fan across the selection and the 360-degree
// pan flip. Every write to the live levels asks the engine first whether the
// current playback may take the channel.
#include <QString>
#include <vector>

namespace palettes {

// The joystick icons are 300 twips square; a position is an icon's corner.
constexpr long joystickIconTwips = 300;

// A frame position (0 .. L - 300 twips) as a value 256 (at 0) .. 0 (at L - 300).
float joystickPositionToValue(float position, float length);
// An 8-bit level as the position of its icon.
float joystickValueToPosition(float value, float length);
// The coarse byte of a joystick value: the value less a half, halves to even.
long joystickCoarse(float value);
// The fine byte: the value times 256, halves to even, modulo 256.
long joystickFine(float value);
// A drag point held inside the frame: past the far edge aims as the edge,
// at or before 0 as 20 twips.
float joystickClamp(float position, float length);

struct JoystickAim {
    // Label texts, "161 :PAN: 41263"; empty when no fixture set them.
    QString panLabel, tiltLabel;
    // Channels written, in order (coarse then fine per fixture).
    std::vector<long> written;
};
// Aims every selected fixture that has both pan and tilt at the clamped point
// (x, y) of a w x h twip frame. A locked axis is neither written nor labelled.
JoystickAim aimSelection(float x, float y, float width, float height, bool panLocked, bool tiltLocked);

// The fine step of the chosen nudge size button (32, 127 or 256; 0 none).
enum class NudgeDirection { none, right, left, down, up };
struct CoarseFine {
    long coarse = 0, fine = 0;
    bool operator==(const CoarseFine&) const = default;
};
// One nudge of one axis: right and down lower the value, left and up raise it.
CoarseFine nudgeStep(CoarseFine at, NudgeDirection dir, long fineStep, long increment, bool hasFine);
// One nudge of every selected fixture in that direction; returns the
// increment used (forced to 1 on the 32 step or below 1).
long nudgeSelection(NudgeDirection dir, long fineStep, long increment);

// The fanning class: a fan of n values around a centre in -1..1.
namespace fanning {
enum Clamp { clip = 0, fold = 1, shiftInside = 2 };
float mapRange(float value, float fromLow, float fromHigh, float toLow, float toHigh);
float calcCenter(const std::vector<float>& values);
// Replaces the values by the fan; needs at least two values.
void calculate(float center, float spread, std::vector<float>& values, int clamp);
} // namespace fanning

// A fan spread steps by `step` between -256 and 256.
long addSpread(long spread, long step);

enum class Axis { pan, tilt };
// Fans the selected fixtures' pan or tilt channels with that spread (-256..256)
// around their mean. With fewer than two fixtures, or one without the channel,
// nothing is written and a line goes to the application log. Returns the
// channels written.
std::vector<long> fanSelection(Axis axis, long spread);

// Turns the pan of every selected fixture whose pan range is above 360 degrees
// by one full turn toward the middle of its range.
CoarseFine flipPan360(CoarseFine at, long panRange, bool hasFine);
void flipSelectionBy360();

} // namespace palettes
