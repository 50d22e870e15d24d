#pragma once
// Fakes, for one test, of the services the operations on a playback call
// (the frame and submasters, the console window, the button screen, the
// master shortcuts, the preset model, the beat detector, the matrix
// effects), and of a playback's own window. Each call does nothing (and
// answers what an absent subsystem answers) until the test sets it; the
// services that were there come back at the end of the scope.
#include "core/services/BeatDetector.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/ButtonScreen.h"
#include "core/services/LedMatrix.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/PresetModel.h"
#include "core/services/Programmer.h"
#include "playback/engine/PlaybackOps.h"
#include "support/ScopedService.h"

#include <functional>
#include <optional>

namespace testsupport {

struct PlaybackCallsHooks {
    // Frame and submaster panel.
    std::function<bool(long channel, int me, int32_t& value, int& dimmer)> valueBeneath;
    std::function<bool(int playback, long step, float times[5])> fadeTimesOf;
    std::function<void(int playback, int step)> setClipboardSource;
    std::function<void(int& playback, int& step)> clipboardSource;
    std::function<int()> highestSubmasterFader;
    std::function<void(int fader, double percent)> setSubmasterFader;
    // Console window.
    std::function<QString(int box)> consoleTimeBox;
    std::function<void(int value)> setConsoleDimmer;
    std::function<void()> showFadetimeOnMain;
    std::function<bool()> returnGrandBlackoutState;
    // Button screen.
    std::function<QString()> currentPage;
    std::function<void(const QString&)> saveNewButtonPosition;
    std::function<void()> unloadSequenceProperties;
    std::function<bool()> tapSyncGlobal;
    // Master shortcuts.
    std::function<void(const QString&)> masterShortcutsCheck;
    // Preset model, beat detector, matrix effects.
    std::function<void(int playback)> updatePresetIntoChaser;
    std::function<double()> detectedBpm;
    std::function<void()> startBeatForMatrix;
    std::function<void(int playback, const QString& matrix, int mode, int front, int back, bool active)>
        soundToMatrix;
};

class PlaybackCalls : public PlaybackCallsHooks {
  public:
    PlaybackCalls()
        : frame_(frameFake_), programmer_(programmerFake_), buttons_(buttonsFake_),
          automation_(automationFake_), presets_(presetsFake_), beat_(beatFake_), matrix_(matrixFake_) {}
    PlaybackCalls(const PlaybackCalls&) = delete;
    PlaybackCalls& operator=(const PlaybackCalls&) = delete;
    // Every call back to doing nothing.
    void clear() { static_cast<PlaybackCallsHooks&>(*this) = {}; }

  private:
    using H = PlaybackCallsHooks;
    struct FrameFake : services::PlaybackFrame {
        H* h;
        explicit FrameFake(H* hooks) : h(hooks) {}
        bool valueBeneath(long c, int me, int32_t& v, int& dimmer) override {
            return h->valueBeneath && h->valueBeneath(c, me, v, dimmer);
        }
        bool fadeTimesOf(int p, long s, float t[5]) override {
            return h->fadeTimesOf && h->fadeTimesOf(p, s, t);
        }
        void setClipboardSource(int p, int s) override {
            if (h->setClipboardSource) h->setClipboardSource(p, s);
        }
        void clipboardSource(int& p, int& s) override {
            if (h->clipboardSource) h->clipboardSource(p, s);
        }
        int highestSubmasterFader() override {
            return h->highestSubmasterFader ? h->highestSubmasterFader() : 0;
        }
        void setSubmasterFader(int f, double percent) override {
            if (h->setSubmasterFader) h->setSubmasterFader(f, percent);
        }
    };
    struct ProgrammerFake : services::Programmer {
        H* h;
        explicit ProgrammerFake(H* hooks) : h(hooks) {}
        std::optional<QString> consoleTimeBox(int box) override {
            if (!h->consoleTimeBox) return std::nullopt;
            return h->consoleTimeBox(box);
        }
        void setConsoleDimmer(int v) override {
            if (h->setConsoleDimmer) h->setConsoleDimmer(v);
        }
        void showFadetimeOnMain() override {
            if (h->showFadetimeOnMain) h->showFadetimeOnMain();
        }
        bool returnGrandBlackoutState() override {
            return h->returnGrandBlackoutState && h->returnGrandBlackoutState();
        }
    };
    struct ButtonsFake : services::ButtonScreen {
        H* h;
        explicit ButtonsFake(H* hooks) : h(hooks) {}
        QString currentPage() override { return h->currentPage ? h->currentPage() : QString(); }
        void saveNewButtonPosition(const QString& b) override {
            if (h->saveNewButtonPosition) h->saveNewButtonPosition(b);
        }
        void unloadSequenceProperties() override {
            if (h->unloadSequenceProperties) h->unloadSequenceProperties();
        }
        bool tapSyncGlobal() override { return h->tapSyncGlobal && h->tapSyncGlobal(); }
    };
    struct AutomationFake : services::ButtonAutomation {
        H* h;
        explicit AutomationFake(H* hooks) : h(hooks) {}
        void masterShortcutsCheck(const QString& s) override {
            if (h->masterShortcutsCheck) h->masterShortcutsCheck(s);
        }
    };
    struct PresetsFake : services::PresetModel {
        H* h;
        explicit PresetsFake(H* hooks) : h(hooks) {}
        void updatePresetIntoChaser(int p) override {
            if (h->updatePresetIntoChaser) h->updatePresetIntoChaser(p);
        }
    };
    struct BeatFake : services::BeatDetector {
        H* h;
        explicit BeatFake(H* hooks) : h(hooks) {}
        std::optional<double> detectedBpm() override {
            if (!h->detectedBpm) return std::nullopt;
            return h->detectedBpm();
        }
        void startBeatForMatrix() override {
            if (h->startBeatForMatrix) h->startBeatForMatrix();
        }
    };
    struct MatrixFake : services::LedMatrix {
        H* h;
        explicit MatrixFake(H* hooks) : h(hooks) {}
        void soundToMatrix(int p, const QString& m, int mode, int front, int back, bool active) override {
            if (h->soundToMatrix) h->soundToMatrix(p, m, mode, front, back, active);
        }
    };

    FrameFake frameFake_{this};
    ProgrammerFake programmerFake_{this};
    ButtonsFake buttonsFake_{this};
    AutomationFake automationFake_{this};
    PresetsFake presetsFake_{this};
    BeatFake beatFake_{this};
    MatrixFake matrixFake_{this};
    ScopedService<services::PlaybackFrame> frame_;
    ScopedService<services::Programmer> programmer_;
    ScopedService<services::ButtonScreen> buttons_;
    ScopedService<services::ButtonAutomation> automation_;
    ScopedService<services::PresetModel> presets_;
    ScopedService<services::BeatDetector> beat_;
    ScopedService<services::LedMatrix> matrix_;
};

// A playback's own window, as the operations see it.
struct PlaybackWindowHooks {
    std::function<void()> showWindow;
    std::function<bool()> windowVisible;
    std::function<void()> displaySequenceData;
    std::function<void(const QString&)> setCaption;
    std::function<void(const QString&)> frameShortcutsCheck;
};

class PlaybackWindowFake : public playback::PlaybackWindowCalls {
  public:
    PlaybackWindowHooks on;
    void showWindow() override {
        if (on.showWindow) on.showWindow();
    }
    bool windowVisible() override { return on.windowVisible ? on.windowVisible() : true; }
    void displaySequenceData() override {
        if (on.displaySequenceData) on.displaySequenceData();
    }
    void setCaption(const QString& c) override {
        if (on.setCaption) on.setCaption(c);
    }
    void frameShortcutsCheck(const QString& s) override {
        if (on.frameShortcutsCheck) on.frameShortcutsCheck(s);
    }
};

} // namespace testsupport
