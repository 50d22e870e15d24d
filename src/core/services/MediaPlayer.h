#pragma once
// Services of the media player frmMediaPlayer.
#include "core/Services.h"

#include <QRect>
#include <QString>

namespace services {

class MediaPlayer {
  public:
    static constexpr const char* serviceName = "media player";
    virtual ~MediaPlayer() = default;

    // Loads the media player window.
    virtual void loadMediaPlayer() { absent(serviceName); }
    // frmMediaPlayer.setFileName.
    virtual void setMediaFile(const QString& media, const QString& sequence, int dimmer,
                              const QString& notes) {
        (void)media, (void)sequence, (void)dimmer, (void)notes;
        absent(serviceName);
    }
    // The playback of this sequence file has faded out
    // (frmMediaPlayer.doneWithFade).
    virtual void mediaDoneWithFade(const QString& file) {
        (void)file;
        absent(serviceName);
    }
    // The media of this sequence file takes the playback's level (0..255).
    virtual void updateTransperancy(const QString& file, int value) {
        (void)file;
        (void)value;
        absent(serviceName);
    }
    // The output resolution from the settings (the preferences call it).
    virtual void switchToHD() { absent(serviceName); }
    // Shows or closes the output preview from its setting.
    virtual void showPreviewWindow() { absent(serviceName); }
    // The video output window's place and size in pixels; the window is
    // made (not shown) when it is not there yet.
    virtual QRect outputPlacement() {
        absent(serviceName);
        return {};
    }
    // Moves and sizes the output window and keeps its placement.
    virtual void placeOutput(const QRect& place) {
        (void)place;
        absent(serviceName);
    }
    // Centres the output window on the monitor (pixels of the desktop) and
    // keeps its placement.
    virtual void placeOutputOnMonitor(const QRect& monitor) {
        (void)monitor;
        absent(serviceName);
    }
};

inline MediaPlayer& mediaPlayer() {
    return get<MediaPlayer>();
}

} // namespace services
