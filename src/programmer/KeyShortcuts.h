#pragma once
// The console's live keys, wherever the operator is: the space bar strobes
// everything while held, Insert fogs while held, End taps the tempo, Delete
// toggles the blackout, Pause pauses every playback and Shift+Escape clears
// them all. Key codes and shift states are the console's (platform/InputCodes.h).

class QObject;
class QEvent;

namespace programmer {

// Key-down: nothing while the sequence-details box is being typed into or
// while Shift, Ctrl or Alt is held. The space bar presses the strobe once,
// however long it is held.
void Keyshortcuts(int keyCode, int shift);
// Key-up: stops fog, releases the strobe, and Shift (alone) + Escape clears
// every playback as CLEAR ALL does, then re-opens the button screen's page.
void keyshortcutsup(int keyCode, int shift);
// The space bar is held (the strobe is pressed).
bool spaceKeyHeld();
// No live key held (the program's reset: a key held into a load or a test's
// end never comes up there).
void releaseLiveKeys();

// The one application event filter that hands the keys of the console's
// windows to the two operations above. Installing it again does nothing.
void installKeyShortcuts();

} // namespace programmer
