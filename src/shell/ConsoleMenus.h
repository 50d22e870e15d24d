#pragma once
// The console window's menu commands that belong to the shell: the new show
// and clear-sequence confirmations, the matrix removal, the regeneration of
// the assigned sequences, the profile editor's openers, the console's
// blackout and the DMX timing dialog. installConsoleMenus() connects them to
// the console window's menu entries.
#include <QString>

namespace shell {

void clearall_Click();
void clearsequence_Click();
void ClkDeleteMatrix_Click();
void clkRefreshSequences_Click();
void Fixture_Editor_Click();
void editFixtureFromLibrary();
void createNewFixtureProfile();
// Blacks every playback out or restores them; the console's blackout label
// shows the state (highlighted: blacked out).
void lblBlackout_Click();
bool consoleBlackedOut();
// The timing dialog of the first open interface (or of device 0).
void showDmxTiming();
// Rebuilds the fixture menu's "Change Fixture View/Layer" from the views.
void rebuildLayerList();

// The name of a playback's step (0: its current step); a step beyond the
// playback's steps is left alone.
void setSceneName(int playbackNumber, int stepNumber, const QString& name);

// The time keypad for the console's time box `box` (0 fade up .. 5 next
// scene), in the console's lower right corner.
void txtfadeTime_Click(int box);

void installConsoleMenus();

} // namespace shell
