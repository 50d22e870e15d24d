#pragma once
// The programming tools around the palette window that work on the preset
// model and the live levels: turning the selected fixtures on, the channel
// function stepper, and the pilot configuration and scene preset files.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace palettes {

// Every selected fixture on the current playback: shutter open, dimmer full,
// colour channels full, "init"/"allon" ranges, pan and tilt centred (taken
// from another playback only with forceCenter). A fixture whose data cannot
// be read is logged and the walk goes on with the next.
void turnOnLights(bool forceCenter);

// Every selected fixture's channels whose range (of the first 36) is named
// `rangeName` (lower case, "lamp on", "lamp off") take that range's low value
// on the current playback; channels another playback owns, or that a higher
// priority holds, are left alone. Several matches on a channel: the last wins.
void applyRangeNameToSelection(const QString& rangeName);

// The selected fixtures' channels go back to rest in the output only (pan and
// tilt 128, the rest 0) and belong to no playback afterwards; channels held
// in spotlight are left alone.
void releaseSelectedChannels();

// Steps each channel of the selected fixture carrying an attribute by one
// DMX step, within 0 to 255, in the output only.
class ClsControlFunction {
  public:
    int myActiveChannel = 0;
    // Only stored: choosing a channel sets no output level.
    void setActiveChannel(uint8_t value) { myActiveChannel = value; }
    void stepFunctionUp(const QString& name);
    void stepFunctionDown(const QString& name);

  private:
    void step(const QString& name, int by);
};

namespace dpc {
// The pilot settings of every channel, the default playback (0 for none) and
// the pilot scalars: 14 x channels + 14 bytes.
QByteArray encode(int defaultPlayback);
// Applies a file; raises ErrBadFormat for one of another channel count or size.
void apply(const QByteArray& bytes);
} // namespace dpc

namespace zpr {
// One 608-byte record per universe: the owned channels' levels, the universe count.
QByteArray encode();
} // namespace zpr

// The console's saves of these files, each through its save dialog.
void savedmxpilot_Click();
void saveSceneAsPreset_Click();

} // namespace palettes
