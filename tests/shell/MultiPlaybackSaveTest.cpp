// The console's save with several playbacks visible, as the program wires
// it: the banner over the console window, and the multi wizard's
// all-playbacks mode that saves every visible playback's sequence and a
// hidden multi button of them on the button screen's current page.
#include "buttons/ButtonFiles.h"
#include "buttons/ButtonScreenModel.h"
#include "buttons/ButtonWizards.h"
#include "buttons/frmSequenceShortcuts.h"
#include "buttons/sequenceProperties.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/services/ButtonScreen.h"
#include "core/services/PlaybackFrame.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/ConsolePanel.h"
#include "shell/InstallSeams.h"
#include "shell/frmMultiPlayBackNotice.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"
#include "support/TwoStepSequence.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the console's save button through the real windows and checks what it leaves on screen
// and on disk. Every test starts with a show named Gig, the console windows open and the button
// screen on page Main; loaded() then adds playbacks and pressSave() clicks the button. One visible
// playback goes straight to the sequence properties, while several bring up the banner, whose
// buttons lead to the ordinary save or to the multi wizard. The windows are shared instances that
// outlive a test, so TearDown closes the banner and hides the others.
class MultiPlaybackSaveTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        playbacktest::makeShow(512, 0);
        installAllSeams();
        shell::openConsoleWindows();
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        ZLC1::showName = QStringLiteral("Gig");
        ZLC1::showFileName = QStringLiteral("Gig.ZCF");
        // Written before the page list is loaded, so that the show has a page folder, Main, for
        // openPage(1) to find.
        writeFile(QStringLiteral("Sequences/Gig/Main/A.ZSQ"), testsupport::twoSteps(200, 100, false, 0));
        buttons::ButtonScreenModel& screen = frmSequenceShortcuts::instance().model();
        screen.loadPageButtons();
        screen.openPage(1);
        // The multi button is saved on the current page, so the later check for Main/Look.MUL
        // depends on this.
        ASSERT_EQ(screen.currentPage, QStringLiteral("Main"));
    }
    void TearDown() override {
        if (frmMultiPlayBackNotice* n = frmMultiPlayBackNotice::current()) n->close();
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &frmPlayBackManager::instance()) w->hide();
        ProgramFolderTest::TearDown();
    }
    // Writes the sequence straight under Sequences, outside the show's own folder, so files found
    // through show() don't come from here. The playback is opened first because the load addresses
    // it by its number.
    void loaded(int n, const QString& name) {
        const QString rel = QStringLiteral("Sequences/") + name + QStringLiteral(".ZSQ");
        writeFile(rel, testsupport::twoSteps(200, 100, false, 0));
        services::playbackFrame().clkAddPlaybackControl(n, false, true, false);
        services::playbackFrame().loadSequenceInDoc(n, file(rel));
    }
    // click() runs the button's handlers before it returns, so the result can be checked on the
    // next line.
    static void pressSave() { Main::instance().cmdSaveChanges->click(); }
    QString show(const QString& rel) const { return file(QStringLiteral("Sequences/Gig/") + rel); }
};

TEST_F(MultiPlaybackSaveTest, OnePlaybackSavesAtOnceAndSeveralOfferTheBanner) {
    loaded(1, QStringLiteral("Intro"));
    ZLC1::currentPlayback = 1;
    pressSave();
    EXPECT_EQ(frmMultiPlayBackNotice::current(), nullptr);
    EXPECT_TRUE(sequenceProperties::instance().isVisible()) << "one playback is saved at once";
    // Closed so that the visibility checks after the next save tell about that save alone.
    sequenceProperties::instance().close();

    loaded(2, QStringLiteral("Verse"));
    pressSave();
    frmMultiPlayBackNotice* notice = frmMultiPlayBackNotice::current();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(sequenceProperties::instance().isVisible());
    EXPECT_EQ(notice->parentWidget(), &Main::instance());
    // A child's geometry is in its parent's coordinates, so equality with rect() means the banner
    // covers the console's whole inner area.
    EXPECT_EQ(notice->geometry(), Main::instance().rect());
    ASSERT_TRUE(
        notice->grab().save(testsupport::screenshotFolder() + QStringLiteral("/multi_playback_notice.png")));

    // A click on the background dismisses it without saving.
    QTest::mouseClick(notice, Qt::LeftButton, {}, QPoint(2, notice->height() - 2));
    // Lets events queued by the click run before the banner is looked up again.
    QCoreApplication::processEvents();
    EXPECT_EQ(frmMultiPlayBackNotice::current(), nullptr);
    EXPECT_FALSE(sequenceProperties::instance().isVisible());
    EXPECT_FALSE(frmMultiWizard::instance().isVisible());

    // Just the current playback: the console's own save.
    pressSave();
    ASSERT_NE(frmMultiPlayBackNotice::current(), nullptr);
    frmMultiPlayBackNotice::current()->cmdCurrentPlaybackGo->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(frmMultiPlayBackNotice::current(), nullptr);
    EXPECT_TRUE(sequenceProperties::instance().isVisible());
    sequenceProperties::instance().close();

    // Playbacks closed meanwhile: the multi choice does nothing, the banner stays.
    pressSave();
    frame::routes().hidePlayback(2);
    frmMultiPlayBackNotice::current()->cmdMultiGo->click();
    QCoreApplication::processEvents();
    EXPECT_NE(frmMultiPlayBackNotice::current(), nullptr);
    EXPECT_FALSE(frmMultiWizard::instance().isVisible());
}

TEST_F(MultiPlaybackSaveTest, TheBannerTakesTheConsoleWindowsBackgroundPicture) {
    Main& console = Main::instance();
    // The console is shared with the other tests, so its palette is kept here to be put back.
    const QPalette before = console.palette();
    QPixmap picture(64, 64);
    // One flat colour, so a single pixel is enough to recognise the picture wherever its tiles
    // begin.
    picture.fill(QColor(20, 200, 40));
    QPalette p = before;
    p.setBrush(QPalette::Window, QBrush(picture));
    console.setPalette(p);
    loaded(1, QStringLiteral("Intro"));
    loaded(2, QStringLiteral("Verse"));
    pressSave();
    frmMultiPlayBackNotice* notice = frmMultiPlayBackNotice::current();
    // Restored ahead of the assertion, because a failed ASSERT leaves the test at once and the
    // picture would stay on the console. The banner must therefore still show the picture after
    // the console has lost it.
    console.setPalette(before);
    ASSERT_NE(notice, nullptr);
    // The sample lies two pixels above the bottom edge: at a height of 1 that would be row -1,
    // outside the image, while at 120 it is row 118.
    if (notice->height() < 10) notice->resize(400, 120); // the console strip not laid out here
    const QColor corner = notice->grab().toImage().pixelColor(2, notice->height() - 2);
    EXPECT_EQ(corner, QColor(20, 200, 40));
}

// Playbacks 1, 2 and 4 are open and 3 is left out, which shows that the files are numbered by
// playback and not by a running count: Look 4, not Look 3.
TEST_F(MultiPlaybackSaveTest, AllPlaybacksBecomeSequencesOfTheShowAndAHiddenMultiButton) {
    loaded(1, QStringLiteral("Intro"));
    loaded(2, QStringLiteral("Verse"));
    services::playbackFrame().clkAddPlaybackControl(4, false, true, false); // empty: takes the stage
    // Zero steps beforehand proves that the single step found after the save was recorded by it.
    ASSERT_EQ(services::playbackFrame().getMaxSteps(4), 0);
    pressSave();
    ASSERT_NE(frmMultiPlayBackNotice::current(), nullptr);
    frmMultiPlayBackNotice::current()->cmdMultiGo->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(frmMultiPlayBackNotice::current(), nullptr);

    frmMultiWizard& w = frmMultiWizard::instance();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.lblTitle->text(), QStringLiteral("Multi From all Playbacks"));
    EXPECT_TRUE(w.lblInstuctions->text().startsWith(QStringLiteral("All active sequences on all playbacks")));
    QTest::mouseClick(w.txtFileName, Qt::LeftButton);
    QTest::keyClicks(w.txtFileName, QStringLiteral("Look"));
    // Return in the name field completes the wizard; no button is pressed.
    QTest::keyClick(w.txtFileName, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());

    // The sequences land in the show's folder itself, whereas the multi button goes into the page
    // folder Main.
    for (const char* n : {"Look 1.ZSQ", "Look 2.ZSQ", "Look 4.ZSQ"})
        EXPECT_TRUE(QFileInfo::exists(show(QLatin1String(n)))) << n;
    EXPECT_EQ(services::playbackFrame().getMaxSteps(4), 1) << "the empty playback recorded the stage";
    EXPECT_EQ(ZLC1::currentPlayback, 4);
    const std::vector<buttons::ButtonListRecord> members =
        buttons::readButtonList(show(QStringLiteral("Main/Look.MUL")));
    // Stops here on a wrong count, since the loop below indexes a table of exactly three names.
    ASSERT_EQ(members.size(), 3u);
    const char* names[] = {"Look 1", "Look 2", "Look 4"};
    for (size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(members[i].name, QLatin1String(names[i]));
        EXPECT_TRUE(members[i].page.isEmpty());
        EXPECT_EQ(members[i].type, 99);
    }
    // The answer is set before the click because the refusal comes as a message box raised during
    // it.
    dialogs().answer(platform::vbOK);
    // The mode ends with the window: the console's save-multi needs two playbacks.
    frame::routes().hidePlayback(2);
    frame::routes().hidePlayback(4);
    Main::instance().cmdSaveMulti->click();
    // back() needs a non-empty list, so a missing message must end the test here.
    ASSERT_FALSE(dialogs().texts().isEmpty());
    EXPECT_EQ(dialogs().texts().back(),
              QStringLiteral("More Than 1 Playback must be active to Save Multi button"));
    EXPECT_FALSE(w.isVisible());
}

// The mode is set once and the same window is opened twice; the ordinary title on the second
// opening shows that closing cleared it.
TEST_F(MultiPlaybackSaveTest, TheMultiWizardForgetsTheAllPlaybacksModeWhenItCloses) {
    frmMultiWizard& w = frmMultiWizard::instance();
    w.setWizardMode(QStringLiteral("multiPlaybackMode"));
    w.open();
    w.close();
    w.open();
    EXPECT_EQ(w.lblTitle->text(), QStringLiteral("~Multi Button Wizard~"));
    w.close();
}

} // namespace
