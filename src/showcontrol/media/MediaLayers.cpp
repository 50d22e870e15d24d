/*
 * Records which sequence and file occupy each layer and passes the resulting orders to the mixer.
 * New media goes through place(), which frees the layer's old media, loads the file and only then
 * records it. The control setters turn layer 0 into the current layer, ignore numbers outside the
 * layer range, convert the control value and store the result in the layer's VideoInfo. Records
 * and mixer have to change together, because the choice of a free layer looks at the records
 * alone.
 */
#include "showcontrol/media/MediaLayers.h"

#include "core/libParsePath.h"
#include "platform/Numeric.h"
#include "platform/Timer.h"

namespace showcontrol {

namespace {
// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int roundEven(double v) {
    return int(platform::roundHalfEven(v));
}
QString nameOf(const QString& path) {
    return libParsePath::parsePath(path, 6);
}
} // namespace

VideoInfo& MediaLayers::info(int n) {
    // The settings record is made on first use, and freeLayer() leaves it in place.
    auto& i = layer(n).info;
    if (!i) i.emplace();
    return *i;
}

int MediaLayers::returnMediaFile(const QString& name) const {
    for (int n = kFirst; n <= kTop; ++n) {
        const Layer& l = layer(n);
        if (!l.file.isEmpty() && nameOf(l.file) == name) return n;
    }
    return 0;
}

void MediaLayers::moveLayer(int& left, int& top, int& width, int& height, int index, int alpha) {
    const int n = resolve(index);
    if (!valid(n)) return;
    // The output size has to be set by switchToHD() before this; while it is 0, every result is 0.
    const double w = outputWidth, h = outputHeight;
    // The steps are taken in single precision, as the palette window's
    // faders were always mapped.
    left = roundEven(double(float(w / 128)) * left - w);
    top = roundEven(double(float(h / 128)) * top - h);
    width = roundEven(double(float(w / 255)) * width);
    height = roundEven(double(float(h / 255)) * height);
    VideoInfo& i = info(n);
    i.leftPosition = left;
    i.topPosition = top;
    i.theWidth = width;
    i.theHeigth = height;
    mixer_.placeLayer(n, left, top, width, height, alpha);
}

int MediaLayers::brightnessOf(int v) {
    // Runs from -255 to 255 in steps of 2, so the middle values 127 and 128 give -1 and 1.
    return v * 2 - 255;
}
int MediaLayers::contrastOf(int v) {
    // 0 gives -100, 128 gives 0 (-0.16 rounded) and 255 gives 99.
    return roundEven(v * 0.78 - 100);
}
int MediaLayers::hueOf(int v) {
    // 0 gives -180 degrees, 128 gives 0 (0.48 rounded) and 255 gives 180.
    return roundEven(v * 1.41 - 180);
}
int MediaLayers::saturationOf(int v) {
    if (v < 128) return roundEven(v * 0.39 - 100);
    if (v == 128) return 0;
    // Above the middle the steps are larger: 129 gives 3 and 255 gives 206.
    return roundEven((v - 127) * 1.61);
}

void MediaLayers::picture(int& value, int index, int kind, int result) {
    const int n = resolve(index);
    if (!valid(n)) return;
    // The caller's control value is overwritten with the converted one, but only for a valid
    // layer; otherwise it stays as it came.
    value = result;
    VideoInfo& i = info(n);
    (kind == 0 ? i.brightness : kind == 1 ? i.contrast : kind == 2 ? i.hue : i.saturation) = result;
    mixer_.layerPicture(n, kind, result);
}

void MediaLayers::setBrightness(int& value, int index) {
    picture(value, index, 0, brightnessOf(value));
}
void MediaLayers::setContrast(int& value, int index) {
    picture(value, index, 1, contrastOf(value));
}
void MediaLayers::setHue(int& value, int index) {
    picture(value, index, 2, hueOf(value));
}
void MediaLayers::setSaturation(int& value, int index) {
    picture(value, index, 3, saturationOf(value));
}

void MediaLayers::setRate(double value, int index) {
    const int n = resolve(index);
    if (!valid(n)) return;
    const qint64 now = platform::nowMs();
    // A dropped change does not move the time stamp, so a fader in steady motion still gets a rate
    // through about every 100 ms.
    if (lastRateMs_ && now - *lastRateMs_ <= 100) return;
    // 125 * 0.008 is 1.0, and 250 gives double speed.
    const double rate = value * 0.008;
    mixer_.layerRate(n, rate);
    info(n).videoRate = rate;
    lastRateMs_ = now;
}

void MediaLayers::checkIfINeedToStopVideo(const QString& sequence) {
    if (sequence.isEmpty()) return;
    if (nameOf(fromSequence1) == sequence) {
        if (stopPlayer) stopPlayer(1);
        fromSequence1.clear();
    }
    if (nameOf(fromSequence2) == sequence) {
        if (stopPlayer) stopPlayer(2);
        fromSequence2.clear();
    }
}

int MediaLayers::place(int n, const QString& file, const QString& sequence, int alpha) {
    // Freeing before loading also resets the mixer's place and picture settings. If the load then
    // fails, the layer stays free and currentLayer keeps its old value.
    if (!layer(n).file.isEmpty() || !layer(n).sequence.isEmpty()) freeLayer(n);
    if (!mixer_.loadLayer(n, file)) return 0;
    layer(n).sequence = sequence;
    layer(n).file = file;
    currentLayer = n;
    mixer_.layerAlpha(n, alpha);
    return n;
}

int MediaLayers::setFileName(const QString& file, const QString& sequence, int fadeTime, const QString& notes,
                             int alpha) {
    (void)fadeTime, (void)notes; // the playback's own fade drives the layer's alpha
    if (file.isEmpty()) return 0;
    int chosen = 0;
    // A sequence's next media replaces its last one.
    for (int n = kFirst; n < kTop && !chosen; ++n)
        if (!sequence.isEmpty() && layer(n).sequence == sequence && !isInputLayer(n)) chosen = n;
    // Both searches stop below kTop, which is left to setTopLayerFile().
    for (int n = kFirst; n < kTop && !chosen; ++n)
        if (layer(n).sequence.isEmpty() && layer(n).file.isEmpty()) chosen = n;
    return chosen ? place(chosen, file, sequence, alpha) : 0;
}

int MediaLayers::setTopLayerFile(const QString& file, const QString& sequence, int alpha) {
    if (file.isEmpty()) return 0;
    return place(kTop, file, sequence, alpha);
}

bool MediaLayers::isInputLayer(int n) const {
    // Both the file name and the layer number must match, so the same file on another layer counts
    // as ordinary media.
    const auto it = videoInputs.constFind(nameOf(layer(n).file));
    return it != videoInputs.constEnd() && *it == n;
}

void MediaLayers::freeLayer(int n) {
    mixer_.emptyLayer(n);
    layer(n).sequence.clear();
    layer(n).file.clear();
}

void MediaLayers::clearall() {
    for (int n = kFirst; n <= kTop; ++n) {
        Layer& l = layer(n);
        if (l.sequence.isEmpty() && l.file.isEmpty()) continue;
        // A video input keeps its layer; it only goes transparent.
        if (isInputLayer(n))
            mixer_.layerAlpha(n, 0);
        else
            freeLayer(n);
    }
    // This reaches inputs the loop skipped because their records are empty, as doneWithFade()
    // leaves them.
    for (const int n : videoInputs)
        mixer_.layerAlpha(n, 0);
}

void MediaLayers::updateTransperancy(const QString& sequence, int value) {
    for (int n = kFirst; n <= kTop; ++n) {
        const Layer& l = layer(n);
        if (l.sequence == sequence && !l.file.isEmpty()) {
            mixer_.layerAlpha(n, value);
            mixer_.layerFadeLevel(n, value);
            return;
        }
    }
}

void MediaLayers::doneWithFade(const QString& sequence) {
    for (int n = kFirst; n <= kTop; ++n) {
        Layer& l = layer(n);
        // A layer showing the same file as the top layer ends with it, whatever its sequence. When
        // the top layer is empty this matches layers without a file, and the freeing branch below
        // leaves those out.
        const bool ours = l.file == layer(kTop).file || l.sequence == sequence;
        if (isInputLayer(n)) {
            if (!ours) continue;
            mixer_.layerAlpha(n, 0);
            // Only the records are cleared; the input's source stays loaded in the mixer at alpha
            // 0.
            l.sequence.clear();
            l.file.clear();
        } else if (!l.sequence.isEmpty() && !l.file.isEmpty() && ours) {
            freeLayer(n);
        }
    }
    // The end of any fade frees the top layer too.
    if (!layer(kTop).file.isEmpty()) freeLayer(kTop);
}

void MediaLayers::forget() {
    // The mixer is not told, so whoever calls this empties it as well, as MediaService::reset()
    // does.
    layers_ = {};
    currentLayer = outputWidth = outputHeight = 0;
    videoInputs.clear();
    fromSequence1.clear();
    fromSequence2.clear();
    lastRateMs_.reset();
}

void MediaLayers::switchToHD(const QString& hdSetting) {
    const bool hd = hdSetting.trimmed() == QLatin1String("1");
    outputWidth = hd ? 1920 : 720;
    outputHeight = hd ? 1080 : 480;
    mixer_.setOutput(outputWidth, outputHeight, hd ? 30 : 25);
}

} // namespace showcontrol
