/*
 * Draws one channel as a vertical fader with its labels and buttons, and turns mouse input on them
 * into a level from 0 to 255. eventFilter receives the mouse events of the child widgets and
 * passes them to the click methods or to the strip methods, where a press on the knob starts a
 * drag and a press elsewhere starts a timed scroll. These end in setMyValue, which updates the
 * display, and in write, which stores level and owner in the channel tables shared through ZLC1.
 * write does not check the channel number, so bound or allowed must be asked first. Listeners
 * learn of changes through the mouseDown, change and mouseUp signals.
 */
#include "programmer/Wheel.h"

#include "core/ZLC1.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PlaybackEngine.h"
#include "core/services/PlaybackFrame.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"

#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace programmer {

namespace {

constexpr int kStripHeight = 1300;
constexpr int kKnobLeft = 60, kKnobWidth = 450, kKnobHeight = 225;
constexpr int kRidgeTop = 120, kRidgeBottom = 1215;

int px(double twips) {
    return platform::twipsToPixels(twips);
}

void place(QWidget* w, int x, int y, int width, int height) {
    w->setGeometry(px(x), px(y), px(width), px(height));
}

void colours(QWidget* w, int back, int fore) {
    // The Faders page sets a fader's colours again on every tick its level
    // moves: the same colours once more cost a restyle for nothing.
    const QColor b = platform::toQColor(back), f = platform::toQColor(fore);
    const QPalette& now = w->palette();
    auto holds = [&now](QPalette::ColorGroup g, QPalette::ColorRole r, const QColor& c) {
        return now.isBrushSet(g, r) && now.brush(g, r).style() == Qt::SolidPattern && now.color(g, r) == c;
    };
    // WA_SetPalette must be set too: without it the colours could come from the parent and change
    // with it. The three groups are compared because setColor without a group writes all of them.
    if (w->autoFillBackground() && w->testAttribute(Qt::WA_SetPalette)) {
        bool same = true;
        for (const auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            same = same && holds(g, QPalette::Window, b) && holds(g, QPalette::Button, b) &&
                   holds(g, QPalette::WindowText, f) && holds(g, QPalette::ButtonText, f);
        if (same) return;
    }
    QPalette p = now;
    p.setColor(QPalette::Window, b);
    p.setColor(QPalette::Button, b);
    p.setColor(QPalette::WindowText, f);
    p.setColor(QPalette::ButtonText, f);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QLabel* label(QWidget* parent, const QString& text, int back, int fore, double points, bool bold,
              const QString& tip) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    colours(l, back, fore);
    QFont f = l->font();
    f.setPointSizeF(points);
    f.setBold(bold);
    l->setFont(f);
    l->setToolTip(tip);
    return l;
}

// The fader strip: its ridges move with the level, and its border.
class Strip : public QFrame {
  public:
    Strip(Wheel* wheel, QWidget* parent) : QFrame(parent), wheel_(wheel) {}

  protected:
    void paintEvent(QPaintEvent* e) override {
        QFrame::paintEvent(e);
        QPainter p(this);
        p.setPen(QPen(platform::toQColor(0xC0C0C0), 3));
        // The ridge positions belong to the wheel, so moveLines has to call update on the strip
        // for a move to show.
        for (int i = 0; i < 6; ++i) {
            const int y = px(wheel_->ridgeY(i));
            p.drawLine(px(90), y, px(435), y);
        }
        p.setPen(QPen(platform::toQColor(0x404040), 3));
        p.drawLine(px(90), px(90), px(90), px(1215));
        p.drawLine(px(460), px(90), px(460), px(1215));
        p.drawLine(px(465), px(90), px(90), px(90));
        p.drawLine(px(450), px(1215), px(105), px(1215));
        p.setPen(QPen(platform::toQColor(0x0000C0), 2));
        p.drawLine(0, px(650), width(), px(650)); // between the halves
    }

  private:
    Wheel* wheel_;
};

int buttonOf(const QMouseEvent* me) {
    return me->button() == Qt::RightButton ? 2 : me->button() == Qt::LeftButton ? 1 : 4;
}

} // namespace

Wheel::Wheel(QWidget* parent) : QWidget(parent) {
    // The window scrollers move a channel wheel with the labels and boxes.
    setProperty("scrollKind", QStringLiteral("wheel"));
    resize(px(675), px(3810));
    colours(this, 0x404040, 0xFFFFFF);
    lblChannel = label(this, QString(), 0x404040, 0xFFFFFF, 8.25, false, QString());
    lblChannel->setWordWrap(true);
    place(lblChannel, 30, 45, 600, 585);
    imgGobo = new QLabel(this);
    imgGobo->setScaledContents(true);
    place(imgGobo, 30, 45, 600, 600);
    imgGobo->hide();
    lblValue = label(this, QStringLiteral("0"), 0, 0xFFFFFF, 9.75, true,
                     QStringLiteral("Click here to enter a direct value "));
    place(lblValue, 45, 630, 570, 270);
    LBL255 = label(this, QStringLiteral("Full"), 0, 0xFFFFFF, 8.25, true,
                   QStringLiteral("Full DMX value on this channel"));
    place(LBL255, 45, 930, 570, 300);
    frmFader = new Strip(this, this);
    colours(frmFader, 0x808080, 0xFFFFFF);
    frmFader->setToolTip(QStringLiteral("Use your Mouse Wheel to adjust"));
    place(frmFader, 45, 1230, 570, kStripHeight);
    lblPercentage = label(frmFader, QStringLiteral("100%"), 0, 0xFFFFFF, 8.25, false,
                          QStringLiteral("Rough adjust for channel value"));
    // Disabled in look only: presses on the knob belong to the strip.
    lblPercentage->setAttribute(Qt::WA_TransparentForMouseEvents);
    place(lblPercentage, kKnobLeft, 525, kKnobWidth, kKnobHeight);
    const int playbackTop[2] = {1125, -45};
    for (int i = 0; i < 2; ++i) {
        QLabel* l = label(frmFader, QStringLiteral("0"), 0, 0x00FFFF, 9, true,
                          QStringLiteral("Channel Belongs to this Playback"));
        l->setAutoFillBackground(false);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        place(l, 135, playbackTop[i], 315, 225);
        lblPlaybackNumber[size_t(i)] = l;
    }
    // The knob lies over the playback's number at either end of the strip:
    // the level stays readable, and the number at the other end still shows.
    lblPercentage->raise();
    LBL0 = label(this, QStringLiteral("Off"), 0, 0xFFFFFF, 8.25, true,
                 QStringLiteral("Zero DMX value on this channel, right click to remove from playback."));
    place(LBL0, 45, 2565, 570, 300);
    ButtonPlus1 = new QPushButton(this);
    colours(ButtonPlus1, 0x404040, 0xFFFFFF);
    QFont bf = ButtonPlus1->font();
    bf.setPointSizeF(6.75);
    bf.setBold(true);
    ButtonPlus1->setFont(bf);
    place(ButtonPlus1, 0, 2880, 675, 480);

    for (QWidget* w :
         {static_cast<QWidget*>(lblChannel), static_cast<QWidget*>(imgGobo), static_cast<QWidget*>(lblValue),
          static_cast<QWidget*>(LBL255), static_cast<QWidget*>(frmFader), static_cast<QWidget*>(LBL0),
          static_cast<QWidget*>(ButtonPlus1)})
        w->installEventFilter(this);
    // Moves must arrive with no button down as well, since stripMouseMove reports them through
    // mouseMoving.
    frmFader->setMouseTracking(true);
    connect(ButtonPlus1, &QPushButton::clicked, this, [this] { emit propertyClicked(1, 1); });

    tmrScroll.setInterval(1);
    tmrScroll.onTick = [this] { scrollTick(); };
    // Comes last, since it writes to labels made above; it also brings the knob from its
    // provisional 525 to the bottom of its travel, 1075.
    setMyValue(0);
}

// ---- display ----

void Wheel::refreshDisplay() {
    lblValue->setText(QString::number(value_));
    // 128 gives 50.2 and shows 50%; 1 gives 0.39 and shows 0% although the level is not zero.
    const long percent = value_ == 0 ? 0 : long(platform::roundHalfEven(double(value_) / 255 * 100));
    lblPercentage->setText(QString::number(percent) + QLatin1Char('%'));
    // Sent on each refresh, whether or not the level moved, so listeners must bear repeats.
    emit change();
}

// The knob's top edge in twips: 0 at level 255, 1075 at level 0, about 535 at level 128.
double Wheel::knobTop() const {
    return double(kStripHeight - kKnobHeight) / 255 * std::abs(double(value_ - 255));
}

// Changes the wheel alone: the shared channel tables are untouched here, and the range in minValue
// and maxValue is not applied. change goes out before the knob moves and before a caller writes
// the channel.
void Wheel::setMyValue(long newValue) {
    value_ = newValue;
    refreshDisplay();
    lblPercentage->move(px(kKnobLeft), px(knobTop()));
}

void Wheel::changeActiveColor(int colorref) {
    colours(frmFader, colorref, 0xFFFFFF);
}

void Wheel::resetColor() {
    colours(ButtonPlus1, 0x404040, 0xFFFFFF);
}

void Wheel::updatePlayback(long thePlayback) {
    for (QLabel* l : lblPlaybackNumber)
        l->setText(QString::number(thePlayback));
}

void Wheel::refreshMe() {
    for (QWidget* w : {static_cast<QWidget*>(ButtonPlus1), static_cast<QWidget*>(LBL0),
                       static_cast<QWidget*>(LBL255), static_cast<QWidget*>(lblPercentage),
                       static_cast<QWidget*>(lblChannel), static_cast<QWidget*>(frmFader)})
        w->update();
}

void Wheel::fitName() {
    // The name shows whole on the narrow button: smaller, or with its words
    // on two lines split at the space nearest the middle.
    const int room = std::max(1, ButtonPlus1->width() - 6);
    const QString oneLine = channelName.simplified();
    qsizetype space = -1;
    const qsizetype middle = oneLine.size() / 2;
    // In "color wheel two" the middle is 7 and the spaces are at 5 and 11, so it splits after
    // "color". On a tie the earlier space wins.
    for (qsizetype i = 0; i < oneLine.size(); ++i)
        if (oneLine[i] == QLatin1Char(' ') && (space < 0 || std::abs(i - middle) < std::abs(space - middle)))
            space = i;
    const QString twoLines =
        space > 0 ? oneLine.left(space) + QLatin1Char('\n') + oneLine.mid(space + 1) : QString();
    auto widest = [](const QFont& f, const QString& text) {
        const QFontMetrics fm(f);
        int w = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            w = std::max(w, fm.horizontalAdvance(line));
        return w;
    };
    QFont f = ButtonPlus1->font();
    QString shown = twoLines.isEmpty() ? oneLine : twoLines;
    double points = 5.5;
    // Each size is tried on one line, then on two, before the next smaller one. If nothing fits,
    // the defaults set above stand: 5.5 points, and two lines where there is a space.
    for (const double pt : {6.75, 6.0, 5.5}) {
        f.setPointSizeF(pt);
        if (widest(f, oneLine) <= room) {
            shown = oneLine;
            points = pt;
            break;
        }
        if (!twoLines.isEmpty() && widest(f, twoLines) <= room) {
            shown = twoLines;
            points = pt;
            break;
        }
    }
    f.setPointSizeF(points);
    ButtonPlus1->setFont(f);
    ButtonPlus1->setText(shown);
    ButtonPlus1->setToolTip(channelName);
}

void Wheel::showOnChannelLabel(const QString& text) {
    // The label wraps at spaces; a word wider than the label takes a
    // smaller face so that it shows whole.
    if (fittedWidth_ == lblChannel->width() && fittedText_ == text && lblChannel->text() == text &&
        lblChannel->font() == fittedFont_)
        return;
    const int room = std::max(1, lblChannel->width() - 2);
    QFont f = lblChannel->font();
    // A colour fader shows a new colour number on every tick its mix moves:
    // the four faces' measures are kept while the label keeps the face this
    // fit gave it, which differs from the others by its size alone.
    static constexpr std::array<double, 4> sizes{8.25, 7.0, 6.0, 5.25};
    if (fitMeasures_.empty() || !(f == fittedFont_)) {
        fitMeasures_.clear();
        for (const double pt : sizes) {
            f.setPointSizeF(pt);
            fitMeasures_.emplace_back(f);
        }
    }
    const QList<QStringView> words = QStringView(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (size_t i = 0; i < sizes.size(); ++i) {
        f.setPointSizeF(sizes[i]);
        bool fits = true;
        for (const QStringView word : words)
            fits = fits && fitMeasures_[i].horizontalAdvance(word.toString()) <= room;
        // If no size fits, the loop ends with the font at 5.25 points, and that is used.
        if (fits) break;
    }
    lblChannel->setFont(f);
    lblChannel->setText(text);
    fittedText_ = text;
    fittedWidth_ = lblChannel->width();
    fittedFont_ = lblChannel->font();
}

void Wheel::changeChannelName(const QString& theString) {
    channelName = theString;
    fitName();
    // The label takes the name only once a channel number is set, so assign myChannelNumber before
    // the name.
    if (myChannelNumber > 0) showOnChannelLabel(channelName);
    // Prefixes cover longer spellings: "magenta" begins with "magen". The match is case-sensitive,
    // and the flag is set here but not cleared by a later name.
    for (const char* prefix : {"red", "green", "blue", "cya", "magen", "yell"})
        if (channelName.startsWith(QLatin1String(prefix), Qt::CaseSensitive)) colorMixChannel = true;
}

void Wheel::updateMinMax(long min, long MAX) {
    // A limit outside 0 to 255 is refused and the former range stays. The limits act on the
    // stepping in moveLines; dragging and typed values do not read them.
    if (MAX >= 256 || min < 0) return;
    minValue = min;
    maxValue = MAX;
    QPalette p = lblChannel->palette();
    p.setColor(QPalette::WindowText, platform::toQColor(0x00FFFF)); // a limited range
    lblChannel->setPalette(p);
}

int Wheel::classifyPropertyText(const QString& text) {
    if (text.isEmpty()) return 0;
    // Looks at the fourth character from the end, or the first of a shorter text. "16711680" has a
    // digit there and counts as a colour (3), "star.bmp" has a dot and is a picture (1), "Open" is
    // plain text (2).
    const QChar c = text.at(std::max<qsizetype>(0, text.size() - 4));
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return 3;
    const QString ext = text.right(4).trimmed().toLower();
    if (ext == QLatin1String(".bmp") || ext == QLatin1String(".ico")) return 1;
    return 2;
}

void Wheel::updateProperty(const QString& theUpdateInfo) {
    // The text goes in first, so an early return for a missing picture or a false number leaves it
    // set on the label.
    showOnChannelLabel(theUpdateInfo);
    try {
        switch (classifyPropertyText(theUpdateInfo)) {
        case 1: {
            const QString file = platform::inProgramFolder(QStringLiteral("images/") + theUpdateInfo);
            if (!QFile::exists(file)) return;
            QPixmap picture;
            if (!picture.load(file)) return;
            imgGobo->hide();
            imgGobo->setPixmap(picture);
            imgGobo->show();
            lblChannel->hide();
            return;
        }
        case 3: {
            if (!platform::isNumeric(theUpdateInfo)) return; // fails silently, the text stays
            const int colour = platform::toInt32(platform::val(theUpdateInfo));
            colours(lblChannel, colour, colour);
            lblChannel->show();
            imgGobo->hide();
            return;
        }
        default:
            lblChannel->show();
            imgGobo->hide();
        }
    } catch (const platform::Error&) {
    }
}

// ---- the channel ----

bool Wheel::bound() const {
    // Both tables are tested because write indexes both; a wheel with no channel number fails at
    // the first test.
    return myChannelNumber > 0 && ZLC1::dmxValues.inRange(myChannelNumber) &&
           ZLC1::channelOwner.inRange(myChannelNumber);
}

bool Wheel::allowed() const {
    return bound() && services::playbackEngine().checkPriorities(myChannelNumber, false);
}

void Wheel::write(long level, long owner) {
    ZLC1::dmxValues(myChannelNumber) = qint32(level);
    ZLC1::channelOwner(myChannelNumber) = qint16(owner);
}

// Presents a completed change to listeners as a whole gesture: mouseDown, change, mouseUp. Callers
// write the channel first, so listeners find the new level in the tables at this point.
void Wheel::closing() {
    refreshDisplay();
    emit mouseDown();
    emit change();
    emit mouseUp();
}

// A positive argument lowers the level and a negative one raises it. Its size moves the ridges
// only; the level changes by at most 1 per call, so -5 turns 100 into 101.
void Wheel::moveLines(long upOrDown) {
    // Ridges wrap at the ends of their travel: 1213 + 5 = 1218 passes 1215 and starts again at
    // 120.
    for (int& y : ridges_) {
        if (y < kRidgeBottom && upOrDown > 0) {
            y += int(upOrDown);
            if (y >= kRidgeBottom) y = kRidgeTop;
        } else if (y > kRidgeTop && upOrDown < 0) {
            y += int(upOrDown);
            if (y <= kRidgeTop) y = kRidgeBottom;
        }
    }
    frmFader->update();
    const long v = value_;
    long next;
    if (upOrDown > 0 && v != minValue && v > 0) {
        next = v - 1; // a level already below the range keeps falling to 0
    } else if (upOrDown < 0 && v < maxValue) {
        next = v + 1;
    } else {
        refreshDisplay();
        return;
    }
    // The wheel moves even when priorities refuse the channel; then the display alone changes. In
    // a permitted step change is emitted three times, the first before the write.
    setMyValue(next);
    if (allowed()) {
        write(value_, ZLC1::currentPlayback);
        // With a chase running and the palettes not in live mode, the hand-set channel is taken
        // out of the chase.
        if (!services::paletteWindow().palettesLiveMode() &&
            services::playbackFrame().getChaserFlag(ZLC1::currentPlayback) &&
            ZLC1::channelLone.inRange(myChannelNumber))
            ZLC1::channelLone(myChannelNumber) = true;
        updatePlayback(ZLC1::channelOwner(myChannelNumber));
        emit change();
    }
    refreshDisplay();
}

// Sets a level for the current playback. It asks bound rather than allowed, so priorities do not
// hold it back, and it clamps instead of refusing: 300 becomes 255.
void Wheel::updateValue(long theNewValue) {
    if (!bound()) return;
    setMyValue(std::clamp(theNewValue, 0L, 255L));
    write(value_, ZLC1::currentPlayback);
    updatePlayback(ZLC1::currentPlayback);
    closing();
}

// Level 0 and owner 0 go to the channel, while the wheel keeps its own value on display.
void Wheel::releaseValue() {
    if (!bound()) return;
    write(0, 0);
    updatePlayback(ZLC1::currentPlayback);
    closing();
}

void Wheel::increaseValue() {
    if (!bound() || value_ + 1 >= 256) return;
    emit mouseDown();
    moveLines(-5);
    emit change();
    emit mouseUp();
}

void Wheel::decreaseValue() {
    if (!bound() || value_ - 1 < 0) return;
    emit mouseDown();
    moveLines(5);
    emit change();
    emit mouseUp();
}

// Going to full also lifts a range set by updateMinMax and returns the label's text to white.
void Wheel::fullClick() {
    if (!allowed()) return;
    setMyValue(255);
    minValue = 0;
    maxValue = 255;
    QPalette p = lblChannel->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    lblChannel->setPalette(p);
    write(value_, ZLC1::currentPlayback);
    updatePlayback(ZLC1::currentPlayback);
    closing();
}

// Drops the level to 0 and lifts the range as fullClick does, but the left button leaves the
// channel with its present owner.
void Wheel::offMouseDown(int button) {
    if (!allowed()) return;
    setMyValue(0);
    minValue = 0;
    maxValue = 255;
    QPalette p = lblChannel->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    lblChannel->setPalette(p);
    // The right button takes the channel out of every playback.
    write(0, button == 2 ? 0 : ZLC1::channelOwner(myChannelNumber));
    updatePlayback(ZLC1::currentPlayback);
    closing();
}

void Wheel::valueClick() {
    const QString reply =
        platform::inputBox(QStringLiteral("Please Enter Value:"), QStringLiteral("Direct DMX Value"));
    if (!platform::isNumeric(reply)) return;
    long n = 0;
    try {
        n = platform::toInt32(platform::val(reply));
    } catch (const platform::Error& e) {
        platform::msgBox(QStringLiteral("Please Enter a Value from 0 to 255 ") + QString::number(e.number()));
        return;
    }
    // The message above is for a number that cannot be converted to 32 bits; one that converts but
    // lies outside 0 to 255 is dropped silently.
    if (n < 0 || n > 255) return;
    setMyValue(n);
    if (!allowed()) return;
    write(value_, ZLC1::currentPlayback);
    updatePlayback(ZLC1::currentPlayback);
    closing();
}

// ---- the strip ----

double Wheel::secondsSinceMidnight() {
    // Starts again at 0 at midnight; scrollTick then sees a negative elapsed time and uses its
    // slowest interval.
    return platform::currentDateTime().time().msecsSinceStartOfDay() / 1000.0;
}

bool Wheel::grabKnob(double x, double y) {
    const double top = knobTop();
    if (y < top || y > top + kKnobHeight || x < kKnobLeft || x > kKnobLeft + kKnobWidth) return false;
    dragging_ = true;
    // dragTo reads heights on the full 1300 scale, not the knob's 1075. Level 128 lies at about
    // 647, and 647 / 1300 * 255 rounds to 127, which dragTo turns back into 128. Grabbing the knob
    // without moving it therefore keeps the level.
    const double p = std::abs(double(value_) / 255 * kStripHeight - kStripHeight);
    // Where the display lets a program move the pointer, it goes to the
    // value's height; elsewhere the drag keeps the pointer's distance from it.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        const QPoint at(int(std::lround(x / platform::screenTwipsPerPixelX())),
                        int(std::lround(p / platform::screenTwipsPerPixelY())));
        QCursor::setPos(frmFader->mapToGlobal(at));
        dragOffset_ = 0;
    } else {
        dragOffset_ = y - p;
    }
    return true;
}

void Wheel::dragTo(double y) {
    long r = long(platform::roundHalfEven((y - dragOffset_) / kStripHeight * 255));
    r = std::clamp(r, 0L, 255L);
    updateValue(255 - r);
}

void Wheel::stripMouseDown(int, double x, double y) {
    // The knob has precedence. Elsewhere a press scrolls: in the top half, above 650, the level
    // rises, in the lower half it falls.
    if (grabKnob(x, y)) return;
    scrollStep_ = y < kStripHeight / 2.0 ? -5 : 5;
    tmrScroll.setEnabled(true);
    mouseDownFlag = true;
    // The press time is rounded to whole seconds, so the slow phase varies: a press at 10.4 counts
    // from 10 and leaves it after 0.1 s, one at 10.6 counts from 11 and leaves it after 0.9 s.
    pressTime_ = platform::roundHalfEven(secondsSinceMidnight());
    emit mouseDown();
}

void Wheel::scrollTick() {
    const double elapsed = secondsSinceMidnight() - pressTime_;
    // Scrolling speeds up while the button is held: interval 100 below half a second, 50 after one
    // second, 1 after two. From half a second to one the interval stays as it is.
    int interval = tmrScroll.interval();
    if (elapsed < 0.5)
        interval = 100;
    else if (elapsed > 2)
        interval = 1;
    else if (elapsed > 1)
        interval = 50;
    if (interval != tmrScroll.interval()) tmrScroll.setInterval(interval);
    if (scrollStep_ != 0) moveLines(scrollStep_);
}

void Wheel::stripMouseMove(bool leftOnly, double x, double y) {
    // Off the knob, a move with just the left button down repeats the press: crossing the middle
    // reverses the direction, the hold time starts afresh, and reaching the knob begins a drag.
    if (dragging_)
        dragTo(y);
    else if (leftOnly)
        stripMouseDown(1, x, y);
    emit mouseMoving(x, y);
}

void Wheel::stripMouseUp() {
    scrollStep_ = 0;
    tmrScroll.setEnabled(false);
    mouseDownFlag = false;
    pressTime_ = 0;
    dragging_ = false;
    dragOffset_ = 0;
    emit mouseUp();
}

bool Wheel::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type t = e->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseMove)
        return false;
    auto* me = static_cast<QMouseEvent*>(e);
    // Positions come in pixels; the strip's geometry and its signals work in twips.
    const double x = me->position().x() * platform::screenTwipsPerPixelX();
    const double y = me->position().y() * platform::screenTwipsPerPixelY();
    if (watched == frmFader) {
        if (t == QEvent::MouseButtonPress) stripMouseDown(buttonOf(me), x, y);
        if (t == QEvent::MouseMove) stripMouseMove(me->buttons() == Qt::LeftButton, x, y);
        if (t == QEvent::MouseButtonRelease) stripMouseUp();
        // Strip events are consumed here; for the other widgets false lets them through, which the
        // button needs to emit clicked.
        return true;
    }
    if (watched == LBL255 && t == QEvent::MouseButtonRelease) fullClick();
    if (watched == LBL0 && t == QEvent::MouseButtonPress) offMouseDown(buttonOf(me));
    if (watched == lblValue && t == QEvent::MouseButtonRelease) valueClick();
    if ((watched == lblChannel || watched == imgGobo) && t == QEvent::MouseButtonRelease)
        emit clickChannelProperties();
    if (watched == ButtonPlus1 && t == QEvent::MouseButtonPress) {
        emit propertyClicked(x, y);
        // The button stays inverted until resetColor is called.
        colours(ButtonPlus1, 0xFFFFFF, 0);
    }
    return false;
}

} // namespace programmer
