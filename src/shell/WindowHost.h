#pragma once
// The host the show state, the codecs and the engine prompt through: the
// console's Qt dialogs.
#include "core/Host.h"

namespace shell {
services::Host& windowHost();
} // namespace shell
