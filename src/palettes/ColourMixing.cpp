/*
 * Does the arithmetic of colour picking and writes a colour number to the fixtures selected on the
 * stage plot. setFixtureColor goes from fixture to light class to channel, asks the playback
 * engine about each channel, reports each write to the playback frame, and has the colour mixers
 * updated once at the end.
 */
#include "palettes/ColourMixing.h"

#include "core/AppLog.h"
#include "core/ZLC1.h"
#include "core/services/PlaybackEngine.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/StagePlot.h"

#include <algorithm>

namespace palettes {

using namespace ZLC1;

ColourMode nextColourMode(int mode) {
    static const char* const captions[] = {"Normal", "RGB", "CTemp", "Rosco", "Lee"};
    if (mode < 0 || mode > 4) return {mode, QString()};
    const int next = (mode + 1) % 5;
    return {next, QString::fromLatin1(captions[next])};
}

// The far edge is tested last: 99 in a width of 100 gives 97. The picture must be at least 3
// pixels each way, or the result turns negative.
PickPoint clampPickPoint(PickPoint p, int width, int height) {
    if (p.x < 1) p.x = 0;
    if (p.y < 1) p.y = 0;
    if (p.x > width - 3) p.x = width - 3;
    if (p.y > height - 3) p.y = height - 3;
    return p;
}

QString colourPresetName(long colour) {
    return QString::number(colour);
}

int setFixtureColor(long colour, long hold, bool liveMode) {
    // The remote passes whatever number its request carried.
    colour &= 0xFFFFFF;
    // Red is the low byte: 0xFF8040 gives 64, 128, 255.
    const int bytes[3] = {int(colour & 255), int((colour >> 8) & 255), int((colour >> 16) & 255)};
    int written = 0;
    auto& plot = services::stagePlot();
    const long fixtures = std::min<long>(numberOfFixtures, fixtureLightClass.ubound());
    for (long f = 1; f <= fixtures; ++f) {
        if (!plot.isSelected(int(f))) continue;
        const long cls = fixtureLightClass(f);
        if (cls < 1 || cls > lightClasses.ubound()) continue;
        const ClsFixture& p = *lightClasses.get(cls);
        const int roles[3] = {p.redChannel, p.greenChannel, p.blueChannel};
        for (int k = 0; k < 3; ++k) {
            if (roles[k] == 0) continue;
            // Roles count from 1, and 0 means none: start 101 with role 3 is channel 103.
            const long c = fixtureStartChannel(f) + roles[k] - 1;
            if (c < 1 || c > numberOfChannels) continue;
            if (!services::playbackEngine().checkPriorities(c, false)) continue;
            dmxValues(c) = bytes[k];
            channelOwner(c) = qint32(currentPlayback);
            services::playbackFrame().adjustPlayBackValuesInRealTime(currentPlayback, c, bytes[k]);
            if (!liveMode) {
                // Set whatever hold is; only channelSpotlight follows it.
                channelLone(c) = true;
                channelSpotlight(c) = hold == 0;
            }
            ++written;
        }
    }
    services::playbackFrame().updatePlaybacksColorMixers(currentPlayback);
    return written;
}

} // namespace palettes
