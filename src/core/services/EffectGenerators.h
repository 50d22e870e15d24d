#pragma once
// Services of the effect generators (fog controller, shape generator, strobe).
#include "core/Services.h"

namespace services {

class EffectGenerators {
  public:
    static constexpr const char* serviceName = "effect generators";
    virtual ~EffectGenerators() = default;

    // The fog controller's tables follow the show's channel count.
    virtual void redimFoggers(long channels) {
        (void)channels;
        absent(serviceName);
    }
};

inline EffectGenerators& effectGenerators() {
    return get<EffectGenerators>();
}

} // namespace services
