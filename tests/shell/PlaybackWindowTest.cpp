// The playback window as the program reaches it: opened from the console and
// the submaster panel, its controls live, its views, its settings section,
// its priority lock on the console's panel and its cue-list grid.
#include "buttons/ButtonScreenModel.h"
#include "buttons/frmSequenceShortcuts.h"
#include "buttons/sequenceProperties.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/ButtonScreen.h"
#include "core/services/PlaybackEditors.h"
#include "core/services/Programmer.h"
#include "platform/Colour.h"
#include "platform/Twips.h"
#include "playback/engine/CueListModel.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/PlaybackWindowSettings.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/PlaybackArrange.h"
#include "playback/frame/Submaster.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "shell/frmTop.h"
#include "support/ScopedService.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"
#include "support/TwoStepSequence.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

namespace w = playback::window;

class PlaybackWindowTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        playbacktest::makeShow(512, 16);
        installAllSeams();
        shell::openConsoleWindows();
        frame().reDimAllPlaybackControls();
        Submaster::instance().removeAllColumns();
        frmPlayBackControl::popupMenu = [this](QMenu* m) { popped << m->objectName(); };
    }
    void TearDown() override {
        frmPlayBackControl::popupMenu = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t != &frame()) t->hide();
        frame().reDimAllPlaybackControls();
        ProgramFolderTest::TearDown();
    }
    static frmPlayBackManager& frame() { return frmPlayBackManager::instance(); }
    frmPlayBackControl& add(int n) {
        frame().clkAddPlaybackControl(n, false, false, false);
        frmPlayBackControl* p = frame().findPlayback(n);
        EXPECT_NE(p, nullptr);
        return *p;
    }
    // Three steps with names, times and a command, as a loaded cue list shows.
    static void fill(frmPlayBackControl& p) {
        int steps = 3;
        p.setMaxSequenceSteps(steps);
        for (long s = 1; s <= 3; ++s) {
            p.setChaserValue(1, s, int(s) * 80);
            ZLC1::channelOwner(1) = qint16(p.myPlaybackNumber);
        }
        p.sceneNames(1) = QStringLiteral("Intro");
        p.sequenceFadeUpTimes(1) = 2.5f;
        p.sequenceFadeDownTimes(2) = 12.25f;
        p.followTimes(3) = 1;
        p.sceneCommands(2) = QStringLiteral("1,Other,2,0");
        p.displaySequenceData();
    }
    static void shoot(QWidget& window, const QString& name) {
        const QString file = testsupport::screenshotFolder() + QLatin1Char('/') + name;
        EXPECT_TRUE(window.grab().save(file)) << file.toStdString();
    }
    QStringList popped;
};

TEST_F(PlaybackWindowTest, TheConsoleAndTheSubmasterPanelOpenAWindowWithLiveControls) {
    add(1);
    frmPlayBackControl& p = add(2);
    fill(p);
    ASSERT_FALSE(p.Visible());
    QAction* entry = nullptr;
    QMenu* list = Main::instance().Prefrences->findChild<QMenu*>(QStringLiteral("clkPlaybackWindows"));
    ASSERT_NE(list, nullptr);
    emit list->aboutToShow();
    for (QAction* a : list->actions())
        if (a->text().startsWith(QLatin1String("Playback 2 "))) entry = a;
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_TRUE(p.Visible());
    EXPECT_TRUE(p.subWindow()->isVisible());
    EXPECT_EQ(ZLC1::currentPlayback, 2);
    // The active playback is orange-brown, the others dark grey.
    EXPECT_EQ(p.palette().color(QPalette::Window), platform::toQColor(0x40C0));
    EXPECT_EQ(frame().findPlayback(1)->palette().color(QPalette::Window), platform::toQColor(0x404040));
    EXPECT_EQ(p.size(), QSize(platform::twipsToPixels(w::widthWithShortcuts), platform::twipsToPixels(2685)));

    p.cmdGo->click();
    EXPECT_TRUE(p.getTimerStatus());
    p.cmdPause->click();
    EXPECT_FALSE(p.getTimerStatus());
    p.cmdPause->click();
    EXPECT_TRUE(p.getTimerStatus());
    p.sliderDimmer->setValue(40);
    EXPECT_EQ(p.getDimmerValue(), 40);
    p.vsliderFadeTime->setValue(2500);
    EXPECT_EQ(p.getFadeTimeSliderValue(), 2500);
    EXPECT_EQ(p.lblBPM->text(), QStringLiteral("40")); // a 1.5 s fade
    p.optMode[1]->click();
    EXPECT_FALSE(p.autoAdvance);
    p.optMode[2]->click();
    EXPECT_TRUE(p.autoAdvance);
    p.cmdClear->click();
    EXPECT_FALSE(p.getTimerStatus());
    EXPECT_EQ(p.currentStep, 0);
    // Motionfade off on playback 1's window sets the current playback's flag
    // and both of its boxes.
    frame().findPlayback(1)->chkUseMotionfade->click();
    EXPECT_FALSE(frame().findPlayback(1)->useMotionfade);
    EXPECT_FALSE(p.useMotionfade);
    EXPECT_FALSE(p.chkUseMotionfade->isChecked());
    EXPECT_FALSE(Main::instance().chkFade->isChecked());

    // The submaster panel's menu button opens the window and its remote menu.
    frmPlayBackControl& one = add(1);
    ASSERT_FALSE(one.Visible());
    Submaster::Column* column = Submaster::instance().column(1);
    ASSERT_NE(column, nullptr);
    column->cmdPlayPause->click();
    EXPECT_TRUE(one.Visible());
    EXPECT_EQ(popped, QStringList{QStringLiteral("clkRemoteMenu")});
    one.clkPlay->trigger();
    EXPECT_TRUE(one.getTimerStatus());
    one.clkStop->trigger();
    EXPECT_FALSE(one.getTimerStatus());
}

TEST_F(PlaybackWindowTest, TheViewMenuListsTheVisiblePlaybacks) {
    for (int n : {1, 2, 3})
        add(n).setCaption(QStringLiteral("Cap %1").arg(n));
    frame().findPlayback(1)->setVisible(true);
    frame().findPlayback(3)->setVisible(true);
    frmPlayBackControl& one = *frame().findPlayback(1);
    emit one.clkView->aboutToShow();
    ASSERT_EQ(one.mlstPlayback.size(), 2u);
    EXPECT_EQ(one.mlstPlayback[0]->text(), QStringLiteral("Cap 1 : ")); // as activation left it
    EXPECT_EQ(one.mlstPlayback[1]->text(), QStringLiteral("Cap 3 : "));
    // The arrange entries lay out the frame's windows; "Hide Playback
    // Control" hides and clears the playback, which keeps its slot.
    one.clkAutoArrange2->trigger();
    one.cmdGo_Click();
    one.clkClosePlaybackControl->trigger();
    EXPECT_FALSE(one.Visible());
    EXPECT_FALSE(one.wasIVisible);
    EXPECT_FALSE(one.getTimerStatus());
    EXPECT_EQ(frame().findPlayback(1), &one);
}

// The View menu's arrangements lay out the playback windows alone: the top
// bar and the console panel share the frame's area and stay put.
TEST_F(PlaybackWindowTest, TheArrangeEntriesMoveOnlyThePlaybackWindowsAndKeepThemUnderTheTopBar) {
    QWidget* bar = frmTop::instance().parentWidget();
    auto* console = qobject_cast<QMdiSubWindow*>(Main::instance().parentWidget());
    ASSERT_TRUE(bar && console);
    console->show();
    console->move(300, 400);
    QApplication::processEvents();
    const QRect barPlace = bar->geometry(), consolePlace = console->geometry();
    for (int n : {1, 2, 3})
        add(n).showPlaybackWindow();
    std::vector<QMdiSubWindow*> subs;
    for (int n : {1, 2, 3})
        subs.push_back(frame().findPlayback(n)->subWindow());
    const QRect room = frame().mdiArea()->viewport()->rect().adjusted(0, barPlace.bottom() + 1, 0, 0);

    frmPlayBackControl& one = *frame().findPlayback(1);
    one.clkAutoArrange2->trigger(); // "Best Fit": bands of the room's width, top to bottom
    EXPECT_EQ(bar->geometry(), barPlace);
    EXPECT_EQ(console->geometry(), consolePlace);
    for (size_t k = 0; k < subs.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(room.contains(subs[k]->geometry())) << "under the top bar";
        EXPECT_FALSE(subs[k]->geometry().intersects(consolePlace)) << "the console strip stays in sight";
        EXPECT_EQ(subs[k]->width(), room.width());
        if (k > 0) {
            EXPECT_EQ(subs[k]->y(), subs[k - 1]->geometry().bottom() + 1);
        }
    }

    one.clkAutoArrange1->trigger(); // "Cascade": each a title bar further down and right
    EXPECT_EQ(bar->geometry(), barPlace);
    EXPECT_EQ(console->geometry(), consolePlace);
    EXPECT_EQ(subs[0]->pos(), room.topLeft());
    const int title = subs[0]->contentsMargins().top();
    for (size_t k = 1; k < subs.size(); ++k)
        EXPECT_EQ(subs[k]->pos(), subs[k - 1]->pos() + QPoint(title, title)) << k;
    console->hide();
}

// Best Fit's room: the console strip along the foot ends it above the strip,
// the stage plot at the right narrows it; what lies outside changes nothing.
TEST(BestFitRoom, TheFurnitureInTheRoomStaysInSight) {
    const QRect room(0, 75, 1280, 725); // under the top bar at 1280 x 800
    const QRect strip(0, 500, 1280, 96), plot(640, 90, 640, 405);
    const struct {
        const char* what;
        std::vector<QRect> furniture;
        QRect want;
    } cases[] = {
        {"nothing", {}, room},
        {"the console strip", {strip}, QRect(0, 75, 1280, 425)},
        {"the strip and the stage plot", {strip, plot}, QRect(0, 75, 640, 425)},
        {"the stage plot alone", {plot}, QRect(0, 75, 640, 725)},
        {"a window at the left", {QRect(0, 90, 300, 405)}, QRect(300, 75, 980, 725)},
        {"outside the room", {QRect(0, 0, 1280, 70)}, room},
        {"one that fills it", {room}, room},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frame::roomBesideFurniture(room, c.furniture), c.want) << c.what;
}

TEST_F(PlaybackWindowTest, KeysGoToTheButtonScreenAndKeyUpToTheConsoleFirst) {
    QStringList order;
    struct Screen : services::AbsentButtonScreen {
        QStringList* order;
        void buttonScreenKey(int key, int, bool down) override {
            *order << QStringLiteral("screen %1 %2").arg(key).arg(down ? "down" : "up");
        }
    } screen;
    screen.order = &order;
    struct Console : services::AbsentProgrammer {
        QStringList* order;
        void keyshortcutsup(int key, int) override { *order << QStringLiteral("console %1 up").arg(key); }
    } console;
    console.order = &order;
    testsupport::ScopedService<services::ButtonScreen> s(screen);
    testsupport::ScopedService<services::Programmer> c(console);
    frmPlayBackControl& p = add(1);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&p, &down);
    QCoreApplication::sendEvent(&p, &up);
    const int a = Qt::Key_A;
    EXPECT_EQ(order,
              (QStringList{QStringLiteral("screen %1 down").arg(a), QStringLiteral("console %1 up").arg(a),
                           QStringLiteral("screen %1 up").arg(a)}));
}

TEST_F(PlaybackWindowTest, TheFourViewsHaveTheirSizesAndEndHidden) {
    frmPlayBackControl& p = add(3);
    fill(p);
    p.showPlaybackShortcuts = false;
    const struct {
        int view;
        const char* mode;
        int width, height;
        QAction* frmPlayBackControl::*entry;
    } views[] = {{w::DefaultView, "both", 3950, 5500, &frmPlayBackControl::clkDefaultView},
                 {w::SequenceView, "ViewAll", 11600, 5500, &frmPlayBackControl::clkDisplaySequence},
                 {w::CompactView, "Compact", 3950, 2685, &frmPlayBackControl::clkCompactView},
                 {w::MicroView, "Micro", 3950, 1250, &frmPlayBackControl::clkMicroViewMode}};
    for (const auto& v : views) {
        p.showPlaybackWindow();
        p.setViewMode(v.view);
        EXPECT_FALSE(p.Visible()) << v.mode;
        EXPECT_EQ(p.size(), QSize(platform::twipsToPixels(v.width), platform::twipsToPixels(v.height)))
            << v.mode;
        for (const auto& other : views)
            EXPECT_EQ((p.*other.entry)->isChecked(), other.view == v.view) << v.mode << " " << other.mode;
        EXPECT_EQ(p.msfgSequenceDetail->isVisibleTo(&p), v.view == w::SequenceView) << v.mode;
        EXPECT_EQ(w::readSection(3).mode, QLatin1String(v.mode));
        p.showPlaybackWindow();
        shoot(p, QStringLiteral("playback_view_%1.png").arg(v.view));
    }
    // With the shortcut frame the window is wide and the frame is seen.
    p.showPlaybackShortcuts = true;
    p.setViewMode(w::CompactView);
    EXPECT_EQ(p.width(), platform::twipsToPixels(w::widthWithShortcuts));
    EXPECT_TRUE(p.frmShorstcuts->isVisibleTo(&p));
    // "Display Sequence/Cuelist Data" from the menu turns the frame off and shows the grid.
    p.clkDisplaySequence->trigger();
    EXPECT_FALSE(p.showPlaybackShortcuts);
    EXPECT_TRUE(p.clkDisplaySequence->isChecked());
    EXPECT_FALSE(p.clkShowShortcuts->isChecked());
    EXPECT_TRUE(p.msfgSequenceDetail->isVisibleTo(&p));
    // A minimised window only hides.
    p.showPlaybackWindow();
    p.subWindow()->showMinimized();
    const QSize before = p.size();
    p.setViewMode(w::MicroView);
    EXPECT_FALSE(p.Visible());
    EXPECT_EQ(p.size(), before);
}

// Every view chosen from the View menu leaves the window open in it; the two
// entries of the grid and the shortcut frame included.
TEST_F(PlaybackWindowTest, EveryViewChosenFromTheMenuLeavesTheWindowOpen) {
    frmPlayBackControl& p = add(3);
    fill(p);
    p.showPlaybackShortcuts = false;
    p.showPlaybackWindow();
    for (QAction* frmPlayBackControl::*entry :
         {&frmPlayBackControl::clkDisplaySequence, &frmPlayBackControl::clkShowShortcuts,
          &frmPlayBackControl::clkShowShortcuts, &frmPlayBackControl::clkDefaultView,
          &frmPlayBackControl::clkDisplaySequence, &frmPlayBackControl::clkCompactView,
          &frmPlayBackControl::clkMicroViewMode}) {
        QAction* a = p.*entry;
        SCOPED_TRACE(a->text().toStdString());
        a->trigger();
        EXPECT_TRUE(p.Visible());
        EXPECT_TRUE(p.subWindow()->isVisible());
    }
    p.clkDisplaySequence->trigger();
    if (!p.clkDisplaySequence->isChecked()) p.clkDisplaySequence->trigger();
    EXPECT_TRUE(p.msfgSequenceDetail->isVisible()) << "the grid is seen";
}

TEST_F(PlaybackWindowTest, PlaybackThreesSectionRoundTripsThroughZlcIni) {
    frmPlayBackControl& p = add(3);
    p.PlaybackAlias = QStringLiteral("Front wash");
    p.showPlaybackShortcuts = false;
    p.showPlaybackWindow();
    p.setViewMode(w::MicroView);
    p.subWindow()->move(60, 40);
    p.wasIVisible = true;
    p.saveWindowSettings();
    QSettings ini(miscGlobalFunctions::settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("PlayBack 3/X")).toString(),
              QString::number(platform::pixelsToTwips(40)));
    EXPECT_EQ(ini.value(QStringLiteral("PlayBack 3/Y")).toString(),
              QString::number(platform::pixelsToTwips(60)));
    miscGlobalFunctions::writeIniValue(miscGlobalFunctions::settingsFile(), QStringLiteral("PlayBack 3"),
                                       QStringLiteral("PlayBack Priority"), QStringLiteral("8"));

    frame().reDimAllPlaybackControls();
    frmPlayBackControl& again = add(3);
    EXPECT_EQ(again.PlaybackAlias, QStringLiteral("Front wash"));
    EXPECT_EQ(again.viewMode(), int(w::MicroView));
    EXPECT_FALSE(again.showPlaybackShortcuts);
    EXPECT_FALSE(again.clkShowShortcuts->isChecked());
    EXPECT_TRUE(again.wasIVisible);
    EXPECT_EQ(again.playbackPriority, 8);
    EXPECT_TRUE(again.priorityEntry[8]->isChecked());
    // Parked until it is opened: 1 x 1 at the top.
    EXPECT_EQ(again.size(), QSize(1, 1));
    EXPECT_EQ(again.subWindow()->y(), 0);
    EXPECT_EQ(again.subWindow()->x(), 60);
    again.showPlaybackWindow();
    EXPECT_EQ(again.size(), QSize(platform::twipsToPixels(3950), platform::twipsToPixels(1250)));

    // A playback without a section: compact, named without a blank, hidden.
    frmPlayBackControl& seven = add(7);
    EXPECT_EQ(seven.viewMode(), int(w::CompactView));
    EXPECT_EQ(seven.PlaybackAlias, QStringLiteral("Playback7"));
    EXPECT_FALSE(seven.Visible());
}

TEST_F(PlaybackWindowTest, PriorityTenLocksTheConsolePanelAndFiveUnlocksIt) {
    frmPlayBackControl& p = add(1);
    frmPlayBackControl& other = add(2);
    fill(p);
    ZLC1::currentPlayback = 1;
    Main& m = Main::instance();
    const std::vector<QWidget*> locked = {
        m.BT_OFf,     m.cmdCreateNew[1],   m.cmdPause, m.cmdAutoFollow,        m.cmdSaveChanges,
        m.StepFoward, m.StepPrevious,      m.bt_store, m.cmdRecordAndAddScene, m.cmdSceneList,
        m.cmdEdit,    m.cmdShowProperties, m.BTON};
    auto print = [&m] { return m.findChild<QLabel*>(QStringLiteral("lockedPrint")); };

    // A playback that is not the current one changes nothing.
    other.priorityEntry[10]->trigger();
    EXPECT_TRUE(m.BT_OFf->isEnabled());

    p.priorityEntry[10]->trigger();
    EXPECT_EQ(p.playbackPriority, 10);
    for (int level = 1; level <= 10; ++level)
        EXPECT_EQ(p.priorityEntry[size_t(level)]->isChecked(), level == 10) << level;
    for (QWidget* c : locked)
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    ASSERT_NE(print(), nullptr);
    EXPECT_TRUE(print()->isVisibleTo(&m));
    EXPECT_EQ(print()->text(), QStringLiteral("LOCKED"));
    // Undocked (no start-up ran), the console is laid out at its design size.
    if (QWidget* sub = m.parentWidget())
        sub->resize(platform::twipsToPixels(15360), platform::twipsToPixels(1800));
    shoot(m, QStringLiteral("console_locked.png"));

    p.priorityEntry[5]->trigger();
    for (QWidget* c : locked)
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_FALSE(print()->isVisibleTo(&m));

    // Outside 1..10 the level is kept and no entry is ticked.
    for (int level : {11, 0}) {
        p.setPriority(level);
        EXPECT_EQ(p.playbackPriority, level);
        for (int i = 1; i <= 10; ++i)
            EXPECT_FALSE(p.priorityEntry[size_t(i)]->isChecked()) << level;
    }
}

TEST_F(PlaybackWindowTest, TheGridShowsTheCueListAndOpensTheEditors) {
    struct Editors : services::AbsentPlaybackEditors {
        QStringList calls;
        void openTimeKeypad(int playback, int step, int column, QPoint) override {
            calls << QStringLiteral("keypad %1 %2 %3").arg(playback).arg(step).arg(column);
        }
        void openCommandBuilder(int playback, QPoint) override {
            calls << QStringLiteral("command %1").arg(playback);
        }
    } editors;
    testsupport::ScopedService<services::PlaybackEditors> fake(editors);
    frmPlayBackControl& p = add(12);
    fill(p);
    p.showPlaybackShortcuts = false;
    p.setViewMode(w::SequenceView);
    p.showPlaybackWindow();
    QTableView& grid = *p.msfgSequenceDetail;
    EXPECT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(grid.model()->index(0, 2).data().toString(), QStringLiteral("02.5"));
    EXPECT_EQ(grid.model()->index(1, 3).data().toString(), QStringLiteral("12.25"));
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), QStringLiteral("[1] Intro"));
    EXPECT_EQ(grid.model()->index(1, 8).data().toString(), QStringLiteral("Start Sequence"));
    EXPECT_EQ(grid.columnWidth(1), platform::twipsToPixels(1200));
    // Every heading reads whole: on its line, or on two with each word inside its column.
    QApplication::processEvents();
    const QHeaderView& head = *grid.horizontalHeader();
    const QFontMetrics fm(head.font());
    for (int c = 0; c < grid.model()->columnCount(); ++c) {
        const QString h = grid.model()->headerData(c, Qt::Horizontal).toString();
        const int room = grid.columnWidth(c) - 4;
        bool wordsFit = true;
        for (const QString& w : h.split(QLatin1Char(' ')))
            wordsFit = wordsFit && fm.horizontalAdvance(w) <= room;
        const bool twoLines = (head.defaultAlignment() & Qt::Alignment(Qt::TextWordWrap)) &&
                              head.height() >= 2 * fm.lineSpacing() && wordsFit;
        EXPECT_TRUE(fm.horizontalAdvance(h) <= room || twoLines)
            << h.toStdString() << " in " << room << " px";
    }
    shoot(p, QStringLiteral("playback_grid.png"));

    // The keypad's value for row 3 while step 1 is current: row 3 shows it,
    // and only step 1 takes its own row back.
    p.currentStep = 1;
    const float before = p.followTimes(3);
    p.setGridCell(3, playback::CueListModel::FollowTime, QStringLiteral("4.5"));
    EXPECT_FLOAT_EQ(p.followTimes(3), before);
    EXPECT_EQ(grid.model()->index(2, playback::CueListModel::FollowTime).data().toString(),
              QStringLiteral("4.5"));
    EXPECT_FLOAT_EQ(p.followTimes(1), 0);

    grid.setCurrentIndex(grid.model()->index(2, playback::CueListModel::FadeDown));
    p.msfgSequenceDetail_Click();
    grid.setCurrentIndex(grid.model()->index(1, playback::CueListModel::Command));
    p.msfgSequenceDetail_Click();
    EXPECT_EQ(editors.calls, (QStringList{"keypad 12 3 3", "command 12"}));
    EXPECT_TRUE(p.gridClicked);

    // The name box over the name cell stores the name alone.
    grid.setCurrentIndex(grid.model()->index(0, playback::CueListModel::SceneName));
    p.msfgSequenceDetail_Click();
    ASSERT_TRUE(p.txtSceneName->isVisibleTo(&p));
    EXPECT_EQ(p.txtSceneName->text(), QStringLiteral("[1] Intro"));
    p.txtSceneName->setText(QStringLiteral("[1] Opening"));
    emit p.txtSceneName->editingFinished();
    EXPECT_EQ(p.sceneNames(1), QStringLiteral("Opening"));
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), QStringLiteral("[1] Opening"));
    // The refill keeps the selected row.
    EXPECT_EQ(p.gridCurrentStep(), 1);
}

// A cue list a button press loaded leaves the grid empty. The window's Edit >
// "Copy Scene" fills it and leaves the show as it stands: the step, the
// trigger and the output (the console's Play, which also fills it, switches
// the list to Auto Trigger and runs it).
TEST_F(PlaybackWindowTest, CopySceneFillsAnEmptyGridWithoutRunningTheShow) {
    frmPlayBackControl& p = add(13);
    int steps = 3;
    p.setMaxSequenceSteps(steps);
    for (long s = 1; s <= 3; ++s)
        p.setChaserValue(1, s, int(s) * 80);
    ZLC1::channelOwner(1) = qint16(p.myPlaybackNumber);
    p.showPlaybackShortcuts = false;
    p.setViewMode(w::SequenceView);
    p.showPlaybackWindow();
    ASSERT_EQ(p.msfgSequenceDetail->model()->rowCount(), 0) << "as a button's load leaves it";
    p.currentStep = 2;
    p.autoAdvance = false;
    ZLC1::dmxValues(1) = 160;
    p.clkCopyScene->trigger();
    EXPECT_EQ(p.msfgSequenceDetail->model()->rowCount(), 3);
    EXPECT_EQ(p.currentStep, 2);
    EXPECT_FALSE(p.autoAdvance) << "the list stays on its manual trigger";
    EXPECT_FALSE(p.timerRunning);
    EXPECT_EQ(ZLC1::dmxValues(1), 160);
}

TEST_F(PlaybackWindowTest, ProgressSlidersMirrorOntoTheConsoleAndTheirDragsMoveTheFade) {
    frmPlayBackControl& p = add(1);
    int steps = 2;
    p.setMaxSequenceSteps(steps);
    p.setChaserValue(1, 1, 0);
    p.setChaserValue(1, 2, 200);
    ZLC1::channelOwner(1) = 1;
    ZLC1::channelFade(1) = true;
    p.fadeUpTimes(1) = p.fadeDownTimes(1) = 1; // 20 ticks
    p.sceneCommands(1) = QStringLiteral("4,,,");
    p.showPlaybackWindow();
    p.cmdGo->click();
    frame().runMasterTick(); // stands on step 1, fading toward step 2
    ASSERT_EQ(p.currentStep, 1);
    // The step reached shows on the console's panel.
    EXPECT_EQ(Main::instance().cmdShowProperties->text(), QStringLiteral("No Command"));
    ASSERT_EQ(p.pbFadeIn->maximum(), 20);

    // The operator takes the fade-up slider: the fade stops there.
    p.pbFadeIn->setSliderDown(true);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(p.pbFadeIn, &press);
    EXPECT_FALSE(p.getTimerStatus());
    ASSERT_LT(p.fadeUpIncrement(1), 0);
    p.pbFadeIn->setSliderPosition(10);
    EXPECT_EQ(p.fadeUpCount, 10);
    EXPECT_EQ(ZLC1::dmxValues(1), 100);
    // The value reaches the console's fade-up bar, raising its maximum first.
    QProgressBar* bar = Main::instance().pBar[0];
    bar->setMaximum(5);
    p.progressChanged(0, 10);
    EXPECT_EQ(bar->maximum(), 11);
    p.progressChanged(0, 10);
    EXPECT_EQ(bar->value(), 10);

    p.pbDelayIn->setSliderDown(true);
    p.pbDelayIn->setMaximum(30);
    p.pbDelayIn->setSliderPosition(7);
    EXPECT_EQ(p.delayUpCount, 7);
}

} // namespace

// The console's bars follow a fade from inside the tick: a new value asks for
// the next update instead of painting the bar there and then (which would
// take everything else waiting in the window into the tick with it).
TEST_F(PlaybackWindowTest, TheConsolesProgressBarsPaintWithTheNextUpdate) {
    Main& console = Main::instance();
    // The console and whatever holds it shown, as they were afterwards.
    std::vector<std::pair<QPointer<QWidget>, bool>> shown;
    for (QWidget* w = &console; w; w = w->parentWidget())
        shown.emplace_back(w, !w->isHidden());
    struct Restore {
        std::vector<std::pair<QPointer<QWidget>, bool>>& was;
        ~Restore() {
            for (auto& [w, on] : was)
                if (w && !on) w->hide();
        }
    } restore{shown};
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        it->first->show();
    QProgressBar* bar = console.pBar[1];
    ASSERT_TRUE(bar->isVisible());
    bar->setMaximum(100);
    bar->setValue(50);
    QCoreApplication::processEvents();
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            count += e->type() == QEvent::Paint;
            return false;
        }
    } paints;
    bar->installEventFilter(&paints);
    console.setProgressValue(1, 0); // the ends are what the bar paints at once
    console.setProgressValue(1, 100);
    EXPECT_EQ(paints.count, 0);
    EXPECT_EQ(bar->value(), 100);
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    EXPECT_GE(paints.count, 1) << "painted with the next update";
    bar->removeEventFilter(&paints);
}

TEST_F(PlaybackWindowTest, ProgressSlidersFollowTheTickOnlyWhileTheOperatorCanSeeThem) {
    frmPlayBackControl& p = add(1);
    int steps = 2;
    p.setMaxSequenceSteps(steps);
    p.setChaserValue(1, 1, 0);
    p.setChaserValue(1, 2, 200);
    ZLC1::channelOwner(1) = 1;
    ZLC1::channelFade(1) = true;
    p.fadeUpTimes(1) = p.fadeDownTimes(1) = 1; // 20 ticks
    p.cmdGo_Click();
    for (int i = 0; i < 3; ++i)
        frame().runMasterTick();
    // Running but never opened: the window stays parked and its sliders untouched.
    ASSERT_TRUE(p.getTimerStatus());
    EXPECT_EQ(p.pbFadeIn->maximum(), 0);
    EXPECT_EQ(p.pbFadeIn->value(), 0);
    // Opened, it shows where the fade stands at once, then follows the tick.
    p.showPlaybackWindow();
    EXPECT_EQ(p.pbFadeIn->maximum(), 20);
    EXPECT_EQ(p.pbFadeIn->value(), p.fadeUpCount);
    frame().runMasterTick();
    EXPECT_EQ(p.pbFadeIn->value(), p.fadeUpCount);
    // Hidden again (its frame out of sight), the tick leaves it alone.
    const int shown = p.pbFadeIn->value();
    frame().hide();
    frame().runMasterTick();
    frame().runMasterTick();
    EXPECT_EQ(p.pbFadeIn->value(), shown);
    frame().show();
    EXPECT_EQ(p.pbFadeIn->value(), p.fadeUpCount);
    EXPECT_TRUE(
        p.grab().save(testsupport::screenshotFolder() + QStringLiteral("/playback_window_progress.png")));
}

// A cue list loaded from a button's file: "Save Changes" writes nothing at
// once; it opens the sequence properties dialog under the file's name, and
// the dialog's Save replaces the button's file once the operator says so.
TEST_F(PlaybackWindowTest, SaveChangesSavesTheCueListFromTheSequencePropertiesDialog) {
    ZLC1::showFileName = QStringLiteral("Show.ZCF");
    ZLC1::showName = QStringLiteral("Show");
    writeFile(QStringLiteral("Sequences/Show/Songs/Cue.ZSQ"), testsupport::twoSteps(200, 100, false, 0));
    services::buttonScreen().loadPageButtons();
    services::buttonScreen().pressActivePageButton();
    frmPlayBackControl& p = add(1);
    p.showPlaybackWindow(); // the operator's click makes it the current playback
    ASSERT_EQ(ZLC1::currentPlayback, 1);
    p.theSequenceFilename = file(QStringLiteral("Sequences/Show/Songs/Cue.ZSQ"));
    fill(p);
    const QByteArray before = readFile(QStringLiteral("Sequences/Show/Songs/Cue.ZSQ"));
    ASSERT_TRUE(p.clkSaveChangesToSequence->isEnabled());
    p.clkSaveChangesToSequence->trigger();
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Show/Songs/Cue.ZSQ")), before) << "saved without the dialog";
    sequenceProperties& dialog = sequenceProperties::instance();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.playback, 1);
    EXPECT_EQ(dialog.txtButtonName->text(), QStringLiteral("Cue"));
    dialogs().answer(platform::vbYes);
    dialog.saveButton->click();
    ASSERT_FALSE(dialogs().prompts().empty());
    EXPECT_TRUE(dialogs().prompts().back().text.startsWith(QStringLiteral("Button Name Already Exists")));
    EXPECT_TRUE(readFile(QStringLiteral("Sequences/Show/Songs/Cue.ZSQ")).contains("Intro"));
    EXPECT_FALSE(dialog.isVisible());
}

// A cue list just recorded has no file yet: "Save Changes" opens the save-as
// way, the sequence properties dialog, which names the sequence and makes its
// button on the current page.
TEST_F(PlaybackWindowTest, SaveChangesOfASequenceWithoutAFileNamesItAndMakesItsButton) {
    ZLC1::showFileName = QStringLiteral("Show.ZCF");
    ZLC1::showName = QStringLiteral("Show");
    QDir().mkpath(file(QStringLiteral("Sequences/Show/Songs")));
    services::buttonScreen().loadPageButtons();
    services::buttonScreen().pressActivePageButton();
    frmPlayBackControl& p = add(1);
    ZLC1::currentPlayback = 1;
    fill(p);
    ASSERT_TRUE(p.theSequenceFilename.isEmpty());
    p.clkSaveChangesToSequence->trigger();
    sequenceProperties& dialog = sequenceProperties::instance();
    ASSERT_TRUE(dialog.isVisible()) << "nothing happened";
    shoot(dialog, QStringLiteral("save_changes_names_the_sequence.png"));
    dialog.txtButtonName->setText(QStringLiteral("Opening"));
    dialog.saveButton->click();
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("Sequences/Show/Songs/Opening.ZSQ"))).isFile());
    EXPECT_EQ(QFileInfo(p.theSequenceFilename).fileName(), QStringLiteral("Opening.ZSQ"));
    buttons::ButtonScreenModel& screen = frmSequenceShortcuts::instance().model();
    EXPECT_GT(screen.returnButtonIndex(QStringLiteral("Opening")), 0);
}

namespace {

// Where the close box of a sub-window's title bar lies, as the style draws it.
QRect closeBoxOf(QMdiSubWindow* sub) {
    QStyleOptionTitleBar o;
    o.initFrom(sub);
    o.titleBarFlags = sub->windowFlags();
    o.titleBarState = int(sub->windowState());
    o.subControls = QStyle::SC_All;
    o.rect = QRect(0, 0, sub->width(), sub->contentsMargins().top());
    return sub->style()->subControlRect(QStyle::CC_TitleBar, &o, QStyle::SC_TitleBarCloseButton, sub);
}

void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

// A playback window opens under the top bar, never over it, whatever place
// its settings hold; its title bar moves it, and its close box takes it out
// of sight while the playback runs on, the tick not bringing it back.
TEST_F(PlaybackWindowTest, AWindowOpensUnderTheTopBarMovesAndClosesWhileItsPlaybackRuns) {
    frmPlayBackControl& p = add(1);
    fill(p);
    const QWidget* bar = frmTop::instance().parentWidget();
    ASSERT_TRUE(bar && bar->isVisible());
    ASSERT_EQ(bar->parentWidget(), frame().mdiArea()->viewport());
    p.showPlaybackWindow();
    QMdiSubWindow* sub = p.subWindow();
    ASSERT_TRUE(sub->isVisible());
    EXPECT_FALSE(sub->geometry().intersects(bar->geometry()));
    EXPECT_EQ(sub->y(), bar->geometry().bottom() + 1);
    // The title bar comes on top of the view's size, not out of it.
    EXPECT_EQ(p.size(), QSize(platform::twipsToPixels(w::widthWithShortcuts), platform::twipsToPixels(2685)));
    const int title = sub->contentsMargins().top();
    ASSERT_GT(title, 0) << "a title bar to take hold of";
    EXPECT_EQ(p.mapTo(sub, QPoint(0, 0)).y(), title);

    const QPoint before = sub->pos();
    const QPoint grip(sub->width() / 3, title / 2);
    mouse(sub, QEvent::MouseMove, grip, Qt::NoButton); // the title bar sees the pointer come
    mouse(sub, QEvent::MouseButtonPress, grip, Qt::LeftButton);
    mouse(sub, QEvent::MouseMove, grip + QPoint(40, 60), Qt::LeftButton);
    mouse(sub, QEvent::MouseButtonRelease, grip + QPoint(40, 60), Qt::NoButton);
    EXPECT_EQ(sub->pos(), before + QPoint(40, 60));

    p.cmdGo->click();
    ASSERT_TRUE(p.getTimerStatus());
    const QRect box = closeBoxOf(sub);
    ASSERT_TRUE(box.isValid());
    mouse(sub, QEvent::MouseMove, box.center(), Qt::NoButton);
    mouse(sub, QEvent::MouseButtonPress, box.center(), Qt::LeftButton);
    mouse(sub, QEvent::MouseButtonRelease, box.center(), Qt::NoButton);
    QApplication::processEvents();
    EXPECT_FALSE(sub->isVisible());
    frame().runMasterTick();
    frame().runMasterTick();
    EXPECT_FALSE(sub->isVisible()) << "the tick leaves a closed window closed";
    EXPECT_TRUE(p.getTimerStatus()) << "closing the window is not Hide Playback Control";
    EXPECT_EQ(frame().findPlayback(1), &p);
    p.showPlaybackWindow();
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(sub->pos(), before + QPoint(40, 60));
}

// "NEW Playback" and the frame make a playback visible to the console before
// the operator opens its window: until then nothing of it shows in the frame,
// not even a sliver of its title bar beside the button screen's page strip.
TEST_F(PlaybackWindowTest, APlaybackMadeVisibleStaysOutOfSightUntilItsWindowOpens) {
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    for (const Case& c : {Case{"a new slot", [] { frame().clkAddPlaybackControl(0, false, true, false); }},
                          Case{"a hidden slot taken again",
                               [] {
                                   frame().findPlayback(1)->setVisible(false);
                                   frame().clkAddPlaybackControl(0, false, true, false);
                               }},
                          Case{"NEW Playback", [] { Main::instance().cmdCreateNew[0]->click(); }}}) {
        SCOPED_TRACE(c.name);
        c.make();
        QCoreApplication::processEvents();
        frmPlayBackControl* shown = frame().findPlayback(int(ZLC1::currentPlayback));
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->Visible()) << "visible to the console";
        for (int n = 1; n <= frame().DocumentCount; ++n) {
            frmPlayBackControl* p = frame().findPlayback(n);
            if (!p || !p->subWindow()->isVisible()) continue;
            EXPECT_GE(p->width(), platform::twipsToPixels(2000))
                << "playback " << n << " shows as a " << p->subWindow()->width() << " x "
                << p->subWindow()->height() << " tab";
        }
    }
}

namespace {

// The pixels of a sub-window's title strip, left of its close box, that
// stand out from the strip's own colour: the letters of its title.
int titleInk(QMdiSubWindow* sub) {
    const QImage shot = sub->grab().toImage();
    const int strip = sub->contentsMargins().top();
    const int end = std::min(closeBoxOf(sub).left(), shot.width()) - 2;
    QMap<QRgb, int> counts;
    for (int y = 2; y < strip - 2; ++y)
        for (int x = 4; x < end; ++x)
            ++counts[shot.pixel(x, y)];
    QRgb back = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(back)) back = it.key();
    int ink = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const QColor c(it.key()), b(back);
        if (std::abs(c.red() - b.red()) + std::abs(c.green() - b.green()) + std::abs(c.blue() - b.blue()) >
            150)
            ink += it.value();
    }
    return ink;
}

} // namespace

// Every playback window reads its title, the one the operator works in and
// the ones behind it alike: an inactive title is no black strip.
TEST_F(PlaybackWindowTest, AnInactiveWindowStillShowsItsTitle) {
    for (int n : {1, 2})
        add(n).showPlaybackWindow();
    QMdiSubWindow* one = frame().findPlayback(1)->subWindow();
    QMdiSubWindow* two = frame().findPlayback(2)->subWindow();
    frame().mdiArea()->setActiveSubWindow(two);
    QApplication::processEvents();
    ASSERT_EQ(frame().mdiArea()->activeSubWindow(), two);
    ASSERT_FALSE(one->windowTitle().trimmed().isEmpty());
    shoot(*one, QStringLiteral("inactive_playback_title.png"));
    shoot(*two, QStringLiteral("active_playback_title.png"));
    EXPECT_GT(titleInk(two), 20) << "the active title";
    EXPECT_GT(titleInk(one), 20) << "the inactive title";

    // Closed and opened again behind another, it reads as well.
    one->close();
    frame().findPlayback(1)->showPlaybackWindow();
    frame().mdiArea()->setActiveSubWindow(two);
    QApplication::processEvents();
    ASSERT_EQ(frame().mdiArea()->activeSubWindow(), two);
    EXPECT_GT(titleInk(one), 20) << "opened again";

    // Best Fit lays three out in bands: those above the active one read too.
    add(3).showPlaybackWindow();
    frame().findPlayback(1)->clkAutoArrange2->trigger();
    QApplication::processEvents();
    QMdiSubWindow* active = frame().mdiArea()->activeSubWindow();
    for (int n : {1, 2, 3}) {
        QMdiSubWindow* sub = frame().findPlayback(n)->subWindow();
        EXPECT_GT(titleInk(sub), 20) << "playback " << n << (sub == active ? " (active)" : " behind");
    }
}
