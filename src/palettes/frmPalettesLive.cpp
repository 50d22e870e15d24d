// The palette window's live controls: the encoder wheel row, the joystick
// page, the colour picture's picks and dialog, the mouse-wheel routing and
// the control wing's handler.
#include "palettes/ColourMixing.h"
#include "palettes/EncoderWheelRow.h"
#include "palettes/JoystickPanel.h"
#include "palettes/PresetModelService.h"
#include "palettes/ShapePanel.h"
#include "palettes/frmPalettes.h"

#include "core/ZLC1.h"
#include "core/services/EffectGenerators.h"
#include "core/services/Programmer.h"
#include "platform/Dialogs.h"
#include "platform/Numeric.h"
#include "platform/Twips.h"
#include "playback/frame/PlaybackRouting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace palettes {

namespace {

int px(double twips) {
    return platform::twipsToPixels(twips);
}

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
    explicit FrameWing(frmPalettes& w) : w_(w) {}
    int shownPage() override { return w_.shownPageKey(); }
    void showPage(int key) override {
        if (key < 16 || key > 31) return;
        w_.tab(QLatin1String(frmPalettes::tabNames()[std::size_t(key - 16)]))->click();
    }
    void pressCreateButton() override { w_.pressPresetLabel(0, 1, 0); }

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
    void stepShapeSize(int axis, int delta) override {
        QSlider* s = axis == 0 ? w_.shapePanel()->sizeX : w_.shapePanel()->sizeY;
        s->setValue(s->value() + delta);
    }
    long stepShift() override { return long(platform::val(w_.shapePanel()->txtStepShift->text())); }
    void setStepShift(long v) override { w_.shapePanel()->txtStepShift->setText(QString::number(v)); }
    long totalSteps() override { return long(platform::val(w_.shapePanel()->txtTotalSteps->text())); }
    long fixtureOffset() override { return long(platform::val(w_.shapePanel()->txtFixtureOffset->text())); }
    void setFixtureOffset(long v) override { w_.shapePanel()->txtFixtureOffset->setText(QString::number(v)); }
    bool shapeMovingCenter() override { return w_.joystick()->movingCenter; }
    void cancelCenterMove() override { joystickReleaseRight(); }
    void joystickReleaseRight() override { w_.joystick()->movingCenter = false; }

    QString wheelLevel(int i) override { return w_.wheels().level(i); }
    void setWheelLevel(int i, const QString& level) override { w_.wheels().setLevel(i, level); }
    void dragWheel(int i, bool shift) override {
        w_.wheelRow()->moveWheel(i, true, shift, 0);
        w_.wheelRow()->redraw(i);
    }
    void spreadWheel(int i, int direction) override { w_.wheels().spreadStep(i, direction); }

    void clickInit(bool down) override {
        if (down) w_.Init->click();
    }
    void pressReleaseButton() override { w_.release->click(); }
    void pressHighlightedPreset() override {
        const int h = highlightedPreset(frames());
        if (h >= 1) {
            w_.pressPresetLabel(h, 1, 0);
            w_.releasePreset(h, 1);
        }
    }
    void refreshAfterWingPress() override {
        if (!w_.tab(QStringLiteral("cmdMisc3")) ||
            frmPalettes::themeColor(w_.tab(QStringLiteral("cmdMisc3"))) != 255) {
            w_.setWheelAttributesForPalette();
            w_.setWheelValuesFromValuemem();
        }
        w_.showEncoderWheels(true);
    }
    void movePreviousHighLight() override { navigate(false); }
    void moveNextHighLight() override { navigate(true); }
    bool pressPresetInUse(int n, bool down) override {
        int seen = 0;
        for (int i = 1; i < w_.presetButtonCount(); ++i) {
            PresetButtonWidget* b = w_.presetButton(i);
            if (!b || b->isHidden()) continue;
            if (seen++ != n) continue;
            const bool picture = w_.shownPageKey() == wingpage::media || w_.shownPageKey() == wingpage::rgb ||
                                 w_.shownPageKey() == wingpage::movements;
            if (down) {
                if (picture)
                    w_.pressPresetPicture(i, 1, 0);
                else
                    w_.pressPresetLabel(i, 1, 0);
            } else {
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
        std::vector<PresetFrame> f(std::size_t(std::max(0, w_.presetButtonCount())));
        for (int i = 0; i < w_.presetButtonCount(); ++i) {
            PresetButtonWidget* b = w_.presetButton(i);
            f[std::size_t(i)] = {b && !b->isHidden(), b && b->frameColour == 0x00FFFF, b ? b->frameWidth : 3};
        }
        return f;
    }
    void navigate(bool next) {
        std::vector<PresetFrame> f = frames();
        if (next)
            palettes::moveNextHighLight(f);
        else
            palettes::movePreviousHighLight(f);
        for (int i = 0; i < w_.presetButtonCount(); ++i) {
            PresetButtonWidget* b = w_.presetButton(i);
            if (!b) continue;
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
    QImage img(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    for (int x = 0; x < img.width(); ++x) {
        const double f = double(x) / std::max(1, img.width() - 1);
        for (int y = 0; y < img.height(); ++y) {
            const double v = double(y) / std::max(1, img.height() - 1);
            QColor c;
            switch (mode) {
            case 1: { // RGB: red, green, blue bands from dark to full
                const int band = std::min(2, int(f * 3));
                const int level = int(255 * (1 - v));
                c = band == 0 ? QColor(level, 0, 0) : band == 1 ? QColor(0, level, 0) : QColor(0, 0, level);
                break;
            }
            case 2: // colour temperature: warm to cool
                c = QColor(255, int(140 + 115 * f), int(40 + 215 * f)).lighter(int(100 + 40 * (1 - v)));
                break;
            case 3: // a swatch book of gel-like colours
            case 4: {
                const int cols = mode == 3 ? 12 : 10;
                const int cell = std::min(cols - 1, int(f * cols));
                const int row = std::min(2, int(v * 3));
                c = QColor::fromHsv((cell * 360 / cols + (mode == 4 ? 15 : 0)) % 360, 120 + 60 * row,
                                    255 - 40 * row);
                break;
            }
            default:
                c = QColor::fromHsvF(float(f * 0.999), float(std::min(1.0, v * 2)),
                                     float(std::min(1.0, 2 - v * 2)));
            }
            img.setPixel(x, y, c.rgb());
        }
    }
    return QPixmap::fromImage(img);
}

} // namespace

void frmPalettes::buildLiveControls() {
    wheelRow_ = new EncoderWheelRow(wheels_, this);
    wheelRow_->setObjectName(QStringLiteral("oneWheel"));
    wheelRow_->onPointerOver = [this](QPoint p) { localPoint = p; };
    wheelRow_->onPressed = [this] {
        const int undo = frame::routes().addUndo(ZLC1::currentPlayback);
        btnReleaseToInit->setText(QStringLiteral("UNDO:") + QString::number(undo));
    };
    wheelRow_->hide();

    // Placed around the square frame by layoutJoystickPage.
    QWidget* slot = pageSlot(QStringLiteral("Joystick Shape"));
    joystick_ = new JoystickPanel(slot);
    joystick_->setObjectName(QStringLiteral("frmJoystick"));
    shapePanel_ = new ShapePanel(slot);
    shapePanel_->setObjectName(QStringLiteral("frmShapeGenrator"));
    shapePanel_->onUndo = [this](int undo) {
        btnReleaseToInit->setText(QStringLiteral("UNDO:") + QString::number(undo));
    };
    connect(shapePanel_->lstCenter, &QPushButton::clicked, this, [this] { joystick_->showCenter(127, 127); });
    connect(joystick_, &JoystickPanel::centreMoved, this, [this](long x, long y) {
        shapePanel_->shapeCenterX = x;
        shapePanel_->shapeCenterY = y;
        shapePanel_->buildShapeFromPanel(false);
        services::effectGenerators().applyShapeOffset();
    });

    wingControls_ = std::make_unique<FrameWing>(*this);
    wing_ = std::make_unique<WingDecoder>(*wingControls_);

    pctColorPalette_->installEventFilter(this);
    pctColorPalette_->setMouseTracking(false);
    connect(btnChangeColorMode_, &QPushButton::clicked, this, &frmPalettes::changeColorMode);
}

void frmPalettes::layoutLiveControls() {
    if (!wheelRow_) return;
    const int bottomTop = height() - px(450);
    wheelRow_->setGeometry(0, bottomTop - EncoderWheelRow::wheelHeight, width(),
                           EncoderWheelRow::wheelHeight);
    wheelRow_->layoutWheels();
    if (wheelRow_->isVisibleTo(this))
        pages_->setGeometry(0, px(950), width(),
                            std::max(0, bottomTop - EncoderWheelRow::wheelHeight - px(950)));
}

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
    const bool noWheels = key == wingpage::faders || key == wingpage::joystick || key == wingpage::misc4 ||
                          paletteCurrentlyActive == QLatin1String("USER") ||
                          paletteCurrentlyActive == QLatin1String("Matrix");
    if (noWheels) {
        showEncoderWheels(false);
    } else {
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
}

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

void frmPalettes::refreshwheels() {
    const int key = shownPageKey();
    if (key == wingpage::media || key == wingpage::joystick || key == wingpage::faders) return;
    if (paletteCurrentlyActive == QLatin1String("USER") || paletteCurrentlyActive == QLatin1String("Matrix"))
        return;
    setWheelAttributesForPalette();
    setWheelValuesFromValuemem();
    showEncoderWheels(true);
}

void frmPalettes::loadAllSelectedFixturePositions(bool loadTheIcons) {
    if (!joystick_) return;
    if (shownPageKey() != wingpage::joystick) {
        joystick_->frmJoystick->centerImage->lower();
        return;
    }
    joystick_->loadAllSelectedFixturePositions(loadTheIcons);
}

void frmPalettes::mouseWheel(int mouseKeys, int rotation) {
    if (wheelRow_ && wheelRow_->isVisible()) {
        for (int i = 0; i < wheelCount; ++i) {
            QWidget* w = wheelRow_->wheel[std::size_t(i)];
            const QRect r(wheelRow_->pos() + w->pos(), w->size());
            // Strictly inside, as the point is the control's corner plus one.
            if (!(r.left() < localPoint.x() && localPoint.x() < r.left() + r.width() &&
                  r.top() < localPoint.y() && localPoint.y() < r.top() + r.height()))
                continue;
            wheels_.setLastDragOffset(rotation);
            wheelRow_->moveWheel(i, true, mouseKeys != 0, 0);
        }
    }
    setWindowTitle(QStringLiteral("Form Scroll ") +
                   (rotation < 0 ? QStringLiteral("Down") : QStringLiteral("Up")));
}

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
    if (next.caption.isEmpty()) return;
    colorPickerMode = next.mode;
    btnChangeColorMode_->setText(next.caption);
    layoutColorStrip();
}

void frmPalettes::CheckColor(double x, double y) {
    const QPixmap pm = pctColorPalette_->pixmap();
    const PickPoint p = clampPickPoint({x, y}, pm.width(), pm.height());
    const QImage img = pm.toImage();
    const QPoint at(int(platform::roundHalfEven(p.x)), int(platform::roundHalfEven(p.y)));
    if (!img.valid(at)) return;
    const QColor c = img.pixelColor(at);
    const long colour = long(c.red()) + 256L * c.green() + 65536L * c.blue();
    QString name = colourPresetName(colour);
    try {
        paletteModel().executePreset(name, -1, false);
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("error changing Color:") + QString::fromUtf8(e.what()));
    }
}

void frmPalettes::chooseColourInDialog() {
    int colour = 0;
    platform::colorDialog(colour);
    QString name = colourPresetName(colour & 0xFFFFFF);
    paletteModel().executePreset(name, -1, false);
}

bool frmPalettes::eventFilter(QObject* watched, QEvent* e) {
    if (watched == pctColorPalette_) {
        const auto mouse = [e] { return static_cast<QMouseEvent*>(e); };
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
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
        case QEvent::MouseButtonDblClick:
            chooseColourInDialog();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, e);
}

bool frmPalettes::recieveMidiNote(const QString& channel, const QString& note, const QString& velocity) {
    if (!wing_) return false;
    const bool used = wing_->receive(channel, note, velocity);
    if (joystick_) joystick_->nudgeIncrement = wing_->nudgeIncrement();
    return used;
}

QPixmap colourSetPictureFor(int mode, int width, int height) {
    return colourSetPicture(mode, width, height);
}

} // namespace palettes
