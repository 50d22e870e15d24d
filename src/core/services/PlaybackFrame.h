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
};

inline PlaybackFrame& playbackFrame() {
    return get<PlaybackFrame>();
}

} // namespace services
