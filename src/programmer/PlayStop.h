#pragma once
// Play and stop of the current playback from the console: the panel's play
// button, the shape commands, a playback's GO and clear buttons and the
// scheduler's stop commands go through these two, which also keep the
// console's step number, the shape generator's step range and the stop
// button's tool tip in step.

namespace programmer {

// With fromChaser: GO on the current playback (whatever chaserToPlay says)
// and Auto Trigger, not saved. The step number turns green when chaserToPlay
// is the current playback; the shape generator's range becomes the whole
// current sequence. Traps nothing.
void play(int chaserToPlay, bool fromChaser);

// Mode 1: the current playback takes back every hand-edited channel that the
// solo or strobe function does not hold, and with fromChase is stopped
// (cleared unless its priority is 10). Mode 2: the stop button's tool tip
// says whether the current playback is paused. Other modes do nothing.
void stopchase(int mode, bool fromChase);

} // namespace programmer
