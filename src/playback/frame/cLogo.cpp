/*
 * Paints a vertical gradient strip with two captions into a label's pixmap. The setters store a
 * colour and repaint at once when a box is set, while the captions are plain fields that show up
 * at the next paint. Draw builds the whole strip off screen and hands it to the label in one step.
 */
#include "playback/frame/cLogo.h"

#include "platform/Colour.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <cmath>

// Integer division: 600 pixels give bands of 2. Below 255 the result 0 becomes 1, since a zero
// step would keep Draw's loop from ending.
int cLogo::bandHeight(int h) {
    const int band = h / 255;
    return band == 0 ? 1 : band;
}

void cLogo::setStartColor(int colour) {
    if (colour == start_) return;
    start_ = colour;
    if (box_) Draw();
}

void cLogo::setEndColor(int colour) {
    if (colour == end_) return;
    end_ = colour;
    if (box_) Draw();
}

void cLogo::Draw() {
    if (!box_) return;
    try {
        const int h = box_->height();
        const int w = box_->width();
        if (h <= 0 || w <= 0) return;
        const int band = bandHeight(h);
        const int s = platform::translateColour(start_);
        const int e = platform::translateColour(end_);
        const int sr = platform::redOf(s), sg = platform::greenOf(s), sb = platform::blueOf(s);
        const int dr = platform::redOf(e) - sr, dg = platform::greenOf(e) - sg, db = platform::blueOf(e) - sb;

        QPixmap strip(w, h);
        strip.fill(Qt::transparent);
        QPainter p(&strip);
        QColor current(sr, sg, sb);
        int bottom = h;
        // Fills from the bottom up. The colour worked out here serves the next band, so the first
        // two bands both show the start colour. The last band reaches past the top edge, which
        // leaves no gap.
        for (int i = h; i >= 0; i -= band) {
            p.fillRect(QRect(0, bottom - band, w, band), current);
            bottom -= band;
            const double t = double(h - i) / h;
            current = QColor(int(std::nearbyint(sr + t * dr)), int(std::nearbyint(sg + t * dg)),
                             int(std::nearbyint(sb + t * db)));
        }

        const QFont source = box_->font();
        QFont f(source.family());
        // Points become pixels: 10 points at 96 dpi is 13.3, drawn as 13.
        f.setPixelSize(
            std::max(1, int(std::nearbyint(std::trunc(source.pointSizeF()) * box_->logicalDpiY() / 72.0))));
        f.setWeight(source.bold() ? QFont::Bold : QFont::Normal);
        f.setItalic(source.italic());
        f.setUnderline(source.underline());
        f.setStrikeOut(source.strikeOut());
        f.setStyleStrategy(QFont::PreferAntialias);
        p.setFont(f);
        p.setPen(Qt::white);
        p.setRenderHint(QPainter::TextAntialiasing);
        const int ascent = p.fontMetrics().ascent();
        // Text turned a quarter left: it runs upwards from its point, the top
        // of its letters towards the strip's left edge.
        auto upwards = [&](int x, int y, const QString& text) {
            if (text.isEmpty()) return;
            p.save();
            p.translate(x, y);
            p.rotate(-90);
            p.drawText(0, ascent, text);
            p.restore();
        };
        upwards(5, h - 8, Caption);
        upwards(5, int(std::nearbyint(h / 6.0)), secondCaption);
        p.end();
        box_->setPixmap(strip);
        box_->update();
    } catch (...) {
        // A strip that cannot be painted keeps what it showed.
    }
}
