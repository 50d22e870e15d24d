#pragma once
// The layered video output: one picture source per layer in use, each
// layer's place on the output, picture settings, alpha and fade level, and
// the mixed picture, layer 100 at the bottom and 150 on top. The output
// window and the preview draw what compose() gives.
#include "platform/VideoSource.h"
#include "showcontrol/media/MediaLayers.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace showcontrol {

class LayerOutput : public LayerMixer {
  public:
    using SourceFactory = std::function<std::unique_ptr<platform::VideoSource>()>;
    explicit LayerOutput(SourceFactory factory);

    void placeLayer(int layer, int left, int top, int width, int height, int alpha) override;
    void layerPicture(int layer, int kind, int value) override;
    void layerRate(int layer, double rate) override;
    void layerAlpha(int layer, int value) override;
    void layerFadeLevel(int layer, int value) override;
    void emptyLayer(int layer) override;
    bool loadLayer(int layer, const QString& file) override;
    void setOutput(int width, int height, int framesPerSecond) override;

    // The output resolution the layers are placed in (720 x 480 until set).
    QSize outputSize() const { return output_; }
    // The mixed output scaled to size.
    QImage compose(QSize size) const;
    // Whether a layer holds a source, and the number that do.
    bool inUse(int layer) const { return layers_.count(layer) && layers_.at(layer).source; }
    int layersInUse() const;
    // Drops every layer's source (the program's end, a test's clean slate).
    void emptyAll();

    // Something the output shows changed: a frame, a place, a level.
    std::function<void()> onChanged;

    // The picture settings on an image (brightness -255..255, contrast
    // -100..100, hue in degrees, saturation -100..206).
    static void adjust(QImage& image, int brightness, int contrast, int hue, int saturation);

  private:
    struct Layer {
        std::unique_ptr<platform::VideoSource> source;
        std::optional<QRect> place; // the whole output until placed
        int brightness = 0, contrast = 0, hue = 0, saturation = 0;
        int alpha = 255, fade = 255;
        double rate = 1.0;
    };
    Layer& at(int layer) { return layers_[layer]; }
    void changed() const {
        if (onChanged) onChanged();
    }

    SourceFactory factory_;
    std::map<int, Layer> layers_;
    QSize output_{720, 480};
};

} // namespace showcontrol
