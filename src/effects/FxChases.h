#pragma once
// Channel effects on any named attribute of the selected fixtures, written
// into the steps of the current playback: the FX wave (a sine or cosine
// between a low and a high level, or on every colour-mixing channel for
// "RGB" and "CMY"), the FX chase (one step high in every period of N steps,
// N the selected fixtures, then shifted per fixture group) and the channel
// chase between two value range names or numbers. Also the attribute names
// all selected fixtures share and their shared value range names.
#include <QString>
#include <QStringList>

namespace effects::fx {

// The state these generators share with the shape tool: its step range, the
// sine or cosine choice of its presets, the last selection count and the
// step and fixture offsets it shows.
struct FxState {
    long stepStart = 1;
    long stepEnd = 20;
    bool panUsesSine = false;
    long selectedFixtureCount = 0;
    QString fxChannelName;
    long stepOffset = 1;
    long fixtureOffset = 1;
};
FxState& state();

// Fixtures in the fixture list's selection (row fixture - 1).
long countListSelectedFixtures();
// The first profile index 1..36 whose attribute is the trimmed name exactly.
int channelIndexForName(const QString& name, long fixture);
// The first DMX value of the named range (no case) of the named channel;
// ranges sit at the channel's profile index + 1.
int valueForRangeName(long fixture, const QString& rangeName, const QString& channelName);

void createFX(int sizeX, int sizeY, int mult, int mult1, const QString& channelName);
void createFxChase(int theMin, int theMax, const QString& channelName, int stepOffset, int fixtureOffset,
                   bool random);
// Values given either as a range name (enabled) or as a number (a slider set it).
struct ChaseValue {
    QString text;
    bool byName = true;
};
void createChannelChase(const QString& channelName, const ChaseValue& value1, const ChaseValue& value2);

// The attribute names every fixture of the stage selection has.
QStringList channelsForSelectedFixtures();
// The value range names of the channel that the listed fixtures share, lower case.
QStringList sharedValueNames(const QString& channelName);

} // namespace effects::fx
