#pragma once
// The live strobe: Strobe All and the strobe chase over the channels the
// show's strobe tables mark, with the snapshot that every stop puts back.
// Levels go straight into dmxValues; the lone (and, for Strobe All, the
// spotlight) marks keep the owning playbacks off the strobed channels.
//
// The window (frmStrobe) holds the faders and buttons; this class holds
// their values, the buttons' latched states and the chase timer, so the
// behaviour runs and is tested without a window.
#include "platform/Timer.h"

#include <QString>
#include <vector>

namespace effects {

class StrobeLogic {
  public:
    StrobeLogic();

    // Fader values: rate 1..100 %, intensity 0..255, chase speed 5..50
    // (tens of milliseconds per chase step).
    int rate = 1;
    int intensity = 0;
    int chaseSpeed = 50;

    // Buttons: 0 Chase, 1 Strobe All. Red while pressed or latched, as the
    // press and release rules leave it.
    bool latched[2] = {false, false};
    bool red[2] = {false, false};
    bool chaseWasLatched = false;
    // Chase mode buttons: exactly one is lit.
    bool intensityModeLit = false;
    bool rateModeLit = true;

    platform::Timer chaseTimer;

    // DMX level of channel c at the present rate (its own low..high range).
    long rateLevel(long c) const;
    // The chase's rate level: 2.55 x rate, whatever the channel's range.
    long chaseRateLevel() const;

    // function 0 chase, 1 Strobe All; value 1 on, 0 off. Every call first
    // keeps the pan and tilt levels in stepSnapshot.
    void strobeFunction(int function, int value);
    // One chase tick: the bookkeeping, then the write of the chase channel.
    void chaseTick();
    void getnextstrobef();

    // A fader moved: with Strobe All latched every strobe channel follows.
    void fadersChanged();
    // A click on either chase mode button swaps them and stores the pairing.
    void clickChaseMode();

    // Mouse button 1 left, 2 right.
    void pressButton(int index, int button);
    void releaseButton(int index, int button);

    void setChaseSpeed(int value);
    // The "Strobe" settings: faders and the mode buttons.
    void readSettings();
    void writeFaderSettings() const;

  private:
    bool eligible(long c) const;
    bool guarded(long c) const;
    // The selection is asked once per operation, not per channel.
    void takeSelection();
    std::vector<bool> selected_;
    bool anySelected_ = false;
};

// The one strobe of the console.
StrobeLogic& strobe();

} // namespace effects
