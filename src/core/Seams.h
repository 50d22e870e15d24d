#pragma once
// Calls from lower areas into windows that sit above them or are not built
// yet. Each seam does nothing until the area that implements it installs
// itself (installSeams() of that area, called by main() and the test support).
// Keep one block per area that implements the seams.
#include <QString>
#include <functional>

namespace seams {

// Playback frame and registry.
struct Frame {
    std::function<void()> reDimAllPlaybackControls;
    std::function<int()> slotCount;          // number of playback slots
    std::function<int(int)> getMaxSteps;     // steps of playback p
    std::function<void(bool)> setTickEnabled;
    std::function<bool()> tickEnabled;
    std::function<void(const QString&)> setCaption;
};
Frame& frame();

// Effect generators.
struct Effects {
    std::function<void(long)> redimFoggers;
};
Effects& effects();

} // namespace seams
