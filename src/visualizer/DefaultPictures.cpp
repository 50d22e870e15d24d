/*
 * Paints three small pictures in code and saves them as BMP files for the 3D scene to find. Each
 * painter function returns a finished QImage and touches no disk; one helper does the looking up,
 * folder making and saving. The wall and floor painters each start their own noise generator from
 * a constant seed, so repeated calls give identical pixels.
 */
#include "visualizer/DefaultPictures.h"

#include "platform/Files.h"
#include "platform/ImageFile.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>

namespace visualizer {

namespace {
// A small fixed noise, so that the pictures are the same on every machine.
struct Grain {
    quint32 state;
    int next(int spread) {
        // Unsigned arithmetic wraps on overflow, which the generator relies on; a signed state
        // would make that undefined.
        state = state * 1664525u + 1013904223u;
        // Takes the upper 16 bits and folds them into -spread..spread: a spread of 4 gives a
        // remainder of 0..8, then -4..4.
        return int((state >> 16) % quint32(2 * spread + 1)) - spread;
    }
};

QColor shade(const QColor& c, int by) {
    return QColor(std::clamp(c.red() + by, 0, 255), std::clamp(c.green() + by, 0, 255),
                  std::clamp(c.blue() + by, 0, 255));
}

void writeIfMissing(const QString& folder, const QString& name, const QImage& picture) {
    const QString dir = platform::findCaseInsensitive(folder);
    if (QFileInfo::exists(platform::findCaseInsensitive(dir + QLatin1Char('/') + name))) return;
    if (!QDir().mkpath(dir)) return;
    platform::saveImageAtomically(picture, dir + QLatin1Char('/') + name, "BMP");
}
} // namespace

QImage openBeamPicture() {
    // White disc on black with a soft rim: the shape of an open beam.
    QImage img(128, 128, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(64, 64), 62);
    g.setColorAt(0, Qt::white);
    // Solid white reaches 0.85 of the radius, about 53 of 62 pixels; the fade to black fills the
    // rest.
    g.setColorAt(0.85, Qt::white);
    g.setColorAt(1, Qt::black);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(64, 64), 62, 62);
    return img;
}

QImage wallPicture() {
    // Dark grey panels with their seams, like a black-box studio's walls.
    QImage img(256, 256, QImage::Format_RGB32);
    Grain grain{17};
    const QColor base(78, 78, 84);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const bool seam = x % 64 < 2 || y % 128 < 2;
            // Seam pixels draw no noise, so changing the seam test also shifts the grain of the
            // pixels after it.
            img.setPixelColor(x, y, seam ? shade(base, -40) : shade(base, grain.next(4)));
        }
    return img;
}

QImage floorPicture() {
    // Stage boards: long planks of dark wood with their joints and grain.
    QImage img(256, 256, QImage::Format_RGB32);
    Grain grain{29};
    for (int y = 0; y < 256; ++y) {
        const int plank = y / 32;
        const QColor wood = shade(QColor(70, 56, 44), (plank % 3) * 6 - 6);
        // Staggers the joints from plank to plank: planks 0 to 3 get x = 0, 97, 194 and 35.
        const int joint = (plank * 97) % 256;
        for (int x = 0; x < 256; ++x) {
            const bool edge = y % 32 < 2 || std::abs(x - joint) < 2;
            const int line = int(6 * std::sin((x + plank * 40) * 0.07 + y * 0.5));
            img.setPixelColor(x, y, edge ? shade(wood, -35) : shade(wood, line + grain.next(3)));
        }
    }
    return img;
}

void writeMissingDefaultPictures() {
    // The picture is painted before the helper checks for the file, so every call paints all
    // three.
    writeIfMissing(platform::inProgramFolder(QStringLiteral("images")), QStringLiteral("circle.bmp"),
                   openBeamPicture());
    const QString walls = platform::inProgramFolder(QStringLiteral("3dObjects/Wall Textures"));
    writeIfMissing(walls, QStringLiteral("Generic.bmp"), wallPicture());
    writeIfMissing(walls, QStringLiteral("floor.bmp"), floorPicture());
}

} // namespace visualizer
