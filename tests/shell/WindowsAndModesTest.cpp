// The windows and the two modes as an operator meets them, started as the
// program starts: the seams, the console's windows and the start-up.
#include "../patch/StageShow.h"
#include "buttons/frmSequenceShortcuts.h"
#include "buttons/sequenceProperties.h"
#include "core/Dialog.h"
#include "core/Main.h"
#include "core/ShowFile.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/Programmer.h"
#include "patch/fixture.h"
#include "playback/engine/frmKeyPad.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/ConsoleMenus.h"
#include "shell/InstallSeams.h"
#include "shell/frmTop.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class WindowsAndModesTest : public testsupport::ProgramFolderTest {
  protected:
    std::vector<QMenu*> popped;

    void SetUp() override {
        ProgramFolderTest::SetUp();
        allowUnexpectedPrompts = true; // the start-up may report what this folder lacks
        stageshow::resetState();
        stageshow::makeSpotClass();
        installAllSeams();
        shell::openConsoleWindows();
        showfile::ShowFileData show;
        show.resize(512);
        writeFile(QStringLiteral("Configurations/Demo.ZCF"), showfile::write(show));
        miscGlobalFunctions::writeIniValue(file(QStringLiteral("zlc.ini")), QStringLiteral("StartupConfig"),
                                           QStringLiteral("File"), QStringLiteral("Demo.ZCF"));
        Main::programEnded = false;
        Main::endProgram = [](int) {};
        Main::instance().Form_Load();
        Main::endProgram = nullptr;
        Main::releaseInstanceLock();
        Main::popupMenu = [this](QMenu* m) { popped.push_back(m); };
        fixture::instance().Simulation_timer.setEnabled(false);
        QApplication::processEvents();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &frmPlayBackManager::instance()) w->hide();
        ProgramFolderTest::TearDown();
    }
    static frmPlayBackManager& frame() { return frmPlayBackManager::instance(); }
    // A real click on the frame at a point of w, delivered as the window
    // system delivers it: to whatever lies on top there.
    static void clickOn(QWidget* w, QPoint at = QPoint(-1, -1)) {
        if (at == QPoint(-1, -1)) at = w->rect().center();
        const QPoint inFrame = frame().mapFromGlobal(w->mapToGlobal(at));
        QTest::mouseClick(frame().windowHandle(), Qt::LeftButton, Qt::NoModifier, inFrame);
        QApplication::processEvents();
    }
    // What a click at the centre of w reaches.
    static QWidget* onTopAt(QWidget* w) {
        return frame().childAt(frame().mapFromGlobal(w->mapToGlobal(w->rect().center())));
    }
    static bool reaches(QWidget* w) {
        QWidget* hit = onTopAt(w);
        return hit && (hit == w || w->isAncestorOf(hit));
    }
};

} // namespace

TEST_F(WindowsAndModesTest, ProgrammingModeUncoversTheConsolePanelAfterClicksOnTheButtonScreen) {
    frmTop& bar = frmTop::instance();
    Main& console = Main::instance();
    frmSequenceShortcuts& buttons = frmSequenceShortcuts::instance();
    std::vector<QWidget*> panel{console.BTON, console.bt_store, console.cmdRecordAndAddScene,
                                console.cmdSaveChanges};
    for (QLineEdit* box : console.txtfadeTime)
        panel.push_back(box);

    auto clickAroundTheButtonScreen = [&] {
        clickOn(&buttons, QPoint(buttons.width() / 2, buttons.height() / 2));
        clickOn(&buttons, QPoint(10, 10)); // the page strip
        clickOn(buttons.sldrGrandMaster);
        clickOn(buttons.lblNewButton);
        clickOn(&buttons, QPoint(buttons.width() - 5, buttons.height() - 5));
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        bar.cmdPlaybackMode->click();
        ASSERT_TRUE(buttons.isVisible());
        clickAroundTheButtonScreen();
        clickOn(bar.cmdProgramingMode);
        EXPECT_TRUE(bar.programingMode);
        EXPECT_FALSE(buttons.isVisible()) << "the button screen gives way on one display";
        for (QWidget* w : panel)
            EXPECT_TRUE(reaches(w)) << w->objectName().toStdString() << " is covered by "
                                    << (onTopAt(w) ? onTopAt(w)->objectName().toStdString() : "nothing");
        EXPECT_TRUE(reaches(&fixture::instance())) << "the stage plot comes back on top";
        // Pressing Programming Mode again after a click elsewhere keeps them on top.
        clickOn(&console, QPoint(2, 2));
        clickOn(bar.cmdProgramingMode);
        EXPECT_TRUE(reaches(&fixture::instance()));
    }
    // A click on a time box reaches the box: its keypad opens.
    frame().grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/programming_mode.png"));
    clickOn(console.txtfadeTime[0]);
    EXPECT_TRUE(frmKeyPad::instance().isVisible());
    frmKeyPad::instance().hide();
}

// The console's hidden toolbar is reached from the top bar's Tools menu and
// every one of its twenty buttons does its work.
TEST_F(WindowsAndModesTest, EveryButtonOfTheConsoleToolbarWorksFromTheTopBar) {
    Main& console = Main::instance();
    frmTop::instance().cmdTop[1]->click();
    ASSERT_FALSE(popped.empty());
    ASSERT_EQ(popped.back(), console.Prefrences);
    auto* toolbar = console.Prefrences->findChild<QMenu*>(QStringLiteral("clkToolbar1"));
    ASSERT_NE(toolbar, nullptr);
    ASSERT_EQ(toolbar->actions().size(), 20);

    auto shown = [](const QString& name) {
        QWidget* w = services::appShell().windowByName(name);
        return w && w->isVisible();
    };
    struct Case {
        int button;
        std::function<bool()> done;
    };
    const std::vector<Case> cases{
        {1, [] { return DialogConfirm::instance().isVisible(); }},
        {2, [] { return sequenceProperties::instance().isVisible(); }},
        {3, [] { return DialogConfirm::instance().isVisible(); }},
        {4, [&] { return shown(win::profileEditor); }},
        {5, [&] { return shown(win::dmxOutput); }},
        {6, [&] { return shown(win::fixtureList); }},
        {7, [&] { return shown(win::shapeGenerator); }},
        {8, [&] { return shown(win::palettes); }},
        {9, [&] { return shown(win::shortcuts); }},
        {10, [&] { return shown(win::submaster); }},
        {11, [&] { return shown(win::fog); }},
        {12, [&] { return shown(win::scheduler); }},
        {13, [&] { return shown(win::timeline); }},
        {14, [&] { return shown(win::dmxInput); }},
        {15, [&] { return shown(win::mediaPlayer); }},
        {16,
         [&] {
             return shown(win::beatDetect) &&
                    miscGlobalFunctions::readIniValue(
                        file(QStringLiteral("zlc.ini")), QStringLiteral("Windows"),
                        QStringLiteral("AudioTrigger"), QString()) == QLatin1String("True");
         }},
        {17, [&] { return shown(win::visualizer); }},
        {18, [&] { return shown(win::sequenceWizard); }},
        {19, [&] { return shown(win::masterFader); }},
        {20, [] { return shell::consoleBlackedOut(); }},
    };
    for (const Case& c : cases) {
        QAction* a = toolbar->actions()[c.button - 1];
        SCOPED_TRACE(a->text().toStdString());
        EXPECT_EQ(a->text(), console.Toolbar1[c.button - 1]);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &frmPlayBackManager::instance()) w->hide();
        for (const QString& name : {win::fog, win::palettes, win::beatDetect})
            services::appShell().unloadWindow(name);
        a->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(c.done());
    }
    services::appShell().unloadWindow(win::visualizer);
    if (shell::consoleBlackedOut()) services::programmer().lblBlackout_Click();
}
