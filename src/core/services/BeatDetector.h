#pragma once
// Services of the beat detector BeatDetect: the tempo of the audio input
// and its capture for the sound-driven matrix modes.
#include "core/Services.h"

#include <optional>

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
};

inline BeatDetector& beatDetector() {
    return get<BeatDetector>();
}

} // namespace services
