#pragma once
// The shape generators' access to the running console: the current
// playback's steps through the frame's routes, the stage plot's and the
// fixture list's selections, the priority rule of the playback engine.
#include "effects/ChaseAccess.h"
#include "effects/MovementMacro.h"

namespace effects {

class FrameChase final : public ChaseAccess {
  public:
    int maxSteps() override;
    void setMaxSteps(int steps) override;
    bool chasing() override;
    int value(long channel, long step) override;
    void write(long channel, long step, int value) override;
    long total(long channel, long fromStep) override;
    bool mayWrite(long channel) override;
    bool stageSelected(int fixture) override;
    bool listSelected(int fixture) override;
    void fillInOthers(int fixture) override;
    void centreOf(int fixture, int& pan, int& tilt) override;
    void dedicate(const QString& type, int steps) override;
    int addUndo() override;
    void takeMainFadeTimes() override;
    void setAltered(bool altered) override;
    void go() override;
};

// The middle of a fixture's pan and tilt levels over a playback's steps:
// (highest - lowest) / 2 + lowest each, halves to even; 0 for a missing
// channel; the two highest levels when both lowest are 0.
void returnXYCenter(int playback, int fixture, int& x, int& y);

// A movement macro's playback, through the frame.
class FrameMacroPlayback final : public MacroPlayback {
  public:
    int priority(int playback) override;
    int currentStep(int playback) override;
    long chaseType(int playback) override;
    int value(long channel, long step, int playback) override;
    void write(long channel, long step, int value, int playback) override;
    void sendEvent(int playback, const playback::clsEvent& event) override;
    int tickIntervalMs() override;
};

} // namespace effects
