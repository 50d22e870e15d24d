// Sound input for the beat detector: samples gather into the one 512-sample
// buffer, a beat reaches the detector through it, a device that goes away is
// closed by the detector's own tick, and the program's capture reports a
// missing sound card.
#include "platform/AudioCapture.h"
#include "platform/MediaControl.h"
#include "shell/InstallSeams.h"
#include "showcontrol/audio/BeatDetectService.h"
#include "showcontrol/audio/CaptureBlockSource.h"
#include "support/TestEnv.h"

#include "core/services/BeatDetector.h"

using namespace showcontrol;
using platform::ManualTime;

namespace {

// What a fake capture device holds; it outlives the device the source makes.
struct Line {
    bool present = true;
    bool gone = false;
    int opened = 0;
    int closed = 0;
    int device = -1;
    std::vector<int16_t> arriving;
};

struct FakeCapture : platform::AudioCapture {
    explicit FakeCapture(Line& l) : line(l) {}
    ~FakeCapture() override { close(); }
    bool open(int device) override {
        if (!line.present) return false;
        line.device = device;
        ++line.opened;
        on = true;
        return true;
    }
    void close() override {
        if (on) ++line.closed;
        on = false;
    }
    bool isOpen() const override { return on && !line.gone; }
    void read(std::vector<int16_t>& samples) override {
        samples.insert(samples.end(), line.arriving.begin(), line.arriving.end());
        line.arriving.clear();
    }
    Line& line;
    bool on = false;
};

CaptureBlockSource::Factory fakeOn(Line& line) {
    return [&line] { return std::make_unique<FakeCapture>(line); };
}

std::vector<int16_t> ramp(int from, int count) {
    std::vector<int16_t> v;
    for (int i = 0; i < count; ++i)
        v.push_back(int16_t(from + i));
    return v;
}

struct Beats : BeatOutputs {
    int beats = 0;
    int spectra = 0;
    void spectrum(const AudioSpectrum&) override { ++spectra; }
    void beat() override { ++beats; }
};

using AudioCaptureTest = testsupport::ProgramFolderTest;

TEST_F(AudioCaptureTest, SamplesFillTheBufferWhichIsHandedOverWholeAndFresh) {
    Line line;
    CaptureBlockSource source(fakeOn(line));
    std::array<int16_t, AudioFFT::kSize> block{};
    block.fill(-7);
    EXPECT_FALSE(source.takeFinished(block)); // not open
    ASSERT_TRUE(source.open(2));
    EXPECT_EQ(line.device, 2);

    line.arriving = ramp(0, 300);
    EXPECT_FALSE(source.takeFinished(block));
    EXPECT_TRUE(source.queued()); // still filling
    line.arriving = ramp(300, 300);
    ASSERT_TRUE(source.takeFinished(block));
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[511], 511);
    EXPECT_EQ(block[512], -7);    // the upper half is the detector's own
    EXPECT_TRUE(source.queued()); // the buffer went straight back
    // What came beyond the full buffer is dropped: the next one is all new.
    EXPECT_FALSE(source.takeFinished(block));
    line.arriving = ramp(1000, 512);
    ASSERT_TRUE(source.takeFinished(block));
    EXPECT_EQ(block[0], 1000);

    source.close();
    EXPECT_EQ(line.closed, 1);
    EXPECT_FALSE(source.isOpen());
    line.present = false;
    EXPECT_FALSE(source.open(0));
    EXPECT_FALSE(source.isOpen());
}

TEST_F(AudioCaptureTest, TheDetectorBeatsOnCapturedSoundAndClosesADeviceThatWent) {
    ManualTime::advance(10'000);
    Line line;
    CaptureBlockSource source(fakeOn(line));
    Beats out;
    BeatDetector detector(source, out);
    detector.threshold = 10;
    detector.startButton();
    ASSERT_TRUE(detector.capturing());
    line.arriving.assign(512, 20000);
    ManualTime::advance(15);
    EXPECT_EQ(out.spectra, 1);
    EXPECT_EQ(out.beats, 1);

    line.gone = true; // unplugged: the next tick ends capture and lets the device go
    ManualTime::advance(15);
    EXPECT_FALSE(detector.capturing());
    EXPECT_EQ(line.closed, 1);
    detector.stopBeat();
}

TEST_F(AudioCaptureTest, TheProgramsCaptureOpensOnlyADeviceThatExists) {
    auto capture = platform::makeAudioCapture();
    EXPECT_FALSE(capture->open(-1));
    EXPECT_FALSE(capture->open(int(platform::audioInputNames().size())));
    EXPECT_FALSE(capture->isOpen());
    std::vector<int16_t> samples;
    capture->read(samples);
    EXPECT_TRUE(samples.empty());
}

// The running program's detector captures from the sound card; without one
// (as on a build machine) it says so and stays stopped.
TEST_F(AudioCaptureTest, TheInstalledDetectorCapturesFromTheSoundCard) {
    installAllSeams();
    BeatDetector& d = BeatDetectService::service().detector();
    const bool haveInput = !platform::audioInputNames().isEmpty();
    if (!haveInput) dialogs().answer(platform::vbOK);
    services::beatDetector().startBeatForMatrix();
    EXPECT_EQ(d.capturing(), haveInput);
    if (!haveInput) {
        ASSERT_FALSE(dialogs().prompts().empty());
        EXPECT_TRUE(dialogs().texts().join('\n').contains("Wave input device didn't open"));
    }
    d.doStop();
    d.stopBeat();
}

} // namespace
