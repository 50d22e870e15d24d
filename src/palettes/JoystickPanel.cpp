/*
 * Lets the user aim the selected fixtures by dragging in a frame or by nudging with arrows, and
 * move a shape's centre with a right drag. JoystickFrame turns mouse events into twips and hands a
 * left drag to JoystickPanel::aimAt; a right drag stores the new centre and emits centreMoved.
 * Held arrows run through a 50 ms timer into tickHeldNudge, while nudgePanTilt takes the control
 * wing's single steps. Button colours and captions double as state, so step size, locks and fan
 * are read back from the widgets. Finished actions end in the programmer's autoRecord.
 */
#include "palettes/JoystickPanel.h"

#include "core/ZLC1.h"
#include "core/services/EffectGenerators.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Numeric.h"
#include "platform/Pointer.h"
#include "platform/Timer.h"
#include "platform/Twips.h"
#include "platform/WidgetLook.h"
#include "playback/frame/PlaybackRouting.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <cmath>

namespace palettes {

using namespace ZLC1;

namespace {

// These colours are compared as well as painted: nudgeStepSize looks for chosen and toggleLock for
// unlocked. They must stay different from one another, or a button's state can no longer be told
// from its face.
constexpr int idle = 16576, pressed = 255, chosen = 65280, unlocked = 8421504;

void paintButton(QPushButton* b, int colour) {
    // The property keeps the exact number for themeColor, so no state has to be read back out of
    // the style sheet.
    b->setProperty("ThemeColor", colour);
    const QColor c = platform::toQColor(colour);
    platform::setStyleSheetIfChanged(
        b, QStringLiteral("QPushButton{background:%1;color:white;border:1px solid #202020;}").arg(c.name()));
}

int themeColor(const QPushButton* b) {
    return b->property("ThemeColor").toInt();
}

int iconPixels() {
    return platform::twipsToPixels(joystickIconTwips);
}

float toTwips(double px) {
    return float(platform::pixelsToTwips(px));
}

} // namespace

JoystickFrame::JoystickFrame(JoystickPanel* panel) : QWidget(panel), panel_(panel) {
    setToolTip(QStringLiteral("Right Click On Cross to Move the Movements Center"));
    setCursor(Qt::CrossCursor);
    // Without tracking, Qt sends move events only while a button is down, and the cursor could not
    // change on merely passing over the centre marker.
    setMouseTracking(true);
    setMinimumSize(platform::twipsToPixels(3000), platform::twipsToPixels(3000));
    centerImage = new QLabel(this);
    centerImage->resize(iconPixels(), iconPixels());
    // Lets presses on the marker reach the frame, whose handlers decide what a press there means.
    centerImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPixmap cross(iconPixels(), iconPixels());
    cross.fill(Qt::transparent);
    {
        QPainter p(&cross);
        p.setPen(QPen(QColor(255, 255, 0), 2));
        const int m = iconPixels() / 2;
        p.drawLine(m, 0, m, iconPixels());
        p.drawLine(0, m, iconPixels(), m);
    }
    centerImage->setPixmap(cross);
    // The hidden template holds index 0, so fixture icons start at 1 and the release handler has a
    // label to fall back on when none are loaded.
    auto* icon0 = new QLabel(this);
    icon0->hide();
    icons.push_back(icon0);
}

float JoystickFrame::widthTwips() const {
    return toTwips(width());
}

float JoystickFrame::heightTwips() const {
    return toTwips(height());
}

// The marker's rectangle is widened by 50 twips on each side to make it easier to hit. With its
// left edge at 1000 and a width of 300, x counts from just above 950 to just below 1350.
bool JoystickFrame::isOverCenterMarker(float x, float y) const {
    const float left = toTwips(centerImage->x()), top = toTwips(centerImage->y());
    const float w = toTwips(centerImage->width()), h = toTwips(centerImage->height());
    return left - 50 < x && x < left + w + 50 && top - 50 < y && y < top + h + 50;
}

void JoystickFrame::warpTo(float xTwips, float yTwips) {
    // The target is rounded to whole pixels and kept whether or not the pointer could be placed;
    // warped tells which of the two happened.
    lastWarp = QPoint(int(platform::roundHalfEven(xTwips / platform::screenTwipsPerPixelX())),
                      int(platform::roundHalfEven(yTwips / platform::screenTwipsPerPixelY())));
    warped = platform::warpPointer(this, lastWarp);
}

void JoystickFrame::mousePressEvent(QMouseEvent* e) {
    const float x = toTwips(e->position().x()), y = toTwips(e->position().y());
    if (e->button() == Qt::LeftButton) {
        // A press on the marker ends here: it neither aims nor warps nor holds the pointer, and
        // editStep keeps its earlier value.
        if (isOverCenterMarker(x, y)) {
            panel_->movingCenter = true;
            return;
        }
        panel_->aimAt(x, y);
        // The pointer sits on the icon's corner while it aims; where the
        // session cannot place it, the frame holds the mouse instead and the
        // aim clamps what it is given.
        warpTo(x - 150, y - 150);
        platform::holdPointer(this, true);
    } else if (e->button() == Qt::RightButton) {
        panel_->movingCenter = true;
        // The effect generators keep their own flag beside the panel's. Both are set here and
        // cleared together when the right button is released, so a change to one needs the same
        // change to the other.
        services::effectGenerators().setMovingCenter(true);
    }
    panel_->editStep = services::playbackFrame().thecurrentStep(int(currentPlayback));
}

void JoystickFrame::mouseMoveEvent(QMouseEvent* e) {
    const float x = toTwips(e->position().x()), y = toTwips(e->position().y());
    // With the left button down the cursor is left alone, so it does not flicker as an aim passes
    // over the marker.
    if (!(e->buttons() & Qt::LeftButton))
        setCursor(isOverCenterMarker(x, y) ? Qt::SizeAllCursor : Qt::CrossCursor);
    // The left button is tested first, so with both held the drag aims and the centre stays put.
    if (e->buttons() & Qt::LeftButton) {
        panel_->aimAt(x, y);
    } else if ((e->buttons() & Qt::RightButton) && services::playbackFrame().getChaserFlag(currentPlayback)) {
        setCursor(Qt::SizeAllCursor);
        // The marker's middle is put under the pointer, in pixels. The values below are worked out
        // in twips from the same corner, the pointer less half the marker, so that marker and
        // centre agree.
        centerImage->move(int(e->position().x()) - centerImage->width() / 2,
                          int(e->position().y()) - centerImage->height() / 2);
        const float w = toTwips(centerImage->width()), h = toTwips(centerImage->height());
        const long cx = long(platform::roundHalfEven(joystickPositionToValue(x - w / 2, widthTwips())));
        const long cy = long(platform::roundHalfEven(joystickPositionToValue(y - h / 2, heightTwips())));
        // Stored before the signal goes out, so a directly connected slot that reads the panel
        // already finds the new centre.
        panel_->shapeCenterX = cx;
        panel_->shapeCenterY = cy;
        emit panel_->centreMoved(cx, cy);
    }
}

void JoystickFrame::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        // Index 1 is the icon of the first selected fixture that has a pan channel. The pointer
        // returns to that icon, with the 150 twips added that the press had taken off.
        QLabel* k = icons.size() > 1 ? icons[1] : icons[0];
        warpTo(toTwips(k->x()) + 150, toTwips(k->y()) + 150);
        platform::releasePointer(this);
        k->setEnabled(true);
        // The recording comes at the end of the drag; the move handler itself does not call it for
        // the steps in between.
        services::programmer().autoRecord();
    } else if (e->button() == Qt::RightButton) {
        platform::releasePointer(this);
        panel_->movingCenter = false;
        services::effectGenerators().setMovingCenter(false);
    }
}

void JoystickFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(24, 24, 24));
    p.setPen(QColor(70, 70, 70));
    p.drawLine(width() / 2, 0, width() / 2, height());
    p.drawLine(0, height() / 2, width(), height() / 2);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Builds the controls and their connections, then the repeat timer, and last puts the centre
// marker in the middle. The buttons made by the local helper start out as children of the move
// panel; those meant for elsewhere are given a new parent afterwards.
JoystickPanel::JoystickPanel(QWidget* parent) : QWidget(parent) {
    grid_ = new QGridLayout(this);
    QGridLayout* grid = grid_;
    frmJoystick = new JoystickFrame(this);
    // Column 0: the move panel beside the frame's middle, the locks and the
    // flip level with the frame's foot; column 1 the frame; column 2 the
    // vertical size slider.
    grid->addWidget(frmJoystick, 0, 1, 6, 1);
    frmMove = new QWidget(this);
    auto* move = new QGridLayout(frmMove);
    move->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(frmMove, 0, 0, 6, 1, Qt::AlignVCenter);
    lblPan = new QLabel(QStringLiteral("000:PAN:000"), this);
    lblTilt = new QLabel(QStringLiteral("000:TILT:000"), this);
    // Side by side under the frame, so both show on a short window.
    auto* values = new QHBoxLayout;
    values->addWidget(lblPan);
    values->addWidget(lblTilt);
    values->addStretch(1);
    grid->addLayout(values, 7, 1, 1, 2);

    const auto button = [this](const QString& caption, int colour) {
        auto* b = new QPushButton(caption, frmMove);
        paintButton(b, colour);
        return b;
    };
    cUp = button(QStringLiteral("\u25B2"), idle);
    cDown = button(QStringLiteral("\u25BC"), idle);
    cLeft = button(QStringLiteral("\u25C0"), idle);
    cRight = button(QStringLiteral("\u25B6"), idle);
    move->addWidget(cUp, 0, 1);
    move->addWidget(cLeft, 1, 0);
    move->addWidget(cRight, 1, 2);
    move->addWidget(cDown, 2, 1);
    // The arrows use pressed and released instead of clicked, because holding one down must keep
    // the nudge repeating until it is let go.
    for (QPushButton* b : {cUp, cDown, cLeft, cRight}) {
        connect(b, &QPushButton::pressed, this, [this, b] { holdArrow(b, true); });
        connect(b, &QPushButton::released, this, [this, b] { holdArrow(b, false); });
    }
    // The captions are not the step sizes themselves: nudgeStepSize turns 32, 128 and 255 into 32,
    // 127 and 256. The last button starts in the chosen colour, so a step size is set from the
    // beginning.
    c1 = button(QStringLiteral("32"), pressed);
    c128 = button(QStringLiteral("128"), pressed);
    c255 = button(QStringLiteral("255"), chosen);
    move->addWidget(c1, 3, 0);
    move->addWidget(c128, 3, 1);
    move->addWidget(c255, 3, 2);
    for (QPushButton* b : {c1, c128, c255})
        connect(b, &QPushButton::clicked, this, [this, b] { chooseStepSize(b); });
    FanButton = button(QStringLiteral("Fan Off"), 0);
    move->addWidget(FanButton, 4, 0, 1, 3);
    connect(FanButton, &QPushButton::clicked, this, &JoystickPanel::clickFan);
    cLockPan = button(QStringLiteral("Unlocked"), unlocked);
    cLockTilt = button(QStringLiteral("Unlocked"), unlocked);
    auto* locks = new QGridLayout;
    locks->addWidget(new QLabel(QStringLiteral("Pan"), this), 0, 0);
    locks->addWidget(cLockPan, 0, 1);
    locks->addWidget(new QLabel(QStringLiteral("Tilt"), this), 1, 0);
    locks->addWidget(cLockTilt, 1, 1);
    // The helper made these as children of the move panel, but they stand in the panel's own grid,
    // so they are handed over before the lock layout joins it.
    cLockPan->setParent(this);
    cLockTilt->setParent(this);
    connect(cLockPan, &QPushButton::clicked, this, [this] { toggleLock(true); });
    connect(cLockTilt, &QPushButton::clicked, this, [this] { toggleLock(false); });
    command360Flip = button(QStringLiteral("360 Flip"), unlocked);
    command360Flip->setParent(this);
    locks->addWidget(command360Flip, 2, 0, 1, 2);
    grid->addLayout(locks, 0, 0, 6, 1, Qt::AlignBottom);
    // flip360 only passes the flip on; the recording is added here, so other callers of flip360
    // have to see to it themselves.
    connect(command360Flip, &QPushButton::clicked, this, [this] {
        flip360();
        services::programmer().autoRecord();
    });

    moveTimer_ = new platform::Timer(this, true);
    moveTimer_->setInterval(50);
    moveTimer_->onTick = [this] { tickHeldNudge(); };
    showCenter(128, 128);
}

JoystickPanel::~JoystickPanel() = default;

// Sends the point, the frame size and both locks to aimSelection, which returns the label texts.
// An empty text leaves the old label standing. The hook runs last, after the aim and the labels
// are done.
void JoystickPanel::aimAt(float x, float y) {
    const JoystickAim aim =
        aimSelection(x, y, frmJoystick->widthTwips(), frmJoystick->heightTwips(), panLocked, tiltLocked);
    if (!aim.panLabel.isEmpty()) lblPan->setText(aim.panLabel);
    if (!aim.tiltLabel.isEmpty()) lblTilt->setText(aim.tiltLabel);
    if (afterAim) afterAim();
}

// Works in two ways over the same loop: with loadTheIcons the old icons are deleted and new ones
// made, without it the existing ones are moved. Icons are matched to fixtures by counting, so a
// plain move relies on the selection being the one the icons were loaded for.
void JoystickPanel::loadAllSelectedFixturePositions(bool loadTheIcons) {
    auto& icons = frmJoystick->icons;
    if (loadTheIcons) {
        for (std::size_t i = 1; i < icons.size(); ++i)
            delete icons[i];
        // Shrinking to one entry drops the deleted pointers and keeps the template at index 0.
        icons.resize(1);
    }
    std::size_t n = 0;
    const float w = frmJoystick->widthTwips(), h = frmJoystick->heightTwips();
    for (long f = 1; f <= numberOfFixtures; ++f) {
        if (!services::stagePlot().isSelected(int(f))) continue;
        const long cls = fixtureLightClass(f);
        if (cls < 1 || cls > lightClasses.ubound() || !lightClasses.peek(cls)) continue;
        const ClsFixture& p = *lightClasses.peek(cls);
        // Fixtures without a pan channel are passed over before the count goes up, so icon numbers
        // have no gaps.
        if (p.panChannel < 1) continue;
        ++n;
        if (loadTheIcons) {
            auto* icon = new QLabel(frmJoystick);
            icon->resize(iconPixels(), iconPixels());
            icon->setToolTip(QString::number(f));
            icons.push_back(icon);
        }
        if (n >= icons.size()) return; // more selected than loaded: the next show loads them
        QLabel* icon = icons[n];
        const long start = fixtureStartChannel(f);
        // Profile channels count from 1, hence the minus 1: a fixture starting at 101 with pan 1
        // and tilt 3 uses channels 101 and 103. A tilt of 0 marks a fixture without one.
        const long pan = start + p.panChannel - 1, tilt = p.tiltChannel > 0 ? start + p.tiltChannel - 1 : 0;
        const float left = joystickValueToPosition(float(dmxValues(pan)), w);
        // A fixture without tilt sits on the middle line.
        const float top =
            tilt > 0 ? joystickValueToPosition(float(dmxValues(tilt)), h) : (h - joystickIconTwips) / 2;
        icon->move(platform::twipsToPixels(left), platform::twipsToPixels(top));
        // The pan channel alone decides the colour, and the spotlight mark wins over the lone mark
        // when both are set.
        const QColor face = channelSpotlight(pan) ? QColor(255, 60, 60)
                            : channelLone(pan)    ? QColor(255, 160, 0)
                                                  : QColor(80, 200, 255);
        platform::setStyleSheetIfChanged(
            icon, QStringLiteral("background:%1;border-radius:%2px;").arg(face.name()).arg(iconPixels() / 2));
        // Icons stay disabled after each load or move; releasing a left drag enables the first one
        // again.
        icon->setEnabled(false);
        icon->show();
    }
    // Puts the marker beneath the icons, so a fixture sitting on the centre stays visible.
    frmJoystick->centerImage->lower();
}

// Values run against the screen: the formula comes to w * (256 - x) / 256, so 0 lies at the right
// or bottom edge and higher values move left or up. With w at 2560, x = 64 gives 256 / -192 =
// -1.333, then 2560 / -1.333 = -1920, and fabs makes it 1920. The icon size is taken off first
// because the result places the marker's corner, not its middle.
void JoystickPanel::showCenter(double x, double y) {
    const double w = frmJoystick->widthTwips() - joystickIconTwips,
                 h = frmJoystick->heightTwips() - joystickIconTwips;
    const double left = platform::roundHalfEven(std::fabs(w / (256.0 / (x - 256.0))));
    const double top = platform::roundHalfEven(std::fabs(h / (256.0 / (y - 256.0))));
    frmJoystick->centerImage->move(platform::twipsToPixels(left), platform::twipsToPixels(top));
}

void JoystickPanel::showFixtureCenter(long fixture) {
    if (fixture < 1 || fixture > numberOfFixtures || currentPlayback <= 0) return;
    int32_t x = 0, y = 0;
    // returnCenter hands its result back through x and y.
    frame::routes().returnCenter(currentPlayback, fixture, x, y);
    showCenter(x, y);
}

void JoystickPanel::attachShapeControls(QSlider* sizeX, QSlider* sizeY, QPushButton* centre) {
    // Adding the widgets to the grid also makes them children of this panel, so Qt deletes them
    // along with it.
    grid_->addWidget(sizeY, 0, 2, 6, 1);
    grid_->addWidget(sizeX, 6, 1);
    grid_->addWidget(centre, 6, 2);
    centre->setFixedWidth(platform::twipsToPixels(330));
}

// Reads the choice from the button colours. If none has the chosen colour the step is 0.
long JoystickPanel::nudgeStepSize() const {
    if (themeColor(c1) == chosen) return 32;
    if (themeColor(c128) == chosen) return 127;
    if (themeColor(c255) == chosen) return 256;
    return 0;
}

// The caption is the switch's only state, so changing or translating it here means changing
// clickFan as well.
bool JoystickPanel::fanOn() const {
    return FanButton->text() == QLatin1String("Fan On");
}

void JoystickPanel::clickFan() {
    if (fanOn()) {
        FanButton->setText(QStringLiteral("Fan Off"));
        paintButton(FanButton, 0);
    } else if (FanButton->text() == QLatin1String("Fan Off")) {
        FanButton->setText(QStringLiteral("Fan On"));
        paintButton(FanButton, idle);
    }
}

void JoystickPanel::chooseStepSize(QPushButton* b) {
    // All three are reset first, so one button at most carries the chosen colour afterwards.
    for (QPushButton* s : {c1, c128, c255})
        paintButton(s, pressed);
    paintButton(b, chosen);
}

// Goes from 32 to 128 to 255 and back to 32. The else chain matters: with separate tests, one call
// would run on through the colours it had just set.
void JoystickPanel::cycleNudgeStepSize() {
    if (themeColor(c1) == chosen)
        chooseStepSize(c128);
    else if (themeColor(c128) == chosen)
        chooseStepSize(c255);
    else if (themeColor(c255) == chosen)
        chooseStepSize(c1);
}

void JoystickPanel::toggleLock(bool pan) {
    QPushButton* b = pan ? cLockPan : cLockTilt;
    // The lock is read from the colour and then written to the colour, the caption and the flag.
    // aimAt uses the flag, so setting that from elsewhere would leave the button showing the wrong
    // state.
    const bool lock = themeColor(b) == unlocked;
    paintButton(b, lock ? pressed : unlocked);
    b->setText(lock ? QStringLiteral("Locked") : QStringLiteral("Unlocked"));
    (pan ? panLocked : tiltLocked) = lock;
}

// One arrow is held at a time: a new press replaces the last, and letting any arrow go clears it
// and stops the timer.
void JoystickPanel::holdArrow(QPushButton* b, bool down) {
    paintButton(b, down ? pressed : idle);
    held_ = down ? b : nullptr;
    moveTimer_->setEnabled(down);
}

NudgeDirection JoystickPanel::heldDirection() const {
    // The step takes the first held arrow in this order.
    if (held_ == cRight) return NudgeDirection::right;
    if (held_ == cLeft) return NudgeDirection::left;
    if (held_ == cDown) return NudgeDirection::down;
    if (held_ == cUp) return NudgeDirection::up;
    return NudgeDirection::none;
}

void JoystickPanel::tickHeldNudge() {
    try {
        tickHeldNudgeOnce();
        // A tick that succeeds forgets the last error, so the same fault is reported again if it
        // comes back later.
        lastMoveError_.clear();
    } catch (const std::exception& e) {
        // The tick runs every 50 ms while the arrow is held: one message for
        // one cause, and it never blocks the tick.
        const QString text = QStringLiteral("Error In Move Function: ") + QString::fromUtf8(e.what());
        if (text != lastMoveError_) platform::notify(text);
        lastMoveError_ = text;
    }
}

// One step for the held arrow: first the current playback's stored steps through the routes, then
// the live levels by nudge or fan, then the recording. A failure in any of these leaves by
// exception and is reported by tickHeldNudge.
void JoystickPanel::tickHeldNudgeOnce() {
    const NudgeDirection d = heldDirection();
    // A running chase that owns a selected fixture's pan and tilt moves
    // with the arrow in every step; the other axis only recalculates its fades.
    if (d != NudgeDirection::none) {
        frame::PlaybackRoutes& routes = frame::routes();
        bool first = true;
        for (long f = 1; f <= numberOfFixtures; ++f) {
            if (!services::stagePlot().isSelected(int(f))) continue;
            const long pan = fixturePanChannel(f), tilt = fixtureTiltChannel(f);
            if (pan > 0 && tilt > 0) {
                const bool panAxis = d == NudgeDirection::right || d == NudgeDirection::left;
                // Right and down count as -1 because values fall toward the right and the bottom
                // of the frame, as in showCenter. Holding right therefore calls movePanAndTilt
                // with -1 for pan and 0 for tilt.
                const int by = d == NudgeDirection::right || d == NudgeDirection::down ? -1 : 1;
                routes.movePanAndTilt(by, panAxis ? pan : tilt);
                routes.movePanAndTilt(0, panAxis ? tilt : pan);
            }
            // The marker follows the first selected fixture's shifted centre.
            if (first) showFixtureCenter(f);
            first = false;
        }
    }
    if (!fanOn()) {
        // The returned increment is kept and passed in again on the next tick, so each nudge
        // builds on the one before.
        nudgeIncrement = nudgeSelection(d, nudgeStepSize(), nudgeIncrement);
    } else if (d == NudgeDirection::up || d == NudgeDirection::down) {
        // The held arrows widen the tilt fan upward and narrow it downward.
        tiltSpread = addSpread(tiltSpread, d == NudgeDirection::up ? 2 : -2);
        fanSelection(Axis::tilt, tiltSpread);
    } else if (d == NudgeDirection::left || d == NudgeDirection::right) {
        panSpread = addSpread(panSpread, d == NudgeDirection::right ? 2 : -2);
        fanSelection(Axis::pan, panSpread);
    }
    // Runs on each tick, so a held arrow records as it goes and not just on release.
    services::programmer().autoRecord();
}

// Plays one tick with the arrow marked as held and never starts the timer. Since tickHeldNudge
// catches standard exceptions, the arrows are still reset after such a failure. Any number other
// than 0, 1 or 2 counts as down.
void JoystickPanel::nudgeOnce(int arrow) {
    QPushButton* b = arrow == 0 ? cLeft : arrow == 1 ? cRight : arrow == 2 ? cUp : cDown;
    paintButton(b, pressed);
    held_ = b;
    tickHeldNudge();
    for (QPushButton* a : {cUp, cDown, cLeft, cRight})
        paintButton(a, idle);
    held_ = nullptr;
}

void JoystickPanel::nudgePanTilt(int tiltDirection, int panDirection) {
    const bool chaseRuns = services::playbackFrame().getChaserFlag(currentPlayback);
    const auto selectedFixtures = [] {
        std::vector<long> out;
        for (long f = 1; f <= numberOfFixtures; ++f)
            if (services::stagePlot().isSelected(int(f))) out.push_back(f);
        return out;
    };
    // While a chase runs, pan and tilt of the selected fixtures are both marked as lone before
    // anything moves, even though a single axis is nudged.
    if (chaseRuns)
        for (long f : selectedFixtures())
            for (long c : {long(fixturePanChannel(f)), long(fixtureTiltChannel(f))})
                if (c > 0) channelLone(c) = true;
    // One direction per call: pan is tested first, so with both given tilt is ignored. Numbers
    // other than 1 and -1 count as no direction.
    NudgeDirection d = NudgeDirection::none;
    if (panDirection == 1)
        d = NudgeDirection::right;
    else if (panDirection == -1)
        d = NudgeDirection::left;
    else if (tiltDirection == 1)
        d = NudgeDirection::down;
    else if (tiltDirection == -1)
        d = NudgeDirection::up;
    if (d == NudgeDirection::none) {
        services::programmer().autoRecord();
        return;
    }
    const bool pan = d == NudgeDirection::right || d == NudgeDirection::left;
    if (fanOn()) {
        // The wing widens the tilt fan downward (the arrows do it upward).
        if (pan) {
            panSpread = addSpread(panSpread, d == NudgeDirection::right ? 2 : -2);
            fanSelection(Axis::pan, panSpread);
        } else {
            tiltSpread = addSpread(tiltSpread, d == NudgeDirection::down ? 2 : -2);
            fanSelection(Axis::tilt, tiltSpread);
        }
    } else {
        nudgeIncrement = nudgeSelection(d, nudgeStepSize(), nudgeIncrement);
    }
    // Must come after the nudge or fan, since it reads the new live levels and passes them to the
    // playback. Only the axis that moved is sent.
    if (chaseRuns)
        for (long f : selectedFixtures()) {
            const long c = pan ? fixturePanChannel(f) : fixtureTiltChannel(f);
            if (c > 0)
                services::playbackFrame().adjustPlayBackValuesInRealTime(currentPlayback, c, dmxValues(c));
        }
    // Stops the arrows' repeat, so an arrow still held on screen does not go on moving after the
    // wing's step.
    moveTimer_->setEnabled(false);
    services::programmer().autoRecord();
}

void JoystickPanel::flip360() {
    flipSelectionBy360();
}

} // namespace palettes
