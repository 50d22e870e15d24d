// The spectrum transform against a plain DFT worked out here in double
// precision, on the blocks the capture hands over (512 samples, 512 zeros).
#include "showcontrol/audio/AudioFFT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace showcontrol;

namespace {

using Block = std::array<int16_t, AudioFFT::kSize>;
using Spectrum = std::array<float, AudioFFT::kSize>;

// Real parts of sum x[n] e^(-2 pi i n m / N).
std::array<double, AudioFFT::kSize> dftReal(const Block& x) {
    std::array<double, AudioFFT::kSize> out{};
    const double N = AudioFFT::kSize;
    for (int m = 0; m < AudioFFT::kSize; ++m) {
        double sum = 0;
        for (int n = 0; n < AudioFFT::kSize; ++n)
            sum += x[size_t(n)] * std::cos(2 * M_PI * double((long(n) * m) % AudioFFT::kSize) / N);
        out[size_t(m)] = sum;
    }
    return out;
}

Spectrum transform(const Block& x) {
    AudioFFT fft;
    Spectrum re{};
    fft.run(x, re);
    return re;
}

// Single precision over ten stages: the error grows with the block's size.
void expectMatchesDft(const Block& x, const char* what) {
    double scale = 1;
    for (int16_t v : x)
        scale += std::abs(v);
    const Spectrum got = transform(x);
    const auto want = dftReal(x);
    for (int m = 0; m < AudioFFT::kSize; ++m)
        ASSERT_NEAR(got[size_t(m)], want[size_t(m)], 2e-5 * scale) << what << " bin " << m;
}

TEST(AudioFFT, ReversesTheLowTenBits) {
    const int cases[][2] = {{1, 512}, {3, 768}, {6, 384}, {1023, 1023}, {0, 0}, {512, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(AudioFFT::reverseBits(c[0], 10), c[1]) << c[0];
}

TEST(AudioFFT, EdgeBlocksMatchThePlainTransform) {
    Block silence{};
    for (float v : transform(silence))
        EXPECT_EQ(v, 0.0f);

    Block impulse{};
    impulse[0] = 1000;
    for (float v : transform(impulse))
        EXPECT_NEAR(v, 1000.0f, 1e-2);
    impulse[0] = 0;
    impulse[5] = -32768; // a shifted full-scale impulse rotates through every bin
    expectMatchesDft(impulse, "shifted impulse");

    // DC over the captured half: 512 v at bin 0, v at odd bins, 0 at the others.
    Block dc{};
    for (int n = 0; n < 512; ++n)
        dc[size_t(n)] = 300;
    const Spectrum s = transform(dc);
    EXPECT_NEAR(s[0], 512 * 300.0f, 0.5f);
    for (int m = 1; m < AudioFFT::kSize; ++m)
        EXPECT_NEAR(s[size_t(m)], m % 2 ? 300.0f : 0.0f, 1.0f) << m;
    expectMatchesDft(dc, "dc");

    // A cosine at bin 64 over the captured half lands in bins 64 and 960.
    Block tone{};
    for (int n = 0; n < 512; ++n)
        tone[size_t(n)] = int16_t(std::lround(10000 * std::cos(2 * M_PI * 64 * n / 1024.0)));
    const Spectrum t = transform(tone);
    EXPECT_NEAR(t[64], 256 * 10000.0f, 50.0f);
    EXPECT_NEAR(t[960], 256 * 10000.0f, 50.0f);
    expectMatchesDft(tone, "tone");
}

TEST(AudioFFT, NoiseMatchesThePlainTransformAndMirrors) {
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> dist(-32768, 32767);
    Block noise{};
    for (int n = 0; n < 512; ++n)
        noise[size_t(n)] = int16_t(dist(gen));
    expectMatchesDft(noise, "noise");
    const Spectrum s = transform(noise);
    for (int m = 1; m < 512; ++m)
        EXPECT_NEAR(s[size_t(m)], s[size_t(1024 - m)], 2e-6 * 512 * 32768) << m;
}

} // namespace
