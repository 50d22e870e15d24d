/*
 * Drives the fog and fan channels by writing levels into dmxValues and setting channelLone, by
 * hand or from a timer that ticks every 500 ms. Both ways go through hitFog and releaseFog; tick
 * adds the timing, with isFogging telling a pause from a burst, nextDue_ ending the pause and
 * burstEnd_ the burst. The channel tables and the fixture and channel counts are shared ZLC1
 * globals.
 */
#include "effects/FogLogic.h"

#include "core/Host.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "platform/Numeric.h"

#include <exception>

using namespace ZLC1;

namespace effects {

namespace {
const QString section = QStringLiteral("Fog Controller");

long iniNumber(const char* key) {
    const QString text = miscGlobalFunctions::readIniValue(miscGlobalFunctions::settingsFile(), section,
                                                           QLatin1String(key), QStringLiteral("1"));
    return long(platform::roundHalfEven(platform::val(text)));
}
void setIni(const char* key, long v) {
    miscGlobalFunctions::writeIniValue(miscGlobalFunctions::settingsFile(), section, QLatin1String(key),
                                       QString::number(v));
}
// Whole seconds of the monotonic clock: a due time counts as passed only once
// the clock is in a later second, as the burst timing has always been.
qint64 secondOf(qint64 ms) {
    return ms / 1000;
}

// The fan pass runs last, so a channel listed both as fog and as fan ends up with the fan level in
// hitFog.
template <typename F> void forEachFogThenFan(F&& f) {
    for (long i = 1; i <= numberOfFixtures; ++i)
        if (fixtureFogChannel.inRange(i) && fixtureFogChannel(i) > 0) f(long(fixtureFogChannel(i)), true);
    for (long i = 1; i <= numberOfFixtures; ++i)
        if (fixtureFanChannel.inRange(i) && fixtureFanChannel(i) > 0) f(long(fixtureFanChannel(i)), false);
}
} // namespace

FogLogic::FogLogic() : fogTimer(nullptr, false) {
    fogTimer.setInterval(500);
    fogTimer.onTick = [this] { tick(); };
}

FogLogic& fog() {
    static FogLogic f;
    return f;
}

void FogLogic::redimFoggers(long channels) {
    fogHoldLevels.redim(1, channels);
}

void FogLogic::hitFog() {
    try {
        // The fixtures' channel numbers index the hold levels below, so the array must first reach
        // numberOfChannels.
        if (fogHoldLevels.ubound() < numberOfChannels) redimFoggers(numberOfChannels);
        forEachFogThenFan([this](long c, bool isFog) {
            fogHoldLevels(c) = 0;
            dmxValues(c) = isFog ? fogValue : fanValue;
            channelLone(c) = true;
        });
    } catch (const std::exception& e) {
        host::msgBox(QStringLiteral("Error in hitFog:") + QString::fromUtf8(e.what()));
    }
}

void FogLogic::releaseFog() {
    try {
        if (fogHoldLevels.ubound() < numberOfChannels) redimFoggers(numberOfChannels);
        forEachFogThenFan([this](long c, bool) {
            dmxValues(c) = fogHoldLevels(c);
            channelLone(c) = false;
        });
    } catch (const std::exception& e) {
        host::msgBox(QStringLiteral("Error in releaseFog:") + QString::fromUtf8(e.what()));
    }
}

void FogLogic::pressFog() {
    hitFog();
    fogButtonState = 1;
}

void FogLogic::releaseFogButton() {
    releaseFog();
    fogButtonState = 2;
}

void FogLogic::enableTimedFog(bool on) {
    if (!on) {
        fogTimer.setEnabled(false);
        timedOn = false;
        // Switching timed fog off ends a running burst: the machine must not
        // go on fogging with nothing left to stop it.
        if (isFogging) {
            releaseFog();
            isFogging = false;
            fogButtonState = 2;
        }
        nextDue_ = platform::nowMs();
        return;
    }
    writeSettings();
    progressMax = myFrequency;
    timedOn = true;
    fogTimer.setEnabled(true);
    // Due now: the first burst starts on the first tick that falls in a later second.
    nextDue_ = platform::nowMs();
}

void FogLogic::frequencyChanged() {
    progressMax = myFrequency;
    nextDue_ = platform::nowMs();
}

void FogLogic::tick() {
    try {
        const qint64 now = platform::nowMs();
        // With nextDue_ at 12000 ms a tick at 12500 is still in second 12 and waits; one at 13000
        // starts the burst.
        if (!isFogging && secondOf(now) > secondOf(nextDue_)) {
            hitFog();
            nextDue_ = now + myFrequency * 1000;
            burstEnd_ = now + myDuration * 1000;
            isFogging = true;
            fogButtonState = 1;
        }
        // A duration of 0 still fogs until a tick lands in a later second, because burstEnd_ then
        // equals the start time.
        if (isFogging && secondOf(now) > secondOf(burstEnd_)) {
            releaseFog();
            isFogging = false;
            // Counts the pause from the end of the burst and replaces the due time set when it
            // began.
            nextDue_ = now + myFrequency * 1000;
            fogButtonState = 2;
        }
        long left;
        if (isFogging) {
            // The bar's range must cover the burst: a 5 s burst after 3 s pauses raises the
            // maximum to 5, and the next pause puts it back.
            if (progressMax < myDuration) progressMax = myDuration;
            left = long((burstEnd_ - now) / 1000);
        } else {
            progressMax = myFrequency;
            left = long((nextDue_ - now) / 1000);
        }
        // A value out of range, such as a rest of -1 once the due time is past, leaves the bar
        // where it was.
        if (left >= 0 && left <= progressMax) progressValue = left;
    } catch (const std::exception&) {
        releaseFog();
    }
}

void FogLogic::readSettings() {
    fogValue = int(iniNumber("Output"));
    myDuration = iniNumber("Duration");
    myFrequency = iniNumber("Frequency");
    fanValue = int(iniNumber("Fan"));
}

void FogLogic::writeSettings() const {
    setIni("Output", fogValue);
    setIni("Duration", myDuration);
    setIni("Frequency", myFrequency);
    setIni("Fan", fanValue);
}

} // namespace effects
