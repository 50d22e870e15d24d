#pragma once
// The program's beat detector as the beat detection service: capture from
// the sound card, beats to the playbacks and the button screen's auto-pilot.
#include "core/services/BeatDetector.h"
#include "showcontrol/audio/BeatDetector.h"
#include "showcontrol/audio/CaptureBlockSource.h"

#include <memory>

namespace showcontrol {

class ProgramBeatOutputs : public BeatOutputs {
  public:
    void setFadeTime(int tempo) override;
    void spectrum(const AudioSpectrum& s) override;
    void beat() override;
};

class BeatDetectService : public services::BeatDetector {
  public:
    static BeatDetectService& service();
    std::optional<double> detectedBpm() override;
    void startBeatForMatrix() override;
    std::pair<int, int> sensitivitySlider() override;
    void resetShow() override;
    // The program's one detector, made on first use.
    showcontrol::BeatDetector& detector();

  private:
    CaptureBlockSource source_;
    ProgramBeatOutputs outputs_;
    std::unique_ptr<showcontrol::BeatDetector> detector_;
};

} // namespace showcontrol
