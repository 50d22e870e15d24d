/*
 * Builds a vertical fader for one channel and keeps its slider, level text and stored value in
 * step. A user's slider move reaches userStep, which limits it, writes the shared channel tables
 * if the current playback may take the channel, and hands it to setMyValue for display and the
 * change signal. Values set from code reach the slider through showValue, where setting_ stops
 * them coming back as user moves. A gesture is told to listeners as mouseDown, change, mouseUp, in
 * that order.
 */
#include "palettes/ChannelFader.h"

#include "core/ZLC1.h"
#include "core/services/PlaybackEngine.h"
#include "platform/Colour.h"
#include "platform/Twips.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

namespace palettes {

namespace {
// 0x404040, a grey with three equal bytes. updateProperty also takes it as the number that empties
// the range label.
constexpr int labelGrey = 4210752;

void paint(QWidget* w, int colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, platform::toQColor(colour));
    w->setPalette(p);
}
} // namespace

ChannelFader::ChannelFader(QWidget* parent) : QWidget(parent) {
    setProperty("scrollMoves", true);
    setAutoFillBackground(true);
    setMouseTracking(true);
    resize(platform::twipsToPixels(widthTwips), platform::twipsToPixels(heightTwips));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(2, 2, 2, 2);
    box->setSpacing(1);
    range_ = new QLabel(this);
    range_->setAlignment(Qt::AlignCenter);
    range_->setAutoFillBackground(true);
    range_->setWordWrap(true);
    range_->setMinimumHeight(28);
    owner_ = new QLabel(this);
    owner_->setAlignment(Qt::AlignCenter);
    slider_ = new QSlider(Qt::Vertical, this);
    slider_->setRange(0, 255);
    slider_->setPageStep(16);
    // Without tracking, Qt sends moves only while a button is held, and mouseMoving would miss
    // plain hovering.
    slider_->setMouseTracking(true);
    slider_->installEventFilter(this);
    level_ = new QLabel(QStringLiteral("0"), this);
    level_->setAlignment(Qt::AlignCenter);
    name_button_ = new QPushButton(this);
    name_button_->setMinimumHeight(22);
    QFont small = font();
    small.setPointSize(7);
    for (QWidget* w : {static_cast<QWidget*>(range_), static_cast<QWidget*>(owner_),
                       static_cast<QWidget*>(level_), static_cast<QWidget*>(name_button_)})
        w->setFont(small);
    box->addWidget(range_);
    box->addWidget(owner_);
    box->addWidget(slider_, 1, Qt::AlignHCenter);
    box->addWidget(level_);
    box->addWidget(name_button_);
    resetColor();
    changeActiveColor(colour_);
    range_->installEventFilter(this);

    connect(slider_, &QSlider::sliderPressed, this, [this] {
        mouseDownFlag = true;
        emit mouseDown();
    });
    connect(slider_, &QSlider::sliderReleased, this, [this] {
        mouseDownFlag = false;
        emit mouseUp();
    });
    connect(slider_, &QSlider::valueChanged, this, [this](int v) {
        // showValue is moving the slider here, so the channel must not be written nor change
        // raised again.
        if (setting_) return;
        if (slider_->isSliderDown()) {
            userStep(v);
            return;
        }
        // A click beside the grip or a key: one whole change of its own.
        emit mouseDown();
        userStep(v);
        emit mouseUp();
    });
    connect(name_button_, &QPushButton::pressed, this, &ChannelFader::propertyClicked);
    connect(name_button_, &QPushButton::clicked, this, &ChannelFader::propertyClicked);
}

// If the channel is refused, its level and owner stay, yet the fader still shows the new value and
// raises change. minValue must not exceed maxValue, as std::clamp requires. With maxValue 200, a
// slider dragged to 230 gives 200, and showValue pulls the grip back there.
void ChannelFader::userStep(int v) {
    v = int(std::clamp<long>(v, minValue, maxValue));
    // The fader drives its own channel when the current playback may take it.
    // It is taken for the current playback, which then records it.
    if (myChannelNumber >= 1 && myChannelNumber <= ZLC1::numberOfChannels &&
        services::playbackEngine().checkPriorities(myChannelNumber, false)) {
        ZLC1::dmxValues(myChannelNumber) = v;
        ZLC1::channelOwner(myChannelNumber) = ZLC1::currentPlayback;
    }
    setMyValue(v);
}

// Limits to 0..255, not to minValue and maxValue, and leaves the channel tables alone. The change
// signal goes last, so listeners find the new level.
void ChannelFader::setMyValue(long v) {
    value_ = std::clamp<long>(v, 0, 255);
    showValue();
    emit change();
}

// setValue emits valueChanged before it returns, so the flag must be up before the call and down
// straight after it.
void ChannelFader::showValue() {
    setting_ = true;
    slider_->setValue(int(value_));
    setting_ = false;
    level_->setText(QString::number(value_));
}

void ChannelFader::changeChannelName(const QString& name) {
    name_ = name;
    name_button_->setToolTip(name);
    fitName();
}

void ChannelFader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitName();
}

// Takes the first of 7, 6.5 and 6 points that fits, preferring one line to two at the same size,
// so two lines at 7 points win over one line at 6.5. If nothing fits, the name is shown at 6
// points, split if it has a space, and may be cut off.
void ChannelFader::fitName() {
    const int room = std::max(1, width() - 10);
    const QString oneLine = name_.simplified();
    // The words split at the space nearest the middle.
    qsizetype space = -1;
    // For "Gobo Rotation Fast" the middle is 9 and the spaces stand at 4 and 13, so 13 wins and
    // "Fast" goes below. On a tie the earlier space stays.
    const qsizetype middle = oneLine.size() / 2;
    for (qsizetype i = 0; i < oneLine.size(); ++i)
        if (oneLine[i] == QLatin1Char(' ') && (space < 0 || std::abs(i - middle) < std::abs(space - middle)))
            space = i;
    QString twoLines;
    if (space > 0) twoLines = oneLine.left(space) + QLatin1Char('\n') + oneLine.mid(space + 1);
    auto widest = [](const QFont& f, const QString& text) {
        const QFontMetrics fm(f);
        int w = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            w = std::max(w, fm.horizontalAdvance(line));
        return w;
    };
    QFont f = name_button_->font();
    QString shown = twoLines.isEmpty() ? oneLine : twoLines;
    double points = 6;
    for (const double pt : {7.0, 6.5, 6.0}) {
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
    name_button_->setFont(f);
    name_button_->setMinimumHeight(
        std::max(22, QFontMetrics(f).lineSpacing() * int(shown.count(QLatin1Char('\n')) + 1) + 4));
    name_button_->setText(shown);
}

bool ChannelFader::colorMixChannel() const {
    static const QStringList words = {QStringLiteral("red"),     QStringLiteral("green"),
                                      QStringLiteral("blue"),    QStringLiteral("white"),
                                      QStringLiteral("amber"),   QStringLiteral("cyan"),
                                      QStringLiteral("magenta"), QStringLiteral("yellow")};
    const QString n = name_.trimmed().toLower();
    for (const QString& w : words)
        if (n.startsWith(w)) return true;
    return false;
}

// Text that reads as a whole number is taken as a colour, so a range named "255" paints the label
// instead of naming it. The old text then stays, unless the number is labelGrey. An empty face is
// no number: it clears the text and paints the label grey.
void ChannelFader::updateProperty(const QString& face) {
    bool number = false;
    const int colour = face.trimmed().toInt(&number);
    if (number) {
        // A colour number paints the label plain.
        paint(range_, colour);
        if (colour == labelGrey) range_->clear();
        return;
    }
    paint(range_, labelGrey);
    range_->setText(face);
    range_->setToolTip(face);
}

QString ChannelFader::propertyText() const {
    return range_->text();
}

void ChannelFader::updatePlayback(long owner) {
    owner_->setText(owner > 0 ? QString::number(owner) : QString());
}

QString ChannelFader::playbackText() const {
    return owner_->text();
}

void ChannelFader::changeActiveColor(int colour) {
    colour_ = colour;
    paint(this, colour);
}

void ChannelFader::resetColor() {
    QPalette p = name_button_->palette();
    p.setColor(QPalette::Button, platform::toQColor(labelGrey));
    p.setColor(QPalette::ButtonText, Qt::white);
    name_button_->setPalette(p);
    paint(range_, labelGrey);
    QPalette t = range_->palette();
    t.setColor(QPalette::WindowText, Qt::white);
    range_->setPalette(t);
}

// Only the sign of amount counts: 5 and 1 both lower the value by one. The channel tables are not
// written here; listeners of change learn of the step.
void ChannelFader::moveLines(int amount) {
    if (amount > 0 && value_ > minValue && value_ > 0)
        setMyValue(value_ - 1);
    else if (amount < 0 && value_ < maxValue)
        setMyValue(value_ + 1);
}

void ChannelFader::increaseValue() {
    if (value_ + 1 >= 256) return;
    emit mouseDown();
    moveLines(-5);
    emit mouseUp();
}

void ChannelFader::decreaseValue() {
    if (value_ - 1 < 0) return;
    emit mouseDown();
    moveLines(5);
    emit mouseUp();
}

// Unlike userStep, writes the channel without asking checkPriorities. The write comes before the
// signals, so a listener reading the tables finds the new level and owner.
void ChannelFader::updateValue(long value) {
    value_ = value;
    if (myChannelNumber >= 1 && myChannelNumber <= ZLC1::numberOfChannels) {
        ZLC1::dmxValues(myChannelNumber) = int(std::clamp<long>(value, 0, 255));
        ZLC1::channelOwner(myChannelNumber) = ZLC1::currentPlayback;
    }
    updatePlayback(ZLC1::currentPlayback);
    showValue();
    emit mouseDown();
    emit change();
    emit mouseUp();
}

// value_ is left alone, and the signals start while the tables still hold the old level and owner.
void ChannelFader::releaseValue() {
    updatePlayback(ZLC1::currentPlayback);
    showValue();
    emit mouseDown();
    emit change();
    emit mouseUp();
    // After the page's own handling, which writes what the fader shows: the
    // channel ends at rest and belongs to no playback.
    if (myChannelNumber >= 1 && myChannelNumber <= ZLC1::numberOfChannels) {
        ZLC1::dmxValues(myChannelNumber) = 0;
        ZLC1::channelOwner(myChannelNumber) = 0;
    }
}

// Only listens: the base class returns false, so the slider and label still handle the event
// themselves.
bool ChannelFader::eventFilter(QObject* watched, QEvent* event) {
    if (watched == slider_ && event->type() == QEvent::MouseMove) emit mouseMoving();
    if (watched == range_ && event->type() == QEvent::MouseButtonRelease) emit clickChannelProperties();
    return QWidget::eventFilter(watched, event);
}

} // namespace palettes
