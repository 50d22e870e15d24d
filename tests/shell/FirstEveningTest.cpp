// The operator's first evening on a new data folder, through the program's
// own windows: the first start, the palette pages of a new show.
#include "core/DataFolder.h"
#include "core/Dialog.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "palettes/frmPalettes.h"
#include "patch/fixture.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "shell/frmTop.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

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
        Main::popupMenu = [](QMenu*) {};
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
    static void shot(QWidget& w, const char* name) {
        w.grab().save(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name));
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
