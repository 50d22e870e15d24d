/*
 * Shows a schedule file as coloured boxes on one track per playback. Loading or moving a scroll
 * bar leads to drawPlaybackTracks, which stores the boxes and asks for a repaint; paintEvent draws
 * from that stored list alone. Positions stay in twips until px() rounds them to pixels.
 */
#include "showcontrol/scheduler/frmTimeLine.h"

#include "core/ZLC1.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"

#include <QFileInfo>
#include <QPainter>
#include <QScrollBar>

namespace showcontrol {

namespace {
constexpr int kTwips = 15; // twips per pixel of the layout
constexpr int kTrackLeft = 105, kTrackTop = 930, kTrackWidth = 12360, kTrackHeight = 585, kBoxHeight = 500;
int px(double twips) {
    return int(std::lround(twips / kTwips));
}
} // namespace

frmTimeLine::frmTimeLine(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Timeline Show Tool"));
    setFixedSize(px(12825), px(5625));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, platform::toQColor(0x404040));
    setPalette(p);
    scale_ = new QScrollBar(Qt::Horizontal, this);
    scale_->setRange(0, 32767);
    // Set before the signals are connected below, so building the window draws nothing.
    scale_->setValue(20);
    scale_->setGeometry(0, px(4680), width(), px(255));
    offset_ = new QScrollBar(Qt::Horizontal, this);
    offset_->setRange(0, 100);
    offset_->setGeometry(0, px(4950), width(), px(255));
    connect(scale_, &QScrollBar::valueChanged, this, [this] { redrawFromBars(); });
    connect(offset_, &QScrollBar::valueChanged, this, [this] { redrawFromBars(); });
}

frmTimeLine& frmTimeLine::instance() {
    // Never deleted, so the widget takes no part in static destruction, when the QApplication may
    // already be gone.
    static frmTimeLine* w = new frmTimeLine;
    return *w;
}

int frmTimeLine::trackTop(int track) {
    // Tracks count from 1, so the first lies at 930 + 585 = 1515 twips, 101 pixels down.
    return kTrackTop + track * kTrackHeight;
}

void frmTimeLine::showEvent(QShowEvent*) {
    // Opening asks for the file once.
    if (asked_) return;
    // Set before the dialog opens, so another show event during it does not ask again.
    // loadschedule sets it too, so a window given its file beforehand does not ask when shown.
    asked_ = true;
    loadschedule(QString());
}

void frmTimeLine::loadschedule(const QString& whichone) {
    asked_ = true;
    QString path = whichone;
    if (path.isEmpty())
        path = platform::openFileDialog(QStringLiteral("Open Schedule File"), platform::programFolder(),
                                        QStringLiteral("(*.ZSC)|*.ZSC"));
    ZLC1::currentFilePath = path;
    ZLC1::sequenceChanged = false;
    if (path.isEmpty() || !timeline_.load(path)) return;
    // With signals on, each setValue could redraw with one bar still at its old value; the single
    // draw below uses the same 20 and 0.
    scale_->blockSignals(true);
    offset_->blockSignals(true);
    scale_->setValue(20);
    offset_->setValue(0);
    scale_->blockSignals(false);
    offset_->blockSignals(false);
    drawPlaybackTracks(20, 0);
}

void frmTimeLine::redrawFromBars() {
    // Negated so that moving the bar right shifts the boxes left: at 30, a row starting at 45 s is
    // drawn where 15 s would be.
    drawPlaybackTracks(scale_->value(), -offset_->value());
}

void frmTimeLine::drawPlaybackTracks(double scale, double offset) {
    // Nothing loaded: no tracks to draw.
    tracksShown_ = timeline_.trackCount();
    drawn_ = timeline_.boxes(scale, offset);
    update();
}

void frmTimeLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (int t = 1; t <= tracksShown_; ++t) {
        const QRect track(px(kTrackLeft), px(trackTop(t)), px(kTrackWidth), px(kTrackHeight));
        p.fillRect(track, platform::toQColor(0xE0E0E0));
        // Keeps boxes and labels that run past either end inside the track.
        p.setClipRect(track);
        for (const TimelineBox& b : drawn_) {
            if (b.track != t) continue;
            const int x = track.left() + px(b.x);
            // The width is the difference of two rounded edges, so neighbours meet without a gap:
            // x 20 and width 20 twips cover pixels 1 to 3, and the next box starts at 3. Negative
            // lengths are drawn with no width.
            p.fillRect(QRect(x, track.top(), std::max(0, px(b.x + b.width) - px(b.x)), px(kBoxHeight)),
                       platform::toQColor(0xFF0000));
            p.setPen(Qt::black);
            p.drawText(QPoint(x, track.top() + px(20) + p.fontMetrics().ascent()), b.label);
        }
        p.setClipping(false);
        // The tracks' borders keep neighbours apart.
        p.setPen(platform::toQColor(0x404040));
        // A one-pixel outline reaches one pixel beyond its rectangle's size, so the rectangle is
        // shrunk to stay within the track.
        p.drawRect(track.adjusted(0, 0, -1, -1));
    }
}

} // namespace showcontrol
