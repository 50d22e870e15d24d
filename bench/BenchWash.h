#pragma once
// The light class the window benchmarks patch, and its fixtures: a wash of
// `channels` channels (shutter, dimmer, red, green, blue, then others) whose
// shutter closes at 0..7 and opens at 8..255.
#include "core/ZLC1.h"
#include "fixtures/ClsFixture.h"

#include <QString>

namespace benchshow {

inline void washProfile(int channels) {
    ClsFixture& c = ZLC1::lightClasses(1);
    c.Name = QStringLiteral("Wash");
    c.ChannelsUsed = channels;
    const char* roles[] = {"Shutter", "dimmer", "red", "green", "blue"};
    for (int ch = 1; ch <= channels; ++ch)
        c.setChannel_prop(ch, QLatin1String(ch <= 5 ? roles[ch - 1] : "other"));
    c.setProperties(1, 1, QStringLiteral("Close Shutter"));
    c.setFrom(1, 1, 0);
    c.setToo(1, 1, 7);
    c.setProperties(2, 1, QStringLiteral("Open Shutter"));
    c.setFrom(2, 1, 8);
    c.setToo(2, 1, 255);
    c.taken = true;
    c.findColorGoboDimmerChannels();
}

// Fixtures 1..count of that class, `channels` apart from channel 1, named
// "Wash n", each with its shutter and dimmer; their icons are the caller's.
inline void patchWashes(long count, int channels) {
    using namespace ZLC1;
    for (long f = 1; f <= count; ++f) {
        const long s = (f - 1) * channels + 1;
        fixtureLightClass(f) = 1;
        fixtureStartChannel(f) = qint16(s);
        fixtureName(f) = QStringLiteral("Wash %1").arg(f);
        fixtureShutterChannel(f) = qint32(s);
        fixtureDimmerChannel(f) = qint16(s + 1);
        for (long ch = s; ch < s + channels; ++ch)
            channelFixtureName(ch) = fixtureName(f);
    }
}

} // namespace benchshow
