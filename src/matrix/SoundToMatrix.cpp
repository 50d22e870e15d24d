/*
 * Turns audio spectra into one running level per matrix column and writes the colours that follow
 * from them into the DMX values. receiveAudioData adds to columnLevels and decays them, then draw
 * picks a colour for each fixture by the mode, and paint sets its channels. Levels carry over from
 * one spectrum to the next. A matrix name and setActive(true) are needed before a spectrum has any
 * effect.
 */
#include "matrix/SoundToMatrix.h"

#include "core/ZLC1.h"
#include "matrix/MatrixFrames.h"
#include "platform/Numeric.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>

namespace matrix {

namespace {

constexpr std::array<int, 8> colorTable = {0,        16711680, 16776960, 65280,  // black blue cyan green
                                           16711935, 255,      16777215, 65535}; // magenta red white yellow

long whole(double v) {
    return static_cast<long>(platform::roundHalfEven(v));
}

// A level sum that would leave the 32-bit range leaves the level unchanged.
void addTo(long& level, double amount) {
    // Rounded at each addition, so fractions do not build up: adding 1.414 twice to 0 gives 1 and
    // then 2.
    const double sum = platform::roundHalfEven(static_cast<double>(level) + amount);
    if (sum > std::numeric_limits<int32_t>::max() || sum < std::numeric_limits<int32_t>::min()) return;
    level = static_cast<long>(sum);
}

void decay(long& level, int divisor) {
    // A divisor of 0 leaves the level undecayed.
    if (divisor != 0) level = whole(static_cast<double>(level) / divisor);
}

void paint(long fixture, int colour) {
    const ClsFixture& cls = ZLC1::lightClasses(ZLC1::fixtureLightClass(fixture));
    const long start = ZLC1::fixtureStartChannel(fixture);
    const RgbParts c = splitColor(colour);
    // Channel positions in a light class count from 1, with 0 for a colour it lacks: start 11 and
    // position 3 write channel 13.
    if (cls.redChannel > 0) ZLC1::dmxValues(start + cls.redChannel - 1) = c.red;
    if (cls.greenChannel > 0) ZLC1::dmxValues(start + cls.greenChannel - 1) = c.green;
    if (cls.blueChannel > 0) ZLC1::dmxValues(start + cls.blueChannel - 1) = c.blue;
}

} // namespace

int sensitivityDivisor(int sliderMax, int sliderValue) {
    // 1000 and 200 give 15.2, so 15. Near the slider's maximum the result is 0, and the levels
    // then only grow.
    return static_cast<int>(whole(std::abs(sliderMax - sliderValue) * 0.019));
}

void SoundToMatrix::setMatrixName(const QString& name) {
    name_ = name;
    const MatrixSize size = findMatrixBounds(name);
    width_ = size.width;
    height_ = size.height;
    // Without pixels the old levels stay, but a width of 0 keeps receiveAudioData from using them.
    if (width_ > 0) columnLevels.assign(static_cast<size_t>(width_), 0);
}

void SoundToMatrix::setFrontColor(int colour) {
    if (mode_ == RandomFrequency || mode_ == RandomColorFlash) return;
    front_ = colour;
}

void SoundToMatrix::setActive(bool on) {
    // Only the change from on to off clears channels; repeating the call touches nothing.
    if (active_ && !on) {
        for (long n = 1; n <= ZLC1::numberOfChannels; ++n) {
            if (ZLC1::channelOwner(n) != 0) continue;
            ZLC1::channelDisplayColor(n) = 0;
            const QString& property = ZLC1::channelProperty(n);
            if (property != QLatin1String("tilt") && property != QLatin1String("pan")) ZLC1::dmxValues(n) = 0;
        }
    }
    active_ = on;
}

double SoundToMatrix::uniform() {
    if (random) return random();
    // One engine serves every playback, seeded on first use.
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

void SoundToMatrix::receiveAudioData(const std::vector<float>& S, int d) {
    if (!active_) return;
    const int W = width_;
    // Also keeps the division by W below from meeting 0.
    if (W == 0) return;
    if (static_cast<int>(columnLevels.size()) < W) columnLevels.resize(static_cast<size_t>(W), 0);
    // The first tenth of the columns shares the low elements 2 to 20; the others move up the
    // spectrum in steps of s. For W = 32, n is 3 and s is 8.
    const long n = whole(W * 0.1);
    const long s = whole(255.0 / W);
    // An element past the spectrum's end adds nothing.
    auto element = [&S](long i) -> std::optional<double> {
        if (i < 0 || i >= static_cast<long>(S.size())) return std::nullopt;
        return static_cast<double>(whole(S[static_cast<size_t>(i)]));
    };
    for (long j = 1; j <= n; ++j) {
        long& L = columnLevels[static_cast<size_t>(j - 1)];
        // The division is whole-numbered, so values below 1900 add nothing and 7600 adds 2.
        for (long k = 1; k <= 10; ++k)
            if (auto v = element(2 * k)) addTo(L, std::sqrt(std::abs(static_cast<long>(*v) / 1900)));
        decay(L, d);
    }
    long e = 15;
    for (long j = n + 1; j <= W; ++j) {
        long& L = columnLevels[static_cast<size_t>(j - 1)];
        // From 510 columns on s rounds to 0, and the loop would never end. For W = 32, column 4
        // reads elements 30, 46 and 62 and column 5 starts at 46, so neighbouring bands overlap.
        if (s > 0)
            for (long f = e; f <= s * j; f += s)
                if (auto v = element(2 * f)) addTo(L, std::sqrt(std::abs(static_cast<long>(*v) / 40)));
        decay(L, d);
        e += s;
    }
    draw();
}

void SoundToMatrix::randomColourChange() {
    // Sixteen calls only count; the seventeenth draws a new colour.
    if (colorChangeCount_ <= 15) {
        ++colorChangeCount_;
        return;
    }
    // Gives 1 to 8, the two end entries half as likely as the rest because of the rounding.
    const long i = whole(uniform() * 7 + 1);
    front_ = colorTable[static_cast<size_t>(std::clamp<long>(i, 1, 8) - 1)];
    colorChangeCount_ = 0;
}

void SoundToMatrix::draw() {
    const int H = height_, W = width_;
    // Other modes paint nothing, though their levels still run.
    if (mode_ < MultiColorEq || mode_ > LevelMeter) return;
    if (mode_ == RandomFrequency || mode_ == RandomColorFlash) randomColourChange();
    double sum = 0;
    for (long v : columnLevels)
        sum += static_cast<double>(v);
    const long mean = whole(sum / W);
    const long meter = whole(2 * sum / W);
    const RgbParts front = splitColor(front_);
    for (long i = 1; i <= ZLC1::numberOfFixtures; ++i) {
        if (ZLC1::fixtureMatrixName(i) != name_) continue;
        const long x = ZLC1::fixtureMatrixColumn(i), y = ZLC1::fixtureMatrixRow(i);
        // A pixel outside the columns has no level.
        if (x < 1 || x > W || y < 1) continue;
        // Counts rows from the bottom, so bars grow upwards: in 10 rows, row 10 gives 1.
        const long r = H + 1 - y;
        const double L = static_cast<double>(columnLevels[static_cast<size_t>(x - 1)]);
        switch (mode_) {
        case MultiColorEq:
            // The test is strict, so level 4 lights rows 1 to 3. With H = 10, rows 1 to 3 are
            // green, 4 to 6 yellow and the rest red.
            if (r < L)
                paint(i, r <= 0.33 * H ? 65280 : r <= 0.66 * H ? 65535 : 255);
            else
                paint(i, back_);
            break;
        case NormalEq:
            paint(i, r < L ? front_ : back_);
            break;
        case UpsideDownEq:
            paint(i, y < L ? front_ : back_);
            break;
        case RandomFrequency:
        case ColorFrequency: {
            // Drawn anew for each pixel, so a higher level lights more of the column in scattered
            // places.
            const long a = whole(uniform() * (H - 1) + 1);
            paint(i, a < L / 2 ? front_ : back_);
            break;
        }
        case ColorFlash:
        case RandomColorFlash:
            // Below 2 the pixels keep what was last painted.
            if (mean >= 2) {
                auto part = [mean](int c) {
                    // A mean of 10 shows the front colour as it is; 5 turns a part of 200 into
                    // 100, and 20 would give 400 and is cut to 255.
                    return static_cast<int>(std::min<long>(255, whole(mean / 10.0 * c)));
                };
                paint(i, rgbColour(part(front.red), part(front.green), part(front.blue)));
            }
            break;
        case LevelMeter:
            // One height for all columns, twice the mean level.
            paint(i, r < meter ? front_ : back_);
            break;
        default:
            break;
        }
    }
}

} // namespace matrix
