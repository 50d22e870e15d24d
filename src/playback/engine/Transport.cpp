// Transport commands of a playback (Back, Forward, Clear, the manual
// crossfade, the cancel of a fade-out, the trigger mode) and the fades from the
// live output that start or end a playback. They set the pointers, counters
// and flags of the engine and leave the work to its tick and advance.
#include "playback/engine/PlaybackOps.h"

#include "core/ErrorReport.h"
#include "core/ZLC1.h"
#include "core/services/BeatDetector.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/ButtonScreen.h"
#include "core/services/PlaybackFrame.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"

#include <algorithm>
#include <cmath>

namespace playback {

namespace {

int32_t roundI(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}

bool isPanOrTilt(const QString& p) {
    return p.left(3) == QLatin1String("pan") || p.left(4) == QLatin1String("tilt");
}

bool isPatched(long c) {
    return ZLC1::channelProperty(c) != QLatin1String("none");
}

} // namespace

void PlaybackOps::cmdBack_Click() {
    e.timerRunning = false;
    e.stepByHand = true;
    e.recordPlusLast = false;
    const int32_t C = e.currentStep;
    const int32_t M = e.maxSteps;
    if (C > 1 && C <= M)
        e.currentStep = e.previousStep - 1;
    else if (C != 1)
        e.currentStep = 1;
    e.fadeUpCount = e.fadeDownCount = e.delayUpCount = e.delayDownCount = 0;
    e.calculateStepFadeValues();
    e.advanceStep(false);
    // A stopped playback has no output pass to refresh the display colours.
    e.updateColorMixers();
}

void PlaybackOps::cmdFoward_Click() {
    e.timerRunning = false;
    e.stepByHand = true;
    e.recordPlusLast = false;
    e.fadeUpCount = e.fadeDownCount = e.delayUpCount = e.delayDownCount = 0;
    e.calculateStepFadeValues();
    e.advanceStep(false);
    e.updateColorMixers();
}

void PlaybackOps::cmdClear_Click() {
    turnOffWingIndicators();
    // The engine's clear stops the timer, stands before step 1 and darkens
    // the owned channels; the dimmer goes back to 100 with it.
    e.cmdClear_Click();
    changeDimmerValue(100);
}

void PlaybackOps::setManualCrossfade(bool theStatus) {
    if (theStatus == e.manualCrossfade) return;
    e.manualCrossfade = theStatus;
    e.fadeFromCurrentFadeUpTime = 1;
    e.fadeFromCurrentFadeDownTime = 1;
    if (!theStatus) {
        if (!e.timerRunning) e.advanceStep(false);
        e.fadeUpCount = 10000;
        e.fadeDownCount = 10000;
    }
}

void PlaybackOps::setCrossFadeStatus(float position) {
    updateDimmerFactor();
    const long n = std::min<long>(e.channelCount(), ZLC1::numberOfChannels);
    const int me = e.myPlaybackNumber;
    const double factor = e.dimmerFactor;
    // The fade bars hold whole tick counts; their maximum is the current
    // step's fade length in ticks.
    auto drag = [&](float ticks, bool rising, int32_t& count) {
        const int m = platform::toInt16(ticks);
        const int value = roundI(double(m) * double(position));
        for (long c = 1; c <= n; ++c) {
            const float inc = rising ? e.fadeUpIncrement(c) : e.fadeDownIncrement(c);
            if (rising ? !(inc < 0) : !(inc > 0)) continue;
            if (ZLC1::channelOwner(c) != me || !ZLC1::channelFade(c)) continue;
            const int32_t from = e.chaserValue(c, e.currentStep);
            if (from == e.chaserValue(c, e.nextStep)) continue;
            const float level = static_cast<float>(from - double(inc) * value);
            e.setChannelLevel(c, level);
            ZLC1::dmxValues(c) = roundI(double(level) * factor);
        }
        // The bar stands where it was put, also when no channel moves with it.
        count = value;
    };
    drag(e.fadeUpTicks, true, e.fadeUpCount);
    drag(e.fadeDownTicks, false, e.fadeDownCount);
}

void PlaybackOps::stopFadeout() {
    if (!e.stopAndClearAfterFadeOut) return;
    e.stopAndClearAfterFadeOut = false;
    cmdClear_Click();
    e.clearsequence();
    services::buttonScreen().doneWithFade(false);
    if (e.host.hideWindow) e.host.hideWindow();
}

void PlaybackOps::setAutoTrigger(long triggerNumber, bool save) {
    setTriggerType(triggerNumber);
    if (triggerNumber == 2) {
        setUseSequenceFadetime(false);
        if (const auto bpm = services::beatDetector().detectedBpm()) setFadeTimeSlider(roundI(*bpm));
        fadeSliderFromBpm = true;
    } else {
        setUseSequenceFadetime(true);
    }
    if (save) SaveUseSequenceFadetimeShort();
}

void PlaybackOps::refreshPlaybackStatusOnShortcuts() {
    const QString& file = e.theSequenceFilename;
    if (file.size() < 6) return;
    const qsizetype below = file.size() - (platform::programFolder() + QStringLiteral("/Sequences/")).size();
    const QString name = file.right(below);
    services::buttonAutomation().masterShortcutsCheck(name);
    window->frameShortcutsCheck(name);
}

// ---------------------------------------------------------------------------
// Fades from the live output

void PlaybackOps::fadeFromCurrentOveride(int& stepToFadeTo) {
    // One variable serves as target and borrowed slot, so the slot is the
    // target after -1 has been resolved.
    if (stepToFadeTo == -1) stepToFadeTo = e.currentStep > 0 ? e.currentStep : 1;
    e.fadeFromCurrent(stepToFadeTo, true, stepToFadeTo);
}

void PlaybackOps::fadeOutFromCurrent(bool& realFade, int theCurrentStep) {
    try {
        if (theCurrentStep > 0) e.currentStep = theCurrentStep;
        const long C = e.currentStep;
        if (e.overRideCrossFadeTimes) {
            e.fadeUpTimes(C) = e.fadeFromCurrentFadeUpTime;
            e.fadeDownTimes(C) = e.fadeFromCurrentFadeDownTime;
        } else {
            if (!e.fadeFromCurrentScene) realFade = false;
            e.fadeUpTimes(C) = e.fadeFromCurrentFadeDownTime;
            e.fadeDownTimes(C) = e.fadeFromCurrentFadeDownTime;
        }
        const long n = std::min<long>(e.channelCount(), ZLC1::numberOfChannels);
        const int me = e.myPlaybackNumber;
        for (long c = 1; c <= n; ++c) {
            if (!isPatched(c) || ZLC1::channelOwner(c) != me) continue;
            e.setFadeStartLevel(c, e.chaserValue(c, C));
            const int32_t L = ZLC1::dmxValues(c);
            e.setChaserValue(c, C, L);
            e.setChannelLevel(c, static_cast<float>(L));
        }
        if (e.fadingFromCurrent) e.fadeUpCount = e.fadeDownCount = e.delayUpCount = e.delayDownCount = 0;
        e.fadingFromCurrent = true;
        e.fadeFromCurrentStep = static_cast<int32_t>(C);
        const long target = e.maxSteps + 1;
        e.nextStep = static_cast<int32_t>(target);
        // The look beneath: what the other visible playbacks hold on the
        // channels this one lets go of.
        for (long c = 1; c <= n; ++c) {
            if (!isPatched(c)) continue;
            int32_t value = 0;
            int dimmer = 100;
            const bool found = services::playbackFrame().valueBeneath(c, me, value, dimmer);
            int32_t v;
            if (ZLC1::channelFadeOut(c) || e.dimmerScalesAll)
                v = found ? roundI(double(value) * dimmer / 100.0) : 0;
            else if (isPanOrTilt(ZLC1::channelProperty(c)))
                v = (found && value > 0) ? value : e.chaserValue(c, C);
            else
                v = found ? value : 0; // not written during the fade (not stacked)
            e.setChaserValue(c, target, v);
            e.setStackedChannel(c, found);
        }
        e.calculateStepFadeValues();
        e.delayUpTicks = 0;
        e.delayDownTicks = 0;
        e.fadeUpCount = 0;
        e.fadeDownCount = 0;
        if (!realFade) e.fadeUpCount = e.fadeDownCount = e.followCount = 10000;
        e.stopAndClearAfterFadeOut = true;
        e.timerRunning = true;
    } catch (const std::exception& ex) {
        reportErrorToLog(QStringLiteral(" Fade From "), ex);
    }
}

} // namespace playback
