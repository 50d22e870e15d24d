/*
 * Paints the console's button faces and grey surfaces in code, so no picture files are needed.
 * face() builds a key in layers, from body and checker through light strip and outline to a word
 * or two lamps, and each layer relies on those beneath it. background() and sheet() paint plain
 * gradients, the first with a grid. Each call paints a new pixmap.
 */
#include "core/LookPictures.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <algorithm>

namespace look {

namespace {

const QColor kRed(0xd0, 0x30, 0x28);
const QColor kGreen(0x30, 0xc8, 0x48);

// A small loudspeaker: the playback follows the beat.
void drawSpeaker(QPainter& p, const QRectF& r) {
    // Points are fractions of the rectangle, so the symbol scales with its lamp: in a 16 pixel
    // lamp, 0.6 * w is 9.6 pixels.
    QPainterPath path;
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    path.moveTo(x + 0.15 * w, y + 0.38 * h);
    path.lineTo(x + 0.35 * w, y + 0.38 * h);
    path.lineTo(x + 0.6 * w, y + 0.18 * h);
    path.lineTo(x + 0.6 * w, y + 0.82 * h);
    path.lineTo(x + 0.35 * w, y + 0.62 * h);
    path.lineTo(x + 0.15 * w, y + 0.62 * h);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. This arc
    // runs from -60 to +60 degrees, a sound wave opening to the right.
    p.drawArc(QRectF(x + 0.45 * w, y + 0.3 * h, 0.35 * w, 0.4 * h), -60 * 16, 120 * 16);
}

// A small padlock: the playback is locked.
void drawPadlock(QPainter& p, const QRectF& r) {
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    p.setPen(QPen(Qt::white, 1.4));
    p.setBrush(Qt::NoBrush);
    // Half a turn from three o'clock gives the upper half of the ellipse, the padlock's shackle.
    p.drawArc(QRectF(x + 0.32 * w, y + 0.18 * h, 0.36 * w, 0.4 * h), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(x + 0.25 * w, y + 0.42 * h, 0.5 * w, 0.38 * h));
}

// The disc goes down first because the symbol is drawn in white on top of it. The symbol functions
// set their own pen and brush.
void drawIndicator(QPainter& p, const QRectF& r, bool on, void (*symbol)(QPainter&, const QRectF&)) {
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), 1));
    p.setBrush(on ? kGreen : kRed);
    p.drawEllipse(r);
    symbol(p, r);
}

} // namespace

QPixmap face(Face f) {
    QPixmap pm(faceWidth, faceHeight);
    // A new pixmap has undefined content, and the corners outside the rounded cap are never
    // painted, so it has to be cleared first.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF cap(1.5, 1.5, faceWidth - 3, faceHeight - 3);
    const double radius = 7;
    QPainterPath shape;
    shape.addRoundedRect(cap, radius, radius);
    // A graphite key cap, faintly checkered so that it reads as a surface.
    QLinearGradient body(0, 0, 0, faceHeight);
    body.setColorAt(0, QColor(0x4a, 0x4d, 0x53));
    body.setColorAt(1, QColor(0x2c, 0x2e, 0x32));
    p.fillPath(shape, body);
    // The clip keeps the checker and the strip inside the rounded corners; restore() lifts it
    // before the outline is drawn, which would otherwise lose its outer half.
    p.save();
    p.setClipPath(shape);
    // Every second row starts 5 pixels further right: row 0 has squares at 0, 10, 20 and row 5 at
    // 5, 15, 25.
    for (int y = 0; y < faceHeight; y += 5)
        for (int x = (y / 5) % 2 * 5; x < faceWidth; x += 10)
            p.fillRect(QRectF(x, y, 5, 5), QColor(255, 255, 255, 9));
    // The light strip across the top quarter: blue while off, green while
    // the button's playback runs.
    const bool off = f == Face::Off || f == Face::OffMulti;
    const QColor strip = off ? QColor(0x2a, 0x78, 0xe0) : kGreen;
    QLinearGradient glow(0, 0, 0, faceHeight / 4.0);
    glow.setColorAt(0, strip.lighter(135));
    glow.setColorAt(1, strip.darker(120));
    p.fillRect(QRectF(0, 0, faceWidth, faceHeight / 4.0), glow);
    p.restore();
    p.setPen(QPen(QColor(0x12, 0x12, 0x14), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);

    const double d = 16, bottom = faceHeight - d - 6;
    if (f == Face::OffMulti || f == Face::OnMulti) {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(15);
        font.setBold(true);
        QPainterPath word;
        const QFontMetricsF fm(font);
        const QString text = QStringLiteral("MULTI");
        // The word is a path so that it can be stroked in black and then filled in white, which
        // keeps it readable on the key. The height given is the baseline.
        word.addText((faceWidth - fm.horizontalAdvance(text)) / 2, faceHeight - 8, font, text);
        p.setPen(QPen(Qt::black, 2.5));
        p.drawPath(word);
        p.fillPath(word, Qt::white);
    } else if (f != Face::Off) {
        // LockAndAudio counts in both tests, so both lamps turn green; a face named in neither
        // test shows two red lamps.
        const bool audio = f == Face::AudioOn || f == Face::LockAndAudio;
        const bool locked = f == Face::Locked || f == Face::LockAndAudio;
        drawIndicator(p, QRectF(8, bottom, d, d), audio, drawSpeaker);
        drawIndicator(p, QRectF(faceWidth - 8 - d, bottom, d, d), locked, drawPadlock);
    }
    return pm;
}

QPixmap background() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize s = screen ? screen->size() : QSize(1920, 1080);
    // The size is a minimum, not a fixed one: a 1920 x 1080 screen gets 1920 x 1200, and a larger
    // screen keeps its own size.
    QPixmap pm(std::max(s.width(), 1920), std::max(s.height(), 1200));
    QPainter p(&pm);
    // Near the console's own grey, so that every text laid on it stays as
    // readable as before, with a fine grid like a desk's surface.
    QLinearGradient g(0, 0, 0, pm.height());
    g.setColorAt(0, QColor(0x46, 0x47, 0x4b));
    g.setColorAt(1, QColor(0x34, 0x35, 0x38));
    p.fillRect(pm.rect(), g);
    p.setPen(QColor(255, 255, 255, 10));
    for (int x = 0; x < pm.width(); x += 24)
        p.drawLine(x, 0, x, pm.height());
    for (int y = 0; y < pm.height(); y += 24)
        p.drawLine(0, y, pm.width(), y);
    return pm;
}

QPixmap sheet() {
    QPixmap pm(64, 64);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, pm.height());
    g.setColorAt(0, QColor(0x42, 0x43, 0x47));
    g.setColorAt(1, QColor(0x30, 0x31, 0x34));
    p.fillRect(pm.rect(), g);
    return pm;
}

} // namespace look
