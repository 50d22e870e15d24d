// The button screen as the program reaches it: its service registered by the
// program's start-up, its window by name and through Playback Mode, a real
// click that loads and fades a sequence through the frame, and how a page
// with running, fading and locked buttons looks.
#include "support/StyleWatch.h"

#include "GigPage.h"
#include "buttons/ButtonFiles.h"
#include "buttons/frmAssignKeyboardShortcut.h"
#include "buttons/frmSequenceShortcuts.h"
#include "buttons/sequenceProperties.h"
#include "core/Main.h"
#include "core/MidiService.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/ButtonScreen.h"
#include "core/services/MediaPlayer.h"
#include "platform/IniFile.h"
#include "platform/Timer.h"
#include "platform/Twips.h"
#include "playback/engine/StepEvents.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/engine/frmShowPresetData.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPageSubmasters.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "shell/frmTop.h"
#include "showcontrol/scheduler/ScheduleFile.h"
#include "showcontrol/scheduler/ScheduleRunner.h"
#include "showcontrol/scheduler/SchedulerService.h"
#include "support/ButtonScreenClicks.h"
#include "support/ScopedService.h"
#include "support/ScreenChild.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"
#include "support/TwoStepSequence.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTableWidget>
#include <QTcpServer>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Fixture for the tests that drive the real button screen. The screen, the frame and the top bar
// are reached through their static instances, so a test that changes a mode flag, the schedule
// runner or an option on them has to put it back for the next one. Pages, page buttons and
// sequence buttons are counted from 1: Encore is page 1 and Songs is page 2, and the sequence
// buttons the tests press are on Songs.
class ButtonScreenWindowTest : public testsupport::GigPageTest {
  protected:
    void SetUp() override {
        GigPageTest::SetUp();
        // The four names become sequence buttons on Songs, and Finale.MUL adds a multi button,
        // which the menu test needs. A test that writes further button files itself has to get
        // them loaded afterwards, by loadPageButtons or by entering Playback Mode, before it can
        // look the button up on the page.
        openGig({"Intro", "Verse", "Chorus", "Bridge Long Name"}, [this] {
            writeFile(QStringLiteral("Sequences/Gig/Songs/Finale.MUL"), QByteArray(768, ' '));
        });
    }
    static frmSequenceShortcuts& screen() { return frmSequenceShortcuts::instance(); }
    static QLabel* button(const char* name) { return testsupport::buttonOnScreen(name); }
    // The default point (30, 30) lies in the part of a button that toggles it; another point can
    // hit a zone with a different effect, such as the lock zone. With Shift the tests start one
    // more button while those already running stay on, and the same Shift click on a running
    // button takes it off.
    static void click(QWidget* w, QPointF at = QPointF(30, 30), Qt::KeyboardModifiers mods = Qt::NoModifier) {
        testsupport::clickAt(w, at, mods);
    }
    // The strip's button shows its lit face: red inside its frame.
    static bool litRed(QWidget* b) { return b->grab().toImage().pixelColor(3, 3) == QColor(Qt::red); }
    // Gives the number of the playback that holds a sequence of the Songs page, or 0 when none
    // does: n starts at 0 and the lookup fills it in. The name is joined with backslashes, as the
    // program writes it, so "Intro" is looked up as Gig\Songs\Intro.ZSQ. A sequence that is still
    // fading out counts as loaded.
    static int playbackOf(const QString& name) {
        int n = 0;
        frame::routes().returnIfFilenameIsLoaded(
            QStringLiteral("Gig\\Songs\\") + name + QStringLiteral(".ZSQ"), n);
        return n;
    }
};

// The service, the window name and the static instance must lead to one and the same screen; with
// two of them, a key or a schedule row would act on a screen the operator does not see. The
// current page is already Encore before the window has been shown.
TEST_F(ButtonScreenWindowTest, TheProgramReachesTheScreenThroughItsServiceAndItsName) {
    EXPECT_EQ(&services::buttonScreen(), &frmSequenceShortcuts::service());
    EXPECT_EQ(services::appShell().windowByName(win::buttonScreen), &screen());
    EXPECT_EQ(services::buttonScreen().currentPage(), QStringLiteral("Encore"));
    frmTop::instance().cmdPlaybackMode_Click();
    EXPECT_TRUE(screen().isVisible());
    // Two pages give three entries, because the list is indexed by page number and slot 0 belongs
    // to no page. Songs, page 2, is therefore at index 2.
    EXPECT_EQ(screen().cmdPages.size(), 3u);
    EXPECT_EQ(screen().cmdPages[2]->text(), QStringLiteral("Songs"));
}

// Follows one button through its whole path: the click on the label, the playback the frame loads
// it into, the model's record of that playback, and the fade on the second click. The playback
// number p found after the first click is used to the end, since the fade happens in the same
// playback.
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
    // A started sequence may run on a timer, in go mode or as a chaser, depending on its own
    // settings, so one of the three is enough.
    EXPECT_TRUE(pb->getTimerStatus() || frame::routes().returnGoMode(p) || frame::routes().getChaserFlag(p));
    EXPECT_EQ(screen().model().returnButtonPlayback(QStringLiteral("Intro")), p);

    // Shift starts Verse beside Intro instead of in its place, which is why the collection of
    // running buttons then holds two entries.
    click(button("Verse"), QPointF(30, 30), Qt::ShiftModifier);
    EXPECT_GT(playbackOf(QStringLiteral("Verse")), 0);
    EXPECT_EQ(screen().model().shortcutCollection.size(), 2);

    // The second click does not unload the sequence at once. The playback gets its fade-out status
    // and the button its fading flag, and both have to agree, as the ticks finish the fade later.
    click(intro);
    EXPECT_TRUE(frame::routes().returnFadeOutStatus(p));
    EXPECT_TRUE(screen().model().buttons[size_t(screen().model().returnButtonIndex("Intro"))].fading);

    // The master dimmer drives the group page's grand master.
    screen().sldrGrandMaster->setValue(40);
    // The handler is called directly after the value is set from code, so this checks the
    // handler's own work. The next test checks that real clicks, keys and the wheel get that far.
    screen().sldrGrandMaster_Scroll();
    EXPECT_EQ(frmPageSubmasters::instance().sldrGrandMaster->value(), 40);
}

// The master dimmer reaches the grand master however the operator moves it,
// not only by a drag: a click on the groove, the keys and the wheel too.
TEST_F(ButtonScreenWindowTest, EveryWayTheMasterDimmerMovesReachesTheGrandMaster) {
    services::appShell().showWindow(win::buttonScreen);
    QSlider* s = screen().sldrGrandMaster;
    QSlider* grand = frmPageSubmasters::instance().sldrGrandMaster;
    ASSERT_NE(grand, nullptr);
    // Both sliders start at the same known value, high up, so that each of the moves below, all of
    // them downwards, has room to change it.
    s->setValue(100);
    grand->setValue(100);
    // Four pixels from the left end and halfway down: on the groove and well away from the handle,
    // which stands at 100. A click on the handle itself would start a drag instead of moving the
    // value.
    const QPointF groove(4, s->height() / 2.0);
    const std::vector<std::pair<const char*, std::function<void()>>> moves = {
        {"a click on the groove", [&] { testsupport::clickAt(s, groove); }},
        {"a second click on the groove", [&] { testsupport::clickAt(s, groove); }},
        {"the key Left",
         [&] {
             QKeyEvent k(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
             QCoreApplication::sendEvent(s, &k);
         }},
        {"the wheel",
         [&] {
             const QPointF at(s->width() / 2.0, s->height() / 2.0);
             // An angle of -120 is one notch of an ordinary wheel turned towards the user, as Qt
             // counts in eighths of a degree and a notch is 15 degrees. The pixel delta is left
             // empty, as it is for a mouse without fine scrolling.
             QWheelEvent w(at, s->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
             QCoreApplication::sendEvent(s, &w);
         }},
    };
    for (const auto& [what, move] : moves) {
        SCOPED_TRACE(what);
        const int before = s->value();
        move();
        // Guards the check that follows. The two sliders agree before the move, so if the event
        // had done nothing they would still agree and the test would pass without having tested
        // the move.
        ASSERT_NE(s->value(), before) << "the move moved nothing";
        EXPECT_EQ(grand->value(), s->value());
    }
}

// An RGB par's swatch follows what its button sends: pressed, released and
// pressed again (at once, or while it still fades out), and restored as
// running at start-up. The sequences ("Manual Start") stop at the step they
// arrive at, so no pass of their own runs after the arrival: the arrival
// itself colours the swatch.
TEST_F(ButtonScreenWindowTest, AParsSwatchFollowsItsButtonThroughReleasesPressesAndARestore) {
    // Sets up one RGB par by hand. Its colour channels count from 1 within the fixture, so with
    // start channel 10 red is on DMX channel 10 (10 + 1 - 1), green on 11 and blue on 12. The
    // swatch table is read one place higher than the wire: wire(10) and swatch(11) are the same
    // red.
    ZLC1::lightClasses(1).rgbFixture = true;
    ZLC1::lightClasses(1).redChannel = 1;
    ZLC1::lightClasses(1).greenChannel = 2;
    ZLC1::lightClasses(1).blueChannel = 3;
    ZLC1::numberOfFixtures = 1;
    ZLC1::fixtureLightClass(1) = 1;
    ZLC1::fixtureStartChannel(1) = 10; // red on channel 10, its swatch kept at 11
    ZLC1::fixtureIsColorMixer(1) = true;
    // Colour channels that snap between steps instead of crossfading: the
    // pass before the arrival still writes the look the fade started from.
    for (long c = 10; c <= 12; ++c)
        ZLC1::channelFade(c) = false;
    // Red has no fade and reaches its look at once, while Slow takes a second. The two differ in
    // how many passes run before the arrival, and the swatch has to be right after either.
    for (auto [name, seconds] : {std::pair{"Red", 0.0f}, std::pair{"Slow", 1.0f}}) {
        // Manual Start ("0" in the trailer's trigger text): each step waits for GO.
        QByteArray look = testsupport::twoSteps(200, 200, seconds > 0, seconds);
        // Overwrites one byte in place, so the sequence file keeps its length and the offsets of
        // the other fields stay true.
        look[int(zsq::triggerTextOffset(2, 1))] = '0';
        writeFile(QStringLiteral("Sequences/Gig/Songs/%1.ZSQ").arg(QLatin1String(name)), look);
    }
    // The two files were written after SetUp had opened the gig, so the buttons have to be loaded
    // again before Red and Slow can be found on the page.
    services::buttonScreen().loadPageButtons();
    services::buttonScreen().pressActivePageButton();
    services::appShell().showWindow(win::buttonScreen);
    screen().model().openPage(2);
    frmPlayBackManager& frame = frmPlayBackManager::instance();
    const auto& swatch = std::as_const(ZLC1::channelDisplayColor);
    const auto& wire = std::as_const(ZLC1::dmxValues);
    // Output moves on when the master tick runs, and the test calls it directly instead of
    // waiting. Sixty ticks have to cover Slow's whole one-second fade; the ASSERTs on wire(10)
    // below fail first if the tick rate or the fade changes so that they no longer do.
    auto ticks = [&frame](int n) {
        for (int i = 0; i < n; ++i)
            frame.runMasterTick();
    };
    struct Case {
        const char* button;
        int ticksBeforeTheSecondPress; // after the release
    };
    // With 60 ticks after the release the sequence is out and its playback free, so the second
    // press loads it afresh. With 5 ticks Slow is still in its one-second fade-out and the press
    // has to take over a playback that is on its way down.
    for (const Case& c : {Case{"Red", 60}, Case{"Slow", 60}, Case{"Slow", 5}}) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.ticksBeforeTheSecondPress));
        const QString name = QLatin1String(c.button);
        click(button(c.button));
        ticks(60);
        // The wire is asserted before the swatch is looked at: until the red level has reached 200
        // on the output, a different swatch would only mean that the fade is not finished.
        ASSERT_EQ(wire(10), 200);
        EXPECT_EQ(swatch(11), 200) << "first press";
        click(button(c.button)); // released
        ticks(c.ticksBeforeTheSecondPress);
        click(button(c.button));
        ticks(60);
        ASSERT_GT(playbackOf(name), 0);
        ASSERT_EQ(wire(10), 200);
        EXPECT_EQ(swatch(11), 200) << "pressed again";
        click(button(c.button));
        ticks(60);
        // A released button must have given its playback back and its channel must be at 0. This
        // also gives the next case a clean start, as Slow is used twice running.
        ASSERT_EQ(playbackOf(name), 0);
        ASSERT_EQ(wire(10), 0);
        EXPECT_EQ(swatch(11), 0) << "released";
    }
    // Restored at start-up: the screen presses a button whose state is "on".
    buttons::writeButtonState(QStringLiteral("Red"), QStringLiteral("Songs"), QStringLiteral("on"));
    // Red was left off by the first case of the loop, so a playback holding it after this call can
    // only come from the restore.
    screen().model().startUpSequencesFromIniFile();
    ticks(60);
    ASSERT_GT(playbackOf(QStringLiteral("Red")), 0);
    ASSERT_EQ(wire(10), 200);
    EXPECT_EQ(swatch(11), 200) << "restored";
}

// A button-states file that exists but cannot be read is said to the
// operator, restores nothing, and no press writes over it: it still holds
// the states of every other button.
TEST_F(ButtonScreenWindowTest, AStatesFileThatCannotBeReadIsSaidAndNeverWrittenOver) {
    // Puts something in place of the states file that exists but cannot be read as a file, then
    // checks the two dangers: a restore that silently treats it as empty, and a later button press
    // that replaces it with a file holding just that one button's state.
    writeFile(QStringLiteral("Sequences/Gig/Songs/Red.ZSQ"), testsupport::twoSteps(200, 200, false, 0));
    services::buttonScreen().loadPageButtons();
    services::appShell().showWindow(win::buttonScreen);
    screen().model().openPage(2);
    const QString status = buttons::statusFile();
    // The old file has to go first, because mkfifo fails on a path that already exists.
    QFile::remove(status);
    // A named pipe exists on disk but is not a regular file. Unlike a file whose read permission
    // was taken away, it stays unreadable as a file when the tests run as root, who is not bound
    // by permissions.
    ASSERT_EQ(::mkfifo(QFile::encodeName(status).constData(), 0644), 0);
    // The number of prompts so far is kept so that exactly one new one can be demanded: none would
    // mean the operator was not told, and two that he was told twice.
    const size_t before = dialogs().prompts().size();
    dialogs().answer(platform::vbOK);
    screen().model().startUpSequencesFromIniFile();
    ASSERT_EQ(dialogs().prompts().size(), before + 1);
    const QString said = dialogs().prompts().back().text;
    EXPECT_TRUE(said.contains(QStringLiteral("shortcutsStatus.ini cannot be read"))) << qPrintable(said);
    buttons::writeButtonState(QStringLiteral("Red"), QStringLiteral("Songs"), QStringLiteral("on"));
    // Writes to ini files may still be waiting, so they are flushed before looking at the disk;
    // otherwise the check could pass merely because the write had not happened yet.
    platform::iniFlushPending();
    // The pair of checks shows that the pipe itself is still there. Had the write replaced it, the
    // path would be a regular file; had the write only removed it, nothing would exist.
    EXPECT_FALSE(QFileInfo(status).isFile());
    EXPECT_TRUE(QFileInfo::exists(status));
    // The pipe must not be left for whatever touches the states file next: an ordinary open of a
    // pipe waits until the other end is opened too.
    QFile::remove(status);
}

// A button waiting for its place flashes the prompt between two greys on the
// screen's own timer; a click on the page places it and the prompt rests.
TEST_F(ButtonScreenWindowTest, AWaitingNewButtonFlashesItsPromptUntilAClickOnThePagePlacesIt) {
    services::appShell().showWindow(win::buttonScreen);
    screen().model().openPage(2);
    // Stands in for the end of a save: the model is given the name of the button that waits for a
    // place, and setFlashButton turns that into the prompt and its flashing.
    screen().model().pendingNewButtonName = QStringLiteral("Verse");
    screen().setFlashButton();
    QLabel* prompt = screen().lblNewButton;
    EXPECT_TRUE(prompt->text().startsWith(QStringLiteral("Click Screen To Automatically Place New Button")));
    // The whole prompt shows: its lines lie in the band, clear of the size
    // handle in front of the band's middle.
    QApplication::processEvents();
    // A widget may get its style sheet's font only when it is polished. Without this call the
    // metrics below could measure the text in another font than the one it is painted in.
    prompt->ensurePolished();
    // Works out where the wrapped text really lies, using the label's own alignment and width. The
    // result is in the label's coordinates, so the label's position is added to compare it with
    // the geometry of the size handle, which is in the screen's.
    const QRect lines =
        prompt->fontMetrics()
            .boundingRect(prompt->contentsRect(), int(prompt->alignment()) | Qt::TextWordWrap, prompt->text())
            .translated(prompt->pos());
    EXPECT_TRUE(prompt->geometry().contains(lines));
    EXPECT_FALSE(lines.intersects(screen().cmdSizeUpDown->geometry()))
        << "the prompt's lines " << lines.top() << ".." << lines.bottom() << " run behind the handle at "
        << screen().cmdSizeUpDown->y();
    // What the band shows at its corner, clear of the prompt's lines.
    const auto shade = [prompt] { return prompt->grab().toImage().pixelColor(2, 2); };
    QStringList looks;
    for (int i = 0; i < 4; ++i) {
        // The timer runs on the test's manual clock, so 250 ms pass at this call and not in real
        // time. Each advance must flip the grey exactly once. Which grey comes first depends on
        // the phase, so both alternating orders are accepted below, but two equal looks in a row
        // are not.
        platform::ManualTime::advance(250);
        const QColor c = shade();
        looks << (c == QColor(0x30, 0x30, 0x30)   ? QStringLiteral("dark")
                  : c == QColor(0x40, 0x40, 0x40) ? QStringLiteral("light")
                                                  : c.name());
    }
    EXPECT_TRUE(looks == QStringList({"dark", "light", "dark", "light"}) ||
                looks == QStringList({"light", "dark", "light", "dark"}))
        << looks.join(',').toStdString();

    // The middle of the page is clear of the buttons, so the click goes to the screen itself. That
    // places the waiting button, clears the flag and gives the prompt its resting text.
    click(&screen(), QPointF(screen().width() / 2.0, screen().height() / 2.0));
    EXPECT_FALSE(screen().model().flashButton);
    EXPECT_EQ(prompt->text(), QStringLiteral("New Button Area"));
    EXPECT_EQ(prompt->alignment(), Qt::AlignCenter);
    // The resting colour has to differ from both greys for the last check to mean something. In
    // 1000 ms a timer still running would flip four times and end on the grey it began with, but
    // on neither would it match the resting colour.
    const QColor resting = shade();
    EXPECT_NE(resting, QColor(0x30, 0x30, 0x30));
    EXPECT_NE(resting, QColor(0x40, 0x40, 0x40));
    platform::ManualTime::advance(1000);
    EXPECT_EQ(shade(), resting) << "the flashing stops with the wait";
    // A button on the new-button place (as a wizard leaves it) shows over
    // the label, which lies on the page under every button.
    const QObjectList& stack = screen().children();
    // Qt keeps sibling widgets in stacking order in the children list, a later one lying in front.
    // Each button must therefore come after the prompt. Buttons count from 1, so the loop starts
    // there and includes the last one.
    for (int i = 1; i <= screen().model().currentPageButtonCount; ++i)
        EXPECT_GT(stack.indexOf(screen().cmdSequence[size_t(i)]), stack.indexOf(prompt)) << i;
}

// A thousand presses on the page strip (its arrows, page changes, a button
// starting and stopping, which turns its page's light) restyle none of the
// strip's buttons and make the style cache no new picture, while the strip
// still shows the open page framed and the running page lit.
TEST_F(ButtonScreenWindowTest, PressesOnThePageStripRestyleNoButtonAndCacheNoNewPicture) {
    services::appShell().showWindow(win::buttonScreen);
    QApplication::processEvents(); // shown on the screen, so a repaint paints
    screen().model().openPage(2);
    ASSERT_EQ(screen().cmdPages.size(), 3u);
    // The strip under watch is the list of page buttons, with its slot 0, and the two arrows. The
    // pointers are copied, so the test relies on openPage keeping the same button widgets and not
    // building new ones.
    std::vector<QPushButton*> strip = screen().cmdPages;
    strip.push_back(screen().cmdPageLeft);
    strip.push_back(screen().cmdPageRight);
    testsupport::RestyleCounter restyles;
    for (QPushButton* b : strip)
        restyles.watch(b);
    testsupport::PixmapCacheWatch cache;
    const auto press = [&](int i) {
        // Every ten presses make one round: page 1 at 3, page 2 at 6, Intro at 8, and the arrows
        // at the other seven. The order matters, since Intro is on page 2 and can only be found on
        // the screen after step 6 has opened that page again.
        switch (i % 10) {
        case 3:
            screen().model().openPage(1);
            break;
        case 6:
            screen().model().openPage(2);
            break;
        case 8:
            click(button("Intro")); // on, then off at the next round
            break;
        default:
            (i % 2 ? screen().cmdPageLeft : screen().cmdPageRight)->click();
        }
        // repaint paints at once, where update would merge several requests into one. So the strip
        // is really drawn after each press, and a picture that the style caches while painting
        // would show up in the count.
        for (QPushButton* b : strip)
            b->repaint();
    };
    // Two rounds warm the cache: Intro goes on in the first and off in the second, both pages are
    // opened and both arrows pressed. What the strip needs in these states is then cached before
    // the level is noted.
    for (int i = 0; i < 20; ++i)
        press(i);
    const int warm = testsupport::PixmapCacheWatch::usedKb();
    EXPECT_GT(warm, 0) << "the arrows' bevels are cached as they are painted";
    for (int i = 20; i < 1020; ++i)
        press(i);
    // The remaining 1000 presses may add at most 64 KB. A new picture of just 1 KB at each press
    // would come to about 1000 KB, so the slack hides no steady growth.
    EXPECT_LE(testsupport::PixmapCacheWatch::usedKb() - warm, 64)
        << "the style cached new pictures at the presses";
    for (QPushButton* b : strip) {
        EXPECT_EQ(restyles.styles[b], 0) << b->text().toStdString();
        EXPECT_EQ(restyles.palettes[b], 0) << b->text().toStdString();
    }

    // Songs open, Encore not: the frames show it, and each face shows
    // whether its page runs a button.
    screen().model().openPage(2);
    // Reads a painted pixel: (0, 0) is on the frame, which tells whether the page is open, and (4,
    // 4) is inside the face, which tells whether a button of the page runs.
    const auto at = [](QWidget* b, int x, int y) { return b->grab().toImage().pixelColor(x, y); };
    const auto face = [](bool running) { return running ? QColor(0, 0xFF, 0) : QColor(0x40, 0x40, 0x40); };
    // Two passes with a click on Intro between them, so the faces are compared in both states of
    // that button. The expected colour comes from the model's running flag, so the check is that
    // the paint follows the model.
    for (const bool again : {false, true}) {
        EXPECT_EQ(at(screen().cmdPages[2], 0, 0), QColor(0, 0xFF, 0)) << "the open page is framed green";
        EXPECT_EQ(at(screen().cmdPages[1], 0, 0), QColor(0x80, 0x80, 0x80));
        for (size_t p : {1u, 2u})
            EXPECT_EQ(at(screen().cmdPages[p], 4, 4), face(screen().model().pages[p].running)) << p << again;
        click(button("Intro"));
    }
}

// While the schedule records, each press of a sequence button becomes a row
// naming the button's file and the playback it runs in.
TEST_F(ButtonScreenWindowTest, ARecordingSchedulerTakesEveryPressOfASequenceButton) {
    // The runner belongs to a service that outlives the test, so it is stopped and emptied first;
    // rows left by another test would upset the counts below.
    showcontrol::ScheduleRunner& runner = showcontrol::SchedulerService::service().runner();
    runner.stop();
    runner.rows() = {};
    services::appShell().showWindow(win::buttonScreen);
    screen().model().openPage(2);
    click(button("Intro")); // not recording: no row
    EXPECT_TRUE(runner.rows().empty());
    runner.toggleRecord();
    ASSERT_TRUE(runner.recording());
    // Verse is pressed on and off while recording, which must give two rows, not one. The first
    // press, of Intro, came before recording began and so is not among them.
    click(button("Verse"), QPointF(30, 30), Qt::ShiftModifier);
    const int verse = playbackOf(QStringLiteral("Verse"));
    ASSERT_GT(verse, 0);
    click(button("Verse"), QPointF(30, 30), Qt::ShiftModifier); // and off again
    runner.toggleRecord();
    ASSERT_EQ(runner.rows().size(), 2u);
    // Both rows are expected to be alike: the press that takes the button off is recorded with the
    // same event, file and playback as the one that started it, because a replay toggles the
    // button.
    for (const showcontrol::ScheduleRow& r : runner.rows()) {
        EXPECT_EQ(r.eventType, QStringLiteral("Sequence Button"));
        EXPECT_EQ(r.eventToExecute, QStringLiteral("Gig\\Songs\\Verse.ZSQ"));
        EXPECT_EQ(r.trigger, QStringLiteral("Relative Time"));
        EXPECT_EQ(r.playback, QString::number(verse)); // still fading out in it
        EXPECT_FALSE(r.start.isEmpty());
    }
    runner.rows() = {};
    // Clears the mark left by recording, so that the shared runner does not go into the next test
    // with a schedule that counts as unsaved.
    runner.setScheduleChanged(false);
}

// A sequence whose first step runs "5,Timeline.ZSC" starts the timeline
// button's schedule beside it on the page: the schedule runs, its window
// shows and the Timeline button lights.
TEST_F(ButtonScreenWindowTest, AStepsScheduleCommandStartsThePagesTimelineAndLightsItsButton) {
    // One manual row is enough for a valid schedule: it does not fire by itself, so the runner
    // stays running while the checks are made.
    showcontrol::ScheduleRow r;
    r.eventType = QStringLiteral("Manual");
    r.trigger = QStringLiteral("Manual");
    r.start = QStringLiteral("00:00:05.00");
    writeFile(QStringLiteral("Sequences/Gig/Songs/Timeline.ZSC"), showcontrol::encodeSchedule({r}));
    // The step's command names the schedule without a folder. The check on currentScheduleFile
    // below shows that it is looked for in the folder of the sequence that runs the step.
    writeFile(QStringLiteral("Sequences/Gig/Songs/Starter.ZSQ"),
              testsupport::twoSteps(200, 100, false, 0, QStringLiteral("5,Timeline.ZSC")));
    showcontrol::ScheduleRunner& runner = showcontrol::SchedulerService::service().runner();
    runner.stop();
    services::appShell().showWindow(win::buttonScreen);
    screen().model().loadPageButtons();
    screen().model().openPage(2);
    const int timeline = screen().model().returnButtonIndex(QStringLiteral("Timeline"));
    // An index above 0 means that the page has the button. The tag is then checked to be off, so
    // that its being on later is the work of the step's command.
    ASSERT_GT(timeline, 0);
    EXPECT_FALSE(buttons::wordIsOn(screen().model().buttons[size_t(timeline)].tag));

    click(button("Starter"));
    ASSERT_GT(playbackOf(QStringLiteral("Starter")), 0);
    EXPECT_TRUE(runner.running());
    EXPECT_EQ(runner.currentScheduleFile(), file(QStringLiteral("Sequences/Gig/Songs/Timeline.ZSC")));
    QWidget* scheduler = services::appShell().windowByName(win::scheduler);
    ASSERT_NE(scheduler, nullptr);
    EXPECT_TRUE(scheduler->isVisible());
    EXPECT_TRUE(buttons::wordIsOn(screen().model().buttons[size_t(timeline)].tag));
    screen().grab().save(testsupport::screenshotFolder() + QStringLiteral("/buttons-timeline-lit.png"));

    // Stopped, the next refresh darkens it again.
    runner.stop();
    screen().model().refreshPageOnly();
    EXPECT_FALSE(buttons::wordIsOn(screen().model().buttons[size_t(timeline)].tag));
    scheduler->hide();
}

// Brings three buttons into three states on one page and saves the picture for a person to look
// at. The states are checked in the model; the image itself is not compared, only that it was
// written.
TEST_F(ButtonScreenWindowTest, APageWithRunningFadingAndLockedButtonsLooksSo) {
    services::appShell().showWindow(win::buttonScreen);
    screen().resize(900, 420);
    miscGlobalFunctions::writeIniValue(file(QStringLiteral("Sequences/Gig/keyboardShortcuts.ini")), "Intro",
                                       "Songs", "Q");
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
    // Gives the fading button a progress text of 37 without running the fade, so the screenshot
    // shows the same number each time. The model is told the file name with its extension, not the
    // button's name.
    screen().model().updateFadeOutText(QStringLiteral("Chorus.ZSQ"), 37);
    const QString png = testsupport::screenshotFolder() + QStringLiteral("/button_screen.png");
    ASSERT_TRUE(screen().grab().save(png));
    EXPECT_TRUE(QFileInfo::exists(png));
}

TEST_F(ButtonScreenWindowTest, TheButtonMenuFitsTheKindOfButton) {
    services::appShell().showWindow(win::buttonScreen);
    screen().model().openPage(2);
    // Sends a right press and its release straight to the widget. The calls come back to the test
    // while the menu is up, so the menu has to be opened without waiting for a choice; each menu
    // is then hidden by hand before the next press.
    const auto rightPress = [](QWidget* w) {
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)),
                         Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)),
                       Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &up);
    };
    // A multi button can be edited, but as a multi button, and bump is not offered for it. The
    // same menu object serves the sequence button below, so both its texts and its enabled entries
    // have to be set afresh at each right press.
    rightPress(button("Finale"));
    EXPECT_TRUE(screen().cmdEditButton->isEnabled());
    EXPECT_EQ(screen().cmdEditButton->text(), QStringLiteral("Edit Multi Button"));
    EXPECT_FALSE(screen().clkBumpOption->isEnabled());
    EXPECT_EQ(screen().clkAssignMidiNote->text(), QStringLiteral("Assign/Delete Midi Note."));
    screen().clkMenu->hide();
    rightPress(button("Intro"));
    EXPECT_TRUE(screen().clkBumpOption->isEnabled());
    EXPECT_EQ(screen().cmdEditButton->text(), QStringLiteral("Edit Button Sequence on Playback"));
    EXPECT_EQ(screen().model().shortcutCollection.size(), 0); // a right press starts nothing
    screen().clkMenu->hide();

    // A right press on a page button names that page for the page menu
    // without opening it; its "Delete Page" deletes it and opens the first page.
    rightPress(screen().cmdPages[1]);
    EXPECT_EQ(screen().model().currentPage, QStringLiteral("Encore"));
    // Here currentPage and highlightedPage differ: the right press has put the pressed page's
    // name, Encore, in currentPage, while highlightedPage is still 2, the page that was open. The
    // page menu works on the former, as the deletion of Encore below shows.
    EXPECT_EQ(screen().model().highlightedPage, 2);
    screen().clkPageMenu->hide();
    // The answer is set before the action is triggered, because Delete Page asks first and the
    // question is answered inside the call.
    dialogs().answer(platform::vbYes);
    for (QAction* a : screen().clkPageMenu->actions())
        if (a->text() == QStringLiteral("Delete Page")) a->trigger();
    EXPECT_FALSE(QDir(file(QStringLiteral("Sequences/Gig/Encore"))).exists());
    // Slot 0 and Songs remain. Songs was page 2 and has moved up to page 1, so a page number kept
    // from before a deletion no longer names the same page.
    ASSERT_EQ(screen().model().pages.size(), 2u);
    EXPECT_EQ(screen().model().currentPage, QStringLiteral("Songs"));
}

// The handler is called directly, since the point is its own check of the user mode and not
// whether the handle can be clicked.
TEST_F(ButtonScreenWindowTest, TheSizeToggleIsOnlyForProgrammers) {
    screen().resize(800, 300);
    const QString ini = file(QStringLiteral("zlc.ini"));
    Main::instance().userMode = QStringLiteral("Playback Only");
    screen().cmdSizeUpDown_Click();
    EXPECT_EQ(screen().height(), 300);
    // The default "unset" comes back only if the ini has no such entry, so this shows that the
    // refused toggle wrote nothing, not even the old value.
    EXPECT_EQ(miscGlobalFunctions::readIniValue(ini, "expandShortcutWindow", "value", "unset"),
              QStringLiteral("unset"));
    Main::instance().userMode = QStringLiteral("Programmer/User");
    // The first toggle stores True and makes the screen taller than the 300 it was given; the
    // second stores False. The same setting is what Playback Mode reads to size the screen.
    screen().cmdSizeUpDown_Click();
    EXPECT_EQ(miscGlobalFunctions::readIniValue(ini, "expandShortcutWindow", "value", "unset"),
              QStringLiteral("True"));
    EXPECT_GT(screen().height(), 300);
    screen().cmdSizeUpDown_Click();
    EXPECT_EQ(miscGlobalFunctions::readIniValue(ini, "expandShortcutWindow", "value", "unset"),
              QStringLiteral("False"));
}

// The dialog is given a playback whose button already exists, so saving has to ask. No must leave
// everything on disk as it was; Yes must go on and clear the old picture away.
TEST_F(ButtonScreenWindowTest, NoToReplacingAButtonStopsTheSave) {
    services::appShell().showWindow(win::buttonScreen);
    screen().model().openPage(2);
    click(button("Intro"));
    const int p = playbackOf(QStringLiteral("Intro"));
    ASSERT_GT(p, 0);
    // The two letters are no real picture. The file is there as a marker: it must survive a No and
    // be gone after a Yes.
    writeFile(QStringLiteral("Sequences/Gig/Songs/Intro.bmp"), "BM");
    ZLC1::currentPlayback = qint16(p);
    sequenceProperties& dialog = sequenceProperties::instance();
    dialog.playback = p;
    dialog.Form_Load();
    EXPECT_EQ(dialog.txtButtonName->text(), QStringLiteral("Intro"));
    // The sequence is compared byte for byte with this copy, since a save that was refused too
    // late would still leave a file of the right name.
    const QByteArray before = readFile(QStringLiteral("Sequences/Gig/Songs/Intro.ZSQ"));
    dialogs().answer(platform::vbNo);
    EXPECT_FALSE(dialog.saveButton_Click());
    EXPECT_TRUE(dialogs().prompts().back().text.startsWith(QStringLiteral("Button Name Already Exists")));
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("Sequences/Gig/Songs/Intro.bmp"))));
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Gig/Songs/Intro.ZSQ")), before);
    // The save also writes the configuration file; its absence shows that No stopped the save
    // before this step and not only the replacing of the button.
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("Configurations/Gig.ZCF"))));

    dialogs().answer(platform::vbYes);
    EXPECT_TRUE(dialog.saveButton_Click());
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("Sequences/Gig/Songs/Intro.bmp"))));
}

// Each opening shows the start mode of the sequence it saves: "Manual Start"
// for one that waits for GO, "Auto Start" for the next, whatever the last
// opening showed.
TEST_F(ButtonScreenWindowTest, ThePropertiesShowEachSequencesOwnStartMode) {
    services::appShell().showWindow(win::buttonScreen);
    screen().model().openPage(2);
    click(button("Intro"));
    click(button("Verse"), QPointF(30, 30), Qt::ShiftModifier);
    const int intro = playbackOf(QStringLiteral("Intro")), verse = playbackOf(QStringLiteral("Verse"));
    ASSERT_GT(intro, 0);
    ASSERT_GT(verse, 0);
    frame::routes().setChaseMode(intro, 0, false); // Play Trigger: every step waits for GO
    // One dialog object is reused for all openings, so an option ticked for one sequence stays
    // ticked unless the opening sets it again.
    sequenceProperties& dialog = sequenceProperties::instance();
    // The order goes from manual to auto and back to manual, so both changes are tested and not
    // just the first opening.
    for (const int p : {intro, verse, intro}) {
        SCOPED_TRACE(p == intro ? "waits for GO" : "runs by its times");
        ZLC1::currentPlayback = qint16(p);
        dialog.showForSave(p);
        EXPECT_EQ(dialog.optPlayStart[2]->isChecked(), p == intro) << "Manual Start";
        EXPECT_EQ(dialog.optPlayStart[0]->isChecked(), p != intro) << "Auto Start";
        dialog.close();
    }
}

// The adjuster is the save dialog opened for another purpose, with its own title. The times take
// effect in the running playback as they are typed; nothing is confirmed before the values are
// read back.
TEST_F(ButtonScreenWindowTest, TheFadeAdjusterSetsTheRunningButtonsTimes) {
    services::appShell().showWindow(win::buttonScreen);
    screen().model().openPage(2);
    click(button("Verse"));
    const int p = playbackOf(QStringLiteral("Verse"));
    ASSERT_GT(p, 0);
    // The handler works on the selected button, which a right press would have set. As the test
    // calls it directly, it has to select Verse itself.
    screen().model().selectedButtonIndex = screen().model().returnButtonIndex(QStringLiteral("Verse"));
    screen().clkAdjustFadeInFadeOut_Click();
    sequenceProperties& dialog = sequenceProperties::instance();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.lblTitle->text(), QStringLiteral("Adjust Fade In/Fade Out times"));
    EXPECT_EQ(ZLC1::currentPlayback, p);
    dialog.fadeInCheck->setChecked(true);
    dialog.txtFadeOutTime->setText(QStringLiteral("1"));
    dialog.txtFadeInTimeValue->setText(QStringLiteral("2.5"));
    float up = 0, down = 0;
    // The fade-in time comes back in the first argument and the fade-out time in the second, the
    // reverse of the order in which the fields were filled.
    frame::routes().getfadeInStatusfadeTimes(up, down, p);
    EXPECT_EQ(up, 2.5f);
    EXPECT_EQ(down, 1.0f);
    // 300 is not taken over: the playback keeps the 2.5 it had, and the value is not cut to some
    // limit either.
    dialog.txtFadeInTimeValue->setText(QStringLiteral("300"));
    frame::routes().getfadeInStatusfadeTimes(up, down, p);
    EXPECT_EQ(up, 2.5f);
    dialog.close();
}

} // namespace

namespace {

// Stands in for the MIDI service and writes down the pad messages as text, such as "on 1 5 64" for
// channel 1, note 5, velocity 64. The rest of the service behaves as the absent one does, so no
// device is needed.
struct PadNotes : services::AbsentMidiService {
    QStringList sent;
    void sendWingNoteOn(int channel, int note, int velocity) override {
        sent << QStringLiteral("on %1 %2 %3").arg(channel).arg(note).arg(velocity);
    }
    void sendWingNoteOff(int channel, int note, int velocity) override {
        sent << QStringLiteral("off %1 %2 %3").arg(channel).arg(note).arg(velocity);
    }
};

TEST_F(ButtonScreenWindowTest, FacesLightTheirWingPadsAndShowTheirTimers) {
    PadNotes wing;
    wing.setQuillonControlWing(true);
    // Puts the recorder in place of the MIDI service for the length of this test. It is declared
    // after wing, so it is destroyed first and the service no longer points to wing when wing
    // goes.
    testsupport::ScopedService<services::MidiService> scoped(wing);
    const QString midi = file(QStringLiteral("Sequences/Gig/MIDIShortcuts.ini"));
    // The values are note and channel. The three cover the cases: 5 on channel 1 is a pad, 58 on
    // channel 33 is a fader strip, and 30 on channel 1 falls in the range without pads.
    miscGlobalFunctions::writeIniValue(midi, "Intro", "Songs", "5,1");
    miscGlobalFunctions::writeIniValue(midi, "Verse", "Songs", "58,33");
    miscGlobalFunctions::writeIniValue(midi, "Chorus", "Songs", "30,1");
    services::appShell().showWindow(win::buttonScreen);
    screen().resize(900, 420);
    screen().model().openPage(2);
    // Opening the page has already sent messages for its buttons. They are dropped so that what
    // follows can only come from the click.
    wing.sent.clear();
    click(button("Intro"));
    EXPECT_TRUE(wing.sent.contains(QStringLiteral("on 1 5 64")))
        << wing.sent.join(QLatin1Char('|')).toStdString();
    wing.sent.clear();
    screen().redrawPage();
    // A redraw sends the state of every pad again, not just changes: Intro is still on, so its
    // message is repeated. Verse is off and its note 58 on channel 33 is answered as note 59 on
    // channel 1.
    EXPECT_TRUE(wing.sent.contains(QStringLiteral("on 1 5 64")));
    EXPECT_TRUE(wing.sent.contains(QStringLiteral("off 1 59 0")))
        << "a fader strip answers on the note above";
    // Messages have the form "on channel note velocity", so the field at index 2 is the note.
    // Chorus, with note 30, must not show up in any of them.
    for (const QString& n : wing.sent)
        EXPECT_NE(n.section(QLatin1Char(' '), 2, 2).toInt(), 30) << "notes 16 to 47 have no pad";

    const auto face = [] { return button("Bridge Long Name")->pixmap().toImage(); };
    const QImage plain = face();
    miscGlobalFunctions::writeIniValue(file(QStringLiteral("Sequences/Gig/buttonTimers.ini")),
                                       "Songs,Bridge Long Name", "Active", "True");
    screen().redrawPage();
    const QImage timed = face();
    // The sizes have to match before pixels are compared, since differs uses the coordinates of
    // one image to read the other.
    ASSERT_EQ(plain.size(), timed.size());
    const auto differs = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (plain.pixel(x, y) != timed.pixel(x, y)) return true;
        return false;
    };
    // The regions end before their upper bounds. On a face 90 pixels wide, the mark is looked for
    // in columns 60 to 89 of the top quarter, and columns 0 to 44 must be unchanged over the full
    // height.
    EXPECT_TRUE(differs(timed.width() * 2 / 3, timed.width(), 0, timed.height() / 4))
        << "the mark, top right";
    EXPECT_FALSE(differs(0, timed.width() / 2, 0, timed.height())) << "and nowhere else";
    const QString png = testsupport::screenshotFolder() + QStringLiteral("/button_screen_timer.png");
    ASSERT_TRUE(screen().grab().save(png));
}

} // namespace

namespace {

// Finds a menu entry by its exact text, or gives null. The callers trigger the result at once, so
// their text has to match to the character, including the two spaces in "Assign/Delete  Keyboard
// Shortcut".
QAction* menuItem(QMenu* menu, const char* text) {
    for (QAction* a : menu->actions())
        if (a->text() == QLatin1String(text)) return a;
    return nullptr;
}

// Sends a press alone, with a key code but no text and no release. The dialog therefore has to
// learn the key from its code at the press.
void typeKey(QWidget* w, Qt::Key key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &down);
}

// Takes the assign dialog through its three ways out: closed without saving, saved by the button,
// and, for MIDI, saved by the note itself. After each, the ini files are read to see what was
// really stored.
TEST_F(ButtonScreenWindowTest, TheButtonMenuAssignsKeysAndNotesAndTheOldKeyGoesOnlyOnSave) {
    services::appShell().showWindow(win::buttonScreen);
    buttons::ButtonScreenModel& m = screen().model();
    m.openPage(2);
    const QString keys = file(QStringLiteral("Sequences/Gig/keyboardShortcuts.ini"));
    const QString notes = file(QStringLiteral("Sequences/Gig/MIDIShortcuts.ini"));
    const auto ini = [](const QString& f, const char* section, const char* key) {
        return miscGlobalFunctions::readIniValue(f, section, key, QStringLiteral("<none>"));
    };
    // Each shortcut is stored in both directions: section Q holds Intro under the page's name, and
    // section Intro holds Q under it. A change has to keep the two in step, which is why both are
    // checked after Save.
    miscGlobalFunctions::writeIniValue(keys, "Q", "Songs", "Intro");
    miscGlobalFunctions::writeIniValue(keys, "Intro", "Songs", "Q");
    miscGlobalFunctions::writeIniValue(keys, "L", "Songs", "Verse");
    miscGlobalFunctions::writeIniValue(keys, "Verse", "Songs", "L");
    m.selectedButtonName = QStringLiteral("Intro");
    m.selectedButtonIndex = m.returnButtonIndex(QStringLiteral("Intro"));

    menuItem(screen().clkMenu, "Assign/Delete  Keyboard Shortcut")->trigger();
    ASSERT_TRUE(frmAssignKeyboardShortcut::exists());
    frmAssignKeyboardShortcut* d = &frmAssignKeyboardShortcut::instance();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Press The Key"));
    EXPECT_EQ(d->lblKey->text(), QStringLiteral("Q"));
    EXPECT_EQ(d->lblSequenceName->text(), QStringLiteral("Intro"));
    typeKey(d, Qt::Key_K);
    EXPECT_EQ(d->lblKey->text(), QStringLiteral("K"));
    const QString png = testsupport::screenshotFolder() + QStringLiteral("/assign_keyboard_shortcut.png");
    ASSERT_TRUE(d->grab().save(png));
    d->close(); // the close box saves nothing
    EXPECT_EQ(ini(keys, "Q", "Songs"), QStringLiteral("Intro")) << "the old key stays until Save";

    menuItem(screen().clkMenu, "Assign/Delete  Keyboard Shortcut")->trigger();
    // The dialog is fetched anew after each opening, as a pointer from before the close need not
    // be good any more.
    d = &frmAssignKeyboardShortcut::instance();
    typeKey(d, Qt::Key_K);
    // L belongs to Verse, so typing it raises the overwrite question inside the key event; the
    // answer must be waiting by then. With No the dialog falls back to K, the last key it had
    // accepted.
    dialogs().answer(platform::vbNo);
    typeKey(d, Qt::Key_L); // Verse's key: No keeps it Verse's
    EXPECT_EQ(dialogs().prompts().back().text,
              QStringLiteral(" Would you like to overwrite, L is assigned to Verse"));
    EXPECT_EQ(d->lblKey->text(), QStringLiteral("K"));
    // The two boxes exclude each other: ticking bump, index 1, clears latch, index 0. Bump is
    // stored as "0" under TriggerIntro in the key's own section.
    d->chkBumpLatch[1]->setChecked(true);
    EXPECT_FALSE(d->chkBumpLatch[0]->isChecked());
    d->cmdSaveShortcut->click();
    EXPECT_FALSE(services::buttonAutomation().assignDialogVisible());
    // Save has to do three things together: write K in both directions, remove the section of the
    // old key Q, and leave L with Verse. If Q stayed behind, two keys would press Intro.
    EXPECT_EQ(ini(keys, "K", "Songs"), QStringLiteral("Intro"));
    EXPECT_EQ(ini(keys, "K", "TriggerIntro"), QStringLiteral("0"));
    EXPECT_EQ(ini(keys, "Intro", "Songs"), QStringLiteral("K"));
    EXPECT_EQ(ini(keys, "Q", "Songs"), QStringLiteral("<none>"));
    EXPECT_EQ(ini(keys, "L", "Songs"), QStringLiteral("Verse"));

    // The key now presses Intro from the program's key path, as a bump.
    services::buttonScreen().buttonScreenKey('K', 0, true);
    // The press puts the button on and the release makes it fade, which is the behaviour of a bump
    // key; a latch key would ignore the release.
    EXPECT_EQ(m.buttons[size_t(m.selectedButtonIndex)].tag, QStringLiteral("on"));
    services::buttonScreen().buttonScreenKey('K', 0, false);
    EXPECT_TRUE(m.buttons[size_t(m.returnButtonIndex(QStringLiteral("Intro")))].fading);

    // MIDI mode learns from the MIDI input; a note of channel 3 and up saves at once.
    m.selectedButtonName = QStringLiteral("Verse");
    m.selectedButtonIndex = m.returnButtonIndex(QStringLiteral("Verse"));
    screen().clkAssignMidiNote->trigger();
    d = &frmAssignKeyboardShortcut::instance();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Press The MIDI Note"));
    EXPECT_TRUE(d->chkBumpLatch[1]->isChecked()) << "no stored trigger: bump";
    ASSERT_TRUE(services::buttonAutomation().assignDialogVisible());
    QString note = QStringLiteral("60"), channel = QStringLiteral("1"), velocity = QStringLiteral("100");
    // The same note is sent twice with different channels. On channel 1 it is just shown and the
    // dialog stays open for Save; on channel 5 it is stored at once and the dialog closes.
    services::buttonAutomation().assignRecieveMidi(note, channel, velocity);
    EXPECT_EQ(d->lblNote->text(), QStringLiteral("60"));
    EXPECT_TRUE(services::buttonAutomation().assignDialogVisible()) << "channel 1 waits for Save";
    const QString midiPng = testsupport::screenshotFolder() + QStringLiteral("/assign_midi_note.png");
    ASSERT_TRUE(d->grab().save(midiPng));
    channel = QStringLiteral("5");
    services::buttonAutomation().assignRecieveMidi(note, channel, velocity);
    EXPECT_FALSE(services::buttonAutomation().assignDialogVisible());
    EXPECT_EQ(ini(notes, "60,5", "Songs"), QStringLiteral("Verse"));
    // The bump box was ticked by default, and the immediate save stores that too, as "0". The note
    // is kept like a key, in both directions, with "60,5" as its section.
    EXPECT_EQ(ini(notes, "60,5", "TriggerVerse"), QStringLiteral("0"));
    EXPECT_EQ(ini(notes, "Verse", "Songs"), QStringLiteral("60,5"));

    // The page menu's opener names the page.
    menuItem(screen().clkPageMenu, "Assign/Delete MIDI Shortcut")->trigger();
    EXPECT_EQ(frmAssignKeyboardShortcut::instance().lblSequenceName->text(), QStringLiteral("Songs"));
    EXPECT_FALSE(frmAssignKeyboardShortcut::instance().chkProportional->isHidden());
}

} // namespace

namespace {

// A fader learns its note through the same dialog and the same ini file as a button. What is
// stored is the target's name, "Sub,2", so an incoming note can be told apart as meaning column 2
// of the group page.
TEST_F(ButtonScreenWindowTest, TheGroupPageLearnsANoteForItsFaderWhichThenSetsIt) {
    services::appShell().showWindow(win::buttonScreen);
    screen().model().openPage(2);
    frmPageSubmasters& page = frmPageSubmasters::instance();
    page.learnTarget = QStringLiteral("Sub,2");
    ASSERT_TRUE(page.clkAssignMidiNote->isEnabled());
    page.clkAssignMidiNote->trigger();
    ASSERT_TRUE(services::buttonAutomation().assignDialogVisible());
    EXPECT_EQ(frmAssignKeyboardShortcut::instance().lblSequenceName->text(), QStringLiteral("Sub,2"));
    QString note = QStringLiteral("7"), channel = QStringLiteral("33"), velocity = QStringLiteral("10");
    services::buttonAutomation().assignRecieveMidi(note, channel, velocity);
    EXPECT_FALSE(services::buttonAutomation().assignDialogVisible());
    EXPECT_EQ(miscGlobalFunctions::readIniValue(file(QStringLiteral("Sequences/Gig/MIDIShortcuts.ini")),
                                                "7,33", "Songs", QString()),
              QStringLiteral("Sub,2"));
    EXPECT_TRUE(services::buttonScreen().buttonsRecieveMidiNote("7", "33", "63", QString()));
    // The velocity is the fader's position. A MIDI value of 63 on the scale to 127 makes 63 * 100
    // / 127 = 49.6, and the slider gets the whole part, 49. The velocity 10 sent while learning
    // played no part.
    EXPECT_EQ(page.column(2).sldrGroupSubMaster->value(), 49);
}

} // namespace

// A learnt wing fader may move a button above its column, but not one the operator has placed. The
// stored position decides which it is: a button still on the new-button place counts as not
// placed.
TEST_F(ButtonScreenWindowTest, AButtonLearntOnAWingFaderGoesAboveItsColumnOnlyFromTheNewButtonPlace) {
    services::appShell().showWindow(win::buttonScreen);
    buttons::ButtonScreenModel& m = screen().model();
    m.openPage(2);
    services::midi().setQuillonControlWing(true);
    // Turns the wing off in a destructor, because a failing ASSERT returns from the test at once
    // and a plain call at the end would be skipped, leaving the flag on for later tests.
    struct WingOff {
        ~WingOff() { services::midi().setQuillonControlWing(false); }
    } wingOff;
    const double H = m.windowHeight, W = m.windowWidth;
    buttons::savePosition(m.currentPage, QStringLiteral("Intro"), H - 1200, W - 1200); // new-button place
    buttons::savePosition(m.currentPage, QStringLiteral("Verse"), 580, 174);
    m.refreshCurrentPage();
    // Expected positions in twips. Note 58 is 48 + 5 * (3 - 1), the third fader, so Intro goes to
    // left (1125 + 70) * 3 + 6575 = 10160 and to a top 1200 above the new-button place. Verse has
    // note 53, the second fader, and keeps 580 and 174.
    struct Case {
        const char* button;
        const char* note; // on channel 33: a wing fader, F::n for note 48 + 5 (n - 1)
        double top, left;
    } cases[] = {
        {"Intro", "58", H - 2400, (1125 + 70) * 3 + 6575}, // F::3, from the new-button place
        {"Verse", "53", 580, 174},                         // F::2, placed by hand: stays
    };
    for (const Case& c : cases) {
        // Saving a button offers the wing at once while it has no trigger.
        frmAssignKeyboardShortcut::assignQuillonWing(QLatin1String(c.button));
        ASSERT_TRUE(services::buttonAutomation().assignDialogVisible()) << c.button;
        QString note = QLatin1String(c.note), channel = QStringLiteral("33"),
                velocity = QStringLiteral("100");
        services::buttonAutomation().assignRecieveMidi(note, channel, velocity);
        EXPECT_FALSE(services::buttonAutomation().assignDialogVisible()) << c.button;
        double top = 0, left = 0;
        // The position is read back from the file and then from the model: the first shows that it
        // will last, the second that the button on the open page has moved without a reload.
        ASSERT_TRUE(buttons::readButtonPosition(m.currentPage, QLatin1String(c.button), top, left));
        EXPECT_DOUBLE_EQ(top, c.top) << c.button;
        EXPECT_DOUBLE_EQ(left, c.left) << c.button;
        const int i = m.returnButtonIndex(QLatin1String(c.button));
        EXPECT_DOUBLE_EQ(m.buttons[size_t(i)].left, c.left) << c.button;
    }
    // A button that has its note is not offered again.
    frmAssignKeyboardShortcut::assignQuillonWing(QStringLiteral("Intro"));
    EXPECT_FALSE(services::buttonAutomation().assignDialogVisible());
}

namespace {

// A schedule's "Sequence Button" row opens the button's page and toggles it;
// a grouped button shows on the group page as its group's current sequence.
TEST_F(ButtonScreenWindowTest, AScheduleRowTogglesItsButtonAndTheGroupPageFollows) {
    // The page places its buttons once; then Verse joins group 1.
    screen().model().openPage(2);
    buttons::saveButtonGroup(QStringLiteral("Songs"), QStringLiteral("Verse"), 1);
    screen().model().openPage(1);
    frmPageSubmasters& page = frmPageSubmasters::instance();
    // The group needs its column on the group page before the button starts, as it is in that
    // column that the running sequence is shown.
    page.loadNewSubmaster(1, 0x00FF00, QStringLiteral("Wash"));
    page.showAllSubmasters();
    ASSERT_EQ(services::buttonScreen().currentPage(), QStringLiteral("Encore"));

    // The row names the file in small letters and still finds Verse, so the match takes no notice
    // of case. The page comes from the path, which is why Songs opens although Encore was current.
    services::buttonScreen().processSequenceButtonFromScheduler(QStringLiteral("Gig\\Songs\\verse.zsq"));
    EXPECT_EQ(services::buttonScreen().currentPage(), QStringLiteral("Songs"));
    const int p = playbackOf(QStringLiteral("Verse"));
    ASSERT_GT(p, 0);
    EXPECT_EQ(page.column(1).txtCurrentSequence->text(), QStringLiteral("Verse"));

    services::buttonScreen().processSequenceButtonFromScheduler(QStringLiteral("Gig\\Songs\\Verse.ZSQ"));
    // The second row takes the button off by a fade, and the group's column goes back to its
    // neutral text at once, without waiting for the fade to end.
    EXPECT_TRUE(frame::routes().returnFadeOutStatus(p));
    EXPECT_EQ(page.column(1).txtCurrentSequence->text(), QStringLiteral("Current"));

    // A page or a file the screen does not have presses nothing.
    const auto before = screen().model().shortcutCollection.size();
    services::buttonScreen().processSequenceButtonFromScheduler(QStringLiteral("Gig\\Nowhere\\Verse.ZSQ"));
    services::buttonScreen().processSequenceButtonFromScheduler(QStringLiteral("Gig\\Songs\\Missing.ZSQ"));
    EXPECT_EQ(screen().model().shortcutCollection.size(), before);
}

// A schedule's Stop stops the playbacks its rows started; run again, the
// "Sequence Button" row plays its button again rather than taking it off.
TEST_F(ButtonScreenWindowTest, AScheduleRunAgainPlaysItsSequenceButtonAgain) {
    // The schedule lies on Encore while its row points to Songs, so running it also has to change
    // the page. Its trigger is manual, so the test fires the row itself; rows are counted from 1.
    showcontrol::ScheduleRow r;
    r.eventType = QStringLiteral("Sequence Button");
    r.eventToExecute = QStringLiteral("Gig\\Songs\\Verse.ZSQ");
    r.trigger = QStringLiteral("Manual");
    writeFile(QStringLiteral("Sequences/Gig/Encore/Again.ZSC"), showcontrol::encodeSchedule({r}));
    showcontrol::ScheduleRunner& runner = showcontrol::SchedulerService::service().runner();
    ASSERT_TRUE(runner.loadSchedule(file(QStringLiteral("Sequences/Gig/Encore/Again.ZSC"))));
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        runner.start();
        runner.executeRow(1);
        EXPECT_EQ(runner.statusText(), QStringLiteral("Event 1 Active"));
        const int p = playbackOf(QStringLiteral("Verse"));
        ASSERT_GT(p, 0) << "the row plays the button";
        // This tells the two possible outcomes apart. Had the button still counted as on in the
        // second run, the row would have toggled it off, and the playback would be loaded but
        // fading.
        EXPECT_FALSE(frame::routes().returnFadeOutStatus(p));
        const int i = screen().model().returnButtonIndex(QStringLiteral("Verse"));
        EXPECT_EQ(screen().model().buttons[size_t(i)].tag, QStringLiteral("on"));
        runner.stop();
        // Lets events queued by the stop run before the next round starts.
        QCoreApplication::processEvents();
    }
    runner.setScheduleChanged(false);
}

// Option 0 makes tap sync global and option 1 limits it to audio. The service has to report what
// the option buttons show, so both are checked after the change. The last click goes back to audio
// only, because the screen is shared.
TEST_F(ButtonScreenWindowTest, TheTapSyncOptionsStartAtAudioOnly) {
    services::appShell().showWindow(win::buttonScreen);
    EXPECT_FALSE(services::buttonScreen().tapSyncGlobal());
    EXPECT_TRUE(screen().optAll[1]->isChecked());
    screen().optAll[0]->click();
    EXPECT_TRUE(services::buttonScreen().tapSyncGlobal());
    // 1910 by 675 is the size Playback Mode gives the screen on a 1920 by 1080 display: 0.995 of
    // the width and 0.625 of the height, cut to whole pixels.
    for (const QSize size : {QSize(1910, 675), QSize(1274, 500)}) {
        screen().resize(size);
        const QString png = testsupport::screenshotFolder() +
                            QStringLiteral("/button_screen_tap_sync_%1.png").arg(size.width());
        ASSERT_TRUE(screen().grab().save(png));
    }
    screen().optAll[1]->click();
}

// The wing's release-all key also stops the page's running timeline buttons.
TEST_F(ButtonScreenWindowTest, TheWingsReleaseAllStopsTimelineButtons) {
    // An empty schedule file is enough here, since the file's presence on the page is what makes
    // the timeline button.
    writeFile(QStringLiteral("Sequences/Gig/Songs/Show.ZSC"), QByteArray());
    services::midi().setQuillonControlWing(true);
    frmTop::instance().cmdPlaybackMode_Click();
    auto& m = screen().model();
    m.openPage(2);
    const int show = m.returnButtonIndex(QStringLiteral("Show"));
    ASSERT_GT(show, 0);
    click(screen().cmdSequence[size_t(show)]);
    click(button("Intro"));
    ASSERT_TRUE(buttons::wordIsOn(m.buttons[size_t(show)].tag));
    // On the wing, note 46 on channel 1 is the release-all key. The call returns true to say that
    // the note has been used. The timeline button goes off at once, while Intro gets a fade-out
    // like any released sequence.
    QString note = QStringLiteral("46"), channel = QStringLiteral("1"), velocity = QStringLiteral("127");
    EXPECT_TRUE(m.recieveMidiForWing(note, channel, velocity));
    EXPECT_FALSE(buttons::wordIsOn(m.buttons[size_t(show)].tag));
    EXPECT_TRUE(frame::routes().returnFadeOutStatus(playbackOf(QStringLiteral("Intro"))));
    // The wing flag sits in the MIDI service and would change how later tests handle notes.
    services::midi().setQuillonControlWing(false);
}

// A button going off asks the media players to stop what its sequence started.
TEST_F(ButtonScreenWindowTest, AButtonGoingOffStopsTheMediaItsSequenceStarted) {
    // Replaces the media player with one that notes the names it is asked to stop. The list must
    // hold exactly one entry after the second click: starting the button asks for nothing, and
    // stopping it asks once, by the button's name without folder or extension.
    struct Media : services::AbsentMediaPlayer {
        QStringList stopped;
        void checkIfINeedToStopVideo(const QString& sequence) override { stopped << sequence; }
    } media;
    testsupport::ScopedService<services::MediaPlayer> inPlace(media);
    services::appShell().showWindow(win::buttonScreen);
    screen().model().openPage(2);
    click(button("Intro"));
    EXPECT_TRUE(media.stopped.isEmpty());
    click(button("Intro"));
    EXPECT_EQ(media.stopped, QStringList{QStringLiteral("Intro")});
}

// The screenshot's name, with the screen's size when a child runs on one.
QString shotName(const char* name) {
    // In a child run the variable holds the screen's size, and it goes in before the last dot:
    // button_screen.png becomes button_screen_1920x1080.png. Without it, runs at different sizes
    // would write over each other's pictures.
    const QString size = qEnvironmentVariable("CORVANTA_BUTTONSCREEN_SIZE");
    QString f = QLatin1String(name);
    if (!size.isEmpty()) f.insert(f.lastIndexOf(QLatin1Char('.')), QLatin1Char('_') + size);
    return testsupport::screenshotFolder() + QLatin1Char('/') + f;
}

// Sends just the release, as the list acts on that. The callers pass the list's viewport and not
// the list, because an item view takes its mouse events there and visualItemRect gives viewport
// coordinates.
void releaseOn(QWidget* w, QPoint at, Qt::MouseButton b) {
    QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(QPointF(at)), b, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(w, &up);
}

// Once an auto-pilot runs, its strip lists the members and the operator
// stops and starts it, jumps to a member, changes a wait and saves.
TEST_F(ButtonScreenWindowTest, TheAutoPilotStripStopsStartsJumpsEditsAndSaves) {
    // Three members with different waits: Intro by time, one minute; Verse and Chorus by 32 beats.
    // Verse is copied from Intro and so also carries a time of 1, which comes into use when its
    // time arrow is pressed further down.
    buttons::ButtonListRecord intro, verse, chorus;
    intro.name = QStringLiteral("Intro");
    intro.page = QStringLiteral("Songs");
    intro.timeBool = true;
    intro.theTime = 1;
    intro.releaseActive = true;
    verse = intro;
    verse.name = QStringLiteral("Verse");
    verse.timeBool = false;
    verse.beatBool = true;
    verse.theBeat = 32;
    chorus = verse;
    chorus.name = QStringLiteral("Chorus");
    chorus.releaseActive = false;
    const QString tour = file(QStringLiteral("Sequences/Gig/Songs/Tour.ZTO"));
    buttons::writeButtonList(tour, {intro, verse, chorus});
    frmTop::instance().cmdPlaybackMode_Click();
    auto& m = screen().model();
    m.openPage(2);
    EXPECT_FALSE(screen().frmDmxPilot->isVisible()) << "no auto-pilot loaded, no strip";
    QLabel* pilotButton = button("Tour");
    ASSERT_NE(pilotButton, nullptr);
    click(pilotButton);

    ASSERT_TRUE(screen().frmDmxPilot->isVisible());
    EXPECT_GT(playbackOf(QStringLiteral("Intro")), 0) << "the first member at once";
    QListWidget* list = screen().lstSequences;
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Intro  Release: True"));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("Chorus  Release: False"));
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(screen().cmdStart->text(), QStringLiteral("Stop"));
    EXPECT_EQ(screen().txtTime->text(), QStringLiteral("1"));
    EXPECT_TRUE(litRed(screen().cmdTime)) << "Intro waits a minute";
    const QRect strip = screen().frmDmxPilot->geometry();
    EXPECT_TRUE(screen().rect().contains(strip)) << "the whole strip is on the screen";
    EXPECT_FALSE(strip.intersects(screen().sldrGrandMaster->geometry()));
    EXPECT_FALSE(strip.intersects(screen().cmdSizeUpDown->geometry()));
    ASSERT_TRUE(screen().grab().save(shotName("button_screen_autopilot.png")));

    // Stop, then Start again: the members stay listed.
    screen().cmdStart->click();
    // Stopping clears the name of the running auto-pilot but not its member list, so the strip
    // stays and Start can go on with the same members.
    EXPECT_EQ(screen().cmdStart->text(), QStringLiteral("Start"));
    EXPECT_TRUE(m.runningAutoPilot.isEmpty());
    EXPECT_TRUE(screen().frmDmxPilot->isVisible());
    screen().cmdStart->click();
    EXPECT_EQ(screen().cmdStart->text(), QStringLiteral("Stop"));

    // A click on the second entry plays Verse now; its wait is by beats.
    const QRect second = list->visualItemRect(list->item(1));
    releaseOn(list->viewport(), second.center(), Qt::LeftButton);
    EXPECT_GT(playbackOf(QStringLiteral("Verse")), 0);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(screen().cmdStart->text(), QStringLiteral("Save Changes"));
    EXPECT_TRUE(litRed(screen().cmdBeats));
    EXPECT_EQ(screen().txtBeats->text(), QStringLiteral("32"));
    // One press of the beat arrow adds 16, from 32 to 48. The time arrow below takes Verse's
    // minute from 1 to 0 and also switches the wait from beats to time, which the lit Time button
    // shows.
    screen().UdBeatArrows[0]->click();
    EXPECT_EQ(screen().txtBeats->text(), QStringLiteral("48"));
    screen().UdTimeArrows[1]->click(); // Time, one minute less, for Verse too
    EXPECT_EQ(screen().txtTime->text(), QStringLiteral("0"));
    EXPECT_TRUE(litRed(screen().cmdTime));
    screen().cmdStart->click(); // "Save Changes"
    EXPECT_EQ(screen().cmdStart->text(), QStringLiteral("Start"));
    // The file is read again to see what the save wrote. Verse has both new values, and Intro's
    // are compared as well, since an edit put on the wrong row would show there.
    const std::vector<buttons::ButtonListRecord> back = buttons::readButtonList(tour);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1].theBeat, 48.f);
    EXPECT_EQ(back[1].theTime, 0.f);
    EXPECT_EQ(back[0].theBeat, 0.f) << "the other members as they were";
    EXPECT_EQ(back[0].theTime, 1.f);

    // The list's menu: "Delete Event" takes the selected member; "Insert
    // Event" puts the next pressed button before it.
    std::vector<QString> menu;
    for (QAction* a : screen().clkAutoPilotMenu->actions())
        menu.push_back(a->text());
    EXPECT_EQ(menu, (std::vector<QString>{QStringLiteral("Delete Event"), QStringLiteral("Insert Event")}));
    // Verse, row 1, is still selected and is taken out, which moves Chorus up to row 1. Neither
    // this nor the insertion is saved, which matters for the reload at the end.
    menuItem(screen().clkAutoPilotMenu, "Delete Event")->trigger();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Chorus  Release: False"));
    list->setCurrentRow(1);
    releaseOn(list->viewport(), list->visualItemRect(list->item(1)).center(), Qt::LeftButton);
    menuItem(screen().clkAutoPilotMenu, "Insert Event")->trigger();
    EXPECT_TRUE(screen().lblInsertPrompt->isVisibleTo(screen().frmDmxPilot));
    EXPECT_EQ(screen().lblInsertPrompt->text(),
              QStringLiteral("Press The Button On the Pages Above to Insert NOW"));
    // While the prompt is up, a press on a page button adds that button to the list before the
    // selected row: the new member takes row 1 and Chorus moves to row 2.
    click(button("Bridge Long Name"));
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Bridge Long Name  Release: True"));
    EXPECT_FALSE(screen().lblInsertPrompt->isVisibleTo(screen().frmDmxPilot));

    // Since the Stop the page shows the auto-pilot off: a press loads it
    // afresh from its file, and the start button, showing "Save Changes",
    // saves rather than starts. The next press turns it off; the strip goes.
    click(button("Tour"));
    // Again three members, but with Verse at row 1 and not Bridge Long Name: the list was read
    // from the file, so the unsaved deletion and insertion are gone.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Verse  Release: True"));
    EXPECT_EQ(screen().cmdStart->text(), QStringLiteral("Start"));
    EXPECT_EQ(m.buttons[size_t(m.returnButtonIndex(QStringLiteral("Tour")))].tag, QStringLiteral("auto on"));
    click(button("Tour"));
    EXPECT_FALSE(screen().frmDmxPilot->isVisible());
    EXPECT_EQ(list->count(), 0);
}

// The auto-pilot strip and a page whose button has a picture, on a full HD
// and a laptop screen, for their screenshots.
TEST(ButtonScreenAutoPilotScreens, OnAFullHdAndALaptopScreen) {
    // Inside a child the variable is set, and the test skips itself; otherwise a child that was
    // asked to run it would start children of its own.
    if (!qEnvironmentVariableIsEmpty("CORVANTA_BUTTONSCREEN_SIZE")) GTEST_SKIP() << "the child runs itself";
    for (const QSize size : {QSize(1920, 1080), QSize(1280, 800)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        // The filter names two tests by the start of their names, so renaming either means
        // changing it here. The size is handed over as text such as 1920x1080, which shotName then
        // puts into the file names.
        const testsupport::ChildRun run =
            testsupport::runOnScreen(size,
                                     QStringLiteral("ButtonScreenWindowTest.TheAutoPilotStrip*:"
                                                    "ButtonScreenWindowTest.ASaveInPlace*"),
                                     QStringLiteral("CORVANTA_BUTTONSCREEN_SIZE"),
                                     QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        // The exit code alone is not enough, because a filter that matches no test also ends with
        // 0. The count in the output proves that both tests ran and passed.
        EXPECT_TRUE(run.output.contains("[  PASSED  ] 2 tests")) << run.output.toStdString();
    }
}

// The group submaster page's faders are the button screen's group faders:
// moving one dims the group's running button and is kept with the page.
TEST_F(ButtonScreenWindowTest, TheGroupPagesFaderDimsItsGroupOnTheScreenAndIsKept) {
    const QString settings = file(QStringLiteral("Sequences/Gig/Songs/pageSetting.ini"));
    services::appShell().showWindow(win::buttonScreen);
    screen().model().openPage(2);
    // Puts Intro in group 2 by way of the page's settings file. It is written with the page
    // already open, so the group has to be looked up later than that for the fader to reach the
    // button.
    miscGlobalFunctions::writeIniValue(settings, QStringLiteral("Intro"), QStringLiteral("group"),
                                       QStringLiteral("2"));
    click(button("Intro"));
    const int p = playbackOf(QStringLiteral("Intro"));
    ASSERT_GT(p, 0);
    frmPageSubmasters& groups = frmPageSubmasters::instance();
    ASSERT_NE(groups.column(2).sldrGroupSubMaster, nullptr);
    // One move of the slider has to arrive in three places: the dimmer of the running playback,
    // the page's settings file under the group's number, and the level the model gives for the
    // group.
    groups.column(2).sldrGroupSubMaster->setValue(35);
    EXPECT_EQ(frame::routes().getDimmerValue(p), 35);
    EXPECT_EQ(miscGlobalFunctions::readIniValue(settings, QStringLiteral("2"), QStringLiteral("SubMaster"),
                                                QString()),
              QStringLiteral("35"));
    EXPECT_EQ(screen().model().groupLevel(2), 35);
}

// The button menu's preset data shows the events kept with the button's
// sequence (or says there are none); its refresh makes the running playback
// take its channels again; a renamed running button's playback lets go of
// the old file.
TEST_F(ButtonScreenWindowTest, TheButtonMenuShowsPresetDataRefreshesAndRenamesARunningButton) {
    // Writes a single event for Verse and none for Intro, so the menu entry can be tried on a
    // button with preset data and on one without.
    playback::EventStore events;
    auto e = std::make_shared<playback::clsEvent>();
    e->eventType = QStringLiteral("Colour");
    e->eventName = QStringLiteral("Deep Blue");
    e->eventStepNumber = 1;
    e->setEventFixtureNumbers(QStringLiteral("1,2,"));
    events.push_back(e);
    playback::uqf::writeFile(file(QStringLiteral("Sequences/Gig/Songs/Verse.UQF")), events, 2);
    services::appShell().showWindow(win::buttonScreen);
    auto& m = screen().model();
    m.openPage(2);
    const auto select = [&](const char* name) {
        m.selectedButtonName = QLatin1String(name);
        m.selectedButtonIndex = m.returnButtonIndex(QLatin1String(name));
    };

    select("Intro");
    // Intro has no event file, so the entry ends in a message box, which needs its answer
    // beforehand, and the grid window must not open.
    dialogs().answer(platform::vbOK);
    menuItem(screen().clkMenu, "Show Embedded Preset Data")->trigger();
    EXPECT_EQ(dialogs().texts().back(), QStringLiteral(" No Presets Embedded Into This Sequence Button "));
    EXPECT_FALSE(frmShowPresetData::exists() && frmShowPresetData::instance().isVisible());

    select("Verse");
    menuItem(screen().clkMenu, "Show Embedded Preset Data")->trigger();
    ASSERT_TRUE(frmShowPresetData::instance().isVisible());
    QTableWidget* grid = frmShowPresetData::instance().msfgShowStepProperties;
    bool listed = false;
    // The event's place in the grid is not fixed by this test, so all cells are searched. A cell
    // that was never filled has no item, hence the check before its text is read.
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            if (grid->item(r, c) && grid->item(r, c)->text() == QLatin1String("Deep Blue")) listed = true;
    EXPECT_TRUE(listed) << "the sequence's event is listed";
    frmShowPresetData::instance().hide();

    click(button("Intro"));
    const int p = playbackOf(QStringLiteral("Intro"));
    ASSERT_GT(p, 0);
    frmPlayBackControl* pb = frmPlayBackManager::instance().findPlayback(p);
    ASSERT_NE(pb, nullptr);
    select("Intro");
    // The refresh reaches the playback that runs the button and leaves it running.
    menuItem(screen().clkMenu, "Refresh This Button Sequence")->trigger();
    EXPECT_EQ(playbackOf(QStringLiteral("Intro")), p) << "the playback keeps its sequence";

    // The rename asks for the new name in an input box, so the text is supplied before the entry
    // is triggered.
    dialogs().answer(QStringLiteral("Opening"));
    menuItem(screen().clkMenu, "Rename Button")->trigger();
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("Sequences/Gig/Songs/Opening.ZSQ"))));
    EXPECT_EQ(ZLC1::currentPlayback, p);
    // Both paths are cleaned before they are compared, as the playback may hold its file name with
    // different separators or extra parts.
    EXPECT_EQ(QDir::cleanPath(pb->theSequenceFilename),
              QDir::cleanPath(file(QStringLiteral("Sequences/Gig/Songs/Opening.ZSQ"))))
        << "the playback goes on from the renamed file";
    // The same playback number must now be found under the new name and not under the old one. A
    // lookup by the old name that still succeeded would let a new Intro button take control of
    // this playback.
    EXPECT_EQ(playbackOf(QStringLiteral("Intro")), 0);
    EXPECT_EQ(playbackOf(QStringLiteral("Opening")), p);
}

// A sequence saved in place from its playback gets its button's picture
// composed afresh from its events; a button without a picture gets none.
TEST_F(ButtonScreenWindowTest, ASaveInPlaceComposesTheButtonsPictureAgain) {
    playback::EventStore events;
    auto red = std::make_shared<playback::clsEvent>();
    red->eventType = QStringLiteral("Color");
    red->eventName = QStringLiteral("255");
    red->eventStepNumber = 1;
    red->setEventFixtureNumbers(QStringLiteral("1,"));
    events.push_back(red);
    // Both buttons get the same events, so that Chorus ends without a picture because it had none
    // before and not because there was nothing to draw.
    for (const char* n : {"Verse", "Chorus"})
        playback::uqf::writeFile(file(QStringLiteral("Sequences/Gig/Songs/%1.UQF").arg(QLatin1String(n))),
                                 events, 2);
    // The old picture is small and blue. A picture left untouched would therefore fail on its size
    // and on its colour.
    QImage old(10, 10, QImage::Format_RGB32);
    old.fill(Qt::blue);
    const QString picture = file(QStringLiteral("Sequences/Gig/Songs/Verse.bmp"));
    ASSERT_TRUE(old.save(picture, "BMP"));
    services::appShell().showWindow(win::buttonScreen);
    screen().model().openPage(2);
    click(button("Verse"));
    click(button("Chorus"), QPointF(30, 30), Qt::ShiftModifier);
    const int verse = playbackOf(QStringLiteral("Verse")), chorus = playbackOf(QStringLiteral("Chorus"));
    ASSERT_GT(verse, 0);
    ASSERT_GT(chorus, 0);

    // Saves each sequence in place from its playback, with no dialog involved.
    frame::routes().updateSequence(verse);
    frame::routes().updateSequence(chorus);
    const QImage composed(picture);
    ASSERT_FALSE(composed.isNull());
    // The new picture has the size of the dialog's preview canvas, which shows that it was
    // composed there and not scaled up from the old one.
    EXPECT_EQ(composed.size(), sequenceProperties::instance().preview.canvas().size());
    // The sample point is given in twips like the drawing; at 15 twips to the pixel it is (12, 4).
    // The event's colour number 255 has to come out as red there, with hardly any blue.
    const QColor left = composed.pixelColor(platform::twipsToPixels(180), platform::twipsToPixels(60));
    EXPECT_GT(left.red(), 200) << "the gobo tinted in the sequence's red";
    EXPECT_LT(left.blue(), 40);
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Sequences/Gig/Songs/Chorus.bmp"))));
    ASSERT_TRUE(composed.scaled(composed.size() * 4).save(shotName("button_picture_from_save.png")));
    ASSERT_TRUE(screen().grab().save(shotName("button_screen_picture_button.png")));
}

// Playback Mode sizes the screen by its expand setting: the screen's width
// right under the top bar, or, in the dual layout, where the second display
// keeps it.
TEST_F(ButtonScreenWindowTest, TheScreenSitsUnderTheTopBarUnlessTheDualLayoutHoldsIt) {
    const QRect display = QGuiApplication::primaryScreen()->geometry();
    frmTop::instance().cmdPlaybackMode_Click();
    // When the screen sits in the frame, its parent is the sub-window that is moved and sized,
    // border included, so that one is measured. Standing alone, the screen is measured itself. The
    // top bar is treated the same way.
    QWidget* box = screen().parentWidget() ? screen().parentWidget() : &screen();
    const QWidget* bar =
        frmTop::instance().parentWidget() ? frmTop::instance().parentWidget() : &frmTop::instance();
    EXPECT_EQ(box->y(), bar->y() + bar->height());
    // On a 1920 by 1080 display this makes 1910 by 675, as the fractions are cut and not rounded.
    // With the expand setting on, the height becomes 907 and the width keeps its share.
    EXPECT_EQ(box->width(), int(0.995 * display.width()));
    EXPECT_EQ(box->height(), int(0.625 * display.height()));

    miscGlobalFunctions::writeIniValue(file(QStringLiteral("zlc.ini")),
                                       QStringLiteral("expandShortcutWindow"), QStringLiteral("value"),
                                       QStringLiteral("True"));
    frmTop::instance().cmdPlaybackMode_Click();
    EXPECT_EQ(box->height(), int(0.84 * display.height())) << "the expanded screen";

    screen().dualViewMode = true;
    // Place and width are set to values the normal layout would not choose, so their staying the
    // same shows that sizeForm leaves them alone in the dual layout. The height still follows the
    // expand setting.
    box->setGeometry(200, 40, 700, box->height());
    screen().sizeForm();
    EXPECT_EQ(box->geometry().topLeft(), QPoint(200, 40)) << "the dual layout keeps its place";
    EXPECT_EQ(box->width(), 700);
    EXPECT_EQ(box->height(), int(0.84 * display.height()));
    // The flag belongs to the shared screen and would keep later tests from getting the normal
    // placing.
    screen().dualViewMode = false;
}

// The web remote starts when the screen loads, when its settings enable it;
// run in a process of its own, whose screen has not loaded yet.
TEST(ButtonScreenLoad, StartsTheWebRemoteWhenItIsEnabled) {
    // The test has two halves. Without the variable it is the parent, which starts this same test
    // in a new process and judges the result; with it, it is the child and does the work.
    // Otherwise an earlier test could already have loaded the screen, and the loading is what is
    // being tested.
    if (qEnvironmentVariableIsEmpty("CORVANTA_SCREEN_LOAD")) {
        const testsupport::ChildRun run =
            testsupport::runOnScreen(QSize(1280, 800), QStringLiteral("ButtonScreenLoad.*"),
                                     QStringLiteral("CORVANTA_SCREEN_LOAD"), QStringLiteral("1"));
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains("[  PASSED  ] 1 test")) << run.output.toStdString();
        return;
    }
    // Uses the program-folder fixture as a plain object, since this test is not built on it.
    // TestBody has to be defined for the class to be created, and up, down and at open the
    // protected members to the test.
    struct Child : testsupport::ProgramFolderTest {
        void TestBody() override {}
        void up() { SetUp(); }
        void down() { TearDown(); }
        QString at(const char* name) const { return file(QLatin1String(name)); }
    } env;
    env.up();
    // Listening on port 0 lets the system choose a free port. The probe is closed again so that
    // the web remote can take that port itself.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    const QString ini = env.at("zlc.ini");
    miscGlobalFunctions::writeIniValue(ini, QStringLiteral("Webserver"), QStringLiteral("Enabled"),
                                       QStringLiteral("True"));
    miscGlobalFunctions::writeIniValue(ini, QStringLiteral("Webserver"), QStringLiteral("Port"),
                                       QString::number(port));
    // Comes after the settings are written, since the web remote reads them when the screen loads.
    installAllSeams();
    // Checks that no server runs beforehand. The screen's existence is asked first and ends the
    // test of the condition if there is none.
    ASSERT_FALSE(frmSequenceShortcuts::exists() && services::buttonAutomation().serverRunning());
    // The first use of the service brings the screen up, and its loading starts the server; the
    // test never starts it directly.
    services::buttonScreen().loadPageButtons();
    EXPECT_TRUE(services::buttonAutomation().serverRunning());
    EXPECT_EQ(services::buttonAutomation().serverPort(), port);
    // The server is stopped before the fixture's folder is torn down, so it is not left listening
    // while its surroundings go.
    services::buttonAutomation().stopServer();
    env.down();
}

} // namespace
