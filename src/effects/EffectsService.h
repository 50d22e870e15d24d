#pragma once
// The effect generators as the other subsystems reach them.
#include "core/services/EffectGenerators.h"

namespace effects {
services::EffectGenerators& service();
} // namespace effects
