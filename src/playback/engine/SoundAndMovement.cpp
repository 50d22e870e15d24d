// A playback's sound-to-matrix effect and the joystick's moves of the pan and
// tilt channels it owns.
#include "playback/engine/PlaybackOps.h"

#include "core/libParsePath.h"
#include "core/services/BeatDetector.h"
#include "core/services/LedMatrix.h"

#include <algorithm>

namespace playback {

// The settings stay in soundToMatrix because stopActiveSoundToMatrix has to send the same name,
// mode and colours again to switch the effect off.
void PlaybackOps::startAudioMatrix(const QString& matrixName, int frontColor, int backColor, int mode) {
    soundToMatrix.matrixName = matrixName;
    soundToMatrix.mode = mode;
    soundToMatrix.frontColor = frontColor;
    soundToMatrix.backColor = backColor;
    soundToMatrix.isActive = true;
    services::ledMatrix().soundToMatrix(e.myPlaybackNumber, matrixName, mode, frontColor, backColor, true);
    services::beatDetector().startBeatForMatrix();
}

void PlaybackOps::recieveAudioData(const std::vector<float>& spectrum) {
    services::ledMatrix().soundToMatrixAudio(e.myPlaybackNumber, spectrum);
}

// Calls the matrix service only if an effect was active, so a second call sends nothing. The
// matrix name must still be set here, since it goes out with the closing false.
void PlaybackOps::stopActiveSoundToMatrix() {
    const bool wasActive = soundToMatrix.isActive;
    soundToMatrix.isActive = false;
    if (wasActive)
        services::ledMatrix().soundToMatrix(e.myPlaybackNumber, soundToMatrix.matrixName, soundToMatrix.mode,
                                            soundToMatrix.frontColor, soundToMatrix.backColor, false);
}

// Shifts steps 1 to the last stored one by the same amount, so the movement keeps its shape until
// a value meets 0 or 255. The clamp cannot be undone: 250 moved by 10 becomes 255, and moving back
// by 10 gives 245. With the timer stopped no step changes.
void PlaybackOps::movementMoveChannel(long channel, int increment) {
    if (e.timerRunning && channel >= 1 && channel <= e.channelCount()) {
        const long last = std::min<long>(e.maxSteps, e.stepCapacity());
        for (long i = 1; i <= last; ++i) {
            const int32_t v = std::clamp<int32_t>(e.chaserValue(channel, i) + increment, 0, 255);
            e.setChaserValue(channel, i, v);
            // The current step's level is set along with its value, so the two agree without
            // waiting for a step change.
            if (i == e.currentStep) e.setChannelLevel(channel, float(v));
        }
    }
    e.fadeUpTicks = 1000000;
    e.fadeDownTicks = 1000000;
    e.fadeUpCount = 0;
    e.fadeDownCount = 0;
    e.calculateStepFadeValues();
    if (!e.theSequenceFilename.isEmpty()) {
        e.alteredPlayback = true;
        e.livePlaybackName = libParsePath::parsePath(e.theSequenceFilename, 4);
    }
}

} // namespace playback
