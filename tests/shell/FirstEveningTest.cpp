// The operator's first evening on a new data folder, through the program's
// own windows: the first start, the palette pages of a new show.
#include "buttons/ButtonScreenModel.h"
#include "buttons/frmSequenceShortcuts.h"
#include "buttons/sequenceProperties.h"
#include "core/DataFolder.h"
#include "core/Dialog.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "fixtures/ClsFixture.h"
#include "fixtures/Light_Editor.h"
#include "palettes/PaletteFaderPage.h"
#include "palettes/frmPalettes.h"
#include "patch/NewWhat.h"
#include "patch/fixture.h"
#include "playback/engine/frmKeyPad.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/OutputSink.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"
#include "programmer/Wheel.h"
#include "shell/InstallSeams.h"
#include "shell/frmTop.h"
#include "support/MenuEntry.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <array>
#include <gtest/gtest.h>

namespace {

// The last frame of each universe the master tick sent.
class LastFrames : public OutputSink {
  public:
    explicit LastFrames(int universe) : universe_(universe) {}
    int universeNumber() const override { return universe_; }
    void sendDmxData(const uint8_t* levels512) override {
        std::copy(levels512, levels512 + 512, last.begin());
    }
    std::array<uint8_t, 512> last{};

  private:
    int universe_;
};

QAction* entry(QMenu* menu, const QString& caption) {
    return testsupport::menuEntry(menu, caption);
}

class FirstEveningTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ZLC1::resetToEmpty();
        ZLC1::initialiseForStartup();
        ZLC1::showFileName.clear();
        ZLC1::showName.clear();
        ASSERT_TRUE(datafolder::prepare(folder()));
        installAllSeams();
        shell::openConsoleWindows();
        fixture::instance().layoutIcons(1);
        Main::popupMenu = [this](QMenu* m) { popped.push_back(m); };
        Main::programEnded = false;
        Main::endProgram = [](int) {};
        Main::releaseInstanceLock();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &frmPlayBackManager::instance()) w->hide();
        Main::endProgram = nullptr;
        Main::releaseInstanceLock();
        fixture::instance().Simulation_timer.setEnabled(false);
        frmPlayBackManager::instance().HiResTimer1.setEnabled(false);
        ProgramFolderTest::TearDown();
    }
    void startUp() {
        Main::instance().Form_Load();
        fixture::instance().Simulation_timer.setEnabled(false);
        frmPlayBackManager::instance().HiResTimer1.setEnabled(false);
    }
    static void click(QPushButton* b) {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Every tab of the palette window pressed in turn; any prompt fails the test.
    void pressEveryPaletteTab() {
        palettes::frmPalettes& palette = palettes::frmPalettes::instance();
        for (const char* name : palettes::frmPalettes::tabNames()) {
            SCOPED_TRACE(name);
            QPushButton* tab = palette.tab(QLatin1String(name));
            if (!tab || !tab->isVisible()) continue;
            click(tab);
        }
    }
    std::vector<QMenu*> popped;
    static void shot(QWidget& w, const char* name) {
        w.grab().save(testsupport::screenshotFolder() + QLatin1Char('/') + QLatin1String(name));
    }
};

} // namespace

// The first start on an empty data folder: a new empty show, no dialog, the
// starter library in the profile editor's library, and the palette pages of
// the new show there when their tabs are pressed.
TEST_F(FirstEveningTest, TheFirstStartOpensANewEmptyShowWithoutAWord) {
    startUp();
    EXPECT_TRUE(dialogs().prompts().empty()) << dialogs().texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(ZLC1::showName, QStringLiteral("newConfiguration"));
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("Fixtures/Generic/RGBW Par.FIX"))).isFile());
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("Palettes/newConfiguration/Color"))).isDir());
    frmTop::instance().cmdProgramingMode_Click();
    pressEveryPaletteTab();
    shot(frmPlayBackManager::instance(), "first_start.png");
}

// A new show named in the top bar's New, and the same show saved under
// another name: the palette pages are there, no tab asks to regenerate.
TEST_F(FirstEveningTest, ANewShowAndOneSavedUnderANewNameHaveTheirPaletteFolders) {
    startUp();
    frmTop& bar = frmTop::instance();
    bar.cmdProgramingMode_Click();
    click(bar.cmdTop[2]);
    DialogConfirm& confirm = DialogConfirm::instance();
    ASSERT_TRUE(confirm.isVisible());
    dialogs().answer(file(QStringLiteral("Configurations/Evening.ZCF")));
    click(confirm.OkButton);
    ASSERT_EQ(ZLC1::showName, QStringLiteral("Evening"));
    pressEveryPaletteTab();

    dialogs().answer(platform::vbOK).answer(file(QStringLiteral("Configurations/Late.ZCF")));
    click(bar.cmdTop[4]);
    ASSERT_EQ(ZLC1::showName, QStringLiteral("Late"));
    pressEveryPaletteTab();
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("Palettes/Late/Gobo"))).isDir());
}

namespace {

// Channel c (1-based) of a universe as the output carried it.
int level(const LastFrames& u, int c) {
    return u.last[size_t(c - 1)];
}

} // namespace

// The whole first evening, as the read-me walks it: an RGBW par from the
// starter library patched six times in each of two universes, the pars on
// the stage plot and made a group, a look from the Color and Faders pages,
// three cues recorded with their fade times from the console panel, saved as
// a button, played in Playback Mode with its fades and stepped with GO, the
// grand master and the blackout, save, quit and a second start that brings
// the show, the button and its page back.
TEST_F(FirstEveningTest, TheWholeEveningFromAnEmptyFolderToAButtonPlayedAgainAfterARestart) {
    LastFrames u1(1), u2(2);
    frmPlayBackManager& frame = frmPlayBackManager::instance();
    frame.addSink(&u1);
    frame.addSink(&u2);
    // The frame goes out as it does with Art-Net switched on; the sinks take
    // the place of the network here.
    struct Unsink {
        LastFrames *a, *b;
        bool artNet = Main::artNetEnabled;
        ~Unsink() {
            frmPlayBackManager::instance().removeSink(a);
            frmPlayBackManager::instance().removeSink(b);
            Main::artNetEnabled = artNet;
        }
    } unsink{&u1, &u2};
    Main::artNetEnabled = true;
    auto ticks = [&frame](int n) {
        for (int i = 0; i < n; ++i)
            frame.runMasterTick();
    };
    // Fixture f's first channel in its universe: six 6-channel pars each.
    auto dimmerOf = [&](int f) { return f <= 6 ? level(u1, 1 + (f - 1) * 6) : level(u2, 1 + (f - 7) * 6); };
    // Ticks until fixture 1's dimmer reaches target (at most 20 s of ticks);
    // true when a level between the start and the target was on the way.
    auto fadesTo = [&](int target) {
        const int from = dimmerOf(1);
        bool between = false;
        for (int t = 0; t < 800 && dimmerOf(1) != target; ++t) {
            ticks(1);
            const int v = dimmerOf(1);
            between = between || (v != target && v != from);
        }
        return between && dimmerOf(1) == target;
    };
    auto redOf = [&](int f) { return f <= 6 ? level(u1, 2 + (f - 1) * 6) : level(u2, 2 + (f - 7) * 6); };
    // The stage plot's swatch of fixture f against the colour its frame carries.
    auto swatchOf = [](int f) {
        const ClsFixture& lc = ZLC1::lightClasses(ZLC1::fixtureLightClass(f));
        return std::as_const(ZLC1::channelDisplayColor)(ZLC1::fixtureStartChannel(f) + lc.redChannel);
    };
    auto wireColourOf = [&](int f) {
        const ClsFixture& lc = ZLC1::lightClasses(ZLC1::fixtureLightClass(f));
        const LastFrames& u = f <= 6 ? u1 : u2;
        const int first = f <= 6 ? 1 + (f - 1) * 6 : 1 + (f - 7) * 6;
        return level(u, first + lc.redChannel - 1) + 256 * level(u, first + lc.greenChannel - 1) +
               65536 * level(u, first + lc.blueChannel - 1);
    };

    startUp();
    ASSERT_TRUE(dialogs().prompts().empty());
    frmTop& bar = frmTop::instance();
    Main& console = Main::instance();
    bar.cmdProgramingMode_Click();

    // ---- a starter profile patched six times in each of two universes ----
    const QString par = file(QStringLiteral("Fixtures/Generic/RGBW Par.FIX"));
    NewWhat& patch = NewWhat::instance();
    for (int universe = 1; universe <= 2; ++universe) {
        SCOPED_TRACE(universe);
        click(bar.cmdTop[5]);
        ASSERT_FALSE(popped.empty());
        ASSERT_EQ(popped.back(), bar.clkPatchMenu);
        entry(bar.clkPatchMenu, QStringLiteral("Load / Patch New Fixture"))->trigger();
        Light_Editor& editor = Light_Editor::instance();
        ASSERT_TRUE(editor.isVisible());
        dialogs().answer(par);
        editor.clkLoadNewFixture->trigger();
        ASSERT_TRUE(patch.isVisible());
        if (universe == 2) {
            click(patch.cmdAddUniverse);
            patch.cmgUniverseComboListBox->setCurrentIndex(1);
            patch.cmgUniverseComboListBox_Click();
        }
        patch.Text1[0]->setText(QStringLiteral("1"));
        patch.Text1[1]->setText(QStringLiteral("6"));
        // The second time the profile is in the show: Yes patches more of it.
        if (universe == 2) dialogs().answer(platform::vbYes);
        dialogs().answer(platform::vbOK); // "6 RGBW Par(s) loaded"
        click(patch.newOKbutton);
        editor.hide();
    }
    ASSERT_EQ(ZLC1::numberOfFixtures, 12);
    EXPECT_EQ(ZLC1::fixtureStartChannel(7), 513);

    // ---- the pars selected on the stage plot and made a group ----
    fixture& plot = fixture::instance();
    plot.parseCommand(QStringLiteral("1 thru 12"));
    dialogs().answer(QStringLiteral("Pars"));
    QAction* create = nullptr;
    for (QAction* a : plot.findChildren<QAction*>())
        if (a->text() == QLatin1String("Create New Group")) create = a;
    ASSERT_NE(create, nullptr);
    create->trigger();
    long pars = 0;
    for (long g = 1; g <= ZLC1::groupNames.ubound() && !pars; ++g)
        if (ZLC1::groupNames(g) == QLatin1String("Pars")) pars = g;
    ASSERT_GT(pars, 0);
    EXPECT_EQ(ZLC1::groupMembers(pars).split(QLatin1Char(','), Qt::SkipEmptyParts).size(), 12);
    shot(frame, "evening_patched.png");

    // ---- a look: red from the Color page's picture, the dimmer from the Faders page ----
    palettes::frmPalettes& palette = palettes::frmPalettes::instance();
    click(palette.tab(QStringLiteral("cmdColor")));
    auto* picture = palette.findChild<QLabel*>(QStringLiteral("pctColorPalette"));
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->isVisible());
    QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, QPoint(1, picture->height() / 2));
    click(palette.tab(QStringLiteral("cmdUser")));
    palettes::PaletteFaderPage* faders = palette.faderPage();
    ASSERT_NE(faders, nullptr);
    auto faderNamed = [faders](const char* name) -> programmer::Wheel* {
        for (int n = 1; n <= faders->faderCount(); ++n)
            if (faders->fader(n)->channelName == QLatin1String(name)) return faders->fader(n);
        return nullptr;
    };
    // The fader's knob grabbed and pulled to the level's height.
    auto drag = [](programmer::Wheel* f, int to) {
        const auto heightOf = [](long v) { return double(255 - v) / 255 * 1300; };
        const double x = 285, y = f->knobTop() + 100;
        f->stripMouseDown(1, x, y);
        f->stripMouseMove(true, x, y + heightOf(to) - heightOf(f->myValue()));
        f->stripMouseUp();
    };
    programmer::Wheel* dimmer = faderNamed("dimmer");
    ASSERT_NE(dimmer, nullptr);
    drag(dimmer, 255);
    ticks(1);
    EXPECT_EQ(dimmerOf(1), 255);
    EXPECT_EQ(dimmerOf(12), 255);
    const int red = redOf(1);
    EXPECT_GT(red, 100);
    EXPECT_EQ(redOf(12), red);
    shot(frame, "evening_look.png");

    // ---- three cues recorded with their fade times from the console panel ----
    auto viaKeypad = [&](int box, const char* value) {
        QTest::mouseClick(console.txtfadeTime[size_t(box)], Qt::LeftButton);
        frmKeyPad& pad = frmKeyPad::instance();
        ASSERT_TRUE(pad.isVisible());
        pad.txtValue->setText(QLatin1String(value));
        click(pad.cmdEnter);
    };
    viaKeypad(0, "2"); // cue 1 fades in over 2 s
    click(console.cmdRecordAndAddScene);
    drag(dimmer, 128);
    viaKeypad(0, "1");
    click(console.cmdRecordAndAddScene);
    drag(dimmer, 0);
    viaKeypad(0, "1");
    click(console.cmdRecordAndAddScene);
    frmPlayBackControl* one = frame.findPlayback(1);
    ASSERT_NE(one, nullptr);
    ASSERT_EQ(one->maxSteps, 3);
    EXPECT_FLOAT_EQ(one->fadeUpTimes(1), 2.0f);
    EXPECT_FLOAT_EQ(one->fadeUpTimes(2), 1.0f);
    shot(frame, "evening_recorded.png");

    // ---- Save Sequence As Button ----
    click(console.cmdSaveChanges);
    sequenceProperties& properties = sequenceProperties::instance();
    ASSERT_TRUE(properties.isVisible());
    properties.txtButtonName->setText(QStringLiteral("Evening Look"));
    QTest::mouseClick(properties.optPlayStart[2], Qt::LeftButton); // "Manual Start": GO steps it
    // The button fades its sequence in over 2 s.
    if (!properties.fadeInCheck->isChecked()) QTest::mouseClick(properties.fadeInCheck, Qt::LeftButton);
    properties.txtFadeInTimeValue->selectAll();
    QTest::keyClicks(properties.txtFadeInTimeValue, QStringLiteral("2"));
    shot(properties, "evening_save_as_button.png");
    dialogs().answer(QStringLiteral("Songs")); // the new show's first page
    click(properties.saveButton);
    EXPECT_TRUE(dialogs().texts().contains(QStringLiteral("Please Enter Name for New Page")));
    buttons::ButtonScreenModel& screen = frmSequenceShortcuts::instance().model();
    const int button = screen.returnButtonIndex(QStringLiteral("Evening Look"));
    ASSERT_GT(button, 0) << dialogs().texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(
        QFileInfo(file(QStringLiteral("Sequences/newConfiguration/Songs/Evening Look.ZSQ"))).isFile());

    // ---- Playback Mode: the button pressed plays the sequence with its fades ----
    // CLEAR ALL first (its first press takes back the live changes), so the
    // button's sequence fades in from dark.
    for (int press = 0; press < 2 && one->maxSteps > 0; ++press)
        click(console.cmdCreateNew[2]);
    ticks(2);
    EXPECT_EQ(dimmerOf(1), 0);
    click(bar.cmdPlaybackMode);
    frmSequenceShortcuts& buttonScreen = frmSequenceShortcuts::instance();
    ASSERT_TRUE(buttonScreen.isVisible());
    QLabel* face = buttonScreen.cmdSequence[size_t(button)];
    ASSERT_NE(face, nullptr);
    ASSERT_TRUE(face->isVisible());
    QTest::mouseClick(face, Qt::LeftButton, Qt::NoModifier, QPoint(face->width() / 2, face->height() / 4));
    int playing = 0;
    frame::routes().returnIfFilenameIsLoaded(QStringLiteral("newConfiguration\\Songs\\Evening Look.ZSQ"),
                                             playing);
    ASSERT_GT(playing, 0) << "the button's sequence is not loaded";
    // The first cue fades in: part way up on the way, full at its end.
    EXPECT_TRUE(fadesTo(255)) << "no fade";
    ticks(5);
    shot(frame, "evening_button_playing.png");
    EXPECT_EQ(dimmerOf(1), 255);
    EXPECT_EQ(dimmerOf(12), 255);
    EXPECT_EQ(redOf(7), red);
    EXPECT_EQ(swatchOf(7), wireColourOf(7)) << "the swatch of a par the button lit";

    // ---- GO steps it: cue 2 at half over its 1 s fade ----
    frmPlayBackControl* running = frame.findPlayback(playing);
    ASSERT_NE(running, nullptr);
    running->cmdGo->click();
    ticks(4);
    shot(frame, "evening_go_fading.png");
    EXPECT_TRUE(fadesTo(128)) << "no fade";
    ticks(5);
    EXPECT_EQ(dimmerOf(1), 128);
    EXPECT_EQ(dimmerOf(12), 128);

    // ---- the grand master to 50 % and back ----
    QSlider* master = buttonScreen.sldrGrandMaster;
    auto moveMaster = [master](int v) {
        master->setSliderDown(true);
        master->setSliderPosition(v);
        master->setSliderDown(false);
    };
    moveMaster(50);
    ticks(2);
    EXPECT_EQ(dimmerOf(1), 64);
    EXPECT_EQ(dimmerOf(12), 64);
    shot(frame, "evening_grand_master_half.png");
    moveMaster(100);
    ticks(2);
    EXPECT_EQ(dimmerOf(1), 128);

    // ---- blackout and back ----
    click(bar.cmdBlackOut);
    ticks(2);
    EXPECT_EQ(bar.cmdBlackOut->text(), QStringLiteral("BLACKOUT"));
    for (int f = 1; f <= 12; ++f) {
        EXPECT_EQ(dimmerOf(f), 0) << f;
        EXPECT_EQ(redOf(f), 0) << f;
    }
    shot(frame, "evening_blackout.png");
    click(bar.cmdBlackOut);
    ticks(2);
    EXPECT_EQ(dimmerOf(1), 128);
    EXPECT_EQ(redOf(12), red);

    running->cmdGo->click();
    EXPECT_TRUE(fadesTo(0)) << "cue 3";
    EXPECT_EQ(dimmerOf(1), 0) << "cue 3";

    // ---- save under the show's name, quit ----
    dialogs().answer(platform::vbOK).answer(file(QStringLiteral("Configurations/Evening.ZCF")));
    click(bar.cmdTop[4]);
    ASSERT_EQ(ZLC1::showName, QStringLiteral("Evening"));
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("Sequences/Evening/Songs/Evening Look.ZSQ"))).isFile());
    bool ended = false;
    Main::endProgram = [&ended](int) { ended = true; };
    allowUnexpectedPrompts = true; // what the quit asks about running sequences is its own business
    dialogs().answer(platform::vbYes);
    click(bar.cmdTop[0]);
    allowUnexpectedPrompts = false;
    EXPECT_TRUE(ended);

    // ---- start again, as a new process would ----
    Main::endProgram = [](int) {};
    Main::releaseInstanceLock();
    frame.reDimAllPlaybackControls();
    ZLC1::resetToEmpty();
    ZLC1::initialiseForStartup();
    ZLC1::showFileName.clear();
    ZLC1::showName.clear();
    const int promptsBefore = int(dialogs().prompts().size());
    startUp();
    EXPECT_EQ(int(dialogs().prompts().size()), promptsBefore) << "the second start asked something";
    EXPECT_EQ(ZLC1::showName, QStringLiteral("Evening"));
    EXPECT_EQ(ZLC1::numberOfFixtures, 12);
    bar.cmdPlaybackMode_Click();
    buttons::ButtonScreenModel& again = frmSequenceShortcuts::instance().model();
    EXPECT_EQ(again.currentPage, QStringLiteral("Songs"));
    const int restored = again.returnButtonIndex(QStringLiteral("Evening Look"));
    ASSERT_GT(restored, 0);
    QLabel* face2 = frmSequenceShortcuts::instance().cmdSequence[size_t(restored)];
    ASSERT_TRUE(face2->isVisible());
    QTest::mouseClick(face2, Qt::LeftButton, Qt::NoModifier, QPoint(face2->width() / 2, face2->height() / 4));
    EXPECT_TRUE(fadesTo(255)) << "no fade after the restart";
    ticks(5);
    EXPECT_EQ(dimmerOf(1), 255);
    EXPECT_EQ(dimmerOf(12), 255);
    EXPECT_EQ(redOf(12), red);
    EXPECT_EQ(swatchOf(12), wireColourOf(12)) << "the swatch after the restart";
    shot(frame, "evening_after_restart.png");
}
