/*
 * Computes the transform in place: samples are stored in bit-reversed order, then merged in stages
 * of 2, 4, 8 up to 1024 points. The imaginary half is a member overwritten by each run, so one
 * object serves one run at a time.
 */
#include "showcontrol/audio/AudioFFT.h"

#include <cmath>

namespace showcontrol {

AudioFFT::AudioFFT() {
    for (int i = 0; i < kSize; ++i)
        bitReverse_[size_t(i)] = reverseBits(i, kBits);
}

int32_t AudioFFT::reverseBits(int32_t value, uint8_t bits) {
    int32_t result = 0;
    for (int b = 0; b < bits; ++b) {
        // With 10 bits, 1 becomes 512 and 3 becomes 768.
        result = result * 2 + (value & 1);
        value /= 2;
    }
    return result;
}

void AudioFFT::run(const std::array<int16_t, kSize>& samples, std::array<float, kSize>& re) {
    std::array<float, kSize>& im = imag_;
    for (int i = 0; i < kSize; ++i) {
        const auto j = size_t(bitReverse_[size_t(i)]);
        re[j] = float(samples[size_t(i)]);
        im[j] = 0.0f;
    }
    int half = 1;
    for (int size = 2; size <= kSize; size *= 2) {
        // The twiddle factor turns by delta each step through a recurrence,
        // so the sines are taken only twice per stage.
        const float delta = 6.283185f / float(size);
        // This makes alpha 1 - cos(delta), which the recurrence below subtracts. The angle turns
        // positively, so imag() has the opposite sign to the usual forward transform.
        float alpha = std::sin(0.5f * delta);
        alpha = 2.0f * alpha * alpha;
        const float beta = std::sin(delta);
        for (int s = 0; s < kSize; s += size) {
            float wr = 1.0f, wi = 0.0f;
            for (int n = 0; n < half; ++n) {
                const auto j = size_t(s + n);
                const auto k = j + size_t(half);
                const float tr = wr * re[k] - wi * im[k];
                const float ti = wr * im[k] + wi * re[k];
                re[k] = re[j] - tr;
                im[k] = im[j] - ti;
                re[j] = re[j] + tr;
                im[j] = im[j] + ti;
                // Held in d because the wi update still needs the old wr.
                const float d = alpha * wr + beta * wi;
                wi = wi - (alpha * wi - beta * wr);
                wr = wr - d;
            }
        }
        half = size;
    }
}

} // namespace showcontrol
