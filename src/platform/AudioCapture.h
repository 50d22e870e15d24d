#pragma once
// Sound input for the beat detector: one capture device at 11025 samples per
// second, 16-bit mono, read by polling (no callback). Without a sound input
// the program's capture opens nothing; tests put a fake one in its place.
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class AudioCapture {
  public:
    static constexpr int kSampleRate = 11025;

    virtual ~AudioCapture() = default;
    // Opens and starts input device number `device` (its place in
    // audioInputNames()). False when there is no such device or it refuses.
    virtual bool open(int device) = 0;
    virtual void close() = 0;
    // Open and still delivering; false once the device has gone away.
    virtual bool isOpen() const = 0;
    // Appends the samples captured since the last call.
    virtual void read(std::vector<int16_t>& samples) = 0;
};

std::unique_ptr<AudioCapture> makeAudioCapture();

} // namespace platform
