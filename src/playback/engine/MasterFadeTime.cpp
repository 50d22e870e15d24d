// The master fade time of a playback: the window's slider, a fade of 0 to 3
// seconds, put into the fade times of the steps, and the tempo it stands for.
#include "playback/engine/PlaybackOps.h"

#include "core/Main.h"
#include "core/ZLC1.h"
#include "platform/Numeric.h"

#include <QLineEdit>
#include <algorithm>
#include <cmath>

namespace playback {

namespace {

constexpr int sliderFullScale = 5000;

} // namespace

void PlaybackOps::setFadeTimeSliderValue(int value) {
    fadeTimeSlider = std::clamp(value, 0, sliderFullScale);
    vsliderFadeTime_Scroll();
    if (auto& f = opsCalls().showFadetimeOnMain) f();
}

void PlaybackOps::vsliderFadeTime_Scroll() {
    if (e.currentStep == 0 && !e.timerRunning) return;
    const float s = 3.0f * static_cast<float>(fadeTimeSlider) / sliderFullScale;
    const float t = static_cast<float>(platform::roundHalfEven(double(s) * 100) / 100);

    const bool console = Main::exists();
    if (console && ZLC1::currentPlayback == e.myPlaybackNumber) {
        Main& m = Main::instance();
        for (int box : {0, 1})
            if (QLineEdit* edit = m.txtfadeTime[size_t(box)]) edit->setText(platform::numberTextF(t));
    }
    if (e.timerRunning) {
        // The console's own fade slider held down makes the time the steps' own.
        const bool held = console && Main::instance().mouseDownOnFade;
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
    if (tempo < 225) bpm = tempo;
}

} // namespace playback
