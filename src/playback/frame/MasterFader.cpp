/*
 * Scales the dimmer channels of the playbacks by a grand master fader, by hand or as a timed fade.
 * Every change of the slider's value, from the user or from the timer, ends in sldrDimmer_Change,
 * which sets the button's caption and the zero state and writes the scaled levels to
 * ZLC1::dmxValues. The caption of cmdFadeOut doubles as the state of the fade and decides what a
 * click does. Form_Load has to run before the window is used; closing undoes the scaling and
 * clears loaded_, so the next showing loads again.
 */
#include "playback/frame/MasterFader.h"
#include "playback/frame/LevelMemory.h"

#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/Programmer.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/InputCodes.h"
#include "platform/ProgramFolder.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <cmath>

namespace {

MasterFader*& theWindow() {
    static MasterFader* w = nullptr;
    return w;
}

QString iniFile() {
    return miscGlobalFunctions::settingsFile();
}

// Pixels a window manager's title bar takes beside the title: the window's
// icon, its three buttons and the margins.
constexpr int titleBarRoom = 150;

// Twips at 15 a pixel, the window's design unit.
int px(int twips) {
    return twips / 15;
}

} // namespace

MasterFader& MasterFader::instance() {
    if (!theWindow()) theWindow() = new MasterFader();
    return *theWindow();
}

bool MasterFader::exists() {
    return theWindow() != nullptr;
}

// A fixed tool window with a title and a close box only: no minimise or
// maximise.
MasterFader::MasterFader()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("MasterFader"));
    setWindowTitle(QStringLiteral("Grand Master"));
    // A window manager that draws minimise and maximise all the same (openbox
    // does) takes their room from the title: the window is as wide as the
    // title needs beside the icon and three buttons, so that it reads whole.
    QFont bold = font();
    bold.setBold(true);
    // 2700 twips are 180 pixels, so with 150 reserved a title wider than 30 pixels decides the
    // width.
    setFixedSize(std::max(px(2700), QFontMetrics(bold).horizontalAdvance(windowTitle()) + titleBarRoom),
                 px(4200));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    sldrDimmer = new QSlider(Qt::Vertical, this);
    sldrDimmer->setObjectName(QStringLiteral("sldrDimmer"));
    sldrDimmer->setRange(0, 100);
    // Set before the signals are connected, so building the window sends no levels.
    sldrDimmer->setValue(100);
    sldrDimmer->setGeometry(px(120), px(120), px(700), px(3900));

    auto* timeLabel = new QLabel(QStringLiteral("ss:ms"), this);
    timeLabel->setGeometry(px(960), px(120), px(1500), px(255));
    dtTimepicker = new QDateTimeEdit(this);
    dtTimepicker->setObjectName(QStringLiteral("dtTimepicker"));
    // The picker holds a duration, not a date: seconds in the time part, hundredths of a second in
    // the year after 2000. 3.25 seconds is kept as second 3 of the year 2025, and the range below
    // limits the parts to 0-59 and 0-99.
    dtTimepicker->setDisplayFormat(QStringLiteral("ss:yy"));
    dtTimepicker->setDateTimeRange(QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
                                   QDateTime(QDate(2099, 12, 31), QTime(0, 0, 59)));
    dtTimepicker->setGeometry(px(960), px(420), px(1500), px(360));

    cmdFadeOut = new QPushButton(QStringLiteral("Fade Out"), this);
    cmdFadeOut->setObjectName(QStringLiteral("cmdFadeOut"));
    cmdFadeOut->setGeometry(px(960), px(960), px(1500), px(600));

    auto* comboLabel = new QLabel(QStringLiteral("channel function"), this);
    comboLabel->setGeometry(px(960), px(1800), px(1600), px(255));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // The user cannot change the function, so it stays at the "dimmer" that Form_Load selects.
    Combo1->setEnabled(false);
    Combo1->setGeometry(px(960), px(2100), px(1500), px(360));

    // A tick every 50 ms makes 20 a second, the figure the step calculation in FadeOutTimer_Timer
    // builds on.
    FadeOutTimer.setInterval(50);
    FadeOutTimer.onTick = [this] { FadeOutTimer_Timer(); };

    connect(cmdFadeOut, &QPushButton::clicked, this, [this] { cmdFadeOut_Click(); });
    connect(sldrDimmer, &QSlider::valueChanged, this, [this] { sldrDimmer_Change(); });
    connect(sldrDimmer, &QSlider::sliderPressed, this, [this] { sldrDimmer_MouseDown(); });
    connect(sldrDimmer, &QSlider::sliderReleased, this, [this] { sldrDimmer_MouseUp(); });
    connect(dtTimepicker, &QDateTimeEdit::dateTimeChanged, this, [this] {
        // Until Form_Load has finished, a change of the picker must not be written over the stored
        // time.
        if (loaded_) dtTimepicker_Change();
    });
    // Has to come after the controls are created, because findChildren sees just those that exist
    // now. It also reaches nested ones, such as the edit field inside the picker.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

namespace {

// Shift 1, Ctrl 2, Alt 4, as the console's key handlers take them.
int shiftMask(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

void forwardKey(const QKeyEvent* k, bool down) {
    if (down)
        Main::instance().Form_KeyDown(platform::keyCodeOf(k), shiftMask(k->modifiers()));
    else
        Main::instance().Form_KeyUp(platform::keyCodeOf(k), shiftMask(k->modifiers()));
}

} // namespace

bool MasterFader::eventFilter(QObject* watched, QEvent* e) {
    const bool down = e->type() == QEvent::KeyPress;
    if ((!down && e->type() != QEvent::KeyRelease) || inControlKey_ || !watched->isWidgetType())
        return QWidget::eventFilter(watched, e);
    // The console hears the key first; the control then handles it as usual,
    // and the key goes no further up, so the window never hears it twice.
    forwardKey(static_cast<QKeyEvent*>(e), down);
    // sendEvent passes through this same filter again. The flag lets that second pass reach the
    // control; without it the filter would call itself without end.
    inControlKey_ = true;
    QCoreApplication::sendEvent(watched, e);
    inControlKey_ = false;
    e->accept();
    return true;
}

// Keys of the window itself; a control's key that its control leaves passes
// here too and was handed on already.
void MasterFader::keyPressEvent(QKeyEvent* e) {
    if (!inControlKey_) forwardKey(e, true);
}

void MasterFader::keyReleaseEvent(QKeyEvent* e) {
    if (!inControlKey_) forwardKey(e, false);
}

// A click with Shift, Ctrl or Alt held resets the shift-click flag whatever the button; the group
// menu needs a right click without them.
void MasterFader::mousePressEvent(QMouseEvent* e) {
    if (shiftMask(e->modifiers()) != 0)
        ZLC1::shiftClickFlag = 0;
    else if (e->button() == Qt::RightButton)
        Main::instance().popupGroupMenu();
}

// Keeps the memory at channels 1 to numberOfChannels. The writers call it first, so a changed
// channel count takes effect before a level is stored.
void MasterFader::fitMemory() {
    const long n = ZLC1::numberOfChannels;
    if (levelMemory.ubound() != n || levelMemory.lbound() != 1) levelMemory.redim(1, n);
}

void MasterFader::setMyValuemem(int16_t value, long channel) {
    fitMemory();
    levelMemory(channel) = value;
}

// Stores levels[0] as channel 1 and so on. A count beyond the memory raises a subscript error
// after the channels that fit have been stored.
void MasterFader::setValuememAll(const int32_t* levels, long count) {
    fitMemory();
    playback::copyAsInt16(levels, count, levelMemory);
}

// Answers 0 for a channel outside the memory, so reading needs no fitMemory first.
int32_t MasterFader::valueMem(long channel) const {
    return levelMemory.inRange(channel) ? levelMemory(channel) : 0;
}

// Restores the position and the fade time and brings fadePosition in line with the slider. loaded_
// is set last, so changes made while loading are not taken for the user's.
void MasterFader::Form_Load() {
    fitMemory();
    miscGlobalFunctions::saveOrRestoreFormPosition(*this, QStringLiteral("GET"));
    const int s = miscGlobalFunctions::readIniValue(iniFile(), QStringLiteral("MasterTime"),
                                                    QStringLiteral("Second"), QStringLiteral("1"))
                      .toInt();
    const int c = miscGlobalFunctions::readIniValue(iniFile(), QStringLiteral("MasterTime"),
                                                    QStringLiteral("MiliSecond"), QStringLiteral("1"))
                      .toInt();
    // Both parts default to 1, a fade of 1.01 seconds. Text that is no number reads as 0.
    setFadeTime(s, c);
    Combo1->clear();
    Combo1->addItems({QStringLiteral("color"), QStringLiteral("dimmer"), QStringLiteral("focus"),
                      QStringLiteral("gobo"), QStringLiteral("intensity"), QStringLiteral("shutter")});
    Combo1->setCurrentText(QStringLiteral("dimmer"));
    fadePosition = float(sldrDimmer->value());
    loaded_ = true;
}

void MasterFader::showOnTop() {
    if (!loaded_) Form_Load();
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Changing a window flag hides a Qt window, so show() has to follow it.
    show();
    raise();
    // Takes the snapshot of the levels even if the window manager does not activate the window.
    Form_Activate();
}

void MasterFader::setFadeTime(int seconds, int hundredths) {
    // Without the blocker, loading the time would count as an edit and be written straight back to
    // the settings.
    QSignalBlocker quiet(dtTimepicker);
    dtTimepicker->setDateTime(QDateTime(QDate(2000 + std::clamp(hundredths, 0, 99), 1, 1),
                                        QTime(0, 0, std::clamp(seconds, 0, 59))));
}

int MasterFader::fadeSeconds() const {
    return dtTimepicker->time().second();
}

int MasterFader::fadeHundredths() const {
    return dtTimepicker->date().year() - 2000;
}

// Works out each fixture's dimmer anew from the owner's level, the owner's slider and the factor,
// not from the present output, so repeated calls do not compound. A factor of 1 therefore gives
// back the unscaled level.
void MasterFader::scaleDimmers(float factor) {
    for (long f = 1; f <= ZLC1::numberOfFixtures; ++f) {
        const long ch = ZLC1::fixtureDimmerChannel(f);
        // A fixture without a dimmer channel is passed over.
        if (ch <= 0) continue;
        const int owner = ZLC1::channelOwner(ch);
        // A channel that no playback owns is the programmer's or nobody's:
        // the master leaves it where it is rather than sending it dark.
        const frmPlayBackControl* p = owner == 0 ? nullptr : frame::routes().first(owner);
        if (!p) continue;
        // The owner's own level is the base, not the memory every playback's
        // step writes into: a stopped owner stays dark, and a channel never
        // takes the level another playback's step holds for it.
        const double level = ch <= p->channelCount() ? double(p->channelLevel(ch)) : 0.0;
        const float F = frame::routes().getSliderValue(owner);
        // With F 0.5, a level of 200 and a factor of 0.8 the channel gets 80. nearbyint rounds
        // halves to the even number by default, so 2.5 becomes 2.
        ZLC1::dmxValues(ch) = static_cast<int32_t>(std::nearbyint(double(F) * level * double(factor)));
    }
}

void MasterFader::applyMasterToDimmers() {
    // Slider 75 gives 0.75. The factor is stored before the function is tested, so it follows the
    // slider whichever function is selected.
    masterFactor = float(sldrDimmer->value()) / 100.0f;
    if (Combo1->currentText().toLower() != QLatin1String("dimmer")) return;
    scaleDimmers(masterFactor);
}

// Copies the present output into the memory. It is skipped from the moment the master reaches 0
// until it is back at 100, so neither the dark nor the half-raised levels replace the remembered
// ones.
void MasterFader::Form_Activate() {
    if (masterAtZero) return;
    fitMemory();
    const long n = ZLC1::numberOfChannels;
    for (long c = 1; c <= n && ZLC1::dmxValues.inRange(c); ++c)
        levelMemory(c) = ZLC1::dmxValues(c);
}

void MasterFader::showEvent(QShowEvent* e) {
    if (!loaded_) Form_Load();
    QWidget::showEvent(e);
}

void MasterFader::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
    QWidget::changeEvent(e);
}

namespace {

bool grandBlackoutOn() {
    return services::programmer().returnGrandBlackoutState();
}

void toggleGrandBlackout() {
    services::programmer().lblBlackout_Click();
}

} // namespace

// Starts, cancels or reverses the fade according to the caption. Changing a caption text means
// changing it in sldrDimmer_Change as well, or the click finds no matching branch.
void MasterFader::cmdFadeOut_Click() {
    const QString caption = cmdFadeOut->text();
    if (caption == QLatin1String("Fade Out")) {
        // Makes the next tick work out the step from the picker again.
        fadeTimeChanged = true;
        fadeDirection = 0;
        FadeOutTimer.setEnabled(true);
        cmdFadeOut->setText(QStringLiteral("Cancel"));
    } else if (caption == QLatin1String("Cancel")) {
        fadeTimeChanged = true;
        FadeOutTimer.setEnabled(false);
        // Jumps to full at once instead of fading. The caption is still set by hand below, because
        // a slider already at its maximum sends no change signal.
        sldrDimmer->setValue(sldrDimmer->maximum());
        fadePosition = float(sldrDimmer->value());
        cmdFadeOut->setText(QStringLiteral("Fade Out"));
    } else if (caption == QLatin1String("Fade Up")) {
        fadeTimeChanged = true;
        if (grandBlackoutOn()) {
            toggleGrandBlackout();
            // The blackout's release puts the playbacks' levels back; the
            // dimmers stay where the master stands until its fade lifts them.
            applyMasterToDimmers();
        }
        fadeDirection = 1;
        FadeOutTimer.setEnabled(true);
    }
}

// Saves both parts on every edit. The flag makes a running fade take the new speed at its next
// tick.
void MasterFader::dtTimepicker_Change() {
    miscGlobalFunctions::writeIniValue(iniFile(), QStringLiteral("MasterTime"), QStringLiteral("Second"),
                                       QString::number(fadeSeconds()));
    miscGlobalFunctions::writeIniValue(iniFile(), QStringLiteral("MasterTime"), QStringLiteral("MiliSecond"),
                                       QString::number(fadeHundredths()));
    fadeTimeChanged = true;
}

void MasterFader::FadeOutTimer_Timer() {
    if (fadeTimeChanged) {
        const float s = float(fadeSeconds());
        const float c = float(fadeHundredths());
        // Percent per tick: 20 ticks a second and 0.2 a hundredth. 2 seconds and 50 hundredths
        // give 40 + 10 = 50 ticks, so a step of 2. A time of zero avoids the division and does the
        // whole way in one tick.
        fadeStep = s + c > 0 ? 100.0f / (20.0f * s + 0.2f * c) : 100.0f;
        fadeTimeChanged = false;
    }
    // A held slider pauses the fade with the timer still running; on release sldrDimmer_MouseUp
    // sets the position from which it goes on.
    if (faderHeld) return;
    if (fadeDirection == 0) {
        fadePosition = fadePosition - fadeStep;
        // A rest of 1 or less counts as finished and is set to 0. With a step of 2 from 100 the
        // 49th tick leaves 2 and the 50th ends the fade.
        if (!(fadePosition > 1.0f)) {
            fadePosition = 0;
            FadeOutTimer.setEnabled(false);
            // The service offers a toggle, so the state is asked first; a blackout already on
            // would otherwise be released.
            if (!grandBlackoutOn()) toggleGrandBlackout();
        }
    } else {
        fadePosition = fadePosition + fadeStep;
        // Catches a step past the top. Landing on exactly 100 stops the timer too, through
        // sldrDimmer_Change.
        if (fadePosition > 100.0f) {
            fadePosition = 100;
            FadeOutTimer.setEnabled(false);
        }
    }
    // fadePosition keeps the fractions that the whole-number slider cannot. At a step of 0.4 a sum
    // kept in the slider would be rounded back and never move.
    sldrDimmer->setValue(static_cast<int>(std::nearbyint(fadePosition)));
}

// The two ends switch the state: 0 offers "Fade Up" and 100 offers "Fade Out", and both stop the
// timer. Values between leave caption and masterAtZero as they were, so the state depends on which
// end was reached last.
void MasterFader::sldrDimmer_Change() {
    const int v = sldrDimmer->value();
    if (v == 0) {
        cmdFadeOut->setText(QStringLiteral("Fade Up"));
        FadeOutTimer.setEnabled(false);
        masterAtZero = true;
    } else if (v == 100) {
        cmdFadeOut->setText(QStringLiteral("Fade Out"));
        FadeOutTimer.setEnabled(false);
        masterAtZero = false;
    }
    applyMasterToDimmers();
}

void MasterFader::sldrDimmer_MouseDown() {
    faderHeld = true;
}

void MasterFader::sldrDimmer_MouseUp() {
    faderHeld = false;
    // Takes over where the user let go; otherwise the next tick would pull the slider back to the
    // old fade position.
    fadePosition = float(sldrDimmer->value());
}

// Asks before closing and changes nothing on a No. On a Yes it saves the position, takes the
// master's scaling off the dimmers, releases a blackout and stops the timer.
bool MasterFader::Form_QueryUnload() {
    const int answer =
        platform::msgBox(QStringLiteral("Are you sure you want Close The Grand Master and Set all "
                                        "Dimmer channels to there previous State"),
                         platform::vbYesNo);
    if (answer != platform::vbYes) return false;
    if (!(x() == 45000 && y() == 45000))
        miscGlobalFunctions::saveOrRestoreFormPosition(*this, QStringLiteral("SET"));
    if (Combo1->currentText().toLower() == QLatin1String("dimmer")) scaleDimmers(1.0f);
    if (grandBlackoutOn()) toggleGrandBlackout();
    FadeOutTimer.setEnabled(false);
    // The window object stays, so this is what makes the next showing run Form_Load again and what
    // lets a further close pass without the question.
    loaded_ = false;
    return true;
}

void MasterFader::closeEvent(QCloseEvent* e) {
    // A window that was never opened has no dimmers of its own to give back:
    // closing it at the program's end asks nothing.
    if (!loaded_) {
        e->accept();
        return;
    }
    if (Form_QueryUnload())
        e->accept();
    else
        e->ignore();
}
