/*
 * Builds and runs a floating panel with one column per playback: level slider, labels, GO and menu
 * buttons. loadAnotherFader places each new column beside the last one made and wires its signals
 * with the playback number, which is also the key into columns_, so each handler finds its widgets
 * again through column(). Slider and GO actions go out to frmPlayBackManager and the frame's
 * routes; keys go to Main. The panel also keeps a per-channel level memory, seeded from the DMX
 * values by Form_Load, which has to run before any column is made.
 */
#include "playback/frame/Submaster.h"
#include "playback/frame/LevelMemory.h"

#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "platform/Colour.h"
#include "platform/Error.h"
#include "platform/InputCodes.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/WidgetLook.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <algorithm>

namespace {

constexpr int kGrey = 0x808080;
constexpr int kActive = 16576; // &H40C0

// A fixed 15 twips to the pixel, with the remainder dropped: the 750 twips between columns are 50
// pixels, and 200 twips become 13.
int px(int twips) {
    return twips / 15;
}

QRect place(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

// The colour is also kept as its plain number in a property, so it can be read back without
// parsing the style sheet.
void fill(QFrame* shape, int vbColour) {
    platform::setStyleSheetIfChanged(
        shape, QStringLiteral("QFrame { background-color: %1; border: 1px solid black; border-radius: 6px; }")
                   .arg(platform::toQColor(vbColour).name()));
    shape->setProperty("fillColor", vbColour);
}

void whiteText(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(p);
}

} // namespace

// Made on first use and never deleted, so the reference stays valid until the program ends. As it
// is a widget, the first call must come after the QApplication exists.
Submaster& Submaster::instance() {
    static Submaster* w = new Submaster();
    return *w;
}

Submaster::Submaster() : QWidget(nullptr, Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Submaster"));
    setWindowTitle(QStringLiteral("Playback Sub-Master Panel"));
    resize(px(9135), px(4335));
    move(px(165), px(405));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    setPalette(pal);
    setAutoFillBackground(true);

    Column& t = template_;
    t.shpPlayBackground = new QFrame(this);
    t.shpPlayBackground->setGeometry(place(120, 60, 735, 3930));
    fill(t.shpPlayBackground, kGrey);
    t.Label1 = new QLabel(QStringLiteral("1"), this);
    t.Label1->setGeometry(place(195, 60, 555, 210));
    QFont bold = t.Label1->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    t.Label1->setFont(bold);
    t.Chmastelabel = new QLabel(QStringLiteral("100%"), this);
    t.Chmastelabel->setGeometry(place(210, 330, 555, 255));
    t.Chmastelabel->setFont(QFont(QStringLiteral("Arial"), 9));
    t.VSlider1 = new QSlider(Qt::Vertical, this);
    t.VSlider1->setRange(0, 100);
    t.VSlider1->setGeometry(place(240, 615, 495, 2295));
    t.chasernamelbl = new QLabel(QStringLiteral("chasername"), this);
    t.chasernamelbl->setGeometry(place(135, 2925, 720, 330));
    t.chasernamelbl->setWordWrap(true);
    QFont small = t.chasernamelbl->font();
    small.setPointSizeF(7);
    t.chasernamelbl->setFont(small);
    t.cmdGo = new QPushButton(QStringLiteral("GO!"), this);
    t.cmdGo->setGeometry(place(225, 3150, 525, 405));
    t.cmdPlayPause = new QPushButton(QStringLiteral("Menu"), this);
    t.cmdPlayPause->setGeometry(place(180, 3600, 615, 300));
    for (QLabel* l : {t.Label1, t.Chmastelabel, t.chasernamelbl})
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // An explicit hide keeps the template out of sight even when the panel itself is shown; Qt
    // would otherwise show the children along with it.
    for (QWidget* w : {static_cast<QWidget*>(t.shpPlayBackground), static_cast<QWidget*>(t.Label1),
                       static_cast<QWidget*>(t.Chmastelabel), static_cast<QWidget*>(t.VSlider1),
                       static_cast<QWidget*>(t.chasernamelbl), static_cast<QWidget*>(t.cmdGo),
                       static_cast<QWidget*>(t.cmdPlayPause)})
        w->hide();

    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setGeometry(place(15, 4080, 9060, 225));
    // Its values are twips, as the scroller counts; a step is still a pixel.
    HScroll1->setRange(0, 0);
    HScroll1->setSingleStep(platform::pixelsToTwips(1));
    HScroll1->setPageStep(platform::pixelsToTwips(10));
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { scrollColumns(); });
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setRange(0, 0);
    VScroll1->hide();
    connect(VScroll1, &QScrollBar::valueChanged, this,
            [this] { scroller.pScrollFormSpecial(this, VScroll1, HScroll1); });
}

// The pointer stays good while other columns are added, since map entries do not move, but not
// past removeAllColumns.
Submaster::Column* Submaster::column(int n) {
    auto it = columns_.find(n);
    return it == columns_.end() ? nullptr : &it->second;
}

int32_t Submaster::getMySubmasterValue(int) const {
    return 100;
}

// Both writers call this first, so a changed channel count takes effect at the next write and not
// before.
void Submaster::fitMemory() {
    const long n = ZLC1::numberOfChannels;
    if (valueMemory.ubound() != n || valueMemory.lbound() != 1) valueMemory.redim(1, n);
}

void Submaster::setMyValuemem(int16_t value, long index) {
    fitMemory();
    valueMemory(index) = value;
}

void Submaster::setValuememAll(const int32_t* levels, long count) {
    fitMemory();
    playback::copyAsInt16(levels, count, valueMemory);
}

// Reading never resizes the memory; an index outside its present bounds answers 0.
int32_t Submaster::valueMem(long index) const {
    return valueMemory.inRange(index) ? valueMemory(index) : 0;
}

// Everything goes grey first, so at most one column is left highlighted. A number without a column
// leaves them all grey.
void Submaster::showActivePlayback(int theNumber) {
    fill(template_.shpPlayBackground, kGrey);
    for (auto& [n, c] : columns_)
        fill(c.shpPlayBackground, kGrey);
    if (Column* c = column(theNumber)) fill(c->shpPlayBackground, kActive);
}

// Reached from showEvent and from loadAnotherFader, whichever comes first; the flag makes later
// calls do nothing, so levels stored since then are not overwritten by the DMX values.
void Submaster::Form_Load() {
    if (loaded_) return;
    loaded_ = true;
    valueMemory.redim(1, ZLC1::numberOfChannels);
    miscGlobalFunctions::saveOrRestoreFormPosition(*this, QStringLiteral("GET"));
    // Stops at the first channel dmxValues does not hold, in case that array is shorter than the
    // channel count.
    for (long c = 1; c <= ZLC1::numberOfChannels && ZLC1::dmxValues.inRange(c); ++c)
        valueMemory(c) = ZLC1::dmxValues(c);
    scroller.initializeMe(this, VScroll1, HScroll1, true, 0);
}

// A number that already has a column is left as it is, its texts included. Positions come from the
// previous column, not from a count, so a new column lines up even while the panel is scrolled.
// Playback 1 made first sits at the template's x of 8 pixels, the next at 58, the one after at
// 108.
void Submaster::loadAnotherFader(int playBackNumber, const QString& chasername, const QString& chasernumber) {
    try {
        Form_Load();
        const int n = playBackNumber;
        if (columns_.count(n)) return;
        const int offset = n == 1 ? 0 : px(750);
        Column* previous = lastFaderNumber == 0 ? &template_ : column(lastFaderNumber);
        if (!previous) previous = &template_;
        Column c;
        c.shpPlayBackground = new QFrame(this);
        fill(c.shpPlayBackground, kGrey);
        c.VSlider1 = new QSlider(Qt::Vertical, this);
        c.VSlider1->setRange(0, 100);
        c.cmdPlayPause = new QPushButton(QStringLiteral("Menu"), this);
        c.chasernamelbl = new QLabel(this);
        c.chasernamelbl->setWordWrap(true);
        c.chasernamelbl->setFont(template_.chasernamelbl->font());
        c.Label1 = new QLabel(this);
        c.Label1->setFont(template_.Label1->font());
        c.Chmastelabel = new QLabel(QStringLiteral("100%"), this);
        c.Chmastelabel->setFont(template_.Chmastelabel->font());
        c.cmdGo = new QPushButton(QStringLiteral("GO!"), this);
        auto copyPlace = [offset](QWidget* to, QWidget* from) {
            to->setGeometry(from->x() + offset, from->y(), from->width(), from->height());
            to->setProperty("tag", QStringLiteral("Shortcut"));
            to->show();
            to->raise();
        };
        // Each copied control is raised above those before it, so the background must go first or
        // it would cover the rest. GO comes after the name label, whose lower edge it overlaps.
        copyPlace(c.shpPlayBackground, previous->shpPlayBackground);
        copyPlace(c.VSlider1, previous->VSlider1);
        copyPlace(c.cmdPlayPause, previous->cmdPlayPause);
        copyPlace(c.chasernamelbl, previous->chasernamelbl);
        copyPlace(c.Label1, previous->Label1);
        copyPlace(c.Chmastelabel, previous->Chmastelabel);
        copyPlace(c.cmdGo, previous->cmdGo);
        for (QLabel* l : {c.Label1, c.Chmastelabel, c.chasernamelbl}) {
            l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            whiteText(l);
        }
        // Set before the signals are connected, so making a column does not send 100 to the
        // playback's dimmer.
        c.VSlider1->setValue(100);
        c.chasernamelbl->setText(chasername);
        c.Label1->setText(chasernumber);
        // Stored before the connections are made, because the handlers do nothing for a number
        // they cannot find in columns_.
        columns_[n] = c;
        lastFaderNumber = n;

        QSlider* s = c.VSlider1;
        // A drag takes the scroll path with its start and stop rule. Changes made without holding
        // the handle, such as by keys, wheel or setValue, only set the level; valueChanged is
        // skipped while the handle is down.
        connect(s, &QSlider::sliderMoved, this, [this, n] { VSlider1_Scroll(n); });
        connect(s, &QSlider::valueChanged, this, [this, n, s] {
            if (!s->isSliderDown()) VSlider1_Change(n);
        });
        connect(c.cmdGo, &QPushButton::clicked, this, [this, n] { cmdGo_Click(n); });
        connect(c.cmdPlayPause, &QPushButton::clicked, this, [this, n] {
            frame::routes().showPlaybackMenu(n);
            // Takes the focus back from the button, so that key presses reach the panel's own
            // handlers.
            setFocus();
        });

        // The column's position already has the scrolling in it, so the scrolled distance is added
        // back to get the true right edge. In a panel 609 pixels wide, with playbacks 1 to 12 made
        // in order, the edge is 8 + 550 + 48 = 606 and the range 606 - 609 + 13 = 10 pixels, held
        // in twips. With eleven the sum is negative and the range stays 0.
        const int right =
            c.shpPlayBackground->geometry().right() + platform::twipsToPixels(scroller.lastHorizontalValue);
        HScroll1->setRange(0, platform::pixelsToTwips(std::max(0, right - width() + px(200))));
    } catch (const std::exception&) {
        // A column that cannot be made is left out.
    }
}

void Submaster::VSlider1_Change(int index) {
    Column* c = column(index);
    if (!c) return;
    const int v = c->VSlider1->value();
    c->Chmastelabel->setText(QString::number(v) + QStringLiteral(" %"));
    frmPlayBackManager::instance().setDimmerValue(v, index, false);
}

// Clamped to 0..100 before rounding, and halves go to the even number: 62.5 gives 62, 63.5 gives
// 64. The explicit scroll call applies the start and stop rule, which setValue alone does not, and
// sends the level even when the slider already stood there.
void Submaster::setFader(int n, double percent) {
    Column* c = column(n);
    if (!c) return;
    c->VSlider1->setValue(int(platform::roundHalfEven(std::clamp(percent, 0.0, 100.0))));
    VSlider1_Scroll(n);
}

// The level is sent before anything is started or stopped. Pulling to 0 while the chaser flag is
// set stops the playback and notes "False"; a later move to 5 finds that note with the flag clear,
// plays it and notes "True". If the flag was already clear at 0 the note is unchanged, so a
// playback stopped elsewhere is not started by raising its fader.
void Submaster::VSlider1_Scroll(int index) {
    Column* c = column(index);
    if (!c) return;
    VSlider1_Change(index);
    const int v = c->VSlider1->value();
    frame::PlaybackRoutes& r = frame::routes();
    if (v == 0) {
        if (r.getChaserFlag(index)) {
            r.stopLoadedSequence(index);
            c->faderState = QStringLiteral("False");
        }
    } else if (c->faderState == QLatin1String("False") && !r.getChaserFlag(index)) {
        frmPlayBackManager::instance().playLoadedSequence(index, true, false, false);
        c->faderState = QStringLiteral("True");
    }
}

void Submaster::cmdGo_Click(int index) {
    frmPlayBackManager::instance().playLoadedSequence(index, false, false, false);
    frame::routes().setChaseMode(index, 0, false);
}

void Submaster::scrollColumns() {
    scroller.pScrollFormSpecial(this, VScroll1, HScroll1);
    VScroll1->hide();
}

// Deletes the widgets at once, which also drops their connections, so it must not be called from a
// signal of one of these sliders or buttons. With lastFaderNumber at 0 the next column is placed
// from the template again. The bar is reset last, when no column is left for the scroller to move.
void Submaster::removeAllColumns() {
    for (auto& [n, c] : columns_)
        for (QWidget* w : {static_cast<QWidget*>(c.shpPlayBackground), static_cast<QWidget*>(c.Label1),
                           static_cast<QWidget*>(c.Chmastelabel), static_cast<QWidget*>(c.VSlider1),
                           static_cast<QWidget*>(c.chasernamelbl), static_cast<QWidget*>(c.cmdGo),
                           static_cast<QWidget*>(c.cmdPlayPause)})
            delete w;
    columns_.clear();
    lastFaderNumber = 0;
    HScroll1->setValue(0);
}

void Submaster::showEvent(QShowEvent* e) {
    Form_Load();
    QWidget::showEvent(e);
}

void Submaster::closeEvent(QCloseEvent* e) {
    // Closing only hides the panel; its columns and their states stay.
    e->ignore();
    hide();
    miscGlobalFunctions::saveOrRestoreFormPosition(*this, QStringLiteral("SET"));
}

void Submaster::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A resize can arrive before the constructor has made the bar.
    if (!HScroll1) return;
    // The bar stays along the bottom of the panel's inside.
    HScroll1->setGeometry(HScroll1->x(), height() - HScroll1->height(), std::max(10, width() - px(140)),
                          HScroll1->height());
}

namespace {

// Shift 1, Ctrl 2, Alt 4, as the console's key handlers take them.
int shiftMask(const QKeyEvent* e) {
    // The bits add up, so Shift with Ctrl gives 3.
    const auto m = e->modifiers();
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

} // namespace

// Passed on so the console's keys still work while this panel has the focus. The base class is not
// called, so the event stays accepted and goes no further.
void Submaster::keyPressEvent(QKeyEvent* e) {
    Main::instance().Form_KeyDown(platform::keyCodeOf(e), shiftMask(e));
}

void Submaster::keyReleaseEvent(QKeyEvent* e) {
    Main::instance().Form_KeyUp(platform::keyCodeOf(e), shiftMask(e));
}
