#pragma once
// Hooks of the show core's start-up, show load and clear, save and shutdown
// into windows that sit above the core or are not built yet (the show core's
// block of the seams; see Seams.h for the rule). A hook nobody installed does
// nothing, and one that answers gives the answer of a window that is absent.
#include <QRect>
#include <QString>
#include <functional>

class QWidget;

namespace seams {

// Window names used with loadWindow/showWindow/unloadWindow, as the console
// names its windows.
namespace win {
inline const QString stagePlot = QStringLiteral("fixture");
inline const QString fixtureList = QStringLiteral("fixtureList");
inline const QString palettes = QStringLiteral("frmPalettes");
inline const QString strobe = QStringLiteral("frmStrobe");
inline const QString beatDetect = QStringLiteral("BeatDetect");
inline const QString fog = QStringLiteral("frmFogControl");
inline const QString shortcuts = QStringLiteral("Shortcuts");
inline const QString visualizer = QStringLiteral("yarvexVisualizerForm");
inline const QString eventEditor = QStringLiteral("frmSequenceEvents");
inline const QString buttonScreen = QStringLiteral("frmSequenceShortcuts");
inline const QString presetData = QStringLiteral("frmShowPresetData");
inline const QString mediaPlayer = QStringLiteral("frmMediaPlayer");
inline const QString profileEditor = QStringLiteral("Light_Editor");
inline const QString splash = QStringLiteral("frmCorvantaSplash");
inline const QString patchList = QStringLiteral("frmPatchDetails");
inline const QString patchDialog = QStringLiteral("NewWhat");
inline const QString dmxOutput = QStringLiteral("frmDmxOutDisplay");
inline const QString dmxInput = QStringLiteral("frmDmxInput");
inline const QString fixtureProperties = QStringLiteral("frmFixtureProperties");
inline const QString topBar = QStringLiteral("frmTop");
inline const QString submaster = QStringLiteral("Submaster");
inline const QString masterFader = QStringLiteral("MasterFader");
inline const QString pageSubmasters = QStringLiteral("frmPageSubmasters");
} // namespace win

struct ShowCore {
    // Windows by name.
    std::function<void(const QString&)> loadWindow;
    std::function<void(const QString&)> showWindow;
    std::function<void(const QString&)> unloadWindow;
    // The window of that name, created on first use; nullptr for one the
    // console does not have yet.
    std::function<QWidget*(const QString&)> windowByName;
    // Place of the palette window inside the frame, in twips (docking the console).
    std::function<QRect()> paletteWindowTwips;
    // Place of the top bar inside the frame, in twips (the stage plot sits under it).
    std::function<QRect()> topBarTwips;

    // Splash window: the status line (opens the splash), and closing it.
    std::function<void(const QString&)> splashStatus;
    std::function<void()> closeSplash;

    // Stage plot.
    std::function<void(const QString& path)> setStagePlotPicture; // empty removes it
    std::function<void(int fixture)> removeFixtureIcon;

    // Frame window and playbacks.
    std::function<void(int ms)> setTickInterval;
    std::function<void()> resizeMyArrays;
    std::function<void(int number, bool fromConsole, bool visible, bool live)> addPlaybackControl;
    std::function<void(int playback, bool all)> refreshShortcuts;
    std::function<void(int playback)> saveTheSequence;
    std::function<void(int playback)> clearSequenceInChaser;
    std::function<void(int playback)> hidePlayback;
    std::function<void(bool frameless)> setFrameFrameless; // console mode
    std::function<int()> documentCount;
    std::function<bool(int slot)> slotVisible;
    std::function<int(int slot)> slotPlaybackNumber;
    std::function<QString(int slot)> slotCaption;
    std::function<void(int playback, const QString& file)> loadSequenceInDoc;
    std::function<void(int playback)> playLoadedSequence;

    // Programmer.
    std::function<void()> stopCurrentPlayback; // the console's Stop button pressed and released
    std::function<void(int fromFixture)> fixtureLayout;
    std::function<void()> loadsyncmem;                   // group menu from the group table
    std::function<void(int fixture)> deriveFixtureRoles; // pan/tilt, shutter, colour mixing, light class
    std::function<void()> findSyncChannels;
    std::function<void()> refreshLoadedFixtureTypes;
    std::function<void()> newPlayback; // the console's "NEW Playback" button
    std::function<QString()> returnSequenceNameForCurrentChaser;
    // A fixture renamed: its stage-plot icon, its fixture-list line and the
    // fixture properties window's alias label follow.
    std::function<void(int fixture, const QString& name)> fixtureRenamed;

    // Top bar.
    std::function<bool()> dualMode;
    std::function<void()> programmingMode;
    std::function<void()> playbackMode;
    std::function<void()> switchSoftwareMode;
    std::function<void()> switchMyDualMode;
    std::function<bool()> controlWingAttached;
    std::function<void(bool)> setProgrammingModeEnabled;
    // The save, patch and delete controls of the top bar, button screen and
    // palette window, and the fog controller's lock.
    std::function<void(bool enable)> setSaveControlsEnabled;

    // Sequence button screen and web remote.
    std::function<void()> loadPageButtons;
    std::function<void()> pressActivePageButton;
    std::function<void(bool)> setButtonTimer;
    std::function<void()> stopServer;
    std::function<void()> updateWebInterface;
    std::function<void()> deleteAllPages;
    std::function<void()> refreshCurrentlyPlaying;
    std::function<void(int key, int shift, bool down)> buttonScreenKey;

    // Palettes, shapes, profile editor.
    std::function<void()> makePaletteFolders;
    std::function<void()> createPalettes;
    std::function<void()> showColourPage;
    std::function<void()> checkShapeFolders;
    std::function<void(const QString& file)> loadFixtureInEditor;
    // The palette window's preset object re-applies a sequence's stored
    // preset events (its .UQF file) and saves the sequence.
    std::function<void(const QString& eventFile)> alterSequenceFileUsingPresetData;
    // The patch dialog opened as a view of the channel map ("DMX Channel
    // Configuration").
    std::function<void()> showChannelConfiguration;
};
ShowCore& showCore();

} // namespace seams
