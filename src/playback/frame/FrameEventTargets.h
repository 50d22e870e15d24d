#pragma once
// The frame's side of step commands and DMX-input actions: the targets the
// executors act on, and the executor each playback window keeps.
#include "playback/engine/clsEventEngine.h"

class frmPlayBackControl;

namespace playback {

// The executor of a playback window, created on first use and released with it.
clsEventEngine& eventEngineOf(frmPlayBackControl& playback);

// Points the executors at the frame and the DMX input window's actions at
// its executor (from frmPlayBackManager::installSeams).
void installEventTargets();

} // namespace playback
