// The wizards of "Create NEW" as the program reaches them: the start window
// from the button screen of installAllSeams(), the auto-pilot wizard that
// collects presses in order and writes a list file that reads back, a wizard
// closed while collecting, and the multi wizard's Enter key.
#include "buttons/ButtonWizards.h"
#include "buttons/AutomationService.h"
#include "buttons/ButtonScreenModel.h"
#include "buttons/frmSequenceShortcuts.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonScreen.h"
#include "shell/InstallSeams.h"

#include "FakePlaybacks.h"
#include "support/ScopedService.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace buttons;

// Counts the switches to playback mode; the other shell calls keep the behaviour of
// AbsentAppShell.
struct ModeCalls : services::AbsentAppShell {
    int playbackModes = 0;
    void playbackMode() override { ++playbackModes; }
};

// Two screens are in play. The wizards are started from the program's own screen, while presses go
// to the fixture's screen with its fake playbacks. AutomationService joins them: it is given the
// fixture's screen, and the wizards collect and save what is pressed there.
class ButtonWizardsTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        installAllSeams();
        ZLC1::showName = QStringLiteral("Gig");
        for (const char* f : {"A", "B", "C"})
            writeFile(QStringLiteral("Sequences/Gig/Main/%1.ZSQ").arg(QLatin1String(f)), "zsq");
        // Both screens read the show folder, so the button files must exist before either loads
        // its pages.
        services::buttonScreen().loadPageButtons();
        screen.loadPageButtons();
        screen.openPage(1);
        AutomationService::service().useScreen(&screen);
    }
    // The wizards are shared instances that outlast a test, so an open one would carry its step
    // into the next. The service lets go of the screen here because TearDown runs before the
    // fixture's members are destroyed.
    void TearDown() override {
        for (QWidget* w : {static_cast<QWidget*>(&frmStartWizard::instance()),
                           static_cast<QWidget*>(&frmMultiWizard::instance()),
                           static_cast<QWidget*>(&frmAutoPilotWizard::instance())})
            w->close();
        AutomationService::service().useScreen(nullptr);
        ProgramFolderTest::TearDown();
    }
    // "Create NEW"'s lower half on the program's screen, then a choice.
    void startWizard(int option) {
        // Option 1 leads to the multi wizard and option 2 to the auto-pilot wizard. A failed
        // ASSERT_TRUE leaves only this helper, not the test, so the tests check for themselves
        // that their wizard is up.
        frmSequenceShortcuts::instance().model().releaseAllAndCreateNew(false);
        frmStartWizard& start = frmStartWizard::instance();
        ASSERT_TRUE(start.isVisible());
        start.optWizardType[option]->setChecked(true);
        start.cmdStart->click();
        EXPECT_FALSE(start.isVisible());
    }
    // With shift at 0 a press releases what was running; with 1 it stacks on top, which a
    // collected record shows as releaseActive false.
    void press(const char* name, int shift = 0) {
        screen.pressSequenceButton(screen.returnButtonIndex(QLatin1String(name)), 1, shift, 562, 600);
    }
    // The order matters: shell refers to modes and screen to port, so each is built after the
    // object it uses and destroyed before it.
    ModeCalls modes;
    testsupport::ScopedService<services::AppShell> shell{modes};
    buttonstest::FakePlaybacks port;
    ButtonScreenModel screen{port};
};

TEST_F(ButtonWizardsTest, TheAutoPilotWizardCollectsPressesInOrderAndSavesThem) {
    startWizard(2);
    frmAutoPilotWizard& w = frmAutoPilotWizard::instance();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.step(), 1);
    EXPECT_EQ(modes.playbackModes, 1);
    ASSERT_TRUE(w.grab().save(testsupport::screenshotFolder() + QStringLiteral("/autopilot_wizard.png")));
    // The beat count is entered before collecting starts and ends up in the collected records, as
    // back[1] shows with 64.
    w.txtBeats->setText(QStringLiteral("64"));
    w.cmdNext->click();
    // C goes before A, so a list sorted by name or by place on the page would fail the check on
    // back[0].
    press("C"); // collected from now on
    press("A", 1);
    w.cmdNext->click();
    EXPECT_EQ(w.cmdNext->text(), QStringLiteral("Save"));
    press("B"); // after collecting: only plays
    // Saving without a typed name brings up a message and keeps the wizard open, so nothing
    // collected is lost and the next click can still save.
    dialogs().answer(platform::vbOK);
    w.cmdNext->click();
    EXPECT_EQ(dialogs().texts().back(), QStringLiteral("Enter Name for Auto Pilot Button"));
    EXPECT_TRUE(w.isVisible());
    QTest::mouseClick(w.txtFileName, Qt::LeftButton);
    QTest::keyClicks(w.txtFileName, QStringLiteral("Walk"));
    w.cmdNext->click();
    EXPECT_FALSE(w.isVisible());
    // The list is saved beside the page's sequences under the typed name. Two records come back, C
    // and A, so the press of B after collecting was left out.
    const std::vector<ButtonListRecord> back =
        readButtonList(file(QStringLiteral("Sequences/Gig/Main/Walk.ZTO")));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, QStringLiteral("C"));
    EXPECT_TRUE(back[0].releaseActive);
    EXPECT_FALSE(back[1].releaseActive); // stacked
    EXPECT_TRUE(back[1].beatBool);
    EXPECT_EQ(back[1].theBeat, 64.f);
    EXPECT_EQ(back[1].page, QStringLiteral("Main"));
    // The test doesn't reload the page: saving alone has to bring the new button onto the screen.
    EXPECT_GT(screen.returnButtonIndex(QStringLiteral("Walk")), 0);
}

TEST_F(ButtonWizardsTest, AnAutoPilotWizardClosedWhileCollectingLetsLaterPressesOnlyPlay) {
    startWizard(2);
    frmAutoPilotWizard& w = frmAutoPilotWizard::instance();
    // The first Next leads to step 2, where presses are collected; closing there has to end the
    // collecting too, or A would join the members.
    w.cmdNext->click();
    ASSERT_EQ(w.step(), 2);
    w.close();
    press("A");
    EXPECT_GT(port.holding(QStringLiteral("A")), 0);
    EXPECT_TRUE(AutomationService::service().autoPilot().members.empty());
}

TEST_F(ButtonWizardsTest, TheMultiWizardsEnterKeySavesTheRunningButtonsOrRefusesNone) {
    startWizard(1);
    frmMultiWizard& w = frmMultiWizard::instance();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtFileName->text(), QStringLiteral("Enter Multi Button Name Here"));
    // Nothing is running yet, so there is nothing to save: Enter gives the message and closes the
    // wizard, unlike the auto-pilot wizard's missing name.
    dialogs().answer(platform::vbOK);
    QTest::keyClick(w.txtFileName, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(dialogs().texts().back().startsWith(QStringLiteral("Try Again.")));

    press("A");
    // Shift keeps A running beside B, so there are two buttons to save.
    press("B", 1);
    startWizard(1);
    ASSERT_TRUE(w.isVisible());
    ASSERT_TRUE(w.grab().save(testsupport::screenshotFolder() + QStringLiteral("/multi_wizard.png")));
    QTest::keyClicks(w.txtFileName, QStringLiteral("Pair"));
    QTest::keyClick(w.txtFileName, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    // The file holds one record of 768 bytes per running button, so A and B make 1536.
    EXPECT_EQ(QFileInfo(file(QStringLiteral("Sequences/Gig/Main/Pair.MUL"))).size(), 2 * 768);
}

} // namespace
