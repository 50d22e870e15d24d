/*
 * Plays a file through a media player into a video sink, turns each valid frame into an image and
 * tells the holder by callback. The thumbnail grab runs on such a source of its own, with a timer
 * beside it. Frames, errors and the grab's result all need a running event loop. The media back
 * end is chosen before the first multimedia object is made.
 */
#include "platform/VideoSource.h"

#include "platform/MediaControl.h"

#include <QFileInfo>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace platform {

namespace {

class QtVideoSource : public VideoSource {
  public:
    QtVideoSource() {
        player_.setVideoSink(&sink_);
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &sink_, [this](const QVideoFrame& f) {
            if (!f.isValid()) return; // the end of the item keeps its last picture
            QImage image = f.toImage();
            if (image.isNull()) return;
            // Stored before the callback, which reads it through frame().
            frame_ = std::move(image);
            if (onFrame) onFrame();
        });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_,
                         [this](QMediaPlayer::Error, const QString& text) {
                             if (onError) onError(text);
                         });
    }
    ~QtVideoSource() override {
        // Cleared first, so that stopping the player cannot call back into a holder that is going
        // away.
        onFrame = nullptr;
        onError = nullptr;
        player_.stop();
    }

    bool open(const QString& path) override {
        const QFileInfo info(path);
        if (!info.isFile()) return false;
        // Until the new file's first picture arrives, frame() is null rather than the old file's
        // last one.
        frame_ = QImage();
        player_.setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
        player_.play();
        return true;
    }
    void stop() override {
        player_.stop();
        player_.setSource(QUrl());
        frame_ = QImage();
    }
    void setRate(double rate) override { player_.setPlaybackRate(rate); }
    QImage frame() const override { return frame_; }

  private:
    QMediaPlayer player_;
    QVideoSink sink_;
    QImage frame_;
};

} // namespace

std::unique_ptr<VideoSource> makeVideoSource() {
    // Before the player member exists: it makes the back end.
    chooseMediaBackend();
    return std::make_unique<QtVideoSource>();
}

bool videoDecodingAvailable() {
    chooseMediaBackend();
    return !QMediaFormat().supportedFileFormats(QMediaFormat::Decode).isEmpty();
}

void grabVideoFrame(const QString& path, int timeoutMs, std::function<void(const QImage&)> done) {
    // The grab owns itself: it ends at the first frame, an error or the
    // time limit, whichever comes first, and hands its result on once.
    struct Grab {
        std::unique_ptr<VideoSource> source = makeVideoSource();
        QTimer timer;
        std::function<void(const QImage&)> done;
        bool finished = false;
    };
    auto* g = new Grab;
    g->done = std::move(done);
    auto finish = [g](const QImage& image) {
        // A frame, an error and the time limit can all come before the deferred delete; only the
        // first counts.
        if (g->finished) return;
        g->finished = true;
        auto callback = std::move(g->done);
        g->source->onFrame = nullptr;
        g->source->onError = nullptr;
        // Deferred because this may run inside a signal of the source or timer that g owns. The
        // callback and image are copied out, so they outlive g, and the player is gone before the
        // callback runs.
        QTimer::singleShot(0, [g, callback, image] {
            delete g;
            if (callback) callback(image);
        });
    };
    g->source->onFrame = [g, finish] { finish(g->source->frame()); };
    g->source->onError = [finish](const QString&) { finish(QImage()); };
    g->timer.setSingleShot(true);
    QObject::connect(&g->timer, &QTimer::timeout, [finish] { finish(QImage()); });
    // Started before the open, whose failure ends the grab at once with a null image.
    g->timer.start(timeoutMs);
    if (!g->source->open(path)) finish(QImage());
}

} // namespace platform
