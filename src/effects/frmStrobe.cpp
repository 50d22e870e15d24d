/*
 * Puts a window on the shared strobe logic, effects::strobe(), which holds the state. User actions
 * are passed to that object, and refresh then repaints buttons and labels from it, so the widgets
 * hold no separate lit state. The two strobe buttons act on press and release, which the event
 * filter catches; the filter also turns a right click on the rate or intensity fader into a new
 * lower limit. Form_Load reads the stored settings into the faders, and they are written back when
 * a fader is released or the window closes.
 */
#include "effects/frmStrobe.h"

#include "core/ZLC1.h"
#include "core/services/ButtonScreen.h"
#include "effects/EffectsUi.h"
#include "effects/StrobeLogic.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/KeyPreview.h"
#include "platform/Numeric.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSlider>

namespace {
const int red = platform::rgb(255, 0, 0);
const int green = platform::rgb(0, 255, 0);
const int darkGrey = platform::rgb(64, 64, 64);

QLabel* label(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("color:white;font:8pt Arial"));
    l->setAlignment(Qt::AlignCenter);
    return l;
}
QSlider* fader(QWidget* parent, const QString& name, int lo, int hi) {
    auto* s = new QSlider(Qt::Vertical, parent);
    s->setObjectName(name);
    s->setRange(lo, hi);
    s->setFocusPolicy(Qt::NoFocus);
    return s;
}
int mouseButton(const QMouseEvent* e) {
    // Right is 2 and every other button counts as 1, the number pressStrobeAll also passes.
    return e->button() == Qt::RightButton ? 2 : 1;
}
} // namespace

frmStrobe& frmStrobe::instance() {
    // Held by pointer and not deleted, so no widget is torn down during static cleanup after the
    // application object has gone.
    static frmStrobe* w = new frmStrobe;
    return *w;
}

frmStrobe::frmStrobe() : QWidget(nullptr, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmStrobe"));
    // Latch and bump keys of the button screen work while this window has the focus.
    new platform::KeyPreview(this, [](int key, int shift, bool down) {
        services::buttonScreen().buttonScreenKey(key, shift, down);
    });
    setWindowTitle(QStringLiteral("Strobe Controller"));
    setStyleSheet(QStringLiteral("frmStrobe{background:black;border:4px solid #404040}"));
    setAttribute(Qt::WA_StyledBackground);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->addWidget(label(this, QStringLiteral("Label3"), QStringLiteral("Strobe Control")), 0, 0, 1, 2);
    grid->addWidget(label(this, QStringLiteral("Label6"), QStringLiteral(" Chase Speed")), 0, 2);
    StrobeButton[0] = effects::ui::button(this, QStringLiteral("StrobeButton0"), QStringLiteral("Chase"));
    StrobeButton[1] =
        effects::ui::button(this, QStringLiteral("StrobeButton1"), QStringLiteral("Strobe  ALL"));
    StrobeButton[1]->setToolTip(QStringLiteral("Strobe all ( Spacebar on your keyboard)"));
    btnChase[0] = effects::ui::button(this, QStringLiteral("btnChase0"), QStringLiteral("Intensity"));
    btnChase[0]->setToolTip(QStringLiteral("This will Chase the Intensity Channel Value"));
    btnChase[1] = effects::ui::button(this, QStringLiteral("btnChase1"), QStringLiteral(" Rate"));
    btnChase[1]->setToolTip(QStringLiteral("This will Chase the Rate Channel Value"));
    for (QPushButton* b : {StrobeButton[0], StrobeButton[1], btnChase[0], btnChase[1]})
        b->setMinimumHeight(28);
    grid->addWidget(StrobeButton[0], 1, 0);
    grid->addWidget(StrobeButton[1], 1, 1);
    grid->addWidget(btnChase[0], 2, 0);
    grid->addWidget(btnChase[1], 2, 1);
    // The rate is already a percentage, while the intensity runs over the DMX range 0 to 255 and
    // is converted only for display.
    rate = fader(this, QStringLiteral("rate"), 1, 100);
    intensity = fader(this, QStringLiteral("intensity"), 0, 255);
    VSlider1 = fader(this, QStringLiteral("VSlider1"), 5, 50);
    VSlider1->setToolTip(QStringLiteral("Right click here to set strobe chase rate to value or minimum"));
    grid->addWidget(rate, 3, 0, Qt::AlignHCenter);
    grid->addWidget(intensity, 3, 1, Qt::AlignHCenter);
    grid->addWidget(VSlider1, 1, 2, 3, 1, Qt::AlignHCenter);
    ratelabel = label(this, QStringLiteral("ratelabel"), QStringLiteral("0%"));
    Intensitylabel = label(this, QStringLiteral("Intensitylabel"), QStringLiteral("0%"));
    chasespeed = label(this, QStringLiteral("chasespeed"), QStringLiteral("0.00"));
    grid->addWidget(ratelabel, 4, 0);
    grid->addWidget(Intensitylabel, 4, 1);
    grid->addWidget(chasespeed, 4, 2);
    // Only these four widgets are filtered. The mode buttons use the ordinary clicked signal, and
    // the chase speed fader has its own connections below.
    for (QWidget* w : {static_cast<QWidget*>(StrobeButton[0]), static_cast<QWidget*>(StrobeButton[1]),
                       static_cast<QWidget*>(rate), static_cast<QWidget*>(intensity)})
        w->installEventFilter(this);
    // Both mode buttons share one handler without an index; which of them lights up is decided by
    // the strobe logic's two flags.
    for (int i = 0; i < 2; ++i)
        connect(btnChase[i], &QPushButton::clicked, this, [this] { btnChase_Click(); });
    connect(rate, &QSlider::valueChanged, this, [this] { faderChanged(); });
    connect(intensity, &QSlider::valueChanged, this, [this] { faderChanged(); });
    connect(VSlider1, &QSlider::valueChanged, this, [this](int v) {
        effects::strobe().setChaseSpeed(v);
        refresh();
    });
    // The speed takes effect at every move, but the settings are written only once the drag ends.
    connect(VSlider1, &QSlider::sliderReleased, this, [] { effects::strobe().writeFaderSettings(); });
    // The design size has to be recorded before Form_Load, whose setGeometry resizes the window
    // and so brings resizeEvent to the sizer.
    sizer_.recordDesignOf(*this, designWidth, designHeight);
    Form_Load();
}

void frmStrobe::Form_Load() {
    effects::StrobeLogic& s = effects::strobe();
    s.readSettings();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->availableGeometry();
        // On an available area of 1920 x 1040 this gives 1920 / 4 - 7 = 473 by 218, unless the
        // design size is larger. The window then sits at x = 1910 - 473 = 1437 and y = 1040 - 218
        // - 40 = 782.
        const int w = std::max(designWidth, g.width() / 4 - 7);
        const int h = std::max(designHeight, int(0.21 * g.height()));
        setGeometry(int(0.995 * g.width()) - w, g.height() - h - 40, w, h);
    }
    // Without the blockers, setting the rate would run faderChanged, which copies both faders and
    // would overwrite the intensity just read with the fader's old value. As no signal fires,
    // refresh is called by hand.
    const QSignalBlocker b1(rate), b2(intensity), b3(VSlider1);
    rate->setValue(s.rate);
    intensity->setValue(s.intensity);
    VSlider1->setValue(s.chaseSpeed);
    refresh();
}

void frmStrobe::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    sizer_.ResizeControls(*this);
    sizer_.SetFontSize();
}

void frmStrobe::refresh() {
    const effects::StrobeLogic& s = effects::strobe();
    for (int i = 0; i < 2; ++i)
        effects::ui::paint(StrobeButton[i], s.red[i] ? red : darkGrey);
    effects::ui::paint(btnChase[0], s.intensityModeLit ? green : darkGrey);
    effects::ui::paint(btnChase[1], s.rateModeLit ? green : darkGrey);
    ratelabel->setText(QString::number(s.rate) + QLatin1Char('%'));
    // An intensity of 128 is 50.2 percent and shows as 50%.
    Intensitylabel->setText(QString::number(long(platform::roundHalfEven(s.intensity * 100.0 / 255))) +
                            QLatin1Char('%'));
    // The fader's 5 to 50 shows as 0.05 to 0.5; a value of 25 reads 0.25.
    chasespeed->setText(platform::numberText(s.chaseSpeed * 10 / 1000.0));
}

void frmStrobe::faderChanged() {
    effects::StrobeLogic& s = effects::strobe();
    // Either fader's move copies both values, so both must be right before signals are let
    // through. fadersChanged comes after the copies because it works on the stored values.
    s.rate = rate->value();
    s.intensity = intensity->value();
    s.fadersChanged();
    refresh();
}

void frmStrobe::StrobeButton_MouseDown(int index, int button) {
    effects::strobe().pressButton(index, button);
    refresh();
}

void frmStrobe::StrobeButton_MouseUp(int index, int button) {
    effects::strobe().releaseButton(index, button);
    refresh();
}

void frmStrobe::btnChase_Click() {
    effects::strobe().clickChaseMode();
    refresh();
}

void frmStrobe::setCaptions(const QString& strobe, const QString& chase) {
    // Index 1 is the strobe-all button and index 0 the chase button, the reverse of the parameter
    // order.
    StrobeButton[1]->setText(strobe);
    StrobeButton[0]->setText(chase);
}

void frmStrobe::pressStrobeAll() {
    StrobeButton_MouseDown(1, 1);
    // The filter swallows mouse presses, so the button does not sink by itself; setDown shows it
    // pressed for callers that hold it without the mouse. Each call needs a matching
    // releaseStrobeAll.
    StrobeButton[1]->setDown(true);
}

void frmStrobe::releaseStrobeAll() {
    StrobeButton_MouseUp(1, 1);
    StrobeButton[1]->setDown(false);
}

bool frmStrobe::eventFilter(QObject* o, QEvent* e) {
    const bool down = e->type() == QEvent::MouseButtonPress;
    const bool up = e->type() == QEvent::MouseButtonRelease;
    if (!down && !up) return QWidget::eventFilter(o, e);
    const auto* me = static_cast<QMouseEvent*>(e);
    for (int i = 0; i < 2; ++i)
        if (o == StrobeButton[i]) {
            if (down)
                StrobeButton_MouseDown(i, mouseButton(me));
            else
                StrobeButton_MouseUp(i, mouseButton(me));
            // Consuming the event keeps QPushButton from handling the press as well.
            return true;
        }
    effects::StrobeLogic& s = effects::strobe();
    if (o == intensity && down && me->button() == Qt::RightButton) {
        const int v = intensity->value();
        // A minimum of 255 would equal the maximum and leave the fader no travel.
        if (v >= 255) {
            platform::msgBox(QStringLiteral("Cannot make 100% you Intensity Adjust minimum"));
        } else if (platform::msgBox(
                       QStringLiteral("Are you sure you want to change the Intensity Adjust minimun to ") +
                           QString::number(long(platform::roundHalfEven(v / 2.55))) + QStringLiteral("%") +
                           QStringLiteral(" or DMX Value ") + QString::number(v),
                       platform::vbOKCancel) == platform::vbOK) {
            // The new minimum equals the present value, so the fader does not move and
            // faderChanged does not run. As the value cannot lie below the old minimum, this can
            // only keep or raise the limit.
            intensity->setMinimum(v);
            ZLC1::strobeIntensityMinimum = qint16(v);
            ZLC1::showChanged = true;
        }
        // Consumed even when the question is declined, so the slider never sees the right press.
        return true;
    }
    if (o == rate && down && me->button() == Qt::RightButton) {
        const int v = rate->value();
        if (platform::msgBox(QStringLiteral("Make the strobe rate's lowest setting ") + QString::number(v) +
                                 QStringLiteral("%?"),
                             platform::vbOKCancel) == platform::vbOK) {
            rate->setMinimum(v);
            ZLC1::strobeRateMinimum = qint16(v);
            ZLC1::showChanged = true;
        }
        return true;
    }
    // The release is saved here but still passed on, because the slider needs it to end its drag.
    if ((o == intensity || o == rate) && up) s.writeFaderSettings();
    return QWidget::eventFilter(o, e);
}

void frmStrobe::closeEvent(QCloseEvent* e) {
    // A wheel turn changes a fader without any button release, so closing writes the settings once
    // more.
    effects::strobe().writeFaderSettings();
    QWidget::closeEvent(e);
}
