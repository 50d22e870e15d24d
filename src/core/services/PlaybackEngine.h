#pragma once
// Services of the playback engine: channel priorities and the event engine
// of the playbacks.
#include "core/Services.h"

namespace services {

class PlaybackEngine {
  public:
    static constexpr const char* serviceName = "playback engine";
    virtual ~PlaybackEngine() = default;

    // Whether currentPlayback's priority lets it write channel (true while
    // no engine decides).
    virtual bool checkPriorities(long channel, bool dontSwitchPlaybacks) {
        (void)channel;
        (void)dontSwitchPlaybacks;
        absent(serviceName);
        return true;
    }
    // clsEventEngine.callEvent(eventName, playback, argument).
    virtual void callEvent(const QString& eventName, const QString& playback, const QString& argument) {
        (void)eventName;
        (void)playback;
        (void)argument;
        absent(serviceName);
    }
    // The step event window, when shown, shows the current playback's events again.
    virtual void refreshStepEventWindow() { absent(serviceName); }
};

inline PlaybackEngine& playbackEngine() {
    return get<PlaybackEngine>();
}

} // namespace services
