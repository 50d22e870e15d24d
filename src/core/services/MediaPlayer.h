#pragma once
// Services of the media player frmMediaPlayer.
#include "core/Services.h"

#include <QRect>
#include <QString>

class QWidget;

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
    // Centres the output window on the monitor (pixels of the desktop), or
    // makes it fill the monitor without a caption while fullScreen is set,
    // and keeps its placement.
    virtual void placeOutputOnMonitor(const QRect& monitor) = 0;
    // The output fills its monitor without a caption (the monitor dialog's
    // check box).
    virtual bool fullScreen() const = 0;
    // Lets the operator choose the output's monitor in the monitor dialog
    // and places the output on it.
    virtual void clkVideoOptions_Click() = 0;
    virtual void setFullScreen(bool on) = 0;
    // The output window, made when it is not there yet (the monitor dialog
    // centres on it).
    virtual QWidget* outputWindowWidget() = 0;

    // The palette window's media wheels; layer 0 is the current layer. The
    // values are 0-255 control values and come back as the settings made.
    virtual void setBrightness(int& value, int layer) = 0;
    virtual void setContrast(int& value, int layer) = 0;
    virtual void setHue(int& value, int layer) = 0;
    virtual void setSaturation(int& value, int layer) = 0;
    virtual void setRate(double value, int layer) = 0;
    virtual void moveLayer(int& left, int& top, int& width, int& height, int layer, int alpha) = 0;
    // Empties every layer (a video input only goes transparent).
    virtual void clearall() = 0;
    // A media preset of the palette window on the top layer, at the alpha.
    virtual void setPresetMedia(const QString& media, const QString& sequence, int alpha) = 0;
    // The 47 x 47 thumbnail of a file of the show's video folder, written
    // into its "VideoThumbnails" folder as a bitmap once a frame is read.
    virtual void returnPreview(const QString& videoFileName) = 0;
    // Closes every media window and stops every player: the program's end.
    virtual void unloadMediaWindows() = 0;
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
    bool fullScreen() const override { return false; }
    void clkVideoOptions_Click() override {}
    void setFullScreen(bool on) override { (void)on; }
    QWidget* outputWindowWidget() override { return nullptr; }
    void setBrightness(int& value, int layer) override { (void)value, (void)layer; }
    void setContrast(int& value, int layer) override { (void)value, (void)layer; }
    void setHue(int& value, int layer) override { (void)value, (void)layer; }
    void setSaturation(int& value, int layer) override { (void)value, (void)layer; }
    void setRate(double value, int layer) override { (void)value, (void)layer; }
    void moveLayer(int& left, int& top, int& width, int& height, int layer, int alpha) override {
        (void)left, (void)top, (void)width, (void)height, (void)layer, (void)alpha;
    }
    void clearall() override {}
    void setPresetMedia(const QString& media, const QString& sequence, int alpha) override {
        (void)media, (void)sequence, (void)alpha;
    }
    void returnPreview(const QString& videoFileName) override { (void)videoFileName; }
    void unloadMediaWindows() override {}
};

inline MediaPlayer& mediaPlayer() {
    return get<MediaPlayer>();
}

} // namespace services
