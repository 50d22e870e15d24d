#include "programmer/SequenceSave.h"

#include "platform/Error.h"
#include "playback/engine/SequenceFile.h"

namespace programmer {

namespace {

int16_t flag(bool on) {
    return on ? int16_t(-1) : int16_t(0);
}

} // namespace

long savedNextStep(long nextStep, long stepCount) {
    return nextStep > stepCount ? 1 : nextStep;
}

QByteArray encodeSequenceSave(const SequenceSaveInput& in) {
    const long stepCount = long(in.steps.size());
    QByteArray out;
    out.reserve(int(zsq::recordSize * zsq::recordCount(stepCount, in.universes)));
    // One buffer for every value record: what a trailer sets (its fade-in
    // state, the universe total, the trigger text) stays in the step
    // records of the universes after it, as the playback expects.
    zsq::SequenceRecord r;
    r.fadeFlag = flag(in.useSequenceFadeTimes);
    r.motionFadeFlag = 0;
    r.setPlaybackText(in.defaultPlayback);
    for (long u = 0; u < in.universes; ++u) {
        for (long s = 1; s <= stepCount; ++s) {
            const SavedStep& step = in.steps[size_t(s - 1)];
            r.stepCount = int16_t(stepCount);
            for (long j = 1; j <= zsq::levelCount; ++j) {
                const long v = in.level ? in.level(u * zsq::levelCount + j, s) : 0;
                if (v < 0 || v > 255) platform::raise(platform::ErrOverflow);
                r.levelBytes[size_t(j - 1)] = uint8_t(v);
            }
            r.setSceneName(step.name);
            r.sceneTime = step.time;
            out += zsq::encode(r);
        }
        for (long j = 1; j <= zsq::levelCount; ++j) {
            const size_t c = size_t(u * zsq::levelCount + j);
            r.levelBytes[size_t(j - 1)] = c < in.inverted.size() && in.inverted[c] ? 255 : 0;
        }
        r.fadeFlag = flag(in.fadeIn);
        r.sceneTime = in.fadeFromCurrentUp;
        r.setPlaybackText(in.autoStart);
        r.universeTotal = int32_t(in.universes);
        out += zsq::encode(r);
    }
    for (const SavedStep& step : in.steps) {
        zsq::StepRecord t;
        t.fadeUpTime = step.fadeUp;
        t.fadeDownTime = step.fadeDown;
        t.delayUpTime = step.delayUp;
        t.delayDownTime = step.delayDown;
        t.followTime = step.follow;
        t.nextScene = int32_t(savedNextStep(step.nextStep, stepCount));
        // Where the playback's reader takes the flag from, so that a saved
        // GO step waits for GO when it plays.
        t.waitFlag = flag(step.waitForGo);
        t.setMarker();
        out += zsq::encode(t);
    }
    out += zsq::encode(r);
    return out;
}

} // namespace programmer
