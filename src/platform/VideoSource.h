#pragma once
// The picture of one video layer: a file played into a frame sink, its
// latest frame kept as an image for the output's compositing. Sound is not
// played from a layer. Also a single frame of a file, for thumbnails.
#include <QImage>
#include <QString>
#include <functional>
#include <memory>

namespace platform {

class VideoSource {
  public:
    virtual ~VideoSource() = default;
    // Opens the file and plays it; false when it is not a regular file.
    virtual bool open(const QString& path) = 0;
    // Stops and forgets the picture.
    virtual void stop() = 0;
    // 1.0 is normal speed.
    virtual void setRate(double rate) = 0;
    // The latest frame; null before the first one arrives.
    virtual QImage frame() const = 0;

    // A new frame arrived.
    std::function<void()> onFrame;
    // The file could not be played.
    std::function<void(const QString&)> onError;
};

std::unique_ptr<VideoSource> makeVideoSource();

// True when the multimedia back end can decode any file format here.
bool videoDecodingAvailable();

// Plays the file into a sink until its first frame, then calls done with it
// (a null image when none came within timeoutMs or the file cannot play).
// done runs later, from the event loop, never inside this call.
void grabVideoFrame(const QString& path, int timeoutMs, std::function<void(const QImage&)> done);

} // namespace platform
