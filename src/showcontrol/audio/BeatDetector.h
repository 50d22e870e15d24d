#pragma once
// The beat detector: the level of a low band of each capture tick's spectrum
// gives a beat when it rises above the threshold at least 400 ms after the
// last one; the tempo is the mean of the last eight beat intervals. Without
// capture a metronome beats at the tempo, and taps register beats. All of
// it runs on platform timers and platform::nowMs().
#include "platform/Timer.h"
#include "showcontrol/audio/AudioFFT.h"

#include <QString>
#include <array>
#include <functional>

namespace showcontrol {

// The capture device as the detector polls it: one buffer of 512 samples,
// 16-bit mono at 11025 per second, handed back after each read.
class AudioBlockSource {
  public:
    virtual ~AudioBlockSource() = default;
    // False when there is no such device (or no sound card at all).
    virtual bool open(int device) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // When the device has finished the buffer: its samples into block[0..511]
    // (the rest stays as it is), and the buffer goes back to the device.
    virtual bool takeFinished(std::array<int16_t, AudioFFT::kSize>& block) = 0;
    // The buffer is in the device's queue.
    virtual bool queued() const = 0;
};

// What beats and spectra reach.
class BeatOutputs {
  public:
    virtual ~BeatOutputs() = default;
    // The tempo for the playbacks' fade time (0 is ignored there).
    virtual void setFadeTime(int tempo) { (void)tempo; }
    // Every new spectrum, for the sound-to-matrix effects.
    virtual void spectrum(const AudioSpectrum& s) { (void)s; }
    // A beat that acts (capture or metronome): the auto-pilot counts it.
    virtual void beat() {}
};

class BeatDetector {
  public:
    enum class Trigger { stepPerTrigger, adjustPerTrigger, adjustWithAveraging };

    BeatDetector(AudioBlockSource& source, BeatOutputs& outputs);

    // ---- settings (the window's sliders and menus) ----
    int frequency = 6; // first bin of the band
    int range = 8;     // bins above the first
    int sensitivity = 200;
    int threshold = 2500; // 0..20000
    Trigger trigger = Trigger::stepPerTrigger;
    bool automaticThreshold = false;
    int skipTarget = 0; // 8 x the chosen skip number
    int device = 0;
    void setCaptureInterval(int ms) { capture_.setInterval(ms); }

    // ---- operations ----
    // Start or stop capture (the Start button).
    void startButton();
    // Starts capture unless it runs.
    void startForMatrix();
    // Stops capture; the metronome goes on at the tempo.
    void doStop();
    void tap();
    void stopBeat(); // the metronome off
    void setTempo(int bpm);
    void pressTempoButton(bool down);

    // ---- state ----
    bool capturing() const { return capture_.enabled(); }
    bool metronomeOn() const { return metronome_.enabled(); }
    float tempo() const { return tempoBpm_; }
    QString tempoCaption() const { return caption_; }
    bool tapLight() const { return tapLight_; }
    double level() const { return bandLevel_; }
    int meter() const { return meter_; }
    bool clip() const { return clip_; }
    const AudioSpectrum& spectrum() const { return spectrum_; }

    // One capture tick and one metronome tick (the timers call them).
    void pollAudioInput();
    void metronomeTick();
    void registerBeat();

    std::function<void()> onChanged;
    // Shown when the device does not open.
    static QString noDeviceText(int device, const QString& name);
    QString deviceName;

  private:
    void sendTempo();
    void changed();

    AudioBlockSource& source_;
    BeatOutputs& out_;
    AudioFFT fft_;
    std::array<int16_t, AudioFFT::kSize> block_{};
    std::array<float, AudioFFT::kSize> real_{};
    AudioSpectrum spectrum_{};
    platform::Timer capture_;
    platform::Timer metronome_;
    bool tickBusy_ = false;
    bool bufferQueued_ = false;
    double bandLevel_ = 0;
    int levelThreshold_ = 0;
    int skipCount_ = 0;
    float tempoBpm_ = 120;
    std::array<float, 8> ring_{0, 120, 120, 120, 120, 120, 120, 120};
    int ringPosition_ = 0;
    float lastBeatTime_ = 0;
    int tapLightTicks_ = 0;
    int metronomeTicks_ = 0;
    bool tapLight_ = false;
    int meter_ = 0;
    bool clip_ = false;
    QString caption_ = QStringLiteral("120 BPM");
};

} // namespace showcontrol
