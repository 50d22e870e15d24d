#include "platform/ImageFile.h"

#include "platform/Error.h"
#include "platform/Files.h"

#include <QBuffer>
#include <QByteArray>

namespace platform {

bool saveImageAtomically(const QImage& image, const QString& path, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format)) return false;
    try {
        writeFileAtomically(path, bytes);
    } catch (const Error&) {
        return false;
    }
    return true;
}

} // namespace platform
