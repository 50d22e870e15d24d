#pragma once
// Services of the playback frame and masters: the frame window
// frmPlayBackManager and the playbacks it holds, the master tick, the
// grand master, the submaster panel and the group submaster page.
#include "core/Services.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace playback {
class clsEvent;
}

namespace services {

class AbsentPlaybackFrame;

class PlaybackFrame {
  public:
    using Absent = AbsentPlaybackFrame;
    static constexpr const char* serviceName = "playback frame and masters";
    virtual ~PlaybackFrame() = default;

    // Whether a playback with that number exists and its step timer runs.
    virtual bool getChaserFlag(long playback) = 0;
    virtual void updatePlaybacksColorMixers(long playback) = 0;
    virtual void adjustPlayBackValuesInRealTime(long playback, long channel, long value) = 0;
    // The current step of the last playback carrying the number (0 without one).
    virtual int thecurrentStep(int playback) = 0;
    // Its record-and-add mode.
    virtual bool getRecordPlusLast(int playback) = 0;
    // Hands a preset event to the first playback carrying the number.
    virtual void sendEventToPlayback(int playback, const playback::clsEvent& event) = 0;
    // The step tables of a playback, by playback number.
    // Sum of channel's values in playback's steps from firstStep to its last.
    virtual long getChaserValueTotal(long channel, long playback, long firstStep) = 0;
    // channel's value (0..255) in step of playback.
    virtual int sendChaserValueFromPlayback(long channel, long step, long playback) = 0;
    // Stores value in step of playback when the playback may write channel.
    virtual void recieveChaserValueData(long channel, long step, int value, long playback,
                                        bool fromPreset) = 0;
    // The frame window and its registry, for the show core.
    // The master tick's interval, in ms.
    virtual void setTickInterval(int ms) = 0;
    virtual int tickInterval() = 0;
    virtual void resizeMyArrays() = 0;
    virtual void refreshShortcuts(int playback, bool all) = 0;
    // The flag reads the other way round from its name: true opens the save
    // dialog, false saves under the loaded file name without asking.
    virtual void saveTheSequence(int playback, bool doNotAskMe) = 0;
    // The playback's sequence as it stands written to `file`, a copy kept
    // aside: the playback and its own file stay as they are. False when no
    // playback has that number (or no frame is built); raises the write's
    // errors.
    virtual bool saveSequenceCopy(int playback, const QString& file) = 0;
    // The file the playback's sequence came from (empty for none).
    virtual QString sequenceFileOf(int playback) = 0;
    // A show saved under a new name: every playback whose sequence lies in
    // the old show's folder `from` goes on with the copy of that file in
    // `to` (where the copy exists), so its saves, its button and the next
    // start belong to the new show. Without a frame there is none to move.
    virtual void moveSequencesToFolder(const QString& from, const QString& to) { (void)from, (void)to; }
    // A button renamed while it runs: its playback goes on from the renamed
    // file, under that file's name.
    virtual void setSequenceFileOf(int playback, const QString& file) { (void)playback, (void)file; }
    virtual void clearSequenceInChaser(int playback) = 0;
    virtual void hidePlayback(int playback) = 0;
    // Console mode.
    virtual void setFrameFrameless(bool frameless) = 0;
    // Playback slots, by slot 1..documentCount.
    virtual bool slotVisible(int slot) = 0;
    virtual int slotPlaybackNumber(int slot) = 0;
    virtual QString slotCaption(int slot) = 0;
    // How many playback windows are visible.
    virtual int returnNumberOfPlaybacksActive() = 0;
    // Saves every visible playback's sequence into the show's folder as
    // "<name> <playback number>" (an empty playback first records the live
    // output); the names saved, in the frame's order, become a multi's
    // members.
    virtual QStringList saveMultiSequences(const QString& autoPlay, const QString& name) = 0;
    virtual void loadSequenceInDoc(int playback, const QString& file) = 0;
    virtual void playLoadedSequence(int playback) = 0;
    // GO on a loaded playback: from the current output or not, in automatic
    // mode or not, reloading its file or not.
    virtual void playLoadedSequenceWith(int playback, bool fadeFromCurrent, bool autoMode, bool reload) = 0;
    // The playback's sequence gets exactly `steps` steps.
    virtual void setMaxStepsValue(int playback, int steps) = 0;
    // The playback's steps (all, or the current one) take the main panel's
    // fade and wait times.
    virtual void SendMefadeTimeFromMain(int playback, bool all) = 0;
    // The playback's step grid redrawn from its steps, when its window shows.
    virtual void updateDisplayData(int playback) = 0;
    // The value of channel beneath playback `me`: the current step's value
    // of the nearest other visible playback that took it (searched from the
    // last registered one down), with that playback's dimmer 0..100; false
    // when none took it.
    virtual bool valueBeneath(long channel, int me, int32_t& value, int& dimmer) = 0;
    // The five times of a playback's step (fade up, fade down, delay down,
    // delay up, follow); false when no playback carries the number.
    virtual bool fadeTimesOf(int playback, long step, float times[5]) = 0;
    // The record of where the scene clipboard came from; without a frame
    // the source is left as the caller had it.
    virtual void setClipboardSource(int playback, int step) = 0;
    virtual void clipboardSource(int& playback, int& step) = 0;
    // The submaster panel: its highest fader (fader count - 1; 0 without
    // the panel) and a fader set to percent, with its scroll handling.
    virtual int highestSubmasterFader() = 0;
    virtual void setSubmasterFader(int fader, double percent) = 0;
    // The group submaster page's MIDI: learned notes and controllers (true
    // when used), and the GO it is offered once more after the chain.
    virtual bool submastersRecieveMidiNote(const QString& note, const QString& channel,
                                           const QString& velocity) = 0;
    virtual void submastersRecieveMidiGO(const QString& note, const QString& channel,
                                         const QString& velocity) = 0;
    // ---- the registry and the master tick ----
    virtual void reDimAllPlaybackControls() = 0;
    // The number of playback slots (frmPlayBackManager.DocumentCount).
    virtual int documentCount() = 0;
    // The steps of playback p (0 without such a playback).
    virtual int getMaxSteps(int playback) = 0;
    virtual void setTickEnabled(bool on) = 0;
    // Without a frame nothing stops the tick, so it counts as running.
    virtual bool tickEnabled() = 0;
    // Runs `then` once, after every source of the next master tick has run;
    // false, and nothing kept, while the tick is stopped (or no frame is built).
    virtual bool afterNextTick(std::function<void()> then) = 0;
    virtual void setCaption(const QString& caption) = 0;
    // The tick's interval from [Main] "DMX Refresh Rate".
    virtual void setUpMasterTick() = 0;
    virtual void clkAddPlaybackControl(int forceNumber, bool fromMain, bool makeVisible,
                                       bool livePlayback) = 0;
    virtual void stopDMXOutput() = 0;
    // The priority of a playback (0 without such a playback).
    virtual int reportPlayBackPriority(int playback) = 0;
    virtual bool returnIfPlaybackIsBlind(int playback) = 0;
    // ---- the console's blackout ----
    // Every visible playback blacked out (true) or restored.
    virtual void blackOutPlaybacks(bool blackOut) = 0;
    // The group submaster page's blackout button takes the top bar's look.
    virtual void setPageBlackoutButton(int themeColour, const QString& caption) = 0;
    // ---- the masters ----
    // The submaster panel and the grand master window take the levels of a
    // step just reached (count channels, from channel 1).
    virtual void submasterValueMem(const int32_t* levels, long count) = 0;
    virtual void masterFaderValueMem(const int32_t* levels, long count) = 0;
    // The submaster panel gets a fader for a new playback.
    virtual void loadAnotherFader(int number, const QString& alias, const QString& text) = 0;
    // The grand master 0..100 of the group submaster page; full without one.
    virtual int grandMaster() = 0;
};

// The playback frame and masters absent: what the console answers before installAllSeams()
// and in tests that start below the windows.
class AbsentPlaybackFrame : public PlaybackFrame {
  public:
    bool getChaserFlag(long playback) override {
        (void)playback;
        return false;
    }
    void updatePlaybacksColorMixers(long playback) override { (void)playback; }
    void adjustPlayBackValuesInRealTime(long playback, long channel, long value) override {
        (void)playback;
        (void)channel;
        (void)value;
    }
    int thecurrentStep(int playback) override {
        (void)playback;
        return 0;
    }
    bool getRecordPlusLast(int playback) override {
        (void)playback;
        return false;
    }
    void sendEventToPlayback(int playback, const playback::clsEvent& event) override {
        (void)playback;
        (void)event;
    }
    long getChaserValueTotal(long channel, long playback, long firstStep) override {
        (void)channel;
        (void)playback;
        (void)firstStep;
        return 0;
    }
    int sendChaserValueFromPlayback(long channel, long step, long playback) override {
        (void)channel;
        (void)step;
        (void)playback;
        return 0;
    }
    void recieveChaserValueData(long channel, long step, int value, long playback, bool fromPreset) override {
        (void)channel;
        (void)step;
        (void)value;
        (void)playback;
        (void)fromPreset;
    }
    void setTickInterval(int ms) override { (void)ms; }
    int tickInterval() override { return 50; }
    void resizeMyArrays() override {}
    void refreshShortcuts(int playback, bool all) override {
        (void)playback;
        (void)all;
    }
    void saveTheSequence(int playback, bool doNotAskMe) override { (void)playback, (void)doNotAskMe; }
    void clearSequenceInChaser(int playback) override { (void)playback; }
    bool saveSequenceCopy(int playback, const QString& file) override {
        (void)playback, (void)file;
        return false;
    }
    QString sequenceFileOf(int playback) override {
        (void)playback;
        return QString();
    }
    void hidePlayback(int playback) override { (void)playback; }
    void setFrameFrameless(bool frameless) override { (void)frameless; }
    bool slotVisible(int slot) override {
        (void)slot;
        return false;
    }
    int slotPlaybackNumber(int slot) override {
        (void)slot;
        return 0;
    }
    QString slotCaption(int slot) override {
        (void)slot;
        return QString();
    }
    int returnNumberOfPlaybacksActive() override { return 0; }
    QStringList saveMultiSequences(const QString& autoPlay, const QString& name) override {
        (void)autoPlay, (void)name;
        return {};
    }
    void loadSequenceInDoc(int playback, const QString& file) override {
        (void)playback;
        (void)file;
    }
    void playLoadedSequence(int playback) override { (void)playback; }
    void playLoadedSequenceWith(int playback, bool fadeFromCurrent, bool autoMode, bool reload) override {
        (void)playback, (void)fadeFromCurrent, (void)autoMode, (void)reload;
    }
    void setMaxStepsValue(int playback, int steps) override { (void)playback, (void)steps; }
    void SendMefadeTimeFromMain(int playback, bool all) override { (void)playback, (void)all; }
    void updateDisplayData(int playback) override { (void)playback; }
    bool valueBeneath(long channel, int me, int32_t& value, int& dimmer) override {
        (void)channel, (void)me, (void)value, (void)dimmer;
        return false;
    }
    bool fadeTimesOf(int playback, long step, float times[5]) override {
        (void)playback, (void)step, (void)times;
        return false;
    }
    void setClipboardSource(int playback, int step) override { (void)playback, (void)step; }
    void clipboardSource(int& playback, int& step) override { (void)playback, (void)step; }
    int highestSubmasterFader() override { return 0; }
    void setSubmasterFader(int fader, double percent) override { (void)fader, (void)percent; }
    bool submastersRecieveMidiNote(const QString& note, const QString& channel,
                                   const QString& velocity) override {
        (void)note, (void)channel, (void)velocity;
        return false;
    }
    void submastersRecieveMidiGO(const QString& note, const QString& channel,
                                 const QString& velocity) override {
        (void)note, (void)channel, (void)velocity;
    }
    void reDimAllPlaybackControls() override {}
    int documentCount() override { return 0; }
    int getMaxSteps(int playback) override {
        (void)playback;
        return 0;
    }
    void setTickEnabled(bool on) override { (void)on; }
    bool tickEnabled() override { return true; }
    bool afterNextTick(std::function<void()> then) override {
        (void)then;
        return false;
    }
    void setCaption(const QString& caption) override { (void)caption; }
    void setUpMasterTick() override {}
    void clkAddPlaybackControl(int forceNumber, bool fromMain, bool makeVisible, bool livePlayback) override {
        (void)forceNumber;
        (void)fromMain;
        (void)makeVisible;
        (void)livePlayback;
    }
    void stopDMXOutput() override {}
    int reportPlayBackPriority(int playback) override {
        (void)playback;
        return 0;
    }
    bool returnIfPlaybackIsBlind(int playback) override {
        (void)playback;
        return false;
    }
    void blackOutPlaybacks(bool blackOut) override { (void)blackOut; }
    void setPageBlackoutButton(int themeColour, const QString& caption) override {
        (void)themeColour;
        (void)caption;
    }
    void submasterValueMem(const int32_t* levels, long count) override {
        (void)levels;
        (void)count;
    }
    void masterFaderValueMem(const int32_t* levels, long count) override {
        (void)levels;
        (void)count;
    }
    void loadAnotherFader(int number, const QString& alias, const QString& text) override {
        (void)number;
        (void)alias;
        (void)text;
    }
    int grandMaster() override { return 100; }
};

inline PlaybackFrame& playbackFrame() {
    return get<PlaybackFrame>();
}

} // namespace services
