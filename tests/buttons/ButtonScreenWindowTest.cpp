// The button screen as the program reaches it: its service registered by the
// program's start-up, its window by name and through Playback Mode, a real
// click that loads and fades a sequence through the frame, and how a page
// with running, fading and locked buttons looks.
#include "buttons/frmSequenceShortcuts.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonScreen.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPageSubmasters.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "shell/frmTop.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"
#include "support/TwoStepSequence.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

class ButtonScreenWindowTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        allowUnexpectedPrompts = true;
        playbacktest::makeShow(512, 16);
        installAllSeams();
        shell::openConsoleWindows();
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        ZLC1::showName = QStringLiteral("Gig");
        for (const char* n : {"Intro", "Verse", "Chorus", "Bridge Long Name"})
            writeFile(QStringLiteral("Sequences/Gig/Songs/%1.ZSQ").arg(QLatin1String(n)),
                      testsupport::twoSteps(200, 100, false, 0));
        writeFile(QStringLiteral("Sequences/Gig/Songs/Finale.MUL"), QByteArray(768, ' '));
        QDir().mkpath(file(QStringLiteral("Sequences/Gig/Encore")));
        services::buttonScreen().loadPageButtons();
        services::buttonScreen().pressActivePageButton();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &frmPlayBackManager::instance()) w->hide();
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        ProgramFolderTest::TearDown();
    }
    static frmSequenceShortcuts& screen() { return frmSequenceShortcuts::instance(); }
    static QLabel* button(const char* name) {
        const int i = screen().model().returnButtonIndex(QLatin1String(name));
        return i > 0 ? screen().cmdSequence[size_t(i)] : nullptr;
    }
    static void click(QWidget* w, QPointF at = QPointF(30, 30), Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                         mods);
        QCoreApplication::sendEvent(w, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       mods);
        QCoreApplication::sendEvent(w, &up);
    }
    static int playbackOf(const QString& name) {
        int n = 0;
        frame::routes().returnIfFilenameIsLoaded(
            QStringLiteral("Gig\\Songs\\") + name + QStringLiteral(".ZSQ"), n);
        return n;
    }
};

TEST_F(ButtonScreenWindowTest, TheProgramReachesTheScreenThroughItsServiceAndItsName) {
    EXPECT_EQ(&services::buttonScreen(), &frmSequenceShortcuts::service());
    EXPECT_EQ(services::appShell().windowByName(win::buttonScreen), &screen());
    EXPECT_EQ(services::buttonScreen().currentPage(), QStringLiteral("Encore"));
    frmTop::instance().cmdPlaybackMode_Click();
    EXPECT_TRUE(screen().isVisible());
    EXPECT_EQ(screen().cmdPages.size(), 3u);
    EXPECT_EQ(screen().cmdPages[2]->text(), QStringLiteral("Songs"));
}

TEST_F(ButtonScreenWindowTest, AClickLoadsTheSequenceThroughTheFrameAndASecondFadesItOut) {
    services::appShell().showWindow(win::buttonScreen);
    screen().model().openPage(2);
    QLabel* intro = button("Intro");
    ASSERT_NE(intro, nullptr);
    ASSERT_TRUE(intro->isVisible());
    click(intro);
    const int p = playbackOf(QStringLiteral("Intro"));
    ASSERT_GT(p, 0);
    frmPlayBackControl* pb = frmPlayBackManager::instance().findPlayback(p);
    ASSERT_NE(pb, nullptr);
    EXPECT_TRUE(pb->getTimerStatus() || frame::routes().returnGoMode(p) || frame::routes().getChaserFlag(p));
    EXPECT_EQ(screen().model().returnButtonPlayback(QStringLiteral("Intro")), p);

    click(button("Verse"), QPointF(30, 30), Qt::ShiftModifier);
    EXPECT_GT(playbackOf(QStringLiteral("Verse")), 0);
    EXPECT_EQ(screen().model().shortcutCollection.size(), 2);

    click(intro);
    EXPECT_TRUE(frame::routes().returnFadeOutStatus(p));
    EXPECT_TRUE(screen().model().buttons[size_t(screen().model().returnButtonIndex("Intro"))].fading);

    // The master dimmer drives the group page's grand master.
    screen().sldrGrandMaster->setValue(40);
    screen().sldrGrandMaster_Scroll();
    EXPECT_EQ(frmPageSubmasters::instance().sldrGrandMaster->value(), 40);
}

TEST_F(ButtonScreenWindowTest, APageWithRunningFadingAndLockedButtonsLooksSo) {
    services::appShell().showWindow(win::buttonScreen);
    screen().resize(900, 420);
    screen().model().openPage(2);
    click(button("Intro"));
    click(button("Verse"), QPointF(30, 30), Qt::ShiftModifier);
    click(button("Chorus"), QPointF(30, 30), Qt::ShiftModifier);
    // The lock zone of Verse, then Chorus released.
    const QPointF lock(1000.0 / 15, 1200.0 / 15);
    click(button("Verse"), lock);
    click(button("Chorus"));
    const auto& m = screen().model();
    EXPECT_EQ(m.buttons[size_t(m.returnButtonIndex("Verse"))].picture, buttons::Picture::Locked);
    EXPECT_TRUE(m.buttons[size_t(m.returnButtonIndex("Chorus"))].fading);
    screen().model().updateFadeOutText(QStringLiteral("Chorus.ZSQ"), 37);
    const QString png = QCoreApplication::applicationDirPath() + QStringLiteral("/button_screen.png");
    ASSERT_TRUE(screen().grab().save(png));
    EXPECT_TRUE(QFileInfo::exists(png));
}

} // namespace
