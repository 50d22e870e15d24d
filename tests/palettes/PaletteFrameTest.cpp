// The palette window's frame as the running program reaches it: the bottom
// row of actions, the keys it passes on, what a rebuild refreshes, the page
// geometry and the preset page's reading of stored preset files.
#include "PresetShow.h"
#include "core/Main.h"
#include "core/MidiService.h"
#include "core/WindowNames.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/EffectGenerators.h"
#include "core/services/LedMatrix.h"
#include "core/services/PaletteWindow.h"
#include "core/services/Programmer.h"
#include "palettes/EncoderWheelRow.h"
#include "palettes/JoystickPanel.h"
#include "palettes/PaletteFaderPage.h"
#include "palettes/PaletteFolders.h"
#include "palettes/PaletteGroupPages.h"
#include "palettes/PresetFile.h"
#include "palettes/ShapePanel.h"
#include "palettes/frmAddPreset.h"
#include "palettes/frmPalettes.h"
#include "platform/DialogScript.h"
#include "platform/Twips.h"
#include "platform/UserStore.h"
#include "playback/engine/StepEvents.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "shell/frmSequenceWizard.h"
#include "support/ScopedService.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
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
        ASSERT_NE(w().parentWidget(), nullptr);
        QCoreApplication::sendEvent(w().parentWidget(), &activate);
        EXPECT_EQ(shell.unloaded.size(), 2) << "activating the frame that hosts it";
        w().cmdGroups_Click();
        QCoreApplication::sendEvent(&w(), &activate);
        EXPECT_EQ(shell.unloaded.size(), 2) << "the Groups page keeps the banner";
    }
    // After the top bar changed the layout the window docks under it again.
    {
        QWidget* host = w().parentWidget() ? w().parentWidget() : &w();
        host->move(200, 300);
        services::paletteWindow().changeTODualView();
        const QRect bar = services::appShell().topBarTwips();
        EXPECT_EQ(host->x(), 0);
        EXPECT_NEAR(platform::pixelsToTwips(host->y()), bar.y() + bar.height(), 15);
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

    w().resize(1600, 800);
    w().cmdMisc1_Click();
    QWidget* J = w().joystick()->frmJoystick;
    EXPECT_EQ(J->width(), J->height());
    const QPoint centre = J->mapTo(&w(), QPoint(J->width() / 2, J->height() / 2));
    EXPECT_NEAR(centre.x(), w().width() / 2, 3);
    EXPECT_NEAR(centre.y(), w().height() / 2, 3);
    const QRect panel(w().shapePanel()->mapTo(&w(), QPoint(0, 0)), w().shapePanel()->size());
    EXPECT_GE(panel.left(), J->mapTo(&w(), QPoint(J->width(), 0)).x())
        << "the shape panel stands right of it";
    w().grab().save(testsupport::screenshotFolder() + QStringLiteral("/palette-joystick-shape.png"));
    // A narrow window moves the row left so that the shape panel shows whole.
    w().resize(640, 420);
    w().cmdMisc1_Click();
    const QRect narrow(w().shapePanel()->mapTo(&w(), QPoint(0, 0)), w().shapePanel()->size());
    EXPECT_LE(narrow.right(), w().width());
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
    w().grab().save(testsupport::screenshotFolder() + QStringLiteral("/palette-wing-numbers.png"));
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
    w().grab().save(testsupport::screenshotFolder() + QStringLiteral("/palette-adjuster-live-level.png"));
}

} // namespace

namespace {

void pressOn(QWidget* target, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
    QTest::mousePress(target, button, mods, QPoint(5, 5));
    QTest::mouseRelease(target, button, mods, QPoint(5, 5));
}

template <class Menu> QStringList captionsOf(const Menu* m) {
    QStringList out;
    for (const QAction* a : m->actions())
        out << a->text();
    return out;
}

void trigger(QMenu* m, const char* name) {
    for (QAction* a : m->actions())
        if (a->objectName() == QLatin1String(name)) a->trigger();
}

// What the palette asks of the shell while a shape or RGB effect is picked.
struct WizardShell : services::AbsentAppShell {
    bool active = false;
    std::vector<long> states;
    QStringList shown;
    bool sequenceWizardActive() override { return active; }
    void sequenceWizardStateChange(long s) override { states.push_back(s); }
    void showWindow(const QString& n) override { shown << n; }
};

struct ShapeCalls : services::AbsentEffectGenerators {
    QStringList calls, shifts, sized;
    bool applyShapeFile(const QString& file, bool append) override {
        calls << QStringLiteral("%1 %2").arg(QFileInfo(file).fileName()).arg(append);
        return true;
    }
    void setShapeStepShiftText(const QString& text) override { shifts << text; }
    bool applySizedShapeFile(const QString& file, int x, int y, int, int) override {
        sized << QStringLiteral("%1 %2 %3").arg(QFileInfo(file).fileName()).arg(x).arg(y);
        return true;
    }
};

} // namespace

// The Groups page marks a group selected from the console's group menu, its
// create button makes a group of the selection, and a right press on a group
// offers the Groups menu, whose commands act on that group.
TEST_F(PaletteFrameTest, TheGroupsPageFollowsGroupsChosenElsewhereAndOffersItsMenu) {
    groupNames(1) = QStringLiteral("Front");
    groupMembers(1) = QStringLiteral("1,");
    groupNames(2) = QStringLiteral("Back");
    groupMembers(2) = QStringLiteral("2,");
    Main::instance().setGroupMenuEntry(1, groupNames(1));
    Main::instance().setGroupMenuEntry(2, groupNames(2));
    w().cmdGroups_Click();
    ASSERT_NE(w().groupsPage()->button(1), nullptr);
    Main::instance().selectgroup_Click(1);
    EXPECT_EQ(w().groupsPage()->frameColour(1), 0x00FFFF) << "chosen in the console's menu";
    EXPECT_EQ(w().groupsPage()->frameColour(2), 0x808080);

    int created = 0;
    plot.creategroup_Click = [&] { ++created; };
    w().cmdColor_Click();
    w().cmdGroups_Click();
    pressOn(w().groupsPage()->button(0)->Image1);
    QCoreApplication::processEvents();
    EXPECT_EQ(created, 1);
    EXPECT_EQ(w().paletteCurrentlyActive, QStringLiteral("Groups"));

    const int opened = w().groupsMenu()->property("opened").toInt();
    pressOn(w().groupsPage()->button(2)->imgProperty, Qt::RightButton);
    EXPECT_EQ(w().groupsMenu()->property("opened").toInt(), opened + 1);
    EXPECT_EQ(w().pressedButtonIndex, 2);
    EXPECT_EQ(captionsOf(w().groupsMenu()),
              (QStringList{"Delete Group", "Rename Group", "Create Group From Selected Fixtures"}));
    dialogs().answer(platform::Answer(QStringLiteral("Rear")));
    trigger(w().groupsMenu(), "clkRenameGroup");
    EXPECT_EQ(groupNames(2), QStringLiteral("Rear"));
    EXPECT_EQ(w().groupsPage()->button(2)->imgProperty->text(), QStringLiteral("Rear"));
    w().grab().save(testsupport::screenshotFolder() + QStringLiteral("/palette-groups-menu.png"));
}

// A shape press starts the shape on the current playback: the size sliders
// full, an "@name" m-fx event for the selected fixtures, the wizard moved on
// (a picture always, a label only while the wizard runs). The create button
// opens the shape generator; a right press offers the Shapes menu.
TEST_F(PaletteFrameTest, AShapePressRecordsItsEventAndMovesTheWizardOn) {
    // The circle keeps a step shift of 7 in its trailing offset byte.
    QByteArray circleBytes(5 + 4 * 4, '\0');
    circleBytes[circleBytes.size() - 3] = 7;
    writeFile(QStringLiteral("Shapes/Circle.ZSH"), circleBytes);
    writeFile(QStringLiteral("Shapes/Empty.ZSH"), QByteArray());
    std::vector<playback::clsEvent> events;
    frame.sendEventToPlayback = [&events](int, const playback::clsEvent& e) { events.push_back(e); };
    frame.getChaserFlag = [](long) { return false; };
    ShapeCalls fx;
    testsupport::ScopedService<services::EffectGenerators> effects(fx);
    WizardShell shell;
    testsupport::ScopedService<services::AppShell> scoped(shell);
    selected = {1, 2};
    w().cmdMovements_Click();
    ASSERT_EQ(w().shapePage()->buttonCount(), 2);
    int circle = 1, empty = 2;
    if (w().shapePage()->button(1)->imgProperty->property("tag").toString() != QLatin1String("Circle"))
        std::swap(circle, empty);
    w().shapePanel()->sizeX->setValue(10);
    fx.sized.clear();
    fx.shifts.clear();
    pressOn(w().shapePage()->button(circle)->imgProperty, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(fx.calls, QStringList{QStringLiteral("Circle.ZSH 1")}) << "a modifier appends";
    EXPECT_EQ(fx.shifts, QStringList{QStringLiteral("7")}) << "the shape's step shift reaches the generator";
    EXPECT_EQ(fx.sized, QStringList{QStringLiteral("Circle.ZSH 255 255")})
        << "the new shape is rebuilt at full size, the previous one never";
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].eventName, QStringLiteral("@Circle"));
    EXPECT_EQ(events[0].eventType, QStringLiteral("m-fx"));
    EXPECT_EQ(events[0].eventStepNumber, 1);
    EXPECT_EQ(events[0].eventFixtureNumbers(), QStringLiteral("1,2,"));
    EXPECT_EQ(w().shapePanel()->sizeX->value(), 255);
    EXPECT_EQ(w().shapePanel()->lstPrecaluculatedShapes->text(), QStringLiteral("@Circle"));
    EXPECT_TRUE(shell.states.empty()) << "a label press moves only a running wizard";
    shell.active = true;
    pressOn(w().shapePage()->button(circle)->imgProperty);
    EXPECT_EQ(shell.states, std::vector<long>{8});
    shell.active = false;
    pressOn(w().shapePage()->button(circle)->Image1);
    EXPECT_EQ(shell.states, (std::vector<long>{8, 8})) << "a picture press moves it on always";

    // The offset spinner of a shape that cannot be read says why.
    dialogs().answer(platform::vbOK);
    pressOn(w().shapePage()->button(empty)->imgProperty);
    ASSERT_FALSE(dialogs().prompts().empty());
    EXPECT_EQ(dialogs().prompts().back().text,
              QStringLiteral("Error in LoadShape: ") + platform::describeError(platform::ErrInputPastEnd));

    pressOn(w().shapePage()->button(0)->Image1);
    EXPECT_EQ(shell.shown, QStringList{win::shapeGenerator});
    pressOn(w().shapePage()->button(circle)->imgProperty, Qt::RightButton);
    EXPECT_EQ(w().shapesMenu()->property("opened").toInt(), 1);
    EXPECT_EQ(QFileInfo(w().pressedPresetFile).fileName(), QStringLiteral("Circle.ZSH"));
    EXPECT_EQ(captionsOf(w().shapesMenu()), QStringList{"Delete Shape Shortcut"});
}

// A right press on the page offers the show's groups (not on Misc4); a left
// one low on the window the fixture list, whose entries select one fixture.
TEST_F(PaletteFrameTest, APressOnThePageOffersGroupsOrTheFixtureList) {
    std::vector<QMenu*> popped;
    const auto keep = Main::popupMenu;
    Main::popupMenu = [&](QMenu* m) { popped.push_back(m); };
    struct Lists : services::AbsentProgrammer {
        std::vector<long> picked;
        void listselect(bool, long f) override { picked.push_back(f); }
    } lists;
    testsupport::ScopedService<services::Programmer> scoped(lists);
    w().cmdColor_Click();
    w().pageMouseDown(2, 100, 100);
    EXPECT_EQ(popped, std::vector<QMenu*>{Main::instance().groupselect});
    w().cmdMisc4_Click();
    w().pageMouseDown(2, 100, 100);
    EXPECT_EQ(popped.size(), 1u) << "Misc4 offers no groups";
    w().cmdColor_Click();
    const int opened = w().fixtureListMenu()->property("opened").toInt();
    w().pageMouseDown(1, 100, 100);
    EXPECT_EQ(w().fixtureListMenu()->property("opened").toInt(), opened) << "high on the window";
    w().pageMouseDown(1, 100, platform::pixelsToTwips(w().height()) * 0.9 - 950);
    EXPECT_EQ(w().fixtureListMenu()->property("opened").toInt(), opened + 1);
    EXPECT_EQ(captionsOf(w().fixtureListMenu()), (QStringList{"Fixture List", "Fixture 1", "Fixture 2"}));
    trigger(w().fixtureListMenu(), "clkFixture2");
    trigger(w().fixtureListMenu(), "clkFixture0");
    EXPECT_EQ(lists.picked, (std::vector<long>{1, -1}));
    Main::popupMenu = keep;
}

// The create button takes the wing's highlight off the fixtures first; the
// sequence wizard's fade sets the shapes' speed while the shape page shows.
TEST_F(PaletteFrameTest, AddPresetReleasesTheHighlightAndTheWizardSetsTheShapeSpeed) {
    std::vector<long> released;
    plot.releaseAllHighlight = [&](long except) { released.push_back(except); };
    w().clkAddPreset();
    EXPECT_EQ(released, std::vector<long>{0});
    frmAddPreset::unload();

    shell::frmSequenceWizard& wizard = shell::frmSequenceWizard::instance();
    w().cmdColor_Click();
    wizard.HSlider1->setValue(1000);
    wizard.HSlider1_Scroll();
    EXPECT_EQ(w().sldrSpeed->value(), 50) << "left alone off the shape page";
    w().cmdMovements_Click();
    wizard.HSlider1_Scroll();
    EXPECT_EQ(w().sldrSpeed->value(), 80) << "|1000 / 5000 x 100 - 100|";
}

// The right-hand run of wheels ends where the page's vertical bar begins and
// the middle three are centred on what the bar leaves.
TEST_F(PaletteFrameTest, TheWheelRowLeavesTheVerticalBarItsStrip) {
    constexpr int ww = EncoderWheelRow::wheelWidth;
    const struct { int row, bar; } cases[] = {{950, 17}, {632, 17}, {632, 0}, {1200, 25}};
    for (const auto& c : cases) {
        const auto left = EncoderWheelRow::wheelLefts(c.row, ww, c.bar);
        EXPECT_EQ(left[7] + ww, c.row - c.bar) << c.row;
        for (int i = 4; i < 7; ++i)
            EXPECT_EQ(left[std::size_t(i)] + ww, left[std::size_t(i + 1)]) << c.row;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(left[std::size_t(i)], i * ww) << c.row;
        EXPECT_EQ(left[9], (c.row - c.bar) / 2 - ww / 2) << c.row;
        EXPECT_EQ(left[8] + ww, left[9]);
        EXPECT_EQ(left[10], left[9] + ww);
    }
    // On the window: the bar, shown for a page that reaches below it, lies
    // beside wheel 7 and not over it, at both screen sizes' window widths.
    for (const QSize size : {QSize(950, 477), QSize(633, 337)}) {
        w().resize(size);
        w().cmdColor_Click();
        QWidget* seven = w().wheelRow()->wheel[7];
        const QRect wheel(seven->mapTo(&w(), QPoint(0, 0)), seven->size());
        const QRect bar = w().VScroll1->geometry();
        EXPECT_LE(wheel.right(), bar.left() - 1) << size.width();
        EXPECT_GE(wheel.left(), 0);
    }
}
