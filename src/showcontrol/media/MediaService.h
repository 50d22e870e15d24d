#pragma once
// The program's media: the layer books of the video output, the output
// window, the audio and movie players and the preview, offered as the media
// player service. The windows are made on first use.
#include "core/services/MediaPlayer.h"
#include "showcontrol/media/LayerOutput.h"
#include "showcontrol/media/MediaLayers.h"
#include "showcontrol/media/MediaWindows.h"

#include <memory>

namespace showcontrol {

class MediaService : public services::MediaPlayer {
  public:
    static MediaService& service();

    void loadMediaPlayer() override;
    void setMediaFile(const QString& media, const QString& sequence, int dimmer,
                      const QString& notes) override;
    void mediaDoneWithFade(const QString& file) override;
    void checkIfINeedToStopVideo(const QString& sequence) override {
        layers_.checkIfINeedToStopVideo(sequence);
    }
    void updateTransperancy(const QString& file, int value) override;
    void switchToHD() override;
    void showPreviewWindow() override;
    QRect outputPlacement() override;
    void placeOutput(const QRect& place) override;
    void placeOutputOnMonitor(const QRect& monitor) override;
    bool fullScreen() const override { return fullScreen_; }
    void clkVideoOptions_Click() override;
    // The monitor dialog (the shell's): true with the chosen monitor's
    // rectangle in desktop pixels, false when cancelled.
    std::function<bool(QWidget* owner, QRect& monitor)> chooseMonitor;
    void setFullScreen(bool on) override { fullScreen_ = on; }
    QWidget* outputWindowWidget() override { return &outputWindow(); }
    void setBrightness(int& value, int layer) override { layers_.setBrightness(value, layer); }
    void setContrast(int& value, int layer) override { layers_.setContrast(value, layer); }
    void setHue(int& value, int layer) override { layers_.setHue(value, layer); }
    void setSaturation(int& value, int layer) override { layers_.setSaturation(value, layer); }
    void setRate(double value, int layer) override { layers_.setRate(value, layer); }
    void moveLayer(int& left, int& top, int& width, int& height, int layer, int alpha) override {
        layers_.moveLayer(left, top, width, height, layer, alpha);
    }
    void clearall() override { layers_.clearall(); }
    void setPresetMedia(const QString& media, const QString& sequence, int alpha) override;
    void returnPreview(const QString& videoFileName) override;
    // What the output shows while the file (named by its base name) plays on
    // a layer, for a button's picture; null when it plays nowhere.
    QImage mediaPicture(const QString& name);
    void unloadMediaWindows() override { reset(); }

    MediaLayers& layers() { return layers_; }
    LayerOutput& output() { return mixer_; }
    frmMediaPlayer& outputWindow();
    // Player 1 (audio) or 2 (movie), made on first use.
    MediaPlayerWindow& player(int n);
    bool hasPlayer(int n) const { return players_[n == 2 ? 1 : 0] != nullptr; }
    // The preview while its setting is on; null otherwise.
    frmVideoPreview* preview() const { return preview_.get(); }

    // A file a player may open: a regular file inside the program's folders.
    static bool playableFile(const QString& path);

    // The players' control; the program's is Qt Multimedia's.
    void setControlFactory(MediaPlayerWindow::ControlFactory factory);
    // Closes every media window and empties every layer (the program's end,
    // a test's clean slate).
    void reset();
    // A thumbnail finished (written or not): the tests wait for it.
    std::function<void(const QString& bitmap, bool written)> onPreviewDone;

  private:
    MediaService();
    ~MediaService() override;
    void outputChanged();
    LayerOutput mixer_;
    MediaLayers layers_{mixer_};
    bool fullScreen_ = false;
    bool repaintQueued_ = false;
    MediaPlayerWindow::ControlFactory factory_;
    std::unique_ptr<frmMediaPlayer> output_;
    std::unique_ptr<MediaPlayerWindow> players_[2];
    std::unique_ptr<frmVideoPreview> preview_;
};

} // namespace showcontrol
