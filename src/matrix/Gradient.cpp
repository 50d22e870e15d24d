#include "matrix/Gradient.h"

#include "core/Host.h"
#include "platform/Error.h"
#include "platform/Numeric.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace matrix {

namespace {

double whole(double v) {
    return platform::roundHalfEven(v);
}

// Sorted by ascending position in passes against a whole-number running
// minimum, so stops less than one unit apart may keep their list order.
std::vector<GradientStop> sortStops(std::vector<GradientStop> rest) {
    std::vector<GradientStop> sorted;
    while (!rest.empty()) {
        double minimum = 101;
        size_t candidate = 0;
        for (size_t i = 0; i < rest.size(); ++i)
            if (rest[i].position < minimum) {
                candidate = i;
                minimum = whole(rest[i].position);
            }
        sorted.push_back(rest[candidate]);
        rest[candidate] = rest.back();
        rest.pop_back();
    }
    return sorted;
}

int blend(const RgbParts& from, double dR, double dG, double dB, int g) {
    return rgbColour(static_cast<int>(whole(g * dR + from.red)), static_cast<int>(whole(g * dG + from.green)),
                     static_cast<int>(whole(g * dB + from.blue)));
}

struct Segment {
    RgbParts from;
    double dR = 0, dG = 0, dB = 0;
};

Segment segment(const GradientStop& a, const GradientStop& b, double n) {
    Segment s;
    s.from = splitColor(a.colour);
    if (n > 0) {
        const RgbParts to = splitColor(b.colour);
        s.dR = (to.red - s.from.red) / n;
        s.dG = (to.green - s.from.green) / n;
        s.dB = (to.blue - s.from.blue) / n;
    }
    return s;
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

void drawBands(Raster& target, std::vector<GradientStop> stops, float angle) {
    const double W = target.width(), H = target.height();
    const long E = static_cast<long>(whole(angle));
    if (E % 360 >= 180) {
        const size_t n = stops.size();
        std::vector<GradientStop> mirrored(stops);
        for (size_t i = 0; i < n; ++i) {
            const size_t j = n - 1 - i;
            mirrored[i].colour = stops[j].colour;
            if (i == j)
                mirrored[i].position = 100 - stops[i].position;
            else if (i < j) {
                // The first half's position reaches the second half as a whole number.
                mirrored[j].position = static_cast<float>(100 - whole(stops[i].position));
                mirrored[i].position = 100 - stops[j].position;
            }
        }
        stops = mirrored;
    }
    if (stops.front().position > 0) {
        GradientStop first = stops.front();
        first.position = 0;
        stops.insert(stops.begin(), first);
    }
    if (stops.back().position < 100) {
        GradientStop last = stops.back();
        last.position = 100;
        stops.push_back(last);
    }
    const long r = E % 180;
    double T = 0;
    std::function<void(double, int)> lineAt;
    if (r > 45) {
        const double theta = static_cast<double>(angle) - 90;
        const double s = std::fabs(static_cast<float>(W * std::tan(radians(theta))));
        const double b = (theta > 180 || (theta > 0 && theta < 90)) ? whole(s) : 0;
        T = s + H;
        lineAt = [&target, W, s, b](double v, int c) { target.line(0, v - b, W, v - s + b, c); };
    } else {
        const double s = static_cast<float>(H * std::tan(radians(static_cast<double>(r))));
        T = std::fabs(s) + W;
        lineAt = [&target, H, s](double v, int c) { target.line(v, 0, v - whole(s), H, c); };
    }
    for (size_t k = 0; k + 1 < stops.size(); ++k) {
        const double start = whole(T / 100 * stops[k].position);
        const double n = whole(T / 100 * stops[k + 1].position - start - 1);
        const Segment seg = segment(stops[k], stops[k + 1], n);
        for (int g = 0; g <= n; ++g)
            lineAt(start + g, blend(seg.from, seg.dR, seg.dG, seg.dB, g));
    }
}

void drawRings(Raster& target, const std::vector<GradientStop>& stops, int centreX, int centreY) {
    const double W = target.width(), H = target.height();
    const double cx = centreX != 0 ? centreX : (W - 1) / 2;
    const double cy = centreY != 0 ? centreY : whole((H - 1) / 2);
    const double R = std::max(whole(std::max(cx, W - cx)), std::max(cy, H - cy));
    const double D = whole(std::sqrt(W * W + H * H));
    target.filledCircle(cx, cy, D, stops.front().colour, stops.back().colour);
    for (size_t k = 0; k + 1 < stops.size(); ++k) {
        const double outer = whole((100 - stops[k + 1].position) * R / 100);
        const double n = whole((100 - stops[k].position) * R / 100 - outer);
        const Segment seg = segment(stops[k], stops[k + 1], n);
        for (int f = 0; f <= n; ++f) {
            const int c = blend(seg.from, seg.dR, seg.dG, seg.dB, f);
            target.filledCircle(cx, cy, n - f + outer, c, c);
        }
    }
}

} // namespace

void drawGradient(Raster& target, const std::vector<GradientStop>& stops, int mode, float angle, int centreX,
                  int centreY) {
    target.clear();
    if (stops.empty()) return;
    if (stops.size() == 1) {
        target.background = stops.front().colour;
        target.clear();
        host::msgBox(QStringLiteral("Subscript out of range"));
        return;
    }
    if (mode != 0 && mode != 1) return;
    const std::vector<GradientStop> sorted = sortStops({stops.begin(), stops.end() - 1});
    if (mode == 0)
        drawBands(target, sorted, angle);
    else
        drawRings(target, sorted, centreX, centreY);
}

int CircleEffect::step(const std::vector<GradientStop>& gradientStops, Raster& picture) {
    const int N = static_cast<int>(gradientStops.size()) - 1;
    // Fewer than two colours cannot turn: the one colour fills the picture.
    if (N < 2) {
        circleStep = 0;
        if (N == 1) drawGradient(picture, gradientStops, 1, 0, 0, 0);
        return std::max(N, 0);
    }
    if (circleStep == 0) circleStep = N;
    if (circleStep > N)
        circleStep = N;
    else
        --circleStep;
    std::vector<GradientStop> g(gradientStops);
    std::swap(g[0], g[1]);
    std::vector<GradientStop> circle(gradientStops.size());
    circle.back() = gradientStops.back();
    for (int i = 1; i <= N; ++i) {
        circle[static_cast<size_t>(i - 1)].colour = g[static_cast<size_t>(i - 1)].colour;
        int t = i + circleStep;
        if (t > N) t -= N;
        circle[static_cast<size_t>(t - 1)].position = g[static_cast<size_t>(i - 1)].position;
    }
    drawGradient(picture, circle, 1, 0, 0, 0);
    return N;
}

Store makeColorSteps(const std::vector<int>& colours, int width, int height, int runLength,
                     double overpaint) {
    auto frames = std::make_shared<ClsMatrix>();
    const long P = static_cast<long>(width) * height;
    const long K = static_cast<long>(colours.size());
    // A matrix beyond 16-bit pixel counts, or more colours than the table
    // holds, makes no frame; colour 0 names no entry.
    if (P > 32767 || K > 2 * P || P < 1) return frames;
    std::vector<int> table(static_cast<size_t>(2 * P) + 1, 0);
    for (long i = 0; i < K; ++i)
        table[static_cast<size_t>(i) + 1] = colours[static_cast<size_t>(i)];
    const long every = static_cast<long>(whole(overpaint));
    long c = 0, r = 0;
    auto advance = [&] { c = c < K - 1 ? c + 1 : 1; };
    for (long d = 0; d <= P; ++d) {
        if (runLength == 1) advance();
        auto frame = std::make_shared<ClsColours>();
        for (long j = 0; j <= P; ++j) {
            if (runLength != 1) {
                if (r < runLength) {
                    ++r;
                    advance();
                } else {
                    r = 1;
                }
            }
            if (c < 1) return frames;
            frame->SetColor(j, table[static_cast<size_t>(c)]);
        }
        if (overpaint > 0 && every >= 1)
            for (long j = 0; j <= P; j += every)
                frame->SetColor(j, table[static_cast<size_t>(c)]);
        frames->SetFrame(d, frame);
    }
    return frames;
}

} // namespace matrix
