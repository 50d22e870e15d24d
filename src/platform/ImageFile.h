#pragma once
// Pictures the console keeps (button previews, shape and RGB pictures,
// thumbnails) are replaced as every kept file is: a failed write leaves the
// old picture whole.
#include <QImage>
#include <QString>

namespace platform {

// Encodes the picture in `format` ("BMP", "PNG" …) and writes it with
// writeFileAtomically. False when it cannot be encoded or written.
bool saveImageAtomically(const QImage& image, const QString& path, const char* format);

} // namespace platform
