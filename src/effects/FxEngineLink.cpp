/*
 * Copies the shape tool's settings into fx::state and back, so calling the first before a channel
 * effect and the second after it keeps the two in step.
 */
#include "effects/FxEngineLink.h"

#include "effects/FxChases.h"
#include "effects/ShapeGeneratorWin.h"

#include <cmath>

namespace effects {

void fxStateFromEngine() {
    const ShapeEngine& e = ShapeGeneratorWin::engine();
    fx::FxState& s = fx::state();
    s.stepStart = e.stepStart;
    s.stepEnd = e.stepEnd;
    s.panUsesSine = e.panUsesSine;
    s.selectedFixtureCount = e.selectedFixtureCount;
    s.fxChannelName = e.fxChannelName;
    // Rounds to whole steps, halves away from zero: 2.5 in the engine becomes 3 and goes back as
    // 3.
    s.stepOffset = std::lround(e.stepOffset);
    s.fixtureOffset = std::lround(e.fixtureOffset);
}

void fxStateToEngine() {
    ShapeEngine& e = ShapeGeneratorWin::engine();
    const fx::FxState& s = fx::state();
    e.stepEnd = s.stepEnd;
    e.selectedFixtureCount = s.selectedFixtureCount;
    e.stepOffset = double(s.stepOffset);
    e.fixtureOffset = double(s.fixtureOffset);
}

} // namespace effects
