#pragma once
// Services of the playback frame and masters: the frame window
// frmPlayBackManager and the playbacks it holds, the master tick, the
// grand master, the submaster panel and the group submaster page.
#include "core/Services.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace playback {
class clsEvent;
}

namespace services {

class PlaybackFrame {
  public:
    static constexpr const char* serviceName = "playback frame and masters";
    virtual ~PlaybackFrame() = default;

    // Whether a playback with that number exists and its step timer runs.
    virtual bool getChaserFlag(long playback) {
        (void)playback;
        absent(serviceName);
        return false;
    }
    virtual void updatePlaybacksColorMixers(long playback) {
        (void)playback;
        absent(serviceName);
    }
    virtual void adjustPlayBackValuesInRealTime(long playback, long channel, long value) {
        (void)playback;
        (void)channel;
        (void)value;
        absent(serviceName);
    }
    // The current step of the last playback carrying the number (0 without one).
    virtual int thecurrentStep(int playback) {
        (void)playback;
        absent(serviceName);
        return 0;
    }
    // Its record-and-add mode.
    virtual bool getRecordPlusLast(int playback) {
        (void)playback;
        absent(serviceName);
        return false;
    }
    // Hands a preset event to the first playback carrying the number.
    virtual void sendEventToPlayback(int playback, const playback::clsEvent& event) {
        (void)playback;
        (void)event;
        absent(serviceName);
    }
    // The step tables of a playback, by playback number.
    // Sum of channel's values in playback's steps from firstStep to its last.
    virtual long getChaserValueTotal(long channel, long playback, long firstStep) {
        (void)channel;
        (void)playback;
        (void)firstStep;
        absent(serviceName);
        return 0;
    }
    // channel's value (0..255) in step of playback.
    virtual int sendChaserValueFromPlayback(long channel, long step, long playback) {
        (void)channel;
        (void)step;
        (void)playback;
        absent(serviceName);
        return 0;
    }
    // Stores value in step of playback when the playback may write channel.
    virtual void recieveChaserValueData(long channel, long step, int value, long playback, bool fromPreset) {
        (void)channel;
        (void)step;
        (void)value;
        (void)playback;
        (void)fromPreset;
        absent(serviceName);
    }
    // The frame window and its registry, for the show core.
    // The master tick's interval, in ms.
    virtual void setTickInterval(int ms) {
        (void)ms;
        absent(serviceName);
    }
    virtual void resizeMyArrays() { absent(serviceName); }
    virtual void refreshShortcuts(int playback, bool all) {
        (void)playback;
        (void)all;
        absent(serviceName);
    }
    virtual void saveTheSequence(int playback) {
        (void)playback;
        absent(serviceName);
    }
    // The playback's sequence as it stands written to `file`, a copy kept
    // aside: the playback and its own file stay as they are. False when no
    // playback has that number; raises the write's errors.
    virtual bool saveSequenceCopy(int playback, const QString& file) {
        (void)playback;
        (void)file;
        absent(serviceName);
        return false;
    }
    // The file the playback's sequence came from (empty for none).
    virtual QString sequenceFileOf(int playback) {
        (void)playback;
        absent(serviceName);
        return QString();
    }
    virtual void clearSequenceInChaser(int playback) {
        (void)playback;
        absent(serviceName);
    }
    virtual void hidePlayback(int playback) {
        (void)playback;
        absent(serviceName);
    }
    // Console mode.
    virtual void setFrameFrameless(bool frameless) {
        (void)frameless;
        absent(serviceName);
    }
    // Playback slots, by slot 1..documentCount.
    virtual bool slotVisible(int slot) {
        (void)slot;
        absent(serviceName);
        return false;
    }
    virtual int slotPlaybackNumber(int slot) {
        (void)slot;
        absent(serviceName);
        return 0;
    }
    virtual QString slotCaption(int slot) {
        (void)slot;
        absent(serviceName);
        return QString();
    }
    // How many playback windows are visible.
    virtual int returnNumberOfPlaybacksActive() {
        absent(serviceName);
        return 0;
    }
    // Saves every visible playback's sequence into the show's folder as
    // "<name> <playback number>" (an empty playback first records the live
    // output); the names saved, in the frame's order, become a multi's
    // members.
    virtual QStringList saveMultiSequences(const QString& autoPlay, const QString& name) {
        (void)autoPlay, (void)name;
        absent(serviceName);
        return {};
    }
    virtual void loadSequenceInDoc(int playback, const QString& file) {
        (void)playback;
        (void)file;
        absent(serviceName);
    }
    virtual void playLoadedSequence(int playback) { (void)playback; }
    // GO on a loaded playback: from the current output or not, in automatic
    // mode or not, reloading its file or not.
    virtual void playLoadedSequenceWith(int playback, bool fadeFromCurrent, bool autoMode, bool reload) {
        (void)playback, (void)fadeFromCurrent, (void)autoMode, (void)reload;
        absent(serviceName);
    }
    // The playback's sequence gets exactly `steps` steps.
    virtual void setMaxStepsValue(int playback, int steps) {
        (void)playback, (void)steps;
        absent(serviceName);
    }
    // The playback's steps (all, or the current one) take the main panel's
    // fade and wait times.
    virtual void SendMefadeTimeFromMain(int playback, bool all) {
        (void)playback, (void)all;
        absent(serviceName);
    }
    // The value of channel beneath playback `me`: the current step's value
    // of the nearest other visible playback that took it (searched from the
    // last registered one down), with that playback's dimmer 0..100; false
    // when none took it.
    virtual bool valueBeneath(long channel, int me, int32_t& value, int& dimmer) {
        (void)channel, (void)me, (void)value, (void)dimmer;
        absent(serviceName);
        return false;
    }
    // The five times of a playback's step (fade up, fade down, delay down,
    // delay up, follow); false when no playback carries the number.
    virtual bool fadeTimesOf(int playback, long step, float times[5]) {
        (void)playback, (void)step, (void)times;
        absent(serviceName);
        return false;
    }
    // The record of where the scene clipboard came from; without a frame
    // the source is left as the caller had it.
    virtual void setClipboardSource(int playback, int step) {
        (void)playback, (void)step;
        absent(serviceName);
    }
    virtual void clipboardSource(int& playback, int& step) {
        (void)playback, (void)step;
        absent(serviceName);
    }
    // The submaster panel: its highest fader (fader count - 1; 0 without
    // the panel) and a fader set to percent, with its scroll handling.
    virtual int highestSubmasterFader() {
        absent(serviceName);
        return 0;
    }
    virtual void setSubmasterFader(int fader, double percent) {
        (void)fader, (void)percent;
        absent(serviceName);
    }
    // The group submaster page's MIDI: learned notes and controllers (true
    // when used), and the GO it is offered once more after the chain.
    virtual bool submastersRecieveMidiNote(const QString& note, const QString& channel,
                                           const QString& velocity) {
        (void)note, (void)channel, (void)velocity;
        absent(serviceName);
        return false;
    }
    virtual void submastersRecieveMidiGO(const QString& note, const QString& channel,
                                         const QString& velocity) {
        (void)note, (void)channel, (void)velocity;
        absent(serviceName);
    }
    // ---- the registry and the master tick ----
    virtual void reDimAllPlaybackControls() { absent(serviceName); }
    // The number of playback slots (frmPlayBackManager.DocumentCount).
    virtual int documentCount() {
        absent(serviceName);
        return 0;
    }
    // The steps of playback p (0 without such a playback).
    virtual int getMaxSteps(int playback) {
        (void)playback;
        absent(serviceName);
        return 0;
    }
    virtual void setTickEnabled(bool on) {
        (void)on;
        absent(serviceName);
    }
    // Without a frame nothing stops the tick, so it counts as running.
    virtual bool tickEnabled() {
        absent(serviceName);
        return true;
    }
    virtual void setCaption(const QString& caption) {
        (void)caption;
        absent(serviceName);
    }
    // The tick's interval from [Main] "DMX Refresh Rate".
    virtual void setUpMasterTick() { absent(serviceName); }
    virtual void clkAddPlaybackControl(int forceNumber, bool fromMain, bool makeVisible, bool livePlayback) {
        (void)forceNumber;
        (void)fromMain;
        (void)makeVisible;
        (void)livePlayback;
        absent(serviceName);
    }
    virtual void stopDMXOutput() { absent(serviceName); }
    // The priority of a playback (0 without such a playback).
    virtual int reportPlayBackPriority(int playback) {
        (void)playback;
        absent(serviceName);
        return 0;
    }
    virtual bool returnIfPlaybackIsBlind(int playback) {
        (void)playback;
        absent(serviceName);
        return false;
    }
    // ---- the console's blackout ----
    // Every visible playback blacked out (true) or restored.
    virtual void blackOutPlaybacks(bool blackOut) {
        (void)blackOut;
        absent(serviceName);
    }
    // The group submaster page's blackout button takes the top bar's look.
    virtual void setPageBlackoutButton(int themeColour, const QString& caption) {
        (void)themeColour;
        (void)caption;
        absent(serviceName);
    }
    // ---- the masters ----
    // The submaster panel and the grand master window take the levels of a
    // step just reached (count channels, from channel 1).
    virtual void submasterValueMem(const int32_t* levels, long count) {
        (void)levels;
        (void)count;
        absent(serviceName);
    }
    virtual void masterFaderValueMem(const int32_t* levels, long count) {
        (void)levels;
        (void)count;
        absent(serviceName);
    }
    // The submaster panel gets a fader for a new playback.
    virtual void loadAnotherFader(int number, const QString& alias, const QString& text) {
        (void)number;
        (void)alias;
        (void)text;
        absent(serviceName);
    }
    // The grand master 0..100 of the group submaster page; full without one.
    virtual int grandMaster() {
        absent(serviceName);
        return 100;
    }
};

inline PlaybackFrame& playbackFrame() {
    return get<PlaybackFrame>();
}

} // namespace services
