#pragma once
// What the shape generators read and write: the steps of the current
// playback (always the playback numbered currentPlayback at the moment of
// the call) and the two fixture selections. The running program answers
// through the frame (effects/FrameChase); tests give a table of their own.
#include <QString>

namespace effects {

class ChaseAccess {
  public:
    virtual ~ChaseAccess() = default;

    // Step count of the current playback; 0 without one.
    virtual int maxSteps() = 0;
    virtual void setMaxSteps(int steps) = 0;
    // The current playback's step timer runs.
    virtual bool chasing() = 0;
    virtual int value(long channel, long step) = 0;
    // A write the playback's priority rule refuses is dropped.
    virtual void write(long channel, long step, int value) = 0;
    // Sum of the channel's levels from fromStep to the last stored step.
    virtual long total(long channel, long fromStep) = 0;
    // The current playback may take the channel.
    virtual bool mayWrite(long channel) = 0;

    // The stage plot's selection and the fixture list's.
    virtual bool stageSelected(int fixture) = 0;
    virtual bool listSelected(int fixture) = 0;

    // The live levels of an unselected fixture that the current playback
    // drives are carried into the steps that hold none for it.
    virtual void fillInOthers(int fixture) = 0;
    // Middle of the fixture's pan and tilt levels over the stored steps.
    virtual void centreOf(int fixture, int& pan, int& tilt) = 0;
    // A playback headed `type` (or a new one) becomes the current playback.
    virtual void dedicate(const QString& type, int steps) = 0;
    // Pushes the current playback's steps on its undo stack; the entry count.
    virtual int addUndo() = 0;
    // Every step takes the main desk's fade times.
    virtual void takeMainFadeTimes() = 0;
    virtual void setAltered(bool altered) = 0;
    // GO in automatic chase mode, fading from the current output.
    virtual void go() = 0;
};

} // namespace effects
