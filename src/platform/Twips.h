#pragma once
// Positions and sizes in the model are twips; they become pixels only when drawn.
namespace platform {

constexpr int twipsPerInch = 1440;

// Rounded halves to even (15 twips a pixel at 96 dpi).
int twipsToPixels(double twips, double dpi = 96);
int pixelsToTwips(double px, double dpi = 96);
// Twips per pixel of the primary screen (15 at 96 dpi; 15 with no screen).
double screenTwipsPerPixelX();
double screenTwipsPerPixelY();

} // namespace platform
