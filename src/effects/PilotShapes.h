#pragma once
// The spread of the random movement chases across a rig: a cyclic step
// shift of each fixture's pan/tilt pattern that grows from one group of
// fixtures to the next, and a rotation about the middle of the range by an
// angle that grows with the fixture number. Both work on the current
// playback's steps with the shape-spread settings of the show state.
#include "effects/ChaseAccess.h"

namespace effects {

// byPassSelected limits the shift to the stage-selected fixtures.
void dmxPilotShapeShift(ChaseAccess& chase, bool byPassSelected);
// Pilot fixtures are those whose pan channel takes part in the random
// movement; one without a tilt channel is left out.
void rotatePilotShape(ChaseAccess& chase);

} // namespace effects
