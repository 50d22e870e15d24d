// The palette window's frame as the running program reaches it: the bottom
// row of actions, the keys it passes on, what a rebuild refreshes, the page
// geometry and the preset page's reading of stored preset files.
#include "PresetShow.h"
#include "core/MidiService.h"
#include "core/WindowNames.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/LedMatrix.h"
#include "core/services/PaletteWindow.h"
#include "palettes/EncoderWheelRow.h"
#include "palettes/JoystickPanel.h"
#include "palettes/PaletteFaderPage.h"
#include "palettes/PaletteFolders.h"
#include "palettes/PresetFile.h"
#include "palettes/ShapePanel.h"
#include "palettes/frmPalettes.h"
#include "platform/DialogScript.h"
#include "platform/Twips.h"
#include "platform/UserStore.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "support/ScopedService.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace palettes;
using namespace ZLC1;

namespace {

class PaletteFrameTest : public presettest::PresetShow {
  protected:
    static void SetUpTestSuite() { installAllSeams(); }
    void SetUp() override {
        PresetShow::SetUp();
        // Four channels: dimmer, pan, tilt and a lamp control whose ranges
        // switch the lamp.
        ClsFixture& p = profile(1, {QStringLiteral("dimmer"), QStringLiteral("pan"), QStringLiteral("tilt"),
                                    QStringLiteral("control")});
        range(p, 4, 1, QStringLiteral("Lamp On"), 200, 210);
        range(p, 4, 2, QStringLiteral("lamp off"), 230, 240);
        range(p, 4, 3, QStringLiteral("Reset"), 100, 110);
        for (int start : {1, 5}) {
            const int f = patch(1, start);
            for (int j = 1; j <= 4; ++j) {
                channelProperty(start + j - 1) = p.Channel_prop(j);
                channelFixture(start + j - 1) = qint16(f);
            }
            fixtureDimmerChannel(f) = qint16(start);
            fixturePanChannel(f) = qint16(start + 1);
            fixtureTiltChannel(f) = qint16(start + 2);
        }
        frame.adjustPlayBackValuesInRealTime = [](long, long, long) {};
        palettes::makeFolders();
        services::appShell().showWindow(win::palettes);
        w().window()->show();
        w().resize(640, 420);
        w().cmdColor_Click();
    }
    static frmPalettes& w() { return frmPalettes::instance(); }
};

TEST_F(PaletteFrameTest, TheLampButtonsApplyTheirRangeToTheSelectionOnly) {
    selected = {1};
    currentPlayback = 2;
    channelOwner(8) = 0;
    QTest::mouseClick(w().LampOn, Qt::LeftButton);
    EXPECT_EQ(dmxValues(4), 200);
    EXPECT_EQ(channelOwner(4), 2);
    EXPECT_EQ(dmxValues(8), 0) << "fixture 2 is not selected";

    // A channel another playback owns is left alone.
    selected = {1, 2};
    channelOwner(8) = 5;
    dialogs().answer(platform::vbNo).answer(platform::vbYes);
    QTest::mouseClick(w().LampOff, Qt::LeftButton);
    EXPECT_EQ(dmxValues(4), 200) << "No changes nothing";
    EXPECT_TRUE(
        dialogs().prompts().back().text.contains(QStringLiteral("re-strike them for at least 5 minutes")));
    QTest::mouseClick(w().LampOff, Qt::LeftButton);
    EXPECT_EQ(dmxValues(4), 230);
    EXPECT_EQ(dmxValues(8), 0);
    EXPECT_EQ(channelOwner(8), 5);
}

TEST_F(PaletteFrameTest, ReleaseRestsTheSelectionInitOpensItAndUndoShowsTheDepth) {
    frmPlayBackManager::instance().clkAddPlaybackControl(1, false, false, false);
    frame::routes().pressRecord(1, true);
    selected = {1};
    for (long c = 1; c <= 8; ++c) {
        dmxValues(c) = 77;
        channelOwner(c) = 1;
    }
    channelSpotlight(3) = true;
    QTest::mouseClick(w().release, Qt::LeftButton);
    EXPECT_EQ((std::vector<int>{dmxValues(1), dmxValues(2), dmxValues(3), dmxValues(4)}),
              (std::vector<int>{0, 128, 77, 0}))
        << "pan at rest is 128; a channel held in spotlight stays";
    EXPECT_EQ(channelOwner(1), 0);
    EXPECT_EQ(channelOwner(3), 1);
    EXPECT_EQ(dmxValues(5), 77) << "fixture 2 is not selected";
    EXPECT_TRUE(w().btnReleaseToInit->text().startsWith(QStringLiteral("UNDO:")));

    // Any other button opens the fixture again, centred.
    QTest::mouseClick(w().release, Qt::RightButton);
    EXPECT_EQ(dmxValues(1), 255);
    EXPECT_EQ(dmxValues(2), 128);

    for (long c = 1; c <= 4; ++c)
        channelOwner(c) = 0;
    dmxValues(1) = 0;
    QTest::mouseClick(w().Init, Qt::LeftButton);
    EXPECT_EQ(dmxValues(1), 255);
    EXPECT_EQ(channelOwner(1), currentPlayback);
    const QString before = w().btnReleaseToInit->text();
    QTest::mouseClick(w().btnReleaseToInit, Qt::LeftButton);
    EXPECT_TRUE(w().btnReleaseToInit->text().startsWith(QStringLiteral("UNDO:")));
    EXPECT_NE(w().btnReleaseToInit->text(), before) << "the undo took one entry back";
}

// Keys typed on the palette reach the button screen's shortcuts and the
// stage plot's command line; key-up goes on to the stage plot.
TEST_F(PaletteFrameTest, KeysGoToTheShortcutsAndTheCommandLine) {
    struct Keys : services::AbsentButtonAutomation {
        QStringList calls;
        void shortcutsKeyDown(int k, int s) override { calls << QStringLiteral("down %1 %2").arg(k).arg(s); }
        void shortcutsKeyUp(int k, int s) override { calls << QStringLiteral("up %1 %2").arg(k).arg(s); }
    } keys;
    testsupport::ScopedService<services::ButtonAutomation> scoped(keys);
    QString line;
    plot.appendToCommandLine = [&](const QString& t) { line += t; };
    plot.formKeyUp = [&](int k, int s) { keys.calls << QStringLiteral("plot up %1 %2").arg(k).arg(s); };
    const auto type = [](Qt::Key key, Qt::KeyboardModifiers mods, const QString& text) {
        QKeyEvent down(QEvent::KeyPress, key, mods, text), up(QEvent::KeyRelease, key, mods, text);
        QCoreApplication::sendEvent(&w(), &down);
        QCoreApplication::sendEvent(&w(), &up);
    };
    type(Qt::Key_G, Qt::ShiftModifier, QStringLiteral("G"));
    type(Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    type(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(line, QStringLiteral("G1\b")) << "control characters go on as they come";
    EXPECT_EQ(keys.calls.mid(0, 3), (QStringList{QStringLiteral("down 71 1"), QStringLiteral("up 71 1"),
                                                 QStringLiteral("plot up 71 1")}));
}

// A rebuild follows the selection on every page; taking the focus clears the
// programming banner except on the Groups page; the place is kept at unload
// unless the window stands parked at 45000, 45000.
TEST_F(PaletteFrameTest, ARebuildFollowsTheSelectionAndActivationClearsTheBanner) {
    selected = {2};
    w().cmdUser_Click();
    selected = {1};
    w().refreshButtons();
    ASSERT_GT(w().faderPage()->faderCount(), 0);
    EXPECT_EQ(w().faderPage()->faderFixture, 1);

    struct Shell : services::AbsentAppShell {
        QStringList unloaded;
        void unloadWindow(const QString& n) override { unloaded << n; }
    } shell;
    {
        testsupport::ScopedService<services::AppShell> scoped(shell);
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&w(), &activate);
        EXPECT_EQ(shell.unloaded, QStringList{win::programWarning});
        w().cmdGroups_Click();
        QCoreApplication::sendEvent(&w(), &activate);
        EXPECT_EQ(shell.unloaded.size(), 1) << "the Groups page keeps the banner";
    }
    w().setLiveMode(true);
    EXPECT_TRUE(services::paletteWindow().palettesLiveMode());
    w().setLiveMode(false);

    const QString app = QString::fromLatin1(miscGlobalFunctions::placeStoreApp);
    platform::userStoreWrite(app, QStringLiteral("Startup"), QStringLiteral("frmPalettes"), QString());
    QWidget* placed = w().parentWidget() ? w().parentWidget() : &w();
    const QPoint was = placed->pos();
    placed->move(platform::twipsToPixels(45000), platform::twipsToPixels(45000));
    w().Form_Unload();
    EXPECT_TRUE(
        platform::userStoreRead(app, QStringLiteral("Startup"), QStringLiteral("frmPalettes")).isEmpty());
    placed->move(was);
    w().Form_Unload();
    EXPECT_FALSE(
        platform::userStoreRead(app, QStringLiteral("Startup"), QStringLiteral("frmPalettes")).isEmpty());
}

TEST(JoystickFrameTest, TheSquareIsTheLargestMultipleOf256LessTheSlidersOrFitsTheHeight) {
    const struct {
        double W, H, slider;
        int side;
    } cases[] = {
        {9000, 12000, 300, 8960 - 600}, // 9000 - 9000 mod 256
        {9000.4, 12000, 0, 8960},       // the width is rounded first
        {8560, 7000, 300, 7000 - 2048 - 600},
        {1000, 12000, 300, 256}, // too narrow for any: the least frame that can be aimed in
    };
    for (const auto& c : cases)
        EXPECT_EQ(frmPalettes::joystickFrameSide(c.W, c.H, c.slider), c.side) << c.W << " x " << c.H;
}

// Misc4 shows no wheels; the Matrix page opens the matrix window on the stage
// plot's layer; the Joystick Shape page centres its square frame.
TEST_F(PaletteFrameTest, PagesShowWhatBelongsToThem) {
    w().cmdColor_Click();
    EXPECT_FALSE(w().wheelRow()->isHidden());
    w().cmdMisc4_Click();
    EXPECT_TRUE(w().wheelRow()->isHidden());

    struct Matrix : services::AbsentLedMatrix {
        QStringList shown;
        void showFirstMatrix(const QString& layer) override { shown << layer; }
    } matrix;
    testsupport::ScopedService<services::LedMatrix> scoped(matrix);
    plot.currentFixtureLayer = [] { return QStringLiteral("Truss"); };
    w().cmdMisc2_Click();
    EXPECT_EQ(matrix.shown, QStringList{QStringLiteral("Truss")});
    EXPECT_TRUE(w().wheelRow()->isHidden());

    w().resize(1200, 800);
    w().cmdMisc1_Click();
    QWidget* J = w().joystick()->frmJoystick;
    EXPECT_EQ(J->width(), J->height());
    const QPoint centre = J->mapTo(&w(), QPoint(J->width() / 2, J->height() / 2));
    EXPECT_NEAR(centre.x(), w().width() / 2, 3);
    EXPECT_NEAR(centre.y(), w().height() / 2, 3);
    const QRect panel(w().shapePanel()->mapTo(&w(), QPoint(0, 0)), w().shapePanel()->size());
    EXPECT_GE(panel.left(), J->mapTo(&w(), QPoint(J->width(), 0)).x())
        << "the shape panel stands right of it";
    w().grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/palette-joystick-shape.png"));
}

// The preset file's fixture list is read as stored files expect; with a
// control wing the shown presets are numbered and light the wing's keys.
TEST_F(PaletteFrameTest, PresetListsAndTheWingsNumbers) {
    auto colour = [this](const QString& name, const QString& fixtures) {
        palettes::usf::Preset p;
        p.entries = {entry(1, QStringLiteral("dimmer"), QStringLiteral("Full"))};
        p.name = name;
        p.fixtureList = fixtures;
        p.representation = QStringLiteral("255");
        writeFile(QStringLiteral("Palettes/Club/Color/") + name + QStringLiteral(".USF"),
                  palettes::usf::encode(p));
    };
    colour(QStringLiteral("Bare"), QStringLiteral("1"));
    colour(QStringLiteral("One"), QStringLiteral("1,"));
    colour(QStringLiteral("Three"), QStringLiteral("1,2,3"));
    writeFile(QStringLiteral("Palettes/Club/Color/Empty.USF"), QByteArray());
    struct Wing : services::AbsentMidiService {
        bool quillonControlWing() const override { return true; }
        QStringList notes;
        void sendWingNoteOn(int, int note, int) override { notes << QStringLiteral("on %1").arg(note); }
        void sendWingNoteOff(int, int note, int) override { notes << QStringLiteral("off %1").arg(note); }
    } wing;
    testsupport::ScopedService<services::MidiService> scoped(wing);
    selected = {1};
    w().cmdColor_Click();
    QStringList shown;
    for (int i = 1; i < w().presetButtonCount(); ++i)
        if (!w().presetButton(i)->isHidden()) shown << w().presetButton(i)->data.name;
    EXPECT_EQ(shown, (QStringList{QStringLiteral("One"), QStringLiteral("Three")}))
        << "\"1\" holds no fixture";
    EXPECT_FALSE(QFile::exists(palette(QStringLiteral("Color/Empty.USF"))));
    selected = {1, 2};
    wing.notes.clear();
    w().refreshButtons();
    ASSERT_EQ(w().presetButtonCount(), 4);
    int three = 0;
    for (int i = 1; i < w().presetButtonCount(); ++i)
        if (w().presetButton(i)->data.name == QLatin1String("Three")) three = i;
    EXPECT_FALSE(w().presetButton(three)->isHidden()) << "\"1,2,3\" holds fixtures 1 and 2";
    EXPECT_EQ(w().wingNumberOf(three), 1);
    QStringList expected{QStringLiteral("on 0")};
    for (int k = 1; k <= 15; ++k)
        expected << QStringLiteral("off %1").arg(k);
    EXPECT_EQ(wing.notes.mid(wing.notes.size() - 16), expected);
    w().grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/palette-wing-numbers.png"));
}

// The adjuster's slider starts at the live level of the preset's channel on
// the first selected fixture.
TEST_F(PaletteFrameTest, TheAdjusterStartsAtTheChannelsLiveLevel) {
    ClsFixture& p = lightClasses(1);
    range(p, 1, 1, QStringLiteral("Full"), 40, 90);
    palettes::usf::Preset preset;
    preset.entries = {entry(1, QStringLiteral("dimmer"), QStringLiteral("Full")),
                      entry(2, QStringLiteral("dimmer"), QStringLiteral("Full"))};
    preset.name = QStringLiteral("Full");
    preset.fixtureList = QStringLiteral("1,2,");
    preset.representation = QStringLiteral("Full");
    writeFile(QStringLiteral("Palettes/Club/Color/Full.USF"), palettes::usf::encode(preset));
    selected = {2};
    dmxValues(5) = 66;
    dmxValues(1) = 12;
    w().cmdColor_Click();
    ASSERT_EQ(w().presetButtonCount(), 2);
    w().showPresetAdjuster(1);
    ASSERT_NE(w().vsldrAdjust, nullptr);
    EXPECT_EQ(w().vsldrAdjust->value(), 66);
    EXPECT_EQ(w().lblPercentage->text(), QStringLiteral("52%"));
    w().grab().save(QCoreApplication::applicationDirPath() +
                    QStringLiteral("/palette-adjuster-live-level.png"));
}

} // namespace
