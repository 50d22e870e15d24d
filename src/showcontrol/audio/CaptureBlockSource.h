#pragma once
// The sound card as the beat detector polls it: samples from the capture
// device gather into the one 512-sample buffer; once it is full it is
// finished and handed over whole, and capture starts a fresh buffer (what
// arrived beyond it is dropped, so the spectrum never lags behind the music).
#include "platform/AudioCapture.h"
#include "showcontrol/audio/BeatDetector.h"

#include <functional>
#include <memory>
#include <vector>

namespace showcontrol {

class CaptureBlockSource : public AudioBlockSource {
  public:
    using Factory = std::function<std::unique_ptr<platform::AudioCapture>()>;
    explicit CaptureBlockSource(Factory make = platform::makeAudioCapture);

    bool open(int device) override;
    void close() override;
    bool isOpen() const override;
    bool takeFinished(std::array<int16_t, AudioFFT::kSize>& block) override;
    bool queued() const override;

  private:
    static constexpr size_t kBuffer = 512;
    Factory make_;
    std::unique_ptr<platform::AudioCapture> capture_;
    std::vector<int16_t> pending_;
};

} // namespace showcontrol
