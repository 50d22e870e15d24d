#pragma once
// Services of the playback frame and masters: the frame window
// frmPlayBackManager and the playbacks it holds.
#include "core/Services.h"

#include <QString>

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
    // The frame window and its registry, for the show core.
    // The master tick's interval, in ms.
    virtual void setTickInterval(int ms) {
        (void)ms;
        absent(serviceName);
    }
    virtual void resizeMyArrays() { absent(serviceName); }
    virtual void clkAddPlaybackControl(int number, bool fromConsole, bool visible, bool live) {
        (void)number;
        (void)fromConsole;
        (void)visible;
        (void)live;
        absent(serviceName);
    }
    virtual void refreshShortcuts(int playback, bool all) {
        (void)playback;
        (void)all;
        absent(serviceName);
    }
    virtual void saveTheSequence(int playback) {
        (void)playback;
        absent(serviceName);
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
    // Playback slots, by slot 1..slotCount.
    virtual int slotCount() {
        absent(serviceName);
        return 0;
    }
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
    virtual void loadSequenceInDoc(int playback, const QString& file) {
        (void)playback;
        (void)file;
        absent(serviceName);
    }
    virtual void playLoadedSequence(int playback) {
        (void)playback;
        absent(serviceName);
    }
};

inline PlaybackFrame& playbackFrame() {
    return get<PlaybackFrame>();
}

} // namespace services
