#pragma once
// Services of the beat detector BeatDetect: the tempo of the audio input
// and its capture for the sound-driven matrix modes.
#include "core/Services.h"

#include <optional>
#include <utility>

namespace services {

class AbsentBeatDetector;

class BeatDetector {
  public:
    using Absent = AbsentBeatDetector;
    static constexpr const char* serviceName = "beat detection";
    virtual ~BeatDetector() = default;

    // BeatDetect.getBpm; nothing without a beat detector.
    virtual std::optional<double> detectedBpm() = 0;
    // BeatDetect.startForMatrix.
    virtual void startBeatForMatrix() = 0;
    // The audio trigger panel's Sensitivity slider as {maximum, value}.
    virtual std::pair<int, int> sensitivitySlider() = 0;
    // ---- the program's reset (core/ShowReset.h) ----
    // Capture and the metronome stopped, so no beat of the last show steps
    // the next one.
    virtual void resetShow() = 0;
};

// The beat detection absent: what the console answers before installAllSeams()
// and in tests that start below the windows.
class AbsentBeatDetector : public BeatDetector {
  public:
    void resetShow() override {}
    std::optional<double> detectedBpm() override { return std::nullopt; }
    void startBeatForMatrix() override {}
    // The slider's designed range and start value.
    std::pair<int, int> sensitivitySlider() override { return {1000, 200}; }
};

inline BeatDetector& beatDetector() {
    return get<BeatDetector>();
}

} // namespace services
