// Keys bound to buttons and pages of the button screen, typed as an operator
// types them: real key events sent to the focused control of every console
// window that hands its keys to the button screen, with the program's own
// seams and windows in place.
#include "GigPage.h"
#include "buttons/frmSequenceShortcuts.h"
#include "core/Main.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonScreen.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "shell/frmTop.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"
#include "support/TwoStepSequence.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

using miscGlobalFunctions::writeIniValue;

class ButtonKeysTest : public testsupport::GigPageTest {
  protected:
    void SetUp() override {
        GigPageTest::SetUp();
        openGig({"Intro", "Verse", "Chorus"});
        // The keys are the show's: in Playback Mode the stage plot's command
        // line does not take digits.
        frmTop::instance().cmdPlaybackMode_Click();
        keys = file(QStringLiteral("Sequences/Gig/keyboardShortcuts.ini"));
    }
    static frmSequenceShortcuts& screen() { return frmSequenceShortcuts::instance(); }
    static buttons::ButtonScreenModel& model() { return screen().model(); }
    static int indexOf(const char* name) { return model().returnButtonIndex(QLatin1String(name)); }
    static bool running(const char* name) { return model().shortcutCollection.contains(QLatin1String(name)); }
    static int playbackOf(const char* name) {
        int n = 0;
        frame::routes().returnIfFilenameIsLoaded(
            QStringLiteral("Gig\\Songs\\") + QLatin1String(name) + QStringLiteral(".ZSQ"), n);
        return n;
    }
    // The control of the window the operator last worked with gets the
    // focus back, else its first control that takes the focus, else the
    // window itself; keys typed then go to it.
    static QWidget* focused(QWidget* w) {
        w->show();
        QWidget* target = w->focusWidget();
        if (!target)
            for (QWidget* c : w->findChildren<QWidget*>())
                if (c->isVisibleTo(w) && (c->focusPolicy() & Qt::TabFocus)) {
                    target = c;
                    break;
                }
        if (!target) target = w;
        target->setFocus();
        return target;
    }
    QString keys;
};

// F1 opens Songs, F2 is Intro's latch key there and B Verse's bump key; the
// numeric pad's 1 opens Encore. Before the keys were the console's own codes,
// F1 read as "0" and the pad's 1 as the digit row's.
TEST_F(ButtonKeysTest, LatchBumpAndPageKeysWorkFromEveryConsoleWindow) {
    writeIniValue(keys, QStringLiteral("p"), QStringLiteral("PageName"), QStringLiteral("Songs"));
    writeIniValue(keys, QStringLiteral("q"), QStringLiteral("Songs"), QStringLiteral("Intro"));
    writeIniValue(keys, QStringLiteral("B"), QStringLiteral("Songs"), QStringLiteral("Verse"));
    writeIniValue(keys, QStringLiteral("B"), QStringLiteral("TriggerVerse"), QStringLiteral("0"));
    writeIniValue(keys, QString(QChar(97)), QStringLiteral("PageName"), QStringLiteral("Encore"));
    writeIniValue(keys, QStringLiteral("1"), QStringLiteral("PageName"), QStringLiteral("Songs"));
    services::appShell().showWindow(win::buttonScreen);
    model().openPage(2);
    // A playback window to type into: the one Intro runs in.
    services::buttonScreen().buttonScreenKey(113, 0, true);
    ASSERT_GT(playbackOf("Intro"), 0);
    frmPlayBackControl* playback = frmPlayBackManager::instance().findPlayback(playbackOf("Intro"));
    ASSERT_NE(playback, nullptr);

    const std::vector<std::pair<const char*, std::function<QWidget*()>>> windows = {
        {"console", [] { return &Main::instance(); }},
        {"top bar", [] { return services::appShell().windowByName(win::topBar); }},
        {"playback", [&] { return static_cast<QWidget*>(playback); }},
        {"group page", [] { return services::appShell().windowByName(win::pageSubmasters); }},
        {"grand master", [] { return services::appShell().windowByName(win::masterFader); }},
        {"submasters", [] { return services::appShell().windowByName(win::submaster); }},
        {"audio trigger", [] { return services::appShell().windowByName(win::beatDetect); }},
        {"media", [] { return services::appShell().windowByName(win::mediaPlayer); }},
        // The plot itself, as a click on it leaves it: its command line,
        // which an earlier press may have left with the focus, takes typed
        // keys as its text.
        {"stage plot",
         [] {
             QWidget* plot = services::appShell().windowByName(win::stagePlot);
             if (plot) {
                 plot->show();
                 plot->setFocus();
             }
             return plot;
         }},
        {"fixture list", [] { return services::appShell().windowByName(win::fixtureList); }},
        {"strobe", [] { return services::appShell().windowByName(win::strobe); }},
        {"fog", [] { return services::appShell().windowByName(win::fog); }},
        {"button screen", [] { return static_cast<QWidget*>(&screen()); }},
        {"page button",
         [] {
             screen().cmdPages[1]->setFocus();
             return static_cast<QWidget*>(screen().cmdPages[1]);
         }},
        {"button",
         [] {
             QLabel* b = screen().cmdSequence[size_t(indexOf("Chorus"))];
             b->setFocus();
             return static_cast<QWidget*>(b);
         }},
    };
    for (const auto& [what, window] : windows) {
        SCOPED_TRACE(what);
        QWidget* w = window();
        ASSERT_NE(w, nullptr);
        QWidget* target = focused(w);

        QTest::keyClick(target, Qt::Key_1, Qt::KeypadModifier);
        EXPECT_EQ(model().currentPage, QStringLiteral("Encore"));
        QTest::keyClick(target, Qt::Key_F1);
        EXPECT_EQ(model().currentPage, QStringLiteral("Songs"));

        const bool introWas = running("Intro");
        QTest::keyClick(target, Qt::Key_F2);
        EXPECT_NE(running("Intro"), introWas) << "a latch key presses its button once";

        QTest::keyPress(target, Qt::Key_B);
        EXPECT_TRUE(running("Verse")) << "a bump key's button runs while the key is held";
        QTest::keyRelease(target, Qt::Key_B);
        EXPECT_FALSE(running("Verse"));
        EXPECT_TRUE(model().buttons[size_t(indexOf("Verse"))].fading);
        // The fade-out ends at the next tick, so the next window's press finds it off.
        frmPlayBackManager::instance().runMasterTick();
        model().checkDoneWithFadeDelay();
        EXPECT_EQ(model().buttons[size_t(indexOf("Verse"))].tag, QStringLiteral("off"));
        w->hide();
    }
}

// Held, a key repeats; on some systems each repeat is a release and a press
// of their own, marked as repeats. A bump button runs until the key really
// comes up, whichever window has the keys (each hands its releases on).
TEST_F(ButtonKeysTest, AHeldBumpKeyRunsUntilItsRealReleaseThoughItRepeatsAsReleaseAndPress) {
    writeIniValue(keys, QStringLiteral("B"), QStringLiteral("Songs"), QStringLiteral("Verse"));
    writeIniValue(keys, QStringLiteral("B"), QStringLiteral("TriggerVerse"), QStringLiteral("0"));
    services::appShell().showWindow(win::buttonScreen);
    model().openPage(2);
    writeIniValue(keys, QStringLiteral("q"), QStringLiteral("Songs"), QStringLiteral("Intro"));
    services::buttonScreen().buttonScreenKey(113, 0, true);
    frmPlayBackControl* playback = frmPlayBackManager::instance().findPlayback(playbackOf("Intro"));
    ASSERT_NE(playback, nullptr);
    // A repeat as the keyboard sends it: a release and a press of the same
    // moment, marked as repeats, or unmarked when the release was read before
    // its press had come.
    const auto repeat = [](QWidget* target, quint64 time, bool marked) {
        for (QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) {
            QKeyEvent e(type, Qt::Key_B, Qt::NoModifier, 56, 98, 0, QStringLiteral("b"), marked);
            e.setTimestamp(time);
            QApplication::sendEvent(target, &e);
        }
    };
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> windows = {
        {"top bar", [] { return services::appShell().windowByName(win::topBar); }},
        {"playback", [&] { return static_cast<QWidget*>(playback); }},
        {"console", [] { return &Main::instance(); }},
        {"group page", [] { return services::appShell().windowByName(win::pageSubmasters); }},
        {"button screen", [] { return static_cast<QWidget*>(&screen()); }},
    };
    for (const auto& [what, window] : windows) {
        SCOPED_TRACE(what);
        QWidget* w = window();
        ASSERT_NE(w, nullptr);
        QWidget* target = focused(w);
        QTest::keyPress(target, Qt::Key_B);
        repeat(target, 1000, true);
        repeat(target, 1040, false);
        repeat(target, 1080, true);
        EXPECT_TRUE(running("Verse")) << "the repeats of a held bump key keep its button on";
        QTest::keyRelease(target, Qt::Key_B);
        EXPECT_FALSE(running("Verse")) << "the real release turns it off";
        model().buttons[size_t(indexOf("Verse"))].tag = QStringLiteral("off");
        model().buttons[size_t(indexOf("Verse"))].fading = false;
        w->hide();
    }
}

// A click on a window without a control of its own, or the window that had
// the focus going, leaves the keys with the frame's own parts (the window's
// border, the frame): there too a bound key presses its button and Delete is
// the blackout.
TEST_F(ButtonKeysTest, KeysLeftWithTheFramesOwnPartsPressButtonsAndToggleTheBlackout) {
    writeIniValue(keys, QStringLiteral("q"), QStringLiteral("Songs"), QStringLiteral("Intro"));
    writeIniValue(keys, QStringLiteral("B"), QStringLiteral("Songs"), QStringLiteral("Verse"));
    writeIniValue(keys, QStringLiteral("B"), QStringLiteral("TriggerVerse"), QStringLiteral("0"));
    services::appShell().showWindow(win::buttonScreen);
    model().openPage(2);
    QWidget* fog = services::appShell().windowByName(win::fog);
    ASSERT_NE(fog, nullptr);
    fog->show();
    auto* border = qobject_cast<QMdiSubWindow*>(fog->parentWidget());
    ASSERT_NE(border, nullptr) << "the fog window sits in the frame";
    frmTop& bar = frmTop::instance();
    for (QWidget* part :
         {static_cast<QWidget*>(border), static_cast<QWidget*>(&frmPlayBackManager::instance())}) {
        SCOPED_TRACE(part->metaObject()->className());
        part->setFocus();
        ASSERT_EQ(part->window()->focusWidget(), part);
        const bool introWas = running("Intro");
        QTest::keyClick(part, Qt::Key_Q);
        EXPECT_NE(running("Intro"), introWas) << "a latch key presses its button";
        QTest::keyClick(part, Qt::Key_Q);
        EXPECT_EQ(running("Intro"), introWas) << "and again";
        QTest::keyPress(part, Qt::Key_B);
        EXPECT_TRUE(running("Verse"));
        QTest::keyRelease(part, Qt::Key_B);
        EXPECT_FALSE(running("Verse"));
        // The fade-out ends at the next tick, so the next part's press finds it off.
        frmPlayBackManager::instance().runMasterTick();
        model().checkDoneWithFadeDelay();
        EXPECT_EQ(model().buttons[size_t(indexOf("Verse"))].tag, QStringLiteral("off"));
        const int blackout = frmTop::theme(bar.cmdBlackOut);
        QTest::keyClick(part, Qt::Key_Delete);
        EXPECT_NE(frmTop::theme(bar.cmdBlackOut), blackout) << "Delete toggles the blackout";
        QTest::keyClick(part, Qt::Key_Delete);
        EXPECT_EQ(frmTop::theme(bar.cmdBlackOut), blackout);
    }
}

// In Playback Mode a pressed button's playback runs in a window of the frame
// that the tick shows again; the keys stay where the operator works, so
// Delete is the blackout and no step of the running playback goes. Opened by
// the operator, the playback window has the keys and its own Delete Scene.
TEST_F(ButtonKeysTest, DeleteIsTheBlackoutWhileAButtonsPlaybackRunsAndDeletesASceneInItsOpenedWindow) {
    services::appShell().showWindow(win::buttonScreen);
    model().openPage(2);
    // Shortcut keys act in the active window only.
    frmPlayBackManager& frame = frmPlayBackManager::instance();
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QLabel* intro = screen().cmdSequence[size_t(indexOf("Intro"))];
    QTest::mouseClick(intro, Qt::LeftButton, {}, QPoint(30, 30));
    ASSERT_TRUE(running("Intro"));
    frmPlayBackControl* playback = frmPlayBackManager::instance().findPlayback(playbackOf("Intro"));
    ASSERT_NE(playback, nullptr);
    const int steps = playback->giveMeMaxStep();
    ASSERT_GT(steps, 1);
    screen().cmdPages[1]->setFocus();
    for (int i = 0; i < 3; ++i)
        frame.runMasterTick();
    QWidget* keys = screen().window()->focusWidget();
    EXPECT_EQ(keys, screen().cmdPages[1]) << "the playback's window took the keys";
    frmTop& bar = frmTop::instance();
    const int blackout = frmTop::theme(bar.cmdBlackOut);
    QTest::keyClick(keys, Qt::Key_Delete);
    EXPECT_NE(frmTop::theme(bar.cmdBlackOut), blackout) << "Delete toggles the blackout";
    EXPECT_EQ(playback->giveMeMaxStep(), steps) << "no step of the running playback goes";
    QTest::keyClick(keys, Qt::Key_Delete);
    EXPECT_EQ(frmTop::theme(bar.cmdBlackOut), blackout);

    playback->showPlaybackWindow();
    QWidget* inWindow = playback->window()->focusWidget();
    ASSERT_TRUE(inWindow && (inWindow == playback || playback->isAncestorOf(inWindow)));
    QTest::keyClick(inWindow, Qt::Key_Delete);
    EXPECT_EQ(playback->giveMeMaxStep(), steps - 1) << "the opened window's Delete Scene";
    EXPECT_EQ(frmTop::theme(bar.cmdBlackOut), blackout);
}

// The arrow keys step the playback of the focused running button; on a
// stopped button they do nothing.
TEST_F(ButtonKeysTest, ArrowsOnAFocusedRunningButtonStepItsPlayback) {
    services::appShell().showWindow(win::buttonScreen);
    model().openPage(2);
    QLabel* verse = screen().cmdSequence[size_t(indexOf("Verse"))];
    QLabel* intro = screen().cmdSequence[size_t(indexOf("Intro"))];
    QTest::mouseClick(verse, Qt::LeftButton, {}, QPoint(30, 30));
    const int p = playbackOf("Verse");
    ASSERT_GT(p, 0);
    EXPECT_EQ(screen().focusWidget(), verse) << "a clicked button keeps the focus";
    auto& routes = frame::routes();
    QTest::keyClick(verse, Qt::Key_Right);
    const int first = routes.returnCurrentStep(p);
    QTest::keyClick(verse, Qt::Key_Right);
    EXPECT_NE(routes.returnCurrentStep(p), first) << "Right steps on";
    QTest::keyClick(verse, Qt::Key_Left);
    EXPECT_EQ(routes.returnCurrentStep(p), first) << "Left steps back";
    routes.stopLoadedSequence(p);
    ASSERT_FALSE(routes.returnGoMode(p) || routes.getCurrentAutoGo(p) || routes.getChaserFlag(p));
    QTest::keyClick(verse, Qt::Key_Up);
    EXPECT_TRUE(routes.returnGoMode(p) || routes.getCurrentAutoGo(p) || routes.getChaserFlag(p))
        << "Up plays the loaded sequence on";

    const int playing = routes.returnCurrentStep(p);
    intro->setFocus();
    QTest::keyClick(intro, Qt::Key_Right);
    EXPECT_EQ(routes.returnCurrentStep(p), playing) << "a stopped button steps nothing";
    EXPECT_EQ(playbackOf("Intro"), 0);
}

// A deleted page takes its buttons' keys and notes with it: a new page of the
// same name starts with none.
TEST_F(ButtonKeysTest, ADeletedPageTakesItsButtonsKeysAndNotesWithIt) {
    const QString notes = file(QStringLiteral("Sequences/Gig/MIDIShortcuts.ini"));
    const auto entry = [](const QString& f, const char* section, const char* key) {
        return miscGlobalFunctions::readIniValue(f, QLatin1String(section), QLatin1String(key),
                                                 QStringLiteral("<none>"));
    };
    writeIniValue(keys, QStringLiteral("q"), QStringLiteral("Songs"), QStringLiteral("Intro"));
    writeIniValue(keys, QStringLiteral("Intro"), QStringLiteral("Songs"), QStringLiteral("q"));
    writeIniValue(keys, QStringLiteral("q"), QStringLiteral("TriggerIntro"), QStringLiteral("0"));
    for (const auto& [note, button] : {std::pair{"60,1", "Intro"}, std::pair{"61,1", "Verse"}}) {
        writeIniValue(notes, QLatin1String(note), QStringLiteral("Songs"), QLatin1String(button));
        writeIniValue(notes, QLatin1String(note), QStringLiteral("Channel"), QStringLiteral("1"));
        writeIniValue(notes, QLatin1String(button), QStringLiteral("Songs"), QLatin1String(note));
    }
    writeIniValue(keys, QStringLiteral("q"), QStringLiteral("Encore"), QStringLiteral("Intro"));
    services::appShell().showWindow(win::buttonScreen);
    model().openPage(2);
    ASSERT_EQ(model().currentPage, QStringLiteral("Songs"));
    dialogs().answer(platform::vbYes);
    for (QAction* a : screen().clkPageMenu->actions())
        if (a->text() == QStringLiteral("Delete Page")) a->trigger();
    ASSERT_FALSE(QDir(file(QStringLiteral("Sequences/Gig/Songs"))).exists());

    EXPECT_EQ(entry(keys, "q", "Songs"), QStringLiteral("<none>"));
    EXPECT_EQ(entry(keys, "q", "TriggerIntro"), QStringLiteral("<none>"));
    EXPECT_EQ(entry(keys, "Intro", "Songs"), QStringLiteral("<none>"));
    EXPECT_EQ(entry(keys, "q", "Encore"), QStringLiteral("Intro")) << "another page's key stays";
    for (const char* section : {"60,1", "61,1", "Intro", "Verse"})
        EXPECT_EQ(entry(notes, section, "Songs"), QStringLiteral("<none>")) << section;

    writeFile(QStringLiteral("Sequences/Gig/Songs/Intro.ZSQ"), testsupport::twoSteps(200, 100, false, 0));
    services::buttonScreen().loadPageButtons();
    model().openPage(2);
    ASSERT_EQ(model().currentPage, QStringLiteral("Songs"));
    QTest::keyClick(focused(&screen()), Qt::Key_F2);
    EXPECT_FALSE(running("Intro")) << "the new page's Intro has no key";
}

} // namespace
