/*
 * Checks that window names lead to windows: each of three names must give the same widget on every
 * lookup, and the console's show and unload calls must act on that widget. A name without a window
 * must give null.
 */
#include "shell/WindowRouter.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "shell/InstallSeams.h"
#include "support/TestEnv.h"

#include <QWidget>

class WindowRouterTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        allowUnexpectedPrompts = true; // windows may report a missing picture
        ZLC1::resetToEmpty();
        ZLC1::initialiseForStartup();
        installAllSeams();
    }
};

TEST_F(WindowRouterTest, ShowsAndHidesTheWindowsTheConsoleNames) {
    auto& core = services::appShell();
    for (const QString& name : {win::stagePlot, win::profileEditor, win::palettes}) {
        QWidget* w = shell::windowByName(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        EXPECT_EQ(w, shell::windowByName(name)) << "one window per name";
        core.showWindow(name);
        // isHidden is false once the window itself has been shown, even if a parent is not on
        // screen; isVisible would need the parents shown as well.
        EXPECT_FALSE(w->isHidden()) << name.toStdString();
        core.unloadWindow(name);
        EXPECT_FALSE(w->isVisible()) << name.toStdString();
    }
    // Windows the console does not have yet are ignored, not created.
    EXPECT_EQ(shell::windowByName(win::eventEditor), nullptr);
    core.showWindow(win::eventEditor);
}
