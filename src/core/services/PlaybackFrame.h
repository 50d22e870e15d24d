#pragma once
// Services of the playback frame and masters: the frame window
// frmPlayBackManager and the playbacks it holds, the master tick, the
// grand master, the submaster panel and the group submaster page.
#include "core/Services.h"

#include <QString>
#include <cstdint>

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
