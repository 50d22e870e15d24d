#pragma once
// The console's key codes and shift mask of a Qt key event, for the patch windows.
#include "platform/InputCodes.h"

namespace patchkeys {
using platform::keyCodeOf;
using platform::shiftOf;
} // namespace patchkeys
