#pragma once
// The console window's current-playback panel: the transport and recording
// buttons, the scene and playback lists, the captions that follow the
// current playback, the fixture popup's copy, paste, rename and remove
// commands, and the control wing's notes on the panel. Every command acts on
// the playback numbered currentPlayback through the frame's routes; the
// playback keeps the real state and the panel shows it by the buttons'
// theme colours, latches and captions.
//
// Mouse handlers take the console's button codes (1 left, 2 right) and shift
// states (1 Shift, 2 Ctrl, 4 Alt).
#include <QString>

class QPushButton;

namespace shell {

// The pressed look: one slot for the whole console.
void changeButtonColor(QPushButton* b);
void changeButtonColorBack(QPushButton* b);
// A panel button's latched (pressed) state.
bool latched(const QPushButton* b);
void setLatched(QPushButton* b, bool on);

// Transport.
void BTON_MouseDown(int button, int shift);
void BTON_MouseUp(int button, int shift);
void BT_OFf_MouseDown(int button, int shift);
void BT_OFf_MouseUp(int button, int shift);
void cmdPause_MouseDown(int button, int shift);
void cmdPause_MouseUp(int button, int shift);
void cmdPause_Click();
void cmdAllPlaybacks_MouseDown(int button, int shift);
void cmdAutoFollow_MouseUp(int button, int shift);
void cmdBlackOut_MouseUp(int button, int shift);
void cmdBlind_MouseDown(int button, int shift);
void cmdBPM_MouseDown(int button, int shift);
void cmdBPM_MouseUp(int button, int shift);
void cmdReverse_Click();
void chkFade_Click();
void chkUseFadetime_Click();
void StepFoward_Click();
void StepPrevious_Click();
// The pressed look of the step buttons while held.
void StepButton_MouseDown(QPushButton* b);
void StepButton_MouseUp(QPushButton* b);
// The step number's font follows its length: 8 above 999, else 10.
void stepNumber_Change();

// The playback dimmer: a drag sends the level to the current playback, a
// change from elsewhere only shows it (label and a fader grey of 2.5 x level).
void sldrDimmer_Change();
void sldrDimmer_Scroll();
// The fade-time fader; held, the engine applies the time to its step tables too.
void sldrFadetime_Change();
void sldrFadetime_MouseDown();
void sldrFadetime_MouseUp();
// The fader set as if moved by hand, with "FADETIME Overide" ticked.
void setFadeTimeSlider(int theValue);
// "SOLO/Spotlight Mode": holds the current fixture's channels, or releases
// them when all are held.
void spotlightModeClick_Click();

// Recording and sequences.
void bt_store_Click();
void cmdRecordAndAddScene_Click();
void cmdCreateNew_Click(int index);
// "Save Sequence": the sequence properties dialog on the current playback.
void SaveSeq_Click();
void cmdSaveChanges_Click();
void cmdSaveMulti_Click();
void cmdUpdateCurrentSequence_Click();
// Writes the current playback's steps, with the console's step tables, as the
// sequence file `sequenceFilename` (replaced whole); autoStart is the
// trailers' trigger text, and askMe asks whether the playback becomes the
// sequence's home (else it does).
void saveASequence(const QString& sequenceFilename, const QString& autoStart, bool askMe);
// The scene list: one entry per step, its trimmed name and number.
QStringList sceneListEntries();
void cmdSceneList_Choose(int position);
// The playback list: the captions of the visible playbacks.
QStringList playbackListEntries();
void cmdOveride_Choose(const QString& caption);
void selectCurrentChaserActiveFixtures();
// The Edit popup's whole-scene commands.
void copyscene_Click();
void pastescene_Click();
void insertscene_Click();
void removescene_Click();

// Captions.
QString returnSequenceNameForCurrentChaser();
void showClearAllState();

// The master shortcut window's "remove path" for button dialogIndex. The
// file is deleted only inside the show's "Sequences" folder.
void removepath_Click();

// The fixture popup.
void editfixture_Click();
void renamefixture_Click();
void removefixture_Click();
bool formIsLoaded(const QString& name);

// The grand blackout: lblBlackout's BackStyle property, 1 while on.
bool returnGrandBlackoutState();

// The wing's notes on the panel; true when the message was used.
bool recieveMidiNote(const QString& theNote, const QString& theChannel, const QString& velocity);

// Connects the panel's controls to their handlers.
void installConsolePanel();

} // namespace shell
