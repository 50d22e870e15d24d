#pragma once
// The master and submaster memories take a step's levels in one copy.
#include "platform/Arr.h"
#include "platform/Error.h"

#include <algorithm>
#include <cstdint>

namespace playback {

// levels[0..count-1] into channels 1..count of a memory starting at 1, as
// int16 values; a channel beyond the memory is a subscript error once those
// before it are stored, as one store after another would leave them.
inline void copyAsInt16(const int32_t* levels, long count, platform::Arr<int32_t>& memory) {
    const long top = std::min(count, memory.ubound());
    if (top >= 1) {
        int32_t* into = memory.ptr(1);
        for (long c = 0; c < top; ++c)
            into[c] = int16_t(levels[c]);
    }
    if (count > std::max(top, 0L)) platform::raise(platform::ErrSubscript);
}

} // namespace playback
