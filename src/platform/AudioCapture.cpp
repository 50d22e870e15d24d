/*
 * Captures 16-bit mono sound through Qt by polling. open starts a QAudioSource, whose device read
 * drains on each call, appending whole samples to the caller's vector. The source, its device
 * pointer and a leftover byte are shared state that close resets together.
 */
#include "platform/AudioCapture.h"

#include "platform/MediaControl.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>
#include <cstring>

namespace platform {

namespace {

class QtAudioCapture : public AudioCapture {
  public:
    ~QtAudioCapture() override { close(); }

    bool open(int device) override {
        // Reopening drops the earlier source and its leftover byte, which would shift every sample
        // of the new one.
        close();
        chooseMediaBackend();
        const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
        if (device < 0 || device >= inputs.size()) return false;
        QAudioFormat format;
        format.setSampleRate(kSampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        source_ = std::make_unique<QAudioSource>(inputs[device], format);
        io_ = source_->start();
        if (!io_ || source_->error() != QAudio::NoError) {
            close();
            return false;
        }
        return true;
    }

    void close() override {
        if (source_) source_->stop();
        // The device belongs to the source, so the pointer is cleared before the source goes.
        io_ = nullptr;
        source_.reset();
        carry_.clear();
    }

    bool isOpen() const override {
        return source_ && io_ && source_->error() == QAudio::NoError &&
               source_->state() != QAudio::StoppedState;
    }

    void read(std::vector<int16_t>& samples) override {
        if (!io_) return;
        carry_ += io_->readAll();
        // With 5 bytes at hand, 2 samples are appended and 1 byte stays.
        const qsizetype whole = carry_.size() / 2;
        const size_t at = samples.size();
        samples.resize(at + size_t(whole));
        std::memcpy(samples.data() + at, carry_.constData(), size_t(whole) * 2); // native order
        // An odd byte waits for its partner in the next read.
        carry_.remove(0, whole * 2);
    }

  private:
    std::unique_ptr<QAudioSource> source_;
    QIODevice* io_ = nullptr;
    QByteArray carry_;
};

} // namespace

std::unique_ptr<AudioCapture> makeAudioCapture() {
    return std::make_unique<QtAudioCapture>();
}

} // namespace platform
