#pragma once
// What the console's panel shows of a playback's current step.
#include "core/services/Programmer.h"

#include <QString>

namespace playback {

class PlaybackEngine;

// tempo: the playback's tempo label; selectedGridRow: the step selected in
// its cue-list grid (0 for none).
services::PlaybackPanel panelOf(const PlaybackEngine& e, const QString& tempo, int selectedGridRow);

} // namespace playback
