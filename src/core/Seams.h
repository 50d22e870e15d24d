#pragma once
// Calls from lower areas into windows that sit above them or are not built
// yet. Each seam does nothing until the area that implements it installs
// itself (installSeams() of that area, called by main() and the test support).
// Keep one block per area that implements the seams.
#include <QString>
#include <functional>
#include <vector>

class OutputSink;

namespace seams {

// Playback frame and registry.
struct Frame {
    std::function<void()> reDimAllPlaybackControls;
    std::function<int()> slotCount;          // number of playback slots
    std::function<int(int)> getMaxSteps;     // steps of playback p
    std::function<void(bool)> setTickEnabled;
    std::function<bool()> tickEnabled;
    std::function<void(const QString&)> setCaption;
};
Frame& frame();

// Effect generators.
struct Effects {
    std::function<void(long)> redimFoggers;
};
Effects& effects();

// ---- Hooks used by the shared helpers (miscGlobalFunctions) ----
// Frame window: the step tables of a playback, by playback number.
struct FrameSteps {
    // Sum of channel's values in playback's steps from firstStep to its last.
    std::function<long(long channel, long playback, long firstStep)> getChaserValueTotal;
    // channel's value (0..255) in step of playback.
    std::function<int(long channel, long step, long playback)> sendChaserValueFromPlayback;
    // Stores value in step of playback when the playback may write channel.
    std::function<void(long channel, long step, int value, long playback, bool fromPreset)> recieveChaserValueData;
};
FrameSteps& frameSteps();

// Stage plot: the selection lives in its fixture icons.
struct StagePlot {
    std::function<bool(int fixture)> isSelected;
};
StagePlot& stagePlot();

// Playback engine.
struct Engine {
    // Whether currentPlayback's priority lets it write channel.
    std::function<bool(long channel, bool dontSwitchPlaybacks)> checkPriorities;
};
Engine& engine();

// Console window and top bar.
struct Shell {
    std::function<bool()> oneConsole;  // console mode ([InterfaceType] oneConsole)
    // Clears the top bar and draws text in bold grey (RGB 128,128,128) at
    // x = 150 twips, y = the bar's inner height - 250 twips.
    std::function<void(const QString&)> printOnTopBar;
};
Shell& shell();

// DMX interfaces: the USB-to-DMX interfaces and the Art-Net node.
struct DmxIo {
    // Where this tick's frames go: every interface of the last detection
    // (while one opened), then one Art-Net sink per universe of the show
    // (while Art-Net is on). Valid until the next detection.
    std::function<std::vector<OutputSink*>()> outputSinks;
    // Called by the frame after each send: runs a re-detection that an
    // interface asked for during the send.
    std::function<void()> afterFrameSend;
    std::function<void()> detectInterfaces;  // Main.clkKestromDmxDongle_Click
    std::function<bool()> dmxDongle;         // Main.DMXDongle
    std::function<void()> startArtNet;       // Main.startArtNet
    std::function<void()> stopArtnet;        // Main.stopArtnet
    // Start-up step: open the interfaces, start Art-Net when [ArtNet] "Enabled".
    std::function<void()> startUp;
};
DmxIo& dmxio();

} // namespace seams
