/*
 * Turns captured sound, or a metronome when nothing is captured, into beats, a tempo and the light
 * and meter states. Each capture tick takes a finished buffer, transforms it and compares the
 * level of one band with the threshold; a beat goes through registerBeat, which updates the tempo,
 * and then to the outputs. The two timers share tempoBpm_ and tapLight_, and metronomeTick does
 * nothing while capture runs.
 */
#include "showcontrol/audio/BeatDetector.h"

#include "core/Host.h"

#include <cmath>

namespace showcontrol {

namespace {
// Whole numbers from fractions go to the nearest, a half to the even one.
qint64 roundEven(double v) {
    return qint64(std::nearbyint(v));
}
double round4(double v) {
    return std::nearbyint(v * 10000.0) / 10000.0;
}
QString bpmText(float bpm) {
    // A tempo that rounds to 0 shows as " BPM" without a number.
    const qint64 whole = roundEven(bpm);
    return (whole == 0 ? QString() : QString::number(whole)) + QStringLiteral(" BPM");
}
} // namespace

BeatDetector::BeatDetector(AudioBlockSource& source, BeatOutputs& outputs) : source_(source), out_(outputs) {
    capture_.setInterval(15);
    capture_.onTick = [this] { pollAudioInput(); };
    metronome_.setInterval(60);
    metronome_.onTick = [this] { metronomeTick(); };
}

void BeatDetector::changed() {
    if (onChanged) onChanged();
}

void BeatDetector::sendTempo() {
    out_.setFadeTime(int(roundEven(tempoBpm_)));
}

QString BeatDetector::noDeviceText(int device, const QString& name) {
    return QStringLiteral("Wave input device didn't open. Souncard may be busy with another apllication.  ") +
           QStringLiteral(" Index: ") + QString::number(device) + QStringLiteral(" Device Name: ") + name;
}

void BeatDetector::startButton() {
    if (capture_.enabled())
        doStop();
    else
        startForMatrix();
}

void BeatDetector::startForMatrix() {
    if (capture_.enabled()) return;
    // The metronome goes off before the device is tried and stays off if the open fails.
    metronome_.setEnabled(false);
    if (!source_.open(device)) {
        host::msgBox(noDeviceText(device, deviceName), host::vbExclamation,
                     QStringLiteral("Windows Media Message"));
        // Nothing to capture from: the detector stays stopped, and a later
        // start cannot leave a second device open.
        changed();
        return;
    }
    capture_.setEnabled(true);
    changed();
}

void BeatDetector::doStop() {
    capture_.setEnabled(false);
    // Switched on even if it was stopped before, so a caller that wants silence must call stopBeat
    // afterwards.
    metronome_.setEnabled(true);
    source_.close();
    tickBusy_ = false;
    changed();
}

void BeatDetector::stopBeat() {
    metronome_.setEnabled(false);
}

void BeatDetector::pressTempoButton(bool down) {
    if (down) {
        metronome_.setEnabled(false);
        metronomeTicks_ = 0;
    } else {
        metronome_.setEnabled(true);
    }
}

void BeatDetector::tap() {
    doStop();
    registerBeat();
    if (!metronome_.enabled()) metronome_.setEnabled(true);
}

void BeatDetector::setTempo(int bpm) {
    tempoBpm_ = float(bpm);
    // Fills the beat history with the new tempo, so the next measured beats are averaged with it
    // and not with older values.
    for (size_t i = 1; i < ring_.size(); ++i)
        ring_[i] = float(bpm);
    caption_ = QString::number(bpm) + QStringLiteral(" BPM");
    sendTempo();
    metronome_.setEnabled(false);
    metronome_.setEnabled(true);
    changed();
}

void BeatDetector::registerBeat() {
    const float now = float(platform::nowMs());
    // A lastBeatTime_ of 0 means no beat yet. Then, or if the clock has not moved on, there is no
    // interval to measure and the tempo becomes 0.
    if (lastBeatTime_ != 0 && lastBeatTime_ < now) {
        ringPosition_ = (ringPosition_ + 1) % 8;
        // 500 ms since the last beat gives 60000 / 500 = 120 BPM.
        ring_[size_t(ringPosition_)] = 60000.0f / (now - lastBeatTime_);
        float sum = 0;
        for (float v : ring_)
            sum += v;
        tempoBpm_ = sum / 8;
    } else {
        tempoBpm_ = 0;
    }
    lastBeatTime_ = float(platform::nowMs());
    // With averaging, the tempo is sent only when the ring stands at its last slot.
    if (trigger != Trigger::adjustWithAveraging || ringPosition_ == 7) sendTempo();
    caption_ = bpmText(tempoBpm_);
    changed();
}

void BeatDetector::pollAudioInput() {
    if (tickBusy_ || !source_.isOpen()) {
        // Capture ends itself here; the device goes with it.
        capture_.setEnabled(false);
        source_.close();
        tickBusy_ = false;
        changed();
        return;
    }
    tickBusy_ = true;
    if (source_.takeFinished(block_)) {
        bufferQueued_ = false;
        fft_.run(block_, real_);
        std::copy(real_.begin(), real_.end(), spectrum_.begin());
        out_.spectrum(spectrum_);
    }
    bufferQueued_ = source_.queued();

    const int lo = std::clamp(frequency, 0, AudioFFT::kSize);
    // Both ends count: frequency 6 and range 8 give bins 6 to 14, so n is 9. Without a new buffer
    // the previous spectrum is measured again.
    const int hi = std::clamp(lo + range, lo, AudioFFT::kSize);
    double sum = 0;
    for (int i = lo; i <= hi; ++i)
        sum += double(roundEven(std::fabs(spectrum_[size_t(i)])));
    const int n = hi - lo + 1;
    if (sum > 0) {
        bandLevel_ = (sensitivity / 300.0) * (sum / n + sum / n);
        levelThreshold_ = threshold;
    }
    const qint64 m = roundEven(bandLevel_ / 100);
    if (m >= 20000) {
        meter_ = 19999;
        clip_ = true;
    } else {
        meter_ = int(m);
        clip_ = false;
    }
    const float now = float(platform::nowMs());
    if (trigger == Trigger::adjustPerTrigger && skipTarget == 0 && lastBeatTime_ + 650 < now) {
        // After 650 ms without a beat the tempo drops by a tenth on each tick: 120, 108, 97.2.
        if (tempoBpm_ > 10 && tempoBpm_ < 200) tempoBpm_ *= 0.9f;
        caption_ = bpmText(tempoBpm_);
        sendTempo();
    }
    if (automaticThreshold) {
        const double t = levelThreshold_;
        // With a threshold of 4500, a level above 650000 raises it to 4555 and one below 200000
        // lowers it to 4485; in between it stays.
        if (bandLevel_ > t * 100 + 200000)
            threshold = levelThreshold_ + 55;
        else if (bandLevel_ < t * 100 - 250000 && levelThreshold_ >= 2500)
            threshold = levelThreshold_ - 15;
        threshold = std::clamp(threshold, 0, 20000);
    }
    if (tapLight_) ++tapLightTicks_;
    const float d = now - lastBeatTime_;
    // A threshold of 4500 is passed at a level above 337500.
    if (d > 400 && bandLevel_ > levelThreshold_ * 75.0 && bufferQueued_) {
        // The count is 1 after a beat, so with a target of 16 the sixteenth further loud tick
        // gives the next one.
        if (skipCount_ >= skipTarget) {
            skipCount_ = 0;
            registerBeat();
            tapLight_ = true;
            out_.beat();
        }
        ++skipCount_;
        tapLightTicks_ = 0;
    }
    if (tapLightTicks_ > 5) tapLight_ = false;
    tickBusy_ = false;
    changed();
}

void BeatDetector::metronomeTick() {
    if (capture_.enabled()) return;
    ++metronomeTicks_;
    if (metronomeTicks_ > 2 && tapLight_) tapLight_ = false;
    if (tempoBpm_ <= 0 || tempoBpm_ >= 500) return;
    // At 120 BPM a beat lasts 0.5 s; with 60 ms ticks the ninth, at 0.54 s, is the first to reach
    // it.
    if (round4(metronome_.interval() * metronomeTicks_ / 1000.0) >= round4(60.0 / tempoBpm_)) {
        sendTempo();
        tapLight_ = true;
        out_.beat();
        metronomeTicks_ = 0;
    }
    changed();
}

} // namespace showcontrol
