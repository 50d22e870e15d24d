#include "matrix/ImageMotion.h"

#include "matrix/RotatePicture.h"
#include "platform/Error.h"
#include "platform/Numeric.h"

#include <cmath>

namespace matrix {

Orientation orientationOf(DirectionButton b) {
    switch (b) {
    case DirectionButton::Left:
    case DirectionButton::DownLeft:
        return Orientation::Left;
    case DirectionButton::Right:
    case DirectionButton::DownRight:
        return Orientation::Right;
    case DirectionButton::Up:
    case DirectionButton::UpLeft:
    case DirectionButton::UpRight:
        return Orientation::Up;
    case DirectionButton::Down:
        return Orientation::Down;
    case DirectionButton::None:
        return Orientation::None;
    }
    return Orientation::None;
}

void stretch(const Raster& src, int sx, int sy, int sw, int sh, Raster& dst, int dx, int dy, int dw, int dh) {
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x)
            dst.setPixel(dx + x, dy + y,
                         src.pixel(sx + static_cast<int>(static_cast<long long>(x) * sw / dw),
                                   sy + static_cast<int>(static_cast<long long>(y) * sh / dh)));
}

namespace {

struct Offset {
    double x, y;
};

void moveWindow(Offset& o, int W, int H, bool right, bool left, bool up, bool down, double f) {
    if (right)
        o.x = 2.0 * W * (1 - f);
    else if (left)
        o.x = 2.0 * W * f;
    if (up)
        o.y = 2.0 * H * f;
    else if (down)
        o.y = 2.0 * H * (1 - f);
}

Frame sample(const Raster& scrollable, const Offset& o, int W, int H) {
    const int ox = static_cast<int>(platform::roundHalfEven(o.x));
    const int oy = static_cast<int>(platform::roundHalfEven(o.y));
    auto frame = std::make_shared<ClsColours>();
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
            frame->SetColor(static_cast<long>(W) * y + x, scrollable.pixel(ox + x, oy + y));
    return frame;
}

} // namespace

Store buildImageMotionFrames(const Raster& from, int W, int H, const MotionSettings& s,
                             const std::function<void()>& afterRotationFrame) {
    auto frames = std::make_shared<ClsMatrix>();
    frames->setWidth(W);
    frames->setHeight(H);
    try {
        if (3L * W > 32767 || 3L * H > 32767) platform::raise(platform::ErrOverflow);
        const long Nz = static_cast<long>(platform::roundHalfEven(s.zoomFrames));
        const long Nr = static_cast<long>(platform::roundHalfEven(s.rotationFrames));
        double T = s.zoomIn ? Nz : 0;
        T = platform::roundHalfEven(T + s.rotationFrames);
        if (s.zoomOut) T = platform::roundHalfEven(T + s.zoomFrames);
        const Orientation opt = s.orientation;
        const DirectionButton b = s.lit;
        const bool right = opt == Orientation::Right || b == DirectionButton::UpRight;
        const bool left = !right && (opt == Orientation::Left || b == DirectionButton::UpLeft);
        const bool up = opt == Orientation::Up;
        const bool down = !up && (opt == Orientation::Down || b == DirectionButton::DownRight ||
                                  b == DirectionButton::DownLeft);
        Offset offset{static_cast<double>(W), static_cast<double>(H)};
        long c = 0;
        Raster scrollable(3 * W, 3 * H, s.background);
        auto zoomFrame = [&](long k, bool out) {
            ++c;
            const int Ws = from.width(), Hs = from.height();
            Raster dst(Ws, Hs, s.background);
            const int hw = (Ws / static_cast<int>(k)) / 2, hh = (Hs / static_cast<int>(k)) / 2;
            stretch(from, Ws / 2 - hw, Hs / 2 - hh, hw == 0 ? 1 : 2 * hw, hh == 0 ? 1 : 2 * hh, dst, 0, 0, Ws,
                    Hs);
            scrollable.clear();
            stretch(dst, 0, 0, Ws, Hs, scrollable, W, H, W, H);
            const bool moves = out ? opt != Orientation::None : (right || left || up || down);
            if (moves) {
                // With a single frame the fraction is 0 / 0.
                if (T - 1 == 0) platform::raise(platform::ErrOverflow);
                const double f = (c - 1) / (T - 1);
                if (out) {
                    const bool sideways = opt == Orientation::Left || opt == Orientation::Right;
                    moveWindow(offset, W, H, sideways && opt == Orientation::Right,
                               sideways && opt == Orientation::Left, !sideways && opt == Orientation::Up,
                               !sideways && opt == Orientation::Down, f);
                } else {
                    moveWindow(offset, W, H, right, left, up, down, f);
                }
            }
            frames->append(sample(scrollable, offset, W, H));
        };
        if (s.zoomIn)
            for (long k = Nz; k >= 1; --k)
                zoomFrame(k, false);
        for (long l = 0; l < Nr; ++l) {
            ++c;
            const float angle =
                static_cast<float>(s.rotationStartAngle +
                                   static_cast<double>((s.rotationEndAngle - s.rotationStartAngle) * l) / Nr);
            const float opacity = static_cast<float>(
                s.startOpacity + static_cast<double>((s.endOpacity - s.startOpacity) * l) / Nr);
            const float scale =
                static_cast<float>(s.startScale + static_cast<double>((s.endScale - s.startScale) * l) / Nr);
            const int Ws = from.width(), Hs = from.height();
            const int dw = static_cast<int>(Ws * scale / 100), dh = static_cast<int>(Hs * scale / 100);
            Raster dst(dw, dh, s.background);
            if (angle == 0 && scale == 100 && opacity == 100) {
                stretch(from, 0, 0, Ws, Hs, dst, 0, 0, dw, dh);
            } else {
                int px = -32767, py = -32767;
                const double radians = platform::roundHalfEven(0.0175 * angle * 10000) / 10000;
                rotatePicture(dst, radians, static_cast<int>(platform::roundHalfEven(Ws * scale / 100.0 / 2)),
                              static_cast<int>(platform::roundHalfEven(Hs * scale / 100.0 / 2)), from,
                              16711935, opacity / 100.0, scale / 100.0, px, py);
            }
            scrollable.clear();
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    stretch(dst, 0, 0, dw, dh, scrollable, i * W, j * H, W, H);
            moveWindow(offset, W, H, right, left, up, down, (c - 1) / T);
            frames->append(sample(scrollable, offset, W, H));
            if (afterRotationFrame) afterRotationFrame();
        }
        if (s.zoomOut)
            for (long k = 1; k <= Nz; ++k)
                zoomFrame(k, true);
    } catch (const platform::Error&) {
        // The frames made so far stay.
    }
    return frames;
}

} // namespace matrix
