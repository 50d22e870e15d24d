// The palette window as the running program reaches it: registered through
// installAllSeams(), opened by its window name, driven with clicks and its
// menu commands.
#include "core/services/PaletteWindow.h"
#include "PresetShow.h"
#include "core/Main.h"
#include "core/WindowNames.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonScreen.h"
#include "core/services/EffectGenerators.h"
#include "effects/RgbProfileFile.h"
#include "effects/frmRGBEditor.h"
#include "palettes/EncoderWheelRow.h"
#include "palettes/PaletteFaderPage.h"
#include "palettes/PaletteFolders.h"
#include "palettes/PaletteGroupPages.h"
#include "palettes/PresetPage.h"
#include "palettes/frmAddPreset.h"
#include "palettes/frmPalettes.h"
#include "platform/Twips.h"
#include "platform/VideoSource.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "shell/frmTop.h"
#include "showcontrol/media/MediaService.h"
#include "support/ScopedService.h"
#include "support/TickMarks.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

using namespace palettes;
using namespace ZLC1;

namespace {

// The profile gives each fixture two channels: colour first, with Red at 10 to 20 and Blue at 30
// to 40, then gobo, with Star at 50 to 60. Patched at 1 and 3, fixture 1 has its colour on DMX
// channel 1 and fixture 2 has its colour on channel 3. The value checks in the tests read those
// two channels.
class PaletteWindowTest : public presettest::PresetShow {
  protected:
    // Runs once for the suite, before the first SetUp, because SetUp already reaches the window
    // through services::appShell().
    static void SetUpTestSuite() { installAllSeams(); }
    // The order matters. The show must be patched and the palette folders must exist before the
    // window opens, since building the Color page asks a question when its folder is missing.
    void SetUp() override {
        PresetShow::SetUp();
        ClsFixture& p = profile(1, {QStringLiteral("color"), QStringLiteral("gobo")});
        range(p, 1, 1, QStringLiteral("Red"), 10, 20);
        range(p, 1, 2, QStringLiteral("Blue"), 30, 40);
        range(p, 2, 1, QStringLiteral("Star"), 50, 60);
        patch(1, 1);
        patch(1, 3);
        palettes::makeFolders();
        services::appShell().showWindow(win::palettes);
        // The frame it lives in is shown by the console's start-up.
        w().window()->show();
        // A fixed size keeps the layout the same from test to test. The Color page is built after
        // it, so its buttons are placed for this width and not for the one a former test left
        // behind.
        w().resize(640, 420);
        w().cmdColor_Click();
    }
    // The window is a single instance that outlives each test, so a button still being moved is
    // dropped here. The create dialog is unloaded too, because tests take frmAddPreset::exists()
    // as proof that their own click opened it.
    void TearDown() override {
        w().movingButtonIndex = 0;
        frmAddPreset::unload();
        PresetShow::TearDown();
    }
    static frmPalettes& w() { return frmPalettes::instance(); }
    // Writes a preset under the file name given, with entries for fixtures 1 and 2 whatever the
    // fixtures argument says. A test can therefore let the stored list or the stored name disagree
    // with the entries or the file name. The representation is a decimal colour such as 255, a
    // picture file such as star.bmp, or plain text for the button.
    void colourPreset(const QString& file, const QString& name, const QString& fixtures,
                      const QString& representation, const QString& range = QStringLiteral("Red")) {
        palettes::usf::Preset p;
        p.entries = {entry(1, QStringLiteral("color"), range), entry(2, QStringLiteral("color"), range)};
        p.name = name;
        p.fixtureList = fixtures;
        p.representation = representation;
        writeFile(QStringLiteral("Palettes/Club/Color/") + file, palettes::usf::encode(p));
    }
    // Button i of the page by the preset name it carries; nullptr when none.
    PresetButtonWidget* button(const QString& name) {
        // Button 0 is the create button and is included in presetButtonCount(), so presets start
        // at 1. A page with two presets counts 3.
        for (int i = 1; i < w().presetButtonCount(); ++i)
            if (w().presetButton(i)->data.name == name) return w().presetButton(i);
        return nullptr;
    }
    // Names of the buttons that are not hidden, in page order. isHidden() looks at the button's
    // own state only, so the answer does not depend on whether the window around it is on the
    // screen.
    QStringList shown() {
        QStringList out;
        for (int i = 1; i < w().presetButtonCount(); ++i)
            if (!w().presetButton(i)->isHidden()) out << w().presetButton(i)->data.name;
        return out;
    }
    static void shot(const char* name) {
        // Pending layout and paint events run first, so the picture shows the state the test has
        // just set. The ASSERT below leaves only this helper, and the calling test goes on after a
        // failed save.
        QCoreApplication::processEvents();
        ASSERT_TRUE(
            w().grab().save(testsupport::screenshotFolder() + QLatin1Char('/') + QString::fromLatin1(name)));
    }
    // Counts the tabs drawn in the active colour, each comparison adding 0 or 1. A result of 1
    // shows both that the new tab was marked and that the former one was cleared.
    static int activeTabs() {
        int n = 0;
        for (const char* t : frmPalettes::tabNames())
            n += frmPalettes::themeColor(w().tab(QLatin1String(t))) == 255;
        return n;
    }
};

TEST_F(PaletteWindowTest, OpensByItsNameAndEveryTabMarksOnlyItsOwnPage) {
    // Compares addresses, so the registered service must be the window's own object and not an
    // equal stand-alone one.
    EXPECT_EQ(&services::paletteWindow(), &frmPalettes::service());
    EXPECT_EQ(services::appShell().windowByName(win::palettes), &w());
    EXPECT_TRUE(w().isVisible());
    // Docked right under the top bar; the console docks under it in turn.
    w().dock();
    const QRect bar = services::appShell().topBarTwips();
    const QRect place = services::appShell().paletteWindowTwips();
    // Positions are in twips, and 15 twips make one pixel at 96 dpi, so the tolerance allows a
    // rounding of one pixel.
    EXPECT_NEAR(place.y(), bar.y() + bar.height(), 15);
    EXPECT_EQ(place.x(), 0);
    EXPECT_EQ(services::paletteWindow().getpaletteCurrentlyActive(), QStringLiteral("Color"));
    // Tab names and page names are separate keys: cmdMovements leads to "m-fx" and cmdUser to
    // "Faders". cmdColor stands last because the window already shows Color, so the first click
    // has to change something and the last one has to come back.
    const std::pair<const char*, const char*> pages[] = {
        {"cmdGobo", "Gobo"},         {"cmdShutter", "Shutter"},   {"cmdBeam", "Beam"},
        {"cmdFunction", "Function"}, {"cmdRotation", "Rotation"}, {"cmdSpeed", "Speed"},
        {"cmdPosition", "Position"}, {"cmdGroups", "Groups"},     {"cmdMovements", "m-fx"},
        {"cmdRGB", "rgb-fx"},        {"cmdUser", "Faders"},       {"cmdMisc1", "Joystick Shape"},
        {"cmdMisc3", "Misc3"},       {"cmdMisc4", "Misc4"},       {"cmdColor", "Color"},
    };
    for (const auto& [tabName, page] : pages) {
        QTest::mouseClick(w().tab(QLatin1String(tabName)), Qt::LeftButton);
        EXPECT_EQ(activeTabs(), 1) << tabName;
        EXPECT_EQ(w().activeTab(), w().tab(QLatin1String(tabName)));
        EXPECT_EQ(w().paletteCurrentlyActive, QLatin1String(page));
    }
    // The pages built elsewhere are shown in their own slots.
    w().cmdUser_Click();
    // Checks the widget shown as well as the page name, since a page with its own slot could be
    // named active while another one is still in view.
    EXPECT_EQ(w().currentPage(), w().pageSlot(QStringLiteral("Faders")));
    EXPECT_TRUE(services::paletteWindow().userPageShown());
}

TEST_F(PaletteWindowTest, TheColorPageListsOnlyPresetsThatFitTheSelection) {
    // The bitmap painted below replaces this empty file. QImage::save() creates no folders, so
    // Images has to exist before it is called.
    writeFile(QStringLiteral("Images/star.bmp"), QByteArray());
    {
        QImage star(40, 40, QImage::Format_RGB32);
        star.fill(Qt::darkBlue);
        QPainter p(&star);
        p.setBrush(Qt::yellow);
        p.drawEllipse(8, 8, 24, 24);
        // Painting has to be finished before the image is saved, and the painter's destructor
        // would run only after the save.
        p.end();
        star.save(file(QStringLiteral("Images/star.bmp")), "BMP");
    }
    colourPreset(QStringLiteral("Red.USF"), QStringLiteral("Red"), QStringLiteral("1,2,"),
                 QStringLiteral("255"));
    colourPreset(QStringLiteral("Blue.USF"), QStringLiteral("Blue"), QStringLiteral("1,2,"),
                 QStringLiteral("16711680"), QStringLiteral("Blue"));
    colourPreset(QStringLiteral("Warm.USF"), QStringLiteral("Warm"), QStringLiteral("1,2,"),
                 QStringLiteral("Warm"));
    colourPreset(QStringLiteral("Star.USF"), QStringLiteral("Star"), QStringLiteral("1,2,"),
                 QStringLiteral("star.bmp"));
    // Its entries name fixture 1 as well, but its list holds only fixture 2. With fixture 1
    // selected it must stay away, which shows that the list decides here and not the entries.
    colourPreset(QStringLiteral("Other.USF"), QStringLiteral("Other"), QStringLiteral("2,"),
                 QStringLiteral("65280"));
    w().cmdColor_Click();
    // With no fixture selected no preset is offered, although five files lie in the folder.
    EXPECT_TRUE(shown().isEmpty());
    selected = {1};
    w().refreshButtons();
    // The expected order is alphabetical and differs from the order in which the files were
    // written, Red first. Other is absent because of its list.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Blue"), QStringLiteral("Red"), QStringLiteral("Star"),
                                    QStringLiteral("Warm")}));
    EXPECT_TRUE(button(QStringLiteral("Star"))->showsPicture());
    EXPECT_EQ(button(QStringLiteral("Red"))->face.colourValue, 255);
    shot("palette-color-page.png");
}

// The page scrolls with the window's own bars by moving its preset buttons:
// the vertical bar shows while the controls with the scroller's margin reach
// below the window, the horizontal one stays; the tabs, the bottom row, the
// wheels and the colour picture keep their places, and a page switch puts
// the bar and the buttons back.
TEST_F(PaletteWindowTest, TheBarsMoveThePresetButtonsAndNotTheWindowsOtherControls) {
    // Forty presets are more than a window 420 pixels high can show, which brings up the vertical
    // bar.
    for (int i = 1; i <= 40; ++i)
        colourPreset(QStringLiteral("P%1.USF").arg(i), QStringLiteral("P%1").arg(i), QStringLiteral("1,"),
                     QStringLiteral("255"));
    selected = {1};
    w().cmdColor_Click();
    QScrollBar* v = w().VScroll1;
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->isVisibleTo(&w()));
    EXPECT_TRUE(w().HScroll1->isVisibleTo(&w()));
    EXPECT_EQ(v->x() + v->width(), w().width()) << "down the right edge";
    PresetButtonWidget* b = button(QStringLiteral("P30"));
    ASSERT_NE(b, nullptr);
    auto* picture = w().findChild<QLabel*>(QStringLiteral("pctColorPalette"));
    ASSERT_NE(picture, nullptr);
    QWidget* fixed[] = {w().tab(QStringLiteral("cmdColor")), w().Init, picture};
    std::vector<QPoint> fixedAt;
    // The places are noted before the bar moves, to be compared one by one afterwards.
    for (QWidget* c : fixed)
        fixedAt.push_back(c->pos());
    const QPoint at = b->pos();
    v->setValue(1500);
    // The bar counts in twips and the buttons are placed in pixels. At 15 twips a pixel, 1500
    // moves the button up by 100 pixels and leaves its x unchanged.
    EXPECT_EQ(b->pos(), at - QPoint(0, platform::twipsToPixels(1500)));
    for (size_t i = 0; i < fixedAt.size(); ++i)
        EXPECT_EQ(fixed[i]->pos(), fixedAt[i]) << fixed[i]->objectName().toStdString();
    shot("palette-color-page-scrolled.png");
    // Leaving the page while it is scrolled must reset the bar. Otherwise the Color page, built
    // again on return, would not have P30 back at its first place.
    w().cmdGobo_Click();
    EXPECT_EQ(v->value(), 0);
    w().cmdColor_Click();
    ASSERT_NE(button(QStringLiteral("P30")), nullptr);
    EXPECT_EQ(button(QStringLiteral("P30"))->pos(), at);
}

// The presets are measured where they stand in the window, below the tabs:
// with the bar at its end the last of a long page lies whole in the page
// area above the wheels, on a laptop screen's window and on a full HD one's.
TEST_F(PaletteWindowTest, TheBarReachesTheLastPresetOfALongPage) {
    // The file names are padded to two digits, P01 to P61, so that sorting by file name gives the
    // number order and P61 comes last. The preset names inside are not padded.
    for (int i = 1; i <= 61; ++i)
        colourPreset(QStringLiteral("P%1.USF").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("P%1").arg(i),
                     QStringLiteral("1,"), QStringLiteral("255"));
    selected = {1};
    for (const QSize size : {QSize(633, 400), QSize(950, 540)}) {
        w().resize(size);
        // The page is built again after the resize, so the rows and the range of the bar belong to
        // the new size.
        w().cmdColor_Click();
        PresetButtonWidget* last = button(QStringLiteral("P61"));
        ASSERT_NE(last, nullptr);
        QScrollBar* v = w().VScroll1;
        ASSERT_TRUE(v->isVisibleTo(&w()));
        v->setValue(v->maximum());
        QWidget* area = w().currentPage();
        QRect room(area->mapTo(&w(), QPoint(0, 0)), area->size());
        // Cuts the page area down to what can be seen: left of the vertical bar and above the
        // wheels. Without this a button behind the wheels would still count as reached.
        room &= QRect(0, 0, w().VScroll1->x(), w().wheelRow()->y());
        // The button's position is relative to its parent, so it is mapped to the window before it
        // is compared with the page area, which is in window coordinates too.
        const QRect at(last->mapTo(&w(), QPoint(0, 0)), last->size());
        EXPECT_TRUE(room.contains(at)) << size.width() << ": P61 at " << at.y() << ".." << at.bottom()
                                       << ", the page area " << room.y() << ".." << room.bottom();
        // The next size starts from an unscrolled page.
        v->setValue(0);
    }
}

TEST_F(PaletteWindowTest, AMissingColourFolderIsRegeneratedWithItsPresetsOnOk) {
    QDir(file(QStringLiteral("Palettes"))).removeRecursively();
    // Shown by another window's command: no question in the middle of it.
    services::paletteWindow().showColourPage();
    EXPECT_EQ(w().paletteCurrentlyActive, QStringLiteral("Color"));
    EXPECT_FALSE(QDir(palette(QStringLiteral("Color"))).exists());
    // Cancel leaves the folder missing, so the next click meets the same question again, this time
    // with OK queued.
    dialogs().answer(platform::vbCancel);
    w().cmdColor_Click();
    EXPECT_FALSE(QDir(palette(QStringLiteral("Color"))).exists());
    dialogs().answer(platform::vbOK);
    w().cmdColor_Click();
    EXPECT_TRUE(QFile::exists(palette(QStringLiteral("Color/Red.USF"))));
    EXPECT_TRUE(QDir(palette(QStringLiteral("Misc5"))).exists());
    EXPECT_EQ(w().paletteCurrentlyActive, QStringLiteral("Color"));
    // The profile's colour channel has two ranges, Red and Blue, and each gives one preset. The
    // create button makes the third.
    EXPECT_EQ(w().presetButtonCount(), 3) << "the create button and the two colour presets";
    // Another page only makes the folders again.
    QDir(file(QStringLiteral("Palettes"))).removeRecursively();
    dialogs().answer(platform::vbOK);
    w().cmdGobo_Click();
    EXPECT_TRUE(QDir(palette(QStringLiteral("Gobo"))).exists());
    // The profile does have a Star range on its gobo channel, so a missing Star.USF shows that
    // this page made folders without presets.
    EXPECT_FALSE(QFile::exists(palette(QStringLiteral("Gobo/Star.USF"))));
}

TEST_F(PaletteWindowTest, APressAppliesThePresetAndRecordsItsEvent) {
    colourPreset(QStringLiteral("Red.USF"), QStringLiteral("Red"), QStringLiteral("1,2,"),
                 QStringLiteral("255"));
    std::vector<playback::clsEvent> events;
    // The hook keeps a reference to the local vector, so it must be set before the press and not
    // be called once this test has returned.
    frame.sendEventToPlayback = [&events](int, const playback::clsEvent& e) { events.push_back(e); };
    selected = {1, 2};
    w().refreshButtons();
    ASSERT_NE(button(QStringLiteral("Red")), nullptr);
    QTest::mouseClick(button(QStringLiteral("Red")), Qt::LeftButton);
    // Red spans 10 to 20, and a plain press sets the start of the range. Channel 3 is the colour
    // channel of fixture 2, so both selected fixtures follow.
    EXPECT_EQ(dmxValues(1), 10);
    EXPECT_EQ(dmxValues(3), 10);
    // One press on two fixtures gives a single event, not one for each fixture.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].eventName, QStringLiteral("Red"));
    EXPECT_EQ(w().pressedPresetFile, palette(QStringLiteral("Color/Red.USF")));
    EXPECT_EQ(button(QStringLiteral("Red"))->frameColour, 0x808080) << "released";
}

// A pressed preset shows the level adjuster over its range on the selected
// fixtures; moving it applies the preset again at that level.
TEST_F(PaletteWindowTest, APressedPresetShowsItsLevelAdjuster) {
    colourPreset(QStringLiteral("Red.USF"), QStringLiteral("Red"), QStringLiteral("1,2,"),
                 QStringLiteral("255"));
    selected = {1, 2};
    w().refreshButtons();
    ASSERT_NE(button(QStringLiteral("Red")), nullptr);
    QTest::mouseClick(button(QStringLiteral("Red")), Qt::LeftButton);
    ASSERT_NE(w().udOffset, nullptr);
    EXPECT_TRUE(w().udOffset->isVisible());
    EXPECT_TRUE(w().vsldrAdjust->isVisible());
    // The limits come from the Red range of the profile, not from the full DMX span of 0 to 255.
    EXPECT_EQ(w().udOffset->minimum(), 10);
    EXPECT_EQ(w().udOffset->maximum(), 20);
    EXPECT_EQ(w().lblPropertyName->text(), QStringLiteral("Red"));
    // The step is an absolute DMX value inside the range, not a percentage. For 15 in 10 to 20 the
    // label shows (15 - 10) / (20 - 10), which is 50%.
    w().stepPresetOffset(15);
    EXPECT_EQ(dmxValues(1), 15);
    EXPECT_EQ(dmxValues(3), 15);
    EXPECT_EQ(w().lblPercentage->text(), QStringLiteral("50%"));
    EXPECT_EQ(w().udOffset->value(), 15);
    const QString png = testsupport::screenshotFolder() + QStringLiteral("/palette_level_adjuster.png");
    ASSERT_TRUE(w().grab().save(png));
}

TEST_F(PaletteWindowTest, ARightPressOpensThePresetMenuWithAnUndo) {
    colourPreset(QStringLiteral("Red.USF"), QStringLiteral("Red"), QStringLiteral("1,"),
                 QStringLiteral("255"));
    selected = {1};
    w().refreshButtons();
    // The menu belongs to the shared window and may have been opened before, so the test compares
    // with the count taken here. A property not yet set reads as 0.
    const int opened = w().presetMenu()->property("opened").toInt();
    QTest::mouseClick(button(QStringLiteral("Red")), Qt::RightButton);
    EXPECT_EQ(w().presetMenu()->property("opened").toInt(), opened + 1);
    EXPECT_TRUE(w().btnReleaseToInit->text().startsWith(QStringLiteral("UNDO:")));
    EXPECT_EQ(dmxValues(1), 0) << "a right press applies nothing";
}

TEST_F(PaletteWindowTest, AMovedButtonSnapsAndKeepsItsPlaceOnTheNextBuild) {
    colourPreset(QStringLiteral("Red.USF"), QStringLiteral("Red"), QStringLiteral("1,"),
                 QStringLiteral("255"));
    selected = {1};
    w().refreshButtons();
    // The right press chooses the button that the menu command after it acts on. The command then
    // starts the move, and dragPresetButton() carries the button along.
    QTest::mouseClick(button(QStringLiteral("Red")), Qt::RightButton);
    w().clkMovePresetPosition();
    w().dragPresetButton(1000, 1810);
    // The snap goes to the nearest step in either direction: 1000 goes up to 1008 and 1810 goes
    // down to 1800.
    EXPECT_EQ(
        std::make_pair(button(QStringLiteral("Red"))->leftTwips(), button(QStringLiteral("Red"))->topTwips()),
        std::make_pair(1008, 1800));
    // A press on the page puts the button down. Index 0 means that no button is being moved, which
    // works because 0 is the create button.
    w().pageMouseDown(1, 1000, 1810);
    EXPECT_EQ(w().movingButtonIndex, 0);
    // Going to another page and back builds the Color page anew, so the place has to come from
    // what was stored and not from the old widget.
    w().cmdGobo_Click();
    w().cmdColor_Click();
    EXPECT_EQ(
        std::make_pair(button(QStringLiteral("Red"))->leftTwips(), button(QStringLiteral("Red"))->topTwips()),
        std::make_pair(1008, 1800));
    // Cancel keeps the places; OK forgets them.
    dialogs().answer(platform::vbCancel).answer(platform::vbOK);
    // The answers are used in the order they were queued: this call gets Cancel and the settings
    // file stays, the second gets OK and the file goes.
    w().clkResetPresetPositions();
    EXPECT_TRUE(QFile::exists(palette(QStringLiteral("Color/presetPageSetting.ini"))));
    w().clkResetPresetPositions();
    EXPECT_FALSE(QFile::exists(palette(QStringLiteral("Color/presetPageSetting.ini"))));
    EXPECT_NE(button(QStringLiteral("Red"))->leftTwips(), 1008);
}

// The three answers run on one folder in a fixed order. Cancel must not write Red.USF, No must add
// it beside Mine.USF, and only then Yes may remove Mine.USF. With Yes earlier there would be
// nothing left to show that No keeps the user's own presets.
TEST_F(PaletteWindowTest, RegenerateYesReplacesNoAddsCancelLeavesAlone) {
    colourPreset(QStringLiteral("Mine.USF"), QStringLiteral("Mine"), QStringLiteral("1,"),
                 QStringLiteral("Mine"));
    dialogs().answer(platform::vbCancel);
    w().clkRegenPresets();
    EXPECT_FALSE(QFile::exists(palette(QStringLiteral("Color/Red.USF"))));
    dialogs().answer(platform::vbNo);
    w().clkRegenPresets();
    EXPECT_TRUE(QFile::exists(palette(QStringLiteral("Color/Red.USF"))));
    EXPECT_TRUE(QFile::exists(palette(QStringLiteral("Color/Mine.USF"))));
    dialogs().answer(platform::vbYes);
    w().clkRegenPresets();
    EXPECT_TRUE(QFile::exists(palette(QStringLiteral("Color/Red.USF"))));
    EXPECT_FALSE(QFile::exists(palette(QStringLiteral("Color/Mine.USF"))));
    EXPECT_EQ(w().paletteCurrentlyActive, QStringLiteral("Color"));
}

TEST_F(PaletteWindowTest, DeleteTrashesTheListedFileNotOneNamedAfterItsContent) {
    // On Linux desktops the home trash lies under XDG_DATA_HOME, so pointing it into the test's
    // folder keeps the deleted preset out of the user's real trash.
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", file(QStringLiteral("data")).toLocal8Bit());
    QDir().mkpath(file(QStringLiteral("data")));
    // The trailer names another preset that also exists.
    colourPreset(QStringLiteral("a.USF"), QStringLiteral("b"), QStringLiteral("1,"), QStringLiteral("255"));
    // This preset lists only fixture 2 and is not offered for fixture 1. The button named "b" is
    // therefore the one of a.USF, and a delete that built its path from the name would hit b.USF.
    colourPreset(QStringLiteral("b.USF"), QStringLiteral("Kept"), QStringLiteral("2,"),
                 QStringLiteral("255"));
    selected = {1};
    w().refreshButtons();
    QTest::mouseClick(button(QStringLiteral("b")), Qt::RightButton);
    dialogs().answer(platform::vbYes);
    w().clkDeletePreset();
    // qgetenv() returns a null array for a variable that was not set and an empty one for a
    // variable set to nothing, so isNull() restores both cases correctly. It happens before the
    // checks, because the skip below leaves the test.
    if (oldData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldData);
    EXPECT_TRUE(QFile::exists(palette(QStringLiteral("Color/b.USF"))));
    // A file system can refuse the trash and leave the file where it was. That says nothing about
    // which file was chosen, so the test is skipped and does not fail.
    if (QFile::exists(palette(QStringLiteral("Color/a.USF")))) GTEST_SKIP() << "no trash on this file system";
    EXPECT_EQ(button(QStringLiteral("b")), nullptr);
}

TEST_F(PaletteWindowTest, CreateButtonFromThisPresetRecordsItInPlaybackOneWithoutAsking) {
    colourPreset(QStringLiteral("Red.USF"), QStringLiteral("Red"), QStringLiteral("1,"),
                 QStringLiteral("255"));
    struct Buttons : services::AbsentButtonScreen {
        std::vector<int> opened;
        void openSequencePropertiesFor(int playback) override { opened.push_back(playback); }
    } buttons;
    // Puts the recording stub in place of the button screen for this scope. The stub is declared
    // first, so it is destroyed after the registration that refers to it.
    testsupport::ScopedService<services::ButtonScreen> scoped(buttons);
    selected = {1};
    w().refreshButtons();
    QTest::mouseClick(button(QStringLiteral("Red")), Qt::RightButton);
    // Starts on playback 3, so the 1 checked below must have been set by the command.
    currentPlayback = 3;
    w().clkCreateButtonFromPreset();
    EXPECT_EQ(currentPlayback, 1);
    // Comparing the whole vector also proves that the properties were opened just once.
    EXPECT_EQ(buttons.opened, std::vector<int>{1});
    EXPECT_EQ(dmxValues(1), 10);
}

TEST_F(PaletteWindowTest, RenameTabStoresTheCaptionUnlessTheAnswerIsEmpty) {
    // The press on the tab records which tab the rename command will change, so it has to come
    // before clkRenameTab().
    w().tabMouseDown(QStringLiteral("cmdMisc4"), 2);
    EXPECT_EQ(w().menuTabButtonName, QStringLiteral("cmdMisc4"));
    // An empty answer must not write presets.ini at all, which is why this case runs before the
    // one that creates the file.
    dialogs().answer(platform::Answer(QString()));
    w().clkRenameTab();
    EXPECT_FALSE(QFile::exists(palette(QStringLiteral("presets.ini"))));
    dialogs().answer(platform::Answer(QStringLiteral("Strobes")));
    w().clkRenameTab();
    EXPECT_EQ(w().tab(QStringLiteral("cmdMisc4"))->text(), QStringLiteral("Strobes"));
    EXPECT_EQ(page::readTabCaption(QStringLiteral("cmdMisc4"), QString()), QStringLiteral("Strobes"));
}

// Follows a new preset through its whole life: the create button opens the dialog and moves the
// window to the faders, the chosen channels are saved with their present values, and the window
// returns to Color with the new button on it.
TEST_F(PaletteWindowTest, TheCreatePresetDialogWritesAPresetOfTheCurrentLook) {
    selected = {1};
    w().refreshButtons();
    QTest::mouseClick(w().presetButton(0), Qt::LeftButton);
    ASSERT_TRUE(frmAddPreset::exists());
    frmAddPreset& d = frmAddPreset::instance();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(w().paletteCurrentlyActive, QStringLiteral("Faders")) << "the look is set on the faders";
    // There is one box for each channel of the selected fixture, in channel order: index 0 is
    // colour and index 1 is gobo.
    ASSERT_EQ(d.chkPreset.size(), 2u);
    EXPECT_TRUE(d.chkPreset[0]->isChecked()) << "the Color page ticks the colour channel";
    EXPECT_FALSE(d.chkPreset[1]->isChecked());
    EXPECT_EQ(d.txtPresetName->text(), QStringLiteral("Preset 1"));
    d.grab().save(testsupport::screenshotFolder() + QStringLiteral("/palette-create-preset.png"));
    EXPECT_GE(testsupport::tickPixels(d.chkPreset[0]), 6) << "a ticked box looks ticked";
    d.setPresetName(QStringLiteral("Warm"));
    d.setRepresentation(QStringLiteral("33023"));
    // The level is set while the dialog is open, so the 77 found in the file shows that values are
    // read when the preset is created and not when the dialog opens.
    dmxValues(1) = 77;
    d.cmdCreatePreset_Click();
    const palettes::usf::Preset p = preset(QStringLiteral("Color/Warm.USF"));
    // Only the colour box is ticked, so the gobo channel leaves no entry.
    ASSERT_EQ(p.entries.size(), 1u);
    EXPECT_EQ(p.entries[0].value, 77);
    EXPECT_EQ(p.representation.trimmed(), QStringLiteral("33023"));
    EXPECT_EQ(w().paletteCurrentlyActive, QStringLiteral("Color"));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Warm")});
}

// A preset made on more fixtures than its list's field holds (some 520) is
// offered for any selection of them, whatever their numbers or universes,
// and still not for a selection with a fixture outside it.
TEST_F(PaletteWindowTest, AColourPresetOn1200ParsIsOfferedForAnySelectionOfThem) {
    // The channel tables have to grow to 15 universes, 7680 channels, before the loop below
    // patches fixtures beyond the size the fixture class started with.
    numberOfChannels = 15 * 512;
    Main::redimForMoreUniverses(numberOfChannels);
    // Restarts the numbering, so the pars become fixtures 1 to 1200 and the two fixtures from
    // SetUp are no longer counted.
    numberOfFixtures = 0;
    profile(2, {QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue"),
                QStringLiteral("white"), QStringLiteral("dimmer"), QStringLiteral("shutter")});
    // Each par takes 6 channels, so 85 of them fill 510 of a universe's 512 and none crosses into
    // the next. Par 85 starts at 505, par 86 at 513 and par 1200 at 7223.
    for (int k = 1; k <= 1200; ++k) // 85 pars a universe
        patch(2, (k - 1) / 85 * 512 + (k - 1) % 85 * 6 + 1);
    // Patched at 7670, behind the last par, which ends at 7228. patch() returns the fixture
    // number, which the last case below needs.
    const int wash = patch(1, 15 * 512 - 10);
    for (int k = 1; k <= 1200; ++k)
        selected.insert(k);
    w().refreshButtons();
    QTest::mouseClick(w().presetButton(0), Qt::LeftButton);
    ASSERT_TRUE(frmAddPreset::exists());
    frmAddPreset& d = frmAddPreset::instance();
    const QStringList ticked{QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue"),
                             QStringLiteral("white")};
    // Sets each box explicitly, on or off, so the result does not depend on what the dialog ticked
    // by itself.
    for (QCheckBox* b : d.chkPreset)
        b->setChecked(ticked.contains(b->text()));
    d.setPresetName(QStringLiteral("Par Red"));
    d.setRepresentation(QStringLiteral("Par Red"));
    d.cmdCreatePreset_Click();
    const palettes::usf::Preset made = preset(QStringLiteral("Color/Par Red.USF"));
    // Four ticked channels on 1200 pars make 4800 entries. The entries are complete even though
    // the list checked next stops at 521.
    ASSERT_EQ(made.entries.size(), 4800u);
    EXPECT_TRUE(made.fixtureList.trimmed().endsWith(QStringLiteral(" 521,"))) << "cut after a whole fixture";

    // All numbers from first to last, both ends included.
    auto range = [](int first, int last) {
        std::set<int> s;
        for (int k = first; k <= last; ++k)
            s.insert(k);
        return s;
    };
    // Only numbers up to 521 fit the list, so the cases lie within it, beyond it and across its
    // end. Par 522 is the first one left out. It is in the seventh universe, because 521 / 85 is 6
    // counted from 0.
    const struct {
        const char* what;
        std::set<int> selection;
        bool offered;
    } cases[] = {
        {"par 522 (universe 7)", {522}, true},
        {"pars 401-800", range(401, 800), true},
        {"every par, as the group selects them", range(1, 1200), true},
        {"pars 1-521", range(1, 521), true},
        {"the last par", {1200}, true},
        {"a fixture outside the preset with it", {1200, wash}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        selected = c.selection;
        // Builds the page again for each selection, so a button left from the case before cannot
        // decide the result.
        w().cmdColor_Click();
        EXPECT_EQ(shown().contains(QStringLiteral("Par Red")), c.offered)
            << shown().join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(PaletteWindowTest, GreenMarksShowThePresetsOfTheCurrentStep) {
    colourPreset(QStringLiteral("Red.USF"), QStringLiteral("Red"), QStringLiteral("1,"),
                 QStringLiteral("255"));
    colourPreset(QStringLiteral("Blue.USF"), QStringLiteral("Blue"), QStringLiteral("1,"),
                 QStringLiteral("16711680"), QStringLiteral("Blue"));
    // The playback has to exist before its current step can be asked for and an event sent to it.
    frmPlayBackManager::instance().clkAddPlaybackControl(1, false, false, false);
    playback::clsEvent e;
    e.eventName = QStringLiteral("Blue");
    e.eventType = QStringLiteral("Color");
    // The event is placed on the step the playback stands on now, because the marks show the
    // current step only. Name and type match the Blue preset of the Color page, and Red has no
    // event to match.
    e.eventStepNumber = frame::routes().returnCurrentStep(1);
    e.setEventFixtureNumbers(QStringLiteral("1,"));
    frame::routes().sendEventToPlayback(1, e);
    auto events = frame::routes().getMyEventCollection(1);
    ASSERT_TRUE(events);
    // The mode is on only around the refresh that draws the marks. It is switched off before the
    // checks, since frmTop is shared with the other tests.
    frmTop::instance().programingMode = true;
    selected = {1};
    w().refreshButtons();
    frmTop::instance().programingMode = false;
    // Empties the shared playback again for later tests. The frame colours checked below were set
    // by the refresh and stay until the next one.
    events->clear();
    frmPlayBackManager::instance().reDimAllPlaybackControls();
    EXPECT_EQ(button(QStringLiteral("Blue"))->frameColour, 0x00FF00);
    EXPECT_EQ(button(QStringLiteral("Red"))->frameColour, 0x808080);
}

} // namespace

namespace {

// What the window asks of the effect generators for its shape and RGB pages.
struct EffectCalls : services::AbsentEffectGenerators {
    QStringList calls;
    // Notes the file name without its folder, and the append flag as 1 or 0, so expected calls
    // need no path of the test folder. Returning true reports the shape as applied.
    bool applyShapeFile(const QString& file, bool append) override {
        calls << QStringLiteral("shape %1 %2").arg(QFileInfo(file).fileName()).arg(append);
        return true;
    }
    void executeRGBProfile(const QString& path) override {
        calls << QStringLiteral("rgb ") + QFileInfo(path).fileName();
    }
};

// Press and release go to the same widget at a point near its corner. The modifiers are sent with
// both, so a handler sees Shift whichever of the two it acts on.
void pressOn(QWidget* w, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mousePress(w, Qt::LeftButton, mods, QPoint(5, 5));
    QTest::mouseRelease(w, Qt::LeftButton, mods, QPoint(5, 5));
}

} // namespace

// The Groups, m-fx, rgb-fx and Faders tabs show their pages in the window,
// and a press on a shape or an RGB button starts it in the current playback.
TEST_F(PaletteWindowTest, TheHostedPagesShowInTheirTabsAndStartShapesAndRgbEffects) {
    groupNames(1) = QStringLiteral("Front");
    groupNames(2) = QStringLiteral("Back");
    writeFile(QStringLiteral("Shapes/Circle.ZSH"), QByteArray(5 + 4 * 4, '\0'));
    writeFile(QStringLiteral("RGB/Rainbow.ZCP"), QByteArray("x"));
    QImage thumb(40, 40, QImage::Format_RGB32);
    thumb.fill(Qt::magenta);
    // QImage::save() creates no folders, so the path is made first.
    QDir().mkpath(file(QStringLiteral("Images/Rgb")));
    ASSERT_TRUE(thumb.save(file(QStringLiteral("Images/Rgb/Rainbow.bmp")), "BMP"));
    EffectCalls fx;
    // Must be in place before the first press, since the pages ask the registered service to start
    // an effect. fx is declared above it and so outlives the registration.
    testsupport::ScopedService<services::EffectGenerators> inPlace(fx);

    QTest::mouseClick(w().tab(QStringLiteral("cmdGroups")), Qt::LeftButton);
    ASSERT_NE(w().groupsPage(), nullptr);
    EXPECT_EQ(w().currentPage(), w().pageSlot(QStringLiteral("Groups")));
    EXPECT_TRUE(w().groupsPage()->isVisible());
    EXPECT_NE(w().groupsPage()->button(2), nullptr);
    shot("palette-groups-in-window.png");

    // Fixture 1 is selected before the tab is opened, so that the page has channels to show faders
    // for.
    selected.insert(1);
    QTest::mouseClick(w().tab(QStringLiteral("cmdUser")), Qt::LeftButton);
    EXPECT_GT(w().faderPage()->faderCount(), 0);
    EXPECT_EQ(w().currentPage(), w().pageSlot(QStringLiteral("Faders")));
    EXPECT_TRUE(w().faderPage()->isActive());
    shot("palette-faders-in-window.png");

    QTest::mouseClick(w().tab(QStringLiteral("cmdMovements")), Qt::LeftButton);
    EXPECT_FALSE(w().faderPage()->isActive()) << "the tick stops refreshing a page that is not shown";
    ASSERT_EQ(w().shapePage()->buttonCount(), 1);
    // Shift asks for the shape to be added to what is running, which the stub records as the
    // trailing 1.
    pressOn(w().shapePage()->button(1)->imgProperty, Qt::ShiftModifier);
    QTest::mouseClick(w().tab(QStringLiteral("cmdRGB")), Qt::LeftButton);
    ASSERT_EQ(w().rgbPage()->buttonCount(), 1);
    pressOn(w().rgbPage()->button(1)->imgProperty);
    // Checked before the presses that follow, because each of them may add to the list. Equality
    // also proves that opening the tabs started nothing.
    EXPECT_EQ(fx.calls,
              (QStringList{QStringLiteral("shape Circle.ZSH 1"), QStringLiteral("rgb Rainbow.ZCP")}));

    // The press frame is white only while the button is held, label or picture.
    for (QWidget* face : {w().rgbPage()->button(1)->imgProperty, w().rgbPage()->button(1)->Image1}) {
        // Press and release are sent separately here, so the frame can be read while the button is
        // held. A whole click would show only the grey it returns to.
        QTest::mousePress(face, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(w().rgbPage()->frameColour(1), 0xFFFFFF);
        QTest::mouseRelease(face, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(w().rgbPage()->frameColour(1), 0x808080);
    }
    shot("palette-rgb-released.png");
    QTest::mouseClick(w().tab(QStringLiteral("cmdMovements")), Qt::LeftButton);
    pressOn(w().shapePage()->button(1)->imgProperty);
    EXPECT_EQ(w().shapePage()->frameColour(1), 0x808080);
}

// Every way the console opens the RGB editor: the console's Tools entry, the
// RGB page's create button (empty) and the RGB page's menu, whose entries
// edit, show and delete the pressed profile.
TEST_F(PaletteWindowTest, TheRgbEditorOpensFromTheConsoleTheCreateButtonAndTheRgbMenu) {
    effects::zcp::RgbProfile warm;
    warm.colours = {255, 65280, 16711680};
    warm.stepCount = 12;
    QDir().mkpath(file(QStringLiteral("RGB")));
    effects::zcp::writeFile(file(QStringLiteral("RGB/Warm.ZCP")), warm);
    QImage thumb(40, 40, QImage::Format_RGB32);
    thumb.fill(Qt::red);
    QDir().mkpath(file(QStringLiteral("Images/Rgb")));
    ASSERT_TRUE(thumb.save(file(QStringLiteral("Images/Rgb/Warm.bmp")), "BMP"));
    frmRGBEditor& editor = frmRGBEditor::instance();
    // The editor is a single instance that other tests may have left open or filled. Each step
    // below hides it again, so every visibility check proves a new opening.
    editor.hide();
    editor.colorList.clear();

    QAction* entry = Main::instance().findChild<QAction*>(QStringLiteral("clkRGBEditor"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    entry->trigger();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("L.E.D. / RGB Editor"));
    editor.grab().save(testsupport::screenshotFolder() + QStringLiteral("/rgb-editor-from-console.png"));
    editor.hide();

    QTest::mouseClick(w().tab(QStringLiteral("cmdRGB")), Qt::LeftButton);
    // Unlike presetButtonCount(), this count leaves out the create button, which is still reached
    // as button 0. One profile file therefore gives 1, and button 1 is Warm.
    ASSERT_EQ(w().rgbPage()->buttonCount(), 1);
    pressOn(w().rgbPage()->button(0)->Image1);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.colorList.empty()) << "the create button loads no profile";
    editor.hide();

    QMenu* menu = w().rgbMenu();
    ASSERT_NE(menu, nullptr);
    // The right press also chooses the profile that the edit and delete entries work on.
    QTest::mousePress(w().rgbPage()->button(1)->Image1, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(w().rgbPage()->button(1)->Image1, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(menu->property("opened").toInt(), 1);
    QStringList captions;
    for (QAction* a : menu->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Delete RGB Profile", "Edit RGB Profile", "View RGD Editor"}));
    // Entries are found by object name, so this step does not depend on their captions or their
    // order.
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("clkEditRGBProfile")) a->trigger();
    EXPECT_TRUE(editor.isVisible());
    // The same three colours in the same order, which proves that the file of the pressed button
    // was loaded into the list emptied above.
    EXPECT_EQ(editor.colorList, warm.colours);
    editor.hide();
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("clkShowRGBEditor")) a->trigger();
    EXPECT_TRUE(editor.isVisible());
    editor.hide();

    // No is tried first, while the file still exists. The same entry is then triggered again with
    // Yes for the same profile.
    dialogs().answer(platform::vbNo);
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("clkDeleteRGBProfile")) a->trigger();
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("RGB/Warm.ZCP")))) << "No keeps the profile";
    dialogs().answer(platform::vbYes);
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("clkDeleteRGBProfile")) a->trigger();
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("RGB/Warm.ZCP"))));
    // The page has to drop the button by itself, as the test does not open the tab again.
    EXPECT_EQ(w().rgbPage()->buttonCount(), 0);
    editor.colorList.clear();
}

// A preset of the media page that names a video of the show's Misc3 folder:
// the page has its thumbnail made from a frame of the file and shows it, and
// a press puts the video on the output's top layer.
TEST_F(PaletteWindowTest, AVideoPresetShowsItsThumbnailAndTakesTheTopLayer) {
    showcontrol::MediaService& media = showcontrol::MediaService::service();
    media.reset();
    // A YUV4MPEG2 stream can be written by hand: a text header, then raw frames. At 64 by 48 in
    // 4:2:0 each frame has 3072 bytes of brightness and two colour planes of 32 by 24, which is
    // 768 or 64 * 12 bytes each. Twenty-five frames at 25 a second last one second.
    QByteArray video("YUV4MPEG2 W64 H48 F25:1 Ip A1:1 C420jpeg\n");
    for (int i = 0; i < 25; ++i)
        video += "FRAME\n" + QByteArray(64 * 48, char(76)) + QByteArray(64 * 12, char(85)) +
                 QByteArray(64 * 12, char(255));
    writeFile(QStringLiteral("Palettes/Club/Misc3/clip.y4m"), video);
    palettes::usf::Preset p;
    p.entries = {entry(1, QStringLiteral("color"), QStringLiteral("Red"))};
    p.name = QStringLiteral("Clip");
    p.fixtureList = QStringLiteral("1,");
    p.representation = QStringLiteral("clip.y4m");
    writeFile(QStringLiteral("Palettes/Club/Misc3/Clip.USF"), palettes::usf::encode(p));
    selected = {1};
    bool done = false;
    // Set before the page is opened, because opening it is what asks for the thumbnail. The
    // callback writes to a local variable.
    media.onPreviewDone = [&](const QString&, bool) { done = true; };
    w().cmdMisc3_Click();
    QElapsedTimer t;
    t.start();
    // The result arrives through the event loop, so events are processed while waiting. The limit
    // of 8 seconds turns a thumbnail that never comes into a failure and not a hang.
    while (!done && t.elapsed() < 8000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Cleared before the ASSERT, which may leave the test, so the shared service does not keep a
    // callback to a variable that is gone.
    media.onPreviewDone = nullptr;
    ASSERT_TRUE(done) << "the page asked for the thumbnail";
    const QString thumb = palette(QStringLiteral("Misc3/VideoThumbnails/clip.bmp"));
    // The done signal is expected with or without a decoder. Only the picture itself depends on
    // one, so the layer check below runs in both cases.
    if (!platform::videoDecodingAvailable()) {
        std::printf("no video back end decodes here: the thumbnail check is skipped\n");
    } else {
        ASSERT_TRUE(QFileInfo(thumb).isFile());
        // Builds the page a second time, now that the thumbnail file exists, so the button can
        // take it as its picture.
        w().cmdMisc3_Click();
        PresetButtonWidget* b = button(QStringLiteral("Clip"));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->showsPicture());
        EXPECT_EQ(b->face.picture, thumb);
        EXPECT_TRUE(b->isVisible());
        shot("palettes_media_thumbnail.png");
    }
    // Looked up again, because the page may have been rebuilt since and an earlier pointer would
    // then be stale.
    PresetButtonWidget* b = button(QStringLiteral("Clip"));
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(10, 10));
    // The layer must hold the video itself by its full path, not the thumbnail and not the bare
    // name stored in the preset.
    EXPECT_EQ(media.layers().layer(150).file, palette(QStringLiteral("Misc3/clip.y4m")));
    EXPECT_EQ(media.output().layersInUse(), 1);
    media.reset();
}
