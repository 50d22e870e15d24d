#pragma once
// Services of the media player frmMediaPlayer.
#include "core/Services.h"

#include <QRect>
#include <QString>

namespace services {

class AbsentMediaPlayer;

class MediaPlayer {
  public:
    using Absent = AbsentMediaPlayer;
    static constexpr const char* serviceName = "media player";
    virtual ~MediaPlayer() = default;

    // Loads the media player window.
    virtual void loadMediaPlayer() = 0;
    // frmMediaPlayer.setFileName.
    virtual void setMediaFile(const QString& media, const QString& sequence, int dimmer,
                              const QString& notes) = 0;
    // The playback of this sequence file has faded out
    // (frmMediaPlayer.doneWithFade).
    virtual void mediaDoneWithFade(const QString& file) = 0;
    // A sequence button went off: the players stop media that this sequence
    // (by name) started.
    virtual void checkIfINeedToStopVideo(const QString& sequence) = 0;
    // The media of this sequence file takes the playback's level (0..255).
    virtual void updateTransperancy(const QString& file, int value) = 0;
    // The output resolution from the settings (the preferences call it).
    virtual void switchToHD() = 0;
    // Shows or closes the output preview from its setting.
    virtual void showPreviewWindow() = 0;
    // The video output window's place and size in pixels; the window is
    // made (not shown) when it is not there yet.
    virtual QRect outputPlacement() = 0;
    // Moves and sizes the output window and keeps its placement.
    virtual void placeOutput(const QRect& place) = 0;
    // Centres the output window on the monitor (pixels of the desktop) and
    // keeps its placement.
    virtual void placeOutputOnMonitor(const QRect& monitor) = 0;
    // The palette's media wheels on a layer (0: the current one): brightness
    // (kind 0), contrast (1), hue (2) and saturation (3) from 0..255 levels,
    // the speed, the place and size, and every layer cleared.
    virtual void setLayerPicture(int kind, int value, int layer) = 0;
    virtual void setLayerRate(double value, int layer) = 0;
    virtual void moveLayer(int left, int top, int width, int height, int layer, int alpha) = 0;
    virtual void clearAllLayers() = 0;
};

// The media player absent: what the console answers before installAllSeams()
// and in tests that start below the windows.
class AbsentMediaPlayer : public MediaPlayer {
  public:
    void loadMediaPlayer() override {}
    void setMediaFile(const QString& media, const QString& sequence, int dimmer,
                      const QString& notes) override {
        (void)media, (void)sequence, (void)dimmer, (void)notes;
    }
    void mediaDoneWithFade(const QString& file) override { (void)file; }
    void checkIfINeedToStopVideo(const QString& sequence) override { (void)sequence; }
    void updateTransperancy(const QString& file, int value) override {
        (void)file;
        (void)value;
    }
    void switchToHD() override {}
    void showPreviewWindow() override {}
    QRect outputPlacement() override { return {}; }
    void placeOutput(const QRect& place) override { (void)place; }
    void placeOutputOnMonitor(const QRect& monitor) override { (void)monitor; }
    void setLayerPicture(int kind, int value, int layer) override { (void)kind, (void)value, (void)layer; }
    void setLayerRate(double value, int layer) override { (void)value, (void)layer; }
    void moveLayer(int left, int top, int width, int height, int layer, int alpha) override {
        (void)left, (void)top, (void)width, (void)height, (void)layer, (void)alpha;
    }
    void clearAllLayers() override {}
};

inline MediaPlayer& mediaPlayer() {
    return get<MediaPlayer>();
}

} // namespace services
