#pragma once
// Fog and haze: one output level for every fog channel and one fan level for
// every fan channel of the rig, held by hand or in timed bursts. A press
// writes the levels straight into dmxValues and marks the channels lone, so
// the owning playback leaves them alone until the release sets them to 0.
//
// Timed fog measures its pauses and bursts on the monotonic clock, so a
// change of the time of day (or midnight) neither starts nor ends a burst.
#include "platform/Arr.h"
#include "platform/Timer.h"

#include <QtGlobal>

namespace effects {

class FogLogic {
  public:
    FogLogic();

    // Output and fan 0..255; duration 0..50 s; pause between bursts 1..2400 s.
    int fogValue = 1;
    int fanValue = 1;
    long myDuration = 1;
    long myFrequency = 1;

    bool timedOn = false;
    bool isFogging = false;
    // The manual button's look: 0 at design (yellow), 1 red, 2 orange.
    int fogButtonState = 0;
    // The progress bar: seconds left to the next burst or to the burst's end.
    long progressMax = 1;
    long progressValue = 0;

    platform::Timer fogTimer;

    // Per channel, the level a release writes back (always 0).
    platform::Arr<qint32> fogHoldLevels;
    void redimFoggers(long channels);

    void hitFog();
    void releaseFog();
    // The manual button (and the Insert key).
    void pressFog();
    void releaseFogButton();

    void enableTimedFog(bool on);
    void tick();
    // The pause slider moved: a burst with timed fog on is due at once.
    void frequencyChanged();

    void readSettings();
    void writeSettings() const;

  private:
    qint64 nextDue_ = 0;
    qint64 burstEnd_ = 0;
};

FogLogic& fog();

} // namespace effects
