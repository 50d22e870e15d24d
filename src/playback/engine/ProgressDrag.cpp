/*
 * Moves a playback's fading channels to a given tick of their fade, setting the playback's level,
 * the DMX output and the fade counter together.
 */
#include "playback/engine/ProgressDrag.h"

#include "core/ZLC1.h"
#include "platform/Numeric.h"

namespace playback {

bool moveFadeToProgress(PlaybackEngine& e, bool up, int ticks) {
    const long cur = e.currentStep, next = e.nextStep;
    if (cur < 0 || next < 0 || cur > e.stepCapacity() || next > e.stepCapacity()) return false;
    const long n = std::min<long>(ZLC1::numberOfChannels, e.channelCount());
    bool moved = false;
    for (long c = 1; c <= n; ++c) {
        const float inc = up ? e.fadeUpIncrement(c) : e.fadeDownIncrement(c);
        if (up ? !(inc < 0) : !(inc > 0)) continue;
        if (ZLC1::channelOwner(c) != e.myPlaybackNumber || !ZLC1::channelFade(c)) continue;
        if (e.chaserValue(c, cur) == e.chaserValue(c, next)) continue;
        // A rising channel has a negative increment, so subtracting raises it: from 200 with
        // increment -2, 10 ticks give 220.
        const float level = float(e.chaserValue(c, cur)) - inc * float(ticks);
        e.setChannelLevel(c, level);
        ZLC1::dmxValues(c) = qint32(platform::roundHalfEven(double(level) * double(e.dimmerFactor)));
        moved = true;
    }
    if (moved) (up ? e.fadeUpCount : e.fadeDownCount) = ticks;
    return moved;
}

} // namespace playback
