#pragma once
// Colour mixing without its widgets: the colour-set cycle of the mode
// button, the point a pick reads (held inside the picture), and the remote
// colour that sets the red, green and blue channels of the selected fixtures.
#include <QString>

namespace palettes {

struct ColourMode {
    int mode = 0;
    QString caption;
};
// The mode button: Normal -> RGB -> CTemp -> Rosco -> Lee -> Normal; any
// other mode stays (with no caption).
ColourMode nextColourMode(int mode);

// A pick point: below 1 reads column or row 0, past the far edge less 3
// reads three pixels inside it.
struct PickPoint {
    double x = 0, y = 0;
};
PickPoint clampPickPoint(PickPoint p, int width, int height);

// The colour preset's name for a picked or chosen colour (red in the low byte).
QString colourPresetName(long colour);

// Red, green and blue of every selected fixture's class channels from a
// colour number (only its low 24 bits count), where the current playback may
// take the channel. Outside live mode hold 0 keeps the channels against the
// playbacks, anything else frees them. Returns the channels written.
int setFixtureColor(long colour, long hold, bool liveMode);

} // namespace palettes
