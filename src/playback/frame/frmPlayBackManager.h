#pragma once
// The console's frame window: a main window with a multiple-document area that
// hosts every child window of the console. It owns the playback registry
// (every playback is reached by its number, never by its slot), the master
// tick and the per-tick DMX frame send.
#include "platform/Arr.h"
#include "platform/Timer.h"
#include "playback/frame/MasterTick.h"
#include "playback/frame/TickSources.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QSet>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class frmPlayBackControl;
class OutputSink;
namespace services {
class PlaybackFrame;
}

class frmPlayBackManager : public QMainWindow {
    Q_OBJECT
  public:
    static frmPlayBackManager& instance();
    QMdiArea* mdiArea() const { return mdi_; }

    // ---- the registry ----
    // Slots 1..DocumentCount; index 0 is never visited.
    int DocumentCount = 0;
    platform::Arr<QPointer<frmPlayBackControl>> PlaybackRegistry;
    // The playback of slot i (nullptr for an empty or unloaded slot).
    frmPlayBackControl* slot(int i) const;
    // The first playback numbered n (nullptr when none).
    frmPlayBackControl* findPlayback(int n) const;

    int returnNumberOfPlaybacksActive() const;
    bool returnIfPlaybackIsBlind(int theplayback) const;
    void setBlind(int theplayback, bool blindBool);
    bool playBackRunning() const;
    // Programming over a playback just started: the warning banner.
    void warnWhileProgramming();
    int returnFirstPlayback() const;
    void updatePlaybacksColorMixers(int thePlaybackNumber);
    void saveUseFadetime(int thePlaybackNumber);
    // The playback dimmer 0..100 of the first playback numbered theplayback.
    void setDimmerValue(int theValue, int theplayback, bool fromProportionalMidi);
    void UpdateMainDisplay(int thePlaybackNumber);
    void clkAddPlaybackControl(int forceNumber, bool fromMain, bool makeVisible, bool livePlayback);
    int loadSequenceInDoc(int& doc, const QString& sequenceName, bool doNotFadeCurrent, bool crossFade,
                          int sentDimmerValue, int sentSpeedValue);
    // The time a press's load is taken to need before the next tick, in ms:
    // the longest of the recent loads, forgotten slowly.
    double pressLoadCostMs() const { return loadCostMs_; }
    // GO on the playback numbered n (made for currentPlayback when none is):
    // fromStack reloads its file, else its lone channels rejoin it; the
    // console's times go into its current step; autoMode sets the audio
    // trigger; fadeFrom fades from the live output into its current step.
    void playLoadedSequence(int playBackNumber, bool fadeFrom, bool autoMode, bool fromStack);
    int getMaxSteps(int theDoc) const;
    void giveMeMaxStepsInDoc(int theDoc, int& theAmount) const;
    // "Auto Arrange Windows Cascade" and "... Best Fit": the visible
    // playback windows only, in the room under the bars at the frame's top;
    // the top bar, the console panel and every other window stay where they
    // are.
    void cascadePlaybacks();
    void tilePlaybacks();
    void forwardToolbarClick(int button);
    void mouseWheel(int mouseKeys, int rotation, int xpos, int ypos);
    int reportPlayBackPriority(int thePlayback) const;
    void setBlindVal(long theChannel, int32_t theValue, int32_t theTimer);
    // Unloads every playback; the registry ends empty.
    void reDimAllPlaybackControls();

    // ---- the master tick ----
    // The master tick, phase-locked ahead of the program's wire.
    playback::MasterTick HiResTimer1;
    int tickCounter = 0;
    // Reads [Main] "DMX Refresh Rate" (default 50, used only from 1 to 99).
    void setUpMasterTick();
    // Runs the tick sources in their order with the frame's buffers, then
    // what was queued for the end of this tick.
    // A pumped tick (a pump runs it while this thread waits for a save)
    // stops after the send, and what follows waits for the next full tick; a
    // catch-up step (a deadline the tick could not reach, made up) runs only
    // the sources before the send.
    void runMasterTick(playback::TickKind kind = playback::TickKind::full);
    // Queues `then` for the end of the next tick; false while the tick is stopped.
    bool afterNextTick(std::function<void()> then);
    // The tick's sources: the frame's own steps at their places (see
    // TickSources.h), and those of other subsystems between them.
    playback::TickSourceList tickSources;
    // Step commands reached by advances, run after the tick.
    void runPendingStepCommands();

    // ---- the frame send ----
    void sendDmxFrame();
    void stopDMXOutput();
    int lastCaptionPlayback = 0;
    // Sinks besides the interfaces and Art-Net of the DMX interfaces.
    void addSink(OutputSink* sink);
    void removeSink(OutputSink* sink);
    void clearSinks();

    // Load and unload of the window.
    void Form_Load();
    void Form_Unload();

    // Points the engine's priority lookup and step-command targets at the frame.
    static void installSeams();
    // The frame's service, registered by installAllSeams().
    static services::PlaybackFrame& service();

    // Public members other windows write.
    QString currentPreset;
    int sceneCopiedFrom = 0;
    int16_t sceneMemoryBelongsToPlayBackNumber = 0;
    bool VisualizerVisible = false;

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    frmPlayBackManager();
    ~frmPlayBackManager() override;
    frmPlayBackControl* makePlayback();
    void applyLiveSettings(frmPlayBackControl& p, bool livePlayback, bool heading);
    void addFader();
    int loadSequenceOnce(int& doc, const QString& sequenceName, bool doNotFadeCurrent, bool crossFade,
                         int sentDimmerValue, int sentSpeedValue, bool& beyondRegistry);
    void reportTickError(const QString& text, bool box);
    void drawMatrixPreview();
    // The frame's own steps of the tick.
    void runPlaybacks();
    void showRunningWindows();
    void runPaletteDisplay();
    void runPollers();
    std::vector<std::function<void()>> afterTick_;
    playback::FunctionTickSource playbacksSource_{[this](playback::TickBuffers&) { runPlaybacks(); }};
    playback::FunctionTickSource sendSource_{[this](playback::TickBuffers&) { sendDmxFrame(); }};
    playback::FunctionTickSource windowsSource_{[this](playback::TickBuffers&) { showRunningWindows(); }};
    // The kind of the tick that runs, and the hidden running playbacks its
    // pass found, shown once the frame is out.
    playback::TickKind tickKind_ = playback::TickKind::full;
    std::vector<QPointer<frmPlayBackControl>> toShow_;
    playback::FunctionTickSource paletteSource_{[this](playback::TickBuffers&) { runPaletteDisplay(); }};
    playback::FunctionTickSource pollersSource_{[this](playback::TickBuffers&) { runPollers(); }};
    playback::FunctionTickSource stepCommandsSource_{
        [this](playback::TickBuffers&) { runPendingStepCommands(); }};

    QMdiArea* mdi_;
    std::vector<OutputSink*> sinks_;
    std::vector<OutputSink*> sendList_;
    std::vector<OutputSink*> followers_;
    std::vector<int> blindOwners_;
    std::vector<int> runningNumbers_;
    // The universes holding a channel that a running playback owned during
    // the last pass of the playbacks: the only ones the passes write. While
    // nothing else wrote a level since the send before (passesOnly_, the
    // generations below), the send compares only those with what it sent.
    std::vector<uint8_t> passUniverses_;
    uint64_t levelsAfterSend_ = 0, sentAfterSend_ = 0, levelsAfterPasses_ = 0;
    bool sendKnown_ = false, passesOnly_ = false;
    // The channel count of the last send, and the universes above the count
    // that still get a dark frame after the show dropped them (a few sends,
    // as the wire sends only the newest frame at its deadline).
    long sentChannels_ = 0, droppedChannels_ = 0;
    int darkSendsLeft_ = 0;
    QString lastTickError_;
    bool inTick_ = false;
    // How long a sequence load took lately, in ms: the room it needs before a tick.
    double loadCostMs_ = 2.0;
    bool tickHadError_ = false;
    bool runningCommands_ = false;
    QSet<QString> endlessChains_; // the first commands of chains already logged
};
