#pragma once
// The console's channel-role analysis of patched fixtures and their layout on
// the stage plot.
//
// A loaded show knows its fixtures only by name: the patch writes a fixture's
// name on its start channel (channelFixtureName) and its light-class name on
// every channel it uses (channelFixtureType). The analysis turns that back
// into start channels and light classes, and then reads the attribute names
// in channelProperty to find each fixture's pan, tilt, shutter and rotating
// gobo channels, whether it mixes colour, which channels the playback dimmer
// scales (channelFadeOut) and which channels are sync targets. Every other
// part of the console reads these tables instead of the names.
//
// Names compare exactly and case-sensitively; the pan and tilt search takes
// the names as stored, every other search trims them first.

#include <memory>

namespace programmer {

class PatchNames;

// While one lives, the look-ups of fixtures by name (findlightclass and the
// layout's pictures) read the channel and light-class names once instead of
// scanning every channel for each fixture. The names must not change while
// it lives; an inner one uses the outer one's reading.
class PatchNameIndex {
  public:
    PatchNameIndex();
    ~PatchNameIndex();
    PatchNameIndex(const PatchNameIndex&) = delete;
    PatchNameIndex& operator=(const PatchNameIndex&) = delete;

  private:
    std::unique_ptr<PatchNames> own_;
};

// fixtureStartChannel(f) := the last channel whose trimmed channelFixtureName
// equals the trimmed name of f's stage-plot icon (a blank icon name matches
// nothing); fixtureLightClass(f) := the last light class 1..lightClassCount
// named like that channel's channelFixtureType. A fixture left without a light
// class gets class 1 and the message "Show File May Be Corrupt! Fixture:"
// (only while some light class exists). Traps nothing.
void findlightclass(int f);

// fixtureIsColorMixer(f): whether any of f's channels is red, green, blue,
// cyan, magenta or yellow. A fixture without channels keeps its flag. Traps
// nothing.
void findifcolormixer(int f);

// fixtureShutterChannel and fixtureGoboRotationChannel of f, and the
// channelFadeOut flags of f's channels: the dimmer (or intensity) channel is
// scaled; a fixture whose light class has no dimmer has its red, green, blue,
// white and amber channels scaled instead. Traps nothing.
void findIfBeamHasShutter(int f);

// Whether f's light class has a dimmer channel. Reports its own errors
// ("Error Finding Dimmer Channel: ") and then answers false.
bool fixtureHasDimmer(int f);

// fixturePanChannel, fixturePanFineChannel, fixtureTiltChannel and
// fixtureTiltFineChannel of f (0 when absent). Reports its own errors
// ("Error in FindPanAndTilt:"); what it wrote before stays.
void findPanandTilt(int f);

// channelIsSyncTarget(t) for every t some channel is synced to: set by the
// highest-numbered channel naming t. Partners outside 1..numberOfChannels are
// ignored. Traps nothing.
void findSyncChannels();

// Builds the stage-plot icons of fixtures start .. start + fixturesLaidOut - 1
// (creating missing ones). With doNotFind the icons are only shown; otherwise
// each is named, coloured, given a provisional place (matrix pixels stay
// hidden), analysed with the four operations above, given its light class's
// picture, and at the end every matrix pixel's icon goes into pixel mode. The
// stage plot is not redrawn meanwhile. An error before the first fixture's
// analysis is done ends the layout with "Fixture Layout:"; after that, a
// failing step is passed over and the layout goes on.
void fixture_layout(int start, bool doNotFind);

// The layout the show core asks for: the layout above, then the icons at
// their stored places.
void fixtureLayout(int first);
// The roles of fixtures first..last: pan and tilt, shutter, colour mixing,
// light class.
void deriveFixtureRoles(int first, int last);

} // namespace programmer
