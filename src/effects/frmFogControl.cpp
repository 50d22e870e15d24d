/*
 * Puts sliders and buttons in front of the shared effects::fog() object, which holds the settings
 * and the fog state. Slider changes go through sliderMoved into that object, into the labels and
 * into the stored settings. In the other direction, refresh draws the button state and the
 * progress, after each press and on each timer tick. The constructor has to load the settings
 * before it sets the sliders, and set the sliders before sliderMoved copies them back.
 */
#include "effects/frmFogControl.h"

#include "core/services/ButtonScreen.h"
#include "effects/EffectsUi.h"
#include "effects/FogLogic.h"
#include "platform/Colour.h"
#include "platform/KeyPreview.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSlider>
#include <algorithm>

namespace {
// Red is in the lowest byte and green in the next: orange is 128 * 256 + 255 = 33023, which is
// full red with half green.
constexpr int yellow = 65535, red = 255, orange = 33023, darkRed = 192, green = 65280;

QLabel* label(QWidget* parent, const QString& name, const QString& text, bool bold = false) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    // The font size must stay written as a number followed by pt, because resizeEvent finds and
    // replaces it by that pattern.
    l->setStyleSheet(QStringLiteral("color:%1;font:%2 8pt Arial")
                         .arg(bold ? QStringLiteral("gray") : QStringLiteral("white"),
                              bold ? QStringLiteral("bold") : QString()));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}
QSlider* fader(QWidget* parent, const QString& name, int lo, int hi) {
    auto* s = new QSlider(Qt::Vertical, parent);
    s->setObjectName(name);
    s->setRange(lo, hi);
    // Without focus a fader cannot take the arrow and page keys, which would otherwise move it.
    s->setFocusPolicy(Qt::NoFocus);
    return s;
}
// Gives decimal minutes, not minutes and seconds: 90 seconds become "01.50" and 2400 become
// "40.00".
QString minutes(long seconds) {
    return QString::asprintf("%05.2f", seconds / 60.0);
}
} // namespace

frmFogControl& frmFogControl::instance() {
    static frmFogControl* w = new frmFogControl;
    return *w;
}

frmFogControl::frmFogControl() : QWidget(nullptr, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmFogControl"));
    // Latch and bump keys of the button screen work while this window has the focus.
    new platform::KeyPreview(this, [](int key, int shift, bool down) {
        services::buttonScreen().buttonScreenKey(key, shift, down);
    });
    setWindowTitle(QStringLiteral("Fog Control"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("frmFogControl{background:black;border:2px solid #404040}"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 6);
    QLabel* title = label(this, QStringLiteral("lblTitle"), QStringLiteral("Fog/Haze Controller"), true);
    title->setWordWrap(false);
    grid->addWidget(title, 0, 0, 1, 3, Qt::AlignLeft);
    lblFogOutput = label(this, QStringLiteral("lblFogOutput"), QStringLiteral("00"));
    lblFanSpeedValue = label(this, QStringLiteral("lblFanSpeedValue"), QStringLiteral("00"));
    lblFogDuration = label(this, QStringLiteral("lblFogDuration"), QStringLiteral("00"));
    lblFrequency = label(this, QStringLiteral("lblFrequency"), QStringLiteral("00"));
    sldrFogIntensity = fader(this, QStringLiteral("sldrFogIntensity"), 0, 255);
    sldrFanSpeed = fader(this, QStringLiteral("sldrFanSpeed"), 0, 255);
    sldrFoggerDuration = fader(this, QStringLiteral("sldrFoggerDuration"), 0, 50);
    sldrFreQuency = fader(this, QStringLiteral("sldrFreQuency"), 1, 2400);
    cmdEnableFogTimer = effects::ui::button(this, QStringLiteral("cmdEnableFogTimer"),
                                            QStringLiteral("Enable Fog Haze Timer"));
    cmdFogIt = effects::ui::button(this, QStringLiteral("cmdFogIt"), QStringLiteral("FOG/ HAZE"));
    cmdFogIt->setToolTip(QStringLiteral("Fog (Insert key on your keyboard)"));
    cmdFogIt->setMinimumHeight(40);
    cmdEnableFogTimer->setMinimumHeight(40);
    prgNextFogStatus = new QProgressBar(this);
    prgNextFogStatus->setObjectName(QStringLiteral("prgNextFogStatus"));
    prgNextFogStatus->setOrientation(Qt::Vertical);
    prgNextFogStatus->setTextVisible(false);
    prgNextFogStatus->setMaximumWidth(8);
    prgNextFogStatus->setMinimum(0);
    prgNextFogStatus->setStyleSheet(QStringLiteral(
        "QProgressBar{background:#202020;border:none}QProgressBar::chunk{background:#00a000}"));
    // Both buttons get room for the longer caption that the timer button shows while timed fog is
    // on, so the layout need not change when the text does.
    for (QPushButton* b : {cmdEnableFogTimer, cmdFogIt})
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("Disable Timed Fog / Haze")) +
                           16);
    const struct {
        QLabel* value;
        QSlider* slider;
        const char* caption;
    } columns[] = {{lblFogOutput, sldrFogIntensity, "Fog / Haze Output"},
                   {lblFanSpeedValue, sldrFanSpeed, "FanSpeed"},
                   {lblFogDuration, sldrFoggerDuration, "Fog/Haze Duration"},
                   {lblFrequency, sldrFreQuency, "Timer Frequency"}};
    int col = 0;
    for (const auto& c : columns) {
        // Buttons and progress bar take grid columns 2 and 3 across all three rows, so the
        // duration moves to column 4 and the frequency to column 5. As col is then past 2, this
        // runs once.
        if (col == 2) {
            auto* buttons = new QVBoxLayout;
            buttons->addWidget(cmdEnableFogTimer);
            buttons->addWidget(cmdFogIt);
            grid->addLayout(buttons, 1, col, 3, 1);
            grid->addWidget(prgNextFogStatus, 1, col + 1, 3, 1);
            col += 2;
        }
        grid->addWidget(c.value, 1, col);
        grid->addWidget(c.slider, 2, col, Qt::AlignHCenter);
        grid->addWidget(label(this, QString(), QLatin1String(c.caption)), 3, col);
        connect(c.slider, &QSlider::valueChanged, this, [this] { sliderMoved(true); });
        ++col;
    }
    effects::ui::paint(cmdFogIt, yellow, points_);
    effects::ui::paint(cmdEnableFogTimer, darkRed, points_);
    cmdFogIt->installEventFilter(this);
    connect(cmdEnableFogTimer, &QPushButton::clicked, this, [this] { cmdEnableFogTimer_Click(); });
    effects::FogLogic& f = effects::fog();
    f.readSettings();
    {
        // Without the blockers the first setValue would call sliderMoved(true), which copies all
        // four sliders. The fog, frequency and fan values just loaded would be replaced by the
        // sliders' starting positions and saved before they were read here.
        const QSignalBlocker b1(sldrFoggerDuration), b2(sldrFogIntensity), b3(sldrFreQuency),
            b4(sldrFanSpeed);
        sldrFoggerDuration->setValue(int(f.myDuration));
        sldrFogIntensity->setValue(f.fogValue);
        sldrFreQuency->setValue(int(f.myFrequency));
        sldrFanSpeed->setValue(f.fanValue);
    }
    // Fills the labels without saving. It also takes over the limits of the sliders: a loaded
    // duration of 80 is held at 50 by its slider, and 50 goes back into the fog object.
    sliderMoved(false);
    // The timer's ticks redraw the button and the progress bar.
    auto previous = f.fogTimer.onTick;
    // The handler found here is kept and runs first, so its owner still gets the ticks. Code that
    // sets onTick later must chain in the same way, or this window stops being redrawn. The
    // closure holds this, so the window must outlive the timer's use of it.
    f.fogTimer.onTick = [this, previous] {
        if (previous) previous();
        refresh();
    };
    // Laid out once at its design size, the controls then scale with the
    // window, which the frame places a quarter of the screen wide.
    const QSize least = grid->totalMinimumSize();
    // The design size has to be recorded before setGeometry, since resizeEvent scales the controls
    // against it.
    sizer_.recordDesignOf(*this, std::max(designWidth, least.width()),
                          std::max(designHeight, least.height()));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->availableGeometry();
        // Places the window at the lower left. With 1920 x 1040 available, the height is
        // int(218.4) = 218, the top 822 and the width 480 - 7 = 473.
        setGeometry(0, g.height() - int(0.21 * g.height()), g.width() / 4 - 7, int(0.21 * g.height()));
    }
    refresh();
}

void frmFogControl::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    sizer_.ResizeControls(*this);
    // Narrower or lower than its design, the captions shrink with the
    // controls, down to 6 points, so that they still show whole.
    const double factor = std::min({1.0, sizer_.getXSize(), sizer_.getYSize()});
    // Works in half points from a full size of 8: a factor of 0.8 gives round(12.8) / 2 = 6.5
    // points, and 0.5 would give 4 and is raised to 6.
    const double points = std::max(6.0, std::round(16 * factor) / 2);
    // Leaves the style sheets alone while the size stays the same, as it does for many steps of a
    // resize.
    if (points == points_) return;
    points_ = points;
    const QString size = QString::number(points) + QStringLiteral("pt");
    static const QRegularExpression pt(QStringLiteral("[0-9.]+pt"));
    for (QLabel* l : findChildren<QLabel*>())
        l->setStyleSheet(l->styleSheet().replace(pt, size));
    for (QPushButton* b : {cmdFogIt, cmdEnableFogTimer})
        b->setStyleSheet(b->styleSheet().replace(pt, size));
}

// Copies all four sliders whichever one moved, so the sliders must already agree with the fog
// object when this runs. The constructor passes false, as it has only just read the settings.
void frmFogControl::sliderMoved(bool write) {
    effects::FogLogic& f = effects::fog();
    f.fogValue = sldrFogIntensity->value();
    f.fanValue = sldrFanSpeed->value();
    f.myDuration = sldrFoggerDuration->value();
    // Compared before the assignment below, so frequencyChanged runs only for a real change, and
    // by then finds the new value in place.
    const bool frequencyMoved = f.myFrequency != sldrFreQuency->value();
    f.myFrequency = sldrFreQuency->value();
    if (frequencyMoved) f.frequencyChanged();
    lblFogOutput->setText(QString::number(f.fogValue));
    lblFanSpeedValue->setText(QString::number(f.fanValue));
    lblFogDuration->setText(minutes(f.myDuration));
    lblFrequency->setText(minutes(f.myFrequency));
    if (write) f.writeSettings();
}

void frmFogControl::refresh() {
    const effects::FogLogic& f = effects::fog();
    effects::ui::paint(cmdFogIt,
                       f.fogButtonState == 1   ? red
                       : f.fogButtonState == 2 ? orange
                                               : yellow,
                       points_);
    // A progress bar whose minimum and maximum are both 0 shows a busy animation, so the maximum
    // is kept at 1 or more.
    prgNextFogStatus->setMaximum(int(std::max<long>(f.progressMax, 1)));
    // QProgressBar ignores a value above its maximum and would keep the old bar, so the value is
    // capped first.
    prgNextFogStatus->setValue(int(std::min<long>(f.progressValue, f.progressMax)));
}

// Redraws at once, so the button's colour does not wait for the next timer tick; releaseFog does
// the same.
void frmFogControl::pressFog() {
    effects::fog().pressFog();
    refresh();
}

void frmFogControl::releaseFog() {
    effects::fog().releaseFogButton();
    refresh();
}

void frmFogControl::cmdEnableFogTimer_Click() {
    effects::FogLogic& f = effects::fog();
    if (f.timedOn) {
        f.enableTimedFog(false);
        cmdEnableFogTimer->setText(QStringLiteral("Enable Timed Fog / Haze"));
        effects::ui::paint(cmdEnableFogTimer, red, points_);
    } else {
        // Hands the present slider positions to the fog object and saves them before the timer
        // starts with them.
        sliderMoved(true);
        f.enableTimedFog(true);
        cmdEnableFogTimer->setText(QStringLiteral("Disable Timed Fog / Haze"));
        effects::ui::paint(cmdEnableFogTimer, green, points_);
    }
    refresh();
}

// The fog output slider and both buttons are left usable while the other three sliders are locked.
void frmFogControl::lockControl(bool lock) {
    for (QSlider* s : {sldrFreQuency, sldrFoggerDuration, sldrFanSpeed})
        s->setEnabled(!lock);
}

// Press and release of the fog button are handled as two separate actions, which a clicked signal
// could not tell apart. Returning true keeps them from the button itself, so it neither sinks nor
// emits clicked.
bool frmFogControl::eventFilter(QObject* o, QEvent* e) {
    if (o == cmdFogIt && e->type() == QEvent::MouseButtonPress) {
        pressFog();
        return true;
    }
    if (o == cmdFogIt && e->type() == QEvent::MouseButtonRelease) {
        releaseFog();
        return true;
    }
    return QWidget::eventFilter(o, e);
}
