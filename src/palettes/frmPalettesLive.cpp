// The palette window's live controls: the encoder wheel row, the joystick
// page, the colour picture's picks and dialog, the mouse-wheel routing and
// the control wing's handler.
#include "palettes/ColourMixing.h"
#include "palettes/EncoderWheelRow.h"
#include "palettes/JoystickPanel.h"
#include "palettes/PaletteFaderPage.h"
#include "palettes/PaletteGroupPages.h"
#include "palettes/PresetModelService.h"
#include "palettes/ProgrammingTools.h"
#include "palettes/ShapePanel.h"
#include "palettes/frmPalettes.h"

#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/EffectGenerators.h"
#include "core/services/MediaPlayer.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "platform/Dialogs.h"
#include "platform/Numeric.h"
#include "platform/Twips.h"
#include "playback/frame/PlaybackRouting.h"
#include "programmer/Wheel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>

namespace palettes {

namespace {

int px(double twips) {
    return platform::twipsToPixels(twips);
}

// Ties a tab's object name to the set of attributes its encoder wheels show.
// setWheelAttributesForPalette compares the name with the active tab's, so a tab renamed elsewhere
// but not here would find no row and leave the wheels on the set they had.
struct TabWheels {
    const char* tab;
    WheelTab wheels;
};
const TabWheels tabWheels[] = {{"cmdColor", WheelTab::color},       {"cmdGobo", WheelTab::gobo},
                               {"cmdShutter", WheelTab::shutter},   {"cmdBeam", WheelTab::beam},
                               {"cmdFunction", WheelTab::function}, {"cmdRotation", WheelTab::rotation},
                               {"cmdSpeed", WheelTab::speed},       {"cmdMisc3", WheelTab::media}};

// The window as the control wing drives it.
class FrameWing : public WingControls {
  public:
    // Holds a reference, not a copy, so the window has to outlive this object. buildLiveControls
    // passes the window itself and keeps the result in wingControls_.
    explicit FrameWing(frmPalettes& w) : w_(w) {}
    int shownPage() override { return w_.shownPageKey(); }
    // Keys 16 to 31 stand for entries 0 to 15 of tabNames, the reverse of shownPageKey: key 18
    // clicks the tab named by entry 2. Any other key is ignored. Going through click() runs
    // whatever a click on the tab with the mouse runs.
    void showPage(int key) override {
        if (key < 16 || key > 31) return;
        w_.tab(QLatin1String(frmPalettes::tabNames()[std::size_t(key - 16)]))->click();
    }
    // Index 0 is the create button. The presets start at 1, which is why the highlight and in-use
    // lookups below never act on 0.
    void pressCreateButton() override { w_.pressPresetLabel(0, 1, 0); }

    // The wing's step size is copied to the joystick before the move, as in arrowOnce. The other
    // way round, the nudge would use the increment left from before.
    void nudgePanTilt(int t, int p) override {
        w_.joystick()->nudgeIncrement = w_.wing().nudgeIncrement();
        w_.joystick()->nudgePanTilt(t, p);
    }
    void cycleNudgeStepSize() override { w_.joystick()->cycleNudgeStepSize(); }
    void arrowOnce(int arrow) override {
        w_.joystick()->nudgeIncrement = w_.wing().nudgeIncrement();
        w_.joystick()->nudgeOnce(arrow);
    }
    void clickFan() override { w_.joystick()->FanButton->click(); }
    void stepShape(int delta) override { w_.shapePanel()->stepShape(delta); }
    void stepShapeSize(int axis, int delta) override { w_.shapePanel()->stepSize(axis, delta, false); }
    // The shape panel's text boxes are the only store for these numbers: the wing reads the shown
    // text back as a number and writes a new one as text, so both sides see what the operator
    // typed last.
    long stepShift() override { return long(platform::val(w_.shapePanel()->txtStepShift->text())); }
    void setStepShift(long v) override { w_.shapePanel()->txtStepShift->setText(QString::number(v)); }
    long totalSteps() override { return long(platform::val(w_.shapePanel()->txtTotalSteps->text())); }
    long fixtureOffset() override { return long(platform::val(w_.shapePanel()->txtFixtureOffset->text())); }
    void setFixtureOffset(long v) override { w_.shapePanel()->txtFixtureOffset->setText(QString::number(v)); }
    bool shapeMovingCenter() override { return w_.joystick()->movingCenter; }
    // Cancelling and finishing a centre move come to the same thing here: the flag is dropped and
    // nothing is put back, so the centre stays where it was last moved.
    void cancelCenterMove() override { joystickReleaseRight(); }
    void joystickReleaseRight() override { w_.joystick()->movingCenter = false; }

    QString wheelLevel(int i) override { return w_.wheels().level(i); }
    void setWheelLevel(int i, const QString& level) override { w_.wheels().setLevel(i, level); }
    void dragWheel(int i, bool shift) override {
        w_.wheelRow()->moveWheel(i, true, shift, 0);
        w_.wheelRow()->redraw(i);
    }
    void spreadWheel(int i, int direction) override { w_.wheels().spreadStep(i, direction); }

    // The Faders page's channel faders, by their number on the page.
    programmer::Wheel* fader(int f) const {
        // Faders are numbered from 1. A missing page or a number past faderCount gives null, and
        // each method below tests for it, so a wing fader with no counterpart on the page does
        // nothing.
        PaletteFaderPage* page = w_.faderPage();
        return page && f >= 1 && f <= page->faderCount() ? page->fader(f) : nullptr;
    }
    bool faderExists(int f) override { return fader(f) != nullptr; }
    // A missing fader reads as 0, the same as a fader at zero; faderExists tells the two apart.
    long faderValue(int f) override { return fader(f) ? fader(f)->myValue() : 0; }
    void decreaseFader(int f) override {
        if (programmer::Wheel* c = fader(f)) c->decreaseValue();
    }
    void increaseFader(int f) override {
        if (programmer::Wheel* c = fader(f)) c->increaseValue();
    }
    void updateFader(int f, long value) override {
        if (programmer::Wheel* c = fader(f)) c->updateValue(value);
    }
    void releaseFader(int f) override {
        if (programmer::Wheel* c = fader(f)) c->releaseValue();
    }
    int selectedFader() override { return w_.faderPage() ? w_.faderPage()->selectedFaderIndex : 0; }
    void drawFaderNumbers() override {
        PaletteFaderPage* page = w_.faderPage();
        if (!page) return;
        // The page keeps its own copy of the three banks, so they are brought up to date before
        // the numbers are drawn.
        page->wingFaderBank1 = w_.wing().faderBank(1);
        page->wingFaderBank2 = w_.wing().faderBank(2);
        page->wingFaderBank3 = w_.wing().faderBank(3);
        page->drawFaderNumbers();
    }
    void releaseSelectedChannels() override { w_.releaseSelectedChannels(); }
    bool adjustSliderVisible() override { return w_.vsldrAdjust && w_.vsldrAdjust->isVisible(); }
    // Needs the slider to exist. adjustSliderVisible answers false when it does not, so that is
    // the question to ask first.
    void stepAdjustSlider(int delta) override {
        // The value is read back after it is set because a Qt slider holds it within its range;
        // the preset offset then never gets a step past either end.
        w_.vsldrAdjust->setValue(w_.vsldrAdjust->value() + delta);
        w_.stepPresetOffset(w_.vsldrAdjust->value());
    }

    // Only the downward half of a button press clicks, so a push and its release make one click
    // and not two.
    void clickInit(bool down) override {
        if (down) w_.Init->click();
    }
    void pressReleaseButton() override { w_.release->click(); }
    // While the adjust slider is up, the press only puts it away and no preset is touched; the
    // next press acts on the highlighted one. The preset gets a press followed by a release, as
    // from a mouse click.
    void pressHighlightedPreset() override {
        if (adjustSliderVisible()) {
            w_.releaseAdjustSlider();
            return;
        }
        const int h = highlightedPreset(frames());
        if (h >= 1) {
            w_.pressPresetLabel(h, 1, 0);
            w_.releasePreset(h, 1);
        }
    }
    // The tab cmdMisc3 carries the media wheels, whose levels come from no channel. While its
    // theme colour is 255 the attributes and levels are left alone, since reading them afresh
    // would overwrite what the operator set. The row is shown and redrawn either way.
    void refreshAfterWingPress() override {
        if (!w_.tab(QStringLiteral("cmdMisc3")) ||
            frmPalettes::themeColor(w_.tab(QStringLiteral("cmdMisc3"))) != 255) {
            w_.setWheelAttributesForPalette();
            w_.setWheelValuesFromValuemem();
        }
        w_.showEncoderWheels(true);
    }
    // The press comes first because the file to delete is taken from pressedPresetFile; if that is
    // empty, nothing is deleted. The page is rebuilt afterwards so that no button is left for the
    // deleted file, and the movements page has its own builder for that.
    void deleteHighlightedPreset() override {
        const int h = highlightedPreset(frames());
        if (h < 1) return;
        w_.pressPresetLabel(h, 1, 0);
        if (w_.pressedPresetFile.isEmpty()) return;
        miscGlobalFunctions::deleteToRecycleBin(w_.pressedPresetFile, &w_, true);
        if (w_.shownPageKey() == wingpage::movements)
            w_.shapePage()->buildShapePage();
        else
            w_.buildPresetPage();
        w_.dragPresetButton(0, 0);
    }
    void movePreviousHighLight() override { navigate(false); }
    void moveNextHighLight() override { navigate(true); }
    // Here n counts from 0 over the visible buttons only, starting at button 1. With buttons 1 and
    // 3 visible and 2 hidden, n = 1 passes over button 1, skips 2 and lands on 3. False means that
    // fewer than n + 1 buttons are visible.
    bool pressPresetInUse(int n, bool down) override {
        int seen = 0;
        for (int i = 1; i < w_.presetButtonCount(); ++i) {
            PresetButtonWidget* b = w_.presetButton(i);
            if (!b || b->isHidden()) continue;
            if (seen++ != n) continue;
            // On these three pages a preset is pressed by its picture, elsewhere by its label. The
            // choice matters for the press alone: the release is the same call for both.
            const bool picture = w_.shownPageKey() == wingpage::media || w_.shownPageKey() == wingpage::rgb ||
                                 w_.shownPageKey() == wingpage::movements;
            if (down) {
                if (picture)
                    w_.pressPresetPicture(i, 1, 0);
                else
                    w_.pressPresetLabel(i, 1, 0);
            } else {
                // The wheels are refreshed only after the release, when the preset's press is
                // complete.
                w_.releasePreset(i, 1);
                refreshAfterWingPress();
            }
            return true;
        }
        return false;
    }

  private:
    // The page's buttons as highlight frames; the cursor is the yellow frame.
    std::vector<PresetFrame> frames() const {
        // One entry per button, in the same order, so that an index into this list is also an
        // index for presetButton. The count is held at 0 or more before the cast, as a negative
        // one would turn into a huge size.
        std::vector<PresetFrame> f(std::size_t(std::max(0, w_.presetButtonCount())));
        for (int i = 0; i < w_.presetButtonCount(); ++i) {
            PresetButtonWidget* b = w_.presetButton(i);
            // Red sits in the low byte of these colours, so 0x00FFFF is yellow and not cyan. A
            // missing button becomes a hidden frame of width 3, which keeps the indexes in step.
            f[std::size_t(i)] = {b && !b->isHidden(), b && b->frameColour == 0x00FFFF, b ? b->frameWidth : 3};
        }
        return f;
    }
    // The move is worked out on the copied frames and then written back to the buttons. Cursor and
    // border width are the only things that travel back.
    void navigate(bool next) {
        std::vector<PresetFrame> f = frames();
        // The palettes:: prefix is needed: the class has methods with the same names, which would
        // otherwise hide the free functions.
        if (next)
            palettes::moveNextHighLight(f);
        else
            palettes::movePreviousHighLight(f);
        for (int i = 0; i < w_.presetButtonCount(); ++i) {
            PresetButtonWidget* b = w_.presetButton(i);
            if (!b) continue;
            // Read before the colour is overwritten. Only the button that loses the cursor turns
            // grey; frames in other colours keep them.
            const bool wasCursor = b->frameColour == 0x00FFFF;
            if (f[std::size_t(i)].cursor)
                b->frameColour = 0x00FFFF;
            else if (wasCursor)
                b->frameColour = 0x808080;
            b->frameWidth = f[std::size_t(i)].borderWidth;
            b->update();
        }
    }
    frmPalettes& w_;
};

// The five colour sets of the colour picture.
QPixmap colourSetPicture(int mode, int width, int height) {
    // A zero or negative size still gives a picture of one pixel, as a null image would leave
    // nothing to draw or pick from.
    QImage img(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    for (int x = 0; x < img.width(); ++x) {
        // f runs from 0 at the left edge to 1 at the right, and v below does the same from top to
        // bottom. The divisor is at least 1, so a picture one pixel wide does not divide by zero.
        const double f = double(x) / std::max(1, img.width() - 1);
        for (int y = 0; y < img.height(); ++y) {
            const double v = double(y) / std::max(1, img.height() - 1);
            QColor c;
            switch (mode) {
            case 1: { // RGB: red, green, blue bands from dark to full
                // At the right edge f is 1 and f * 3 gives 3, a fourth band that does not exist;
                // the limit of 2 keeps that column blue.
                const int band = std::min(2, int(f * 3));
                // The top row gets 255 and the bottom row 0.
                const int level = int(255 * (1 - v));
                c = band == 0 ? QColor(level, 0, 0) : band == 1 ? QColor(0, level, 0) : QColor(0, 0, level);
                break;
            }
            case 2: // colour temperature: warm to cool
                // The left edge starts from (255, 140, 40) and the right edge ends at (255, 255,
                // 255). The lighter() factor is 140 at the top and 100, no change, at the bottom.
                // Since red is already full, Qt lowers the saturation instead, so the colours wash
                // out towards the top.
                c = QColor(255, int(140 + 115 * f), int(40 + 215 * f)).lighter(int(100 + 40 * (1 - v)));
                break;
            case 3: // a swatch book of gel-like colours
            case 4: {
                // Mode 3 has 12 columns 30 degrees of hue apart; mode 4 has 10 columns 36 degrees
                // apart, shifted by 15. The three rows go down in saturation steps of 120, 180 and
                // 240 and brightness steps of 255, 215 and 175. Both limits keep the last column
                // and row in place when f or v is exactly 1.
                const int cols = mode == 3 ? 12 : 10;
                const int cell = std::min(cols - 1, int(f * cols));
                const int row = std::min(2, int(v * 3));
                c = QColor::fromHsv((cell * 360 / cols + (mode == 4 ? 15 : 0)) % 360, 120 + 60 * row,
                                    255 - 40 * row);
                break;
            }
            default:
                // White at the top, the pure hue in the middle, black at the bottom. A quarter of
                // the way down, v = 0.25 gives saturation 0.5 at full brightness; from the middle
                // on, saturation stays at 1 and brightness falls. The hue stops just short of a
                // full turn.
                c = QColor::fromHsvF(float(f * 0.999), float(std::min(1.0, v * 2)),
                                     float(std::min(1.0, 2 - v * 2)));
            }
            img.setPixel(x, y, c.rgb());
        }
    }
    return QPixmap::fromImage(img);
}

} // namespace

// Runs before the other live-control methods have anything to work on: until wheelRow_ exists,
// layoutLiveControls and showEncoderWheels return at once.
void frmPalettes::buildLiveControls() {
    wheelRow_ = new EncoderWheelRow(wheels_, this);
    // The wheels are picture boxes: they keep their places when the page scrolls.
    wheelRow_->setProperty("scrollKind", QStringLiteral("picture"));
    wheelRow_->setObjectName(QStringLiteral("oneWheel"));
    // mouseWheel finds its target through localPoint and not through the event's own position, so
    // each control that wants the mouse wheel has to report the pointer here or in a similar way.
    wheelRow_->onPointerOver = [this](QPoint p) { localPoint = p; };
    wheelRow_->onPressed = [this] {
        // The undo step is taken at the press, before the wheel changes anything, and its number
        // is shown on the button.
        const int undo = frame::routes().addUndo(ZLC1::currentPlayback);
        btnReleaseToInit->setText(QStringLiteral("UNDO:") + QString::number(undo));
    };
    wheelRow_->hide();
    // Handed over as a function so that the output size is asked for when it is needed, and not
    // frozen at the size it had when the window was built.
    wheels_.mediaOutputSize = [] { return services::mediaPlayer().outputPlacement().size(); };

    // Placed around the square frame by layoutJoystickPage.
    QWidget* slot = pageSlot(QStringLiteral("Joystick Shape"));
    joystick_ = new JoystickPanel(slot);
    joystick_->setObjectName(QStringLiteral("frmJoystick"));
    shapePanel_ = new ShapePanel(slot);
    shapePanel_->setObjectName(QStringLiteral("frmShapeGenrator"));
    // The joystick works with two sliders and a list that belong to the shape panel, so the panel
    // has to be built before this call.
    joystick_->attachShapeControls(shapePanel_->sizeX, shapePanel_->sizeY, shapePanel_->lstCenter);
    shapePanel_->onUndo = [this](int undo) {
        btnReleaseToInit->setText(QStringLiteral("UNDO:") + QString::number(undo));
    };
    shapePanel_->onShapeChosen = [this] { joystick_->showFixtureCenter(lastSelectedFixture()); };
    // Puts the centre marker in the middle of the square, in whole pixels: a frame 201 wide and a
    // marker 20 wide give 100 - 10 = 90.
    shapePanel_->onCentre = [this] {
        QWidget* f = joystick_->frmJoystick;
        QWidget* c = joystick_->frmJoystick->centerImage;
        c->move(f->width() / 2 - c->width() / 2, f->height() / 2 - c->height() / 2);
    };
    shapePanel_->onPointerOver = [this](QWidget* s) {
        // The point is moved one pixel in from the corner because isPointInControl does not count
        // the corner itself as inside.
        localPoint = s->mapTo(this, QPoint(0, 0)) + QPoint(1, 1);
    };
    joystick_->afterAim = [this] { shapePanel_->removePositionEvents(true); };
    connect(joystick_, &JoystickPanel::centreMoved, this, [this](long x, long y) {
        // The panel takes the new centre outside the try, so it follows the joystick even when the
        // generator or the fade throws. The shape is rebuilt after the generator knows the centre,
        // and the offset is applied to the rebuilt shape.
        shapePanel_->shapeCenterX = x;
        shapePanel_->shapeCenterY = y;
        try {
            services::effectGenerators().setShapeCenter(int(x), int(y));
            shapePanel_->buildShapeFromPanel(false);
            shapePanel_->applyShapeOffset();
            int step = int(joystick_->editStep);
            frame::routes().fadeFromCurrentOverride(ZLC1::currentPlayback, step, 0);
        } catch (const std::exception&) {
            // The next move of the centre tries again.
        }
    });

    // The decoder is given a reference to these controls, so they are created first and must stay
    // alive as long as it does.
    wingControls_ = std::make_unique<FrameWing>(*this);
    wing_ = std::make_unique<WingDecoder>(*wingControls_);

    // The marker of the last pick, and the switch that lets a pick drive
    // white and amber as well, both inside the picture.
    Shape1 = new QLabel(pctColorPalette_);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    // An odd size has a middle pixel: CheckColor moves the marker back by 9 / 2 = 4, which leaves
    // four pixels on each side of the picked one.
    Shape1->resize(9, 9);
    Shape1->setStyleSheet(QStringLiteral("border:1px solid white;border-radius:4px;background:transparent;"));
    // Without this the marker, which lies where the last pick was made, would take the next press
    // at that spot instead of the picture.
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The switch is its tick box alone in the picture's corner: its caption
    // is the control's name, not a word for the operator, and drawn it would
    // lie over the colours. Its tool tip says what it does.
    chkAdustWhite = new QCheckBox(QStringLiteral("Check1"), pctColorPalette_);
    chkAdustWhite->setObjectName(QStringLiteral("chkAdustWhite"));
    chkAdustWhite->setToolTip(QStringLiteral("Picked colours also set white and amber"));
    chkAdustWhite->setProperty("keepsItsWidth", true);
    {
        // The tick box's size is asked of the style, as it differs between platforms.
        // QRect::right() is the last pixel inside, hence the + 1: a box 13 wide starting at 0 has
        // right() 12.
        QStyleOptionButton box;
        box.initFrom(chkAdustWhite);
        const QRect indicator =
            chkAdustWhite->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, chkAdustWhite);
        chkAdustWhite->setGeometry(2, 2, indicator.right() + 1, std::max(indicator.bottom() + 1, 1));
    }
    // Mouse events on the picture and resizes of the canvas are both handled in eventFilter.
    pctColorPalette_->installEventFilter(this);
    canvas_->installEventFilter(this);
    // Moves then arrive only while a button is held, which is all that dragging a pick needs.
    pctColorPalette_->setMouseTracking(false);
    connect(btnChangeColorMode_, &QPushButton::clicked, this, &frmPalettes::changeColorMode);
}

void frmPalettes::layoutLiveControls() {
    if (!wheelRow_) return;
    // The wheels stand directly on a strip 450 twips high at the window's foot; at 15 twips to the
    // pixel that is 30 pixels.
    const int bottomTop = height() - px(450);
    wheelRow_->setGeometry(0, bottomTop - EncoderWheelRow::wheelHeight, width(),
                           EncoderWheelRow::wheelHeight);
    // The vertical bar runs down past the wheels: the right-hand run ends
    // before it, whether it shows or not, so wheel 7 never lies under it.
    wheelRow_->layoutWheels(VScroll1->width());
    // The page area is cut short only while the wheels show; otherwise its geometry is left as it
    // was. isVisibleTo is used because isVisible would answer false as long as the window itself
    // is not on screen.
    if (wheelRow_->isVisibleTo(this))
        pages_->setGeometry(0, px(950), width(),
                            std::max(0, bottomTop - EncoderWheelRow::wheelHeight - px(950)));
    // The bars' own places: the vertical one down the right edge from the
    // top, the horizontal one along the page area's foot; the scroller sizes
    // and ranges them.
    VScroll1->move(VScroll1->x(), 0);
    // Reads the page area's geometry, so it has to come after the change above.
    HScroll1->move(0, std::max(0, pages_->geometry().bottom() + 1 - HScroll1->height()));
    if (pageScroller) pageScroller->formResize(this, VScroll1, HScroll1);
    VScroll1->raise();
    HScroll1->raise();
}

// Numbers the pages from 16 in the order of tabNames. 0 means that no tab is active or its name is
// not in the list.
int frmPalettes::shownPageKey() const {
    const QPushButton* t = activeTab();
    if (!t) return 0;
    for (int i = 0; i < tabCount; ++i)
        if (t->objectName() == QLatin1String(tabNames()[std::size_t(i)])) return 16 + i;
    return 0;
}

void frmPalettes::afterPageShown() {
    const int key = shownPageKey();
    if (wing_) wing_->turnMidiDisplay(key);
    // These pages have no use for the encoder wheels, and neither do the USER and Matrix palettes,
    // whichever tab is shown.
    const bool noWheels = key == wingpage::faders || key == wingpage::joystick || key == wingpage::misc4 ||
                          paletteCurrentlyActive == QLatin1String("USER") ||
                          paletteCurrentlyActive == QLatin1String("Matrix");
    if (noWheels) {
        showEncoderWheels(false);
    } else if (key == wingpage::media) {
        // The media wheels keep their starting levels: no channel carries them.
        setWheelAttributesForPalette();
        showEncoderWheels(true);
    } else {
        // The attributes are chosen before the levels are read, as the levels belong to the wheels
        // of the new set.
        setWheelAttributesForPalette();
        setWheelValuesFromValuemem();
        showEncoderWheels(true);
    }
    if (key == wingpage::joystick) {
        loadAllSelectedFixturePositions(true);
        if (wing_) wing_->showActiveWheels(QStringLiteral("joystick"));
    } else if (!noWheels && wing_) {
        wing_->showActiveWheels(QStringLiteral("palettes"));
    }
    layoutColorStrip();
    // The Joystick and Faders pages keep their controls in place.
    if (key == wingpage::joystick || key == wingpage::faders) {
        VScroll1->hide();
    } else {
        // The height of the Init button goes along in twips, or 0 when there is no such button.
        remeasurePage(Init ? platform::pixelsToTwips(Init->height()) : 0);
    }
}

// A tab without a row in tabWheels leaves the attributes unchanged, but the wheels are redrawn all
// the same.
void frmPalettes::setWheelAttributesForPalette() {
    const QPushButton* t = activeTab();
    for (const TabWheels& tw : tabWheels)
        if (t && t->objectName() == QLatin1String(tw.tab)) {
            wheels_.setAttributesFor(tw.wheels);
            break;
        }
    if (wheelRow_) wheelRow_->redrawAll();
}

void frmPalettes::setWheelValuesFromValuemem() {
    wheels_.readLevels();
    if (wheelRow_) wheelRow_->redrawAll();
}

void frmPalettes::showEncoderWheels(bool show) {
    if (!wheelRow_) return;
    if (show) {
        // Showing the row also ends a value being typed into a wheel. This happens on each refresh
        // as well, even if the row was already visible.
        wheelRow_->txtDirectWheelValue->hide();
        wheels_.closeEntry();
        wheelRow_->show();
        wheelRow_->raise();
        wheelRow_->redrawAll();
    } else {
        wheelRow_->hide();
    }
    layoutTypeButtons();
}

// Acts on the media page only. Elsewhere the levels are read from the channels, and one set here
// would not match them. An index outside 0 to wheelCount - 1 is ignored.
void frmPalettes::setWheelTags(int theIndex, long theValue) {
    if (shownPageKey() != wingpage::media || theIndex < 0 || theIndex >= wheelCount) return;
    wheels_.setLevel(theIndex, QString::number(theValue));
}

void frmPalettes::releaseAdjustSlider() {
    for (QWidget* w : {static_cast<QWidget*>(vsldrAdjust), static_cast<QWidget*>(lblPercentage),
                       static_cast<QWidget*>(lblPropertyName)})
        if (w) w->hide();
    for (PresetButtonWidget* b : buttons_)
        if (b) b->update();
}

// The media wheels are left out because reading levels would overwrite their own. The other pages
// and palettes named here keep the row hidden, and the last call would bring it up.
void frmPalettes::refreshwheels() {
    const int key = shownPageKey();
    if (key == wingpage::media || key == wingpage::joystick || key == wingpage::faders) return;
    if (paletteCurrentlyActive == QLatin1String("USER") || paletteCurrentlyActive == QLatin1String("Matrix"))
        return;
    setWheelAttributesForPalette();
    setWheelValuesFromValuemem();
    showEncoderWheels(true);
}

// Away from the joystick page nothing is loaded; the centre marker is only put behind its
// neighbours.
void frmPalettes::loadAllSelectedFixturePositions(bool loadTheIcons) {
    if (!joystick_) return;
    if (shownPageKey() != wingpage::joystick) {
        joystick_->frmJoystick->centerImage->lower();
        return;
    }
    joystick_->loadAllSelectedFixturePositions(loadTheIcons);
}

// Last means the highest number, not the latest click: with fixtures 2 and 7 selected the answer
// is 7, in whatever order they were picked. 0 means that none is selected.
int frmPalettes::lastSelectedFixture() const {
    for (long f = ZLC1::numberOfFixtures; f >= 1; --f)
        if (services::stagePlot().isSelected(int(f))) return int(f);
    return 0;
}

void frmPalettes::positionFixtureMFX(int pan, int tilt, int fixture) {
    if (shapePanel_) shapePanel_->positionFixtureMFX(pan, tilt, fixture);
}

bool frmPalettes::isPointInControl(const QWidget* control, QPoint p) const {
    // Both edges are left out. A control at x = 10 that is 100 wide accepts 11 to 109.
    const QRect r(control->mapTo(this, QPoint(0, 0)), control->size());
    // Strictly inside, as the point is the control's corner plus one.
    return r.left() < p.x() && p.x() < r.left() + r.width() && r.top() < p.y() &&
           p.y() < r.top() + r.height();
}

// Routes one turn by what is visible and where localPoint lies: encoder wheels first, then the
// Faders page, the two shape size sliders and the adjust slider. The encoder wheels do not end the
// routing, while each of the later targets returns.
void frmPalettes::mouseWheel(int mouseKeys, int rotation) {
    if (wheelRow_ && wheelRow_->isVisible()) {
        for (int i = 0; i < wheelCount; ++i) {
            if (!isPointInControl(wheelRow_->wheel[std::size_t(i)], localPoint)) continue;
            // moveWheel gets 0 as its last argument, so the size of the turn has to be stored
            // beforehand.
            wheels_.setLastDragOffset(rotation);
            // Any held key in the mask, or the left button, counts as shift for the wheel.
            wheelRow_->moveWheel(i, true, mouseKeys != 0, 0);
        }
    }
    // On the Faders page the turn steps the fader last touched, wherever the
    // pointer is; a running chase takes the new level into its steps.
    if (faderPage_ && faderPage_->isVisible() && faderPage_->faderCount() > 0) {
        faderPage_->stepSelectedFader(rotation);
        services::programmer().autoRecord();
        const int sel = faderPage_->selectedFaderIndex;
        if (services::playbackFrame().getChaserFlag(ZLC1::currentPlayback) && sel >= 1 &&
            sel <= faderPage_->faderCount()) {
            const programmer::Wheel* f = faderPage_->fader(sel);
            // Several channels can have the fader's property, so all are searched, and only those
            // owned by the current playback are changed.
            for (long c = 1; c <= ZLC1::numberOfChannels; ++c)
                if (ZLC1::channelProperty(c) == f->channelName &&
                    ZLC1::channelOwner(c) == ZLC1::currentPlayback)
                    services::playbackFrame().adjustPlayBackValuesInRealTime(ZLC1::currentPlayback, c,
                                                                             f->myValue());
        }
        return;
    }
    // Only the direction counts for the sliders: turns of 120 and 240 both give 1, and -120 gives
    // -1.
    const int delta = rotation >= 1 ? 1 : -1;
    if (shapePanel_) {
        for (int axis = 0; axis < 2; ++axis) {
            QSlider* s = axis == 0 ? shapePanel_->sizeX : shapePanel_->sizeY;
            if (!s->isVisible() || !isPointInControl(s, localPoint)) continue;
            shapePanel_->stepSize(axis, delta, true);
            return;
        }
    }
    if (vsldrAdjust && vsldrAdjust->isVisible() && isPointInControl(vsldrAdjust, localPoint)) {
        vsldrAdjust->setValue(vsldrAdjust->value() + delta);
        stepPresetOffset(vsldrAdjust->value());
        return;
    }
    setWindowTitle(QStringLiteral("Form Scroll ") +
                   (rotation < 0 ? QStringLiteral("Down") : QStringLiteral("Up")));
}

// Packs the modifiers into one mask: 1 for the left button, 4 for Shift, 8 for Control, so Shift
// and Control together give 12. The vertical turn is passed on as Qt reports it, usually 120 for a
// notch.
void frmPalettes::wheelEvent(QWheelEvent* e) {
    int keys = 0;
    if (e->modifiers() & Qt::ShiftModifier) keys |= 4;
    if (e->modifiers() & Qt::ControlModifier) keys |= 8;
    if (e->buttons() & Qt::LeftButton) keys |= 1;
    mouseWheel(keys, e->angleDelta().y());
    e->accept();
}

void frmPalettes::changeColorMode() {
    const ColourMode next = nextColourMode(colorPickerMode);
    // An empty caption means there is no mode to go to; the mode, the button text and the picture
    // then stay as they are.
    if (next.caption.isEmpty()) return;
    colorPickerMode = next.mode;
    btnChangeColorMode_->setText(next.caption);
    layoutColorStrip();
}

void frmPalettes::CheckColor(double x, double y) {
    const QPixmap pm = pctColorPalette_->pixmap();
    // A drag can leave the picture while the button is held. Clamping turns such a point into one
    // on the picture, so the pick goes on along the edge.
    const PickPoint p = clampPickPoint({x, y}, pm.width(), pm.height());
    const QImage img = pm.toImage();
    // Halves go to the even neighbour: 10.5 becomes 10 and 11.5 becomes 12.
    const QPoint at(int(platform::roundHalfEven(p.x)), int(platform::roundHalfEven(p.y)));
    if (!img.valid(at)) return;
    if (Shape1) {
        const int hw = int(platform::roundHalfEven(Shape1->width())) / 2,
                  hh = int(platform::roundHalfEven(Shape1->height())) / 2;
        Shape1->move(at.x() - hw, at.y() - hh);
    }
    const QColor c = img.pixelColor(at);
    // Red goes into the low byte, green into the second and blue into the third: (255, 128, 0)
    // gives 255 + 32768 = 33023. The release handler in eventFilter packs colours the same way.
    const long colour = long(c.red()) + 256L * c.green() + 65536L * c.blue();
    QString name = colourPresetName(colour);
    try {
        paletteModel().executePreset(name, -1, chkAdustWhite && chkAdustWhite->isChecked());
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("error changing Color:") + QString::fromUtf8(e.what()));
    }
}

void frmPalettes::chooseColourInDialog() {
    int colour = 0;
    platform::colorDialog(colour);
    // Keeps the three colour bytes and drops anything above them. Unlike a pick in the picture, a
    // colour from the dialog does not look at the white and amber switch.
    QString name = colourPresetName(colour & 0xFFFFFF);
    paletteModel().executePreset(name, -1, false);
}

bool frmPalettes::eventFilter(QObject* watched, QEvent* e) {
    // The page and its colour picture span the viewport: they follow its
    // size, which the window learns only after it was docked (and again on
    // a new screen).
    if (watched == canvas_ && e->type() == QEvent::Resize) layoutColorStrip();
    // The slider's events are only watched here: they go on to the base class, so the slider still
    // moves as usual.
    if (watched == vsldrAdjust && vsldrAdjust) {
        if (e->type() == QEvent::MouseMove)
            localPoint = vsldrAdjust->mapTo(this, QPoint(0, 0)) + QPoint(1, 1);
        // Letting go of the slider puts the captions back.
        if (e->type() == QEvent::MouseButtonRelease) releaseAdjustSlider();
    }
    if (watched == pctColorPalette_) {
        const auto mouse = [e] { return static_cast<QMouseEvent*>(e); };
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            // Taken before CheckColor changes anything. The moves that follow add no step of their
            // own, so a whole drag is undone at once. Any button adds the step, but only the left
            // one picks.
            const int undo = frame::routes().addUndo(ZLC1::currentPlayback);
            btnReleaseToInit->setText(QStringLiteral("UNDO:") + QString::number(undo));
            if (mouse()->button() == Qt::LeftButton)
                CheckColor(mouse()->position().x(), mouse()->position().y());
            return true;
        }
        case QEvent::MouseMove:
            if (mouse()->buttons() & Qt::LeftButton)
                CheckColor(mouse()->position().x(), mouse()->position().y());
            return true;
        // Qt delivers a press and a release before the double click, so the colour under the
        // pointer has already been picked when the dialog opens.
        case QEvent::MouseButtonDblClick:
            chooseColourInDialog();
            return true;
        case QEvent::MouseButtonRelease: {
            // In live mode the live playback is named after the colour let go on.
            const QImage img = pctColorPalette_->pixmap().toImage();
            const QPoint at = mouse()->position().toPoint();
            // There is no clamping here: letting go outside the picture leaves the playback's name
            // alone, although the drag picked a colour on the edge.
            if (!img.valid(at)) return true;
            const QColor c = img.pixelColor(at);
            const long colour = long(c.red()) + 256L * c.green() + 65536L * c.blue();
            // Pure black packs to 0 and gives no name.
            if (colour > 0) {
                // The number goes in as an int and is stored back afterwards, so a change the call
                // makes to it reaches currentPlayback.
                int playback = ZLC1::currentPlayback;
                frame::routes().setPlaybackAlias(QString::number(colour), playback, QStringLiteral("color"));
                ZLC1::currentPlayback = qint16(playback);
            }
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, e);
}

bool frmPalettes::recieveMidiNote(const QString& channel, const QString& note, const QString& velocity) {
    if (!wing_) return false;
    const bool used = wing_->receive(channel, note, velocity);
    // Copied after the message is handled, since handling it may have changed the step size. The
    // result tells the caller whether the wing used the note.
    if (joystick_) joystick_->nudgeIncrement = wing_->nudgeIncrement();
    return used;
}

void frmPalettes::releaseSelectedChannels() {
    // The prefix calls the free function of the same name; without it this method would call
    // itself without end.
    palettes::releaseSelectedChannels();
    // The faders of the released colour channels show their new mix.
    updateColorMixerChannels();
}

// The result is true as soon as one fader belongs to an RGB fixture, even if none of the faders
// has a mixed colour to show.
bool frmPalettes::updateColorMixerChannels() {
    static const QStringList mixed = {"red",    "green", "blue",   "red1",    "green1",
                                      "blue1",  "red2",  "green2", "blue2",   "red3",
                                      "green3", "blue3", "cyan",   "magenta", "yellow"};
    PaletteFaderPage* page = faderPage();
    if (!page) return false;
    bool result = false;
    for (int i = 1; i <= page->faderCount(); ++i) {
        programmer::Wheel* f = page->fader(i);
        const long cls = f->channelLightClass;
        // Faders with no light class, a class number out of range or an empty entry are skipped
        // before the class is used.
        if (cls < 1 || cls > ZLC1::lightClasses.ubound() || !ZLC1::lightClasses.peek(cls)) continue;
        if (!ZLC1::lightClasses.peek(cls)->rgbFixture) continue;
        // The mixed colour sits one past the channel, where the playbacks'
        // colour-mixer pass keeps it.
        const long at = f->myChannelNumber + 1;
        // A fader on channel 12 reads entry 13. The upper limit matters for the last channel,
        // whose neighbour may lie past the end of the list.
        if (mixed.contains(f->channelName) && at >= 1 && at <= ZLC1::channelDisplayColor.ubound())
            f->updateProperty(QString::number(std::as_const(ZLC1::channelDisplayColor)(at)));
        result = true;
    }
    return result;
}

// Gives other files access to the picture, as colourSetPicture itself is local to this one.
QPixmap colourSetPictureFor(int mode, int width, int height) {
    return colourSetPicture(mode, width, height);
}

} // namespace palettes
