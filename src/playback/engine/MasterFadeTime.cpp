// The master fade time of a playback: the window's slider, a fade of 0 to 3
// seconds, put into the fade times of the steps, the tempo it stands for, and
// the tap tempo that can set it.
#include "playback/engine/PlaybackOps.h"

#include "core/AppLog.h"
#include "core/ErrorReport.h"
#include "core/ZLC1.h"
#include "core/services/ButtonScreen.h"
#include "core/services/Programmer.h"
#include "platform/Numeric.h"
#include "platform/Timer.h"

#include <algorithm>
#include <cmath>

namespace playback {

namespace {

constexpr int sliderFullScale = 5000;

int32_t roundI(double v) {
    return static_cast<int32_t>(platform::roundHalfEven(v));
}

// The slider value of a tempo: one fade lasts one beat, at most 3 s.
int sliderFor(double bpm) {
    return static_cast<int>(
        std::min<double>(sliderFullScale, platform::roundHalfEven(60.0 / bpm * sliderFullScale / 3)));
}

} // namespace

// ---------------------------------------------------------------------------
// Tap tempo

void clsBpmTimer::beatPressed() {
    beatPressed(platform::nowMs());
}

void clsBpmTimer::beatPressed(qint64 now) {
    if (!tapped) {
        tapped = true;
        lastTapTime = now;
        return;
    }
    if (lastTapTime < now) {
        historyPosition = (historyPosition + 1) % 8;
        tempoHistory[historyPosition] = static_cast<float>(60000.0 / double(now - lastTapTime));
        double sum = 0;
        for (float t : tempoHistory)
            sum += t;
        bpm_ = static_cast<float>(platform::roundHalfEven(sum / 8));
        if (bpm_ == 0) bpm_ = 1;
    }
    lastTapTime = now;
}

int32_t clsBpmTimer::myBpm() const {
    return roundI(bpm_);
}

void clsBpmTimer::resetBPM(float tempo) {
    bpm_ = static_cast<float>(platform::roundHalfEven(tempo));
    for (float& t : tempoHistory)
        t = tempo;
}

// ---------------------------------------------------------------------------
// The slider

void PlaybackOps::setFadeTimeSliderValue(int value) {
    fadeTimeSlider = std::clamp(value, 0, sliderFullScale);
    vsliderFadeTime_Scroll();
    services::programmer().showFadetimeOnMain();
}

void PlaybackOps::vsliderFadeTime_Scroll() {
    if (e.currentStep == 0 && !e.timerRunning) return;
    const float s = 3.0f * static_cast<float>(fadeTimeSlider) / sliderFullScale;
    const float t = static_cast<float>(platform::roundHalfEven(double(s) * 100) / 100);

    auto& console = services::programmer();
    if (ZLC1::currentPlayback == e.myPlaybackNumber) console.showFadeTimeOnConsole(platform::numberTextF(t));
    if (e.timerRunning) {
        // The console's own fade slider held down makes the time the steps' own.
        const bool held = console.fadeSliderHeld();
        const long last = std::min<long>(e.maxSteps + 1, e.fadeUpTimes.ubound());
        for (long i = 1; i <= last; ++i) {
            e.fadeUpTimes(i) = t;
            e.fadeDownTimes(i) = t;
            if (held) {
                e.sequenceFadeUpTimes(i) = t;
                e.sequenceFadeDownTimes(i) = t;
            }
        }
    } else if (e.fadeUpTimes.inRange(e.currentStep)) {
        e.fadeUpTimes(e.currentStep) = t;
        e.fadeDownTimes(e.currentStep) = t;
    }
    e.calculateStepFadeValues();

    const double tempo = platform::roundHalfEven(60.0 / (double(s) + 0.0001));
    // A fade of (nearly) no time is no beat: at 0 s the sum above reads
    // 600000, which the console strip would show as the tempo. Past what
    // the three-digit box can show, the tempo that stands is shown instead.
    lblBPM = tempo < 1000 ? platform::numberText(tempo) : QString::number(bpmTimer.myBpm());
    if (tempo < 225) bpmTimer.resetBPM(static_cast<float>(tempo));
}

void PlaybackOps::increaseFadeTimeSliderValue() {
    if (fadeTimeSlider >= 4990) return;
    fadeTimeSlider += 5;
    e.useSequenceFadeTime = false;
    vsliderFadeTime_Scroll();
    services::programmer().showFadetimeOnMain();
}

void PlaybackOps::decreaseFadeTimeSliderValue() {
    if (fadeTimeSlider <= 10) return;
    fadeTimeSlider -= 5;
    e.useSequenceFadeTime = false;
    vsliderFadeTime_Scroll();
    services::programmer().showFadetimeOnMain();
}

void PlaybackOps::setUseSequenceFadetime(bool value) {
    if (value == e.useSequenceFadeTime) return;
    e.useSequenceFadeTime = value;
    if (value) {
        // The steps get their own fade times back.
        const long top = std::min({e.fadeUpTimes.ubound(), e.fadeDownTimes.ubound(),
                                   e.sequenceFadeUpTimes.ubound(), e.sequenceFadeDownTimes.ubound()});
        for (long i = 1; i <= top; ++i) {
            e.fadeUpTimes(i) = e.sequenceFadeUpTimes(i);
            e.fadeDownTimes(i) = e.sequenceFadeDownTimes(i);
        }
    } else {
        vsliderFadeTime_Scroll();
    }
}

void PlaybackOps::setFadeTimeSlider(int32_t bpmValue) {
    if (bpmValue == 0) return;
    try {
        const bool global = services::buttonScreen().tapSyncGlobal();
        if (optMode != 2 && !global) return;
        const int v = sliderFor(double(bpmValue));
        if (v != fadeTimeSlider || fadeSliderFromBpm) {
            e.useSequenceFadeTime = false;
            fadeTimeSlider = v;
            vsliderFadeTime_Scroll();
            fadeSliderFromBpm = false;
        }
        bpmTimer.resetBPM(static_cast<float>(bpmValue));
    } catch (const std::exception& ex) {
        writeAppLog(QStringLiteral("Error setting fadetime:") + errorText(ex));
    }
}

void PlaybackOps::recieveTheBeat(bool fromMain) {
    if (!fromMain && optMode != 2) return;
    cmbBeatSync_Click();
    services::programmer().showFadetimeOnMain();
}

void PlaybackOps::cmbBeatSync_Click() {
    bpmTimer.beatPressed();
    lblBPM = QString::number(bpmTimer.myBpm());
    const int v = sliderFor(double(bpmTimer.myBpm()));
    if (v != fadeTimeSlider) {
        fadeTimeSlider = v;
        vsliderFadeTime_Scroll();
    }
    if (e.useSequenceFadeTime && e.timerRunning) setUseSequenceFadetime(false);
    e.calculateStepFadeValues();
}

void PlaybackOps::cmbBeatSync_RightDown() {
    e.timerRunning = false;
}

void PlaybackOps::cmbBeatSync_RightUp() {
    e.timerRunning = true;
    e.advanceStep(false);
    cmbBeatSync_Click();
}

} // namespace playback
