#pragma once
// Services of the beat detector BeatDetect: the tempo of the audio input
// and its capture for the sound-driven matrix modes.
#include "core/Services.h"

#include <optional>
#include <utility>

namespace services {

class BeatDetector {
  public:
    static constexpr const char* serviceName = "beat detection";
    virtual ~BeatDetector() = default;

    // BeatDetect.getBpm; nothing without a beat detector.
    virtual std::optional<double> detectedBpm() {
        absent(serviceName);
        return std::nullopt;
    }
    // BeatDetect.startForMatrix.
    virtual void startBeatForMatrix() { absent(serviceName); }
    // The audio trigger panel's Sensitivity slider as {maximum, value}; its
    // designed range and start value without a beat detector.
    virtual std::pair<int, int> sensitivitySlider() {
        absent(serviceName);
        return {1000, 200};
    }
};

inline BeatDetector& beatDetector() {
    return get<BeatDetector>();
}

} // namespace services
