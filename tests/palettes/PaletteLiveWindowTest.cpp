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
#include "core/services/PaletteWindow.h"
#include "palettes/ChannelFader.h"
#include "palettes/EncoderWheelRow.h"
#include "palettes/JoystickPanel.h"
#include "palettes/PaletteFaderPage.h"
#include "palettes/PaletteFolders.h"
#include "palettes/ShapePanel.h"
#include "palettes/frmPalettes.h"
#include "platform/DialogScript.h"
#include "playback/engine/StepEvents.h"
#include "shell/InstallSeams.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QWheelEvent>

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
        ASSERT_TRUE(w().grab().save(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                                    QString::fromLatin1(name)));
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
    panel->sizeX->setValue(100);
    panel->sizeY->setValue(60);
    panel->txtStepShift->setText(QStringLiteral("3"));
    QAction* circle = panel->lstPrecaluculatedShapes->menu()->actions().value(0);
    ASSERT_EQ(circle->text(), QStringLiteral("Circle"));
    circle->trigger();

    EXPECT_EQ(panel->currentShape(), QStringLiteral("Circle"));
    EXPECT_EQ(engine.calls, (QStringList{"size 100 60 3 0", "make Circle", "shift"}));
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

} // namespace
