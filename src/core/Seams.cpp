#include "core/Seams.h"

namespace seams {

Frame& frame() {
    static Frame f;
    return f;
}

Effects& effects() {
    static Effects e;
    return e;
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

Engine& engine() {
    static Engine e;
    return e;
}

Shell& shell() {
    static Shell s;
    return s;
}

DmxIo& dmxio() {
    static DmxIo d;
    return d;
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
