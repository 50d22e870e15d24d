// The colour picker as the console opens it (installAllSeams, the fixture
// popup's "Color Pallette"), on the fixture the programmer last selected.
#include "programmer/Colorpick.h"

#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/services/PlaybackEngine.h"
#include "shell/InstallSeams.h"
#include "support/PatchShow.h"
#include "support/ScopedService.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace ZLC1;

namespace {

// Stands in for the playback engine and turns down writes to one chosen channel, the way a
// playback of higher priority would hold it.
class Priorities : public services::AbsentPlaybackEngine {
  public:
    // Channels count from 1, so the starting 0 refuses none of them.
    long refused = 0;
    bool checkPriorities(long channel, bool) override { return channel != refused; }
};

// Opens the picker through the console's own menu entry, so a test covers the path from the
// selected fixture to the DMX values.
class ColorpickTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        allowUnexpectedPrompts = true; // the patch reports what it loaded
        playbacktest::makeShow(512, 0);
        installAllSeams();
        shell::openConsoleWindows();
        // A number other than 0 lets a test tell a channel this playback took from one without an
        // owner.
        currentPlayback = 4;
    }
    void TearDown() override {
        programmer::Colorpick::instance().hide();
        ProgramFolderTest::TearDown();
    }
    // A fixture of those attributes at channel 1, made current, and the picker opened on it.
    programmer::Colorpick& openOn(const QString& profile, const QStringList& attributes) {
        // A test may open the picker twice, so the show is made anew before channel 1 is patched
        // again.
        playbacktest::makeShow(512, 0);
        currentPlayback = 4;
        patchshow::patchProfile(profile, attributes, 1, 1);
        currentFixtureNumber = 1;
        // The start channel and light class are read back from the patch, so patching has to come
        // first and all three globals describe the same fixture.
        currentStartChannel = fixtureStartChannel(1);
        currentLightClass = fixtureLightClass(1);
        QAction* entry = Main::instance().findChild<QAction*>(QStringLiteral("clkColorPick"));
        EXPECT_NE(entry, nullptr);
        // A missing entry is reported as a failure and not dereferenced.
        if (entry) entry->trigger();
        return programmer::Colorpick::instance();
    }
    static QPoint columnRow(int column, int row) { return {column, row}; }
};

TEST_F(ColorpickTest, RgbFixturesTakeThePickedColourAndCmyFixturesItsComplement) {
    programmer::Colorpick& w =
        openOn(QStringLiteral("Rgb"), {QStringLiteral("dimmer"), QStringLiteral("red"),
                                       QStringLiteral("green"), QStringLiteral("blue")});
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(programmer::colorPickMode(), 1);
    EXPECT_EQ(w.Label1->text(), QStringLiteral("RED"));
    long s = currentStartChannel;

    // Column 64 + 10, row 50: red 255, green 40, blue 100.
    QTest::mousePress(w.CPic1, Qt::LeftButton, {}, columnRow(74, 50));
    EXPECT_TRUE(w.cursorConfined());
    // The packed colour holds red in the lowest byte, then green, then blue. Row 50 gives blue
    // 100, two for each row, and the tenth column of the second band gives green 40, four for each
    // column.
    EXPECT_EQ(w.pickedColour(), 255 | (40 << 8) | (100 << 16));
    EXPECT_EQ((std::vector<long>{dmxValues(s), dmxValues(s + 1), dmxValues(s + 2), dmxValues(s + 3)}),
              (std::vector<long>{0, 255, 40, 100}));
    EXPECT_EQ(channelOwner(s + 1), 4);
    EXPECT_EQ(channelOwner(s), 0) << "the dimmer is not a colour";
    EXPECT_EQ(channelDisplayColor(s + 1), w.pickedColour());
    EXPECT_EQ(w.redText->text(), QStringLiteral("255"));
    EXPECT_EQ(w.blueText->text(), QStringLiteral("100"));
    // Column 300 lies beyond the last column, 255. The release must free the pointer even out
    // there.
    QTest::mouseMove(w.CPic1, columnRow(300, 200)); // dragged past the field's corner
    QTest::mouseRelease(w.CPic1, Qt::LeftButton, {}, columnRow(300, 200));
    EXPECT_FALSE(w.cursorConfined());
    EXPECT_TRUE(w.grab().save(testsupport::screenshotFolder() + QStringLiteral("/color_picker.png")));

    w.Pick->click();
    EXPECT_EQ(programmer::colorPicked(), 1);
    EXPECT_FALSE(w.isVisible());

    // Cyan, magenta and yellow take the complement; a higher playback keeps its channel.
    Priorities engine;
    // The engine is declared before its scope object, so it is destroyed after it and outlives its
    // use as the service.
    testsupport::ScopedService<services::PlaybackEngine> scoped(engine);
    programmer::Colorpick& cmy = openOn(
        QStringLiteral("Cmy"), {QStringLiteral("cyan"), QStringLiteral("magenta"), QStringLiteral("yellow")});
    EXPECT_EQ(programmer::colorPickMode(), 2);
    EXPECT_EQ(cmy.Label2->text(), QStringLiteral("MAGENTA"));
    // The fixture was patched afresh, so its start channel is read again.
    s = currentStartChannel;
    // The magenta channel is refused. Its 7 differs from the complement 255 - 40 = 215, so an
    // unwanted write would show.
    engine.refused = s + 1;
    dmxValues(s + 1) = 7;
    QTest::mousePress(cmy.CPic1, Qt::RightButton, {}, columnRow(74, 50));
    EXPECT_FALSE(cmy.cursorConfined()) << "a right press picks once without holding the pointer";
    EXPECT_EQ(dmxValues(s), 0) << "255 - red";
    EXPECT_EQ(dmxValues(s + 1), 7);
    EXPECT_EQ(dmxValues(s + 2), 155);
    QTest::mouseRelease(cmy.CPic1, Qt::RightButton, {}, columnRow(74, 50));
}

// Mode 0 means that no colour channels were found: the picker still shows its colour but must
// claim no channel.
TEST_F(ColorpickTest, WithoutColourChannelsAPickOnlyShowsTheColour) {
    programmer::Colorpick& w =
        openOn(QStringLiteral("Moving"), {QStringLiteral("dimmer"), QStringLiteral("pan")});
    EXPECT_EQ(programmer::colorPickMode(), 0);
    QTest::mousePress(w.CPic1, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(w.CPic1, Qt::LeftButton, {}, QPoint(10, 10));
    // Column 10 gives red 40 and green 0, and row 10 gives blue 20.
    EXPECT_EQ(w.pickedColour(), 40 | (20 << 16));
    EXPECT_EQ(w.PickLabel->palette().color(QPalette::Window), QColor(40, 0, 20));
    // Channels 1 and 2 are the whole fixture, its dimmer and its pan.
    for (long c = 1; c <= 2; ++c)
        EXPECT_EQ(channelOwner(c), 0);
    // Two for each row would make 256 at row 128, so blue has to stop at 255. Here the colour is
    // read as a QRgb, with blue in the lowest byte, the reverse of pickedColour().
    for (int column : {0, 100, 255})
        EXPECT_EQ(qBlue(programmer::Colorpick::fieldColour(column, 128)), 255) << "the bottom row";
}

} // namespace
