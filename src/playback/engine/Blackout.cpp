// A playback's blackout of the fixtures it controls, and the clears that
// give its channels back.
#include "playback/engine/PlaybackOps.h"

#include "core/ErrorReport.h"
#include "core/Host.h"
#include "core/MidiService.h"
#include "core/ZLC1.h"
#include "platform/Numeric.h"

#include <algorithm>
#include <cmath>

namespace playback {

namespace {

bool isPositionOf(long f, long c) {
    return c == ZLC1::fixturePanChannel(f) || c == ZLC1::fixturePanFineChannel(f) ||
           c == ZLC1::fixtureTiltChannel(f) || c == ZLC1::fixtureTiltFineChannel(f);
}

bool isStrobeControl(long c) {
    const QString p = ZLC1::channelProperty(c).trimmed().toLower();
    return p == QLatin1String("strobe intensity") || p == QLatin1String("strobe rate");
}

// The shutter a blackout closes. The role table also gives the shutter role
// to "strobe rate", but on a par that channel at 0 means light on, not
// closed: such a fixture is darkened as one without a shutter, so that a
// blackout that says "BLACKOUT" leaves no light on stage.
long closingShutter(long f) {
    const long s = ZLC1::fixtureShutterChannel(f);
    if (s <= 0 || s > ZLC1::numberOfChannels) return s;
    const QString p = ZLC1::channelProperty(s).trimmed().toLower();
    return p == QLatin1String("strobe rate") ? 0 : s;
}

// The channels of fixture f a blackout darkens: its shutter, or without one
// every channel but position and strobe control. A dedicated strobe's
// "strobe intensity" is its dimmer, so that one goes dark too: otherwise a
// strobe would flash on through the blackout. (A negative shutter: none.)
template <typename F> void forDarkenable(long f, bool includeKept, F&& visit) {
    const long s = closingShutter(f);
    if (s > 0) {
        visit(s, true);
        return;
    }
    if (s < 0) return;
    const long start = ZLC1::fixtureStartChannel(f);
    const long used = ZLC1::lightClasses(ZLC1::fixtureLightClass(f)).ChannelsUsed;
    for (long c = start; c <= start + used - 1; ++c) {
        if (c < 1 || c > ZLC1::numberOfChannels) continue;
        const bool kept = isPositionOf(f, c) || (isStrobeControl(c) && c != ZLC1::fixtureDimmerChannel(f));
        if (!kept || includeKept) visit(c, !kept);
    }
}

} // namespace

float PlaybackOps::fadePosition(long c, long step) const {
    const float from = float(e.chaserValue(c, step));
    if (!e.timerRunning) return from;
    // As the progress sliders move a fade: from the step's value by the
    // channel's increment once for every tick the fade has run.
    const float up = e.fadeUpIncrement(c), down = e.fadeDownIncrement(c);
    if (up < 0) return from - up * std::min(float(e.fadeUpCount), e.fadeUpTicks);
    if (down > 0) return from - down * std::min(float(e.fadeDownCount), e.fadeDownTicks);
    return from;
}

void PlaybackOps::blackOutMyControlledShutters(bool forceStartState, bool theBlackoutState, bool byPassValues,
                                               bool bypassSwitch) {
    const int me = e.myPlaybackNumber;
    try {
        if (!bypassSwitch) {
            if (forceStartState) e.notBlackedOut = theBlackoutState;
            if (!e.notBlackedOut) {
                blackOutButtonColour = 0;
                e.notBlackedOut = true;
            } else {
                blackOutButtonColour = 0xFFFFFF;
                e.notBlackedOut = false;
            }
        }
        const bool mayDarken = ownership::reportPlayBackPriority(me) != 10;
        const long fixtures = ZLC1::numberOfFixtures;
        if (!e.notBlackedOut) {
            for (long f = 1; f <= fixtures; ++f)
                forDarkenable(f, true, [&](long c, bool darken) {
                    if (ZLC1::channelOwner(c) != me) return;
                    if (!ZLC1::channelBlackedOut(c)) e.shutterBlackedOut(c) = ZLC1::channelSpotlight(c);
                    if (!darken || !mayDarken) return;
                    // A held shutter keeps its level and its hold.
                    const bool shutter = closingShutter(f) > 0;
                    if (shutter && ZLC1::channelSpotlight(c)) return;
                    ZLC1::channelSpotlight(c) = true;
                    if (shutter) ZLC1::channelLone(c) = false;
                    e.setChannelLevel(c, 0);
                    ZLC1::dmxValues(c) = 0;
                    ZLC1::channelBlackedOut(c) = true;
                });
        } else {
            const long step = e.currentStep;
            for (long f = 1; f <= fixtures; ++f)
                forDarkenable(f, false, [&](long c, bool) {
                    if (ZLC1::channelOwner(c) != me || !ZLC1::channelBlackedOut(c)) return;
                    if (!byPassValues) {
                        // The level the step shows, scaled by the dimmer where it scales. A
                        // fade that kept running while the channel was dark stands further
                        // on: the channel comes back there, so the fade neither restarts
                        // nor ends in a jump.
                        const int32_t v =
                            static_cast<int32_t>(platform::roundHalfEven(fadePosition(c, step)));
                        e.setChannelLevel(c, float(v));
                        const bool scaled = ZLC1::channelFadeOut(c) || e.dimmerScalesAll;
                        ZLC1::dmxValues(c) = scaled ? static_cast<int32_t>(platform::roundHalfEven(
                                                          double(v) * double(e.dimmerFactor)))
                                                    : v;
                    }
                    ZLC1::channelBlackedOut(c) = false;
                    ZLC1::channelSpotlight(c) = e.shutterBlackedOut(c);
                });
        }
    } catch (const std::exception& ex) {
        host::msgBox(QStringLiteral(" Error in blackout: ") + errorText(ex));
    }
}

void PlaybackOps::turnOffWingIndicators() {
    services::MidiService& midi = services::midi();
    if (!midi.quillonControlWing()) return;
    for (int i = 1; i <= 8; ++i)
        midi.sendWingNoteOff(1, 47 + 5 * i, 0);
}

void PlaybackOps::clkReleaseChannels_Click() {
    e.releaseMyChannels();
    cmdClear_Click();
}

} // namespace playback
