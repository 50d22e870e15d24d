#pragma once
// The video output's layers 100..150 as the console addresses them: which
// sequence put which file on a layer, each layer's picture settings, and the
// mapping of the palette window's 0-255 control values onto positions,
// sizes, picture settings and rates. What a layer shows is the mixer's job;
// this keeps the books, chooses the layer a file goes on and tells the
// mixer what to do.
#include <QHash>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace showcontrol {

// The layered output as the layer books drive it.
class LayerMixer {
  public:
    virtual ~LayerMixer() = default;
    virtual void placeLayer(int layer, int left, int top, int width, int height, int alpha) {
        (void)layer, (void)left, (void)top, (void)width, (void)height, (void)alpha;
    }
    // kind: 0 brightness, 1 contrast, 2 hue, 3 saturation.
    virtual void layerPicture(int layer, int kind, int value) { (void)layer, (void)kind, (void)value; }
    virtual void layerRate(int layer, double rate) { (void)layer, (void)rate; }
    virtual void layerAlpha(int layer, int value) { (void)layer, (void)value; }
    virtual void layerFadeLevel(int layer, int value) { (void)layer, (void)value; }
    virtual void emptyLayer(int layer) { (void)layer; }
    // Puts the file on the layer and starts it; false when it cannot play.
    virtual bool loadLayer(int layer, const QString& file) {
        (void)layer, (void)file;
        return false;
    }
    virtual void setOutput(int width, int height, int framesPerSecond) {
        (void)width, (void)height, (void)framesPerSecond;
    }
};

struct VideoInfo {
    double videoRate = 0;
    int brightness = 0, contrast = 0, hue = 0, saturation = 0;
    int leftPosition = 0, topPosition = 0, theWidth = 0, theHeigth = 0;
};

class MediaLayers {
  public:
    static constexpr int kFirst = 100;
    static constexpr int kTop = 150;

    explicit MediaLayers(LayerMixer& mixer) : mixer_(mixer) {}

    struct Layer {
        QString sequence; // the sequence that started it; empty when free
        QString file;     // the media file's full path; empty when free
        std::optional<VideoInfo> info;
    };
    Layer& layer(int n) { return layers_.at(size_t(n - kFirst)); }
    const Layer& layer(int n) const { return layers_.at(size_t(n - kFirst)); }

    // The layer addressed by calls that pass layer 0; 0 when none.
    int currentLayer = 0;
    int outputWidth = 0, outputHeight = 0;
    // A video input's file name to the layer it stays on.
    QHash<QString, int> videoInputs;
    // The sequences that started the media of player 1 and player 2.
    QString fromSequence1, fromSequence2;
    // Stops player 1 or 2, hides it and empties its address.
    std::function<void(int player)> stopPlayer;

    // The first layer whose file has this name (with its extension); 0 when none.
    int returnMediaFile(const QString& name) const;
    // Position and size from 0-255 control values; the results are written back.
    void moveLayer(int& left, int& top, int& width, int& height, int index, int alpha);
    void setBrightness(int& value, int index);
    void setContrast(int& value, int index);
    void setHue(int& value, int index);
    void setSaturation(int& value, int index);
    // 125 is normal speed; a change within 0.1 s of the last one is dropped.
    void setRate(double value, int index);
    void checkIfINeedToStopVideo(const QString& sequence);
    // Puts a step's media on a layer: the layer this sequence already shows
    // media on, else the lowest free one below the top layer. The layer
    // becomes the current one and takes the alpha. Returns the layer, or 0
    // when the file does not play or every layer is taken.
    int setFileName(const QString& file, const QString& sequence, int fadeTime, const QString& notes,
                    int alpha);
    // A palette preset's media goes on the top layer, which the end of any
    // playback's fade frees again.
    int setTopLayerFile(const QString& file, const QString& sequence, int alpha);
    void clearall();
    void updateTransperancy(const QString& sequence, int value);
    void doneWithFade(const QString& sequence);
    // The output resolution from the settings: 1920 x 1080 at 30 with "HD"
    // set to 1, else 720 x 480 at 25.
    void switchToHD(const QString& hdSetting);

    // Every layer free, nothing current, no output size (a new start).
    void forget();

    static int brightnessOf(int v);
    static int contrastOf(int v);
    static int hueOf(int v);
    static int saturationOf(int v);

  private:
    // Layer 0 stands for the current layer; 0 when there is none.
    int resolve(int index) const { return index == 0 ? currentLayer : index; }
    bool valid(int n) const { return n >= kFirst && n <= kTop; }
    VideoInfo& info(int n);
    bool isInputLayer(int n) const;
    void freeLayer(int n);
    void picture(int& value, int index, int kind, int result);
    int place(int n, const QString& file, const QString& sequence, int alpha);

    LayerMixer& mixer_;
    std::array<Layer, kTop - kFirst + 1> layers_;
    std::optional<qint64> lastRateMs_;
};

} // namespace showcontrol
