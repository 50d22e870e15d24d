#include "platform/MediaControl.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCameraDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>

namespace platform {

void chooseMediaBackend() {
    // The GStreamer back end is Qt's first choice on Linux, but without
    // GStreamer's own plugin packages it decodes nothing and can hang.
    static const bool chosen = [] {
        if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        return true;
    }();
    (void)chosen;
}

bool mediaOutputAvailable() {
    chooseMediaBackend();
    return !QMediaDevices::audioOutputs().isEmpty();
}

QStringList audioInputNames() {
    chooseMediaBackend();
    QStringList names;
    for (const QAudioDevice& d : QMediaDevices::audioInputs())
        names << d.description();
    return names;
}

QStringList videoInputNames() {
    QStringList names;
    for (const QCameraDevice& d : QMediaDevices::videoInputs())
        names << d.description();
    return names;
}

namespace {

// The Qt player is made on the first file that can play, so that a machine
// without sound output never loads the multimedia back end.
class QtMediaControl : public MediaControl {
  public:
    explicit QtMediaControl(QWidget* parent) : view_(new QVideoWidget(parent)) { view_->hide(); }
    ~QtMediaControl() override {
        if (player_) player_->stop();
    }

    bool open(const QString& path) override {
        const QFileInfo info(path);
        if (!info.isFile() || info.isSymLink() || !mediaOutputAvailable()) return false;
        ensurePlayer();
        source_ = info.absoluteFilePath();
        player_->setSource(QUrl::fromLocalFile(source_));
        return true;
    }
    void play() override {
        if (player_ && !source_.isEmpty()) player_->play();
    }
    void pause() override {
        if (player_) player_->pause();
    }
    void stop() override {
        if (!player_) return;
        player_->stop();
        player_->setSource(QUrl());
        source_.clear();
    }
    State state() const override {
        if (!player_) return State::stopped;
        switch (player_->playbackState()) {
        case QMediaPlayer::PlayingState:
            return State::playing;
        case QMediaPlayer::PausedState:
            return State::paused;
        default:
            return State::stopped;
        }
    }
    double position() const override { return player_ ? double(player_->position()) / 1000.0 : 0.0; }
    void setPosition(double seconds) override {
        if (player_) player_->setPosition(qint64(seconds * 1000.0));
    }
    double duration() const override { return player_ ? double(player_->duration()) / 1000.0 : 0.0; }
    QString source() const override { return source_; }
    QWidget* view() override { return view_; }
    void setViewVisible(bool on) override { view_->setVisible(on); }

  private:
    void ensurePlayer() {
        if (player_) return;
        player_ = std::make_unique<QMediaPlayer>();
        audio_ = std::make_unique<QAudioOutput>();
        player_->setAudioOutput(audio_.get());
        player_->setVideoOutput(view_);
        QObject::connect(player_.get(), &QMediaPlayer::playbackStateChanged,
                         [this](QMediaPlayer::PlaybackState) {
                             if (onState) onState(state());
                         });
        QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged,
                         [this](QMediaPlayer::MediaStatus s) {
                             if (s == QMediaPlayer::EndOfMedia && onEnd) onEnd();
                         });
        QObject::connect(player_.get(), &QMediaPlayer::durationChanged, [this](qint64 ms) {
            if (ms > 0 && onDuration) onDuration(double(ms) / 1000.0);
        });
        QObject::connect(player_.get(), &QMediaPlayer::errorOccurred,
                         [this](QMediaPlayer::Error, const QString& text) {
                             if (onError) onError(text);
                         });
    }

    QVideoWidget* view_;
    std::unique_ptr<QMediaPlayer> player_;
    std::unique_ptr<QAudioOutput> audio_;
    QString source_;
};

} // namespace

std::unique_ptr<MediaControl> makeMediaControl(QWidget* parent) {
    chooseMediaBackend();
    return std::make_unique<QtMediaControl>(parent);
}

} // namespace platform
