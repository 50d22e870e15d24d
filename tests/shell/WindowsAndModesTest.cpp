// The windows and the two modes as an operator meets them, started as the
// program starts: the seams, the console's windows and the start-up.
#include "../patch/StageShow.h"
#include "buttons/ButtonWizards.h"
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
#include "effects/frmFogControl.h"
#include "effects/frmStrobe.h"
#include "palettes/frmPalettes.h"
#include "patch/NewWhat.h"
#include "patch/fixture.h"
#include "platform/Dialogs.h"
#include "platform/TickPump.h"
#include "platform/Timer.h"
#include "platform/Twips.h"
#include "playback/engine/frmKeyPad.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/frmPageSubmasters.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/ConsoleMenus.h"
#include "shell/InstallSeams.h"
#include "shell/WindowPlacement.h"
#include "shell/frmBackupRestore.h"
#include "shell/frmTop.h"
#include "showcontrol/audio/BeatDetect.h"
#include "support/ScreenChild.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

class WindowsAndModesTest : public testsupport::ProgramFolderTest {
  protected:
    std::vector<QMenu*> popped;

    void SetUp() override {
        ProgramFolderTest::SetUp();
        allowUnexpectedPrompts = true; // the start-up may report what this folder lacks
        stageshow::resetState();
        stageshow::makeSpotClass();
        startConsoleOnEmptyShow();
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
        // The live strobe and fog controls lie over the group page's strip.
        for (const QString& name : {win::strobe, win::fog})
            EXPECT_TRUE(reaches(services::appShell().windowByName(name))) << name.toStdString();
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
    frame().grab().save(testsupport::screenshotFolder() + QStringLiteral("/programming_mode.png"));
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

// The page tool the top bar shows in Playback Mode opens the wizards, and the
// user modes lock every control of their list across the five windows.
TEST_F(WindowsAndModesTest, TheWizardToolWorksAndTheUserModesLockTheirControls) {
    frmTop& bar = frmTop::instance();
    Main& console = Main::instance();
    bar.cmdPlaybackMode->click();
    ASSERT_TRUE(bar.cmdButtonWizard->isVisible());
    EXPECT_TRUE(bar.cmdButtonWizard->isEnabled());
    EXPECT_EQ(bar.cmdButtonWizard->text(), QStringLiteral("Sequence Wizzard"));
    bar.cmdButtonWizard->click();
    EXPECT_TRUE(frmStartWizard::instance().isVisible());
    frmStartWizard::instance().hide();

    frmSequenceShortcuts& screen = frmSequenceShortcuts::instance();
    auto action = [](QWidget& w, const char* name) { return w.findChild<QAction*>(QLatin1String(name)); };
    std::vector<std::pair<std::string, std::function<bool()>>> locked{
        {"Delete Button", [&] { return action(screen, "clkDeleteShortcut")->isEnabled(); }},
        {"Delete Page", [&] { return action(screen, "clkDeletePage")->isEnabled(); }},
        {"Delete Preset",
         [&] { return action(palettes::frmPalettes::instance(), "clkDeletePreset")->isEnabled(); }},
        {"Button Wizard", [&] { return bar.cmdButtonWizard->isEnabled(); }},
        {"Delete View", [&] { return bar.clkDeleteView->isEnabled(); }},
        {"Remove Fixture", [&] { return console.removefixture->isEnabled(); }},
        {"fog controller", [] { return frmFogControl::instance().sldrFreQuency->isEnabled(); }},
    };
    for (int i : {1, 2, 3, 4, 5, 7})
        locked.push_back(
            {"top bar " + std::to_string(i), [&bar, i] { return bar.cmdTop[size_t(i)]->isEnabled(); }});
    for (const char* mode : {"User Only", "Programmer/User"}) {
        SCOPED_TRACE(mode);
        console.userMode = QLatin1String(mode);
        console.applyUserMode();
        const bool enabled = console.userMode == QLatin1String("Programmer/User");
        for (const auto& [name, isEnabled] : locked)
            EXPECT_EQ(isEnabled(), enabled) << name;
    }
    console.userMode.clear();
}

// The channel map opened from Tools shows the universes and the patch as it
// is, and the RGB editor opens from its entry.
TEST_F(WindowsAndModesTest, TheChannelMapAndTheRgbEditorOpenFromTools) {
    Main& console = Main::instance();
    NewWhat& map = NewWhat::instance();
    console.dmxChannelConfigurationClick->trigger();
    ASSERT_TRUE(map.isVisible());
    EXPECT_GT(map.cmgUniverseComboListBox->count(), 0);
    const int free = map.boxBackColour(1);
    map.close();
    ZLC1::channelFixtureName(1) = QStringLiteral("Spot 1"); // what a patch leaves at its start
    console.dmxChannelConfigurationClick->trigger();
    EXPECT_NE(map.boxBackColour(1), free) << "channel 1 is patched now";
    EXPECT_EQ(map.windowTitle(), QStringLiteral("Dmx Configuration"));
    map.close();

    auto* rgb = console.findChild<QAction*>(QStringLiteral("clkRGBEditor"));
    ASSERT_NE(rgb, nullptr);
    EXPECT_TRUE(rgb->isEnabled());
    rgb->trigger();
    EXPECT_TRUE(services::appShell().windowByName(win::rgbEditor)->isVisible());
}

// ---- the strip under the button screen, on two screen sizes ----

namespace {

bool isScreenChild() {
    return qEnvironmentVariableIsSet("CORVANTA_SCREEN_CHILD");
}

// The tests that must see a full HD or a laptop screen, run by OnScreen.
class OnScreenChild : public WindowsAndModesTest {};

} // namespace

// In Playback Mode the strobe window (right), the audio trigger panel
// (middle) and the fog window (left) lie level with each other under the
// button screen, over the group submaster page that runs along the same
// strip; clicks at their lower halves reach their controls, also after the
// page itself was clicked.
TEST_F(OnScreenChild, TheLiveWindowsLieOverTheGroupPageUnderTheButtonScreen) {
    if (!isScreenChild()) GTEST_SKIP() << "run by OnScreen on a screen of its size";
    // The start-up opens Playback Mode with the page on show: its grand
    // master and blackout are there from the start.
    EXPECT_TRUE(frmPageSubmasters::instance().isVisible()) << "the group page is up after the start-up";
    frmTop& bar = frmTop::instance();
    bar.cmdPlaybackMode->click();
    QApplication::processEvents();
    const QRect desk = QGuiApplication::primaryScreen()->geometry();
    // Places in the frame's document area, as the windows of the frame have them.
    QWidget* area = frame().mdiArea()->viewport();
    auto placed = [area](QWidget* w) {
        return QRect(area->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->size());
    };
    frmSequenceShortcuts& buttons = frmSequenceShortcuts::instance();
    frmPageSubmasters& page = frmPageSubmasters::instance();
    showcontrol::BeatDetect& beat = showcontrol::BeatDetect::instance();
    frmStrobe& strobe = frmStrobe::instance();
    frmFogControl& fog = frmFogControl::instance();
    ASSERT_TRUE(page.isVisible());
    const QRect strip = placed(&page);
    EXPECT_GE(strip.top(), placed(&buttons).bottom()) << "the strip lies under the button screen";
    EXPECT_TRUE(area->rect().contains(strip));
    const int quarter = int(std::nearbyint(desk.width() / 4.0 - 100 / 15.0));
    struct Case {
        const char* name;
        QWidget* window;
        int left;
        std::vector<QWidget*> controls;
    };
    const std::vector<Case> cases{
        {"strobe",
         &strobe,
         int(0.995 * desk.width()) - quarter,
         {strobe.rate, strobe.intensity, strobe.VSlider1}},
        {"fog",
         &fog,
         frmPageSubmasters::masterColumnPx(strip.width()),
         {fog.cmdFogIt, fog.sldrFogIntensity, fog.sldrFreQuency}},
        {"audio trigger",
         &beat,
         (desk.width() - quarter) / 2,
         {beat.sensitivitySlider(), beat.startButton()}},
    };
    auto lowerHalf = [](QWidget* w) { return QPoint(w->width() / 2, w->height() * 3 / 4); };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(c.window->isVisible());
            const QRect r = placed(c.window);
            EXPECT_EQ(r.top(), strip.top());
            EXPECT_EQ(r.left(), c.left);
            EXPECT_EQ(r.width(), quarter);
            EXPECT_EQ(r.height(), strip.height());
            for (QWidget* control : c.controls) {
                const QPoint at = frame().mapFromGlobal(control->mapToGlobal(lowerHalf(control)));
                QWidget* hit = frame().childAt(at);
                EXPECT_TRUE(hit && (hit == control || control->isAncestorOf(hit)))
                    << control->objectName().toStdString() << " is covered by "
                    << (hit ? hit->objectName().toStdString() : "nothing");
            }
        }
        // Between the fog window and the audio trigger panel the page itself
        // takes the click, which raises it in the frame.
        const QPoint gap =
            area->mapToGlobal(QPoint((placed(&fog).right() + placed(&beat).left()) / 2, strip.center().y()));
        QWidget* hit = frame().childAt(frame().mapFromGlobal(gap));
        EXPECT_TRUE(hit && (hit == &page || page.isAncestorOf(hit)));
        clickOn(&page, page.mapFromGlobal(gap));
        // The page's grand master and blackout lie left of the fog window.
        for (QWidget* control :
             {static_cast<QWidget*>(page.sldrGrandMaster), static_cast<QWidget*>(page.cmdBlackOut)})
            EXPECT_TRUE(reaches(control))
                << control->objectName().toStdString() << " is covered by "
                << (onTopAt(control) ? onTopAt(control)->objectName().toStdString() : "nothing");
    }
    // The button screen's own strip above stays uncovered.
    EXPECT_TRUE(reaches(buttons.sldrGrandMaster));
    frame().grab().save(testsupport::screenshotFolder() +
                        QStringLiteral("/strip_%1x%2.png").arg(desk.width()).arg(desk.height()));
}

// Under a window manager the frame gets its size after the strip was placed:
// its title bar takes the top of the screen. The live windows and the group
// page then still lie wholly in the frame, every control of theirs with them.
TEST_F(OnScreenChild, TheStripStaysInTheFrameWhenATitleBarTakesTheScreensTop) {
    if (!isScreenChild()) GTEST_SKIP() << "run by OnScreen on a screen of its size";
    frmTop::instance().cmdPlaybackMode->click();
    QApplication::processEvents();
    const QRect whole = frame().geometry();
    constexpr int title = 19;
    frame().showNormal();
    frame().setGeometry(whole.adjusted(0, title, 0, 0));
    QApplication::processEvents();
    QWidget* area = frame().mdiArea()->viewport();
    for (QWidget* w :
         std::vector<QWidget*>{&frmPageSubmasters::instance(), &showcontrol::BeatDetect::instance(),
                               &frmStrobe::instance(), &frmFogControl::instance()}) {
        SCOPED_TRACE(w->objectName().toStdString());
        ASSERT_TRUE(w->isVisible());
        QList<QWidget*> all = w->findChildren<QWidget*>();
        all.push_back(w);
        for (QWidget* c : all) {
            if (!c->isVisibleTo(w)) continue;
            const QRect r(area->mapFromGlobal(c->mapToGlobal(QPoint(0, 0))), c->size());
            EXPECT_TRUE(area->rect().contains(r))
                << c->objectName().toStdString() << " at " << r.y() << ".." << r.bottom() << " in a frame "
                << area->height() << " high";
        }
    }
    frame().grab().save(testsupport::screenshotFolder() +
                        QStringLiteral("/strip_titled_%1x%2.png").arg(whole.width()).arg(whole.height()));
    // A frame far lower than the screen, as before a window manager
    // maximises it, and then the whole screen again: the strip goes back
    // under the button screen, off its "Master Dimmer".
    frame().setGeometry(whole.adjusted(0, 0, 0, -whole.height() / 3));
    QApplication::processEvents();
    frame().setGeometry(whole);
    frame().showMaximized();
    QApplication::processEvents();
    frmSequenceShortcuts& buttons = frmSequenceShortcuts::instance();
    EXPECT_TRUE(reaches(buttons.sldrGrandMaster))
        << "the Master Dimmer is covered by "
        << (onTopAt(buttons.sldrGrandMaster) ? onTopAt(buttons.sldrGrandMaster)->objectName().toStdString()
                                             : "nothing");
    const QRect placedButtons(area->mapFromGlobal(buttons.mapToGlobal(QPoint(0, 0))), buttons.size());
    EXPECT_GT(area->mapFromGlobal(frmFogControl::instance().mapToGlobal(QPoint(0, 0))).y(),
              placedButtons.bottom());
}

TEST(OnScreen, TheStripAndTheMessageBoxesOnAFullHdAndALaptopScreen) {
    if (isScreenChild()) GTEST_SKIP() << "the child checks itself";
    for (const QSize size : {QSize(1920, 1080), QSize(1280, 800)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const testsupport::ChildRun run =
            testsupport::runOnScreen(size, QStringLiteral("OnScreenChild.*"),
                                     QStringLiteral("CORVANTA_SCREEN_CHILD"), QStringLiteral("1"));
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains("[  PASSED  ] 3 tests")) << run.output.toStdString();
    }
}

// ---- the walk over every window, on two screen sizes ----

namespace {

bool isWalkChild() {
    return qEnvironmentVariableIsSet("CORVANTA_WALK_CHILD");
}

class WindowWalkChild : public WindowsAndModesTest {
  protected:
    struct Opener {
        QString name;
        std::function<void()> open;
    };
    std::vector<QString> problems;

    // Every window of the console that is on screen now: its own windows
    // and the windows of the frame.
    static std::vector<QWidget*> shownWindows() {
        std::vector<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != &frame() && w->windowType() != Qt::Popup &&
                w->windowType() != Qt::ToolTip)
                out.push_back(w);
        for (QMdiSubWindow* sub : frame().mdiArea()->subWindowList())
            if (sub->isVisible() && sub->widget()) out.push_back(sub->widget());
        return out;
    }
    static QRect globalRect(QWidget* w) {
        QWidget* placed = w->isWindow() ? w : w->parentWidget();
        if (placed->isWindow()) return placed->frameGeometry();
        return QRect(placed->mapToGlobal(QPoint(0, 0)), placed->size());
    }
    static void closeOwnWindows() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != &frame()) w->hide();
        // A playback window's close box, as an operator closes it.
        for (QMdiSubWindow* sub : frame().mdiArea()->subWindowList())
            if (qobject_cast<frmPlayBackControl*>(sub->widget()) && sub->isVisible()) sub->close();
        services::appShell().unloadWindow(win::visualizer);
        QApplication::processEvents();
    }
    static QString label(QWidget* w) {
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                         : w->objectName();
    }

    // Where the windows that have a place of their own open: the patch
    // dialog, backup, drive choice and about windows centred on the screen,
    // the preferences at their designed place in the frame.
    static std::optional<QPoint> ownPlace(QWidget* w) {
        const QString name = label(w);
        const QRect desk = QGuiApplication::primaryScreen()->geometry();
        const QSize outer = w->frameGeometry().size();
        if (name == QLatin1String("NewWhat") || name == QLatin1String("frmBackupRestore") ||
            name == QLatin1String("frmDriveDir") || name == QLatin1String("About")) {
            const QRect centred(
                QPoint((desk.width() - outer.width()) / 2, (desk.height() - outer.height()) / 2), outer);
            // Too tall for that, it gives way to the top bar (checked below).
            const frmTop& bar = frmTop::instance();
            if (centred.intersects(QRect(bar.mapToGlobal(QPoint(0, 0)), bar.size()))) return std::nullopt;
            return centred.topLeft();
        }
        if (name == QLatin1String("Options"))
            return frame().mdiArea()->viewport()->mapToGlobal(
                QPoint(platform::twipsToPixels(1380), platform::twipsToPixels(5130)));
        return std::nullopt;
    }

    void check(const QString& where, QWidget* w, bool ownCloseNeeded) {
        const QString name = where + QStringLiteral(" / ") + label(w);
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect desk = screen->geometry();
        const QRect r = globalRect(w);
        if (!desk.contains(r))
            problems.push_back(name + QStringLiteral(": outside the screen at %1,%2 %3x%4")
                                          .arg(r.x())
                                          .arg(r.y())
                                          .arg(r.width())
                                          .arg(r.height()));
        if (const std::optional<QPoint> at = ownPlace(w); at && (r.topLeft() - *at).manhattanLength() > 2)
            problems.push_back(name + QStringLiteral(": at %1,%2 instead of %3,%4")
                                          .arg(r.x())
                                          .arg(r.y())
                                          .arg(at->x())
                                          .arg(at->y()));
        frmTop& bar = frmTop::instance();
        if (w != &bar) {
            for (QPushButton* b : bar.findChildren<QPushButton*>()) {
                if (!b->isVisible()) continue;
                if (QRect(b->mapToGlobal(QPoint(0, 0)), b->size()).intersects(r)) {
                    problems.push_back(name + QStringLiteral(": covers the top bar's ") + label(b));
                    break;
                }
            }
        }
        for (QWidget* c : w->findChildren<QWidget*>()) {
            // A control that shows part of its caption on purpose (a bare
            // tick box) is not cut.
            if (!c->isVisible() || shell::textWidthNeeded(c) == 0 ||
                c->property(shell::keepsItsWidth).toBool())
                continue;
            QString text;
            if (auto* l = qobject_cast<QLabel*>(c)) text = l->text();
            if (auto* b = qobject_cast<QAbstractButton*>(c)) text = b->text().remove(QLatin1Char('&'));
            int advance = 0;
            for (const QString& line : text.split(QLatin1Char('\n')))
                advance = std::max(advance, c->fontMetrics().horizontalAdvance(line));
            if (c->width() < advance)
                problems.push_back(
                    name +
                    QStringLiteral(": \"%1\" needs %2 px, has %3").arg(text).arg(advance).arg(c->width()));
        }
        const QSize size = desk.size();
        w->grab().save(
            testsupport::screenshotFolder() +
            QStringLiteral("/walk_%1x%2_%3.png")
                .arg(size.width())
                .arg(size.height())
                .arg(QString(where + QLatin1Char('_') + label(w))
                         .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"))));
        if (ownCloseNeeded && w->isWindow()) {
            QPointer<QWidget> alive(w); // a window may delete itself on closing
            const size_t asked = dialogs().prompts().size();
            QTest::keyClick(w, Qt::Key_Escape);
            QApplication::processEvents();
            // A window that asks before it closes has its close path too.
            if (alive && alive->isVisible() && dialogs().prompts().size() == asked)
                problems.push_back(name + QStringLiteral(": Escape does not close it"));
        }
    }

    std::vector<Opener> openers() {
        std::vector<Opener> out;
        frmTop& bar = frmTop::instance();
        Main& console = Main::instance();
        out.push_back({QStringLiteral("New"), [&bar] { bar.cmdTop[2]->click(); }});
        out.push_back({QStringLiteral("Backup"), [&bar] { bar.cmdTop[7]->click(); }});
        out.push_back({QStringLiteral("Backup drive"), [&bar] {
                           bar.cmdTop[7]->click();
                           frmBackupRestore::open().cmdBackup->click();
                       }});
        out.push_back({QStringLiteral("3D"), [&bar] { bar.cmdTop[6]->click(); }});
        out.push_back(
            {QStringLiteral("Settings"), [&bar] { QTest::mousePress(bar.cmdTop[8], Qt::LeftButton); }});
        for (QAction* a : bar.clkPatchMenu->actions())
            out.push_back({QStringLiteral("Patch ") + a->text(), [a] { a->trigger(); }});
        for (QAction* a : bar.clkHelp->actions()) {
            const QString t = a->text();
            if (t.startsWith(QLatin1String("Product")) || t == QLatin1String("Help") ||
                t.startsWith(QLatin1String("Check")))
                continue; // a browser or only a message
            out.push_back({QStringLiteral("Help ") + t, [a] { a->trigger(); }});
        }
        std::function<void(QMenu*, const QString&)> walk = [&](QMenu* m, const QString& path) {
            for (QAction* a : m->actions()) {
                if (a->isSeparator() || !a->isVisible()) continue;
                if (a->menu()) {
                    // The list of playbacks is made as it opens.
                    if (a->menu()->objectName() == QLatin1String("clkPlaybackWindows"))
                        emit a->menu()->aboutToShow();
                    walk(a->menu(), path + a->text() + QStringLiteral(" > "));
                    continue;
                }
                if (a->text() == QLatin1String("Blackout")) continue; // acts, opens nothing
                // The port card's commands ask for a file or say there is no card.
                if (path.endsWith(QLatin1String("Port DMX Card > "))) continue;
                out.push_back({path + a->text(), [a] { a->trigger(); }});
            }
        };
        walk(console.Prefrences, QStringLiteral("Tools > "));
        return out;
    }

    void walkMode(bool programming) {
        frmTop& bar = frmTop::instance();
        const QString mode = programming ? QStringLiteral("Programming") : QStringLiteral("Playback");
        auto enter = [&] { (programming ? bar.cmdProgramingMode : bar.cmdPlaybackMode)->click(); };
        enter();
        QApplication::processEvents();
        for (QWidget* w : shownWindows())
            check(mode + QStringLiteral(" mode"), w, false);
        const QSize size = QGuiApplication::primaryScreen()->geometry().size();
        frame().grab().save(
            testsupport::screenshotFolder() +
            QStringLiteral("/walk_%1x%2_%3_frame.png").arg(size.width()).arg(size.height()).arg(mode));
        for (const Opener& o : openers()) {
            closeOwnWindows();
            enter();
            QApplication::processEvents();
            // Windows the look shows by itself are closed first, so that
            // their own openers open them.
            for (const QString& name : {win::beatDetect, win::fog, win::palettes})
                if (o.name.contains(name == win::beatDetect ? QStringLiteral("Audio Trigger")
                                    : name == win::fog      ? QStringLiteral("Fog")
                                                            : QStringLiteral("Palletes")))
                    services::appShell().unloadWindow(name);
            const std::vector<QWidget*> before = shownWindows();
            o.open();
            QApplication::processEvents();
            std::vector<QWidget*> fresh;
            for (QWidget* w : shownWindows())
                if (std::find(before.begin(), before.end(), w) == before.end()) fresh.push_back(w);
            if (fresh.empty())
                problems.push_back(mode + QStringLiteral(" ") + o.name + QStringLiteral(": nothing opens"));
            for (QWidget* w : fresh)
                check(mode + QStringLiteral(" ") + o.name, w, shell::isOwnWindow(w));
        }
        closeOwnWindows();
    }
};

} // namespace

TEST_F(WindowWalkChild, EveryWindowInBothModes) {
    if (!isWalkChild()) GTEST_SKIP() << "run by WindowWalk on a screen of its size";
    dialogs().answer(QString()); // a file dialog opened on the way is cancelled
    allowUnusedAnswers = true;
    walkMode(false);
    walkMode(true);
    QString all;
    for (const QString& p : problems)
        all += p + QLatin1Char('\n');
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems:\n" << all.toStdString();
}

TEST(WindowWalk, EveryWindowOnAFullHdAndALaptopScreen) {
    if (isWalkChild()) GTEST_SKIP() << "the child walks itself";
    for (const QSize size : {QSize(1920, 1080), QSize(1280, 800)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const testsupport::ChildRun run =
            testsupport::runOnScreen(size, QStringLiteral("WindowWalkChild.*"),
                                     QStringLiteral("CORVANTA_WALK_CHILD"), QStringLiteral("1"), 240000);
        const QByteArray& out = run.output;
        ASSERT_TRUE(run.finished) << out.toStdString();
        QString problems;
        for (const QByteArray& line : out.split('\n'))
            if (!line.startsWith("This plugin") && !line.startsWith("QStandardPaths"))
                problems += QString::fromUtf8(line) + QLatin1Char('\n');
        EXPECT_EQ(run.exitCode, 0) << problems.toStdString();
        EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << problems.toStdString();
    }
}

// The Save warning and the patch's update question show their whole text,
// every line inside the box.
TEST_F(OnScreenChild, AMessageBoxIsSizedToItsText) {
    if (!isScreenChild()) GTEST_SKIP() << "run by OnScreen on a screen of its size";
    const struct {
        const char* shot;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QString text;
    } cases[] = {
        {"message_box", QMessageBox::Critical, QMessageBox::Ok,
         QStringLiteral("This function is only meant for saving a show to THIS Computer. Use "
                        "backup/restore to move this show to another computer.")},
        {"message_box_update", QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
         QStringLiteral("This Fixture type is already Patched. Do you want to UPDATE the present profile? If "
                        "you chose no your new Fixtures will have a different profile.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        QMessageBox box(c.icon, QStringLiteral("corvanta"), c.text, c.buttons);
        platform::sizeToText(box);
        box.show();
        QApplication::processEvents();
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "no line is cut";
        EXPECT_TRUE(box.rect().contains(QRect(label->mapTo(&box, QPoint(0, 0)), label->size())));
        const QRect desk = QGuiApplication::primaryScreen()->geometry();
        EXPECT_TRUE(desk.contains(box.frameGeometry())) << "the box lies inside the screen";
        box.grab().save(
            testsupport::screenshotFolder() +
            QStringLiteral("/%1_%2x%3.png").arg(QLatin1String(c.shot)).arg(desk.width()).arg(desk.height()));
        box.hide();
    }
}

// What the operator opens while a show runs (the 3D view, the patch dialog,
// the DMX output monitor) takes the user-interface thread, which runs the
// tick, for more than a tick's interval altogether: it does that work in steps
// that each start just after a tick, so none holds the next frame. With the
// tick on the real clock, each opening runs the tick at least once per step.
TEST_F(WindowsAndModesTest, AWindowOpensInStepsThatLetTheTickRunBetween) {
    platform::ManualTime::enable(false);
    struct Back {
        ~Back() { platform::ManualTime::enable(true); }
    } back;
    platform::Timer tick(nullptr, true);
    int ticks = 0;
    tick.onTick = [] {};
    platform::TickPump::install(tick, [&] {
        ++ticks;
        tick.scheduleAt(platform::nowMsF() + 5);
    });
    struct Off {
        platform::Timer& t;
        ~Off() { platform::TickPump::uninstall(t); }
    } off{tick};
    tick.setInterval(5);
    tick.setEnabled(true);
    tick.scheduleAt(platform::nowMsF() + 5);

    Main& console = Main::instance();
    struct Case {
        const char* what;
        std::function<void()> open;
        int steps;
        QString window;
    } cases[] = {
        // Made, its scene loaded, shown.
        {"3D view", [&] { console.Toolbar1_ButtonClick(17); }, 3, win::visualizer},
        // Its channel boxes drawn from the patch, shown.
        {"patch dialog", [&] { console.dmxChannelConfigurationClick_Click(); }, 2, win::patchDialog},
        // Shown.
        {"DMX monitor", [&] { console.clkViewDmxOutWindow_Click(); }, 1, win::dmxOutput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ticks = 0;
        c.open();
        EXPECT_GE(ticks, c.steps);
        QWidget* w = services::appShell().windowByName(c.window);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
    }
    tick.setEnabled(false);
    services::appShell().unloadWindow(win::visualizer);
}
