#pragma once
// The fading chases the benchmarks run: four steps, one second per fade.
#include "core/ZLC1.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/frmPlayBackManager.h"

namespace benchshow {

// Playback k owning channels first..last (clipped to the show), not yet started.
inline frmPlayBackControl& fadingChase(int k, long first, long last) {
    auto& frame = frmPlayBackManager::instance();
    frame.clkAddPlaybackControl(k, false, true, false);
    frmPlayBackControl* p = frame.findPlayback(k);
    int steps = 4;
    p->setMaxSequenceSteps(steps);
    for (long c = first; c <= last && c <= ZLC1::numberOfChannels; ++c) {
        ZLC1::channelOwner(c) = static_cast<qint16>(k);
        p->setChannelTaken(c, true);
        for (long s = 1; s <= 4; ++s)
            p->setChaserValue(c, s, static_cast<int32_t>((c * 7 + s * 60) % 256));
    }
    for (long s = 1; s <= 4; ++s) {
        p->fadeUpTimes(s) = 1.0f;
        p->fadeDownTimes(s) = 1.0f;
    }
    return *p;
}

// The console benchmarks' chase: playback 1 owning every channel, started.
inline frmPlayBackControl& startFadingChase() {
    frmPlayBackControl& p = fadingChase(1, 1, ZLC1::numberOfChannels);
    p.cmdGo_Click();
    return p;
}

} // namespace benchshow
