// The audio trigger panel as the program loads it: its settings from the
// settings file, with the fallback the sliders can show, its menu choices
// and its close while capturing.
#include "support/StyleWatch.h"

#include "showcontrol/audio/BeatDetect.h"
#include "showcontrol/audio/BeatDetectService.h"
#include "showcontrol/audio/BeatDetector.h"
#include "support/TestEnv.h"

#include "core/WindowNames.h"
#include "core/miscGlobalFunctions.h"
#include "shell/InstallSeams.h"
#include "shell/WindowRouter.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <map>

using namespace showcontrol;

namespace {

// A device that opens and never delivers a buffer.
struct QuietDevice : AudioBlockSource {
    bool opened = false;
    bool open(int) override { return opened = true; }
    void close() override { opened = false; }
    bool isOpen() const override { return opened; }
    bool takeFinished(std::array<int16_t, AudioFFT::kSize>&) override { return false; }
    bool queued() const override { return false; }
};

class AudioTriggerWindowTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        installAllSeams();
    }
    void set(const char* key, const char* value) {
        miscGlobalFunctions::writeIniValue(ini(), QStringLiteral("Audio Trigger"), QLatin1String(key),
                                           QLatin1String(value));
    }
    QString stored(const char* key) {
        return miscGlobalFunctions::readIniValue(ini(), QStringLiteral("Audio Trigger"), QLatin1String(key),
                                                 QStringLiteral("<none>"));
    }
    static QString ini() { return miscGlobalFunctions::settingsFile(); }
    QStringList tickedItems(BeatDetect& w) {
        QStringList on;
        for (QAction* g : w.settingsMenu()->actions())
            for (QAction* a : g->menu()->actions())
                if (a->isChecked()) on << a->text();
        return on;
    }
    QuietDevice device;
    BeatOutputs outputs;
    BeatDetector detector{device, outputs};
};

TEST_F(AudioTriggerWindowTest, WithoutTheSectionThePanelTakesItsDefaults) {
    BeatDetect w(detector);
    EXPECT_EQ(tickedItems(w), (QStringList{"High", "Step Per Trigger", "Manual Adjust", "Universal"}));
    EXPECT_EQ(w.settings().captureMs, 15);
    EXPECT_EQ(w.bandStartSlider()->value(), 6);
    EXPECT_EQ(w.rangeSlider()->value(), 8);
    EXPECT_EQ(w.thresholdSlider()->value(), 2500);
    EXPECT_EQ(w.sensitivitySlider()->value(), 200);
    EXPECT_EQ(detector.threshold, 2500);
    EXPECT_EQ(w.thresholdLabel()->text(), "25.00");
    EXPECT_EQ(w.rangeLabel()->text(), "--- 140 Hz");
    EXPECT_EQ(w.devicesButton()->text(), "Sound Device");
    EXPECT_EQ(w.windowTitle(), "Audio Trigger");
    EXPECT_EQ(w.tempoButton()->text(), "120 BPM");
    w.grab().save(testsupport::screenshotFolder() + QStringLiteral("/audio-trigger.png"));
}

// Numbers the panel cannot use give the fallback, held inside the sliders.
TEST_F(AudioTriggerWindowTest, UnusableNumbersGiveTheClampedFallback) {
    for (const auto& [key, value] : {std::pair{"Range", "abc"}, {"Range", "80"}, {"Sensitivity", "0"}}) {
        SCOPED_TRACE(std::string(key) + "=" + value);
        miscGlobalFunctions::writeIniValue(ini(), QStringLiteral("Audio Trigger"), QStringLiteral("Range"),
                                           QStringLiteral("8"));
        set("Sensitivity", "200");
        set("Response", "lowTimer");
        set(key, value);
        BeatDetect w(detector);
        EXPECT_TRUE(w.settings().fellBack);
        EXPECT_EQ(w.rangeSlider()->value(), 15);
        EXPECT_EQ(w.bandStartSlider()->value(), 60);
        EXPECT_EQ(w.thresholdSlider()->value(), 500);
        EXPECT_EQ(detector.range, 15);
        EXPECT_EQ(detector.frequency, 60);
        EXPECT_TRUE(detector.automaticThreshold);
        EXPECT_EQ(tickedItems(w),
                  (QStringList{"High", "BPM Adjust Per Trigger", "Automatic adjust", "Trance"}));
        // The kept values are not the fallback's: the response read stays.
        EXPECT_EQ(w.settings().kept[AudioTriggerSettings::response], "lowTimer");
        EXPECT_EQ(w.settings().captureMs, 30);
    }
}

TEST_F(AudioTriggerWindowTest, StylesSetTheBandAndSomeChoicesAreWrittenAtOnce) {
    set("Response", "warpSpeed");
    set("ThresholdNum", "7000.5");
    BeatDetect w(detector);
    EXPECT_FALSE(tickedItems(w).contains("High"));
    EXPECT_EQ(w.settings().captureMs, 20);
    EXPECT_EQ(w.thresholdSlider()->value(), 7000); // a half goes to the even neighbour
    w.chooseSetting(QStringLiteral("Rap"));
    EXPECT_EQ(w.bandStartSlider()->value(), 4);
    EXPECT_EQ(w.rangeSlider()->value(), 8);
    EXPECT_EQ(stored("Music Style"), "<none>");
    w.chooseSetting(QStringLiteral("Disco"));
    EXPECT_EQ(detector.frequency, 9);
    EXPECT_EQ(stored("Music Style"), "dStyle");
    EXPECT_EQ(stored("Response"), "warpSpeed"); // written back unchanged
    EXPECT_EQ(stored("Threshold"), "False");
    EXPECT_EQ(stored("Range"), "<none>");
    w.chooseSetting(QStringLiteral("Xtreme"));
    EXPECT_EQ(w.settings().captureMs, 3);
    EXPECT_EQ(tickedItems(w).filter("Xtreme").size(), 1);
}

TEST_F(AudioTriggerWindowTest, ClosingWhileCapturingOnlyStopsTheCapture) {
    BeatDetect w(detector);
    w.show();
    w.startButton()->click();
    ASSERT_TRUE(detector.capturing());
    w.close();
    EXPECT_FALSE(detector.capturing());
    EXPECT_FALSE(device.opened);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(stored("Range"), "8");
    EXPECT_EQ(stored("SoundCard"), "Sound Device");
    w.close();
    EXPECT_FALSE(w.isVisible());
}

// The program's panel with its metronome beating for nearly five minutes of 60 ms
// ticks, painted at every refresh: the tempo button's light turns a thousand
// times and shows, yet no button is restyled and the style caches no new
// picture for any of them.
TEST_F(AudioTriggerWindowTest, TheMetronomesLightRestylesNoButtonAndCachesNoNewPicture) {
    auto* w = qobject_cast<BeatDetect*>(shell::windowByName(win::beatDetect));
    ASSERT_NE(w, nullptr);
    w->show();
    QCoreApplication::processEvents(); // shown on the screen, so a repaint paints
    BeatDetector& beat = BeatDetectService::service().detector();
    beat.setTempo(120);
    ASSERT_TRUE(beat.metronomeOn());
    testsupport::RestyleCounter restyles;
    const auto buttons = w->findChildren<QPushButton*>();
    for (QPushButton* b : buttons)
        restyles.watch(b);
    QPushButton* tempo = w->tempoButton();
    const auto face = [tempo] {
        return tempo->grab().toImage().pixelColor(tempo->width() / 2, tempo->height() / 5);
    };
    testsupport::PixmapCacheWatch cache;
    int refreshes = 0, turns = 0, litSeen = 0, darkSeen = 0;
    bool lit = beat.tapLight();
    const auto refresh = beat.onChanged;
    beat.onChanged = [&] {
        refresh();
        ++refreshes;
        if (beat.tapLight() != lit) ++turns;
        lit = beat.tapLight();
        tempo->repaint();
    };
    platform::ManualTime::advance(2000);
    const int warm = cache.usedKb();
    // What the light shows, lit and dark, as the operator sees it.
    for (int i = 0; i < 40; ++i) {
        platform::ManualTime::advance(60);
        const QColor c = face();
        // The style shades the face lighter towards its top: red, however lightened.
        const bool red = c.red() > 200 && c.red() - c.green() > 80 && c.red() - c.blue() > 80;
        (beat.tapLight() ? litSeen : darkSeen) += beat.tapLight() == red;
    }
    platform::ManualTime::advance(280000);
    beat.onChanged = refresh;
    w->hide();
    EXPECT_GT(refreshes, 3000);
    EXPECT_GT(turns, 1000) << "the light turns on and off with the beat";
    EXPECT_GT(litSeen, 5) << "the light shows red while it is on";
    EXPECT_GT(darkSeen, 5) << "and not while it is off";
    EXPECT_GT(warm, 0) << "the buttons' bevels are cached as they are painted";
    EXPECT_LE(cache.usedKb() - warm, 64) << "the style cached new pictures as the light turned";
    for (QPushButton* b : buttons) {
        EXPECT_EQ(restyles.styles[b], 0) << b->text().toStdString();
        EXPECT_EQ(restyles.palettes[b], 0) << b->text().toStdString();
    }
}

// The program's panel, reached by its name as the console and the top bar
// reach it.
TEST_F(AudioTriggerWindowTest, TheProgramsPanelDrivesTheProgramsDetector) {
    auto* w = qobject_cast<BeatDetect*>(shell::windowByName(win::beatDetect));
    ASSERT_NE(w, nullptr);
    w->sensitivitySlider()->setValue(321);
    EXPECT_EQ(w->settings().sensitivity, 321);
}

} // namespace
