/*
 * Holds the layers in a map and mixes their current frames into one picture. The setters for what
 * is visible store their value in the layer's entry and report a change, as a loaded source does
 * for a new frame, so the listener knows when to ask for a new mix. Setters make an entry where
 * there is none, so settings may arrive before a file does. The mix walks the map in ascending
 * layer number, which is what paints higher layers over lower ones.
 */
#include "showcontrol/media/LayerOutput.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace showcontrol {

LayerOutput::LayerOutput(SourceFactory factory) : factory_(std::move(factory)) {}

void LayerOutput::placeLayer(int layer, int left, int top, int width, int height, int alpha) {
    Layer& l = at(layer);
    l.place = QRect(left, top, width, height);
    l.alpha = std::clamp(alpha, 0, 255);
    changed();
}

void LayerOutput::layerPicture(int layer, int kind, int value) {
    Layer& l = at(layer);
    (kind == 0 ? l.brightness : kind == 1 ? l.contrast : kind == 2 ? l.hue : l.saturation) = value;
    changed();
}

void LayerOutput::layerRate(int layer, double rate) {
    Layer& l = at(layer);
    l.rate = rate;
    // Without a source the rate just waits in the entry, and loadLayer() applies it once a file is
    // open.
    if (l.source) l.source->setRate(rate);
}

void LayerOutput::layerAlpha(int layer, int value) {
    at(layer).alpha = std::clamp(value, 0, 255);
    changed();
}

void LayerOutput::layerFadeLevel(int layer, int value) {
    at(layer).fade = std::clamp(value, 0, 255);
    changed();
}

void LayerOutput::emptyLayer(int layer) {
    // An emptied layer starts again from the whole output, at full level.
    layers_.erase(layer);
    changed();
}

bool LayerOutput::loadLayer(int layer, const QString& file) {
    Layer& l = at(layer);
    // A source already on the layer is reused for the new file, and the layer's place, levels and
    // picture settings carry over. A failed open erases the whole entry, settings included.
    if (!l.source) l.source = factory_();
    if (!l.source || !l.source->open(file)) {
        layers_.erase(layer);
        return false;
    }
    l.source->setRate(l.rate);
    l.source->onFrame = [this] { changed(); };
    changed();
    return true;
}

void LayerOutput::setOutput(int width, int height, int) {
    // A size that is not positive is ignored, because compose() divides by output_.
    if (width > 0 && height > 0) output_ = QSize(width, height);
    changed();
}

int LayerOutput::layersInUse() const {
    // Entries that only hold settings have no source and are not counted.
    return int(
        std::count_if(layers_.begin(), layers_.end(), [](const auto& l) { return bool(l.second.source); }));
}

void LayerOutput::emptyAll() {
    layers_.clear();
}

namespace {
int clamp255(double v) {
    return std::clamp(int(std::lround(v)), 0, 255);
}
} // namespace

void LayerOutput::adjust(QImage& image, int brightness, int contrast, int hue, int saturation) {
    if (brightness == 0 && contrast == 0 && hue == 0 && saturation == 0) return;
    // The loop below reads each scan line as 32-bit QRgb values, so other formats have to be
    // converted first.
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    const double c = (100.0 + contrast) / 100.0;
    // Saturation -100 makes this factor 0, which leaves every channel at the luma, a grey picture.
    const double s = (100.0 + saturation) / 100.0;
    // Hue turns the colour about the grey axis (luma kept).
    const double a = hue * M_PI / 180.0, cosA = std::cos(a), sinA = std::sin(a);
    const double m[3][3] = {
        {0.299 + 0.701 * cosA + 0.168 * sinA, 0.587 - 0.587 * cosA + 0.330 * sinA,
         0.114 - 0.114 * cosA - 0.497 * sinA},
        {0.299 - 0.299 * cosA - 0.328 * sinA, 0.587 + 0.413 * cosA + 0.035 * sinA,
         0.114 - 0.114 * cosA + 0.292 * sinA},
        {0.299 - 0.300 * cosA + 1.250 * sinA, 0.587 - 0.588 * cosA - 1.050 * sinA,
         0.114 + 0.886 * cosA - 0.203 * sinA},
    };
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            double r = qRed(p), g = qGreen(p), b = qBlue(p);
            if (hue != 0) {
                const double nr = m[0][0] * r + m[0][1] * g + m[0][2] * b;
                const double ng = m[1][0] * r + m[1][1] * g + m[1][2] * b;
                const double nb = m[2][0] * r + m[2][1] * g + m[2][2] * b;
                r = nr, g = ng, b = nb;
            }
            if (saturation != 0) {
                const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
                r = luma + (r - luma) * s, g = luma + (g - luma) * s, b = luma + (b - luma) * s;
            }
            r = (r - 128) * c + 128 + brightness;
            g = (g - 128) * c + 128 + brightness;
            b = (b - 128) * c + 128 + brightness;
            // Values are clamped only here, so the steps before may run outside 0..255 without
            // losing detail between them.
            line[x] = qRgba(clamp255(r), clamp255(g), clamp255(b), qAlpha(p));
        }
    }
}

QImage LayerOutput::compose(QSize size) const {
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::black);
    if (size.isEmpty()) return out;
    // Places are kept in output pixels and scaled to the requested size: with a 1920 wide output
    // and a 360 wide picture sx is 0.1875, so x 960 lands at 180.
    const double sx = double(size.width()) / output_.width(), sy = double(size.height()) / output_.height();
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const auto& [n, l] : layers_) {
        if (!l.source) continue;
        const QImage frame = l.source->frame();
        // The two levels multiply, so either one at 0 hides the layer; alpha 255 with fade 128
        // gives about 0.5.
        const double opacity = (l.alpha / 255.0) * (l.fade / 255.0);
        if (frame.isNull() || opacity <= 0) continue;
        const QRect place = l.place.value_or(QRect(QPoint(0, 0), output_));
        const QRect target(int(std::lround(place.x() * sx)), int(std::lround(place.y() * sy)),
                           int(std::lround(place.width() * sx)), int(std::lround(place.height() * sy)));
        if (target.width() <= 0 || target.height() <= 0 || !target.intersects(out.rect())) continue;
        // Only the part on the output is scaled and adjusted.
        QImage picture = frame.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QRect visible = target.intersected(out.rect());
        // Cuts the scaled picture to what lies on the output, so adjust() has fewer pixels to
        // walk. A target starting at x -20 is visible from 0, so the copy starts at column 20 of
        // the picture.
        picture = picture.copy(visible.translated(-target.topLeft()));
        adjust(picture, l.brightness, l.contrast, l.hue, l.saturation);
        p.setOpacity(opacity);
        p.drawImage(visible.topLeft(), picture);
    }
    return out;
}

} // namespace showcontrol
