#pragma once
// The colour-chase builder: an ordered list of colours becomes one level per
// step on the red, green, blue, white and amber channels (and the numbered
// segments) of every selected colour fixture, or the inverted levels on a
// CMY fixture, in the steps of the current playback; groups of fixtures are
// then phase-shifted against each other and the playback starts.
#include <QString>
#include <QtGlobal>
#include <vector>

namespace effects::rgb {

// The per-colour tables of one build, indexed 1..size-1 (entry 0 unused).
struct ColourTables {
    std::vector<qint16> red, green, blue, white, amber;
};

// Entries 1..C from the colours, then the list repeated. The tables hold
// max(2N, C) + 11 entries, so every colour of a long list and the farthest
// segment of a fixture (which reads up to 11 steps ahead) are in them.
ColourTables makeTables(const std::vector<qint32>& colours, long steps);

// The offsets the editor shows, read by the phase shift.
struct ShiftSettings {
    long steps = 0;
    long phaseOffset = 0;
    long fixtureOffset = 0;
};

// Builds the chase into `playback` (the current playback) and starts it.
void buildColorChase(int playback, const std::vector<qint32>& colours, const ShiftSettings& shift);

// The fixture's empty channels at the step take their live levels.
void FillInData(long fixture, long step);

// Rotates the named attribute's chase per group of selected fixtures.
void rgbShiftShape(const QString& name, const ShiftSettings& shift);

} // namespace effects::rgb
