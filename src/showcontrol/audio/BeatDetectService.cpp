/*
 * Connects the one beat detector to the rest of the program: tempo and spectra go to the
 * playbacks, beats to the button automation, and service calls to the detector. The detector is
 * made on first use, and the panel takes it from here.
 */
#include "showcontrol/audio/BeatDetectService.h"

#include "core/services/ButtonAutomation.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/frame/PlaybackRouting.h"
#include "showcontrol/audio/BeatDetect.h"

#include <QSlider>
#include <vector>

namespace showcontrol {

void ProgramBeatOutputs::setFadeTime(int tempo) {
    frame::routes().broadcast([&](frmPlayBackControl& p) { playback::opsOf(p).setFadeTimeSlider(tempo); });
}

void ProgramBeatOutputs::beat() {
    services::buttonAutomation().recieveBeat();
}

void ProgramBeatOutputs::spectrum(const AudioSpectrum& s) {
    // Copied once before the broadcast; only playbacks that ask for audio receive it.
    const std::vector<float> values(s.begin(), s.end());
    frame::routes().broadcast([&](frmPlayBackControl& p) {
        playback::PlaybackOps& ops = playback::opsOf(p);
        if (ops.returnAudioToMatrixStatus()) ops.recieveAudioData(values);
    });
}

BeatDetectService& BeatDetectService::service() {
    static BeatDetectService s;
    return s;
}

showcontrol::BeatDetector& BeatDetectService::detector() {
    // The detector keeps references to source_ and outputs_, which are declared before it and so
    // outlive it.
    if (!detector_) detector_ = std::make_unique<showcontrol::BeatDetector>(source_, outputs_);
    return *detector_;
}

std::optional<double> BeatDetectService::detectedBpm() {
    return double(detector().tempo());
}

void BeatDetectService::startBeatForMatrix() {
    detector().startForMatrix();
}

void BeatDetectService::resetShow() {
    // A detector not made yet has nothing running.
    if (!detector_) return;
    // The order matters: doStop switches the metronome on, and stopBeat then switches it off.
    if (detector_->capturing()) detector_->doStop();
    detector_->stopBeat();
}

std::pair<int, int> BeatDetectService::sensitivitySlider() {
    // Creates the panel if it does not exist yet.
    const QSlider* slider = BeatDetect::instance().sensitivitySlider();
    return {slider->maximum(), slider->value()};
}

} // namespace showcontrol
