/*
 * Turns joystick positions, nudges, fan spreads and 360-degree flips into pan and tilt levels for
 * the fixtures selected on the stage plot. The arithmetic sits in functions that touch no show
 * data, such as nudgeStep, fanning::calculate and flipPan360. The selection functions around them
 * read the levels from dmxValues, call that arithmetic and write the results back. Joystick and
 * fan writes go through writeLive, which asks the playback engine about priorities and records
 * currentPlayback as the channel's owner.
 */
#include "palettes/PanTiltLogic.h"

#include "core/AppLog.h"
#include "core/ZLC1.h"
#include "core/services/PlaybackEngine.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/StagePlot.h"
#include "platform/Numeric.h"

#include <cmath>
#include <stdexcept>

namespace palettes {

using namespace ZLC1;

namespace {

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
long rnd(double v) {
    return long(platform::roundHalfEven(v));
}

// Class numbers start at 1. Zero, a negative number or one past the end gives null, which callers
// have to test.
const ClsFixture* profileOf(long lightClass) {
    if (lightClass < 1 || lightClass > lightClasses.ubound()) return nullptr;
    return lightClasses.peek(lightClass);
}

bool inShow(long channel) {
    return channel >= 1 && channel <= numberOfChannels;
}

// In rising fixture number, not in the order of selection; fanSelection spreads its values along
// this order.
std::vector<long> selectedFixtures() {
    std::vector<long> out;
    auto& plot = services::stagePlot();
    for (long f = 1; f <= numberOfFixtures; ++f)
        if (plot.isSelected(int(f))) out.push_back(f);
    return out;
}

// A live write of the current playback: the level, the owner, the playback's
// copy. False when a playback of higher priority holds the channel.
bool writeLive(long channel, long value) {
    // The range test comes first, so the engine is not asked about a channel outside the show.
    if (!inShow(channel) || !services::playbackEngine().checkPriorities(channel, false)) return false;
    dmxValues(channel) = qint32(value);
    channelOwner(channel) = qint32(currentPlayback);
    services::playbackFrame().adjustPlayBackValuesInRealTime(currentPlayback, channel, value);
    return true;
}

} // namespace

// The scale runs backwards: the start of the travel gives 256, its middle 128 and its far end 0.
// The travel is the length less the icon, because the position is that of the icon's near edge.
float joystickPositionToValue(float position, float length) {
    const float perStep = (length - float(joystickIconTwips)) / 65536.0f;
    return std::fabs(position / perStep - 65536.0f) / 256.0f;
}

float joystickValueToPosition(float value, float length) {
    return std::fabs(value - 256.0f) * ((length - float(joystickIconTwips)) / 256.0f);
}

// Taking off a half before rounding drops the fraction: 100.75 becomes 100.25 and then 100.
long joystickCoarse(float value) {
    return rnd(double(value) - 0.5);
}

// The part below one coarse step, in 256ths: 100.75 * 256 is 25792, which leaves 192.
long joystickFine(float value) {
    return rnd(double(value) * 256.0) % 256;
}

// A position at or below zero becomes 20 twips, because position 0 would give the value 256, which
// no channel can hold. With a travel of 2560 twips, 20 gives 254.
float joystickClamp(float position, float length) {
    const float far = length - float(joystickIconTwips);
    float p = position > far ? far : position;
    if (p <= 0) p = 20;
    return p;
}

// Both axes are worked out from the one joystick position, so the selected fixtures get the same
// pan and tilt values. A locked axis is neither written nor labelled.
JoystickAim aimSelection(float x, float y, float width, float height, bool panLocked, bool tiltLocked) {
    JoystickAim aim;
    const bool chaseRuns = services::playbackFrame().getChaserFlag(currentPlayback);
    const float px = joystickClamp(x, width), py = joystickClamp(y, height);
    const auto axis = [&](long start, int coarseRole, int fineRole, float value, QString& label,
                          const char* name) {
        // Roles count from 1 within the fixture: start channel 101 and role 3 give channel 103.
        const long c = start + coarseRole - 1;
        if (writeLive(c, joystickCoarse(value))) {
            aim.written.push_back(c);
            if (chaseRuns) channelLone(c) = true;
            if (fineRole > 0) {
                // The fine channel follows its coarse channel's answer.
                const long fc = start + fineRole - 1;
                if (inShow(fc)) {
                    dmxValues(fc) = qint32(joystickFine(value));
                    channelOwner(fc) = qint32(currentPlayback);
                    services::playbackFrame().adjustPlayBackValuesInRealTime(currentPlayback, fc,
                                                                             dmxValues(fc));
                    if (chaseRuns) channelLone(fc) = true;
                    aim.written.push_back(fc);
                }
            }
        }
        // Set even when the write was refused, so the label shows where the joystick stands.
        // 100.75 reads "100 :PAN: 25792".
        label = QStringLiteral("%1 :%2: %3")
                    .arg(joystickCoarse(value))
                    .arg(QLatin1String(name))
                    .arg(rnd(double(value) * 256.0));
    };
    for (long f : selectedFixtures()) {
        const ClsFixture* p = profileOf(fixtureLightClass(f));
        // A fixture needs both a pan and a tilt channel to be aimed at all; one with pan alone is
        // left out.
        if (!p || p->panChannel <= 0 || p->tiltChannel <= 0) continue;
        const float pan = joystickPositionToValue(px, width), tilt = joystickPositionToValue(py, height);
        const long start = fixtureStartChannel(f);
        if (pan >= 0 && pan < 256 && !panLocked)
            axis(start, p->panChannel, p->panFineChannel, pan, aim.panLabel, "PAN");
        if (tilt >= 0 && tilt < 256 && !tiltLocked)
            axis(start, p->tiltChannel, p->tiltFineChannel, tilt, aim.tiltLabel, "TILT");
    }
    return aim;
}

// Right and down lower the value, left and up raise it. The fine value moves by m; where it would
// leave 0 to 255, the coarse value steps instead and fine starts at the near end: 100/10 down by
// 32 gives 99/255, and 100/240 up by 32 gives 101/0.
CoarseFine nudgeStep(CoarseFine at, NudgeDirection dir, long m, long inc, bool hasFine) {
    long c = at.coarse, f = at.fine;
    const bool down = dir == NudgeDirection::right || dir == NudgeDirection::down;
    const bool pan = dir == NudgeDirection::right || dir == NudgeDirection::left;
    if (dir == NudgeDirection::none) return at;
    if (!hasFine) {
        const long to = down ? c - inc : c + inc;
        // A step that would leave the range is dropped, not shortened: 250 plus 10 stays 250.
        if (to >= 0 && to <= 255) c = to;
        return {c, f};
    }
    if (!pan && inc > 1) {
        // Tilt moves its coarse value alone on a wing-accelerated step.
        const long to = down ? c - inc : c + inc;
        if (to >= 0 && to <= 255) c = to;
        return {c, f};
    }
    // An accelerated pan step skips the fine movement: with inc 4, 100/10 goes down to 96/255.
    const long coarseStep = pan ? inc : 1;
    if (down) {
        if (f - m >= 0 && inc == 1) {
            f -= m;
        } else if (c - coarseStep >= 0) {
            c -= coarseStep;
            f = 255;
        } else {
            // At the end of the range both values go to the limit, so 0/10 lowered by 32 ends at
            // 0/0.
            c = 0;
            f = 0;
        }
    } else {
        if (f + m <= 255 && inc == 1) {
            f += m;
        } else if (c + coarseStep <= 255) {
            c += coarseStep;
            f = 0;
        } else {
            c = 255;
            f = 255;
        }
    }
    return {c, f};
}

long nudgeSelection(NudgeDirection dir, long fineStep, long increment) {
    // The increment in use is returned, so the caller learns of a reset to 1.
    if (fineStep == 32 || increment < 1) increment = 1;
    if (dir == NudgeDirection::none) return increment;
    const bool pan = dir == NudgeDirection::right || dir == NudgeDirection::left;
    for (long f : selectedFixtures()) {
        const long P = fixturePanChannel(f), T = fixtureTiltChannel(f);
        if (P > 0 && T > 0 && inShow(P) && inShow(T)) {
            // An owned pan channel makes its owner the current playback. That choice holds for the
            // tilt channel, for the fixtures that follow and after the call.
            if (channelOwner(P) != 0) currentPlayback = channelOwner(P);
            channelOwner(P) = qint32(currentPlayback);
            channelOwner(T) = qint32(currentPlayback);
        }
        const long C = pan ? P : T;
        const long F = pan ? fixturePanFineChannel(f) : fixtureTiltFineChannel(f);
        if (C <= 0 || !inShow(C)) continue;
        const bool hasFine = F > 0 && inShow(F);
        const CoarseFine to =
            nudgeStep({dmxValues(C), hasFine ? dmxValues(F) : 0}, dir, fineStep, increment, hasFine);
        dmxValues(C) = qint32(to.coarse);
        if (hasFine) dmxValues(F) = qint32(to.fine);
    }
    return increment;
}

namespace fanning {

// Linear, so 0.5 in -1 to 1 becomes 0.75 in 0 to 1. fromLow and fromHigh must differ, as their
// difference is the divisor.
float mapRange(float value, float fromLow, float fromHigh, float toLow, float toHigh) {
    return toLow + (toHigh - toLow) * ((value - fromLow) / (fromHigh - fromLow));
}

float calcCenter(const std::vector<float>& values) {
    float sum = 0;
    for (float v : values)
        sum += v;
    return sum / float(values.size());
}

// Overwrites values, of which only the count matters, with evenly spaced points from center -
// spread to center + spread, then maps -1..1 to 0..1. Centre 0 and spread 0.5 give three values
// 0.25, 0.5 and 0.75. A negative spread runs the fan the other way.
void calculate(float center, float spread, std::vector<float>& values, int clamp) {
    const std::size_t n = values.size();
    if (n < 2) throw std::domain_error("a fan needs two values");
    const float width = 2 * spread;
    float start = center - width / 2;
    // Moves the whole fan and keeps its width: centre 0.8 with spread 0.5 would run from 0.3 to
    // 1.3 and is moved to 0 to 1.
    if (clamp == shiftInside) {
        if (start < -1)
            start = -1;
        else if (start > 1)
            start = 1;
        else if (start + width < -1)
            start = -1 - width;
        else if (start + width > 1)
            start = 1 - width;
    }
    for (std::size_t i = 0; i < n; ++i) {
        float v = width * float(i) / float(n - 1) + start;
        if (clamp == clip) {
            if (v < -1) v = -1;
            if (v > 1) v = 1;
        } else if (clamp == fold) {
            // Mirrors the overshoot back inside: 1.2 becomes 0.8, where clip would give 1.
            if (v < -1) v = -2 - v;
            if (v > 1) v = 2 - v;
        }
        values[i] = mapRange(v, -1, 1, 0, 1);
    }
}

} // namespace fanning

long addSpread(long spread, long step) {
    if ((step > 0 && spread <= 254) || (step < 0 && spread >= -254)) return spread + step;
    return spread;
}

// Fans around the mean of the present levels. Levels 64 and 192 have their centre at 0; a spread
// of 51 is 0.2, which gives 0.4 and 0.6 and so levels 102 and 154.
std::vector<long> fanSelection(Axis axis, long spread) {
    std::vector<long> written;
    std::vector<long> channels;
    for (long f : selectedFixtures())
        channels.push_back(axis == Axis::pan ? fixturePanChannel(f) : fixtureTiltChannel(f));
    try {
        if (channels.size() < 2) throw std::domain_error("fewer than two fixtures selected");
        std::vector<float> values;
        for (long c : channels) {
            // Thrown while the levels are still being collected, so one unsuitable fixture means
            // no channel is written; the error goes to the log and the result is empty.
            if (!inShow(c)) throw std::out_of_range("a selected fixture has no such channel");
            values.push_back(float(dmxValues(c)) / 256.0f);
        }
        const float center = fanning::calcCenter(values) * 2 - 1;
        fanning::calculate(center, float(spread) / 255.0f, values, fanning::clip);
        // The top of the fan is 1.0, which times 256 would be 256, hence the limit of 255.
        for (std::size_t k = 0; k < channels.size(); ++k)
            if (writeLive(channels[k], std::min(255L, rnd(double(values[k]) * 256.0))))
                written.push_back(channels[k]);
    } catch (const std::exception& e) {
        writeAppLog(QStringLiteral("Error Init Fan: ") + QString::fromUtf8(e.what()));
    }
    return written;
}

// Counts 255 units to a coarse step. With a range of 540 and coarse 200 without fine, the angle is
// about 423.5; less 360 it rounds to 64 degrees, or 7707 units, which is coarse 30. Angles from
// 180 to 360 have no second position in that range and come back unchanged.
CoarseFine flipPan360(CoarseFine at, long panRange, bool hasFine) {
    if (panRange <= 360) return at;
    const float b = float(at.coarse * 255 + (hasFine ? at.fine : 0));
    const float d = float(panRange) / 65025.0f;
    const float e = d * b;
    long g;
    if (e > 360)
        g = rnd(double(rnd(double(e) - 360.0)) / double(d));
    else if (e < float(panRange) - 360)
        g = rnd(double(rnd(double(e) + 360.0)) / double(d));
    else
        return at;
    const long fine = g % 255;
    return {rnd(std::fabs(double(g - fine) / 255.0)), hasFine ? fine : at.fine};
}

void flipSelectionBy360() {
    for (long f : selectedFixtures()) {
        const ClsFixture* p = profileOf(fixtureLightClass(f));
        const long P = fixturePanChannel(f), PF = fixturePanFineChannel(f);
        if (!p || p->panRange <= 360 || !inShow(P)) continue;
        const bool hasFine = PF > 0 && inShow(PF);
        const CoarseFine to = flipPan360({dmxValues(P), hasFine ? dmxValues(PF) : 0}, p->panRange, hasFine);
        // The flip is a live write like any other: a channel a higher
        // playback holds keeps its level.
        if (!services::playbackEngine().checkPriorities(P, false)) continue;
        dmxValues(P) = qint32(to.coarse);
        if (hasFine) dmxValues(PF) = qint32(to.fine);
    }
}

} // namespace palettes
