#pragma once
// Copy and paste of one fixture's channels between fixtures of the same
// light class: the current look (a scene) or every step of the current
// playback (a sequence), with or without the pan and tilt channels. A paste
// goes channel by channel, offset k of the copy onto offset k of the current
// fixture, and only onto a fixture of the light class copied last; onto any
// other nothing is pasted and nothing is said.
#include <QString>
#include <array>
#include <vector>

class QMenu;

namespace shell {

class FixtureClipboard {
  public:
    static constexpr int kChannels = 32;
    static constexpr int kSteps = 300;

    static FixtureClipboard& instance();

    // The live output of the current fixture's channels.
    void copyFixtureScene();
    // The current fixture's values in every step of the current playback.
    void copyFixtureSequence();
    // Into the current step; then the playback steps forward and back.
    void pasteFixtureScene();
    // Pan and tilt channels left alone; the output takes the pasted levels
    // even where the playback may not take the channel.
    void pasteFixSceneWithoutPanAndTilt();
    // Asks whether to start after the current step; with Yes the step count
    // becomes the playback's steps plus the steps copied.
    void pasteFixtureSequence();
    void pasteFixSeqWithoutPanAndTilt();

    long copiedLightClass = 0;
    long copiedStepCount = 0;

  private:
    void pasteScene(bool withPanAndTilt);
    void pasteSequence(bool withPanAndTilt);
    std::array<long, kChannels + 1> scene_{};
    std::vector<std::array<long, kChannels + 1>> sequence_ =
        std::vector<std::array<long, kChannels + 1>>(kSteps + 1);
};

// A channel whose trimmed attribute begins with "pan" or "tilt", exactly.
bool isPanOrTiltChannel(long channel);

// Connects the fixture popup's copy and paste entries.
void installFixtureClipboard(QMenu& editfixture);

} // namespace shell
