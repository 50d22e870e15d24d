#pragma once
// The effect generators' service, as the rest of the console reaches them.
#include "core/services/EffectGenerators.h"

namespace effects {

services::EffectGenerators& service();

} // namespace effects
