/*
 * Turns the events of a sequence into a small picture, drawn off screen with QPainter.
 * checkImageComposition sorts the events by type into the gobo, shape and media slots and raises a
 * flag for what it found; paintPreview then draws a fresh canvas from the slots, flags and colour
 * alone. These members are public, so a caller that changes them has to call paintPreview before
 * the canvas follows. The gobo slot and the colour outlive a composition, while the other two
 * slots start empty each time.
 */
#include "buttons/SequencePreview.h"

#include "platform/Colour.h"
#include "platform/Files.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace buttons {

namespace {

// At least one pixel, because an image of zero width or height would be null and could not be
// painted on.
int px(double twips) {
    return std::max(1, platform::twipsToPixels(twips));
}

QRect cell(double left, double top, double width, double height) {
    return QRect(platform::twipsToPixels(left), platform::twipsToPixels(top), px(width), px(height));
}

// A gobo wheel's slot: a disc with a star of cut-outs, white on black.
QImage defaultGobo() {
    QImage g(px(360), px(350), QImage::Format_RGB32);
    g.fill(Qt::black);
    QPainter p(&g);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(g.width() / 2.0, g.height() / 2.0);
    const double r = std::min(g.width(), g.height()) / 2.0 - 1;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::black);
    for (int i = 0; i < 6; ++i) {
        // The cut-outs stand 60 degrees apart and reach from 0.37 to 0.73 of the radius, clear of
        // both rim and centre.
        const double a = i * M_PI / 3;
        p.drawEllipse(QPointF(c.x() + r * 0.55 * std::cos(a), c.y() + r * 0.55 * std::sin(a)), r * 0.18,
                      r * 0.18);
    }
    return g;
}

QImage background() {
    QImage b(px(1090), px(360), QImage::Format_RGB32);
    QPainter p(&b);
    QLinearGradient g(0, 0, 0, b.height());
    g.setColorAt(0, QColor(0x30, 0x30, 0x30));
    g.setColorAt(1, QColor(0x10, 0x10, 0x10));
    p.fillRect(b.rect(), g);
    return b;
}

// Null both for a missing file and for one Qt cannot decode, so callers need only the isNull test.
QImage loadIfThere(const QString& relative) {
    const QString f = platform::findCaseInsensitive(platform::inProgramFolder(relative));
    QImage i;
    if (QFileInfo(f).isFile()) i.load(f);
    return i;
}

} // namespace

QImage shapePicture(const QString& name) {
    QImage s(px(360), px(350), QImage::Format_RGB32);
    s.fill(Qt::black);
    const QRectF r = QRectF(s.rect()).adjusted(2, 2, -2, -2);
    QPainterPath path;
    if (name == QLatin1String("Circle")) {
        path.addEllipse(r);
    } else if (name == QLatin1String("Figure Eight") || name == QLatin1String("Ballyhoo")) {
        const bool eight = name == QLatin1String("Figure Eight");
        for (int i = 0; i <= 64; ++i) {
            const double t = i * 2 * M_PI / 64;
            // The eight lies on its side: x runs one sine wave while y runs two, so at i = 16 the
            // point is at the right edge and at mid height. Ballyhoo swaps the two, which puts its
            // loops one above the other, at 0.6 of the height. Point 64 repeats point 0 and closes
            // the curve.
            const QPointF at(r.center().x() + r.width() / 2 * std::sin(eight ? t : 2 * t),
                             r.center().y() +
                                 r.height() / 2 * std::sin(eight ? 2 * t : t) * (eight ? 1 : 0.6));
            if (i == 0)
                path.moveTo(at);
            else
                path.lineTo(at);
        }
    } else if (name == QLatin1String("Verticle Line")) {
        path.moveTo(r.center().x(), r.top());
        path.lineTo(r.center().x(), r.bottom());
    } else if (name == QLatin1String("Horizontal Line")) {
        path.moveTo(r.left(), r.center().y());
        path.lineTo(r.right(), r.center().y());
    } else {
        return QImage();
    }
    QPainter p(&s);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x00, 0xC0, 0xFF), 1.5));
    p.drawPath(path);
    return s;
}

QImage fxPicture() {
    // Three phased waves in red, green and blue: the look of a channel effect
    // running over a row of fixtures.
    QImage s(px(360), px(350), QImage::Format_RGB32);
    s.fill(Qt::black);
    QPainter p(&s);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(0xFF, 0x30, 0x30), QColor(0x30, 0xFF, 0x30), QColor(0x40, 0x80, 0xFF)};
    for (int k = 0; k < 3; ++k) {
        QPainterPath wave;
        for (int i = 0; i <= 48; ++i) {
            const double x = 2 + (s.width() - 4) * i / 48.0;
            // 24 steps make one period, so the 48 steps show two waves. 2.1 radians is about a
            // third of a turn, and the 3 pixels taken off keep the crests inside the picture.
            const double y =
                s.height() / 2.0 + (s.height() / 2.0 - 3) * std::sin(i * 2 * M_PI / 24 + k * 2.1);
            if (i == 0)
                wave.moveTo(x, y);
            else
                wave.lineTo(x, y);
        }
        p.setPen(QPen(colours[k], 1.5));
        p.drawPath(wave);
    }
    return s;
}

SequencePreview::SequencePreview() : goboSlot(defaultGobo()) {
    paintPreview();
}

void SequencePreview::checkImageComposition(const playback::EventStore& events) {
    mediaOrRgbSlot = QImage();
    shapeSlot = QImage();
    // previewColor and enable keep their values from call to call; once a media picture was found,
    // enable stays true until a caller clears it.
    hasColor = hasGobo = hasShape = goboIsIcon = hasMediaOrRgb = false;
    for (const auto& e : events) {
        if (!e) continue;
        const QString& type = e->eventType;
        const QString& name = e->eventName;
        if (type == QLatin1String("Media")) {
            const QImage shown = mediaPicture(name);
            if (!shown.isNull()) {
                mediaOrRgbSlot = shown;
                hasMediaOrRgb = true;
                enable = true;
            }
        } else if (type == QLatin1String("Gobo")) {
            QImage g = loadIfThere(QStringLiteral("images/") + name + QStringLiteral(".bmp"));
            if (!g.isNull()) {
                goboSlot = g;
                hasGobo = true;
            }
            // The icon is tried even when the bitmap loaded, and then replaces it. goboIsIcon
            // makes paintPreview leave out both the gobo and the tint.
            g = loadIfThere(QStringLiteral("images/") + name + QStringLiteral(".ico"));
            if (!g.isNull()) {
                goboSlot = g;
                hasGobo = true;
                goboIsIcon = true;
            }
        } else if (type == QLatin1String("RGB-fx")) {
            const QImage rgb = loadIfThere(QStringLiteral("images/Rgb/") + name + QStringLiteral(".bmp"));
            if (!rgb.isNull()) {
                mediaOrRgbSlot = rgb;
                hasMediaOrRgb = true;
            }
        } else if (type == QLatin1String("FX")) {
            mediaOrRgbSlot = fxPicture();
            hasMediaOrRgb = true;
        } else if (type == QLatin1String("shapes")) {
            const QImage s = shapePicture(name);
            if (!s.isNull()) {
                shapeSlot = s;
                hasShape = true;
            }
        } else if (type == QLatin1String("m-fx")) {
            // The first character of the name is not part of the file name: "1Wave" loads
            // Images/Shapes/Wave.bmp.
            const QImage s =
                loadIfThere(QStringLiteral("Images/Shapes/") + name.mid(1) + QStringLiteral(".bmp"));
            if (!s.isNull()) {
                shapeSlot = s;
                hasShape = true;
            }
        } else if (type == QLatin1String("Color")) {
            // A colour that is no number stops the composition, nothing painted.
            if (!platform::isNumeric(name)) return;
            previewColor = platform::toInt32(platform::val(name));
            hasColor = true;
            // A colour raises the gobo flag too, so without a gobo event the picture still in the
            // slot, at first the built-in disc, is drawn in this colour.
            hasGobo = true;
        }
    }
    paintPreview();
}

void SequencePreview::paintPreview() {
    canvas_ = background();
    QPainter p(&canvas_);
    const QColor colour = platform::toQColor(previewColor);
    // OR keeps the background where a picture is black and gives white where it is white: 0x30 OR
    // 0x00 is 0x30, 0x30 OR 0xFF is 0xFF.
    p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    if (hasColor && !hasGobo && !hasShape && !hasMediaOrRgb) p.fillRect(cell(0, 10, 1090, 340), colour);
    if (hasGobo && !goboIsIcon) {
        p.drawImage(cell(0, 10, 360, 350), goboSlot);
        // The colour tints what is drawn so far.
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        // AND turns white into the colour and filters the rest: with pure red, FFFFFF becomes
        // FF0000 and a 303030 background becomes 300000. This covers the whole row, so the shape
        // and media are drawn afterwards to keep their own colours.
        p.fillRect(cell(0, 0, 1090, 360), colour);
        p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    }
    if (hasShape && !shapeSlot.isNull()) p.drawImage(cell(360, 10, 360, 350), shapeSlot);
    if (hasMediaOrRgb && !mediaOrRgbSlot.isNull()) {
        if (!hasGobo && !hasColor && !hasShape)
            p.drawImage(cell(0, 10, 1090, 350), mediaOrRgbSlot);
        else
            p.drawImage(cell(720, 10, 360, 350), mediaOrRgbSlot);
    }
}

} // namespace buttons
