#pragma once
// The pictures the 3D scene looks for, drawn by the console itself: the open
// beam "circle.bmp" in "images", and the default room surfaces "Generic.bmp"
// (walls and ceiling) and "floor.bmp" in "3dObjects/Wall Textures". Each is
// written into the data folder only where no file of that name (in any letter
// case) is there yet, so an operator's own pictures are never replaced.
#include <QImage>

namespace visualizer {

QImage openBeamPicture();
QImage wallPicture();
QImage floorPicture();
// Writes the missing ones; a picture that cannot be written is left out and
// the scene draws that surface plain.
void writeMissingDefaultPictures();

} // namespace visualizer
