#pragma once
// The fading chase the console benchmarks run: four steps in playback 1
// owning every channel, one second per fade, started.
#include "core/ZLC1.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/frmPlayBackManager.h"

namespace benchshow {

inline frmPlayBackControl& startFadingChase() {
    auto& frame = frmPlayBackManager::instance();
    frame.clkAddPlaybackControl(1, false, true, false);
    frmPlayBackControl* p = frame.findPlayback(1);
    int steps = 4;
    p->setMaxSequenceSteps(steps);
    for (long c = 1; c <= ZLC1::numberOfChannels; ++c) {
        ZLC1::channelOwner(c) = 1;
        p->setChannelTaken(c, true);
        for (long s = 1; s <= 4; ++s)
            p->setChaserValue(c, s, static_cast<int32_t>((c * 7 + s * 60) % 256));
    }
    for (long s = 1; s <= 4; ++s) {
        p->fadeUpTimes(s) = 1.0f;
        p->fadeDownTimes(s) = 1.0f;
    }
    p->cmdGo_Click();
    return *p;
}

} // namespace benchshow
