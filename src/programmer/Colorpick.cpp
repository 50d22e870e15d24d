/*
 * Shows a colour gradient and turns mouse presses and drags on it into DMX levels for the current
 * fixture. A mouse event passes through the event filter to the gesture methods, which sample the
 * gradient into a packed colour and its three components, then write those to the fixture's
 * channels. The pick mode is shared state outside the window: it decides which channels are
 * written, and the captions follow it only when they are refreshed. Writing levels also fills the
 * component boxes, whose change signal leads back to the write, so a flag breaks that loop.
 */
#include "programmer/Colorpick.h"

#include "core/ZLC1.h"
#include "core/services/PlaybackEngine.h"
#include "core/services/Programmer.h"
#include "platform/Colour.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

namespace programmer {

int& colorPickMode() {
    static int mode = 0;
    return mode;
}

// Like the pick mode, this is handed out by reference, so callers can reset it before they show
// the window and read it afterwards.
long& colorPicked() {
    static long picked = 0;
    return picked;
}

// A "red" channel settles the answer at once, while "cyan" is only remembered, so a fixture with
// both gives 1 whatever their order. Without a valid light class the result is 0.
int colorPickModeForCurrentFixture() {
    using namespace ZLC1;
    if (currentLightClass < 1 || !lightClasses.inRange(currentLightClass)) return 0;
    const long n = lightClasses(currentLightClass).ChannelsUsed;
    int mode = 0;
    for (long ch = currentStartChannel; ch < currentStartChannel + n; ++ch) {
        if (!channelProperty.inRange(ch)) continue;
        const QString a = channelProperty(ch).trimmed();
        if (a == QLatin1String("red")) return 1;
        if (a == QLatin1String("cyan")) mode = 2;
    }
    return mode;
}

namespace {

int px(double twips) {
    return platform::twipsToPixels(twips);
}

// Colours are packed with red in the low byte, so 0x0000FF is red. The auto fill is needed because
// a label does not otherwise paint its palette background.
void colours(QWidget* w, int back, int fore) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, platform::toQColor(back));
    p.setColor(QPalette::WindowText, platform::toQColor(fore));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QLabel* caption(QWidget* parent, const QString& text, int colour, int x, int y) {
    auto* l = new QLabel(text, parent);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, platform::toQColor(colour));
    l->setPalette(p);
    l->setGeometry(px(x), px(y), px(855), px(225));
    return l;
}

} // namespace

// Created on first use and not deleted here, so the window and its last picked colour outlive each
// hide.
Colorpick& Colorpick::instance() {
    static Colorpick* w = new Colorpick;
    return *w;
}

// Each quarter of 64 columns ramps one component in steps of 4, and blue is twice the row, capped
// because row 128 would give 256. Column 100, row 40 lies in quarter 1 with c = 36, which gives
// red 255, green 144, blue 80.
QRgb Colorpick::fieldColour(int column, int row) {
    const int c = column % 64;
    const int b = std::min(255, 2 * row);
    switch (column / 64) {
    case 0:
        return qRgb(4 * c, 0, b);
    case 1:
        return qRgb(255, 4 * c, b);
    case 2:
        return qRgb(255 - 4 * c, 255, b);
    default:
        return qRgb(0, 255 - 4 * c, b);
    }
}

Colorpick::Colorpick(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Colorpick"));
    setWindowTitle(QStringLiteral("Color Pallette"));
    colours(this, 0x404040, 0xFFFFFF);
    setFixedSize(px(4200), px(3645));
    field_ = QImage(256, 129, QImage::Format_RGB32);
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 129; ++y)
            field_.setPixel(x, y, fieldColour(x, y));
    CPic1 = new QLabel(this);
    // The field's size is in real pixels, not converted twips, so a mouse position on the label is
    // directly a pixel of the image.
    CPic1->setGeometry(px(120), px(120), 256, 129);
    CPic1->setPixmap(QPixmap::fromImage(field_));
    CPic1->installEventFilter(this);
    CPic1->setFocusPolicy(Qt::StrongFocus);
    auto* plabel = new QLabel(QStringLiteral("Color"), this);
    QFont bold = plabel->font();
    bold.setBold(true);
    plabel->setFont(bold);
    QPalette gp = plabel->palette();
    gp.setColor(QPalette::WindowText, QColor(0xC0, 0xC0, 0xC0));
    plabel->setPalette(gp);
    plabel->setGeometry(px(120), px(2100), px(900), px(225));
    PickLabel = new QLabel(this);
    PickLabel->setFrameShape(QFrame::Box);
    PickLabel->setGeometry(px(120), px(2340), px(900), px(600));
    auto* frame = new QLabel(this);
    frame->setStyleSheet(QStringLiteral("background: #000080; border-radius: 8px;"));
    frame->setGeometry(px(1140), px(2100), px(2820), px(900));
    Label1 = caption(this, QStringLiteral("RED"), 0x0000FF, 1230, 2160);
    Label2 = caption(this, QStringLiteral("BLUE"), 0xFF0000, 2130, 2160);
    Label3 = caption(this, QStringLiteral("GREEN"), 0x00FF00, 3030, 2160);
    int left = 1230;
    for (QLineEdit** box : {&redText, &blueText, &greenText}) {
        *box = new QLineEdit(QStringLiteral("0"), this);
        (*box)->setEnabled(false);
        (*box)->setGeometry(px(left), px(2460), px(810), px(375));
        // A disabled box takes no typing, but setting its text from code still emits this signal.
        QObject::connect(*box, &QLineEdit::textChanged, this, [this] { componentChanged(); });
        left += 900;
    }
    Pick = new QPushButton(QStringLiteral("Done"), this);
    Pick->setGeometry(px(3000), px(3060), px(960), px(420));
    QObject::connect(Pick, &QPushButton::clicked, this, [this] {
        colorPicked() = 1;
        hide();
    });
    captionsForMode();
}

// Reads the pick mode at the moment of the call. The constructor calls it once, so a later change
// of mode needs another call before the captions match.
void Colorpick::captionsForMode() {
    const bool cmy = colorPickMode() == 2;
    Label1->setText(cmy ? QStringLiteral("CYAN") : QStringLiteral("RED"));
    Label2->setText(cmy ? QStringLiteral("MAGENTA") : QStringLiteral("BLUE"));
    Label3->setText(cmy ? QStringLiteral("YELLOW") : QStringLiteral("GREEN"));
}

void Colorpick::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    CPic1->setFocus();
    // Each showing starts with a grey sample, although the last picked components are kept.
    colours(PickLabel, 0xC0C0C0, 0);
}

void Colorpick::closeEvent(QCloseEvent* e) {
    colorPicked() = 0;
    confined_ = false;
    // Closing in the middle of a drag must give the mouse back, or the hidden field would go on
    // holding it.
    CPic1->releaseMouse();
    hide();
    e->accept();
}

void Colorpick::showPicked() {
    colours(PickLabel, picked_, 0);
}

// While confined, a point outside is pulled to the nearest edge: (300, -5) becomes (255, 0).
// Otherwise such a point is ignored and the previous colour stays.
void Colorpick::pickAt(QPoint at) {
    if (confined_) // the pointer cannot leave the field while the button is held
        at = QPoint(std::clamp(at.x(), 0, field_.width() - 1), std::clamp(at.y(), 0, field_.height() - 1));
    if (!field_.rect().contains(at)) return;
    const QRgb c = field_.pixel(at);
    // QRgb holds red in the high colour byte, so the order is turned round here. Red 255, green
    // 144, blue 80 becomes 0x5090FF, and the divisions below take the same three numbers out
    // again.
    picked_ = qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16);
    red_ = picked_ % 256;
    green_ = (picked_ & 0xFF00) / 256;
    blue_ = (picked_ & 0xFF0000) / 65536;
    showPicked();
}

// A press of either kind picks and writes once through the move handler. Only the left button
// confines the pointer and grabs the mouse, so that a drag keeps reporting after it leaves the
// label.
void Colorpick::fieldMouseDown(int button, QPoint at) {
    if (button == 1) {
        confined_ = true;
        CPic1->grabMouse();
        pickAt(at);
    }
    fieldMouseMove(true, at);
}

void Colorpick::fieldMouseMove(bool leftHeld, QPoint at) {
    if (!leftHeld) return;
    pickAt(at);
    setcolorvaluesforfader();
}

void Colorpick::fieldMouseUp() {
    showPicked();
    confined_ = false;
    CPic1->releaseMouse();
}

// Walks the current fixture's channels and writes those whose property names a colour of the pick
// mode. Channels that the priority check refuses for the current playback keep their level and
// owner.
void Colorpick::setcolorvaluesforfader() {
    using namespace ZLC1;
    if (applying_) return; // the component boxes below write back into here
    applying_ = true;
    // Clears the flag on every way out, including the early return below; a flag left set would
    // block all later writes.
    struct Done {
        bool& b;
        ~Done() { b = false; }
    } done{applying_};
    const int mode = colorPickMode();
    if (currentLightClass < 1 || !lightClasses.inRange(currentLightClass)) return;
    const long first = currentStartChannel;
    // The range is inclusive: a start channel of 10 with 4 channels used ends at 13.
    const long last = first + lightClasses(currentLightClass).ChannelsUsed - 1;
    for (long ch = first; ch <= last; ++ch) {
        if (!channelProperty.inRange(ch) || !services::playbackEngine().checkPriorities(ch, false)) continue;
        const QString a = channelProperty(ch);
        // -1 marks a channel that is no colour of this mode, since 0 is a real level.
        long level = -1;
        if (mode == 2) {
            const QString t = a.trimmed();
            // Cyan, magenta and yellow take away red, green and blue, so full red 255 gives cyan 0
            // and red 55 gives cyan 200.
            if (t == QLatin1String("cyan")) level = 255 - red_;
            if (t == QLatin1String("magenta")) level = 255 - green_;
            if (t == QLatin1String("yellow")) level = 255 - blue_;
        } else if (mode == 1) {
            if (a == QLatin1String("red")) {
                level = red_;
                redText->setText(QString::number(red_));
            }
            if (a == QLatin1String("green")) {
                level = green_;
                greenText->setText(QString::number(green_));
            }
            if (a == QLatin1String("blue")) {
                level = blue_;
                blueText->setText(QString::number(blue_));
            }
        }
        if (level < 0) continue;
        dmxValues(ch) = qint32(level);
        // The level and its owner are set together, so the channel counts as the current
        // playback's from here on.
        channelOwner(ch) = currentPlayback;
        channelDisplayColor(ch) = picked_;
        services::programmer().makeLoneFixture(ch);
    }
}

void Colorpick::componentChanged() {
    // While levels are being written the boxes are filled one at a time. Reading them now would
    // replace a fresh green or blue with the old text of a box not yet filled.
    if (applying_) return;
    red_ = redText->text().toInt();
    green_ = greenText->text().toInt();
    blue_ = blueText->text().toInt();
    setcolorvaluesforfader();
    picked_ = red_ | (green_ << 8) | (blue_ << 16);
    showPicked();
}

// The three mouse events are consumed here; everything else goes on to the label. The cast below
// relies on the type check before it.
bool Colorpick::eventFilter(QObject* watched, QEvent* e) {
    if (watched != CPic1) return false;
    const QEvent::Type t = e->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseMove && t != QEvent::MouseButtonRelease)
        return false;
    auto* me = static_cast<QMouseEvent*>(e);
    const QPoint at = me->position().toPoint();
    if (t == QEvent::MouseButtonPress) fieldMouseDown(me->button() == Qt::LeftButton ? 1 : 2, at);
    if (t == QEvent::MouseMove) fieldMouseMove(me->buttons() & Qt::LeftButton, at);
    if (t == QEvent::MouseButtonRelease) fieldMouseUp();
    return true;
}

} // namespace programmer
