/*
 * Holds the seam tables, each a static built on first call.
 */
#include "core/Seams.h"

namespace seams {

Frame& frame() {
    static Frame f;
    return f;
}

PlaybackOut& playbackOut() {
    static PlaybackOut p;
    return p;
}

FrameOps& frameOps() {
    static FrameOps f;
    return f;
}

} // namespace seams
