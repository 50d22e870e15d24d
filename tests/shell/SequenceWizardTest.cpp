// The sequence wizard as the console's toolbar opens it, walked page by page
// through the program's own services (installAllSeams).
#include "shell/frmSequenceWizard.h"

#include "buttons/ButtonWizards.h"
#include "buttons/frmSequenceShortcuts.h"
#include "buttons/sequenceProperties.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/StagePlot.h"
#include "palettes/frmPalettes.h"
#include "platform/ProgramFolder.h"
#include "playback/frame/PlaybackRouting.h"
#include "shell/InstallSeams.h"
#include "support/PatchShow.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace ZLC1;

namespace {

class SequenceWizardTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        allowUnexpectedPrompts = true; // the patch reports what it loaded
        playbacktest::makeShow(512, 0);
        installAllSeams();
        shell::openConsoleWindows();
        // A dimmer-only fixture: no pan, no RGB.
        patchshow::patchProfile(QStringLiteral("Par"), {QStringLiteral("dimmer"), QStringLiteral("shutter")},
                                1, 1);
        services::stagePlot().setSelected(1, true);
    }
    void TearDown() override {
        sequenceProperties::instance().close();
        wizard().unload();
        ProgramFolderTest::TearDown();
    }
    static shell::frmSequenceWizard& wizard() { return shell::frmSequenceWizard::instance(); }
    static void next() { QTest::mouseClick(wizard().cmdNext, Qt::LeftButton); }
    static void back() { QTest::mouseClick(wizard().cmdBack, Qt::LeftButton); }
    static void saveShot(const QString& name) {
        EXPECT_TRUE(wizard().grab().save(testsupport::screenshotFolder() + QLatin1Char('/') + name));
    }
};

TEST_F(SequenceWizardTest, WalksFromTheToolbarToTheButtonPromptWithABareMediaName) {
    Main::instance().Toolbar1_ButtonClick(18); // "Sequence Wizard"
    shell::frmSequenceWizard& w = wizard();
    ASSERT_TRUE(w.isVisible());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.wizardPage, 0);
    EXPECT_FALSE(w.wizardActive);
    EXPECT_EQ(w.lblInstuctions->text(), shell::frmSequenceWizard::welcomeText);
    saveShot(QStringLiteral("sequence_wizard_welcome.png"));

    // No playback yet: a hidden one is made and becomes current, empty.
    ASSERT_EQ(services::playbackFrame().documentCount(), 0);
    next();
    EXPECT_TRUE(w.wizardActive);
    EXPECT_EQ(w.wizardPage, 2);
    EXPECT_EQ(services::playbackFrame().documentCount(), 1);
    const int chosen = services::playbackFrame().slotPlaybackNumber(1);
    EXPECT_GE(chosen, 1);
    EXPECT_EQ(currentPlayback, chosen);
    EXPECT_FALSE(services::playbackFrame().slotVisible(1));
    EXPECT_EQ(services::paletteWindow().getpaletteCurrentlyActive(), QStringLiteral("Groups"));

    next(); // page 3 lights the selected fixture on the current playback
    EXPECT_EQ(w.wizardPage, 3);
    EXPECT_EQ(dmxValues(1), 255);
    EXPECT_EQ(channelOwner(1), currentPlayback);
    saveShot(QStringLiteral("sequence_wizard_lights.png"));

    next(); // 4 colour
    next(); // 5 gobo
    next(); // 6 fade time
    EXPECT_EQ(w.wizardPage, 6);
    EXPECT_TRUE(w.HSlider1->isVisible());
    EXPECT_EQ(w.lblFadeTime->text(), QStringLiteral("1:00 Seconds")) << "only scrolling rewrites it";
    saveShot(QStringLiteral("sequence_wizard_fadetime.png"));

    // 7: neither pan nor RGB records the one step and keeps page 6's text.
    const QString page6 = w.lblInstuctions->text();
    ASSERT_EQ(services::playbackFrame().getMaxSteps(currentPlayback), 0);
    next();
    EXPECT_EQ(services::playbackFrame().getMaxSteps(currentPlayback), 1);
    EXPECT_EQ(w.lblInstuctions->text(), page6);
    EXPECT_FALSE(w.HSlider1->isVisible());

    next(); // 8
    EXPECT_EQ(w.cmdNext->text(), QStringLiteral("Save"));
    EXPECT_EQ(w.cmdBack->text(), QStringLiteral("Retry"));
    EXPECT_TRUE(w.cmdAddVideoFile->isVisible());
    EXPECT_EQ(services::playbackFrame().getMaxSteps(currentPlayback), 1) << "no second step";

    // The media step names its file bare, so only a file of the Media folder
    // itself is taken: a deeper one would not be found when the step runs.
    writeFile(QStringLiteral("Media/show/deep.mp4"), "x");
    writeFile(QStringLiteral("Media/clip.mp4"), "x");
    dialogs().answer(platform::inProgramFolder(QStringLiteral("Media/show/deep.mp4"))).answer(platform::vbOK);
    QTest::mouseClick(w.cmdAddVideoFile, Qt::LeftButton);
    EXPECT_TRUE(dialogs().texts().back().startsWith(QStringLiteral("The step finds its file by name in ")));
    EXPECT_EQ(frame::routes().getSceneStringLong(currentPlayback, 1), QString());
    const QString media = platform::inProgramFolder(QStringLiteral("Media/clip.mp4"));
    dialogs().answer(media);
    QTest::mouseClick(w.cmdAddVideoFile, Qt::LeftButton);
    EXPECT_EQ(w.lblMediaFileName->text(), media);
    EXPECT_EQ(frame::routes().getSceneStringLong(currentPlayback, 1),
              QStringLiteral("8,clip.mp4,100,Auto Insert From Wizard"));
    saveShot(QStringLiteral("sequence_wizard_save.png"));

    // Fade Scenes starts red: the first press switches motion fade off.
    frame::routes().setUseMotionfade(currentPlayback, true);
    QTest::mouseClick(w.cmdFadeScenes, Qt::LeftButton);
    EXPECT_FALSE(frame::routes().getUseMotionfade(currentPlayback));
    QTest::mouseClick(w.cmdFadeScenes, Qt::LeftButton);
    EXPECT_TRUE(frame::routes().getUseMotionfade(currentPlayback));

    const int playback = currentPlayback;
    next(); // Save: the button prompt on this playback, the wizard ended
    sequenceProperties& dialog = sequenceProperties::instance();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.playback, playback);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.wizardActive);

    // Opened again it starts at the welcome page.
    Main::instance().Toolbar1_ButtonClick(18);
    EXPECT_EQ(w.wizardPage, 0);
    EXPECT_EQ(w.cmdNext->text(), QStringLiteral("Next"));
}

TEST_F(SequenceWizardTest, BackAndRetryChooseAFreshPlayback) {
    shell::frmSequenceWizard& w = wizard();
    Main::instance().Toolbar1_ButtonClick(18);
    next();
    const int first = currentPlayback;
    // A visible playback that steps is passed over; a hidden one is taken even when it runs.
    services::playbackFrame().clkAddPlaybackControl(7, false, true, false);
    frame::routes().pressRecord(7, true);
    next(); // 3
    back(); // new choice, page 2
    EXPECT_EQ(w.wizardPage, 2);
    EXPECT_EQ(currentPlayback, first) << "the first slot is hidden, so it is taken again";

    next();
    next(); // 4
    frame::routes().pressRecord(currentPlayback, true);
    back(); // 4 -> 2 clears the sequence again
    EXPECT_EQ(w.wizardPage, 2);
    EXPECT_EQ(services::playbackFrame().getMaxSteps(currentPlayback), 0);

    for (int i = 0; i < 6; ++i)
        next();
    ASSERT_EQ(w.wizardPage, 8);
    back(); // Retry
    EXPECT_EQ(w.wizardPage, 2);
    EXPECT_EQ(w.cmdNext->text(), QStringLiteral("Next"));
    EXPECT_EQ(w.cmdBack->text(), QStringLiteral("Back"));
    EXPECT_FALSE(w.cmdAddVideoFile->isVisible());
    EXPECT_FALSE(w.cmdFadeScenes->isVisible());
    EXPECT_FALSE(w.HSlider1->isVisible());

    // Past the last page nothing changes.
    w.recieveStateChange(10);
    next();
    EXPECT_EQ(w.wizardPage, 11);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(SequenceWizardTest, ScrollingTheFadeSliderShowsSecondsAndBeats) {
    shell::frmSequenceWizard& w = wizard();
    Main::instance().Toolbar1_ButtonClick(18);
    next();
    const struct {
        int value;
        const char* seconds;
        const char* bpm;
    } cases[] = {
        {1000, "0.60 Seconds", "100BPM"}, {5000, "3.00 Seconds", "20BPM"}, {1, "0.00 Seconds", "37500BPM"}};
    for (const auto& c : cases) {
        w.HSlider1->setValue(c.value);
        w.HSlider1_Scroll();
        EXPECT_EQ(w.lblFadeTime->text(), QLatin1String(c.seconds)) << c.value;
        EXPECT_EQ(w.lblBPM->text(), QLatin1String(c.bpm)) << c.value;
    }
}

TEST_F(SequenceWizardTest, TheStartWizardsSequenceOptionOpensItAfresh) {
    shell::frmSequenceWizard& w = wizard();
    Main::instance().Toolbar1_ButtonClick(18);
    for (int i = 0; i < 3; ++i)
        next();
    ASSERT_EQ(w.wizardPage, 4);

    // The button screen's "Create NEW" with the sequence option.
    frmSequenceShortcuts::instance().model().releaseAllAndCreateNew(false);
    frmStartWizard& start = frmStartWizard::instance();
    ASSERT_TRUE(start.isVisible());
    ASSERT_TRUE(start.optWizardType[0]->isChecked());
    start.cmdStart->click();
    EXPECT_FALSE(start.isVisible());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.wizardPage, 0) << "unloaded first, so it starts at the welcome page";
    EXPECT_FALSE(w.wizardActive);
    EXPECT_EQ(w.lblInstuctions->text(), shell::frmSequenceWizard::welcomeText);
    EXPECT_FALSE(sequenceProperties::instance().isVisible());
}

} // namespace
