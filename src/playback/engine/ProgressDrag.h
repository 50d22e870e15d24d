#pragma once
// The operator drags a fade's progress slider: the fading channels jump to
// the point of the fade the slider shows.
#include "playback/engine/PlaybackEngine.h"

namespace playback {

// up: the rising channels of the current step (else the falling ones), that
// this playback owns, that fade and whose value differs between the current
// and the next step, take the level ticks into the fade; the fade's counter
// becomes ticks. False (and the counter is kept) when no channel moved.
bool moveFadeToProgress(PlaybackEngine& e, bool up, int ticks);

} // namespace playback
