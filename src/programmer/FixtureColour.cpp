/*
 * Splits one packed colour into three levels and writes them to the colour channels of each
 * selected fixture, claiming each written channel for the current playback.
 */
#include "programmer/FixtureColour.h"

#include "core/ZLC1.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PlaybackEngine.h"
#include "core/services/StagePlot.h"

namespace programmer {

void setFixtureColor(long colour, int cancel) {
    using namespace ZLC1;
    // For example, 0x0080FF gives red 255, green 128, blue 0.
    const int levels[3] = {int(colour & 0xff), int((colour >> 8) & 0xff), int((colour >> 16) & 0xff)};
    const bool live = services::paletteWindow().palettesLiveMode();
    for (int f = 1; f <= numberOfFixtures; ++f) {
        if (!fixtureLightClass.inRange(f) || !services::stagePlot().isSelected(f)) continue;
        const long cls = fixtureLightClass(f);
        if (!lightClasses.inRange(cls)) continue;
        const ClsFixture& lc = lightClasses(cls);
        const int offsets[3] = {lc.redChannel, lc.greenChannel, lc.blueChannel};
        for (int k = 0; k < 3; ++k) {
            if (offsets[k] <= 0) continue;
            // Offsets count from 1, so start channel 10 with offset 3 is channel 12; an offset of
            // 0 or less means the class lacks that colour.
            const long c = fixtureStartChannel(f) + offsets[k] - 1;
            if (!dmxValues.inRange(c) || !services::playbackEngine().checkPriorities(c, false)) continue;
            dmxValues(c) = levels[k];
            channelOwner(c) = currentPlayback;
            // Both flags are set for cancel 0 and cleared for any other value. In live mode they
            // stay as they were.
            if (!live) channelLone(c) = channelSpotlight(c) = cancel == 0;
        }
    }
}

} // namespace programmer
