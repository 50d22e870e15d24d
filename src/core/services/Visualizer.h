#pragma once
// Services of the 3D visualizer.
#include "core/Services.h"

namespace services {

class AbsentVisualizer;

class Visualizer {
  public:
    using Absent = AbsentVisualizer;
    static constexpr const char* serviceName = "3D visualizer";
    virtual ~Visualizer() = default;

    // yarvexVisualizerForm.updateSelectedFixture.
    virtual void visualizerSelectFixture(long fixture) = 0;
};

// The 3D visualizer absent: what the console answers before installAllSeams()
// and in tests that start below the windows.
class AbsentVisualizer : public Visualizer {
  public:
    void visualizerSelectFixture(long fixture) override { (void)fixture; }
};

inline Visualizer& visualizer() {
    return get<Visualizer>();
}

} // namespace services
