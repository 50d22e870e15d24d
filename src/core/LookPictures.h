#pragma once
// The console's own look, drawn rather than shipped: the dark background
// the main windows share and the seven faces of a sequence button. The top
// bar's look switch hands them to the windows; the button screen draws its
// buttons from the faces it was given.
#include <QPixmap>

namespace look {

enum class Face { Off, On, Locked, AudioOn, LockAndAudio, OffMulti, OnMulti };

// A face at the size of a button, 75 × 100 pixels as designed.
inline constexpr int faceWidth = 75;
inline constexpr int faceHeight = 100;
QPixmap face(Face f);

// The main look's background: large enough to lie unstretched behind a
// window filling the primary screen.
QPixmap background();

// The picture other windows stretch over themselves as their background.
QPixmap sheet();

} // namespace look
