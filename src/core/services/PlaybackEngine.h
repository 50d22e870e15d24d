#pragma once
// Services of the playback engine: channel priorities and the event engine
// of the playbacks.
#include "core/Services.h"

namespace services {

class AbsentPlaybackEngine;

class PlaybackEngine {
  public:
    using Absent = AbsentPlaybackEngine;
    static constexpr const char* serviceName = "playback engine";
    virtual ~PlaybackEngine() = default;

    // Whether currentPlayback's priority lets it write channel (true while
    // no engine decides).
    virtual bool checkPriorities(long channel, bool dontSwitchPlaybacks) = 0;
    // clsEventEngine.callEvent(eventName, playback, argument).
    virtual void callEvent(const QString& eventName, const QString& playback, const QString& argument) = 0;
    // The step event window, when shown, shows the current playback's events again.
};

// The playback engine absent: what the console answers before installAllSeams()
// and in tests that start below the windows.
class AbsentPlaybackEngine : public PlaybackEngine {
  public:
    bool checkPriorities(long channel, bool dontSwitchPlaybacks) override {
        (void)channel;
        (void)dontSwitchPlaybacks;
        return true;
    }
    void callEvent(const QString& eventName, const QString& playback, const QString& argument) override {
        (void)eventName;
        (void)playback;
        (void)argument;
    }
};

inline PlaybackEngine& playbackEngine() {
    return get<PlaybackEngine>();
}

} // namespace services
