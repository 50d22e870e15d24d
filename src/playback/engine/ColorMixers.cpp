// The display colours of colour-mixing fixtures, which the stage plot, the
// matrix views and the 3D view draw.
#include "playback/engine/PlaybackEngine.h"

#include "core/ZLC1.h"
#include "platform/Numeric.h"

#include <algorithm>
#include <cmath>

namespace playback {

namespace {

int component(double level, float dimmer) {
    return std::clamp(static_cast<int>(platform::roundHalfEven(double(dimmer) * level)), 0, 255);
}

} // namespace

void PlaybackEngine::updateColorMixers() {
    using namespace ZLC1;
    const int me = myPlaybackNumber;
    const long fixtures = numberOfFixtures;
    const long top = std::min({long(numberOfChannels), dmxValues.ubound(), channelOwner.ubound(),
                               channelDisplayColor.ubound() - 1});
    // Role channels within the profile count from 1; 0 means the fixture has
    // no such channel, which would read the channel before its first.
    auto valid = [&](long base, std::initializer_list<int> roles) {
        for (int r : roles)
            if (r <= 0 || base + r < 1 || base + r > top) return false;
        return true;
    };
    auto owns = [&](long base, std::initializer_list<int> roles) {
        for (int r : roles)
            if (std::as_const(channelOwner)(base + r) == me) return true;
        return false;
    };
    auto store = [&](long start, std::initializer_list<int> roles, int red, int green, int blue) {
        const QString text = QString::number(red + 256 * green + 65536 * blue);
        for (int r : roles)
            channelDisplayColor(start + r) = text;
    };
    // Read through const access only: the tick keeps what it derives from
    // these arrays until a write says they may have changed.
    const auto& classOf = std::as_const(fixtureLightClass);
    const auto& startOf = std::as_const(fixtureStartChannel);
    const long lastFixture = std::min({fixtures, classOf.ubound(), startOf.ubound()});
    for (long f = 1; f <= lastFixture; ++f) {
        const long cls = classOf(f);
        if (!lightClasses.inRange(cls)) continue;
        const ClsFixture* profile = lightClasses.peek(cls);
        if (!profile) continue; // an empty light class mixes no colour
        const ClsFixture& lc = *profile;
        if (!lc.rgbFixture && !lc.rgbMulti && !lc.cmyFixture) continue;
        const long start = startOf(f);
        const long base = start - 1;
        const auto& level = std::as_const(dmxValues);
        if (lc.rgbFixture && valid(base, {lc.redChannel, lc.greenChannel, lc.blueChannel})) {
            const long R = base + lc.redChannel, G = base + lc.greenChannel, B = base + lc.blueChannel;
            if (std::as_const(channelOwner)(R) == 0 ||
                owns(base, {lc.redChannel, lc.greenChannel, lc.blueChannel}))
                store(start, {lc.blueChannel, lc.redChannel, lc.greenChannel},
                      component(level(R), dimmerFactor), component(level(G), dimmerFactor),
                      component(level(B), dimmerFactor));
        }
        if (lc.rgbMulti) {
            const int cells[3][3] = {{lc.redChannel1, lc.greenChannel1, lc.blueChannel1},
                                     {lc.redChannel2, lc.greenChannel2, lc.blueChannel2},
                                     {lc.redChannel3, lc.greenChannel3, lc.blueChannel3}};
            for (const auto& k : cells) {
                if (!valid(base, {k[0], k[1], k[2]}) || !owns(base, {k[0], k[1], k[2]})) continue;
                store(start, {k[2], k[0], k[1]}, component(level(base + k[0]), dimmerFactor),
                      component(level(base + k[1]), dimmerFactor),
                      component(level(base + k[2]), dimmerFactor));
            }
        }
        if (lc.cmyFixture && valid(base, {lc.cyanChannel, lc.magentaChannel, lc.YellowChannel}) &&
            owns(base, {lc.cyanChannel, lc.magentaChannel, lc.YellowChannel})) {
            auto inverse = [&](int r) { return component(std::abs(255 - level(base + r)), dimmerFactor); };
            store(start, {lc.cyanChannel, lc.magentaChannel, lc.YellowChannel}, inverse(lc.cyanChannel),
                  inverse(lc.magentaChannel), inverse(lc.YellowChannel));
        }
    }
}

} // namespace playback
