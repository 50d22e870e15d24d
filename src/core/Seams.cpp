#include "core/Seams.h"

namespace seams {

Frame& frame() {
    static Frame f;
    return f;
}

FrameSteps& frameSteps() {
    static FrameSteps f;
    return f;
}

StagePlot& stagePlot() {
    static StagePlot s;
    return s;
}

StagePlotCalls& stagePlotCalls() {
    static StagePlotCalls s;
    return s;
}

PlaybackOut& playbackOut() {
    static PlaybackOut p;
    return p;
}

FrameOps& frameOps() {
    static FrameOps f;
    return f;
}

PatchCalls& patchCalls() {
    static PatchCalls p;
    return p;
}

} // namespace seams
