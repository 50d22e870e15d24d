// The live controls as the running program reaches them in the palette
// window: the wheel row follows the page's tab, a mouse-wheel notch steps the
// wheel the pointer last moved over, a colour pick applies the colour preset,
// the joystick page aims the selection, and the wing's notes come in through
// the palette window's service.
#include "PresetShow.h"
#include "core/MidiService.h"
#include "core/WindowNames.h"
#include "core/services/AppShell.h"
#include "core/services/EffectGenerators.h"
#include "core/services/MediaPlayer.h"
#include "core/services/PaletteWindow.h"
#include "core/services/Programmer.h"
#include "palettes/EncoderWheelRow.h"
#include "palettes/JoystickPanel.h"
#include "palettes/PaletteFaderPage.h"
#include "palettes/PaletteFolders.h"
#include "palettes/ShapePanel.h"
#include "palettes/frmAddPreset.h"
#include "palettes/frmPalettes.h"
#include "patch/UpDown.h"
#include "platform/DialogScript.h"
#include "platform/Error.h"
#include "platform/Numeric.h"
#include "platform/Twips.h"
#include "playback/engine/StepEvents.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"
#include "programmer/Wheel.h"
#include "shell/InstallSeams.h"

#include "platform/Colour.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

using namespace palettes;
using namespace ZLC1;

namespace {

class PaletteLiveWindowTest : public presettest::PresetShow {
  protected:
    static void SetUpTestSuite() { installAllSeams(); }
    void SetUp() override {
        PresetShow::SetUp();
        allowUnexpectedPrompts = true;
        ClsFixture& p = profile(1, {"dimmer", "red", "green", "blue", "pan", "tilt"});
        p.redChannel = 2;
        p.greenChannel = 3;
        p.blueChannel = 4;
        p.rgbFixture = true;
        p.panChannel = 5;
        p.tiltChannel = 6;
        for (int start : {1, 11}) {
            const int f = patch(1, start);
            for (int j = 1; j <= 6; ++j) {
                channelProperty(start + j - 1) = p.Channel_prop(j);
                channelFixture(start + j - 1) = qint16(f);
            }
            fixturePanChannel(f) = qint16(start + 4);
            fixtureTiltChannel(f) = qint16(start + 5);
            fixtureIsColorMixer(f) = true;
            selected.insert(f);
        }
        frame.adjustPlayBackValuesInRealTime = [](long, long, long) {};
        frame.getChaserFlag = [](long) { return false; };
        palettes::makeFolders();
        services::appShell().showWindow(win::palettes);
        w().window()->show();
        w().resize(900, 520);
    }
    static frmPalettes& w() { return frmPalettes::instance(); }
    static void shot(const char* name) {
        QCoreApplication::processEvents();
        ASSERT_TRUE(
            w().grab().save(testsupport::screenshotFolder() + QLatin1Char('/') + QString::fromLatin1(name)));
    }
    // The window as it docks on a full-HD and on a laptop screen: half the
    // screen high, a little under half wide.
    static void shotsOnScreens(const char* base) {
        for (const QSize screen : {QSize(1920, 1080), QSize(1280, 800)}) {
            w().resize(screen.width() - int(screen.width() * 0.505), screen.height() / 2);
            shot(QStringLiteral("%1_%2x%3.png")
                     .arg(QLatin1String(base))
                     .arg(screen.width())
                     .arg(screen.height())
                     .toLatin1()
                     .constData());
        }
    }
    static void moveOver(QWidget* target) {
        QMouseEvent e(QEvent::MouseMove, QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
    }
    static void notch(int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWheelEvent e(QPointF(10, 10), w().mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&w(), &e);
    }
};

TEST_F(PaletteLiveWindowTest, TheWheelRowFollowsTheTabAndANotchStepsTheWheelUnderThePointer) {
    dmxValues(1) = 100;
    dmxValues(11) = 100;
    w().cmdBeam_Click();
    EncoderWheelRow* row = w().wheelRow();
    ASSERT_TRUE(row->isVisible());
    EXPECT_EQ(w().wheels().name(0), QStringLiteral("dimmer"));
    EXPECT_EQ(w().wheels().level(0), QStringLiteral("100"));
    EXPECT_EQ(w().wheels().name(9), QStringLiteral("pan"));
    shot("palette_live_wheels.png");

    moveOver(row->wheel[0]);
    notch(120);
    EXPECT_EQ(w().wheels().level(0), QStringLiteral("101"));
    EXPECT_EQ(dmxValues(1), 101);
    EXPECT_EQ(dmxValues(11), 101);
    EXPECT_EQ(w().windowTitle(), QStringLiteral("Form Scroll Up"));
    // Pointer moves over other things do not move the point: the next notch
    // still turns the dimmer wheel.
    notch(-120);
    EXPECT_EQ(w().wheels().level(0), QStringLiteral("100"));
    EXPECT_EQ(w().windowTitle(), QStringLiteral("Form Scroll Down"));
    // With Ctrl held the notch spreads the selection: +2, +3.
    notch(120, Qt::ControlModifier);
    EXPECT_EQ(dmxValues(1), 102);
    EXPECT_EQ(dmxValues(11), 103);

    // The Color tab renames the wheels; the Faders and Joystick tabs hide them.
    w().cmdColor_Click();
    EXPECT_EQ(w().wheels().name(1), QStringLiteral("green"));
    w().cmdMisc1_Click();
    EXPECT_FALSE(row->isVisible());
}

TEST_F(PaletteLiveWindowTest, AColourPickAppliesTheColourPresetAndTheModeButtonCycles) {
    w().cmdColor_Click();
    auto* strip = w().findChild<QLabel*>(QStringLiteral("pctColorPalette"));
    ASSERT_TRUE(strip && strip->isVisible());
    const QImage img = strip->pixmap().toImage();
    const QColor want = img.pixelColor(0, 0);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(-5, -5), strip->mapToGlobal(QPointF(-5, -5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(strip, &press);
    // A press left of and above the picture picks its corner pixel.
    EXPECT_EQ(dmxValues(2), want.red());
    EXPECT_EQ(dmxValues(3), want.green());
    EXPECT_EQ(dmxValues(4), want.blue());
    EXPECT_EQ(dmxValues(12), want.red());

    auto* mode = w().findChild<QPushButton*>(QStringLiteral("btnChangeColorMode"));
    mode->click();
    EXPECT_EQ(mode->text(), QStringLiteral("RGB"));
    EXPECT_EQ(w().colorPickerMode, 1);
    // The RGB set starts with full red at its top left.
    QMouseEvent press2(QEvent::MouseButtonPress, QPointF(0, 0), strip->mapToGlobal(QPointF(0, 0)),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(strip, &press2);
    EXPECT_EQ(dmxValues(2), 255);
    EXPECT_EQ(dmxValues(3), 0);
    shot("palette_live_colour.png");
    for (int i = 0; i < 4; ++i)
        mode->click();
    EXPECT_EQ(mode->text(), QStringLiteral("Normal"));
    EXPECT_EQ(w().colorPickerMode, 0);
}

TEST_F(PaletteLiveWindowTest, TheJoystickPageAimsAndTheWingSwitchesPagesThroughTheService) {
    w().cmdMisc1_Click();
    JoystickPanel* js = w().joystick();
    ASSERT_TRUE(js->isVisible());
    services::paletteWindow().loadAllSelectedFixturePositions(true);
    EXPECT_EQ(js->frmJoystick->icons.size(), 3u);
    js->aimAt(0, js->frmJoystick->heightTwips());
    EXPECT_EQ(dmxValues(5), joystickCoarse(joystickPositionToValue(20, js->frmJoystick->widthTwips())));
    EXPECT_EQ(dmxValues(6), 0);
    shot("palette_live_joystick.png");

    services::midi().setQuillonControlWing(true);
    services::midi().setMidiShiftHeld(false); // note 19 unshifted is the Beam page
    const bool programming = services::appShell().programingMode();
    if (!programming) services::appShell().cmdProgramingMode_Click();
    EXPECT_TRUE(services::paletteWindow().palettesRecieveMidiNote("1", "19", "127"));
    EXPECT_TRUE(services::paletteWindow().palettesRecieveMidiNote("1", "19", "0"));
    EXPECT_EQ(w().paletteCurrentlyActive, QStringLiteral("Beam"));
    EXPECT_EQ(w().shownPageKey(), 19);
    EXPECT_FALSE(services::paletteWindow().palettesRecieveMidiNote("2", "17", "0"));
    EXPECT_EQ(w().paletteCurrentlyActive, QStringLiteral("Beam"));
    services::midi().setQuillonControlWing(false);
}

struct ShapeEngineCalls : services::AbsentEffectGenerators {
    QStringList calls;
    void setShapeSize(int x, int y, int s, int f) override {
        calls << QStringLiteral("size %1 %2 %3 %4").arg(x).arg(y).arg(s).arg(f);
    }
    bool makeShapeByName(const QString& name) override {
        calls << QStringLiteral("make ") + name;
        return true;
    }
    void applyShapeOffset() override { calls << QStringLiteral("shift"); }
    void setShapeCenter(int pan, int tilt) override {
        calls << QStringLiteral("centre %1 %2").arg(pan).arg(tilt);
    }
    void setCenterForAllSelected() override { calls << QStringLiteral("centres"); }
    void setSizingShape(bool on) override {
        calls << (on ? QStringLiteral("sizing") : QStringLiteral("sized"));
    }
    bool shapeCenterModified() override { return centreMoved; }
    void rotateShape(const QString& degrees) override { calls << QStringLiteral("rotate ") + degrees; }
    bool applySizedShapeFile(const QString& file, int x, int y, int cx, int cy) override {
        calls << QStringLiteral("file %1 %2 %3 %4 %5")
                     .arg(QFileInfo(file).fileName())
                     .arg(x)
                     .arg(y)
                     .arg(cx)
                     .arg(cy);
        return true;
    }
    bool centreMoved = false;
};

TEST_F(PaletteLiveWindowTest, CircleBuildsTheShapeRecordsItsEventAndStartsTheChase) {
    ShapeEngineCalls engine;
    testsupport::ScopedService<services::EffectGenerators> engineScope{engine};
    std::vector<playback::clsEvent> events;
    std::vector<int> started;
    frame.sendEventToPlayback = [&](int p, const playback::clsEvent& e) {
        EXPECT_EQ(p, currentPlayback);
        events.push_back(e);
    };
    frame.playLoadedSequenceWith = [&](int p, bool fadeFrom, bool autoMode, bool reload) {
        EXPECT_TRUE(fadeFrom && autoMode && !reload);
        started.push_back(p);
    };
    w().cmdMisc1_Click();
    ShapePanel* panel = w().shapePanel();
    ASSERT_TRUE(panel->isVisible());
    panel->lstPrecaluculatedShapes->setText(QStringLiteral("Select Shapes"));
    {
        // A panel's defaults: sizes 64, 20 steps, step shift and offset 1.
        const ShapePanel fresh;
        EXPECT_EQ(fresh.sizeX->value(), 64);
        EXPECT_EQ(fresh.sizeY->value(), 64);
        EXPECT_EQ(fresh.sizeY->orientation(), Qt::Vertical);
        EXPECT_EQ(fresh.txtTotalSteps->text(), QStringLiteral("20"));
        EXPECT_EQ(fresh.txtStepShift->text(), QStringLiteral("1"));
        EXPECT_EQ(fresh.txtFixtureOffset->text(), QStringLiteral("1"));
        EXPECT_EQ(fresh.txtRotation->text(), QStringLiteral("90"));
    }
    {
        const QSignalBlocker quiet(panel->txtFixtureOffset);
        panel->txtFixtureOffset->setText(QStringLiteral("1"));
    }
    // With the chase stopped a size move only keeps the value.
    panel->sizeX->setValue(100);
    panel->sizeY->setValue(60);
    EXPECT_TRUE(engine.calls.isEmpty());
    // A step-shift edit rebuilds what the panel shows (here no shape yet:
    // nothing drawn, the caption recorded) and shifts it.
    panel->txtStepShift->setText(QStringLiteral("3"));
    EXPECT_EQ(engine.calls, (QStringList{"centres", "size 100 60 3 1", "shift"}));
    ASSERT_EQ(events.size(), 1u);
    engine.calls.clear();
    events.clear();
    QAction* circle = panel->lstPrecaluculatedShapes->menu()->actions().value(0);
    ASSERT_EQ(circle->text(), QStringLiteral("Circle"));
    circle->trigger();

    EXPECT_EQ(panel->currentShape(), QStringLiteral("Circle"));
    EXPECT_EQ(engine.calls, (QStringList{"size 100 60 3 1", "make Circle", "shift"}));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].eventType, QStringLiteral("shapes"));
    EXPECT_EQ(events[0].eventName, QStringLiteral("Circle"));
    EXPECT_EQ(events[0].eventStepNumber, 1);
    EXPECT_EQ(events[0].shapeOffset, 3);
    EXPECT_EQ(events[0].theXSize, 100);
    EXPECT_EQ(events[0].theYSize, 60);
    EXPECT_EQ(started, std::vector<int>{currentPlayback});
    shot("palette_live_shapes.png");

    long n = 0;
    EXPECT_EQ(ShapePanel::shapeNameForNumber(n), QStringLiteral("Circle"));
    EXPECT_EQ(n, 1);
    n = 12;
    EXPECT_EQ(ShapePanel::shapeNameForNumber(n), QStringLiteral("Random"));
    EXPECT_EQ(n, 10);
    n = 7;
    EXPECT_EQ(ShapePanel::shapeNameForNumber(n), QStringLiteral("Ballyhoo"));
}

TEST_F(PaletteLiveWindowTest, TheRemoteColourReachesTheWindowThroughItsService) {
    services::paletteWindow().setFixtureColor(255, 0);
    EXPECT_EQ(dmxValues(2), 255);
    EXPECT_EQ(dmxValues(3), 0);
    EXPECT_EQ(dmxValues(4), 0);
    EXPECT_TRUE(channelSpotlight(2));
    services::paletteWindow().setFixtureColor(0xFF00FF00L, 1);
    EXPECT_EQ(dmxValues(3), 255);
    EXPECT_FALSE(channelSpotlight(2));
}

// The wing on the Faders page: the encoders step, push-cycle and release the
// faders of the bank, 88/89 step the fader last touched, shift + 33 sends the
// selection back to rest.
TEST_F(PaletteLiveWindowTest, TheWingDrivesTheFadersOfItsBankAndReleasesTheSelection) {
    services::midi().setQuillonControlWing(true);
    if (!services::appShell().programingMode()) services::appShell().cmdProgramingMode_Click();
    w().cmdUser_Click();
    PaletteFaderPage* page = w().faderPage();
    ASSERT_TRUE(page && page->isActive());
    ASSERT_GE(page->faderCount(), 6);
    ASSERT_EQ(page->fader(1)->myChannelNumber, 1);
    const auto note = [](int n, int velocity) {
        return services::paletteWindow().palettesRecieveMidiNote("1", QString::number(n),
                                                                 QString::number(velocity));
    };
    dmxValues(1) = 10;
    page->updateDMXValueDisplay(true);
    // Encoder 1 (notes 50/51/52): down, up, then the push cycles 0..126 ->
    // 127 -> 255 -> 0 and gives the channel up on the way back to 0.
    EXPECT_TRUE(note(51, 64));
    EXPECT_EQ(page->fader(1)->myValue(), 11);
    EXPECT_EQ(dmxValues(1), 11);
    EXPECT_TRUE(note(50, 64));
    EXPECT_EQ(dmxValues(1), 10);
    struct Push {
        long want;
        long owner;
    };
    for (const Push& p : {Push{127, 1}, Push{255, 1}, Push{0, 0}}) {
        EXPECT_TRUE(note(52, 127));
        EXPECT_EQ(page->fader(1)->myValue(), p.want);
        EXPECT_EQ(dmxValues(1), p.want);
        EXPECT_EQ(channelOwner(1), p.owner) << p.want;
    }
    // Encoder 3 turns fader 3; bank 2 maps the encoders to faders 9 .. 16,
    // which this fixture does not have: ignored.
    EXPECT_TRUE(note(61, 64));
    EXPECT_EQ(page->fader(3)->myValue(), 1);
    EXPECT_TRUE(note(115, 0));
    EXPECT_TRUE(w().wing().faderBank(2));
    EXPECT_TRUE(page->wingFaderBank2);
    EXPECT_FALSE(note(61, 64));
    EXPECT_EQ(page->fader(3)->myValue(), 1);

    // 88 / 89 step the fader last touched, on the press and the release.
    page->selectedFaderIndex = 2;
    dmxValues(2) = 50;
    page->updateDMXValueDisplay(true);
    EXPECT_TRUE(note(89, 127));
    EXPECT_TRUE(note(89, 0));
    EXPECT_EQ(dmxValues(2), 52);
    EXPECT_TRUE(note(88, 127));
    EXPECT_EQ(dmxValues(2), 51);

    // Shift + 33: both fixtures back to rest, pan and tilt centred, no
    // owner, out of any chase; a spotlight-held channel stays.
    for (long c = 1; c <= 16; ++c) {
        dmxValues(c) = 200;
        channelOwner(c) = 1;
        channelLone(c) = true;
    }
    channelSpotlight(12) = true;
    services::midi().setMidiShiftHeld(true);
    EXPECT_TRUE(note(33, 127));
    services::midi().setMidiShiftHeld(false);
    for (long c : {1L, 2L, 4L, 11L, 14L}) {
        EXPECT_EQ(dmxValues(c), 0) << c;
        EXPECT_EQ(channelOwner(c), 0) << c;
        EXPECT_FALSE(channelLone(c)) << c;
    }
    for (long c : {5L, 6L, 15L, 16L})
        EXPECT_EQ(dmxValues(c), 128) << c;
    EXPECT_EQ(dmxValues(12), 200);
    EXPECT_EQ(channelOwner(12), 1);
    channelSpotlight(12) = false;
    services::midi().setQuillonControlWing(false);
}

// The panel tunes a running shape: the tilt size sizes both, the pan size
// itself; a mouse-wheel notch over a size slider is a whole press, step and
// release; the boxes rebuild, rotate or restep; "@name" shapes come from
// their file; the centre button centres.
TEST_F(PaletteLiveWindowTest, TheShapePanelTunesTheRunningShapeFromItsSlidersAndBoxes) {
    ShapeEngineCalls engine;
    testsupport::ScopedService<services::EffectGenerators> engineScope{engine};
    std::vector<playback::clsEvent> events;
    std::vector<int> maxSteps;
    frame.sendEventToPlayback = [&](int, const playback::clsEvent& e) { events.push_back(e); };
    frame.getChaserFlag = [](long) { return true; };
    frame.thecurrentStep = [](int) { return 3; };
    frame.setMaxStepsValue = [&](int, int n) { maxSteps.push_back(n); };
    w().cmdMisc1_Click();
    ShapePanel* panel = w().shapePanel();
    panel->lstPrecaluculatedShapes->setText(QStringLiteral("Circle"));
    panel->txtStepShift->setText(QStringLiteral("1"));
    panel->txtFixtureOffset->setText(QStringLiteral("1"));
    engine.calls.clear();
    events.clear();

    panel->sizeY->setValue(100);
    EXPECT_EQ(panel->sizeX->value(), 100);
    EXPECT_EQ(engine.calls, (QStringList{"size 100 100 1 1", "make Circle", "shift"}));
    engine.calls.clear();
    panel->sizeX->setValue(80);
    EXPECT_EQ(panel->sizeY->value(), 100);
    EXPECT_EQ(engine.calls, (QStringList{"size 80 100 1 1", "make Circle", "shift"}));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().theXSize, 80);
    EXPECT_EQ(events.back().theYSize, 100);

    // The pointer over the pan slider names it for the mouse wheel.
    moveOver(panel->sizeX);
    engine.calls.clear();
    w().mouseWheel(0, 120);
    EXPECT_EQ(panel->sizeX->value(), 81);
    EXPECT_EQ(engine.calls,
              (QStringList{"centres", "sizing", "size 81 100 1 1", "make Circle", "shift", "sized"}));
    w().mouseWheel(0, -120);
    EXPECT_EQ(panel->sizeX->value(), 80);

    // The rotation box rotates the written steps; its up-down counts in tens.
    engine.calls.clear();
    panel->UpDown1->stepUp();
    EXPECT_EQ(panel->txtRotation->text(), QStringLiteral("10"));
    EXPECT_EQ(engine.calls, (QStringList{"rotate 10"}));
    // Total steps: letters or 0 do nothing; 12 restarts the shape on 12 steps.
    engine.calls.clear();
    for (const char* bad : {"abc", "0"})
        panel->txtTotalSteps->setText(QLatin1String(bad));
    EXPECT_TRUE(engine.calls.isEmpty());
    panel->txtTotalSteps->setText(QStringLiteral("12"));
    EXPECT_EQ(maxSteps, std::vector<int>{12});
    EXPECT_EQ(engine.calls, (QStringList{"centres", "size 80 100 1 1", "make Circle", "shift"}));

    // A shape file: applied at the panel's sizes about the moved centre,
    // which it then forgets; no event of the panel's own. A missing file
    // draws nothing and records the caption.
    writeFile(QStringLiteral("Shapes/Spin.ZSH"), QByteArray(16, '\0'));
    panel->shapeCenterX = 40;
    panel->shapeCenterY = 50;
    panel->lstPrecaluculatedShapes->setText(QStringLiteral("@Spin"));
    engine.calls.clear();
    events.clear();
    panel->buildShapeFromPanel(false);
    EXPECT_EQ(engine.calls, (QStringList{"file Spin.ZSH 80 100 40 50"}));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(panel->shapeCenterX, 0);
    panel->lstPrecaluculatedShapes->setText(QStringLiteral("@Gone"));
    engine.calls.clear();
    panel->buildShapeFromPanel(false);
    EXPECT_EQ(engine.calls, (QStringList{"size 80 100 1 1"}));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].eventName, QStringLiteral("@Gone"));

    // None ends the shape; the centre button centres it and the marker.
    engine.calls.clear();
    panel->imgShapeNone->click();
    EXPECT_EQ(panel->currentShape(), QStringLiteral("None"));
    EXPECT_TRUE(engine.calls.contains(QStringLiteral("make None")));
    engine.calls.clear();
    panel->lstCenter->click();
    EXPECT_EQ(engine.calls.value(0), QStringLiteral("centre 127 127"));
    QWidget* frameArea = w().joystick()->frmJoystick;
    QWidget* marker = w().joystick()->frmJoystick->centerImage;
    EXPECT_EQ(marker->x(), frameArea->width() / 2 - marker->width() / 2);
    EXPECT_EQ(marker->y(), frameArea->height() / 2 - marker->height() / 2);
    // The second picture is the figure eight.
    panel->imgShape[1]->click();
    EXPECT_EQ(panel->currentShape(), QStringLiteral("Figure Eight"));
    shotsOnScreens("palette_joystick_shape_page");
}

// Once a centre was moved, a rebuild drops every recorded Position event and
// an aim only those of the current step; a stored list selects exactly its
// fixtures that have an icon.
TEST_F(PaletteLiveWindowTest, PositionEventsGiveWayToAMovedCentreAndListsSelectExactly) {
    ShapeEngineCalls engine;
    testsupport::ScopedService<services::EffectGenerators> engineScope{engine};
    frame.sendEventToPlayback = [](int, const playback::clsEvent&) {};
    frame.thecurrentStep = [](int) { return 2; };
    w().cmdMisc1_Click();
    ShapePanel* panel = w().shapePanel();
    auto store = std::make_shared<playback::EventStore>();
    const auto add = [&](const char* type, int step) {
        auto e = std::make_shared<playback::clsEvent>();
        e->eventType = QLatin1String(type);
        e->eventStepNumber = step;
        store->push_back(e);
    };
    add("Position", 1);
    add("Position", 2);
    add("Position", 2);
    add("shapes", 2);
    add("Position", 3);
    playback::eventCollection() = store;
    const auto types = [&] {
        QStringList out;
        for (const auto& e : *store)
            out << e->eventType + QString::number(e->eventStepNumber);
        return out;
    };
    // Unmoved centre: nothing goes.
    w().joystick()->aimAt(500, 500);
    EXPECT_EQ(store->size(), 5u);
    engine.centreMoved = true;
    w().joystick()->aimAt(500, 500);
    EXPECT_EQ(types(), (QStringList{"Position1", "shapes2", "Position3"}));
    panel->lstPrecaluculatedShapes->setText(QStringLiteral("Circle"));
    panel->buildShapeFromPanel(false);
    EXPECT_EQ(types(), (QStringList{"shapes2"}));
    add("Position", 1);
    panel->buildShapeFromPanel(true);
    EXPECT_EQ(types(), (QStringList{"shapes2", "Position1"})) << "a replayed preset keeps its positions";
    playback::eventCollection().reset();

    ShapePanel::selectFixturesFromList(QStringLiteral("2,x,,99,"));
    EXPECT_EQ(selected, (std::set<int>{2}));
    ShapePanel::selectFixturesFromList(QStringLiteral("1,2,"));
    EXPECT_EQ(selected, (std::set<int>{1, 2}));
}

// A movement macro places a selected fixture's marker in the shape display
// (255 at the left and top edges) and takes an unselected one's away; the
// centre marker goes to a fixture's centre, the frame's far corner without
// a playback.
TEST_F(PaletteLiveWindowTest, ShapeDisplayMarkersAndTheFixtureCentre) {
    w().cmdMovements_Click();
    EXPECT_TRUE(services::paletteWindow().movementsPageShown());
    ShapePanel* panel = w().shapePanel();
    QWidget* display = panel->frmShapeDisplay;
    services::paletteWindow().positionFixtureMFX(255, 0, 1);
    ASSERT_EQ(panel->fixturePosition.count(1), 1u);
    QLabel* m = panel->fixturePosition.at(1);
    EXPECT_EQ(m->x(), 0);
    const double h = platform::pixelsToTwips(display->height());
    EXPECT_EQ(m->y(), platform::twipsToPixels(h / 265.0 * 255));
    services::paletteWindow().positionFixtureMFX(0, 255, 1);
    EXPECT_EQ(panel->fixturePosition.at(1)->y(), 0);
    selected.erase(1);
    services::paletteWindow().positionFixtureMFX(10, 10, 1);
    EXPECT_EQ(panel->fixturePosition.count(1), 0u);

    w().cmdMisc1_Click();
    EXPECT_FALSE(services::paletteWindow().movementsPageShown());
    JoystickPanel* js = w().joystick();
    js->showFixtureCenter(2);
    const QWidget* c = js->frmJoystick->centerImage;
    EXPECT_EQ(c->x(), platform::twipsToPixels(js->frmJoystick->widthTwips() - 300));
    EXPECT_EQ(c->y(), platform::twipsToPixels(js->frmJoystick->heightTwips() - 300));
    js->showCenter(128, 128);
    js->showFixtureCenter(0); // no fixture: the marker stays
    EXPECT_EQ(c->x(), platform::twipsToPixels(
                          platform::roundHalfEven(std::fabs((js->frmJoystick->widthTwips() - 300) / 2.0))));
}

// A held arrow shifts the selected fixtures' pan in every step of the
// running playback that owns it and puts the centre marker on the first
// fixture's centre; a tick that fails says so once, without blocking.
TEST_F(PaletteLiveWindowTest, HeldArrowsShiftTheOwningRunningPlaybackAndReportAFailingTick) {
    frmPlayBackManager& mgr = frmPlayBackManager::instance();
    mgr.reDimAllPlaybackControls();
    mgr.clkAddPlaybackControl(1, false, false, false);
    frmPlayBackControl* p = mgr.findPlayback(1);
    ASSERT_NE(p, nullptr);
    int steps = 3;
    p->reDimForStepCountNew(steps);
    p->maxSteps = 3;
    p->currentStep = 1;
    for (long s = 1; s <= 3; ++s) {
        p->setChaserValue(5, s, int(100 + s));
        p->setChaserValue(6, s, 50);
    }
    p->timerRunning = true;
    // The live look is step 1's, which the tick's recording keeps.
    dmxValues(5) = 101;
    dmxValues(6) = 50;
    channelOwner(5) = channelOwner(6) = 1;
    currentPlayback = 1;
    w().cmdMisc1_Click();
    JoystickPanel* js = w().joystick();
    QWidget* marker = js->frmJoystick->centerImage;
    marker->move(0, 0);
    js->nudgeIncrement = 1;
    js->chooseStepSize(js->c255);

    emit js->cRight->pressed();
    js->tickHeldNudge();
    emit js->cRight->released();
    for (long s = 1; s <= 3; ++s) {
        EXPECT_EQ(p->chaserValue(5, s), 100 + s - 1) << s;
        EXPECT_EQ(p->chaserValue(6, s), 50) << "the other axis only recalculates";
    }
    int32_t cx = 0, cy = 0;
    frame::routes().returnCenter(1, 1, cx, cy);
    const QPoint centre = marker->pos();
    js->showCenter(cx, cy);
    EXPECT_EQ(centre, marker->pos());
    EXPECT_NE(centre, QPoint(0, 0));

    struct FailingRecord : services::AbsentProgrammer {
        void autoRecord() override { platform::raise(platform::ErrSubscript); }
    } failing;
    testsupport::ScopedService<services::Programmer> scope{failing};
    const auto moveErrors = [&] {
        int n = 0;
        for (const platform::Prompt& pr : dialogs().prompts())
            if (pr.kind == platform::Prompt::Notify &&
                pr.text.startsWith(QStringLiteral("Error In Move Function: ")))
                ++n;
        return n;
    };
    emit js->cUp->pressed();
    js->tickHeldNudge();
    js->tickHeldNudge();
    emit js->cUp->released();
    EXPECT_EQ(moveErrors(), 1);
    p->timerRunning = false;
    mgr.reDimAllPlaybackControls();
}

// Each opening of the create-preset dialog builds it afresh: Create and a
// close unload it, so the update and representation commands show only the
// preset's own ticks; a click empties the name box; the place is kept.
TEST_F(PaletteLiveWindowTest, TheCreatePresetDialogOpensAfreshEachTimeAndKeepsItsPlace) {
    const auto box = [](frmAddPreset& d, const char* caption) -> QCheckBox* {
        for (QCheckBox* b : d.chkPreset)
            if (b->text() == QLatin1String(caption)) return b;
        return nullptr;
    };
    dmxValues(1) = 90;
    w().cmdBeam_Click();
    w().clkAddPreset();
    frmAddPreset* d = &frmAddPreset::instance();
    ASSERT_EQ(d->chkPreset.size(), 6u);
    EXPECT_TRUE(box(*d, "dimmer")->isChecked()) << "the Beam page ticks the dimmer";
    EXPECT_FALSE(box(*d, "red")->isChecked());
    QTest::mouseClick(d->txtPresetName, Qt::LeftButton);
    EXPECT_TRUE(d->txtPresetName->text().isEmpty());
    for (const QSize screen : {QSize(1920, 1080), QSize(1280, 800)})
        ASSERT_TRUE(d->grab().save(
            testsupport::screenshotFolder() +
            QStringLiteral("/palette_create_preset_%1x%2.png").arg(screen.width()).arg(screen.height())));
    d->setPresetName(QStringLiteral("Bright"));
    d->setRepresentation(QStringLiteral("Bright"));
    d->move(140, 160);
    d->cmdCreatePreset_Click();
    EXPECT_FALSE(frmAddPreset::exists()) << "Create unloads the dialog";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString file = palette(QStringLiteral("Beam/Bright.USF"));
    ASSERT_TRUE(QFileInfo::exists(file));

    // A close by hand forgets the ticks too.
    w().clkAddPreset();
    d = &frmAddPreset::instance();
    box(*d, "blue")->setChecked(true);
    d->move(150, 170);
    d->close();
    EXPECT_FALSE(frmAddPreset::exists());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    w().pressedButtonIndex = 1;
    w().pressedPresetFile = file;
    w().clkPresetCurrentLook();
    d = &frmAddPreset::instance();
    EXPECT_EQ(d->pos(), QPoint(150, 170)) << "the place of the last opening";
    EXPECT_EQ(d->cmdCreatePreset->text(), QStringLiteral("Save Changes"));
    EXPECT_TRUE(box(*d, "dimmer")->isChecked());
    EXPECT_FALSE(box(*d, "blue")->isChecked()) << "no tick of an earlier opening";
    frmAddPreset::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// On the media tab the wheels drive the media player's current layer and
// write their settings into the step text after its first three fields; the
// size and place wheels show output pixels; setWheelTags sets a level there
// only.
TEST_F(PaletteLiveWindowTest, TheMediaTabsWheelsDriveTheLayerAndTheStepText) {
    struct Media : services::AbsentMediaPlayer {
        QStringList calls;
        void setBrightness(int& value, int layer) override {
            calls << QStringLiteral("picture 0 %1 %2").arg(value).arg(layer);
        }
        void setRate(double value, int layer) override {
            calls << QStringLiteral("rate %1 %2").arg(value).arg(layer);
        }
        void moveLayer(int& l, int& t, int& wd, int& h, int layer, int alpha) override {
            calls << QStringLiteral("move %1 %2 %3 %4 %5 %6")
                         .arg(l)
                         .arg(t)
                         .arg(wd)
                         .arg(h)
                         .arg(layer)
                         .arg(alpha);
        }
        void clearall() override { calls << QStringLiteral("clear"); }
        QRect outputPlacement() override { return QRect(0, 0, 640, 480); }
    } media;
    testsupport::ScopedService<services::MediaPlayer> mediaScope{media};
    frmPlayBackManager& mgr = frmPlayBackManager::instance();
    mgr.reDimAllPlaybackControls();
    mgr.clkAddPlaybackControl(1, false, false, false);
    frmPlayBackControl* p = mgr.findPlayback(1);
    int steps = 2;
    p->reDimForStepCountNew(steps);
    p->maxSteps = 2;
    p->currentStep = 1;
    currentPlayback = 1;
    frame::routes().setSceneStringLong(1, QStringLiteral("a,b,c,old"), 1);

    w().cmdMisc3_Click();
    ASSERT_TRUE(w().wheelRow()->isVisible());
    EXPECT_EQ(w().wheels().name(0), QStringLiteral("bright"));
    EXPECT_EQ(w().wheels().level(0), QStringLiteral("128"));
    EXPECT_EQ(w().wheels().level(5), QStringLiteral("255"));
    EXPECT_EQ(w().wheels().shownText(5), QStringLiteral("640"));
    // 128 of 480: row 241, two pixels below the middle as the player counts.
    EXPECT_EQ(w().wheels().shownText(10), QStringLiteral("2"));

    // A drag step down and one up on the brightness wheel.
    w().wheels().press(20);
    w().wheels().setLastDragOffset(0);
    w().wheelRow()->moveWheel(0, true, false, 30);
    w().wheelRow()->moveWheel(0, true, false, 25);
    EXPECT_EQ(w().wheels().level(0), QStringLiteral("128"));
    EXPECT_EQ(media.calls, (QStringList{"picture 0 127 0", "picture 0 128 0"}));
    EXPECT_EQ(frame::routes().getSceneStringLong(1, 1),
              QStringLiteral("a,b,c,128:128:128:128:128:255:255:128:128"));

    struct Case {
        int wheel;
        const char* call;
    };
    for (const Case& c : {Case{4, "rate 128 0"}, Case{6, "move 128 128 255 255 0 255"},
                          Case{9, "move 128 128 0 0 0 255"}, Case{7, "clear"}}) {
        media.calls.clear();
        w().wheels().apply(c.wheel);
        EXPECT_EQ(media.calls, QStringList{QLatin1String(c.call)}) << c.wheel;
    }
    // Clear empties step 1 before the settings are written again.
    EXPECT_EQ(frame::routes().getSceneStringLong(1, 1),
              QStringLiteral(",,,128:128:128:128:128:255:255:128:128"));

    w().setWheelTags(4, 77);
    EXPECT_EQ(w().wheels().level(4), QStringLiteral("77"));
    w().cmdBeam_Click();
    w().setWheelTags(0, 9);
    EXPECT_NE(w().wheels().level(0), QStringLiteral("9"));
    mgr.reDimAllPlaybackControls();
}

// Shift and the wing's delete key send the preset under the cursor to the
// recycle bin and rebuild the page; with no cursor nothing goes.
TEST_F(PaletteLiveWindowTest, TheWingDeletesTheHighlightedPresetOnlyWithShiftAndACursor) {
    range(lightClasses(1), 1, 1, QStringLiteral("Dim"), 0, 20);
    for (const char* name : {"Dim", "Low"})
        writePreset(QStringLiteral("Beam/%1.USF").arg(QLatin1String(name)),
                    {entry(1, QStringLiteral("dimmer"), QStringLiteral("Dim"))}, QStringLiteral("1,"));
    w().cmdBeam_Click();
    ASSERT_EQ(w().presetButtonCount(), 3);
    services::midi().setQuillonControlWing(true);
    if (!services::appShell().programingMode()) services::appShell().cmdProgramingMode_Click();
    const auto note = [](const char* n, const char* v) {
        return services::paletteWindow().palettesRecieveMidiNote("1", n, v);
    };
    note("47", "127");
    note("113", "127");
    EXPECT_EQ(w().presetButtonCount(), 3) << "no cursor, nothing deleted";
    note("47", "0");
    // The cursor is the yellow frame.
    const int cursor = 2;
    w().presetButton(cursor)->frameColour = 0x00FFFF;
    const QString doomed = w().presetButton(cursor)->data.name;
    note("47", "127");
    note("113", "127");
    note("47", "0");
    services::midi().setQuillonControlWing(false);
    ASSERT_EQ(w().presetButtonCount(), 2);
    EXPECT_NE(w().presetButton(1)->data.name, doomed);
    EXPECT_FALSE(QFileInfo::exists(palette(QStringLiteral("Beam/") + doomed + QStringLiteral(".USF"))));
    EXPECT_TRUE(QFileInfo::exists(
        palette(QStringLiteral("Beam/") + w().presetButton(1)->data.name + QStringLiteral(".USF"))));
}

// The preset range slider as the wing and the mouse wheel step it: each
// step applies the preset again at the new level and shows the percentage;
// letting the slider go hides it with its labels.
TEST_F(PaletteLiveWindowTest, TheRangeSliderStepsFromTheWingAndTheMouseWheelAndHidesWhenLetGo) {
    range(lightClasses(1), 1, 1, QStringLiteral("Dim"), 0, 20);
    writePreset(QStringLiteral("Beam/Dim.USF"),
                {entry(1, QStringLiteral("dimmer"), QStringLiteral("Dim")),
                 entry(2, QStringLiteral("dimmer"), QStringLiteral("Dim"))},
                QStringLiteral("1,2,"));
    w().cmdBeam_Click();
    int index = 0;
    for (int i = 1; i < w().presetButtonCount(); ++i)
        if (w().presetButton(i)->data.name == QLatin1String("Dim")) index = i;
    ASSERT_GT(index, 0);
    ASSERT_TRUE(w().showPresetAdjuster(index));
    w().stepPresetOffset(10);
    ASSERT_TRUE(w().vsldrAdjust->isVisible());

    services::midi().setQuillonControlWing(true);
    if (!services::appShell().programingMode()) services::appShell().cmdProgramingMode_Click();
    EXPECT_TRUE(services::paletteWindow().palettesRecieveMidiNote("1", "89", "0"));
    EXPECT_EQ(w().vsldrAdjust->value(), 11);
    EXPECT_EQ(dmxValues(1), 11);
    EXPECT_EQ(dmxValues(11), 11);
    services::midi().setQuillonControlWing(false);

    moveOver(w().vsldrAdjust);
    w().mouseWheel(0, -120);
    w().mouseWheel(0, -120);
    EXPECT_EQ(w().vsldrAdjust->value(), 9);
    EXPECT_EQ(dmxValues(1), 9);
    EXPECT_EQ(w().lblPercentage->text(), QStringLiteral("45%"));

    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(2, 2), w().vsldrAdjust->mapToGlobal(QPointF(2, 2)),
                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w().vsldrAdjust, &up);
    EXPECT_FALSE(w().vsldrAdjust->isVisible());
    EXPECT_FALSE(w().lblPercentage->isVisible());
    EXPECT_FALSE(w().lblPropertyName->isVisible());
}

// On the Faders page a mouse-wheel turn steps the fader last touched,
// wherever the pointer is; with the chase running every channel of that
// attribute the current playback owns takes the new level into its steps.
TEST_F(PaletteLiveWindowTest, AMouseWheelTurnOnTheFadersPageStepsTheLastFaderIntoTheRunningChase) {
    std::vector<std::pair<long, long>> adjusted;
    frame.adjustPlayBackValuesInRealTime = [&](long, long c, long v) { adjusted.emplace_back(c, v); };
    frame.getChaserFlag = [](long) { return true; };
    w().cmdUser_Click();
    PaletteFaderPage* page = w().faderPage();
    dmxValues(1) = 40;
    page->updateDMXValueDisplay(true);
    page->selectedFaderIndex = 1;
    channelOwner(1) = channelOwner(11) = 1;
    channelOwner(2) = 1;
    adjusted.clear();
    const QString title = w().windowTitle() + QStringLiteral("*");
    w().setWindowTitle(title);
    w().mouseWheel(0, 120);
    EXPECT_EQ(page->fader(1)->myValue(), 41);
    EXPECT_EQ(dmxValues(1), 41) << "the fader writes its own channel, the page nothing more";
    const std::vector<std::pair<long, long>> want{{1, 41}, {11, 41}};
    std::vector<std::pair<long, long>> fromTurn;
    for (const auto& a : adjusted)
        if (a.first == 1 || a.first == 11 || a.first == 2) fromTurn.push_back(a);
    // The page's own write may tell the playback too; the turn adds the
    // dimmer channels the playback owns, not the red one.
    EXPECT_TRUE(std::find(fromTurn.begin(), fromTurn.end(), want[0]) != fromTurn.end());
    EXPECT_TRUE(std::find(fromTurn.begin(), fromTurn.end(), want[1]) != fromTurn.end());
    EXPECT_TRUE(std::none_of(fromTurn.begin(), fromTurn.end(), [](const auto& a) { return a.first == 2; }));
    EXPECT_EQ(w().windowTitle(), title) << "the fader took the turn";
}

// The pointer passing over a fader's strip makes that fader the one a turn
// of the window's mouse wheel steps, each fader being a wheel of its own.
TEST_F(PaletteLiveWindowTest, AWheelTurnStepsTheFaderThePointerPassedOver) {
    w().cmdUser_Click();
    PaletteFaderPage* page = w().faderPage();
    ASSERT_GE(page->faderCount(), 3);
    programmer::Wheel* f = page->fader(3);
    dmxValues(f->myChannelNumber) = 20;
    page->updateDMXValueDisplay(true);
    QMouseEvent over(QEvent::MouseMove, QPointF(10, 10), f->frmFader->mapToGlobal(QPointF(10, 10)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f->frmFader, &over);
    ASSERT_EQ(page->selectedFaderIndex, 3);
    for (const auto& [delta, want] : {std::pair{120, 21}, std::pair{-120, 20}, std::pair{-120, 19}}) {
        QWheelEvent turn(QPointF(10, 10), f->frmFader->mapToGlobal(QPointF(10, 10)), QPoint(),
                         QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&w(), &turn);
        EXPECT_EQ(f->myValue(), want) << delta;
        EXPECT_EQ(dmxValues(f->myChannelNumber), want) << delta;
    }
    EXPECT_EQ(page->fader(2)->myValue(), 0) << "only the fader passed over";
}

// A pick moves the marker onto the point and, with the white switch on,
// mixes white as well; the faders of an RGB class show their mixed colour.
TEST_F(PaletteLiveWindowTest, APickMarksItsPointAndMixesWhiteAndTheFadersShowTheMixedColour) {
    lightClasses(1).whiteChannel = 1; // the first channel stands in for white here
    w().cmdColor_Click();
    auto* strip = w().findChild<QLabel*>(QStringLiteral("pctColorPalette"));
    ASSERT_TRUE(strip && w().Shape1 && w().chkAdustWhite);
    // The white switch is a bare tick box in the corner: its caption
    // "Check1" is not drawn over the colours.
    {
        QStyleOptionButton box;
        box.initFrom(w().chkAdustWhite);
        const QRect indicator =
            w().chkAdustWhite->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, w().chkAdustWhite);
        EXPECT_EQ(w().chkAdustWhite->text(), QStringLiteral("Check1"));
        EXPECT_LE(w().chkAdustWhite->width(), indicator.right() + 1);
        EXPECT_TRUE(w().chkAdustWhite->property("keepsItsWidth").toBool());
    }
    // The colour-temperature set: every pick holds some of each primary.
    while (w().colorPickerMode != 2)
        w().changeColorMode();
    const QImage img = strip->pixmap().toImage();
    QPoint pale(-1, -1);
    for (int y = 0; y < img.height() && pale.x() < 0; ++y)
        for (int x = 4; x < img.width() - 4 && pale.x() < 0; x += 7) {
            const QColor c = img.pixelColor(x, y);
            if (std::min({c.red(), c.green(), c.blue()}) > 60 && c.red() != c.blue()) pale = {x, y};
        }
    ASSERT_GE(pale.x(), 0) << "the picture has a pale colour";
    const QColor want = img.pixelColor(pale);
    const auto pick = [&] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(pale), strip->mapToGlobal(QPointF(pale)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(strip, &press);
    };
    dmxValues(1) = 7;
    pick();
    EXPECT_EQ(dmxValues(2), want.red());
    EXPECT_EQ(dmxValues(1), 7) << "white stays without the switch";
    EXPECT_EQ(w().Shape1->pos(), pale - QPoint(4, 4));
    w().chkAdustWhite->setChecked(true);
    pick();
    EXPECT_EQ(dmxValues(1), std::min({want.red(), want.green(), want.blue()}));
    w().chkAdustWhite->setChecked(false);
    lightClasses(1).whiteChannel = 0;
    while (w().colorPickerMode != 0)
        w().changeColorMode();

    w().cmdUser_Click();
    PaletteFaderPage* page = w().faderPage();
    ASSERT_GE(page->faderCount(), 2);
    programmer::Wheel* red = page->fader(2);
    ASSERT_EQ(red->channelName, QStringLiteral("red"));
    // A fresh page shows the mix without waiting for a fader to move.
    channelDisplayColor(red->myChannelNumber + 1) = 0x40C020;
    w().cmdColor_Click();
    w().cmdUser_Click();
    red = page->fader(2);
    EXPECT_EQ(red->lblChannel->palette().color(QPalette::Window), platform::toQColor(0x40C020));
    channelDisplayColor(red->myChannelNumber + 1) = 0x0080FF;
    EXPECT_TRUE(w().updateColorMixerChannels());
    EXPECT_EQ(red->lblChannel->palette().color(QPalette::Window), platform::toQColor(0x0080FF));
    // The tick's refresh that moves the faders shows the mix it made.
    channelDisplayColor(red->myChannelNumber + 1) = 0x112233;
    dmxValues(red->myChannelNumber) = red->myValue() == 40 ? 41 : 40;
    page->updateDMXValueDisplay(false);
    EXPECT_EQ(red->myValue(), dmxValues(red->myChannelNumber));
    EXPECT_EQ(red->lblChannel->palette().color(QPalette::Window), platform::toQColor(0x112233));
    lightClasses(1).rgbFixture = false;
    EXPECT_FALSE(w().updateColorMixerChannels()) << "no fader of an RGB class";
    lightClasses(1).rgbFixture = true;
}

} // namespace

namespace {

// A fader moved on the Faders page while the create-preset dialog is open
// ticks that fader's channel in the dialog, so the preset takes it.
TEST_F(PaletteLiveWindowTest, AFaderMovedWhileTheCreatePresetDialogIsOpenTicksItsChannel) {
    if (!services::appShell().programingMode()) services::appShell().cmdProgramingMode_Click();
    w().cmdBeam_Click();
    w().clkAddPreset();
    frmAddPreset& d = frmAddPreset::instance();
    d.show();
    w().cmdUser_Click();
    PaletteFaderPage* page = w().faderPage();
    ASSERT_TRUE(page && page->isActive());
    QCheckBox* box = nullptr;
    programmer::Wheel* fader = nullptr;
    for (int n = 1; n <= page->faderCount() && !box; ++n)
        for (QCheckBox* b : d.chkPreset)
            if (!b->isChecked() && b->text() == page->fader(n)->channelName) {
                box = b;
                fader = page->fader(n);
            }
    ASSERT_NE(box, nullptr) << "a fader whose channel the dialog leaves unticked";
    const double x = 285, y = fader->knobTop() + 100;
    fader->stripMouseDown(1, x, y);
    ASSERT_TRUE(fader->draggingKnob());
    fader->stripMouseMove(true, x, y - 400);
    fader->stripMouseUp();
    EXPECT_TRUE(box->isChecked());
    frmAddPreset::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
