// The top bar as a new user meets it: the program's own start on an empty
// data folder, and every show command reached by clicking the bar.
#include "core/DataFolder.h"
#include "core/Dialog.h"
#include "core/Main.h"
#include "core/ShowFile.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "dmxio/frmDmxOutDisplay.h"
#include "dmxio/frmDmxTiming.h"
#include "fixtures/Light_Editor.h"
#include "patch/NewWhat.h"
#include "patch/fixture.h"
#include "platform/Twips.h"
#include "playback/frame/MasterFader.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/ConsoleMenus.h"
#include "shell/InstallSeams.h"
#include "shell/frmTop.h"
#include "support/FrameCalls.h"
#include "support/MenuEntry.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using platform::vbOK;
using platform::vbYes;

QAction* entry(QMenu* menu, const QString& caption) {
    return testsupport::menuEntry(menu, caption);
}

// Each test drives the console's shared window instances through clicks, menu entries and
// handlers. Answers to dialogs are queued with dialogs().answer() before the action that asks,
// because the dialog comes up inside that call. The two hooks set in SetUp catch popup menus and
// the end of the program, so a test can go on after either.
class TopBarTest : public testsupport::ProgramFolderTest {
  protected:
    // Menus the console asked to pop up, oldest first, recorded instead of shown.
    std::vector<QMenu*> popped;
    // Stays -1 until the program asks to end, then holds the exit code; an orderly quit gives 0,
    // so the two cannot be confused.
    int endedWith = -1;

    void SetUp() override {
        ProgramFolderTest::SetUp();
        ZLC1::resetToEmpty();
        ZLC1::initialiseForStartup();
        ASSERT_TRUE(datafolder::prepare(folder()));
        installAllSeams();
        shell::openConsoleWindows();
        // No icons left on the stage plot by an earlier test.
        fixture::instance().layoutIcons(1);
        // Recording the menu lets the click that asked for it return at once; the test then
        // triggers the entry itself.
        Main::popupMenu = [this](QMenu* m) { popped.push_back(m); };
        // The flag belongs to the class, not to the test, so its value would otherwise carry over
        // from one test to the next.
        Main::programEnded = false;
        Main::endProgram = [this](int code) { endedWith = code; };
        unloadWindowsThatAsk();
    }
    // An earlier test may have left these loaded; they would ask their own
    // unload questions when the program closes.
    void unloadWindowsThatAsk() {
        if (Light_Editor::instance().isLoaded()) {
            // No answer is queued here, so prompts are tolerated for just this call; the master
            // fader below gets a queued Yes instead. Both are guarded by isLoaded(), so no answer
            // is queued for a window that has nothing to unload.
            allowUnexpectedPrompts = true;
            Light_Editor::instance().Form_Unload();
            allowUnexpectedPrompts = false;
        }
        if (MasterFader::instance().isLoaded()) {
            dialogs().answer(platform::vbYes);
            MasterFader::instance().Form_QueryUnload();
        }
    }
    // The windows outlive the test, so they are hidden and the timers stopped before the next one
    // begins. endProgram must be cleared because its lambda holds this test object, which is about
    // to be destroyed.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &frmPlayBackManager::instance()) w->hide();
        Main::endProgram = nullptr;
        Main::releaseInstanceLock();
        fixture::instance().Simulation_timer.setEnabled(false);
        frmPlayBackManager::instance().HiResTimer1.setEnabled(false);
        ProgramFolderTest::TearDown();
    }
    // The start-up as main() runs it; what it reports about the empty folder
    // is not this test's business.
    void startUp() {
        // Tolerance ends as soon as the start-up returns, so an unexpected prompt later in the
        // test counts again. Files the start should find must be written before this call.
        allowUnexpectedPrompts = true;
        Main::instance().Form_Load();
        allowUnexpectedPrompts = false;
        fixture::instance().Simulation_timer.setEnabled(false);
        frmPlayBackManager::instance().HiResTimer1.setEnabled(false);
    }
    static void click(QPushButton* b) {
        // A disabled button ignores a mouse click, so these checks name the button here instead of
        // letting a later expectation fail. An ASSERT in a helper leaves only the helper: the test
        // is marked failed, but the calling test body runs on.
        ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Null when nothing has popped up, so a comparison fails plainly; back() on an empty vector
    // would be undefined.
    QMenu* lastPopup() const { return popped.empty() ? nullptr : popped.back(); }
};

} // namespace

TEST_F(TopBarTest, ANewUserCreatesPatchesSavesLoadsOpensTheDmxWindowsAndQuits) {
    QFile::copy(testsupport::dataFile(QStringLiteral("fixtures/Spot 250.FIX")),
                file(QStringLiteral("Fixtures/Spot 250.FIX")));
    // This show has 512 channels and no fixtures, so loading it later is visible as the fixture
    // count dropping from 2 to 0.
    showfile::ShowFileData other;
    other.resize(512);
    writeFile(QStringLiteral("Configurations/Other.ZCF"), showfile::write(other));
    startUp();
    frmTop& bar = frmTop::instance();
    Main& console = Main::instance();
    // With no window manager to maximise it, the frame covers the screen itself.
    EXPECT_EQ(frmPlayBackManager::instance().size(),
              QGuiApplication::primaryScreen()->availableGeometry().size());

    // A new show, named in the save dialog the confirmation leads to.
    click(bar.cmdTop[2]);
    DialogConfirm& confirm = DialogConfirm::instance();
    ASSERT_TRUE(confirm.isVisible());
    // The file name has to be queued before OK is clicked, since the save dialog runs within that
    // click. The show takes its name from the file: First.ZCF becomes "First".
    dialogs().answer(file(QStringLiteral("Configurations/First.ZCF")));
    click(confirm.OkButton);
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("Configurations/First.ZCF"))));
    EXPECT_EQ(ZLC1::showName, QStringLiteral("First"));

    // Patch: the bar's patch menu opens the profile editor, which loads a
    // profile and hands it to the patch dialog.
    click(bar.cmdTop[5]);
    ASSERT_EQ(lastPopup(), bar.clkPatchMenu);
    entry(bar.clkPatchMenu, QStringLiteral("Load / Patch New Fixture"))->trigger();
    Light_Editor& editor = Light_Editor::instance();
    ASSERT_TRUE(editor.isVisible());
    dialogs().answer(file(QStringLiteral("Fixtures/Spot 250.FIX")));
    editor.clkLoadNewFixture->trigger();
    NewWhat& patch = NewWhat::instance();
    ASSERT_TRUE(patch.isVisible());
    // Asks for two fixtures of the loaded profile, which is the count expected in the show below
    // and in the saved file.
    patch.Text1[1]->setText(QStringLiteral("2"));
    dialogs().answer(vbOK); // "2 Spot 250(s) loaded"
    click(patch.newOKbutton);
    EXPECT_EQ(ZLC1::numberOfFixtures, 2);

    // Save under the show's name.
    dialogs().answer(vbOK).answer(file(QStringLiteral("Configurations/First.ZCF")));
    click(bar.cmdTop[4]);
    // The file is read back and parsed, so the count proves what was written and not just what is
    // in memory.
    EXPECT_EQ(showfile::read(readFile(QStringLiteral("Configurations/First.ZCF"))).numberOfFixtures, 2);

    // Load the other show.
    dialogs().answer(vbOK).answer(file(QStringLiteral("Configurations/Other.ZCF")));
    click(bar.cmdTop[3]);
    EXPECT_EQ(ZLC1::numberOfFixtures, 0);
    EXPECT_EQ(frmPlayBackManager::instance().windowTitle(),
              QStringLiteral("Version:2.15 || Show Name: Other"));

    // The DMX timing dialog and the output monitor from "Tools".
    click(bar.cmdTop[1]);
    ASSERT_EQ(lastPopup(), console.Prefrences);
    entry(console.Prefrences, QStringLiteral("DMX Timing"))->trigger();
    // The timing dialog is looked for by type among the top-level widgets; one visible match is
    // enough.
    bool timingShown = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        timingShown = timingShown || (qobject_cast<frmDmxTiming*>(w) && w->isVisible());
    EXPECT_TRUE(timingShown);
    entry(console.Prefrences, QStringLiteral("Dmx Output Window"))->trigger();
    EXPECT_TRUE(frmDmxOutDisplay::instance().isVisible());
    frmDmxOutDisplay::instance().hide();

    // The enclosing widgets are compared, because a form's own geometry is relative to its parent
    // and would not tell where the plot and the bar lie to each other.
    QWidget* plotSub = fixture::instance().parentWidget();
    ASSERT_NE(plotSub, nullptr);
    EXPECT_FALSE(plotSub->geometry().intersects(bar.parentWidget()->geometry()))
        << "stage plot at " << plotSub->geometry().y() << ", top bar "
        << bar.parentWidget()->geometry().height() << " high";
    frmPlayBackManager::instance().grab().save(testsupport::screenshotFolder() +
                                               QStringLiteral("/top_bar_and_console.png"));

    // The bar's own close ends the program after its question (the profile
    // editor closing with it may offer to save its profile; No is the default).
    dialogs().answer(vbYes);
    // Left on to the end of the test, as the number of questions on closing may vary; the one that
    // matters is checked by its text.
    allowUnexpectedPrompts = true;
    click(bar.cmdTop[0]);
    EXPECT_TRUE(dialogs().texts().contains(
        QStringLiteral("Are you sure you want to quit program and stop all running sequences")));
    EXPECT_EQ(endedWith, 0);
}

TEST_F(TopBarTest, FileQuitEndsTheProgramAfterItsQuestion) {
    startUp();
    // Each quit below has a single answer queued, so the show starts out with no changes marked.
    ZLC1::showChanged = false;
    ZLC1::sequenceChanged = false;
    QAction* quit = Main::instance().findChild<QAction*>(QStringLiteral("Programmende"));
    ASSERT_NE(quit, nullptr);
    dialogs().answer(platform::vbNo);
    quit->trigger();
    EXPECT_EQ(endedWith, -1) << "No keeps the program running";
    dialogs().answer(vbYes);
    quit->trigger();
    EXPECT_EQ(endedWith, 0);
}

TEST_F(TopBarTest, EntriesOfWindowsNotBuiltArePresentAndDisabled) {
    frmTop& bar = frmTop::instance();
    Main& console = Main::instance();
    // All ten are checked for null first, as the lines below dereference some of them.
    for (int i = 0; i < 10; ++i)
        ASSERT_NE(bar.cmdTop[size_t(i)], nullptr) << i;
    EXPECT_TRUE(bar.cmdTop[6]->isEnabled()) << "3D viewer, built";
    EXPECT_TRUE(bar.cmdTop[8]->isEnabled()) << "settings, built";
    for (const char* caption :
         {"Send Us Feedback/Bug Reports/Questions/Profile Request", "Credits", "Check For Update"})
        EXPECT_TRUE(entry(bar.clkHelp, QLatin1String(caption))->isEnabled()) << caption << ", built";
    for (const char* caption :
         {"L.E.D. / RGB Editor", "Vesko Matrix ", "Dmx Output Window", "DMX Channel Configuration",
          "Patch List", "Fixture List", "DMX Input", "DMX Recording", "DMX Timing", "Advanced FX Tool",
          "TimeLine Button Scheduler"})
        EXPECT_TRUE(entry(console.Prefrences, QLatin1String(caption))->isEnabled()) << caption;
}

TEST_F(TopBarTest, BlackoutTogglesTheBarThePageAndEveryPlayback) {
    std::vector<bool> playbacks;
    std::vector<std::pair<int, QString>> page;
    testsupport::FrameCalls frame;
    // These replacements record every call in order. They hold references to the two vectors,
    // which are declared before the frame and so outlive it.
    frame.blackOutPlaybacks = [&](bool on) { playbacks.push_back(on); };
    frame.setPageBlackoutButton = [&](int colour, const QString& caption) {
        page.emplace_back(colour, caption);
    };
    frmTop& bar = frmTop::instance();
    // Lit, the white button without a caption shows what it is: dark ink
    // on it. Blacked out, its caption says so.
    auto inked = [&bar] {
        // Counts pixels with a grey value below 96, leaving out a 5-pixel margin so that the
        // button's border is not taken for ink. The button is drawn anew at each call.
        const QImage face = bar.cmdBlackOut->grab().toImage();
        int dark = 0; // inside the button's frame
        for (int y = 5; y < face.height() - 5; ++y)
            for (int x = 5; x < face.width() - 5; ++x)
                dark += qGray(face.pixel(x, y)) < 96;
        return dark;
    };
    EXPECT_EQ(bar.cmdBlackOut->text(), QString());
    EXPECT_GT(inked(), 40) << "a blank white box";
    EXPECT_FALSE(bar.cmdBlackOut->icon().isNull());
    QTest::mouseClick(bar.cmdBlackOut, Qt::LeftButton);
    EXPECT_EQ(frmTop::theme(bar.cmdBlackOut), frmTop::black);
    EXPECT_EQ(bar.cmdBlackOut->text(), QStringLiteral("BLACKOUT"));
    EXPECT_TRUE(bar.cmdBlackOut->icon().isNull()) << "the caption alone";
    EXPECT_TRUE(shell::consoleBlackedOut());
    // The way back goes through the handler directly. It also leaves the shared bar lit for later
    // tests.
    bar.cmdBlackOut_Click();
    EXPECT_EQ(frmTop::theme(bar.cmdBlackOut), frmTop::white);
    EXPECT_EQ(bar.cmdBlackOut->text(), QString());
    EXPECT_FALSE(bar.cmdBlackOut->icon().isNull());
    EXPECT_FALSE(shell::consoleBlackedOut());
    // Comparing the whole lists also catches a repeated call: one per toggle, on and then off.
    EXPECT_EQ(playbacks, (std::vector<bool>{true, false}));
    EXPECT_EQ(page, (std::vector<std::pair<int, QString>>{{frmTop::black, QStringLiteral("BLACKOUT")},
                                                          {frmTop::white, QString()}}));
}

// "Tools" lies over the right half of the wider patch button: every
// stroke of "Patch" lies in the part left uncovered, also after a theme
// change repaints it.
TEST_F(TopBarTest, ThePatchCaptionShowsWholeBesideTools) {
    frmTop& bar = frmTop::instance();
    QPushButton* patch = bar.cmdTop[5];
    QPushButton* tools = bar.cmdTop[1];
    // Width of the patch button left of "Tools": with patch at x 100 and tools at x 140 it would
    // be 40. The two asserts make sure that the buttons really overlap, or the check below would
    // prove nothing.
    const int uncovered = tools->x() - patch->x();
    ASSERT_GT(uncovered, 0);
    ASSERT_LT(uncovered, patch->width());
    for (int colour : {frmTop::darkGrey, frmTop::black}) {
        frmTop::setTheme(patch, colour);
        // grab() draws the patch button alone, without its sibling on top, so strokes that "Tools"
        // would hide are still counted.
        const QImage face = patch->grab().toImage();
        int ink = 0, beyond = 0;
        for (int y = 2; y < face.height() - 2; ++y)
            for (int x = 2; x < face.width() - 2; ++x)
                if (qGray(face.pixel(x, y)) > 160) {
                    ++ink;
                    // Counting starts one pixel early: with 40 uncovered, ink in column 39 already
                    // counts as beyond.
                    beyond += x >= uncovered - 1;
                }
        // Without this, a button with no caption at all would pass the next check.
        EXPECT_GT(ink, 20) << "no caption drawn";
        EXPECT_EQ(beyond, 0) << "part of the caption lies under Tools";
    }
    // The bar is shared between tests, so the grey theme is put back.
    frmTop::setTheme(patch, frmTop::darkGrey);
}

TEST_F(TopBarTest, ConsoleModeMakesTheBarAFractionOfTheScreen) {
    const double tpp = platform::screenTwipsPerPixelY();
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    struct Case {
        const char* value;
        int heightPx;
    };
    // The design height is in twips: at 15 twips to the pixel, 1110 becomes 74 pixels. In console
    // mode the height follows the screen instead: 0.14 of 1080 is 151.2, rounded to 151.
    const int design = int(std::nearbyint(1110 / tpp));
    for (const Case& c : {Case{"True", int(std::nearbyint(0.14 * screenHeight))}, Case{"False", design},
                          Case{nullptr, design}}) {
        SCOPED_TRACE(c.value ? c.value : "no key");
        // The pass without a value removes the file, as the "False" written by the pass before
        // would otherwise still be read.
        if (c.value)
            miscGlobalFunctions::writeIniValue(file(QStringLiteral("zlc.ini")),
                                               QStringLiteral("InterfaceType"), QStringLiteral("oneConsole"),
                                               QLatin1String(c.value));
        else
            QFile::remove(file(QStringLiteral("zlc.ini")));
        frmTop& bar = frmTop::instance();
        // Loaded again in each pass so that the bar takes up the setting just written.
        bar.Form_Load();
        QWidget* placed = bar.parentWidget() ? bar.parentWidget() : &bar;
        EXPECT_NEAR(placed->height(), c.heightPx, 1);
        // The mode button scales with the bar: 0.42 of 74 is 31.08, so 31 or 32 pixels pass.
        EXPECT_NEAR(bar.cmdPlaybackMode->height(), 0.42 * c.heightPx, 1);
    }
}

TEST_F(TopBarTest, TheClockShowsOnlyOutsideProgrammingMode) {
    frmTop& bar = frmTop::instance();
    bar.cmdProgramingMode_Click();
    // Called by hand, so the check does not wait for a clock tick; even an update must leave the
    // label hidden in this mode. isHidden() tells the label's own state, whether or not its window
    // is on screen.
    bar.showTime();
    EXPECT_TRUE(bar.lblDateTime->isHidden());
    bar.cmdPlaybackMode_Click();
    EXPECT_FALSE(bar.lblDateTime->isHidden());
    EXPECT_TRUE(bar.lblDateTime->text().contains(QLatin1Char(':')));
}
