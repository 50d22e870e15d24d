#pragma once
// The program's beat detector as the beat detection service: capture from
// the sound card, beats to the playbacks and the button screen's auto-pilot.
#include "core/services/BeatDetector.h"
#include "showcontrol/audio/BeatDetector.h"

#include <memory>

namespace showcontrol {

// This build has no audio capture: every device reports that it is missing.
class NoAudioDevice : public AudioBlockSource {
  public:
    bool open(int) override { return false; }
    void close() override {}
    bool isOpen() const override { return false; }
    bool takeFinished(std::array<int16_t, AudioFFT::kSize>&) override { return false; }
    bool queued() const override { return false; }
};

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
    // The program's one detector, made on first use.
    showcontrol::BeatDetector& detector();

  private:
    NoAudioDevice source_;
    ProgramBeatOutputs outputs_;
    std::unique_ptr<showcontrol::BeatDetector> detector_;
};

} // namespace showcontrol
