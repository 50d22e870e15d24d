#pragma once
// Fakes, for one test, of the services the frame, the masters and the
// playback engine call, and of the frame's own service.
//
// FrameCalls stands for the frame's service: a call the test has not set
// goes where it went before the fake came (the frame's own service when the
// test put it in place, else the default of an absent frame); the fake
// passed as base decides that. PanelCalls stands for what the frame and the
// engine call of the windows above them (console panel, palette window,
// matrix window, top bar clock, button screen, media player): a call the test
// has not set does what it does without that window. The services that were
// there come back at the end of the scope.
#include "core/services/AppShell.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/LedMatrix.h"
#include "core/services/MediaPlayer.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "playback/frame/frmPlayBackManager.h"
#include "support/ScopedService.h"

#include <functional>
#include <optional>

namespace testsupport {

// The frame without its window: every call does what an absent frame does.
inline services::PlaybackFrame& absentFrame() {
    static services::PlaybackFrame frame;
    return frame;
}

// The frame window's own calls (its registry, tick, caption and playback
// creation) as the frame answers them, without the masters and the step
// tables: the frame a test gets that creates the frame window without
// starting through installAllSeams().
inline services::PlaybackFrame& frameWindowOnly() {
    struct Window : services::PlaybackFrame {
        services::PlaybackFrame& f = frmPlayBackManager::service();
        void reDimAllPlaybackControls() override { f.reDimAllPlaybackControls(); }
        int documentCount() override { return f.documentCount(); }
        int getMaxSteps(int p) override { return f.getMaxSteps(p); }
        void setTickEnabled(bool on) override { f.setTickEnabled(on); }
        bool tickEnabled() override { return f.tickEnabled(); }
        void setCaption(const QString& c) override { f.setCaption(c); }
        void setUpMasterTick() override { f.setUpMasterTick(); }
        void clkAddPlaybackControl(int n, bool fromMain, bool makeVisible, bool live) override {
            f.clkAddPlaybackControl(n, fromMain, makeVisible, live);
        }
        void stopDMXOutput() override { f.stopDMXOutput(); }
        int reportPlayBackPriority(int n) override { return f.reportPlayBackPriority(n); }
        bool returnIfPlaybackIsBlind(int n) override { return f.returnIfPlaybackIsBlind(n); }
    };
    static Window window;
    return window;
}

struct FrameCallsHooks {
    std::function<bool(long)> getChaserFlag;
    std::function<void(long)> updatePlaybacksColorMixers;
    std::function<void(long, long, long)> adjustPlayBackValuesInRealTime;
    std::function<long(long, long, long)> getChaserValueTotal;
    std::function<int(long, long, long)> sendChaserValueFromPlayback;
    std::function<void(long, long, int, long, bool)> recieveChaserValueData;
    std::function<void()> reDimAllPlaybackControls;
    std::function<int()> documentCount;
    std::function<int(int)> getMaxSteps;
    std::function<void(bool)> setTickEnabled;
    std::function<bool()> tickEnabled;
    std::function<void(const QString&)> setCaption;
    std::function<void()> setUpMasterTick;
    std::function<void(int, bool, bool, bool)> clkAddPlaybackControl;
    std::function<void()> stopDMXOutput;
    std::function<int(int)> reportPlayBackPriority;
    std::function<bool(int)> returnIfPlaybackIsBlind;
    std::function<void(bool)> blackOutPlaybacks;
    std::function<void(int, const QString&)> setPageBlackoutButton;
    std::function<void(const int32_t*, long)> submasterValueMem;
    std::function<void(const int32_t*, long)> masterFaderValueMem;
    std::function<void(int, const QString&, const QString&)> loadAnotherFader;
    std::function<int()> grandMaster;
};

class FrameCalls : public FrameCallsHooks {
  public:
    // base: where the calls the test has not set go; by default the service
    // in place when the fake comes.
    explicit FrameCalls(services::PlaybackFrame& base = services::playbackFrame())
        : fake_(this, base), scoped_(fake_) {}
    FrameCalls(const FrameCalls&) = delete;
    FrameCalls& operator=(const FrameCalls&) = delete;
    // Every call back to its base.
    void clear() { static_cast<FrameCallsHooks&>(*this) = {}; }

  private:
    struct Fake : services::PlaybackFrame {
        FrameCallsHooks* h;
        services::PlaybackFrame& b;
        Fake(FrameCallsHooks* hooks, services::PlaybackFrame& base) : h(hooks), b(base) {}
        bool getChaserFlag(long p) override {
            return h->getChaserFlag ? h->getChaserFlag(p) : b.getChaserFlag(p);
        }
        void updatePlaybacksColorMixers(long p) override {
            h->updatePlaybacksColorMixers ? h->updatePlaybacksColorMixers(p)
                                          : b.updatePlaybacksColorMixers(p);
        }
        void adjustPlayBackValuesInRealTime(long p, long c, long v) override {
            h->adjustPlayBackValuesInRealTime ? h->adjustPlayBackValuesInRealTime(p, c, v)
                                              : b.adjustPlayBackValuesInRealTime(p, c, v);
        }
        long getChaserValueTotal(long c, long p, long first) override {
            return h->getChaserValueTotal ? h->getChaserValueTotal(c, p, first)
                                          : b.getChaserValueTotal(c, p, first);
        }
        int sendChaserValueFromPlayback(long c, long s, long p) override {
            return h->sendChaserValueFromPlayback ? h->sendChaserValueFromPlayback(c, s, p)
                                                  : b.sendChaserValueFromPlayback(c, s, p);
        }
        void recieveChaserValueData(long c, long s, int v, long p, bool fromPreset) override {
            h->recieveChaserValueData ? h->recieveChaserValueData(c, s, v, p, fromPreset)
                                      : b.recieveChaserValueData(c, s, v, p, fromPreset);
        }
        void reDimAllPlaybackControls() override {
            h->reDimAllPlaybackControls ? h->reDimAllPlaybackControls() : b.reDimAllPlaybackControls();
        }
        int documentCount() override { return h->documentCount ? h->documentCount() : b.documentCount(); }
        int getMaxSteps(int p) override { return h->getMaxSteps ? h->getMaxSteps(p) : b.getMaxSteps(p); }
        void setTickEnabled(bool on) override {
            h->setTickEnabled ? h->setTickEnabled(on) : b.setTickEnabled(on);
        }
        bool tickEnabled() override { return h->tickEnabled ? h->tickEnabled() : b.tickEnabled(); }
        void setCaption(const QString& c) override { h->setCaption ? h->setCaption(c) : b.setCaption(c); }
        void setUpMasterTick() override { h->setUpMasterTick ? h->setUpMasterTick() : b.setUpMasterTick(); }
        void clkAddPlaybackControl(int n, bool fromMain, bool makeVisible, bool live) override {
            h->clkAddPlaybackControl ? h->clkAddPlaybackControl(n, fromMain, makeVisible, live)
                                     : b.clkAddPlaybackControl(n, fromMain, makeVisible, live);
        }
        void stopDMXOutput() override { h->stopDMXOutput ? h->stopDMXOutput() : b.stopDMXOutput(); }
        int reportPlayBackPriority(int n) override {
            return h->reportPlayBackPriority ? h->reportPlayBackPriority(n) : b.reportPlayBackPriority(n);
        }
        bool returnIfPlaybackIsBlind(int n) override {
            return h->returnIfPlaybackIsBlind ? h->returnIfPlaybackIsBlind(n) : b.returnIfPlaybackIsBlind(n);
        }
        void blackOutPlaybacks(bool on) override {
            h->blackOutPlaybacks ? h->blackOutPlaybacks(on) : b.blackOutPlaybacks(on);
        }
        void setPageBlackoutButton(int colour, const QString& caption) override {
            h->setPageBlackoutButton ? h->setPageBlackoutButton(colour, caption)
                                     : b.setPageBlackoutButton(colour, caption);
        }
        void submasterValueMem(const int32_t* levels, long count) override {
            h->submasterValueMem ? h->submasterValueMem(levels, count) : b.submasterValueMem(levels, count);
        }
        void masterFaderValueMem(const int32_t* levels, long count) override {
            h->masterFaderValueMem ? h->masterFaderValueMem(levels, count)
                                   : b.masterFaderValueMem(levels, count);
        }
        void loadAnotherFader(int n, const QString& alias, const QString& text) override {
            h->loadAnotherFader ? h->loadAnotherFader(n, alias, text) : b.loadAnotherFader(n, alias, text);
        }
        int grandMaster() override { return h->grandMaster ? h->grandMaster() : b.grandMaster(); }
    };
    Fake fake_;
    ScopedService<services::PlaybackFrame> scoped_;
};

struct PanelCallsHooks {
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
    // Palette window.
    std::function<void(bool)> updateDMXValueDisplay;
    std::function<bool()> palettesLiveMode;
    std::function<void(bool)> loadAllSelectedFixturePositions;
    // Matrix window.
    std::function<bool()> matrixVisible;
    std::function<QString()> matrixName;
    std::function<void(int, int, int, int)> drawMatrix;
    // Top bar.
    std::function<void()> showTime;
    // Sequence button screen.
    std::function<void()> checkTimers;
    std::function<void()> checkDoneWithFadeDelay;
    std::function<void(bool)> doneWithFade;
    std::function<void(const QString&, int)> updateFadeOutText;
    std::function<void(int, int, float, int)> pressGoFromSubmaster;
    std::function<std::optional<QString>(int)> highlightNextButtonInGroup;
    std::function<std::optional<QString>(int)> highlightPreviousButtonInGroup;
    std::function<void(int, int)> adjustCurrentPageGroup;
    std::function<void(int)> placeButtonInGroup;
    std::function<int(int)> returnButtonIndexForGroup;
    std::function<void(int)> releaseAllOnPage;
    // Media player.
    std::function<void(const QString&)> mediaDoneWithFade;
    std::function<void(const QString&, int)> updateTransperancy;
};

// Only for tests that start without installAllSeams(): the services it
// stands for answer nothing else.
class PanelCalls : public PanelCallsHooks {
  public:
    PanelCalls()
        : console_(consoleFake_), palettes_(paletteFake_), matrix_(matrixFake_), topBar_(topBarFake_),
          buttons_(buttonsFake_), media_(mediaFake_) {}
    PanelCalls(const PanelCalls&) = delete;
    PanelCalls& operator=(const PanelCalls&) = delete;
    void clear() { static_cast<PanelCallsHooks&>(*this) = {}; }

  private:
    using H = PanelCallsHooks;
    template <class R, class F, class... A> static R callOr(const F& f, R otherwise, A&&... a) {
        return f ? f(std::forward<A>(a)...) : otherwise;
    }
    template <class F, class... A> static void callIf(const F& f, A&&... a) {
        if (f) f(std::forward<A>(a)...);
    }
    struct ConsoleFake : services::Programmer {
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
    };
    struct PaletteFake : services::PaletteWindow {
        H* h;
        explicit PaletteFake(H* hooks) : h(hooks) {}
        void updateDMXValueDisplay(bool first) override { callIf(h->updateDMXValueDisplay, first); }
        bool palettesLiveMode() override { return callOr(h->palettesLiveMode, false); }
        void loadAllSelectedFixturePositions(bool icons) override {
            callIf(h->loadAllSelectedFixturePositions, icons);
        }
    };
    struct MatrixFake : services::LedMatrix {
        H* h;
        explicit MatrixFake(H* hooks) : h(hooks) {}
        bool matrixVisible() override { return callOr(h->matrixVisible, false); }
        QString matrixName() override { return callOr(h->matrixName, QString()); }
        void drawMatrix(int x, int y, int colour, int step) override {
            callIf(h->drawMatrix, x, y, colour, step);
        }
    };
    struct TopBarFake : services::AppShell {
        H* h;
        explicit TopBarFake(H* hooks) : h(hooks) {}
        void showTime() override { callIf(h->showTime); }
    };
    struct ButtonsFake : services::ButtonAutomation {
        H* h;
        explicit ButtonsFake(H* hooks) : h(hooks) {}
        void checkTimers() override { callIf(h->checkTimers); }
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
        int returnButtonIndexForGroup(int g) override { return callOr(h->returnButtonIndexForGroup, 0, g); }
        void releaseAllOnPage(int b) override { callIf(h->releaseAllOnPage, b); }
    };
    struct MediaFake : services::MediaPlayer {
        H* h;
        explicit MediaFake(H* hooks) : h(hooks) {}
        void mediaDoneWithFade(const QString& f) override { callIf(h->mediaDoneWithFade, f); }
        void updateTransperancy(const QString& f, int v) override { callIf(h->updateTransperancy, f, v); }
    };

    ConsoleFake consoleFake_{this};
    PaletteFake paletteFake_{this};
    MatrixFake matrixFake_{this};
    TopBarFake topBarFake_{this};
    ButtonsFake buttonsFake_{this};
    MediaFake mediaFake_{this};
    ScopedService<services::Programmer> console_;
    ScopedService<services::PaletteWindow> palettes_;
    ScopedService<services::LedMatrix> matrix_;
    ScopedService<services::AppShell> topBar_;
    ScopedService<services::ButtonAutomation> buttons_;
    ScopedService<services::MediaPlayer> media_;
};

} // namespace testsupport
