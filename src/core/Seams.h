#pragma once
// Calls from lower areas into windows that sit above them or are not built
// yet. Each seam does nothing until the area that implements it installs
// itself (installSeams() of that area, called by main() and the test support).
// Keep one block per area that implements the seams.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace seams {

// Playback frame and registry.
struct Frame {
    std::function<void()> reDimAllPlaybackControls;
    std::function<int()> slotCount;      // number of playback slots
    std::function<int(int)> getMaxSteps; // steps of playback p
    std::function<void(bool)> setTickEnabled;
    std::function<bool()> tickEnabled;
    std::function<void(const QString&)> setCaption;
};
Frame& frame();

// ---- Hooks used by the shared helpers (miscGlobalFunctions) ----
// Frame window: the step tables of a playback, by playback number.
struct FrameSteps {
    // Sum of channel's values in playback's steps from firstStep to its last.
    std::function<long(long channel, long playback, long firstStep)> getChaserValueTotal;
    // channel's value (0..255) in step of playback.
    std::function<int(long channel, long step, long playback)> sendChaserValueFromPlayback;
    // Stores value in step of playback when the playback may write channel.
    std::function<void(long channel, long step, int value, long playback, bool fromPreset)>
        recieveChaserValueData;
};
FrameSteps& frameSteps();

// Stage plot: the selection lives in its fixture icons.
struct StagePlot {
    std::function<bool(int fixture)> isSelected;
    // Selecting by hand: red label and isSelected true (false: label colour).
    std::function<void(int fixture, bool on)> setSelected;
    std::function<QString()> returnFixtureSelectList; // " 1, 3, 12,"
    std::function<long()> returnSelectCount;
    std::function<long()> returnFirstFixture;
    std::function<bool()> anyFixturesHiglighted;
    std::function<void()> getOutOfHighLightForPresetSave;
    std::function<void()> selectNextFixture;
    std::function<void()> selectPreviousFixture;
    std::function<void(long fixture)> selectAndHighlightFixture;
    // The window's mouse handlers; (1, 0, 0, 0) down then up clears the
    // selection, up alone publishes a selection set on the icons.
    std::function<void(int button, int shift, float x, float y)> formMouseDown;
    std::function<void(int button, int shift, float x, float y)> formMouseUp;
    std::function<QString()> currentFixtureLayer;
    std::function<void(const QString&)> changeFixtureLayer;
    std::function<bool()> isCurrentLayerMatrix;
    std::function<void()> setFixturePosition;
    std::function<void()> refreshIcons;
    // Builds the icons from the first fixture on (the layout builder's part).
    std::function<void(long firstFixture)> layoutIcons;
    std::function<void()> forceRefresh;
    std::function<void(bool)> setSimulationEnabled; // Simulation_timer
    std::function<void(long fixture, bool turnOn, long percentage, bool doNotAdjust)> turnOnorOffaFixture;
    std::function<void()> creategroup_Click;
    std::function<void()> editexistgroup_Click;
    std::function<void()> savechagestogroup_Click;
    std::function<void()> deletegroupclick_Click;
    std::function<void()> setGroup;
    std::function<void()> changeTextBackground_Click;
    std::function<void()> changeTextColor_Click;
    std::function<void(int keyCode, int shift)> formKeyUp;
};
StagePlot& stagePlot();

// What the stage plot calls in windows above it or not built yet. Each entry
// names the window that should install it.
struct StagePlotCalls {
    // Top bar (frmTop).
    std::function<bool()> quillonControlWing;
    std::function<void(bool)> setQuillonControlWing;
    std::function<void(const QString&)> changeButtonColors;
    std::function<void()> refreshCurrentLayer;
    std::function<void()> cmdProgramingMode_Click;
    // Console window / programmer (Main).
    std::function<void(int index)> selectgroup_Click;
    std::function<void(int index)> checkGroupSelected;
    std::function<void(int value)> setShiftButton;
    // Pops the "Groups" menu up and returns when it has closed.
    std::function<void()> popupGroupMenu;
    // Caption of group menu entry i (added when missing); an empty caption removes it.
    std::function<void(int index, const QString& caption)> setGroupMenuEntry;
    // Pops the "Edit Current Fixture" menu up; matrixPixel picks which removal entry shows.
    std::function<void(bool matrixPixel)> popupFixtureMenu;
    std::function<void(const QString&)> setMatrixToDelete;
    std::function<void()> clkDeleteMatrix_Click;
    std::function<void()> clkeditFixtureproperties_Click;
    std::function<void(long fixture, int mode)> highLightFixture;
    std::function<QString()> userMode;
    std::function<bool(const QString& name)> formIsLoaded;
    // Palette window (frmPalettes).
    std::function<void(long except)> releaseAllHighlight;
    std::function<void()> refreshButtons;
    std::function<void()> updateCurrentActivePalettePreset;
    std::function<bool()> userPageShown;
    std::function<void(bool noLoad)> readInFadersForCurrentFixture;
    std::function<void()> setWheelValuesFromValuemem;
    // Frame window and playbacks.
    std::function<bool(long playback)> getChaserFlag;
    std::function<void(long playback)> updatePlaybacksColorMixers;
    std::function<void(long playback, long channel, long value)> adjustPlayBackValuesInRealTime;
    // Fixture list and fixture properties windows.
    std::function<bool()> fixtureListMouseDown;
    std::function<void(long row, bool on)> fixtureListSetSelected;
    std::function<long()> fixtureListSelCount;
    std::function<bool()> fixtureListFindMode;
    std::function<bool()> fixturePropertiesVisible;
    // Strobe window: captions of StrobeButton(1) and StrobeButton(0).
    std::function<void(const QString& strobe, const QString& chase)> setStrobeCaptions;
    // Shape generator window.
    std::function<bool()> shapeGeneratorVisible;
    std::function<void()> refreshShape_Click;
    std::function<void()> getCHannelsForSelectedFixtures;
    // 3D visualizer.
    std::function<void(long fixture)> visualizerSelectFixture;
    // MIDI engine: the control wing's shift note is held.
    std::function<bool()> midiShiftHeld;
    // Sequence button screen's keyboard shortcuts.
    std::function<void(int keyCode, int shift)> shortcutsKeyDown;
    std::function<void(int keyCode, int shift)> shortcutsKeyUp;
    // Matrix addressing window: lay out and show this matrix.
    std::function<void(const QString&)> editMatrix;
};
StagePlotCalls& stagePlotCalls();

// Playback frame and playback engine: calls into windows that are not built
// yet (console panel, palette window, matrix window, top bar, sequence button
// screen, media player, step commands, submaster panel, grand master window,
// group submaster page). Each of those installs its entries when it comes.
struct PlaybackOut {
    // Console window.
    std::function<QString()> returnSequenceNameForCurrentChaser;
    std::function<void(const QString&)> setAllPlaybacksCaption; // cmdAllPlaybacks
    std::function<void(int bar, int value)> setProgressValue;   // pBar(bar)
    std::function<void(int bar, int maximum)> setProgressMax;
    std::function<void(const QString& text, int colour)> setStepNumber; // stepNumber label
    std::function<void(int colour)> setPauseColour;                     // cmdPause
    // Palette window.
    std::function<void(bool firstTime)> updateDMXValueDisplay;
    std::function<bool()> palettesLiveMode; // frmPalettes.liveMode
    std::function<void(bool loadTheIcons)> loadAllSelectedFixturePositions;
    // Matrix window.
    std::function<bool()> matrixVisible;
    std::function<QString()> matrixName;
    std::function<void(int x, int y, int colour, int step)> drawMatrix;
    // Top bar and sequence button screen.
    std::function<void()> showTime;
    std::function<void()> checkTimers;
    std::function<void()> checkDoneWithFadeDelay;
    std::function<void(bool byPass)> doneWithFade;
    std::function<void(const QString& file, int percent)> updateFadeOutText;
    // Media player.
    std::function<void(const QString& file)> mediaDoneWithFade;
    std::function<void(const QString& file, int value)> updateTransperancy;
    // Submaster panel and grand master window: the levels of a step just reached.
    std::function<void(const int32_t* levels, long count)> submasterValueMem;
    std::function<void(const int32_t* levels, long count)> masterFaderValueMem;
    std::function<void(int number, const QString& alias, const QString& text)> loadAnotherFader;
    // Group submaster page: the grand master 0..100 (100 when not installed).
    std::function<int()> grandMaster;
    // Sequence button screen, for the group submaster page: groups are
    // numbered from 1 on the current page.
    std::function<void(int group, int crossfade, float time, int timeOverride)> pressGoFromSubmaster;
    std::function<QString(int group)> highlightNextButtonInGroup;
    std::function<QString(int group)> highlightPreviousButtonInGroup;
    std::function<void(int group, int value)> adjustCurrentPageGroup;
    std::function<void(int group)> placeButtonInGroup;
    std::function<int(int group)> returnButtonIndexForGroup;
    std::function<void(int button)> releaseAllOnPage;
    // Console window: Main.closeProgram(click true) when the frame is closed.
    std::function<void()> closeProgram;
    // Console window: the grand blackout (Main.lblBlackout_Click toggles it).
    std::function<void()> lblBlackout_Click;
    std::function<bool()> returnGrandBlackoutState;
};
PlaybackOut& playbackOut();

// The frame's operations that start-up, the interface detection and the
// show core call (installed by the frame window).
struct FrameOps {
    std::function<void()> setUpMasterTick; // interval from [Main] "DMX Refresh Rate"
    std::function<void(int forceNumber, bool fromMain, bool makeVisible, bool livePlayback)>
        clkAddPlaybackControl;
    std::function<void()> stopDMXOutput;
    std::function<int(int playback)> reportPlayBackPriority;
    std::function<bool(int playback)> returnIfPlaybackIsBlind;
    // The console's blackout: every playback blacked out (true) or restored.
    std::function<void(bool blackOut)> blackOutPlaybacks;
    // The group submaster page's blackout button takes the top bar's look.
    std::function<void(int themeColour, const QString& caption)> setPageBlackoutButton;
};
FrameOps& frameOps();

// Patch dialog and patch list: calls into windows not built yet (the patch
// windows' block).
struct PatchCalls {
    // frmSequenceShortcuts.moveSequenceData: channels within the universe,
    // universe from 1. While nobody installs it the patch rewrites the
    // show's sequence files itself.
    std::function<void(long oldStart, long newStart, long oldEnd, long newEnd, long universe)>
        moveSequenceData;
    // Main.listselect(listmouse, overrideFixture): fixture list row overrideFixture selected.
    std::function<void(bool listMouse, long overrideFixture)> listselect;
    // Main.removefixture_Click: removes the fixtures selected on the stage plot.
    std::function<void()> removefixture_Click;
    // Main.renamefixture_Click and Main.clkEditFixtureDefinition_Click.
    std::function<void()> renamefixture_Click;
    std::function<void()> clkEditFixtureDefinition_Click;
    // Main.removeAFixture(name) and Main.refreshAfterRemoveAFixture (the programmer).
    std::function<void(const QString& name)> removeAFixture;
    std::function<void()> refreshAfterRemoveAFixture;
};
PatchCalls& patchCalls();

} // namespace seams
