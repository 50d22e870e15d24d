#pragma once
// The step and fade engine of one playback: its cue list, the per-channel
// runtime arrays, the step and fade counters, the tick, the output pass into
// dmxValues and the step advance. It needs no window; frmPlayBackControl holds
// one and the frame's master tick drives it.
//
// Cost: a playback touches only its working set, the channels for which its
// own data is not at rest (a stored value, a level or an increment that is not
// 0, or a channel it took) plus the channels it owns. Every other channel would
// leave every output unchanged, so the per-tick work grows with the channels a
// playback uses, not with the size of the show.
#include "platform/Arr.h"

#include <QString>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace playback {

// A step command reached by an advance. It runs after the master tick, never
// inside it, so a command that starts or clears other playbacks cannot change
// the registry while the tick walks it.
struct StepCommand {
    QString command;
    int playbackNumber = 0;
    QString sequenceFile;
    bool hasTransparency = false; // the media player gets transparency after the command
    int transparency = 0;
    int32_t step = 0; // the step that carries the command
};

namespace ownership {
void syncBlindValues();
}

// A pending blind feed's levels held as one copy of a span of neighbouring
// channels (the usual working set): each taken channel of the span feeds its
// level, rounded.
struct HeldBlindSpan {
    int32_t first = 0; // the span's first channel
    std::vector<float> levels;
    std::vector<uint8_t> taken;
    void clear() {
        levels.clear();
        taken.clear();
    }
};

class PlaybackEngine {
  public:
    // Calls out of the engine into the frame and the playback's window. Every
    // hook may be left empty.
    struct Host {
        std::function<int()> tickIntervalMs;       // the master tick's interval
        std::function<int()> firstVisiblePlayback; // frame's returnFirstPlayback
        std::function<void()> hideWindow;
        std::function<void(const QString&)> stepLabel;  // the window's lblStepNumber
        std::function<void(int)> priorityChanged;       // the priority menu marks
        std::function<void()> stepCommandQueued;        // a step command waits to run
        std::function<void(bool whole)> cueListCleared; // after clearLoadedSequence / clearsequence
    };

    PlaybackEngine();
    ~PlaybackEngine();
    PlaybackEngine(const PlaybackEngine&) = delete;
    PlaybackEngine& operator=(const PlaybackEngine&) = delete;
    Host host;

    // ---- identity and window state ----
    int myPlaybackNumber = 0;
    QString PlaybackAlias;
    QString originalHeading;
    bool wasIVisible = false;
    bool iAmLivePlayback = false;
    QString livePlaybackName;
    bool alteredPlayback = false;

    // ---- the loaded cue list ----
    QString theSequenceFilename;
    int maxSteps = 0;
    int universeCount = 0;
    platform::Arr<QString> sceneNames;
    platform::Arr<float> sceneTimes;
    platform::Arr<float> sequenceFadeUpTimes, sequenceFadeDownTimes;
    platform::Arr<float> fadeUpTimes, fadeDownTimes, delayUpTimes, delayDownTimes, followTimes;
    platform::Arr<bool> waitForGo;
    platform::Arr<int32_t> nextScenes;
    platform::Arr<QString> sceneCommands;

    // Stored level of channel c in step s (chaserValues(c, s)).
    int32_t chaserValue(long c, long s) const { return stepValues_(s, c); }
    void setChaserValue(long c, long s, int32_t v);
    // The levels of step s for channels 1..channelCount(), contiguous.
    const int32_t* stepRow(long s) const { return &stepValues_(s, 1); }
    long stepCapacity() const { return stepValues_.ubound(1); }
    long channelCount() const { return n_; }

    // Sizing for n steps: capacity n + 5, and n grows by 5 in place.
    void reDimForStepCount(int& stepCount);    // keeps the contents
    void reDimForStepCountNew(int& stepCount); // discards them

    // ---- per-channel runtime arrays (1..channelCount) ----
    float channelLevel(long c) const { return channelLevels_(c); }
    void setChannelLevel(long c, float v);
    float fadeDownIncrement(long c) const { return fadeDownIncrements_(c); }
    float fadeUpIncrement(long c) const { return fadeUpIncrements_(c); }
    int32_t fadeStartLevel(long c) const { return fadeStartLevels_(c); }
    void setFadeStartLevel(long c, int32_t v);
    bool channelTaken(long c) const { return channelTaken_(c); }
    void setChannelTaken(long c, bool v);
    bool stackedChannel(long c) const { return stackedChannels_(c); }
    void setStackedChannel(long c, bool v);
    platform::Arr<bool> shutterBlackedOut;

    // ---- step and fade state ----
    int32_t currentStep = 0;
    int32_t nextStep = 1;
    int32_t previousStep = 0;
    float fadeUpTicks = 0, fadeDownTicks = 0, delayUpTicks = 0, delayDownTicks = 0, followTicks = 0;
    int32_t fadeUpCount = 0, fadeDownCount = 0, delayUpCount = 0, delayDownCount = 0, followCount = 0;
    bool delayUpDone = false, delayDownDone = false, followDone = false;
    int32_t ticksPerSecond = 0;
    bool timerRunning = false;
    bool stepByHand = false;
    bool manualCrossfade = false;
    bool gridClicked = false;
    bool recordPending = false;
    bool recordPlusLast = false;
    bool autoAdvance = true;

    // ---- fades from the live output ----
    bool fadeFromCurrentScene = false;
    float fadeFromCurrentFadeUpTime = 0, fadeFromCurrentFadeDownTime = 0;
    bool overRideCrossFadeTimes = false;
    bool fadingFromCurrent = false;
    int32_t fadeFromCurrentStep = 0;
    bool stopAndClearAfterFadeOut = false;

    // ---- output and masters ----
    int32_t playbackPriority = 5;
    float dimmerFactor = 0;
    bool dimmerScalesAll = false;
    bool useMotionfade = true;
    bool useSequenceFadeTime = true;
    bool blindMode = false;
    int32_t blindTimestamp = 0;
    // When the cue list was loaded from its file, in the order of the loads
    // (0: never); a refresh of the channels leaves it.
    uint64_t loadStamp = 0;
    bool notBlackedOut = false;
    bool mirrorToGlobalSteps = false;
    int16_t globalStepSlot = 1;
    int dimmerSliderValue = 100; // the window's dimmer slider, 0..100

    // ---- queries and setters ----
    bool getTimerStatus() const { return timerRunning; }
    void setTimerStatus();
    bool returnCurrentAutoGO() const;
    int32_t returnMyPlayBackPriority() const { return playbackPriority; }
    bool returnMyBlackOutStatus() const { return notBlackedOut; }
    QString returnCurrentSequence(bool overRide) const;
    int32_t returnMyCurrentStep() const { return currentStep; }
    int32_t returnMyNextStep() const { return nextStep; }
    int32_t giveMeMaxStep() const { return maxSteps; }
    bool getBlindMode() const { return blindMode; }
    void setBlindMode(bool mode) { blindMode = mode; }
    bool getRecordPlusLast() const { return recordPlusLast; }
    void setRecordPlusLast(bool v) { recordPlusLast = v; }
    bool getUseSequenceFadetime() const { return useSequenceFadeTime; }
    void setFadeStatus(bool status) { fadeFromCurrentScene = status; }
    void setMaxSequenceSteps(int& steps);
    void setMyPlayBackNumber(int number);
    void setCurrentStep(int32_t step);
    void setWaitForGO(bool value);
    void giveMeFadeTimes(long forStep, float& fadeUp, float& fadeDown, float& delayDown, float& delayUp,
                         float& follow) const;
    void setMyFadeTimes(long& forStep, float fadeUp, float fadeDown, float delayDown, float delayUp,
                        float follow);
    void setSceneNameForPlayback(long& step, const QString& name);
    QString getSceneNameForPlayback(long step) const;
    int32_t returnValueOfStep1(long channel) const;
    void setReverseChase(bool value);
    void setPriority(int32_t level);

    // ---- the engine ----
    // One tick of the master tick for this playback.
    void tmrPlayBackEvent_Timer();
    void calculateStepFadeValues();
    void writeChannelLevels();
    void updateFineChannels();
    // The display colours of the colour fixtures whose channels this playback
    // owns (or, for RGB, whose red nobody owns), from the output scaled by
    // the dimmer. A group whose role channels are not all set is skipped.
    void updateColorMixers();
    void advanceStep(bool skipSnap);
    // A fade from the live output into stepToFadeTo (-1: the current step, 1
    // when none; written back); realFade false reaches it on the next tick.
    void fadeFromCurrent(int& stepToFadeTo, bool realFade, int theCurrentStep);
    // GO: from step 0 or the last step starts again at step 1; inside the cue
    // list it only starts the timer.
    void cmdGo_Click();
    // Clear (the transport command): stops, stands before step 1, owned channels dark.
    void cmdClear_Click();
    void clearLoadedSequence();
    void releaseMyChannels();
    void releaseMyLoneChannels();
    void clearsequence();

    // Step commands reached since the last call, in the order reached.
    std::vector<StepCommand> takeStepCommands();
    bool hasStepCommands() const { return !stepCommands_.empty(); }

    // The frame's master tick hands the channels this playback owned when the
    // tick began (ascending); without it the engine finds them itself.
    // version names the list's contents: a list handed again with the same
    // version is known to be unchanged.
    void setOwnedChannels(const std::vector<int32_t>* owned, uint64_t version = 0) {
        ownedHint_ = owned;
        ownedHintVersion_ = version;
    }
    // Set when this playback took a channel from someone else during a tick.
    bool tookChannels() const { return tookChannels_; }
    void clearTookChannels() { tookChannels_ = false; }

    // The channels the next pass visits: those whose data is not at rest and
    // those the playback owns, ascending.
    std::vector<int32_t> workingSet();

    // Walk every channel of the show as the plain rule reads, not only the
    // working set: the reference the working set is checked against.
    bool walkEveryChannel = false;

    // 1000 / interval, halves to even.
    static int32_t ticksPerSecondFor(int intervalMs);
    // The whole part of a level, toward zero.
    static float roundDown(float value) { return std::trunc(value); }

  private:
    // The channel flags, fetched once per tick while one runs.
    const uint8_t* flagsNow();
    const uint8_t* tickFlags_ = nullptr;
    void computeDimmerFactor();
    void markActive(long c);
    bool atRest(long c) const;
    void pruneWorkingSet();
    void buildWorkingSet();
    // reuse: keep the increments when nothing they follow from has changed.
    void calculateStepFadeValuesUnchecked(bool buildSet = true, bool reuse = false);
    void writeChannelLevelsUnchecked();
    void moveLevels();
    void moveFadingOut();
    // An owned channel a running step's pass holds on its stored value:
    // `table` is 0 for a level written as it is, 256 for one the dimmer scales.
    struct Move {
        int32_t i; // channel - 1
        float inc; // 0
        uint32_t table;
    };
    void buildMovePlan();
    void refreshLevelTable();
    // The moving channels, as runs of neighbouring channels with their
    // increments side by side (a fall's negated), the owned ones written
    // through levelTable_; a channel owned by another moves its level and
    // writes nothing. A channel inside a run that does not move has an
    // increment of 0 and clear masks.
    struct Run {
        int32_t first; // channel - 1 of its first
        int32_t count;
        uint32_t at; // where its channels start in the arrays below
    };
    void moveRuns();
    void standOnStored(const int32_t* next);
    bool workIsSpan() const; // the working set is every channel from its first to its last
    std::vector<Run> runs_;
    // Sized for the most a plan of the working set can hold; runUsed_ of
    // them are the plan's.
    std::vector<float> runInc_;
    std::vector<int32_t> runMoves_, runWrites_, runScaled_; // all ones or 0
    size_t runUsed_ = 0;

    // The blind store is fed lazily. A pass of a playback that is not blind
    // leaves its feed pending, to be written by ownership::syncBlindValues()
    // in the order the passes ran; a later pass with the same stamp feeds
    // every channel the earlier one fed, so it replaces the pending one. The
    // pending values are the levels as the pass left them: before anything
    // else changes a level or a taken flag, they are held in a list.
    friend void ownership::syncBlindValues();
    struct BlindFeed {
        HeldBlindSpan span;                              // fed before values
        std::vector<std::pair<int32_t, int32_t>> values; // channel, value; later entries win
        int32_t stamp = 0;
        uint64_t pass = 0, epoch = 0;
    };
    void holdBlindFeed();   // the pending feed into blindFeed_.values
    void retireBlindFeed(); // the pending feed handed to the store's queue
    void beginBlindPass();
    void endBlindPass();
    void applyBlindFeed(int32_t* values, int32_t* times, long lo, long hi) const;
    BlindFeed blindFeed_;
    bool blindPending_ = false;
    bool blindHeld_ = false;
    void advanceStepUnchecked(bool skipSnap);
    void clearValues();
    int32_t nextSceneOf(long s) const;
    void showStepOnConsole();
    void logTickError(const std::exception& e, const char* source);
    bool isCurrentPlayback() const;

    // The fixtures whose fine channels this playback may write, kept until
    // the owners, the fixtures' channels or the playback's number change.
    struct FineKey {
        uint64_t owner, pan, panFine, tilt, tiltFine;
        long fixtures;
        int number;
        bool operator==(const FineKey&) const = default;
    };
    void refreshFineFixtures();
    struct FineFixture {
        int32_t fixture;
        long pan, panFine, tilt, tiltFine;
        bool fast; // every channel it names lies within fineTop_
    };
    std::vector<FineFixture> fineFixtures_;
    // While every fixture's fine channels are already owned and in the
    // working set, the pairs of coarse and fine channel (channel - 1) that
    // take a fine level, in the fixtures' order; valid for the key.
    struct FinePair {
        int32_t coarse, fine;
    };
    struct FineSteadyKey {
        FineKey fixtures;
        uint64_t flags, active;
        long top;
        bool operator==(const FineSteadyKey&) const = default;
    };
    std::vector<FinePair> finePairs_;
    std::vector<float> finePairLast_; // each pair's coarse level at the pass before
    bool finePairLastFresh_ = false;  // ... newer than fineLastCoarse_ holds
    FineSteadyKey fineSteadyKey_{};
    bool fineSteadyKnown_ = false, fineSteady_ = false;
    bool fineApart_ = false; // no pair's coarse channel is another pair's fine one
    long fineTop_ = -1;
    // The level each coarse channel (channel - 1) had at the fine pass
    // before; NaN where the pass has not seen it yet.
    std::vector<float> fineLastCoarse_;
    FineKey fineKey_{};
    bool fineFixturesValid_ = false;

    long n_ = 0;
    platform::Arr2<int32_t> stepValues_; // (step, channel)
    platform::Arr<float> channelLevels_, fadeDownIncrements_, fadeUpIncrements_;
    platform::Arr<int32_t> fadeStartLevels_;
    platform::Arr<bool> channelTaken_, stackedChannels_;

    std::vector<uint8_t> activeMark_;
    std::vector<int32_t> active_;
    bool activeSorted_ = true;
    uint64_t activeVersion_ = 0;        // advances whenever active_ gains or loses a channel
    std::vector<int32_t> work_;         // active_ merged with the owned channels
    std::vector<int32_t> workScratch_;  // the next work_ while it is compared with the last
    std::vector<int32_t> ownedScratch_; // owned channels when no hint is given
    const std::vector<int32_t>* ownedHint_ = nullptr;
    uint64_t ownedHintVersion_ = 0;
    // What work_ was merged from; the same inputs give the same set.
    struct WorkKey {
        const void* owned;
        uint64_t ownedVersion, active;
        long channels;
        int number;
        bool operator==(const WorkKey&) const = default;
    };
    WorkKey workKey_{};
    bool workValid_ = false;
    uint64_t workBuilds_ = 0; // advances whenever work_ is rebuilt

    // What the increments were computed from.
    struct IncrementKey {
        int32_t current, next;
        float upTicks, downTicks;
        uint64_t work, flags, steps;
        bool operator==(const IncrementKey&) const = default;
    };
    IncrementKey incrementKey_{};
    bool incrementsValid_ = false;

    struct MoveKey {
        IncrementKey increments;
        bool incrementsValid;
        uint64_t flags, owners;
        bool scalesAll;
        int number;
        bool operator==(const MoveKey&) const = default;
    };
    MoveKey moveKey_{};
    bool movePlanValid_ = false;
    std::vector<Move> holds_;
    // A whole level 0..255 as it goes out: as it is, then times the dimmer.
    std::array<int32_t, 512> levelTable_{};
    float levelTableFactor_ = 0;
    bool levelTableValid_ = false;
    uint64_t stepsVersion_ = 0; // advances with every write to the stored step values
    bool tookChannels_ = false;
    std::vector<StepCommand> stepCommands_;
};

// The channels each of a few playback numbers owns, found in one walk over
// channelOwner (the master tick builds it once per tick for the running
// playbacks instead of each playback walking every channel).
class OwnerIndex {
  public:
    void rebuild(const std::vector<int>& numbers, long channelCount);
    // Rebuilds only when the numbers asked for, the channel count or the
    // owner array may have changed since the last walk; true when it did.
    bool refresh(const std::vector<int>& numbers, long channelCount);
    // Advances with every walk (and differs between indexes), so a list handed
    // out can be told from a newer one.
    uint64_t version() const { return version_; }
    // Ascending channels owned by number when the walk was made; nullptr for
    // a number that was not asked for.
    const std::vector<int32_t>* channelsOf(int number) const;

  private:
    std::vector<int> numbers_;
    std::vector<std::vector<int32_t>> lists_;
    std::vector<int16_t> table_; // owner + 32768 -> list, -1 for none
    std::vector<int> asked_;
    long channelCount_ = 0;
    uint64_t ownerGeneration_ = 0;
    uint64_t version_ = 0;
    bool built_ = false;
};

// One byte per channel with the patch and option facts the tick and the frame
// send test, so a pass reads one byte instead of several arrays and a text.
// The bits of an array are rebuilt only after that array may have changed
// (its generation moved), so every writer of the show state is seen without
// having to report its change.
namespace channelFlags {
enum : uint8_t {
    Unpatched = 0x01, // attribute "none"
    Spotlight = 0x02, // held by the spotlight or strobe
    Lone = 0x04,      // pulled out of its chase by a live edit
    Fade = 0x08,      // "Fade Channel"
    FadeOut = 0x10,   // scaled by the dimmer and the grand master
    Invert = 0x20,
    PanOrTilt = 0x40, // attribute beginning with "pan" or "tilt"
};
// The flags of channels 1..count at [0..count-1]; a channel beyond one of the
// arrays has that array's bit clear. Valid until the next call.
const uint8_t* of(long count);
// Advances whenever a call to of() changed a bit.
uint64_t version();
} // namespace channelFlags

// The master tick runs its playbacks between these two. Meanwhile the RGB
// fixtures none of whose colour channels is owned, which every playback
// colours with its own dimmer, are coloured once at endTick(), with the dimmer
// of the playback that asked last: the colour the playbacks in turn would
// have left, as their passes write owned channels only.
namespace colourMixers {
void beginTick();
void endTick();
} // namespace colourMixers

// Channel ownership by priority.
namespace ownership {
// The priority of the playback numbered n as the frame answers it: that of
// the first slot carrying n, 0 when none does. An unowned channel therefore
// has priority 0 once every playback is numbered.
using PriorityLookup = std::function<int(int)>;
void setPriorityLookup(PriorityLookup lookup);
int reportPlayBackPriority(int playbackNumber);
// -1 (true) when currentPlayback's priority is at least that of the channel's
// owner. DontSwitchPlaybacks does not change the answer.
bool checkPriorities(long theChannel, bool DontSwitchPlaybacks = false);
// A fresh load stamp: each call gives a larger one than the last.
uint64_t nextLoadStamp();
// True while the playback numbered n plays a cue list it loaded after the
// stamp `since`, one it is not fading out to clear: a refresh of an earlier
// playback leaves such an owner of equal priority its channels.
bool loadedLaterAndPlays(int playbackNumber, uint64_t since);
// Stores a blind level unless its stamp is older than the one kept with it.
void setBlindVal(long theChannel, int32_t theValue, int32_t theTimer);
// Writes the playbacks' pending blind feeds into blindValues and
// blindValueTimes, so the store is as if every pass had fed it. The frame send
// calls it before it sends a blind playback's channels; any other reader of
// the store calls it first. A write to the store from elsewhere (a new show,
// a release) drops the feeds still pending from before it.
void syncBlindValues();
// A fresh stamp for the blind store: each call gives a larger one than the
// last, so the playback stamped last wins whatever the time of day.
int32_t nextBlindStamp();
} // namespace ownership

} // namespace playback
