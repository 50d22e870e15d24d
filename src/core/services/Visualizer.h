#pragma once
// Services of the 3D visualizer.
#include "core/Services.h"

namespace services {

class Visualizer {
  public:
    static constexpr const char* serviceName = "3D visualizer";
    virtual ~Visualizer() = default;

    // yarvexVisualizerForm.updateSelectedFixture.
    virtual void visualizerSelectFixture(long fixture) {
        (void)fixture;
        absent(serviceName);
    }
};

inline Visualizer& visualizer() {
    return get<Visualizer>();
}

} // namespace services
