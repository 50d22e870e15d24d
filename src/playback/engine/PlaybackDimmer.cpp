// The playback dimmer and the grand master: one factor, dimmer / 100 x grand
// master / 100, and what a change of either writes to the output at once.
#include "playback/engine/PlaybackOps.h"

#include "core/ZLC1.h"
#include "core/services/MediaPlayer.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "platform/Numeric.h"

#include <algorithm>
#include <cmath>

namespace playback {

namespace {

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 127.5 gives 128.
int32_t roundI(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}

} // namespace

int PlaybackOps::grandMaster() const {
    return services::playbackFrame().grandMaster();
}

// Both inputs are percentages: grand master 50 and dimmer 80 give a factor of 0.4.
void PlaybackOps::updateDimmerFactor() {
    const double gm = platform::toInt16(grandMaster());
    const double dim = platform::toInt16(e.dimmerSliderValue);
    e.dimmerFactor = static_cast<float>(gm / 100 * dim / 100);
}

// Refreshes the factor and, for the current playback, the console; unlike setTheSliderValue it
// writes nothing to the output itself.
void PlaybackOps::sliderDimmer_Scroll() {
    updateDimmerFactor();
    if (ZLC1::currentPlayback == e.myPlaybackNumber)
        services::programmer().setConsoleDimmer(e.dimmerSliderValue);
}

void PlaybackOps::changeDimmerValue(int value) {
    e.dimmerSliderValue = std::clamp(value, 0, 100);
    sliderDimmer_Scroll();
}

// The flag kept in dimmerScalesAll makes the engine's passes also scale channels without the
// fade-out flag. The factor is updated even at step 0, ready for the first step.
void PlaybackOps::setTheSliderValue(int value, bool proportional) {
    e.dimmerScalesAll = proportional;
    e.dimmerSliderValue = std::clamp(value, 0, 100);
    updateDimmerFactor();
    if (e.currentStep == 0) return; // nothing played yet
    applyDimmerToOutput();
}

void PlaybackOps::changeGrandMaster() {
    updateDimmerFactor();
    applyDimmerToOutput();
}

// Scales the engine's own level, not the value already in the output, so repeated changes do not
// compound: level 200 at 0.4 gives 80 each time. Channels owned by another playback are left
// alone.
void PlaybackOps::applyDimmerToOutput() {
    const int me = e.myPlaybackNumber;
    const double factor = e.dimmerFactor;
    for (long f = 1; f <= ZLC1::numberOfFixtures; ++f) {
        if (applyDimmerToColorChannels(f)) continue;
        const long c = ZLC1::fixtureDimmerChannel(f);
        if (c > 0 && c <= e.channelCount() && ZLC1::channelOwner(c) == me)
            ZLC1::dmxValues(c) = std::clamp(roundI(double(e.channelLevel(c)) * factor), 0, 255);
    }
    // Media takes the same factor on a 0 to 255 scale: 0.4 becomes 102.
    services::mediaPlayer().updateTransperancy(e.theSequenceFilename, roundI(factor * 255));
    e.updateColorMixers();
}

// Dims a fixture through its colours when its class has no dimmer channel. True means at least one
// channel was written; on false the caller tries the fixture's dimmer channel instead.
bool PlaybackOps::applyDimmerToColorChannels(long fixture) {
    bool wrote = false;
    try {
        const long k = ZLC1::fixtureLightClass(fixture);
        if (k < 1 || k > ZLC1::lightClasses.ubound()) return false;
        const ClsFixture& cls = ZLC1::lightClasses(k);
        if (cls.dimmmerChannel != 0) return false;
        // Class channels count from 1, so with start channel 101 the base is 100 and channel 3
        // lands on 103.
        const long base = ZLC1::fixtureStartChannel(fixture) - 1;
        const int me = e.myPlaybackNumber;
        const double factor = e.dimmerFactor;
        auto scale = [&](int channel) {
            // A colour the class does not have is stored as 0; without this test it would address
            // the channel just before the fixture.
            if (channel == 0) return;
            const long ch = base + channel;
            if (ZLC1::channelOwner(ch) != me) return;
            ZLC1::dmxValues(ch) = std::clamp(roundI(double(e.channelLevel(ch)) * factor), 0, 255);
            wrote = true;
        };
        if (cls.rgbFixture) {
            scale(cls.redChannel);
            scale(cls.blueChannel);
            scale(cls.greenChannel);
        }
        // Handled whether or not rgbFixture is set.
        const int cells[3][3] = {{cls.redChannel1, cls.blueChannel1, cls.greenChannel1},
                                 {cls.redChannel2, cls.blueChannel2, cls.greenChannel2},
                                 {cls.redChannel3, cls.blueChannel3, cls.greenChannel3}};
        for (const auto& cell : cells)
            for (int ch : cell)
                scale(ch);
    } catch (const std::exception&) {
        // Stops where it failed; what was written stays.
    }
    return wrote;
}

} // namespace playback
