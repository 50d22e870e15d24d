#pragma once
// The program's media: the layer books of the video output, the output
// window, the audio and movie players and the preview, offered as the media
// player service. The windows are made on first use.
#include "core/services/MediaPlayer.h"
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
    void setLayerPicture(int kind, int value, int layer) override;
    void setLayerRate(double value, int layer) override { layers_.setRate(value, layer); }
    void moveLayer(int left, int top, int width, int height, int layer, int alpha) override {
        layers_.moveLayer(left, top, width, height, layer, alpha);
    }
    void clearAllLayers() override { layers_.clearall(); }

    MediaLayers& layers() { return layers_; }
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
    // Closes every media window (a test's clean slate).
    void reset();

  private:
    MediaService();
    LayerMixer mixer_; // nothing mixes layers in this build
    MediaLayers layers_{mixer_};
    MediaPlayerWindow::ControlFactory factory_;
    std::unique_ptr<frmMediaPlayer> output_;
    std::unique_ptr<MediaPlayerWindow> players_[2];
    std::unique_ptr<frmVideoPreview> preview_;
};

} // namespace showcontrol
