/*
 * Holds the single MidiReceivers object, created on first call and shared by reference.
 */
#include "core/MidiService.h"

namespace seams {
MidiReceivers& midiReceivers() {
    static MidiReceivers r;
    return r;
}
} // namespace seams
