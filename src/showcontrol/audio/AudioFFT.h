#pragma once
// The spectrum of a capture block: a 1024-point radix-2 transform in single
// precision, unnormalised. Only the real parts are used; for real input they
// are those of the ordinary forward transform.
#include <array>
#include <cstdint>

namespace showcontrol {

class AudioFFT {
  public:
    static constexpr int kSize = 1024;
    static constexpr int kBits = 10;

    AudioFFT();

    // The low `bits` bits of value in reverse order.
    static int32_t reverseBits(int32_t value, uint8_t bits);

    // Fills realOut with the real parts (index = frequency bin); the
    // imaginary parts stay in imag().
    void run(const std::array<int16_t, kSize>& samples, std::array<float, kSize>& realOut);
    const std::array<float, kSize>& imag() const { return imag_; }

  private:
    std::array<int32_t, kSize> bitReverse_{};
    std::array<float, kSize> imag_{};
};

// What the program sees of the latest transform: the 1024 real parts and a
// final 0.
using AudioSpectrum = std::array<float, AudioFFT::kSize + 1>;

} // namespace showcontrol
