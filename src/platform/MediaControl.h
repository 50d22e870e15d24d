#pragma once
// One media player: a file, its play state and position, and the picture a
// movie shows in. The program's control plays through Qt Multimedia; without
// a sound output device it opens nothing and says so, and tests put a fake
// control in its place.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace platform {

class MediaControl {
  public:
    enum class State { stopped, paused, playing };
    virtual ~MediaControl() = default;

    // Loads the file (a regular file; nothing is handed to a launcher).
    // False when it cannot be played here: no output device, not a file.
    virtual bool open(const QString& path) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Stops and empties the player.
    virtual void stop() = 0;
    virtual State state() const = 0;
    // Seconds from the start of the item.
    virtual double position() const = 0;
    virtual void setPosition(double seconds) = 0;
    // Seconds the item lasts; 0 while it is not known yet.
    virtual double duration() const { return 0; }
    // The file last opened; empty after stop().
    virtual QString source() const = 0;
    // The widget the picture shows in; null when the control has none.
    virtual QWidget* view() = 0;
    // Shows or hides the picture (audio plays with it hidden).
    virtual void setViewVisible(bool on) = 0;

    // A new play state.
    std::function<void(State)> onState;
    // The item's length became known, in seconds.
    std::function<void(double)> onDuration;
    // The item played to its end.
    std::function<void()> onEnd;
    // The control could not play what it opened.
    std::function<void(const QString&)> onError;
};

// Picks the multimedia back end before anything of Qt Multimedia starts:
// the FFmpeg one that Qt's multimedia package brings with its decoders,
// unless QT_MEDIA_BACKEND names another. Every entry of the platform's
// media calls it first.
void chooseMediaBackend();

// True when the machine has a sound output the players can use.
bool mediaOutputAvailable();

// The names of the sound input devices; empty without any.
QStringList audioInputNames();

// The names of the video input devices (cameras); empty without any.
QStringList videoInputNames();

// The program's control; its picture widget is made inside parent.
std::unique_ptr<MediaControl> makeMediaControl(QWidget* parent);

} // namespace platform
