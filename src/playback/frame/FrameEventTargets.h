#pragma once
// The frame's side of step commands and DMX-input actions (the targets the
// executors act on, and the executor each playback window keeps), and its
// routes into the steps of a playback.
#include "playback/engine/clsEventEngine.h"

#include <QString>
#include <cstdint>
#include <vector>

class frmPlayBackControl;

namespace playback {

// The executor of a playback window, created on first use and released with it.
clsEventEngine& eventEngineOf(frmPlayBackControl& playback);

// Points the executors at the frame and the DMX input window's actions at
// its executor (from frmPlayBackManager::installSeams).
void installEventTargets();

// The live edit of a playback's steps by number (the frame's service answers
// with it; the step values go through frame::routes()).
namespace steproutes {
void adjustPlayBackValuesInRealTime(long playback, long channel, long value);
} // namespace steproutes

// A live or altered playback as the windows that offer them list it.
struct clsLivePlayback {
    int32_t myPlaybackNumber = 0;
    QString myPlaybackName;
};
// Every visible playback that presets built (live) or that a live edit
// changed (altered), in registry order; a new list on every call.
std::vector<clsLivePlayback> returnLivePlaybacks();

} // namespace playback
