#pragma once
// The operations of one playback beyond its tick: reading its sequence file
// into the cue list, saving it, refreshing its channels from the file, the
// transport commands, the fades from the live output, the playback dimmer with
// the grand master, and recording and editing steps. They work on the
// engine's state (PlaybackEngine) and need no window, so they are tested
// without one; frmPlayBackControl keeps one PlaybackOps per playback.
#include "playback/engine/PlaybackEngine.h"
#include "playback/engine/StepEvents.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

class frmPlayBackControl;

namespace playback {

// The tap tempo: the average of the tempos of the last eight tap intervals.
class clsBpmTimer {
  public:
    float tempoHistory[8] = {120, 120, 120, 120, 120, 120, 120, 120};
    int32_t historyPosition = 0;
    // The monotonic clock at the previous tap, 64 bits so it never wraps.
    qint64 lastTapTime = 0;
    bool tapped = false;
    int32_t myFadeTime = 0;

    void calculateValues() {}
    void beatPressed(); // now
    void beatPressed(qint64 nowMs);
    int32_t myBpm() const;
    void setMyBpm(int32_t bpm) { bpm_ = float(bpm); }
    void resetBPM(float tempo);

  private:
    float bpm_ = 1;
};

// What the operations ask of the playback's own window. Without a window a
// playback does without: it counts as shown and nothing is drawn.
class PlaybackWindowCalls {
  public:
    virtual ~PlaybackWindowCalls() = default;
    virtual void showWindow() {}
    virtual bool windowVisible() { return true; }
    // The cue-list grid.
    virtual void displaySequenceData() {}
    virtual void setCaption(const QString& caption) { (void)caption; }
    // The window's shortcut frame marks its buttons by run state (checkActivePlaybacks).
    virtual void frameShortcutsCheck(const QString& sequence) { (void)sequence; }
    // The step event window follows the events a playback receives, when shown.
    virtual void refreshStepEventWindow() {}
    // The calls of a playback without a window.
    static PlaybackWindowCalls& none();
};

class PlaybackOps {
  public:
    explicit PlaybackOps(PlaybackEngine& engine) : e(engine) {}
    PlaybackEngine& e;
    // The playback's window; the window sets it to its own.
    PlaybackWindowCalls* window = &PlaybackWindowCalls::none();

    // The trigger option the window's optMode buttons select:
    // 0 "Auto Trigger", 1 "Play Trigger", 2 "Audio".
    int optMode = 0;
    bool fadeSliderFromBpm = false;
    // The playback's tap tempo.
    clsBpmTimer bpmTimer;
    QString lblBPM = QStringLiteral("60"); // the tempo the window shows

    // ---- loading ----
    // Reads a sequence file into this playback. Everything the reader needs
    // is checked against the file before anything changes: a file that does
    // not fit is refused with "Sequence Not Recognized " and the playback
    // keeps what it had, its file name included. crossFade: 0 takes the
    // fade-from-current flag and times from the file, 1 sets the flag and
    // keeps the times, anything else leaves both.
    void loadSeqenceIntoMemory(const QString& fileNameSeq, int crossFade);
    // The menu load: asks for a file (Cancel loads nothing), loads it and asks
    // for the trigger mode, then fades from the live output into step 1.
    void loadSequence();
    void takeOverHighPriorityChannels();
    void setTriggerType(long theType);
    long getTriggerType() const;
    // The preferred playback stored in a sequence file (0 for no such file).
    static long checkPlaybackNumber(const QString& fileToCheck);
    bool getFadeStatus(bool setStatus);
    void setUseSequenceFadetime(bool value);

    // ---- saving ----
    // The full save. Returns true when a file was written. The changed flag
    // is cleared only after the file is in place; Cancel saves nothing.
    bool saveSequence(bool DoNotAskMe, long playBackToSaveTo, const QString& autoPlay, long saveMode,
                      const QString& fileNameOverride, bool updateOnly,
                      const QStringList& theCollection = {});
    void updateSave();
    // The sequence as it stands, with its step events, written to `file`
    // (a copy kept aside): the playback, its channels and the file it came
    // from stay as they are. Raises the write's errors.
    void writeSequenceCopy(const QString& file);
    // "Save Changes to current Sequence Cuelist": opens the sequence
    // properties dialog for this playback, named after its file when it has
    // one; the save is made from the dialog, which asks before it replaces
    // the button's file (the console's "Update" saves without a dialog).
    void clkSaveChangesToSequence_Click();
    // The in-place rewrites; each falls back to an update save when the file's
    // counts differ from the playback's and the show's.
    void saveUseSequenceFadetime();
    void SaveUseSequenceFadetimeShort();
    // The page folder of the button sequences: <program>/Sequences/<show>/<page>.
    static QString pageFolder();
    static QString showFolder(); // <program>/Sequences/<show>

    // ---- refreshing ----
    void refreshPlaybackChannels();
    void newRefreshPlaybackChannels();
    void oldrefreshPlaybackChannels();

    // ---- fades from the live output ----
    void fadeFromCurrentOveride(int& stepToFadeTo);
    void fadeOutFromCurrent(bool& realFade, int theCurrentStep);

    // ---- master fade time ----
    // The window's master fade-time slider: 0..5000, a fade of 3 x value /
    // 5000 seconds; 1000 when the playback is numbered.
    int fadeTimeSlider = 1000;
    // Sets the slider (kept within its range), runs its handling and mirrors
    // the current step's times on the console.
    void setFadeTimeSliderValue(int value);
    // The slider's handling: its time into the fade times of the steps (every
    // step while the playback runs, else the current one) and its tempo into
    // the tap tempo.
    void vsliderFadeTime_Scroll();
    // Five units up or down (a longer or shorter fade), switching to the master time.
    void increaseFadeTimeSliderValue();
    void decreaseFadeTimeSliderValue();
    // Puts a tempo on the slider, in the Audio trigger mode or with the
    // button screen's global tap sync; 0 does nothing.
    void setFadeTimeSlider(int32_t bpm);
    // One beat: a tap when it comes from the console or the playback is in Audio mode.
    void recieveTheBeat(bool fromMain);
    // A tap on the beat-sync button.
    void cmbBeatSync_Click();
    // The right button on it resynchronises: held stops, released steps on the beat.
    void cmbBeatSync_RightDown();
    void cmbBeatSync_RightUp();

    // ---- dimmer and grand master ----
    void sliderDimmer_Scroll();
    void changeDimmerValue(int value);
    void setTheSliderValue(int value, bool proportional);
    void changeGrandMaster();
    int getDimmerValue() const { return e.dimmerSliderValue; }
    float getSliderValue() const { return e.dimmerFactor; }

    // ---- transport ----
    void cmdGo_Click() { e.cmdGo_Click(); }
    void cmdBack_Click();
    void cmdFoward_Click();
    void cmdClear_Click();
    void setManualCrossfade(bool theStatus);
    void setCrossFadeStatus(float position);
    void stopFadeout();
    void setAutoTrigger(long triggerNumber, bool save);
    // Marks the shortcut buttons by run state with the loaded file's path
    // below the "Sequences" folder.
    void refreshPlaybackStatusOnShortcuts();

    // ---- recording and editing ----
    void recordScene(bool addscene);
    void cmdRecordScene_Click() { recordScene(false); }
    void updateCurrentSceneValues();
    void setFadeTimesFromMainDesk(bool allSteps);
    void setAllFadeValues(int txtIndex);
    void clkCopyScene_Click();
    void clkPasteScene_Click();
    void insertscene(bool after, bool blackOut);
    void clkDeleteScene_Click();
    QString getSceneStringLong(long stepNumber);
    // A step value written by an editor (taken only by priority).
    void updateChaserValue(long channel, long step, int32_t value);
    void setSceneStringLong(const QString& theString, long stepNumber);

    // ---- step events ----
    // The events of the loaded sequence (none until one is received or loaded).
    std::shared_ptr<EventStore> presetEvents;
    // While the current playback runs an event replaces its matches at every
    // step and moves to step 1; otherwise only its match at its own step.
    void recieveEvent(const clsEvent& theEvent);
    std::shared_ptr<EventStore> returnCollection() const { return presetEvents; }
    bool isEventTypePresent(const QString& type) const;
    // The event file beside a sequence file into the store, then replayed into the steps.
    void loadStepEvents(const QString& sequenceFile);
    // Writes the store beside the sequence file.
    void saveStepEvents(const QString& sequenceFile);

    // ---- undo ----
    // A snapshot of the cue list's step count, levels and step commands.
    struct UndoSnapshot {
        int32_t theMaxSteps = 0;
        long capacity = 0, channels = 0;
        std::vector<int32_t> values; // (capacity + 1) rows of channels, step 0 first
        std::vector<QString> commands;
    };
    // The stack keeps the newest snapshots; a push beyond the limit drops the oldest.
    static constexpr size_t maxUndoSnapshots = 20;
    std::deque<UndoSnapshot> undoStack;
    // Pushes a snapshot when the cue list has steps; the snapshots now held (0 without steps).
    int32_t addUndo();
    // Puts the newest snapshot back into the cue list; the snapshots left.
    int32_t undo();
    void clearUndo() { undoStack.clear(); }

    // ---- blackout ----
    // bypassSwitch: apply the present state again. Otherwise forceStartState
    // starts from theBlackoutState (true always ends blacked out), else toggles.
    // byPassValues: a release leaves the output to the next pass.
    void blackOutMyControlledShutters(bool forceStartState, bool theBlackoutState, bool byPassValues,
                                      bool bypassSwitch);
    void cmdBlackOut_Click() { blackOutMyControlledShutters(false, false, false, false); }
    // Where channel c's fade from the step stands now (its step's value when
    // no fade runs).
    float fadePosition(long c, long step) const;
    // The window's blackout button: white while the blackout holds, black when released.
    int blackOutButtonColour = 0xE0E0E0;
    // The control wing's eight column lights off.
    static void turnOffWingIndicators();

    // ---- clearing ----
    // After the engine cleared the cue list (whole: the full clear): the step
    // events and the sound-to-matrix effect go, and with a full clear the undo stack.
    void cueListCleared(bool whole);
    // The menu's "Release All channels Controlled By This Playback".
    void clkReleaseChannels_Click();

    // ---- step values for generators ----
    // Each acts only when `playback` is this playback's number. A write takes
    // the channel when the current playback's priority allows it and marks a
    // loaded sequence altered (unless it comes from a preset); a step beyond
    // the end grows the cue list to step + 1 steps. Steps and channels outside
    // the cue list are refused and change nothing.
    void updateChaserValue(long channel, long step, int value, int playback, bool fromPreset);
    // The stored value; reading the last step or beyond sets the step count to it.
    int16_t sendChaserValue(long channel, long step, int playback);
    int32_t getChaserValueTotal(long channel, int playback, long startStep) const;
    // A live edit just put on the output: a running chase holds the level in
    // every step; a stopped one only starts its next fade from it.
    void adjustChaserValuesInRealTime(long theChannelNumber, long theChannelValue);

    // ---- movement of a sequence ----
    // The centre of the fixture's pan and tilt over the cue list.
    void returnCenter(long fixture, int32_t& x, int32_t& y) const;
    // Fits the fixture's pan and tilt into its movement area.
    void scaleSequence(long fixture);

    // ---- sound-to-matrix and movement ----
    struct SoundToMatrix {
        bool isActive = false;
        QString matrixName;
        int mode = 0, frontColor = 0, backColor = 0;
    };
    SoundToMatrix soundToMatrix;
    // Starting again while it runs replaces matrix, mode and colours at once.
    void startAudioMatrix(const QString& matrixName, int frontColor, int backColor, int mode);
    void recieveAudioData(const std::vector<float>& spectrum);
    bool returnAudioToMatrixStatus() const { return soundToMatrix.isActive; }
    void stopActiveSoundToMatrix();
    // A joystick move of a channel this playback owns: while it runs the
    // channel moves by increment (within 0..255) in every step; in any case
    // the fade toward the next step starts over from there.
    void movementMoveChannel(long channel, int increment);

  private:
    void markAltered();
    long channelsInUse() const;
    void copyStep(long to, long from);
    int grandMaster() const;
    void updateDimmerFactor();
    void applyDimmerToOutput();
    bool applyDimmerToColorChannels(long fixture);
    void reDimKeeping(int steps);
    bool rewriteCountsMatch(const QByteArray& file) const;
    // The step records and the closing record after the main records.
    void appendStepRecords(QByteArray& bytes) const;
    QByteArray mainRecords(bool forRewrite, const QString& trigger, long playbackText, long saveMode,
                           const QStringList& collection, QString& stage);
};

// The operations of a playback window, created on first use and released with
// the window.
PlaybackOps& opsOf(frmPlayBackControl& playback);
// The sequence reader of the window's load (frmPlayBackControl::sequenceReader).
void readSequenceIntoPlayback(frmPlayBackControl& playback, const QString& file, bool crossFade);

} // namespace playback
