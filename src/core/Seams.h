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

} // namespace seams
