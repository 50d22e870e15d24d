// The media windows as the program reaches them: the layer books and their
// control-value mappings, the players that the scheduler starts, and the
// output and preview windows.
#include "buttons/SequencePreview.h"
#include "buttons/sequenceProperties.h"
#include "showcontrol/media/MediaLayers.h"
#include "showcontrol/media/MediaService.h"
#include "showcontrol/media/MediaWindows.h"
#include "showcontrol/scheduler/ScheduleRunner.h"
#include "showcontrol/scheduler/SchedulerService.h"
#include "support/TestEnv.h"

#include "core/ZLC1.h"
#include "palettes/EncoderWheels.h"
#include "palettes/frmPalettes.h"
#include "playback/engine/clsEventEngine.h"

#include "core/Main.h"
#include "core/WindowNames.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/MediaPlayer.h"
#include "platform/Timer.h"
#include "platform/VideoSource.h"
#include "shell/InstallSeams.h"
#include "shell/WindowRouter.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>

using namespace showcontrol;
using platform::MediaControl;

namespace {

// One recorded mixer call. The arguments are held as double so that whole numbers and rates fit
// one list, and the defaulted comparison checks name, count and values exactly.
struct Call {
    QString what;
    std::vector<double> args;
    bool operator==(const Call&) const = default;
};
// GoogleTest finds this by the argument's type and uses it to print a failed comparison in
// readable form. It has to stay in the namespace of Call.
void PrintTo(const Call& c, std::ostream* os) {
    *os << c.what.toStdString();
    for (double a : c.args)
        *os << ' ' << a;
}

// Stands where the output would and keeps the calls in order, so comparing the whole list also
// shows that no further call was made.
struct RecordingMixer : LayerMixer {
    std::vector<Call> calls;
    void placeLayer(int l, int x, int y, int w, int h, int a) override {
        calls.push_back({"place", {double(l), double(x), double(y), double(w), double(h), double(a)}});
    }
    void layerPicture(int l, int k, int v) override {
        calls.push_back({"picture", {double(l), double(k), double(v)}});
    }
    void layerRate(int l, double r) override { calls.push_back({"rate", {double(l), r}}); }
    void layerAlpha(int l, int v) override { calls.push_back({"alpha", {double(l), double(v)}}); }
    void layerFadeLevel(int l, int v) override { calls.push_back({"fade", {double(l), double(v)}}); }
    void emptyLayer(int l) override { calls.push_back({"empty", {double(l)}}); }
    void setOutput(int w, int h, int f) override {
        calls.push_back({"output", {double(w), double(h), double(f)}});
    }
};

// Pins the mapping of 0 to 255 at its ends and around the middle. Brightness has no exact zero,
// 128 giving 1. Saturation is not one straight line: 127 gives -50, 128 gives 0 and 129 gives 3,
// so the step at the middle has cases on both sides.
TEST(MediaLayers, ControlValuesMapOntoPictureSettings) {
    struct Case {
        int kind, value, result;
    } const cases[] = {
        {0, 0, -255}, {0, 128, 1},   {0, 255, 255}, {1, 0, -100},  {1, 128, 0}, {1, 255, 99}, {2, 0, -180},
        {2, 128, 0},  {2, 255, 180}, {3, 0, -100},  {3, 127, -50}, {3, 128, 0}, {3, 129, 3},  {3, 255, 206},
    };
    for (const Case& c : cases) {
        RecordingMixer mixer;
        MediaLayers layers(mixer);
        // The setters take the value by reference and write the mapped setting back into it, so
        // each case works on a copy.
        int v = c.value;
        switch (c.kind) {
        case 0:
            layers.setBrightness(v, 120);
            break;
        case 1:
            layers.setContrast(v, 120);
            break;
        case 2:
            layers.setHue(v, 120);
            break;
        default:
            layers.setSaturation(v, 120);
            break;
        }
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " value " << c.value);
        EXPECT_EQ(v, c.result);
        // The mixer is told the kind by the same number the table uses: 0 brightness, 1 contrast,
        // 2 hue, 3 saturation.
        ASSERT_EQ(mixer.calls, (std::vector<Call>{{"picture", {120, double(c.kind), double(c.result)}}}));
        // The layer had no settings before; the first setter call creates them.
        ASSERT_TRUE(layers.layer(120).info);
    }
}

TEST(MediaLayers, PositionsSizesAndRatesOnTheOutput) {
    RecordingMixer mixer;
    MediaLayers layers(mixer);
    layers.switchToHD(QStringLiteral("1"));
    // Position 128 is the middle of the range and means no offset; size 255 fills the output. With
    // HD on, that is 0, 0, 1920 x 1080.
    int l = 128, t = 128, w = 255, h = 255;
    layers.moveLayer(l, t, w, h, 120, 200);
    EXPECT_EQ(mixer.calls.back(), (Call{"place", {120, 0, 0, 1920, 1080, 200}}));
    l = t = w = h = 0;
    layers.moveLayer(l, t, w, h, 120, 200);
    // Position 0 lies one whole output to the left and above, and size 0 is empty. The last
    // number, 200, reaches the mixer unchanged.
    EXPECT_EQ(mixer.calls.back(), (Call{"place", {120, -1920, -1080, 0, 0, 200}}));
    // The layer keeps the position in output pixels, not the control value.
    EXPECT_EQ(layers.layer(120).info->leftPosition, -1920);

    // Layer 0 is the current layer, and there is none.
    mixer.calls.clear();
    int v = 10;
    layers.moveLayer(l, t, w, h, 0, 1);
    layers.setBrightness(v, 0);
    layers.setRate(125, 0);
    EXPECT_TRUE(mixer.calls.empty());
    // The value is not even mapped when there is no layer, so the caller's variable stays as it
    // was.
    EXPECT_EQ(v, 10);

    // A second rate within 0.1 s is dropped.
    layers.setRate(125, 130);
    platform::ManualTime::advance(50);
    layers.setRate(255, 130);
    platform::ManualTime::advance(60);
    layers.setRate(250, 130);
    EXPECT_EQ(mixer.calls, (std::vector<Call>{{"rate", {130, 1.0}}, {"rate", {130, 2.0}}}));

    // "0" goes back to the 720 x 480 output, and the mixer is told at once.
    layers.switchToHD(QStringLiteral("0"));
    EXPECT_EQ(mixer.calls.back(), (Call{"output", {720, 480, 25}}));
}

// Layers a sequence holds, a video input and the top layer, as the fade's
// end and a clear find them.
TEST(MediaLayers, FadesReleaseTheSequencesLayersAndTheTopLayer) {
    RecordingMixer mixer;
    MediaLayers layers(mixer);
    // The fields are the sequence, the file and the picture settings, the last left empty here.
    layers.layer(101) = {"Intro.zsq", "/show/a.avi", {}};
    layers.layer(102) = {"Intro.zsq", "/show/b.avi", {}};
    layers.layer(103) = {"Other.zsq", "/show/c.avi", {}};
    layers.layer(104) = {"Intro.zsq", "/show/camera", {}};
    // An input is known both by its layer entry and by this map from its name to the layer. The
    // map marks layer 104 as an input and not a file.
    layers.videoInputs.insert(QStringLiteral("camera"), 104);
    layers.layer(150) = {"Top.zsq", "/show/t.avi", {}};
    // The search takes the bare file name although the layers hold full paths. 0 stands for not
    // found, which works because layer 0 is not a real layer.
    EXPECT_EQ(layers.returnMediaFile(QStringLiteral("c.avi")), 103);
    EXPECT_EQ(layers.returnMediaFile(QStringLiteral("none.avi")), 0);

    layers.updateTransperancy(QStringLiteral("Intro.zsq"), 77);
    // Layers 102 and 104 hold the same sequence but are not touched: a level goes to the first
    // layer found for the sequence.
    EXPECT_EQ(mixer.calls, (std::vector<Call>{{"alpha", {101, 77}}, {"fade", {101, 77}}}));

    mixer.calls.clear();
    layers.doneWithFade(QStringLiteral("Intro.zsq"));
    // The end of a fade, in contrast, goes through the sequence's layers 101, 102 and 104. The
    // input is made transparent and not emptied, and layer 150 is emptied although it holds
    // another sequence. Layer 103 keeps its file.
    EXPECT_EQ(mixer.calls,
              (std::vector<Call>{{"empty", {101}}, {"empty", {102}}, {"alpha", {104, 0}}, {"empty", {150}}}));
    EXPECT_TRUE(layers.layer(102).file.isEmpty());
    EXPECT_EQ(layers.layer(103).sequence, "Other.zsq");
    EXPECT_TRUE(layers.layer(150).file.isEmpty());

    // The fade's end above released the input from its sequence, so it is given a new one before
    // the clear.
    layers.layer(104) = {"Live.zsq", "/show/camera", {}};
    mixer.calls.clear();
    layers.clearall();
    // The input stays on its layer, transparent.
    EXPECT_EQ(mixer.calls, (std::vector<Call>{{"empty", {103}}, {"alpha", {104, 0}}, {"alpha", {104, 0}}}));
    EXPECT_EQ(layers.layer(104).file, "/show/camera");
}

// A player control that plays what it is told at once, and reports its end
// when the test says so.
struct FakeControl : MediaControl {
    State s = State::stopped;
    QString src;
    bool viewShown = false;
    // Opening succeeds for whatever path it gets. A start that fails with this control was
    // therefore refused by the player before or around it.
    bool open(const QString& path) override {
        src = path;
        return true;
    }
    void play() override { setState(State::playing); }
    void pause() override {
        if (s == State::playing) setState(State::paused);
    }
    // Stopping also forgets the source, so an empty source() tells an ordered stop from an item
    // that ran to its end, where end() leaves it set.
    void stop() override {
        src.clear();
        setState(State::stopped);
    }
    State state() const override { return s; }
    double position() const override { return 0; }
    void setPosition(double) override {}
    QString source() const override { return src; }
    QWidget* view() override { return nullptr; }
    void setViewVisible(bool on) override { viewShown = on; }
    // The new state is stored before the callback runs, so a listener that asks state() gets the
    // new one.
    void setState(State n) {
        s = n;
        if (onState) onState(n);
    }
    // The stopped state comes before the end report. The other way round, a listener that started
    // the next item at once would have its playing state overwritten with stopped.
    void end() {
        setState(State::stopped);
        if (onEnd) onEnd();
    }
};

class MediaPlayersTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        installAllSeams();
    }
    void TearDown() override {
        // The runner and the media service are shared by the tests. The schedule is halted first,
        // then the real controls are put back, because the fake factory holds a pointer to this
        // fixture.
        SchedulerService::service().runner().stop();
        MediaService::service().setControlFactory([](QWidget* p) { return platform::makeMediaControl(p); });
        ProgramFolderTest::TearDown();
    }
    // Call this before the first player is asked for, since a player gets its control from the
    // factory. The service owns the controls; `fakes` only points at them, in the order they were
    // made, and its entries are valid no longer than the players.
    void useFakes() {
        MediaService::service().setControlFactory([this](QWidget*) {
            auto c = std::make_unique<FakeControl>();
            fakes.push_back(c.get());
            return c;
        });
    }
    std::vector<FakeControl*> fakes;
};

// A short silent WAV, mono 16-bit.
QByteArray silentWav(int ms) {
    // Two bytes a sample at 11025 samples a second: 200 ms make 4410 bytes.
    const quint32 data = quint32(11025 * 2 * ms / 1000);
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, while the numbers of a RIFF file are
    // little-endian. The tags go through writeRawData because the stream operator would put a
    // length before them.
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("RIFF", 4);
    // The RIFF size leaves out its own eight leading bytes: 36 more bytes of header, then the
    // samples.
    s << quint32(36 + data);
    s.writeRawData("WAVEfmt ", 8);
    // The format block is 16 bytes long: PCM, one channel, the sample rate, 22050 bytes a second,
    // 2 bytes a sample frame and 16 bits.
    s << quint32(16) << quint16(1) << quint16(1) << quint32(11025) << quint32(11025 * 2) << quint16(2)
      << quint16(16);
    s.writeRawData("data", 4);
    s << data;
    // Zero bytes are silence in signed 16-bit samples. They are appended after the last write
    // through the stream.
    b.append(QByteArray(int(data), '\0'));
    return b;
}

// Builds a row on playback 1; the tests vary the kind of event, what triggers it, its time and the
// file.
ScheduleRow row(const char* type, const char* trigger, const char* start, const QString& what) {
    ScheduleRow r;
    r.eventType = QLatin1String(type);
    r.trigger = QLatin1String(trigger);
    r.start = QLatin1String(start);
    r.playback = QStringLiteral("1");
    r.eventToExecute = what;
    return r;
}

TEST_F(MediaPlayersTest, AudioMinimisesTheOutputAndAMovieShowsOverIt) {
    useFakes();
    MediaService& media = MediaService::service();
    // The console's toolbar button.
    Main::instance().Toolbar1_ButtonClick(15);
    frmMediaPlayer& out = media.outputWindow();
    EXPECT_TRUE(out.isVisible());
    EXPECT_EQ(shell::windowByName(win::mediaPlayer), &out);
    // An unusual place and size, so that the equal geometries below cannot come about by chance.
    out.setGeometry(40, 50, 640, 360);
    // The upper-case ending checks that the kind of file is told without regard to case. The
    // contents need not be real media, as the fake control does not read them.
    writeFile(QStringLiteral("Sequences/Show/Song.MP3"), "x");
    writeFile(QStringLiteral("Sequences/Show/clip.avi"), "x");

    MediaPlayerWindow& audio = media.player(1);
    // A new player takes over the geometry of the output window as soon as it is created.
    EXPECT_EQ(audio.geometry(), out.geometry());
    ASSERT_TRUE(audio.start(file(QStringLiteral("Sequences/Show/Song.MP3"))));
    EXPECT_EQ(out.windowTitle(), "Song.MP3");
    EXPECT_TRUE(out.isMinimized());
    EXPECT_TRUE(audio.isVisible());
    EXPECT_TRUE(audio.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(audio.interfaceHidden());
    EXPECT_FALSE(fakes[0]->viewShown);

    // Undoes what the audio start did to the window, so that the next checks show the movie's
    // effect alone.
    out.showNormal();
    out.setWindowTitle(QStringLiteral("Video Output"));
    MediaPlayerWindow& movie = media.player(2);
    ASSERT_TRUE(movie.start(file(QStringLiteral("Sequences/Show/clip.avi"))));
    // Only audio writes its file name into the output's title; the title set above has to survive
    // the movie.
    EXPECT_EQ(out.windowTitle(), "Video Output");
    EXPECT_FALSE(out.isMinimized());
    EXPECT_TRUE(movie.isVisible());
    EXPECT_TRUE(fakes[1]->viewShown);
    // Moving the output carries both players along.
    out.setGeometry(10, 20, 800, 450);
    EXPECT_EQ(movie.geometry(), out.geometry());
    EXPECT_EQ(audio.geometry(), out.geometry());

    // A sequence that started the movie stops it when it ends.
    media.layers().fromSequence2 = QStringLiteral("/Sequences/Show/Intro.zsq");
    // An ending sequence with an empty name must not match the stored path and so must leave the
    // movie running.
    media.layers().checkIfINeedToStopVideo(QString());
    EXPECT_TRUE(movie.playing());
    // The stored path is compared with a bare file name. A match stops the player, hides it,
    // empties its source and forgets the sequence, so the same ending cannot stop a later movie.
    media.layers().checkIfINeedToStopVideo(QStringLiteral("Intro.zsq"));
    EXPECT_FALSE(movie.playing());
    EXPECT_FALSE(movie.isVisible());
    EXPECT_TRUE(fakes[1]->source().isEmpty());
    EXPECT_TRUE(media.layers().fromSequence2.isEmpty());
    out.grab().save(testsupport::screenshotFolder() + QStringLiteral("/media-output.png"));
}

// The scheduler's playlist: the first file starts on the audio player, and
// the next row fires when that player reports the end of its item.
TEST_F(MediaPlayersTest, ThePlaylistMovesOnAtTheEndOfTheMedia) {
    useFakes();
    // The files must really exist, because a player checks the path before its control is asked to
    // open it.
    writeFile(QStringLiteral("Sequences/Show/a.wav"), silentWav(100));
    writeFile(QStringLiteral("Sequences/Show/b.wav"), silentWav(100));
    ScheduleRunner& runner = SchedulerService::service().runner();
    runner.rows() = {row("Start Media File", "Relative Time", "00:00:00.00", file("Sequences/Show/a.wav")),
                     row("Start Media File", "Media Playlist", "00:00:00.00", file("Sequences/Show/b.wav"))};
    // The rows were replaced directly, so the marks of rows already fired are cleared before the
    // start.
    runner.clearFired();
    runner.setRowSel(0);
    runner.start();
    platform::ManualTime::advance(100);
    ASSERT_EQ(runner.activeMediaPlayer(), 1);
    // rowFired counts from 1. The first row has fired on its time, while the second still waits
    // for the media to end, however far the clock has moved.
    EXPECT_TRUE(runner.rowFired(1));
    EXPECT_FALSE(runner.rowFired(2));
    // One player has one control. The second file later plays through the same fakes[0], not
    // through a new one.
    ASSERT_EQ(fakes.size(), 1u);
    fakes[0]->end();
    platform::ManualTime::advance(100);
    EXPECT_TRUE(runner.rowFired(2));
    EXPECT_TRUE(fakes[0]->source().endsWith("b.wav"));
}

// Only regular files inside the program's folders reach a player.
TEST_F(MediaPlayersTest, FilesOutsideTheShowsFoldersAreNotOpened) {
    writeFile(QStringLiteral("Sequences/Show/in.wav"), silentWav(50));
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.path() + QStringLiteral("/out.wav");
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A valid WAV, so that a refusal can come only from where the file lies and not from its
    // contents.
    f.write(silentWav(50));
    f.close();
    ASSERT_TRUE(QFile::link(outside, file(QStringLiteral("Sequences/Show/link.wav"))));
    EXPECT_TRUE(MediaService::playableFile(file(QStringLiteral("Sequences/Show/in.wav"))));
    EXPECT_FALSE(MediaService::playableFile(outside));
    // The link itself lies in the show's folder, but its target does not; the decision follows the
    // target.
    EXPECT_FALSE(MediaService::playableFile(file(QStringLiteral("Sequences/Show/link.wav"))));
    // A folder is refused although it lies in the right place, because it is not a regular file.
    EXPECT_FALSE(MediaService::playableFile(file(QStringLiteral("Sequences/Show"))));
    EXPECT_FALSE(MediaService::playableFile(file(QStringLiteral("Sequences/Show/../../") + "x.wav")));
}

// The program's own players: without a sound output (a test machine) the
// row's file does not play and the schedule goes on; with one it plays.
TEST_F(MediaPlayersTest, TheProgramsPlayerPlaysAWavOrReportsNoDevice) {
    writeFile(QStringLiteral("Sequences/Show/tone.wav"), silentWav(200));
    // The outcome depends on the machine, so the test asks first and checks the branch that
    // applies.
    const bool device = platform::mediaOutputAvailable();
    std::printf("sound output: %s\n", device ? "yes" : "no");
    ScheduleRunner& runner = SchedulerService::service().runner();
    runner.rows() = {row("Start Media File", "Relative Time", "00:00:00.00", file("Sequences/Show/tone.wav")),
                     row("Manual", "Manual", "", QString())};
    runner.clearFired();
    runner.setRowSel(0);
    runner.start();
    platform::ManualTime::advance(100);
    // The row counts as fired in both cases: a file that cannot play must not hold up the
    // schedule.
    EXPECT_TRUE(runner.rowFired(1));
    if (device) {
        EXPECT_EQ(runner.activeMediaPlayer(), 1);
        EXPECT_TRUE(MediaService::service().hasPlayer(1));
    } else {
        EXPECT_FALSE(MediaService::service().player(1).playing());
        // Tried once more directly, to show that start() itself reports the failure.
        EXPECT_FALSE(MediaService::service().player(1).start(file("Sequences/Show/tone.wav")));
    }
    runner.stop();
}

TEST_F(MediaPlayersTest, ThePreviewFollowsItsSettings) {
    MediaService& media = MediaService::service();
    const QString ini = miscGlobalFunctions::settingsFile();
    miscGlobalFunctions::writeIniValue(ini, QStringLiteral("VideoPreview"), QStringLiteral("State"),
                                       QStringLiteral("0"));
    services::mediaPlayer().showPreviewWindow();
    // With the state at 0 the call creates no window at all, not merely a hidden one.
    EXPECT_EQ(media.preview(), nullptr);
    miscGlobalFunctions::writeIniValue(ini, QStringLiteral("VideoPreview"), QStringLiteral("State"),
                                       QStringLiteral("1"));
    // Input 1 asks for the layout with the row of source pictures under the main one; input 0
    // below leaves the main picture alone.
    miscGlobalFunctions::writeIniValue(ini, QStringLiteral("Video"), QStringLiteral("input"),
                                       QStringLiteral("1"));
    services::mediaPlayer().showPreviewWindow();
    frmVideoPreview* p = media.preview();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), "Video Output Preview");
    // Laid out at its opening size, then scaled with the window as a whole.
    p->resize(480, 360);
    // Both rectangles are copied before the window shrinks, because they are the measure for the
    // scaled layout.
    const QRect main = p->mainPicture()->geometry(), second = p->source(1)->geometry();
    EXPECT_EQ(main, QRect(0, 0, 470, 251));
    // The source pictures are 122 wide and start where the main picture ends, at 251; the second
    // one therefore begins at x = 122.
    EXPECT_EQ(second, QRect(122, 251, 122, 90));
    p->resize(240, 180);
    for (const auto& [box, design] : {std::pair{p->mainPicture(), main}, std::pair{p->source(1), second}}) {
        const QRect r = box->geometry();
        // The window is halved in both directions. Half of 251 is 125.5, which no whole pixel can
        // meet, hence the tolerance of one.
        EXPECT_NEAR(r.x(), design.x() / 2.0, 1);
        EXPECT_NEAR(r.y(), design.y() / 2.0, 1);
        EXPECT_NEAR(r.width(), design.width() / 2.0, 1);
        EXPECT_NEAR(r.height(), design.height() / 2.0, 1);
    }
    EXPECT_TRUE(p->source(3)->isVisible());
    p->resize(400, 300);
    p->grab().save(testsupport::screenshotFolder() + QStringLiteral("/video-preview.png"));
    miscGlobalFunctions::writeIniValue(ini, QStringLiteral("Video"), QStringLiteral("input"),
                                       QStringLiteral("0"));
    // The open window is told to read the settings again; the main picture then takes the full 400
    // x 300.
    p->layoutFromSettings();
    EXPECT_EQ(p->mainPicture()->geometry(), QRect(0, 0, 400, 300));
    EXPECT_FALSE(p->source(0)->isVisible());

    services::mediaPlayer().switchToHD();
    EXPECT_EQ(media.layers().outputWidth, 720);
    EXPECT_EQ(media.layers().outputHeight, 480);
    // Drops the windows of the shared service, so the next test starts without them.
    media.reset();
}

} // namespace

namespace {

// The output window's placement as the preferences set it: a place is taken
// and kept; a monitor gets the window centred on it, its size unchanged.
TEST_F(MediaPlayersTest, TheOutputWindowTakesItsPlaceAndCentresOnAMonitor) {
    MediaService& media = MediaService::service();
    media.reset();
    media.placeOutput(QRect(40, 30, 320, 240));
    EXPECT_EQ(media.outputPlacement(), QRect(40, 30, 320, 240));
    EXPECT_FALSE(media.outputWindow().isVisible()); // placing does not show it
    media.placeOutputOnMonitor(QRect(1000, 0, 800, 600));
    // Centred by half the space left over: 1000 + (800 - 320) / 2 = 1240 across and (600 - 240) /
    // 2 = 180 down.
    EXPECT_EQ(media.outputPlacement(), QRect(1240, 180, 320, 240));
    // The kept place comes back with a new window.
    media.reset();
    // The window just made has not been placed by this test, so the position can come only from
    // what was stored when the earlier one was placed.
    miscGlobalFunctions::saveOrRestoreFormPosition(media.outputWindow(), QStringLiteral("GET"));
    EXPECT_EQ(media.outputPlacement().topLeft(), QPoint(1240, 180));
    media.reset();
}

} // namespace

namespace {

// A short video in the plain YUV4MPEG2 form: 64 x 48, 25 frames a second,
// every frame one colour (full-range Y, Cb, Cr).
QByteArray solidVideo(int y, int cb, int cr, int frames = 50) {
    // These must agree with W64 H48 in the header, since a reader takes the length of a frame from
    // there.
    const int w = 64, h = 48;
    QByteArray b("YUV4MPEG2 W64 H48 F25:1 Ip A1:1 C420jpeg\n");
    for (int i = 0; i < frames; ++i) {
        b += "FRAME\n";
        b += QByteArray(w * h, char(y));
        // With 4:2:0 sampling each colour plane has a quarter of the pixels: 3072 bytes of Y, then
        // 768 of Cb and 768 of Cr, in this order.
        b += QByteArray(w * h / 4, char(cb));
        b += QByteArray(w * h / 4, char(cr));
    }
    return b;
}
// The full-range values of pure red and pure blue: red's share of the brightness is 0.299 * 255 =
// 76, blue's 0.114 * 255 = 29.
const QByteArray redVideo = solidVideo(76, 85, 255);
const QByteArray blueVideo = solidVideo(29, 255, 107);

// Runs the event loop until the condition holds or the time is up.
bool waitFor(const std::function<bool()>& done, int ms = 8000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The limits leave room for the rounding of colour conversion and scaling. Any letter other than
// 'r' and 'b' asks for black; the tests use 'k'.
bool isColour(QRgb p, char which) {
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    switch (which) {
    case 'r':
        return r > 190 && g < 70 && b < 70;
    case 'b':
        return b > 190 && r < 70 && g < 70;
    default: // black
        return r < 30 && g < 30 && b < 30;
    }
}

// Two steps' media on the output: the first sequence's on layer 100, the
// second's on layer 101 placed and adjusted by the palette window's media
// wheels; the playbacks' levels fade them, the fade's end and the clear
// empty them. The pixels are those of the output window.
// A button's picture composed while its sequence's media plays takes what
// the output shows; a file that plays nowhere gives it nothing.
TEST_F(MediaPlayersTest, AButtonsPictureTakesWhatTheOutputShowsOfItsPlayingMedia) {
    MediaService& media = MediaService::service();
    media.reset();
    writeFile(QStringLiteral("Media/red.y4m"), redVideo);
    const QString song = file(QStringLiteral("Sequences/Show/Page/SongA.ZSQ"));
    playback::clsEventEngine engine;
    engine.readAndExecuteEventString(QStringLiteral("8,red.y4m,100,"), 1, song, 1);
    // Brings the sequence's layer up to full level, so that its red can show in the output.
    services::mediaPlayer().updateTransperancy(song, 255);

    auto mediaEvent = [](const char* name) {
        auto e = std::make_shared<playback::clsEvent>();
        e->eventType = QStringLiteral("Media");
        e->eventName = QLatin1String(name);
        e->eventStepNumber = 1;
        return e;
    };
    buttons::SequencePreview& preview = sequenceProperties::instance().preview;
    // Cleared by hand, so that a true value later can only come from the composition.
    preview.enable = false;
    // No layer plays this file, so neither flag may be set.
    preview.checkImageComposition({mediaEvent("blue.y4m")});
    EXPECT_FALSE(preview.hasMediaOrRgb);
    EXPECT_FALSE(preview.enable);
    preview.checkImageComposition({mediaEvent("red.y4m")});
    EXPECT_TRUE(preview.hasMediaOrRgb);
    EXPECT_TRUE(preview.enable);

    // The picture is composed again on each try. One composition before the first decoded frame
    // would keep showing nothing, however long the loop waited.
    const bool decoding = waitFor([&] {
        preview.checkImageComposition({mediaEvent("red.y4m")});
        const QImage& c = preview.canvas();
        return isColour(c.pixel(c.width() / 2, c.height() / 2), 'r');
    });
    // The flags above are checked on each machine; only the pixels need a decoder. Without one the
    // wait has already run to its limit by now.
    if (!platform::videoDecodingAvailable()) {
        std::printf("no video back end decodes here: the pixel check is skipped\n");
    } else {
        EXPECT_TRUE(decoding) << "the picture does not show the playing red layer";
    }
    media.reset();
}

TEST_F(MediaPlayersTest, StepsPutMediaOnLayersThatTheOutputMixes) {
    MediaService& media = MediaService::service();
    media.reset();
    writeFile(QStringLiteral("Media/red.y4m"), redVideo);
    writeFile(QStringLiteral("Media/blue.y4m"), blueVideo);
    const QString songA = file(QStringLiteral("Sequences/Show/Page/SongA.ZSQ"));
    const QString songB = file(QStringLiteral("Sequences/Show/Page/SongB.ZSQ"));
    playback::clsEventEngine engine;
    engine.readAndExecuteEventString(QStringLiteral("8,red.y4m,100,"), 1, songA, 1);
    // Both strings carry the same 100, yet the second file goes to layer 101: the layer is the
    // next free one and is not read from the string.
    engine.readAndExecuteEventString(QStringLiteral("8,blue.y4m,100,"), 2, songB, 1);
    // Not a file of the media folder: nothing is loaded.
    engine.readAndExecuteEventString(QStringLiteral("8,none.y4m,100,"), 3, file("Sequences/Show/Page/C.ZSQ"),
                                     1);

    MediaLayers& layers = media.layers();
    EXPECT_EQ(layers.layer(100).file, file(QStringLiteral("Media/red.y4m")));
    EXPECT_EQ(layers.layer(100).sequence, songA);
    EXPECT_EQ(layers.layer(101).sequence, songB);
    EXPECT_TRUE(layers.layer(102).file.isEmpty());
    // The layer loaded last becomes the current one, and the wheels below act on it.
    EXPECT_EQ(layers.currentLayer, 101);
    EXPECT_EQ(media.output().layersInUse(), 2);
    EXPECT_EQ(layers.returnMediaFile(QStringLiteral("blue.y4m")), 101);
    frmMediaPlayer& out = media.outputWindow();
    EXPECT_TRUE(out.isVisible());
    // The same size as the output, so a window pixel and an output position have the same
    // coordinates.
    out.resize(720, 480);

    // The playbacks come up; the second's media takes the lower right quarter
    // and the current layer's wheels reach it.
    services::mediaPlayer().updateTransperancy(songA, 255);
    services::mediaPlayer().updateTransperancy(songB, 255);
    palettes::frmPalettes& palette = palettes::frmPalettes::instance();
    palettes::EncoderWheels& wheels = palette.wheels();
    wheels.setAttributesFor(palettes::WheelTab::media);
    // Wheels 9 and 10 hold the position, 5 and 6 the size. 192 lies halfway between the middle and
    // the end, which gives 360 of 720; size 128 gives 128 * 720 / 255 = 361.
    wheels.setLevel(9, QStringLiteral("192"));
    wheels.setLevel(10, QStringLiteral("192"));
    wheels.setLevel(5, QStringLiteral("128"));
    wheels.setLevel(6, QStringLiteral("128"));
    // Applying one wheel of the group sends the position and the size together, as the two checks
    // below show.
    wheels.apply(5);
    EXPECT_EQ(layers.layer(101).info->leftPosition, 360);
    EXPECT_EQ(layers.layer(101).info->theWidth, 361);

    // Looks at the mix itself and not at the window. (100, 100) is covered by red alone, and (600,
    // 400) lies in the blue quarter that starts at (360, 240).
    const bool decoding = waitFor([&] {
        const QImage o = media.output().compose(QSize(720, 480));
        return isColour(o.pixel(100, 100), 'r') && isColour(o.pixel(600, 400), 'b');
    });
    if (!platform::videoDecodingAvailable()) {
        std::printf("no video back end decodes here: the pixel checks are skipped\n");
        media.reset();
        return;
    }
    ASSERT_TRUE(decoding) << "no frame of either layer reached the output";
    // Grabs the window anew at each call, so every check sees the state after the change just
    // made.
    auto pixel = [&](int x, int y) { return out.grab().toImage().pixel(x, y); };
    EXPECT_TRUE(isColour(pixel(100, 100), 'r'));
    EXPECT_TRUE(isColour(pixel(600, 400), 'b'));
    // Right of the blue layer's left edge but above its top, so this also shows that the blue was
    // moved down.
    EXPECT_TRUE(isColour(pixel(370, 100), 'r')); // the red layer fills the output
    out.grab().save(testsupport::screenshotFolder() + QStringLiteral("/media-output-layers.png"));
    // The preview shows the same mix.
    services::mediaPlayer().showPreviewWindow();
    ASSERT_NE(media.preview(), nullptr);
    const QImage mix = media.preview()->mainPicture()->pixmap().toImage();
    ASSERT_EQ(mix.size(), media.preview()->mainPicture()->size());
    // The preview has another size, so the points are taken as fractions: one eighth in from the
    // upper left and from the lower right corner.
    EXPECT_TRUE(isColour(mix.pixel(mix.width() / 8, mix.height() / 8), 'r'));
    EXPECT_TRUE(isColour(mix.pixel(mix.width() * 7 / 8, mix.height() * 7 / 8), 'b'));

    // Brightness 0 is -255: the blue quarter goes black; 128 gives it back.
    wheels.setLevel(0, QStringLiteral("0"));
    wheels.apply(0);
    EXPECT_TRUE(isColour(pixel(600, 400), 'k'));
    EXPECT_EQ(layers.layer(101).info->brightness, -255);
    wheels.setLevel(0, QStringLiteral("128"));
    wheels.apply(0);
    EXPECT_TRUE(isColour(pixel(600, 400), 'b'));
    // Half the level: half the red.
    services::mediaPlayer().updateTransperancy(songA, 128);
    EXPECT_NEAR(qRed(pixel(100, 100)), 64, 30);
    // The first playback fades out: its layer is emptied; the second stays.
    services::mediaPlayer().mediaDoneWithFade(songA);
    EXPECT_TRUE(layers.layer(100).file.isEmpty());
    // The mixer has to let go of the layer too; an emptied entry in the layer book alone would
    // leave the last picture standing.
    EXPECT_FALSE(media.output().inUse(100));
    EXPECT_TRUE(isColour(pixel(100, 100), 'k'));
    EXPECT_TRUE(isColour(pixel(600, 400), 'b'));
    // The media wheel's clear empties every layer.
    wheels.setLevel(7, QStringLiteral("128"));
    wheels.apply(7);
    EXPECT_EQ(media.output().layersInUse(), 0);
    EXPECT_TRUE(isColour(pixel(600, 400), 'k'));
    media.reset();
}

// A media preset of the palette window goes on the top layer at the grand
// master's level and gets its 47 x 47 thumbnail from a frame of the file.
TEST_F(MediaPlayersTest, AMediaPresetTakesTheTopLayerAndGetsItsThumbnail) {
    MediaService& media = MediaService::service();
    media.reset();
    // The name of the show without its ending names the folder below Palettes, so it has to be set
    // before a preset is looked up.
    ZLC1::showFileName = QStringLiteral("Gig.ZCF");
    writeFile(QStringLiteral("Palettes/Gig/Misc3/clip.y4m"), redVideo);
    QString thumb;
    bool written = false;
    // Reports the path of the thumbnail and whether it was written. It comes in both cases, so the
    // wait below can watch the path and end without a decoder too.
    media.onPreviewDone = [&](const QString& bitmap, bool ok) {
        thumb = bitmap;
        written = ok;
    };
    // A missing file is refused at once, before a layer is taken.
    EXPECT_FALSE(palettes::frmPalettes::instance().startVideoPreset(QStringLiteral("missing.y4m")));
    ASSERT_TRUE(palettes::frmPalettes::instance().startVideoPreset(QStringLiteral("clip.y4m")));
    EXPECT_EQ(media.layers().layer(150).file, file(QStringLiteral("Palettes/Gig/Misc3/clip.y4m")));
    EXPECT_EQ(media.layers().currentLayer, 150);
    EXPECT_TRUE(waitFor([&] { return !thumb.isEmpty(); }));
    // The thumbnail goes into a folder beside the clip, under the clip's name with the ending
    // changed to bmp.
    EXPECT_EQ(thumb, file(QStringLiteral("Palettes/Gig/Misc3/VideoThumbnails/clip.bmp")));
    if (!platform::videoDecodingAvailable()) {
        std::printf("no video back end decodes here: the thumbnail check is skipped\n");
    } else {
        ASSERT_TRUE(written);
        const QImage bmp(thumb);
        EXPECT_EQ(bmp.size(), QSize(47, 47));
        EXPECT_TRUE(isColour(bmp.pixel(23, 23), 'r'));
    }
    // Any playback's fade end frees the top layer.
    services::mediaPlayer().mediaDoneWithFade(QStringLiteral("Other.ZSQ"));
    EXPECT_TRUE(media.layers().layer(150).file.isEmpty());
    EXPECT_EQ(media.output().layersInUse(), 0);
    // The callback refers to local variables of this test and the service outlives them, so it is
    // removed before they go.
    media.onPreviewDone = nullptr;
    media.reset();
}

} // namespace
