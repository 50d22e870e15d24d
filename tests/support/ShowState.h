#pragma once
// A small show for the playback tests: n channels, the first few patched as
// fading dimmer channels, everything else unpatched.
#include "core/Main.h"
#include "core/ZLC1.h"

#include <QString>

namespace playbacktest {

inline void makeShow(long channels, long patched) {
    ZLC1::resetToEmpty();
    ZLC1::initialiseForStartup();
    if (channels > ZLC1::numberOfChannels) {
        ZLC1::numberOfChannels = static_cast<qint32>(channels);
        Main::redimForMoreUniverses(ZLC1::numberOfChannels);
    }
    for (long c = 1; c <= channels; ++c) {
        ZLC1::dmxValues(c) = 0;
        ZLC1::lastSentValues(c) = 0;
        ZLC1::channelOwner(c) = 0;
        ZLC1::channelSpotlight(c) = false;
        ZLC1::channelLone(c) = false;
        ZLC1::channelInvert(c) = false;
        ZLC1::blindValues(c) = 0;
        ZLC1::blindValueTimes(c) = 0;
        ZLC1::channelFade(c) = c <= patched;
        ZLC1::channelFadeOut(c) = false;
        ZLC1::channelProperty(c) = c <= patched ? QStringLiteral("Dimmer") : QStringLiteral("none");
    }
    ZLC1::numberOfFixtures = 0;
    ZLC1::currentPlayback = 1;
}

} // namespace playbacktest
