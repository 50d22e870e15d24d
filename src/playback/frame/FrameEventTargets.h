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

// The routes by playback number into the steps of a playback that effect
// generators and live editors use (the frame's service answers with them).
namespace steproutes {
void recieveChaserValueData(long channel, long step, int value, long playback, bool fromPreset);
int sendChaserValueFromPlayback(long channel, long step, long playback);
long getChaserValueTotal(long channel, long playback, long firstStep);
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
