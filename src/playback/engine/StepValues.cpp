// What effect generators and editors read and write in a playback's steps,
// and the movement of a sequence's pan and tilt.
#include "playback/engine/PlaybackOps.h"

#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "platform/Numeric.h"

#include <algorithm>
#include <cmath>

namespace playback {

namespace {

// Halves go to the even neighbour: 126.5 gives 126 and 127.5 gives 128.
int32_t roundI(double v) {
    return static_cast<int32_t>(platform::roundHalfEven(v));
}

} // namespace

// A playback without a sequence file has nothing to differ from, so it is never marked here.
void PlaybackOps::markAltered() {
    if (e.theSequenceFilename.isEmpty()) return;
    e.alteredPlayback = true;
    e.livePlaybackName = libParsePath::parsePath(e.theSequenceFilename, 4);
}

// Writes one step value for an editor or generator and lengthens the sequence when the step lies
// past its end. Storage (stepCapacity) and length (maxSteps) are separate: storage has to grow
// before the write, the length follows after it.
void PlaybackOps::updateChaserValue(long channel, long step, int value, int playback, bool fromPreset) {
    if (playback != e.myPlaybackNumber) return;
    if (channel < 1 || channel > e.channelCount() || step < 0 || step > 32767) return;
    if (step > e.stepCapacity()) {
        int fit = static_cast<int>(step + 1);
        e.reDimForStepCount(fit);
    }
    // A refused channel or a value outside 0 to 255 leaves the step as it was, yet the length
    // below still grows.
    if (ownership::checkPriorities(channel, false) && value >= 0 && value <= 255) {
        // Writing a value also claims the channel for this playback, in the shared owner table and
        // in the engine's own flag.
        ZLC1::channelLone(channel) = false;
        ZLC1::channelOwner(channel) =
            static_cast<std::remove_reference_t<decltype(ZLC1::channelOwner(channel))>>(e.myPlaybackNumber);
        e.setChannelTaken(channel, true);
        e.setChaserValue(channel, step, value);
        if (!fromPreset) markAltered();
    }
    if (step > e.maxSteps) {
        e.maxSteps = static_cast<int32_t>(step + 1);
        if (e.maxSteps + 5 > e.stepCapacity()) {
            int steps = e.maxSteps + 1;
            e.reDimForStepCount(steps);
        }
    }
}

// Not a pure read: asking for a step past the end makes that step the last one. With 10 steps and
// room for 15, a request for step 20 returns 0, sets maxSteps to 20 and asks for room for 21.
int16_t PlaybackOps::sendChaserValue(long channel, long step, int playback) {
    if (playback != e.myPlaybackNumber) return 0;
    if (channel < 1 || channel > e.channelCount() || step < 0 || step > 32767) return 0;
    int16_t answer = 0;
    // Read before storage grows, so a step without storage answers 0.
    if (step <= e.stepCapacity()) answer = static_cast<int16_t>(e.chaserValue(channel, step));
    if (step >= e.maxSteps) {
        e.maxSteps = static_cast<int32_t>(step);
        if (step + 1 > e.stepCapacity()) {
            int steps = static_cast<int>(step + 1);
            e.reDimForStepCount(steps);
        }
    }
    return answer;
}

// Unlike sendChaserValue this changes nothing, and startStep may be 0. The sum runs in 64 bits,
// and a total too large for the result gives 0 instead of a wrapped number.
int32_t PlaybackOps::getChaserValueTotal(long channel, int playback, long startStep) const {
    if (playback != e.myPlaybackNumber) return 0;
    if (channel < 1 || channel > e.channelCount() || startStep < 0) return 0;
    int64_t sum = 0;
    const long last = std::min<long>(e.maxSteps, e.stepCapacity());
    for (long s = startStep; s <= last; ++s)
        sum += e.chaserValue(channel, s);
    return sum > INT32_MAX ? 0 : static_cast<int32_t>(sum);
}

// Takes the channel's live output value into the sequence. While running, it overwrites every step
// from 1 on, so the channel stands still at that value; when stopped, only the current level
// changes.
void PlaybackOps::adjustChaserValuesInRealTime(long theChannelNumber, long) {
    if (e.recordPlusLast) return;
    const long c = theChannelNumber;
    if (c < 1 || c > e.channelCount()) return;
    const int16_t v = platform::toInt16(ZLC1::dmxValues(c));
    if (e.timerRunning) {
        const int owner = std::as_const(ZLC1::channelOwner)(c);
        // A channel held by another playback keeps its steps and level here.
        if (owner == e.myPlaybackNumber || owner == 0) {
            const long last = std::min<long>(e.maxSteps, e.stepCapacity());
            for (long s = 1; s <= last; ++s)
                e.setChaserValue(c, s, v);
            e.setChannelLevel(c, v);
        }
    } else {
        e.setChannelLevel(c, v);
    }
    markAltered();
}

// ---------------------------------------------------------------------------
// Movement of a sequence

namespace {

struct Extent {
    // The maxima start at 0 and the minima at 255, so that the first values scanned can replace
    // them.
    int32_t panMax = 0, panMin = 255, tiltMax = 0, tiltMin = 255, panCentre = 0, tiltCentre = 0, panSize = 0,
            tiltSize = 0;
};

} // namespace

static Extent movementExtent(const PlaybackEngine& e, long f) {
    Extent m;
    const long last = std::min<long>(e.maxSteps, e.stepCapacity());
    auto scan = [&](long channel, int32_t& hi, int32_t& lo) {
        bool found = false;
        if (channel >= 1 && channel <= e.channelCount())
            for (long s = 1; s <= last; ++s) {
                const int32_t v = e.chaserValue(channel, s);
                if (v > hi) hi = v;
                if (v < lo) {
                    lo = v;
                    found = true;
                }
            }
        // For a channel out of range or a sequence without steps, lo would stay at 255 and the
        // size would come out as -255; with 0 it is 0.
        if (!found) lo = 0;
    };
    scan(std::as_const(ZLC1::fixturePanChannel)(f), m.panMax, m.panMin);
    scan(std::as_const(ZLC1::fixtureTiltChannel)(f), m.tiltMax, m.tiltMin);
    m.panSize = m.panMax - m.panMin;
    m.tiltSize = m.tiltMax - m.tiltMin;
    // Pan from 100 to 201 has size 101 and centre 150.5, rounded to 150.
    m.panCentre = roundI(m.panSize / 2.0 + m.panMin);
    m.tiltCentre = roundI(m.tiltSize / 2.0 + m.tiltMin);
    // With both minima at 0 the maxima serve as the centre: pan 0 to 200 and tilt 0 to 100 give
    // 200 and 100. One minimum at 0 is not enough.
    if (m.panMin == 0 && m.tiltMin == 0) {
        m.panCentre = m.panMax;
        m.tiltCentre = m.tiltMax;
    }
    return m;
}

void PlaybackOps::returnCenter(long fixture, int32_t& x, int32_t& y) const {
    const Extent m = movementExtent(e, fixture);
    x = m.panCentre;
    y = m.tiltCentre;
}

// Scales each step around 128 and then shifts it to the centre of the fixture's area. For a pan
// area of 100 to 200 and a sequence using 0 to 255, the factor is 100/255 and the offset 22, so 0
// becomes 100 and 255 becomes 200. The results replace the steps, so a second call scales values
// that are already scaled.
void PlaybackOps::scaleSequence(long f) {
    const long pan = std::as_const(ZLC1::fixturePanChannel)(f);
    const long tilt = std::as_const(ZLC1::fixtureTiltChannel)(f);
    if (pan < 1 || tilt < 1 || pan > e.channelCount() || tilt > e.channelCount()) return;
    const int32_t pMax = std::as_const(ZLC1::areaPanMax)(f), pMin = std::as_const(ZLC1::areaPanMin)(f);
    const int32_t tMax = std::as_const(ZLC1::areaTiltMax)(f), tMin = std::as_const(ZLC1::areaTiltMin)(f);
    const int32_t areaPanCentre = pMin + roundI((pMax - pMin) / 2.0);
    const int32_t areaTiltCentre = tMin + roundI((tMax - tMin) / 2.0);
    const float areaPan = float(std::abs(pMax - pMin)) / 255, areaTilt = float(std::abs(tMax - tMin)) / 255;
    // Measured before the loop rewrites the steps, so all of them share factors taken from the
    // original movement.
    const Extent m = movementExtent(e, f);
    const float movedPan = float(m.panSize) / 255, movedTilt = float(m.tiltSize) / 255;
    // An area spanning 253 or more counts as full and keeps the movement's size. For 0 to 255 the
    // centre rounds to 128, the offset is 0 and the steps stay as they are.
    const float panFactor = areaPan > 0.99f ? 1 : movedPan * areaPan;
    const float tiltFactor = areaTilt > 0.99f ? 1 : movedTilt * areaTilt;
    const int32_t panOffset = areaPanCentre - 128, tiltOffset = areaTiltCentre - 128;
    const long last = std::min<long>(e.maxSteps, e.stepCapacity());
    for (long s = 1; s <= last; ++s) {
        const int32_t p =
            roundI(std::fabs(double(panFactor) * (e.chaserValue(pan, s) - 128) + 128) + panOffset);
        const int32_t t =
            roundI(std::fabs(double(tiltFactor) * (e.chaserValue(tilt, s) - 128) + 128) + tiltOffset);
        // If either result leaves the range, the step keeps both old values, so a scaled pan is
        // never paired with an unscaled tilt.
        if (p < 0 || p > 255 || t < 0 || t > 255) continue;
        e.setChaserValue(pan, s, p);
        e.setChaserValue(tilt, s, t);
    }
}

} // namespace playback
