#pragma once
// Services of the playback frame and masters: the frame window
// frmPlayBackManager and the playbacks it holds.
#include "core/Services.h"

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
};

inline PlaybackFrame& playbackFrame() {
    return get<PlaybackFrame>();
}

} // namespace services
