#pragma once
// The matrix effects' pictures as images: copies between images and the
// effects' plain pictures, the printed text panel, the frames of an animated
// GIF and the two picture libraries beside the program.
#include "matrix/MatrixFrames.h"
#include "matrix/Raster.h"

#include <QFont>
#include <QImage>
#include <QStringList>
#include <vector>

namespace matrix {

QImage toImage(const Raster& r);
Raster fromImage(const QImage& image);

// The text printed once in one line on a panel 2w + text width wide and 3h
// high, at (w, h + offset), over the background.
Raster textPanel(const QString& text, const QFont& font, int textColour, int background, int w, int h,
                 int offset);

// What the matrix can use of a picture: a matrix is a few hundred pixels a
// side, so anything far larger is refused before it is decoded.
constexpr int maxPictureSide = 4096;
constexpr int maxGifFrames = 1000;
constexpr qint64 maxGifPixels = 32LL * 1024 * 1024; // over all frames

// Every frame of an animated GIF (one for a still picture), decoded in
// memory; none when the bytes are no picture. A picture beyond the limits
// above gives none and says why in *refusal; its declared size and frame
// count are checked before anything is decoded, and the decoding stops
// once the frames pass the pixel budget.
std::vector<QImage> gifFrames(const QByteArray& file, QString* refusal = nullptr);
// Frames 0..last, each stretched whole over a w x h canvas of the background
// (transparent pixels show it), as matrix frames named "GIF <set> Frame ".
Store gifToFrames(const std::vector<QImage>& frames, long last, int w, int h, int background, int setNumber);

struct LibraryEntry {
    QString name;     // the file name with its extension
    QImage thumbnail; // 50 x 50
};
struct Library {
    QString folder;
    qint64 sizeLimit = 0; // files of this size or more are refused; 0 for none
};
Library imageLibrary();
Library gifLibrary();
// Every picture file of the folder (made when missing), in name order. A
// file that is too large or no picture is left where it is, skipped and
// reported once per load in refused.
std::vector<LibraryEntry> loadLibrary(const Library& lib, QStringList& refused);
// Copies a file into the library under its own name, replacing one there.
bool addToLibrary(const Library& lib, const QString& file, QString& error);
bool removeFromLibrary(const Library& lib, const QString& name, QString& error);

} // namespace matrix
