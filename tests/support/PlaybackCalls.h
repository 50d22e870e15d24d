/*
 * Lets a test stand in for nine console services at once by filling in std::function hooks.
 * PlaybackCalls inherits the hooks, owns one small fake per service and puts each fake in its
 * service's slot through a ScopedService. A call from the code under test goes through the slot to
 * the fake, which looks at the matching hook at that moment and either runs it or gives a fixed
 * fallback. Hooks can therefore be set, swapped or cleared at any point after construction.
 * PlaybackWindowFake follows the same pattern but installs itself nowhere; the test has to hand it
 * over as a PlaybackWindowCalls.
 */
#pragma once
// Fakes, for one test, of the services the frame, the masters and the
// operations on a playback call: the console window's panel, the palette
// window, the matrix window and effects, the top bar's clock, the button
// screen, the button automation, the media player, the preset model and the
// beat detector; and of a playback's own window. Each call does nothing (and
// answers what an absent subsystem answers) until the test sets it; the
// services that were there come back at the end of the scope. The frame's
// own service has its fake in FrameCalls.h.
#include "core/services/AppShell.h"
#include "core/services/BeatDetector.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/ButtonScreen.h"
#include "core/services/LedMatrix.h"
#include "core/services/MediaPlayer.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PresetModel.h"
#include "core/services/Programmer.h"
#include "playback/engine/PlaybackOps.h"
#include "support/ScopedService.h"

#include <functional>
#include <optional>

namespace testsupport {

// One hook per faked call, kept apart from the fakes so that they can share a plain pointer to it
// and one assignment can empty it. A new call needs two additions: a hook here and an override in
// the matching fake. A service method that has neither keeps the behaviour of its Absent base.
struct PlaybackCallsHooks {
    // Console window.
    std::function<std::optional<QString>()> returnSequenceNameForCurrentChaser;
    std::function<void(const QString&)> setAllPlaybacksCaption;
    std::function<void(int, int)> setProgressValue;
    std::function<void(int, int)> setProgressMax;
    std::function<void(const QString&, int)> setStepNumber;
    std::function<void(int)> setPauseColour;
    std::function<bool()> closeProgram;
    std::function<void()> lblBlackout_Click;
    std::function<bool()> returnGrandBlackoutState;
    // Returns a plain QString although the service returns an optional, so leaving this unset is
    // the only way to answer nullopt.
    std::function<QString(int box)> consoleTimeBox;
    std::function<void(int value)> setConsoleDimmer;
    std::function<void()> showFadetimeOnMain;
    // Palette window.
    std::function<void(bool)> updateDMXValueDisplay;
    std::function<bool()> palettesLiveMode;
    std::function<void(bool)> loadAllSelectedFixturePositions;
    // Matrix window and effects.
    std::function<bool()> matrixVisible;
    std::function<QString()> matrixName;
    std::function<void(int, int, int, int)> drawMatrix;
    std::function<void(int playback, const QString& matrix, int mode, int front, int back, bool active)>
        soundToMatrix;
    // Top bar.
    std::function<void()> showTime;
    // Button screen.
    std::function<QString()> currentPage;
    std::function<void(const QString&)> saveNewButtonPosition;
    std::function<void()> unloadSequenceProperties;
    std::function<bool()> tapSyncGlobal;
    std::function<void()> checkDoneWithFadeDelay;
    std::function<void(bool)> doneWithFade;
    std::function<void(const QString&, int)> updateFadeOutText;
    std::function<void(int, int, float, int)> pressGoFromSubmaster;
    // Returns an optional itself, so a hook that is set can still answer nullopt, for instance at
    // the end of a group.
    std::function<std::optional<QString>(int)> highlightNextButtonInGroup;
    std::function<std::optional<QString>(int)> highlightPreviousButtonInGroup;
    std::function<void(int, int)> adjustCurrentPageGroup;
    std::function<void(int)> placeButtonInGroup;
    std::function<int(int)> returnButtonIndexForGroup;
    std::function<void(int)> releaseAllOnPage;
    // Button automation: timers, master shortcuts.
    std::function<void()> checkTimers;
    std::function<void(const QString&)> masterShortcutsCheck;
    // Media player.
    std::function<void(const QString&)> mediaDoneWithFade;
    std::function<void(const QString&, int)> updateTransperancy;
    // Preset model, beat detector.
    std::function<void(int playback)> updatePresetIntoChaser;
    // A hook that is set always yields a number, 0.0 included; the service's nullopt comes only
    // from leaving it empty.
    std::function<double()> detectedBpm;
    std::function<void()> startBeatForMatrix;
};

// Only for tests that start without installAllSeams(), or that want every
// one of these services answered by the test: the services it stands for
// answer nothing else.
class PlaybackCalls : public PlaybackCallsHooks {
  public:
    // Each ScopedService swaps its slot over to a fake here, so the fakes answer as soon as
    // construction ends, with all hooks still empty. The fakes are missing from this list but are
    // built first, because members are initialised in the order of their declaration.
    PlaybackCalls()
        : console_(consoleFake_), palettes_(paletteFake_), matrix_(matrixFake_), topBar_(topBarFake_),
          buttons_(buttonsFake_), automation_(automationFake_), media_(mediaFake_), presets_(presetsFake_),
          beat_(beatFake_) {}
    // Each fake points back at this object's hooks and each slot points at a fake. A copied fake
    // would go on reading the hooks of the object it was copied from. Deleting the copy also
    // leaves the class without an implicit move.
    PlaybackCalls(const PlaybackCalls&) = delete;
    PlaybackCalls& operator=(const PlaybackCalls&) = delete;
    // Every call back to doing nothing.
    void clear() { static_cast<PlaybackCallsHooks&>(*this) = {}; }

  private:
    using H = PlaybackCallsHooks;
    // R comes from the fallback and not from the hook, and the hook's result is converted to it:
    // callOr(h->returnButtonIndexForGroup, 0, g) is an int, and 0 while the hook is empty. Testing
    // f first matters because calling an empty std::function throws std::bad_function_call.
    template <class R, class F, class... A> static R callOr(const F& f, R otherwise, A&&... a) {
        return f ? f(std::forward<A>(a)...) : otherwise;
    }
    // For calls without an answer. With an empty hook the call leaves no trace, so a test that
    // expects a call must set the hook and count or note it there.
    template <class F, class... A> static void callIf(const F& f, A&&... a) {
        if (f) f(std::forward<A>(a)...);
    }
    // Holds the address of the hooks and not a copy of them, which is why a hook set long after
    // this fake was built still takes effect.
    struct ConsoleFake : services::AbsentProgrammer {
        H* h;
        explicit ConsoleFake(H* hooks) : h(hooks) {}
        std::optional<QString> returnSequenceNameForCurrentChaser() override {
            return callOr(h->returnSequenceNameForCurrentChaser, std::optional<QString>());
        }
        void setAllPlaybacksCaption(const QString& c) override { callIf(h->setAllPlaybacksCaption, c); }
        void setProgressValue(int bar, int v) override { callIf(h->setProgressValue, bar, v); }
        void setProgressMax(int bar, int m) override { callIf(h->setProgressMax, bar, m); }
        void setStepNumber(const QString& t, int colour) override { callIf(h->setStepNumber, t, colour); }
        void setPauseColour(int colour) override { callIf(h->setPauseColour, colour); }
        bool closeProgram() override { return callOr(h->closeProgram, false); }
        void lblBlackout_Click() override { callIf(h->lblBlackout_Click); }
        bool returnGrandBlackoutState() override { return callOr(h->returnGrandBlackoutState, false); }
        // Written out because the hook and the service differ in type. An empty text from the hook
        // is still a value: a hook returning QString() gives an optional that holds an empty
        // string, which the caller can tell from nullopt.
        std::optional<QString> consoleTimeBox(int box) override {
            if (!h->consoleTimeBox) return std::nullopt;
            return h->consoleTimeBox(box);
        }
        void setConsoleDimmer(int v) override { callIf(h->setConsoleDimmer, v); }
        void showFadetimeOnMain() override { callIf(h->showFadetimeOnMain); }
    };
    struct PaletteFake : services::AbsentPaletteWindow {
        H* h;
        explicit PaletteFake(H* hooks) : h(hooks) {}
        void updateDMXValueDisplay(bool first) override { callIf(h->updateDMXValueDisplay, first); }
        bool palettesLiveMode() override { return callOr(h->palettesLiveMode, false); }
        void loadAllSelectedFixturePositions(bool icons) override {
            callIf(h->loadAllSelectedFixturePositions, icons);
        }
    };
    // The answers do not depend on each other: setting matrixName alone leaves matrixVisible at
    // false, so a test that wants a named matrix on show sets both.
    struct MatrixFake : services::AbsentLedMatrix {
        H* h;
        explicit MatrixFake(H* hooks) : h(hooks) {}
        bool matrixVisible() override { return callOr(h->matrixVisible, false); }
        QString matrixName() override { return callOr(h->matrixName, QString()); }
        void drawMatrix(int x, int y, int colour, int step) override {
            callIf(h->drawMatrix, x, y, colour, step);
        }
        void soundToMatrix(int p, const QString& m, int mode, int front, int back, bool active) override {
            callIf(h->soundToMatrix, p, m, mode, front, back, active);
        }
    };
    // Answers showTime alone; the other AppShell calls fall through to the absent base. Hooks for
    // windows and modes of the same service are in StagePlotCalls.
    struct TopBarFake : services::AbsentAppShell {
        H* h;
        explicit TopBarFake(H* hooks) : h(hooks) {}
        void showTime() override { callIf(h->showTime); }
    };
    struct ButtonsFake : services::AbsentButtonScreen {
        H* h;
        explicit ButtonsFake(H* hooks) : h(hooks) {}
        QString currentPage() override { return callOr(h->currentPage, QString()); }
        void saveNewButtonPosition(const QString& b) override { callIf(h->saveNewButtonPosition, b); }
        void unloadSequenceProperties() override { callIf(h->unloadSequenceProperties); }
        bool tapSyncGlobal() override { return callOr(h->tapSyncGlobal, false); }
        void checkDoneWithFadeDelay() override { callIf(h->checkDoneWithFadeDelay); }
        void doneWithFade(bool byPass) override { callIf(h->doneWithFade, byPass); }
        void updateFadeOutText(const QString& f, int percent) override {
            callIf(h->updateFadeOutText, f, percent);
        }
        void pressGoFromSubmaster(int g, int crossfade, float time, int timeOverride) override {
            callIf(h->pressGoFromSubmaster, g, crossfade, time, timeOverride);
        }
        std::optional<QString> highlightNextButtonInGroup(int g) override {
            return callOr(h->highlightNextButtonInGroup, std::optional<QString>(), g);
        }
        std::optional<QString> highlightPreviousButtonInGroup(int g) override {
            return callOr(h->highlightPreviousButtonInGroup, std::optional<QString>(), g);
        }
        void adjustCurrentPageGroup(int g, int v) override { callIf(h->adjustCurrentPageGroup, g, v); }
        void placeButtonInGroup(int g) override { callIf(h->placeButtonInGroup, g); }
        // The fallback is a plain 0, not nullopt as in the two highlight calls above, so the
        // caller cannot tell an empty hook from one that answers 0.
        int returnButtonIndexForGroup(int g) override { return callOr(h->returnButtonIndexForGroup, 0, g); }
        void releaseAllOnPage(int b) override { callIf(h->releaseAllOnPage, b); }
    };
    struct AutomationFake : services::AbsentButtonAutomation {
        H* h;
        explicit AutomationFake(H* hooks) : h(hooks) {}
        void checkTimers() override { callIf(h->checkTimers); }
        void masterShortcutsCheck(const QString& s) override { callIf(h->masterShortcutsCheck, s); }
    };
    struct MediaFake : services::AbsentMediaPlayer {
        H* h;
        explicit MediaFake(H* hooks) : h(hooks) {}
        void mediaDoneWithFade(const QString& f) override { callIf(h->mediaDoneWithFade, f); }
        void updateTransperancy(const QString& f, int v) override { callIf(h->updateTransperancy, f, v); }
    };
    struct PresetsFake : services::AbsentPresetModel {
        H* h;
        explicit PresetsFake(H* hooks) : h(hooks) {}
        void updatePresetIntoChaser(int p) override { callIf(h->updatePresetIntoChaser, p); }
    };
    struct BeatFake : services::AbsentBeatDetector {
        H* h;
        explicit BeatFake(H* hooks) : h(hooks) {}
        std::optional<double> detectedBpm() override {
            if (!h->detectedBpm) return std::nullopt;
            return h->detectedBpm();
        }
        void startBeatForMatrix() override { callIf(h->startBeatForMatrix); }
    };

    // The fakes must stay declared above the ScopedService members. Members are destroyed in
    // reverse order, so each slot gets its earlier service back while the fake it pointed at still
    // exists. Here this converts to the hooks base, which is fully built before any member is.
    ConsoleFake consoleFake_{this};
    PaletteFake paletteFake_{this};
    MatrixFake matrixFake_{this};
    TopBarFake topBarFake_{this};
    ButtonsFake buttonsFake_{this};
    AutomationFake automationFake_{this};
    MediaFake mediaFake_{this};
    PresetsFake presetsFake_{this};
    BeatFake beatFake_{this};
    // Each of these remembers the pointer it found in its slot. A second PlaybackCalls, or a
    // StagePlotCalls, made while this one lives takes over the services both cover and has to end
    // first. Ended in the wrong order, the last one to go would put back a pointer to a fake that
    // is already gone.
    ScopedService<services::Programmer> console_;
    ScopedService<services::PaletteWindow> palettes_;
    ScopedService<services::LedMatrix> matrix_;
    ScopedService<services::AppShell> topBar_;
    ScopedService<services::ButtonScreen> buttons_;
    ScopedService<services::ButtonAutomation> automation_;
    ScopedService<services::MediaPlayer> media_;
    ScopedService<services::PresetModel> presets_;
    ScopedService<services::BeatDetector> beat_;
};

// The frame and the engine's calls out, as the frame's tests name them.
using PanelCalls = PlaybackCalls;

// A playback's own window, as the operations see it.
struct PlaybackWindowHooks {
    std::function<void()> showWindow;
    std::function<bool()> windowVisible;
    std::function<void()> displaySequenceData;
    std::function<void(const QString&)> setCaption;
    std::function<void(const QString&)> frameShortcutsCheck;
};

// Keeps its hooks in the member named on, so a test writes fake.on.setCaption = ... and empties
// them all with fake.on = {}. It touches no service slot, so the test must keep it alive for as
// long as the code under test may call it.
class PlaybackWindowFake : public playback::PlaybackWindowCalls {
  public:
    PlaybackWindowHooks on;
    void showWindow() override {
        if (on.showWindow) on.showWindow();
    }
    // Unlike the fallbacks above this one is true: with no hook the window counts as visible. It
    // does not follow showWindow either, so a test of a hidden window has to set the hook to
    // answer false.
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
