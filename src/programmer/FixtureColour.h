#pragma once
// A colour put on the selected fixtures from outside the palette window (the
// web remote): their red, green and blue channels, as the current playback
// may write them.
namespace programmer {

// colour is red + 256 green + 65536 blue (higher bits are ignored). Cancel
// 0 keeps the channels in the programmer (lone and spotlit, outside the
// palettes' live mode); any other value lets them go.
void setFixtureColor(long colour, int cancel);

} // namespace programmer
