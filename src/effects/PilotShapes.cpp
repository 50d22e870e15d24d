/*
 * Spreads a pan/tilt pattern already in the chase over the fixtures by rewriting its steps in
 * place. Both functions read a fixture's steps into buffers before writing them, since source and
 * destination are the same steps. The settings and the fixture tables come from the shared ZLC1
 * globals, while step levels pass through the ChaseAccess given by the caller.
 */
#include "effects/PilotShapes.h"

#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"

#include <vector>

namespace effects {

void dmxPilotShapeShift(ChaseAccess& chase, bool byPassSelected) {
    using namespace ZLC1;
    const long S = chase.maxSteps();
    const int fixtures = std::max<int>(0, numberOfFixtures);
    std::vector<char> marked(size_t(fixtures) + 1, 0);
    std::vector<std::vector<int>> panBuf(size_t(fixtures) + 1), tiltBuf(size_t(fixtures) + 1);
    for (int f = 1; f <= fixtures; ++f) {
        if (fixturePanChannel(f) == 0) continue;
        if (byPassSelected && !chase.stageSelected(f)) continue;
        marked[size_t(f)] = 1;
        panBuf[size_t(f)].assign(size_t(std::max<long>(0, S)) + 1, 0);
        tiltBuf[size_t(f)].assign(size_t(std::max<long>(0, S)) + 1, 0);
        for (long s = 1; s <= S; ++s) {
            panBuf[size_t(f)][size_t(s)] = chase.value(fixturePanChannel(f), s);
            if (fixtureTiltChannel(f) > 0)
                tiltBuf[size_t(f)][size_t(s)] = chase.value(fixtureTiltChannel(f), s);
        }
    }
    // With no offset the steps stay untouched, even though the shift below starts at 1.
    if (pilotOffset == 0) return;
    // The first group is already moved by one step. Because group starts at 1 and is raised before
    // the test, a pilotGroupSize of 2 advances the shift after every second marked fixture.
    long shift = 1, group = 1;
    for (int f = 1; f <= fixtures; ++f) {
        if (!marked[size_t(f)]) continue;
        if (shift > S) shift = 1;
        ++group;
        for (long k = 1; k <= S; ++k) {
            const long i = k + shift;
            // Steps past the end wrap to the beginning: with S = 10 and shift = 3, step 9 takes
            // its level from step 2.
            const long source = i <= S ? i : i - S;
            if (source < 1 || source > S) continue;
            if (pilotRate == 1 || pilotRate == 3)
                chase.write(fixturePanChannel(f), k, panBuf[size_t(f)][size_t(source)]);
            if ((pilotRate == 2 || pilotRate == 3) && fixtureTiltChannel(f) > 0)
                chase.write(fixtureTiltChannel(f), k, tiltBuf[size_t(f)][size_t(source)]);
        }
        if (group > pilotGroupSize) {
            shift = shift < S ? shift + pilotOffset : pilotOffset - S + shift;
            group = 1;
        }
    }
}

void rotatePilotShape(ChaseAccess& chase) {
    using namespace ZLC1;
    try {
        const long S = chase.maxSteps();
        long counter = 0;
        float panAngle = 0, tiltAngle = 0;
        for (int f = 1; f <= numberOfFixtures; ++f) {
            const long panCh = fixturePanChannel(f), tiltCh = fixtureTiltChannel(f);
            if (panCh == 0 || !dmxPilotEnabled(panCh) || tiltCh == 0) continue;
            // The first group keeps angle 0. Later groups take theirs from the number of the
            // fixture that opens the group: with groups of 2 and a phase of 45, fixtures 1 and 2
            // stay put, and fixture 3 gets 135 degrees in radians, which fixture 4 shares.
            if (counter == pilotGroupSize) {
                panAngle = float(pilotPanPhase) / 180.0f * 3.14159f * float(f);
                tiltAngle = float(pilotTiltPhase) / 180.0f * 3.14159f * float(f);
                counter = 0;
            }
            ++counter;
            // Nothing is written until all steps are turned, so an exception while turning leaves
            // this fixture's pattern whole.
            std::vector<int> newPan(size_t(std::max<long>(0, S)) + 1), newTilt = newPan;
            for (long s = 1; s <= S; ++s) {
                const auto p = int16_t(chase.value(panCh, s));
                const auto t = int16_t(chase.value(tiltCh, s));
                newPan[size_t(s)] = miscGlobalFunctions::rotateX(p, t, 128, panAngle);
                newTilt[size_t(s)] = miscGlobalFunctions::rotateY(p, t, 128, tiltAngle);
            }
            for (long s = 1; s <= S; ++s) {
                // Turning a corner of the square about 128 can carry it outside the DMX range.
                chase.write(panCh, s, std::clamp(newPan[size_t(s)], 0, 255));
                chase.write(tiltCh, s, std::clamp(newTilt[size_t(s)], 0, 255));
            }
        }
    } catch (const std::exception&) {
        // A failed rotation keeps the fixtures already turned.
    }
}

} // namespace effects
