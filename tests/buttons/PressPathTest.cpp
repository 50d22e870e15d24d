// The press path on a page made here, against playbacks that only keep what
// the screen asks of them: loads, releases, stacks, locks and hot zones, the
// saved states and the reports of presses that cannot run.
#include "buttons/ButtonScreenModel.h"
#include "buttons/KeyboardShortcuts.h"
#include "core/MidiService.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/MediaPlayer.h"
#include "core/services/PaletteWindow.h"
#include "core/services/Programmer.h"
#include "core/services/Scheduler.h"
#include "support/ScopedService.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QRectF>
#include <gtest/gtest.h>
#include <map>

namespace {

using namespace buttons;

// One playback as the fake remembers it. The defaults describe a running, unlocked one: trigger 1
// is what the audio zone turns into 2, and priority 5 is what the lock zone raises to 10. Because
// running defaults to true, code that wants an empty playback has to clear it by hand.
struct FakePlayback {
    QString file;
    bool running = true;
    long trigger = 1;
    int priority = 5;
    bool fadingOut = false;
    int dimmer = 0, speed = 0;
};

class FakePort : public PlaybackPort {
  public:
    // Keyed by playback number, starting at 1; 0 means no playback. An entry is not erased when
    // its playback empties, it just loses its file name. The queries test count first because
    // operator[] would insert an entry and change documentCount.
    std::map<int, FakePlayback> playbacks;
    int loads = 0;
    // The highest number in use, not the number of entries, so code that walks from 1 to this
    // value reaches every playback even when there are gaps.
    int documentCount() override { return playbacks.empty() ? 0 : playbacks.rbegin()->first; }
    // A fading playback reports no sequence, though its file is still in the map. That is how a
    // released button stops finding its playback at once, and why the tests get 0 from playbackOf
    // during a fade.
    QString sequenceOf(int p) override {
        auto it = playbacks.find(p);
        return it == playbacks.end() || it->second.fadingOut ? QString() : it->second.file;
    }
    bool isRunning(int p) override { return playbacks.count(p) && playbacks[p].running; }
    long triggerType(int p) override { return playbacks.count(p) ? playbacks[p].trigger : 0; }
    void setTriggerType(int p, long t) override { playbacks[p].trigger = t; }
    int priority(int p) override { return playbacks.count(p) ? playbacks[p].priority : 0; }
    void setPriority(int p, int v, bool) override {
        if (playbacks.count(p)) playbacks[p].priority = v;
    }
    // Ends the fade of the first playback that is fading out with this file. The entry is emptied
    // in place, so its number becomes free for the next load. A playback that holds the file
    // without fading is left alone, and the result is then false.
    bool stopFadeOutByName(const QString& full) override {
        for (auto& [n, pb] : playbacks)
            if (pb.file == full && pb.fadingOut) {
                pb = FakePlayback{};
                // A fresh FakePlayback counts as running, so an emptied one must be stopped
                // explicitly.
                pb.running = false;
                return true;
            }
        return false;
    }
    // Takes a path relative to the Sequences folder, with either kind of slash, and compares it as
    // a full path with forward slashes. It reads the file field directly, so unlike sequenceOf it
    // also finds a playback that is fading out.
    int playbackHolding(const QString& rel) override {
        const QString full = platform::inProgramFolder(QStringLiteral("Sequences/")) +
                             QString(rel).replace(QLatin1Char('\\'), QLatin1Char('/'));
        for (auto& [n, pb] : playbacks)
            if (pb.file == full) return n;
        return 0;
    }
    int load(const QString& full, bool, int dimmer, int speed) override {
        ++loads;
        int n = 1;
        // The first number that is missing or has no file is taken. Fading and stopped playbacks
        // still have their file and keep their number: with a stopped A in playback 1, the next
        // load goes to 2.
        while (playbacks.count(n) && !playbacks[n].file.isEmpty())
            ++n;
        // The order is file, running, trigger, priority, fadingOut, dimmer, speed. A loaded
        // playback therefore starts running, with trigger 1 and unlocked at priority 5.
        playbacks[n] = FakePlayback{full, true, 1, 5, false, dimmer, speed};
        return n;
    }
    // Marks the fade as begun and leaves the file in place until fadeEnded or stopFadeOutByName
    // clears it.
    void fadeOut(int p) override { playbacks[p].fadingOut = true; }
    void hide(int) override {}
    void refreshChannels(int) override {}
    void setGrandMaster(int level) override { calls << QStringLiteral("grand %1").arg(level); }
    void setDimmer(int p, int level, bool) override { playbacks[p].dimmer = level; }
    // What reached the group page and the playbacks' own controls.
    QStringList calls;
    void setGroupSubMaster(int g, int level) override {
        calls << QStringLiteral("sub %1 %2").arg(g).arg(level);
    }
    void clickBlackOut() override { calls << QStringLiteral("blackout"); }
    void groupGo(int g) override { calls << QStringLiteral("go %1").arg(g); }
    void groupForward(int g) override { calls << QStringLiteral("fwd %1").arg(g); }
    void groupBack(int g) override { calls << QStringLiteral("bwd %1").arg(g); }
    void stepFadeTime(int p, bool up) override {
        calls << QStringLiteral("fade %1 %2").arg(p).arg(up ? "up" : "down");
    }
    void togglePause(int p) override { calls << QStringLiteral("pause %1").arg(p); }
    void goLoaded(int p) override { calls << QStringLiteral("play %1").arg(p); }
    // The fade-out of p has ended: its playback is empty again.
    void fadeEnded(int p) { playbacks[p] = FakePlayback{QString(), false}; }
};

// Fixture with a show named Gig whose page Main holds the sequences A to D and whose page Other is
// empty. The model works on real files in the test's program folder, so a test can check its
// memory through tag and what it saved through stored.
class PressPathTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ZLC1::showName = QStringLiteral("Gig");
        // The files have to exist before the strip is loaded and the page opened, because the
        // buttons come from the files in the page's folder.
        for (const char* f : {"A", "B", "C", "D"})
            writeFile(QStringLiteral("Sequences/Gig/Main/%1.ZSQ").arg(QLatin1String(f)), "zsq");
        QDir().mkpath(file(QStringLiteral("Sequences/Gig/Other")));
        screen.loadPageButtons();
        screen.openPage(1);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // against a page that was not built.
        ASSERT_EQ(screen.currentPage, QStringLiteral("Main"));
        ASSERT_EQ(screen.currentPageButtonCount, 4);
    }
    int indexOf(const char* name) const { return screen.returnButtonIndex(QLatin1String(name)); }
    // Presses a button by name. The default point, 562 by 600, lies outside the hot zones, so it
    // is a press on the button itself; the tests use 100 by 1100 for the audio zone and 1000 by
    // 1200 for the lock zone. A shift of 1, 2 or 4 stacks the button instead of releasing the
    // others. With interactive false, refusals must not wait for an answer.
    void press(const char* name, int shift = 0, double x = 562, double y = 600, bool interactive = true) {
        screen.pressSequenceButton(indexOf(name), 1, shift, x, y, interactive);
    }
    QString tag(const char* name) const { return screen.buttons[size_t(indexOf(name))].tag; }
    // Reads the state saved for the button, which can differ from its tag: a released button is
    // saved as off when the fade starts, while its tag stays on until the fade has ended.
    QString stored(const char* name, const char* page = "Main") const {
        return readButtonState(QLatin1String(name), QLatin1String(page));
    }
    // 0 when no playback runs the button, which includes the time it is fading out. Tests that
    // need the number after a release read it beforehand, or fall back to the number load must
    // have given.
    int playbackOf(const char* name) { return screen.returnButtonPlayback(QLatin1String(name)); }
    QString settings() const { return file(QStringLiteral("Sequences/Gig/Main/pageSetting.ini")); }

    // Declared before screen, which is built with a reference to it. Members are constructed in
    // this order and destroyed in reverse, so the port outlives the model.
    FakePort port;
    ButtonScreenModel screen{port};
};

TEST_F(PressPathTest, APlainPressReleasesItsGroupAModifierStacks) {
    press("A");
    const int a = playbackOf("A");
    ASSERT_GT(a, 0);
    EXPECT_EQ(tag("A"), QStringLiteral("on"));
    EXPECT_EQ(port.playbacks[a].dimmer, 100);
    EXPECT_EQ(port.playbacks[a].speed, 0);
    EXPECT_TRUE(screen.shortcutCollection.contains(QStringLiteral("A")));

    press("B", 1); // Shift: A keeps running
    EXPECT_FALSE(port.playbacks[a].fadingOut);
    EXPECT_EQ(screen.shortcutCollection.size(), 2);

    press("C"); // plain: A and B fade out, C runs
    EXPECT_TRUE(port.playbacks[a].fadingOut);
    EXPECT_TRUE(screen.buttons[size_t(indexOf("A"))].fading);
    // The released buttons leave the collection when their fade starts, not when it ends: both A
    // and B are still fading here.
    EXPECT_EQ(screen.shortcutCollection.keys(), QStringList{QStringLiteral("C")});
    EXPECT_EQ(stored("A"), QStringLiteral("off"));
    EXPECT_EQ(stored("C"), QStringLiteral("on"));
    EXPECT_EQ(screen.pageMode, QStringLiteral("Release"));
}

// A restart brings back every button that ran, the stacked ones too: the
// restore's presses release none of the buttons it brought back before.
TEST_F(PressPathTest, ARestartBringsBackBothButtonsOfAStack) {
    press("B");
    press("C", 1); // Shift: stacked over B
    ASSERT_EQ(stored("B"), QStringLiteral("on"));
    ASSERT_EQ(stored("C"), QStringLiteral("on"));

    // The new port has no playbacks while the program folder is the same one, so whatever the
    // second model brings back can only come from the saved states.
    FakePort after; // the console started again
    ButtonScreenModel restarted(after);
    restarted.loadPageButtons();
    // With firstLoad cleared, the next timer tick does the start-up work. No button is pressed by
    // the test from here on, so the playbacks checked below come from that tick.
    restarted.firstLoad = false;
    restarted.runButtonTimerTick();
    for (const char* name : {"B", "C"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(restarted.returnButtonPlayback(QLatin1String(name)), 0);
        EXPECT_EQ(restarted.buttons[size_t(restarted.returnButtonIndex(QLatin1String(name)))].tag,
                  QStringLiteral("on"));
        EXPECT_EQ(stored(name), QStringLiteral("on"));
    }
    // One load for each restored button. A higher count would mean that a button was started twice
    // during the restore.
    EXPECT_EQ(after.loads, 2);
    for (const auto& [n, pb] : after.playbacks)
        EXPECT_FALSE(pb.fadingOut) << n;
}

// A button saved from a playback that still holds its file but has stopped:
// a bump or latch press starts it in a playback of its own, and the release
// fades that one, so the face goes dark with the stage.
TEST_F(PressPathTest, TheReleaseFadesThePlaybackThatLightsTheFace) {
    const QString full = screen.fullFileName(QStringLiteral("A"));
    port.playbacks[1] = FakePlayback{full, false}; // the playback it was saved from
    press("A");
    const int a = playbackOf("A");
    // Playback 1 still has A's file and so keeps its number; the press loads A into 2, and the
    // lookup has to prefer the running playback to the stopped one with the same file.
    ASSERT_EQ(a, 2);
    ASSERT_EQ(tag("A"), QStringLiteral("on"));
    press("A");
    EXPECT_TRUE(port.playbacks[2].fadingOut) << "the running playback is released";
    // Playback 1 still holds the file at this point. A stopped playback does not count as the
    // button's, or the face would stay lit after the release.
    EXPECT_EQ(playbackOf("A"), 0);
    EXPECT_EQ(stored("A"), QStringLiteral("off"));
    const Button& b = screen.buttons[size_t(indexOf("A"))];
    EXPECT_TRUE(b.tag != QLatin1String("on") || b.fading) << "the face is not left lit";
}

TEST_F(PressPathTest, AGroupOfSpeedModeStartsWithItsSubMasterAndSpeed) {
    // These lines are written after SetUp has opened the page, and the page is not opened again,
    // so the press has to take the group and its values from the settings file. The button's own
    // section names its group, and the section named after the group holds the group's settings.
    miscGlobalFunctions::writeIniValue(settings(), "D", "group", "3");
    miscGlobalFunctions::writeIniValue(settings(), "3", "Mode", "Speed");
    miscGlobalFunctions::writeIniValue(settings(), "3", "SubMaster", "40");
    miscGlobalFunctions::writeIniValue(settings(), "3", "SubSpeed", "95");
    press("A");
    press("D");
    const int d = playbackOf("D");
    ASSERT_GT(d, 0);
    EXPECT_EQ(port.playbacks[d].dimmer, 40);
    // The playback receives 12, not the stored 95: a speed setting is converted on its way to the
    // playback, while the sub master of 40 arrives as the dimmer unchanged.
    EXPECT_EQ(port.playbacks[d].speed, 12);
    EXPECT_EQ(screen.shortcutCollection[QStringLiteral("D")].myButtonGroup, QStringLiteral("3"));
    // The released group is the one at the pressed button's place, which is
    // group 0 on a page without group areas.
    EXPECT_TRUE(port.playbacks[playbackOf("A") ? playbackOf("A") : 1].fadingOut);
}

// Follows one button through both zones in order, each step relying on the one before: start,
// audio on, lock, two attempts to release it, unlock, release. The zone presses on the running
// button must change its settings without releasing it.
TEST_F(PressPathTest, TheHotZonesSwitchAudioAndLockOnlyOnARunningButton) {
    press("A", 0, 100, 1100); // not running: the zone press starts it
    const int a = playbackOf("A");
    ASSERT_GT(a, 0);
    EXPECT_EQ(port.playbacks[a].trigger, 1);
    press("A", 0, 100, 1100);
    EXPECT_EQ(port.playbacks[a].trigger, 2);
    EXPECT_EQ(screen.buttons[size_t(indexOf("A"))].picture, Picture::Audio);
    press("A", 0, 1000, 1200);
    // The lock is the playback's priority, 10 when locked and 5 when not. It is also saved for the
    // button, and the picture combines it with the audio state that was set before.
    EXPECT_EQ(port.playbacks[a].priority, 10);
    EXPECT_EQ(screen.buttons[size_t(indexOf("A"))].picture, Picture::LockedAudio);
    EXPECT_TRUE(readLockState(QStringLiteral("A")));

    // A locked button survives a release of the page and a plain press.
    press("B");
    EXPECT_FALSE(port.playbacks[a].fadingOut);
    // The answer is queued before the press, because the message box opens and wants its reply
    // while the press is still being handled.
    dialogs().answer(platform::vbOK);
    press("A");
    EXPECT_EQ(dialogs().prompts().back().text, QStringLiteral("Button is Locked Please Unlock to Release"));
    EXPECT_EQ(tag("A"), QStringLiteral("on"));
    EXPECT_FALSE(port.playbacks[a].fadingOut);

    // The lock zone has to keep working on a locked button, as it is the way to unlock it. After
    // this press the same plain press that was refused above releases A.
    press("A", 0, 1000, 1200);
    EXPECT_EQ(port.playbacks[a].priority, 5);
    EXPECT_FALSE(readLockState(QStringLiteral("A")));
    press("A");
    EXPECT_TRUE(port.playbacks[a].fadingOut);
}

TEST_F(PressPathTest, PressesFromMidiOrTheRemoteReportWithoutAModalBox) {
    press("A");
    press("A", 0, 1000, 1200); // locked
    // The refusal is the same as for a click on the screen, but it arrives as a notification. No
    // answer is queued here, since a box waiting for one would hold up a press that came from a
    // controller.
    press("A", 0, 562, 600, false);
    ASSERT_FALSE(dialogs().prompts().empty());
    EXPECT_EQ(dialogs().prompts().back().kind, platform::Prompt::Notify);
    EXPECT_EQ(tag("A"), QStringLiteral("on"));
}

TEST_F(PressPathTest, APressWhoseSequenceIsMissingReportsAndStaysOff) {
    // The file goes after the page was built, so the button is still on the page and the press
    // itself has to discover that its sequence is missing.
    QFile::remove(file(QStringLiteral("Sequences/Gig/Main/B.ZSQ")));
    press("A");
    const int a = playbackOf("A");
    dialogs().answer(platform::vbOK);
    press("B");
    EXPECT_EQ(dialogs().prompts().back().kind, platform::Prompt::Message);
    EXPECT_TRUE(dialogs().prompts().back().text.contains(QStringLiteral("B")));
    EXPECT_EQ(tag("B"), QStringLiteral("off"));
    EXPECT_EQ(stored("B"), QStringLiteral("off"));
    // The one load is A's. The missing file must be noticed before the release of the running
    // buttons, or a failed press would leave the stage dark.
    EXPECT_EQ(port.loads, 1);
    EXPECT_FALSE(port.playbacks[a].fadingOut); // nothing was released for it
    EXPECT_FALSE(screen.shortcutCollection.contains(QStringLiteral("B")));
}

TEST_F(PressPathTest, RunningButtonsKeepTheirSavedStateWhenTheStripIsRebuilt) {
    press("A");
    // Modifier values 2 and 4 stack just as 1 does, so A, B and C run together before C is turned
    // off.
    press("B", 2);
    press("C", 4);
    press("C"); // release C only... a plain press of a running button turns it off
    ASSERT_TRUE(port.playbacks[playbackOf("A") ? playbackOf("A") : 1].running);
    EXPECT_EQ(stored("A"), QStringLiteral("on"));
    EXPECT_EQ(stored("B"), QStringLiteral("on"));
    EXPECT_EQ(stored("C"), QStringLiteral("off"));
    // A show load rebuilds the strip while the playbacks go on.
    screen.loadPageButtons();
    EXPECT_EQ(stored("A"), QStringLiteral("on"));
    EXPECT_EQ(stored("B"), QStringLiteral("on"));
    screen.openPage(1);
    // Opening the page rebuilds the collection from what is running. C is not in it although its
    // fade has not ended in the port, because a fading playback reports no sequence.
    EXPECT_EQ(screen.shortcutCollection.size(), 2);
    EXPECT_EQ(tag("A"), QStringLiteral("on"));
    EXPECT_EQ(tag("C"), QStringLiteral("off"));
}

TEST_F(PressPathTest, AnEndedFadeTurnsTheButtonOffAndCloseEndsAreDeferred) {
    double now = 100;
    // The model reads this clock through a reference to now, so the test moves time by changing
    // the variable and does not have to wait.
    screen.secondsClock = [&now] { return now; };
    press("A");
    press("B", 1);
    // Both numbers are read while the buttons run; after a release playbackOf would return 0 and
    // fadeEnded would clear the wrong entry.
    const int a = playbackOf("A"), b = playbackOf("B");
    press("A");
    EXPECT_EQ(tag("A"), QStringLiteral("on")); // on, fading, until the fade ends
    port.fadeEnded(a);
    screen.doneWithFade(false);
    EXPECT_EQ(tag("A"), QStringLiteral("off"));
    EXPECT_FALSE(screen.buttons[size_t(indexOf("A"))].fading);
    EXPECT_EQ(tag("B"), QStringLiteral("on"));
    // The second fade ends 0.3 seconds after the first, at 100.3. That is close enough for
    // doneWithFade to put the work off: it sets fadeDonePending and leaves B's tag on until
    // checkDoneWithFadeDelay does the update.
    now += 0.3;
    press("B");
    port.fadeEnded(b);
    screen.doneWithFade(false);
    EXPECT_TRUE(screen.fadeDonePending);
    EXPECT_EQ(tag("B"), QStringLiteral("on"));
    screen.checkDoneWithFadeDelay();
    EXPECT_FALSE(screen.fadeDonePending);
    EXPECT_EQ(tag("B"), QStringLiteral("off"));
    EXPECT_EQ(stored("B"), QStringLiteral("off"));
}

TEST_F(PressPathTest, PressingAFadingButtonStartsItAgain) {
    press("A");
    press("A");
    const int a = playbackOf("A") ? playbackOf("A") : 1;
    EXPECT_TRUE(port.playbacks[a].fadingOut);
    press("A");
    // The restart is a second load of the file. The fading playback is not simply turned back up.
    EXPECT_EQ(port.loads, 2);
    EXPECT_GT(playbackOf("A"), 0);
    EXPECT_FALSE(screen.buttons[size_t(indexOf("A"))].fading);
}

TEST_F(PressPathTest, TheTemplateReleasesThePageOrOpensTheWizard) {
    int wizards = 0;
    screen.startWizard = [&wizards] { ++wizards; };
    press("A");
    press("A", 0, 1000, 1200); // locked
    press("B", 1);
    // Index 0 is the template at the head of the page. The height of the click decides what it
    // does: 600 opens the wizard, 400 releases the page's buttons.
    screen.pressSequenceButton(0, 1, 0, 0, 600);
    EXPECT_EQ(wizards, 1);
    screen.pressSequenceButton(0, 1, 0, 0, 400);
    // B was loaded second and so sits in playback 2, the fallback while it fades. The locked A is
    // spared, as in any release of the page.
    EXPECT_TRUE(port.playbacks[playbackOf("B") ? playbackOf("B") : 2].fadingOut);
    EXPECT_FALSE(port.playbacks[playbackOf("A")].fadingOut);
}

TEST_F(PressPathTest, ListButtonsSwitchTheirStateWordsAndAMultiReleasesItsGroup) {
    writeFile(QStringLiteral("Sequences/Gig/Main/M.MUL"), QByteArray(768, ' '));
    writeFile(QStringLiteral("Sequences/Gig/Main/T.ZTO"), QByteArray(768, ' '));
    writeFile(QStringLiteral("Sequences/Gig/Main/S.ZSC"), "schedule");
    // Opening the page again picks up the three new files, so 4 sequences and 3 list buttons make
    // 7. Each kind has its own word in front of on and off, and code that compares a tag with
    // plain "on" matches sequences alone.
    screen.openPage(1);
    ASSERT_EQ(screen.currentPageButtonCount, 7);
    EXPECT_EQ(tag("T"), QStringLiteral("auto off"));
    EXPECT_EQ(tag("M"), QStringLiteral("multi off"));
    EXPECT_EQ(tag("S"), QStringLiteral("timeline off"));
    press("A");
    // With Shift the multi is added and A keeps running. Turned off and then pressed again without
    // Shift, it releases its group, and A in playback 1 fades.
    press("M", 1);
    EXPECT_EQ(tag("M"), QStringLiteral("multi on"));
    EXPECT_FALSE(port.playbacks[playbackOf("A")].fadingOut);
    EXPECT_EQ(screen.runningMultiButtons, QStringList{QStringLiteral("M")});
    press("M");
    EXPECT_EQ(tag("M"), QStringLiteral("multi off"));
    press("M");
    EXPECT_TRUE(port.playbacks[1].fadingOut);
    EXPECT_EQ(stored("M"), QStringLiteral("multi on"));
    press("T");
    press("S");
    EXPECT_EQ(stored("T"), QStringLiteral("auto on"));
    EXPECT_EQ(stored("S"), QStringLiteral("timeline on"));
}

TEST_F(PressPathTest, ANewPageIsMadeFromItsOwnFolderAndDeletingAllPagesStaysInTheShow) {
    dialogs().answer(QStringLiteral("Live.Set/One"));
    // Entry 0 of the strip asks for a name and makes a new page. In the folder name a dot becomes
    // a comma and a slash becomes an ampersand, so "Live.Set/One" is one folder, "Live,Set&One",
    // directly inside the show.
    screen.openPage(0);
    ASSERT_TRUE(QDir(file(QStringLiteral("Sequences/Gig/Live,Set&One"))).exists());
    // Entry 0, Main, Other and the new page.
    ASSERT_EQ(screen.pages.size(), 4u);
    // A name that starts with a step to the parent folder must not create anything outside the
    // show.
    dialogs().answer(QStringLiteral("../Escape"));
    screen.openPage(0);
    EXPECT_FALSE(QDir(file(QStringLiteral("Sequences/Escape"))).exists());
    EXPECT_FALSE(QDir(file(QStringLiteral("Sequences/Gig/..,Escape"))).exists() &&
                 QDir(file(QStringLiteral("Sequences/Escape"))).exists());

    // Another show is loaded while the strip still lists this one's pages.
    writeFile(QStringLiteral("Sequences/Next/Show Page/X.ZSQ"), "zsq");
    ZLC1::showName = QStringLiteral("Next");
    // What is deleted follows the show name at the time of the call, not the pages the strip
    // lists. Gig's Main therefore keeps its files, while the page of Next goes.
    screen.deleteAllPages();
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("Sequences/Gig/Main/A.ZSQ"))));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("Sequences/Next/Show Page/X.ZSQ"))));
    // The strip does not end up without a page: an empty Page 1 is made after the deletion and
    // opened, next to entry 0.
    ASSERT_EQ(screen.pages.size(), 2u);
    EXPECT_EQ(screen.pages[1].name, QStringLiteral("Page 1"));
    EXPECT_EQ(screen.currentPage, QStringLiteral("Page 1"));
}

TEST_F(PressPathTest, TheFirstBuildStoresTheGridAndLaterBuildsKeepMovedButtons) {
    const QString ini = settings();
    // In the settings x is the distance from the top and y the distance from the left. The first
    // row shows it: B has y 1185, D two buttons further has left 3495, which is two steps of 1155.
    EXPECT_EQ(miscGlobalFunctions::readIniValue(ini, "B", "x", ""), QStringLiteral("585"));
    EXPECT_EQ(miscGlobalFunctions::readIniValue(ini, "B", "y", ""), QStringLiteral("1185"));
    // The position is passed as top, then left, so C moves to 600 from the top and 3000 from the
    // left.
    savePosition(QStringLiteral("Main"), QStringLiteral("C"), 600, 3000);
    screen.windowWidth = 1000; // too narrow for a row: still places every button
    screen.openPage(1);
    EXPECT_EQ(screen.buttons[size_t(indexOf("C"))].top, 600);
    EXPECT_EQ(screen.buttons[size_t(indexOf("C"))].left, 3000);
    // D keeps the place of the first build, the widest one: the window takes its right edge.
    EXPECT_EQ(screen.buttons[size_t(indexOf("D"))].left, 3495);
    EXPECT_EQ(screen.windowWidth, 3495 + buttonWidth);
}

TEST_F(PressPathTest, ANewButtonTakesTheNextPlaceOfTheFlowAndADropSwaps) {
    writeFile(QStringLiteral("Sequences/Gig/Empty/N1.ZSQ"), "zsq");
    writeFile(QStringLiteral("Sequences/Gig/Empty/N2.ZSQ"), "zsq");
    screen.loadPageButtons();
    // The page name is set directly and the page built by hand, instead of going through openPage,
    // so the test can choose the window width and the saved positions first.
    screen.currentPage = QStringLiteral("Empty");
    screen.windowWidth = 14130;
    for (const char* n : {"N1", "N2"})
        savePosition(QStringLiteral("Empty"), QLatin1String(n), 8000, 13000);
    screen.buildPageButtons(QStringLiteral("Empty"));
    // Marks N1 as the new button that still needs a place. flashButton then tells
    // placeButtonOnPage that there is one waiting.
    screen.saveNewButtonPosition(QStringLiteral("N1"), true);
    savePosition(QStringLiteral("Empty"), QStringLiteral("N2"), 0, 0);
    screen.buttons[2].top = 0;
    screen.buttons[2].left = 0;
    screen.flashButton = true;
    screen.placeButtonOnPage();
    // With no other button in the way, the first place of the flow is 174 from the left and 580
    // from the top.
    EXPECT_EQ(screen.buttons[1].left, 174);
    EXPECT_EQ(screen.buttons[1].top, 580);
    // Dropped on N1's corner, N2 swaps with it.
    screen.buttons[2].top = 2880;
    screen.buttons[2].left = 2880;
    screen.selectedButtonIndex = 2;
    screen.movingButtonIndex = 2;
    // The start of the move is remembered because a swap needs it: the button that is dropped on
    // moves to this place.
    screen.moveStartTop = 2880;
    screen.moveStartLeft = 2880;
    screen.followPageMouse(174, 580);
    // Following the mouse gives 288, not the 174 that was passed in, so the lines below put N2
    // exactly on N1's corner before the move ends.
    EXPECT_EQ(screen.buttons[2].left, 288);
    screen.buttons[2].left = 174;
    screen.buttons[2].top = 580;
    screen.endButtonMove();
    double top = 0, left = 0;
    ASSERT_TRUE(readButtonPosition(QStringLiteral("Empty"), QStringLiteral("N1"), top, left));
    // N1 now has the corner where N2's move began, and N2 has N1's old one. The values are read
    // from the settings, so the swap was saved for both buttons.
    EXPECT_EQ(top, 2880);
    EXPECT_EQ(left, 2880);
    ASSERT_TRUE(readButtonPosition(QStringLiteral("Empty"), QStringLiteral("N2"), top, left));
    EXPECT_EQ(left, 174);
}

// The row's next place counts only ungrouped buttons; a button of another
// group, or one moved there by hand, may sit on it: the new button goes on to
// the first place nothing covers.
TEST_F(PressPathTest, ANewButtonIsNeverPlacedUnderAnotherButton) {
    for (const char* n : {"A", "G", "H", "N"})
        writeFile(QStringLiteral("Sequences/Gig/Empty/%1.ZSQ").arg(QLatin1String(n)), "zsq");
    screen.loadPageButtons();
    screen.currentPage = QStringLiteral("Empty");
    screen.windowWidth = 14130;
    const QString ini = pageSettingFile(QStringLiteral("Empty"));
    savePosition(QStringLiteral("Empty"), QStringLiteral("A"), 580, 174);
    // Where the row's next place is (1305), and just beside it.
    savePosition(QStringLiteral("Empty"), QStringLiteral("G"), 580, 1305);
    // Being in groups keeps G and H out of the row's count of ungrouped buttons, which sees A
    // alone. Their rectangles still have to be avoided.
    miscGlobalFunctions::writeIniValue(ini, "G", "group", "1");
    savePosition(QStringLiteral("Empty"), QStringLiteral("H"), 600, 2500);
    miscGlobalFunctions::writeIniValue(ini, "H", "group", "2");
    screen.buildPageButtons(QStringLiteral("Empty"));
    screen.saveNewButtonPosition(QStringLiteral("N"), true);
    screen.buildPageButtons(QStringLiteral("Empty"));
    screen.flashButton = true;
    screen.placeButtonOnPage();
    const buttons::Button& n = screen.buttons[size_t(indexOf("N"))];
    EXPECT_EQ(n.top, 580);
    for (const char* other : {"A", "G", "H"}) {
        const buttons::Button& o = screen.buttons[size_t(indexOf(other))];
        // QRectF does not count rectangles that merely share an edge as intersecting, so buttons
        // placed directly side by side pass this check.
        const QRectF a(n.left, n.top, buttonWidth, buttonHeight), b(o.left, o.top, buttonWidth, buttonHeight);
        EXPECT_FALSE(a.intersects(b)) << other << " at " << o.left << ", new one at " << n.left;
    }
    double top = 0, left = 0;
    ASSERT_TRUE(readButtonPosition(QStringLiteral("Empty"), QStringLiteral("N"), top, left));
    EXPECT_EQ(left, n.left);
    // The button has its place, so the mark is cleared and a later call will not move it again.
    EXPECT_FALSE(screen.flashButton);
}

} // namespace

namespace {

// Records the notes sent to the wing in order, as "on channel note velocity" or the same with off.
struct WingNotes : services::AbsentMidiService {
    QStringList sent;
    void sendWingNoteOn(int channel, int note, int velocity) override {
        sent << QStringLiteral("on %1 %2 %3").arg(channel).arg(note).arg(velocity);
    }
    void sendWingNoteOff(int channel, int note, int velocity) override {
        sent << QStringLiteral("off %1 %2 %3").arg(channel).arg(note).arg(velocity);
    }
};

struct ModeCalls : services::AbsentAppShell {
    int programming = 0;
    void programmingMode() override { ++programming; }
};
struct SelectCalls : services::AbsentProgrammer {
    int selects = 0;
    void selectCurrentChaserActiveFixtures() override { ++selects; }
};

TEST_F(PressPathTest, TheWingsGroupAndPageLampsFollowThePage) {
    WingNotes wing;
    wing.setQuillonControlWing(true);
    // Installs the recorder as the MIDI service for this scope. It is declared after wing and so
    // goes out of scope first, before the object it refers to.
    testsupport::ScopedService<services::MidiService> scoped(wing);
    miscGlobalFunctions::writeIniValue(settings(), "C", "group", "3");
    screen.openPage(1);
    QStringList indicators, pages;
    for (const QString& n : wing.sent) {
        const int note = n.section(QLatin1Char(' '), 2, 2).toInt();
        // The group lamps lie five notes apart, at 47 + 5 x group. Group 0 has 47, and groups 1 to
        // 8 have 52 to 87, so C in group 3 lights 62 and the ungrouped A lights 47.
        if (note >= 47 && note <= 87 && n.startsWith(QLatin1String("off"))) indicators << n;
        if (note >= 97) pages << n;
    }
    EXPECT_EQ(indicators, (QStringList{"off 1 52 0", "off 1 57 0", "off 1 62 0", "off 1 67 0", "off 1 72 0",
                                       "off 1 77 0", "off 1 82 0", "off 1 87 0"}));
    // Page n has its lamp at note 97 + n. The other five lamps are turned off before page 1's is
    // turned on with note 98.
    EXPECT_EQ(pages, (QStringList{"off 1 99 0", "off 1 100 0", "off 1 101 0", "off 1 102 0", "off 1 103 0",
                                  "on 1 98 127"}));
    // Cleared before each press so that a lamp sent earlier cannot satisfy the check.
    wing.sent.clear();
    press("C");
    EXPECT_TRUE(wing.sent.contains(QStringLiteral("on 1 62 127")));
    wing.sent.clear();
    press("A");
    EXPECT_TRUE(wing.sent.contains(QStringLiteral("on 1 47 127")));
}

TEST_F(PressPathTest, EditingAButtonStartsItAndSwitchesToProgramming) {
    ModeCalls modes;
    SelectCalls selects;
    testsupport::ScopedService<services::AppShell> a(modes);
    testsupport::ScopedService<services::Programmer> b(selects);
    writeFile(QStringLiteral("Sequences/Gig/Main/M.MUL"), QByteArray(768, ' '));
    screen.openPage(1);
    screen.selectedButtonIndex = indexOf("B");
    screen.editButtonSequence();
    EXPECT_EQ(tag("B"), QStringLiteral("on"));
    // Editing a sequence first makes sure it runs, because its playback becomes the console's
    // current one and the fixtures are selected from there.
    EXPECT_EQ(ZLC1::currentPlayback, playbackOf("B"));
    EXPECT_EQ(selects.selects, 1);
    EXPECT_EQ(modes.programming, 1);
    screen.selectedButtonIndex = indexOf("M");
    screen.editButtonSequence();
    EXPECT_EQ(tag("M"), QStringLiteral("multi on"));
    EXPECT_EQ(screen.currentMultiEditing, QStringLiteral("M"));
    EXPECT_FALSE(port.playbacks[playbackOf("B")].fadingOut); // a multi edit releases nothing first
    // Still 1: a multi has no fixtures to select, though the switch to programming mode happens
    // for it too.
    EXPECT_EQ(selects.selects, 1);
    EXPECT_EQ(modes.programming, 2);
    screen.releaseAllAndCreateNew(false);
    EXPECT_TRUE(screen.currentMultiEditing.isEmpty());
}

TEST_F(PressPathTest, TheAssignmentOfAButtonIsItsKeyElseItsNote) {
    const QString show = file(QStringLiteral("Sequences/Gig/"));
    // The entries by button: the section is the button's name, the key the page and the value the
    // assignment, a note being written as "note,channel". A has a key and a note, and the key
    // wins; B has just the note.
    miscGlobalFunctions::writeIniValue(show + "MIDIShortcuts.ini", "A", "Main", "60,1");
    miscGlobalFunctions::writeIniValue(show + "MIDIShortcuts.ini", "B", "Main", "61,1");
    miscGlobalFunctions::writeIniValue(show + "keyboardShortcuts.ini", "A", "Main", "Q");
    EXPECT_EQ(screen.getMyKeyboardShortcut(indexOf("A"), QString()), QStringLiteral("Q"));
    EXPECT_EQ(screen.getMyKeyboardShortcut(indexOf("B"), QString()), QStringLiteral("61,1"));
    EXPECT_EQ(screen.getMyKeyboardShortcut(0, QStringLiteral("C")), QString());
    // A page's own shortcut is stored under a section with the page's name. The strip shows it in
    // the caption, while name stays as it was, since the rest of the model looks pages up by it.
    miscGlobalFunctions::writeIniValue(show + "keyboardShortcuts.ini", "Main", "Main", "M");
    screen.loadPageButtons();
    EXPECT_EQ(screen.pages[1].caption, QStringLiteral("Main(M)"));
    EXPECT_EQ(screen.pages[1].name, QStringLiteral("Main"));
}

TEST_F(PressPathTest, TheFirstTimerTickOpensTheFirstPage) {
    FakePort none;
    ButtonScreenModel empty(none);
    empty.runButtonTimerTick(); // no strip yet: nothing is asked
    EXPECT_TRUE(empty.firstLoad);
    // Without a current page the tick opens the first one. The empty model above has no strip, so
    // the same call must do nothing there.
    screen.currentPage.clear();
    screen.runButtonTimerTick();
    EXPECT_TRUE(screen.firstLoad);
    EXPECT_EQ(screen.currentPage, QStringLiteral("Main"));
    // Holding a button for four ticks starts its move.
    int moves = 0;
    screen.beginButtonMove = [&moves] { ++moves; };
    screen.beginButtonPress(indexOf("B"), 1, 0, 10, 10);
    // Three ticks with the button held are still a press; the fourth turns it into a move. The
    // tick made earlier in this test does not count, as the button was not yet down.
    for (int t = 0; t < 3; ++t)
        screen.runButtonTimerTick();
    EXPECT_EQ(moves, 0);
    screen.runButtonTimerTick();
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(screen.movingButtonIndex, indexOf("B"));
}

} // namespace

namespace {

// The mode is whatever the test sets. playbackMode counts the calls without clearing programming,
// so a test that expects the switch has to reset the flag itself.
struct PlaybackModeShell : services::AbsentAppShell {
    bool programming = false;
    int playbackModes = 0;
    bool programingMode() override { return programming; }
    void playbackMode() override { ++playbackModes; }
};

class MidiShortcutsTest : public PressPathTest {
  protected:
    // Writes the forward entry of a note, the one that an incoming message is looked up by. The
    // section is "note,channel", the key Main gives the button or target on that page, and the
    // trigger is stored per button: 1 is a latch that toggles on each press, 0 a bump that runs
    // while held.
    void assign(const char* section, const char* button, const char* channel, const char* trigger = "1") {
        const QString ini = file(QStringLiteral("Sequences/Gig/MIDIShortcuts.ini"));
        miscGlobalFunctions::writeIniValue(ini, section, "Main", button);
        miscGlobalFunctions::writeIniValue(ini, section, "Channel", channel);
        miscGlobalFunctions::writeIniValue(ini, section, QStringLiteral("Trigger") + button, trigger);
    }
    bool note(int n, int channel, int velocity) {
        // The result tells whether the message was taken. It can be false even when something
        // changed, as when a controller only adjusts the dimmer of a button that already runs.
        return screen.recieveMidiNote(QString::number(n), QString::number(channel), QString::number(velocity),
                                      QString());
    }
    bool wingNote(int n, int velocity) {
        QString a = QString::number(n), c = QStringLiteral("1"), v = QString::number(velocity);
        return screen.recieveMidiForWing(a, c, v);
    }
    // On and not fading out.
    bool running(const char* name) const {
        // The tag alone is not enough, as it stays on for the whole of the fade after a release.
        return tag(name) == QLatin1String("on") && !screen.buttons[size_t(indexOf(name))].fading;
    }
    PlaybackModeShell shell;
    testsupport::ScopedService<services::AppShell> scopedShell{shell};
};

TEST_F(MidiShortcutsTest, NotesPressTheirButtonsByTriggerAndControllersFollowTheirLevel) {
    assign("60,1", "A", "1");
    assign("61,1", "B", "1", "0");
    assign("7,33", "C", "33");
    struct Step {
        int note, channel, velocity;
        bool taken;
        const char* button;
        bool on;
        int dimmer = -1;
    };
    // The rows are played in order on one page and depend on each other, so a row moved or removed
    // changes what the following ones should expect.
    const Step steps[] = {
        {60, 1, 1, false, "A", false},     // velocity 1 presses no latch
        {60, 1, 100, true, "A", true},     // note-on presses
        {60, 1, 0, false, "A", true},      // a latch ignores the note-off
        {60, 3, 100, false, "A", true},    // another channel is not the assignment
        {61, 1, 100, true, "B", true},     // a bump runs while held ...
        {61, 1, 0, true, "B", false},      // ... and its release presses again
        {7, 33, 0, false, "C", false},     // a controller at 0 leaves an off button
        {7, 33, 64, true, "C", true, 50},  // above 1 turns it on at its level
        {7, 33, 90, false, "C", true, 71}, // and is not pressed again
        {7, 33, 0, true, "C", false},      // 0 turns it off
    };
    for (const Step& s : steps) {
        EXPECT_EQ(note(s.note, s.channel, s.velocity), s.taken)
            << s.note << "," << s.channel << " " << s.velocity;
        EXPECT_EQ(running(s.button), s.on) << s.note << "," << s.channel << " " << s.velocity;
        // Rows without a level keep -1 and skip this check. The level is round((v + 1) / 127 x
        // 100) - 1: for 90 that is 91 / 127 = 71.65 percent, rounded to 72, less 1, which gives
        // 71.
        if (s.dimmer >= 0) {
            EXPECT_EQ(port.playbacks[playbackOf(s.button)].dimmer, s.dimmer) << "the level sets the dimmer";
        }
    }

    shell.programming = true;
    EXPECT_FALSE(note(60, 1, 100)) << "programming mode keeps notes from the buttons";
}

TEST_F(MidiShortcutsTest, TheGroupPagesTargetsTakeTheLevelOrActPastTheHysteresis) {
    // In place of a button name the entry holds a target and its group, separated by a comma. The
    // targets share one remembered level in midiTargetLevel, so the value left behind by Fwd
    // decides whether GO fires next.
    assign("7,33", "Sub,2", "33");
    assign("8,33", "GrandMMAASSTTEERR,0", "33");
    assign("9,33", "Fwd,3", "33");
    assign("10,33", "GO,2", "33");
    assign("20,1", "BlackOOUUTT,0", "1");
    struct Step {
        int note, channel, velocity;
        bool taken;
        const char* call; // empty: nothing reached the page
        int reference;    // the remembered level afterwards
    };
    const Step steps[] = {
        {7, 33, 127, true, "sub 2 100", 0}, // the level: round((v + 1) / 127 x 100) - 1
        {7, 33, 63, true, "sub 2 49", 0},   {7, 33, 0, true, "sub 2 0", 0},
        {8, 33, 64, true, "grand 50", 0},   {9, 33, 3, false, "", 0},      // not more than 3 above 0
        {9, 33, 4, true, "fwd 3", 4},                                      // Fwd acts and remembers its value
        {9, 33, 7, false, "", 4},                                          // 3 above: inside the band
        {9, 33, 8, true, "fwd 3", 8},       {10, 33, 20, true, "go 2", 8}, // GO acts and keeps the reference
        {10, 33, 20, true, "go 2", 8},     // so it fires again on every message above it
        {10, 33, 4, false, "", 4},         // below r - 3: only the reference drops
        {20, 1, 127, true, "blackout", 4}, // a key acts on its press ...
        {20, 1, 0, false, "", 0},          // ... its release lowers the reference
        {20, 1, 127, true, "blackout", 0},
    };
    for (const Step& s : steps) {
        // The log is emptied for each step, so the joined text shows just what this message
        // caused.
        port.calls.clear();
        EXPECT_EQ(note(s.note, s.channel, s.velocity), s.taken) << s.note << " " << s.velocity;
        EXPECT_EQ(port.calls.join(' '), QLatin1String(s.call)) << s.note << " " << s.velocity;
        EXPECT_EQ(screen.midiTargetLevel, s.reference) << s.note << " " << s.velocity;
    }
}

TEST_F(MidiShortcutsTest, TheWingsColumnKeysWorkTheirFadersButton) {
    WingNotes wing;
    wing.setQuillonControlWing(true);
    testsupport::ScopedService<services::MidiService> scoped(wing);
    // The fader of column c is note 48 + 5 x (c - 1), so column 2 has 53. Its keys follow: 54
    // play, 55 fade time up, 56 fade time down and 57 pause.
    assign("53,33", "B", "33"); // column 2's fader
    struct Step {
        int note, velocity;
        bool taken;
        const char* call;
    };
    // Column 1 has no button; B is not running yet.
    const Step before[] = {{51, 127, true, ""}, {49, 127, true, "play 0"}, {55, 0, true, ""},
                           {57, 127, true, ""}, {54, 0, false, ""},        {53, 127, false, ""}};
    // A key of a column can be taken without any effect: 55 and 57 belong to column 2, but B has
    // no playback to act on. Column 1 has no button, and its play key goes out with playback 0.
    for (const Step& s : before) {
        port.calls.clear();
        EXPECT_EQ(wingNote(s.note, s.velocity), s.taken) << s.note;
        EXPECT_EQ(port.calls.join(' '), QLatin1String(s.call)) << s.note;
    }
    press("B");
    const int b = playbackOf("B");
    ASSERT_GT(b, 0);
    // The expected texts contain B's playback number, which is known once B has been started. The
    // row with 56 has velocity 0, so the fade time key also acts on a release.
    const QString n = QString::number(b);
    const struct {
        int note, velocity;
        QString call;
    } after[] = {{55, 127, "fade " + n + " up"},
                 {56, 0, "fade " + n + " down"},
                 {57, 127, "pause " + n},
                 {54, 127, "play " + n},
                 {88, 127, ""}};
    for (const auto& s : after) {
        port.calls.clear();
        wingNote(s.note, s.velocity);
        EXPECT_EQ(port.calls.join(' '), s.call) << s.note;
    }
}

// In programming mode the palette window's Misc and user pages take the
// wing's column keys; any other page leaves them to the buttons.
TEST_F(MidiShortcutsTest, ThePalettesMiscAndUserPagesTakeTheWingsColumnKeys) {
    WingNotes wing;
    wing.setQuillonControlWing(true);
    testsupport::ScopedService<services::MidiService> scoped(wing);
    struct Palette : services::AbsentPaletteWindow {
        bool user = false, misc = false;
        bool userPageShown() override { return user; }
        bool miscPageShown() override { return misc; }
    } palette;
    testsupport::ScopedService<services::PaletteWindow> scopedPalette(palette);
    // Note 49 is column 1's play key. A result of false leaves the key to the palette, which needs
    // both programming mode and one of the two pages; outside programming mode the shown pages
    // make no difference.
    const struct {
        bool programming, user, misc, taken;
    } cases[] = {{true, false, true, false},
                 {true, true, false, false},
                 {true, false, false, true},
                 {false, true, true, true}};
    for (const auto& c : cases) {
        shell.programming = c.programming;
        palette.user = c.user;
        palette.misc = c.misc;
        port.calls.clear();
        EXPECT_EQ(wingNote(49, 127), c.taken) << c.programming << c.user << c.misc;
    }
}

TEST_F(MidiShortcutsTest, APageNoteOpensItsPage) {
    const QString ini = file(QStringLiteral("Sequences/Gig/MIDIShortcuts.ini"));
    miscGlobalFunctions::writeIniValue(ini, "12,1", "PageName", "Other");
    miscGlobalFunctions::writeIniValue(ini, "12,1", "Channel", "1");
    // A page note opens its page at velocity 0 too, unlike a latch, which needs a real note-on.
    EXPECT_TRUE(note(12, 1, 0));
    EXPECT_EQ(screen.currentPage, QStringLiteral("Other"));
}

TEST_F(MidiShortcutsTest, TheWingsKeysStepPagesShiftTheirBankAndWorkItsFaders) {
    EXPECT_FALSE(wingNote(104, 127)) << "no wing: nothing";
    WingNotes wing;
    wing.setQuillonControlWing(true);
    testsupport::ScopedService<services::MidiService> scoped(wing);
    ASSERT_EQ(screen.pages.size(), 3u);
    // The place of Other is looked up, not assumed. The page keys count as the strip does, with
    // key 97 + n for entry n.
    const int other = screen.pages[1].name == QLatin1String("Other") ? 1 : 2;
    const QString last = screen.pages[2].name, first = screen.pages[1].name;
    screen.openPage(2);
    // Stepping skips entry 0, since that is not a page: from entry 2 the next page is entry 1, and
    // from entry 1 the previous one is entry 2.
    EXPECT_TRUE(wingNote(104, 127));
    EXPECT_EQ(screen.currentPage, first) << "past the last page comes the first";
    EXPECT_TRUE(wingNote(97, 127));
    EXPECT_EQ(screen.currentPage, last) << "before the first page comes the last";
    EXPECT_TRUE(wingNote(102, 127)) << "a page key without its page is still the wing's";
    EXPECT_EQ(screen.currentPage, last);
    shell.programming = true;
    EXPECT_TRUE(wingNote(97 + other, 127));
    EXPECT_EQ(shell.playbackModes, 1) << "a page key leaves programming mode";
    shell.programming = false;
    screen.openPage(other == 1 ? 2 : 1);
    ASSERT_EQ(screen.currentPage, QStringLiteral("Main"));

    assign("3,2", "D", "2");
    // Key 47 acts as a shift while it is held. D is assigned to note 3 on channel 2, and the
    // message comes on channel 1, so D can be reached through the shift alone. The note-off below
    // ends it, or the later notes would be moved as well.
    note(47, 1, 127);
    EXPECT_TRUE(note(3, 1, 127)) << "the held shift key moves channel 1 to 2";
    EXPECT_EQ(tag("D"), QStringLiteral("on"));
    note(47, 1, 0);

    assign("53,33", "B", "33");
    // Note 53 on channel 1 is the key and 53 on channel 33 the fader. The assignment exists for
    // the fader, so the key has to be translated to it, with its velocity of 90 replaced by full
    // level.
    EXPECT_TRUE(note(53, 1, 90)) << "the fader key works as fader 2 at full";
    EXPECT_EQ(tag("B"), QStringLiteral("on"));
    EXPECT_TRUE(note(53, 1, 0)) << "and its release as the fader at 0";
    EXPECT_FALSE(running("B"));

    press("A");
    ASSERT_TRUE(running("A"));
    EXPECT_TRUE(wingNote(46, 127)) << "the release-all key";
    EXPECT_FALSE(running("A"));
}

} // namespace

namespace {

// Sets up two disagreements between page and playbacks, one in each direction, and expects the
// playbacks to win: B goes dark and is saved as off, A is lit again and saved as on.
TEST_F(PressPathTest, TheReturnToPlaybackModeResyncsEveryFaceAndSavesItsState) {
    press("A");
    press("B", 2);
    const int b = playbackOf("B");
    ASSERT_GT(b, 0);
    // B's playback was cleared elsewhere; A still runs but its face was lost.
    port.playbacks[b] = FakePlayback{QString(), false};
    screen.buttons[size_t(indexOf("A"))].tag = QStringLiteral("off");
    screen.buttons[size_t(indexOf("A"))].fading = true;
    // Both records remain, including the one of B, whose playback is empty. The re-sync changes
    // faces and saved states and leaves the collection as it was.
    const int records = screen.shortcutCollection.size();
    screen.updateCurrentPage();
    EXPECT_EQ(tag("A"), QStringLiteral("on"));
    EXPECT_FALSE(screen.buttons[size_t(indexOf("A"))].fading) << "no fade overlay after the re-sync";
    EXPECT_EQ(stored("A"), QStringLiteral("on"));
    EXPECT_EQ(tag("B"), QStringLiteral("off"));
    EXPECT_EQ(stored("B"), QStringLiteral("off"));
    EXPECT_EQ(screen.shortcutCollection.size(), records) << "the running records are not touched";
}

} // namespace

namespace {

class KeyboardShortcutsTest : public PressPathTest {
  protected:
    QString keys() const { return file(QStringLiteral("Sequences/Gig/keyboardShortcuts.ini")); }
    QString notes() const { return file(QStringLiteral("Sequences/Gig/MIDIShortcuts.ini")); }
    // Writes an assignment in both directions, as the file keeps it: the key's section gives the
    // button for each page and the button's trigger, and the button's section gives the key for
    // each page.
    void bindKey(const QString& key, const char* page, const char* button, const char* trigger) {
        miscGlobalFunctions::writeIniValue(keys(), key, page, button);
        miscGlobalFunctions::writeIniValue(keys(), key, QStringLiteral("Trigger") + button, trigger);
        miscGlobalFunctions::writeIniValue(keys(), button, page, key);
    }
    // The default text marks a missing entry, so it can be told apart from one that is there but
    // empty.
    QString ini(const QString& f, const QString& section, const QString& key) const {
        return miscGlobalFunctions::readIniValue(f, section, key, QStringLiteral("<none>"));
    }
    bool running(const char* name) const {
        return tag(name) == QLatin1String("on") && !screen.buttons[size_t(indexOf(name))].fading;
    }
    KeyboardShortcuts shortcuts{screen};
};

TEST_F(KeyboardShortcutsTest, KeysPressTheirButtonsOrPagesAndTheRestReachTheConsole) {
    bindKey("Q", "Main", "A", "1");
    bindKey("B", "Main", "B", "0");
    bindKey("spaceBar", "Main", "C", "1");
    bindKey("O", "Other", "A", "1");    // another page only
    bindKey("S", "Main", "Stale", "1"); // no such button
    // P is bound to a button here and to a page by the line after next. The button has to win,
    // which the check of currentPage after the table confirms.
    bindKey("P", "Main", "D", "1");     // a button and a page: the button
    miscGlobalFunctions::writeIniValue(keys(), "P", "PageName", "Other");
    miscGlobalFunctions::writeIniValue(keys(), "G", "PageName", "Other");
    std::vector<bool> scrolls;
    shortcuts.scrollPageButtons = [&scrolls](bool later) { scrolls.push_back(later); };
    struct Step {
        bool down;
        int key;
        const char* button; // whose state is checked
        bool on;            // running and not fading out
        bool console;       // the console's own key commands get it
    };
    const Step steps[] = {
        {true, 'Z', "A", false, true},   // unassigned
        {true, 'O', "A", false, true},   // assigned on another page only
        {true, 'Q', "A", true, false},   // latch: every key press presses ...
        {true, 'Q', "A", false, false},  // ... so auto-repeat toggles it
        {false, 'Q', "A", false, false}, // a latch release does nothing
        {true, 'B', "B", true, false},   // bump: on while held ...
        {true, 'B', "B", true, false},   // ... auto-repeat leaves it on
        {false, 'B', "B", false, false}, // ... and its release turns it off
        {true, 32, "C", true, false},    // the space bar is "spaceBar"
        {true, 'S', "A", false, false},  // a stale button does nothing
        {true, 'P', "D", true, false},   // the button wins over the page
        {false, 'Z', "A", false, true},  // unassigned releases go on too
        {false, 'G', "A", false, false}, // a page key's release stays here
    };
    for (const Step& s : steps) {
        if (s.down)
            shortcuts.keyDown(s.key, 0);
        else
            shortcuts.keyUp(s.key, s.key == 'Z' ? 1 : 0);
        // bound decides whether the console's own commands see the key too. It is true for any
        // assignment on the current page, even if this event did nothing: the stale button and the
        // release of a page key still keep the key from the console.
        EXPECT_EQ(!shortcuts.bound(s.key), s.console) << s.key << (s.down ? " down" : " up");
        EXPECT_EQ(running(s.button), s.on) << s.key << (s.down ? " down" : " up");
    }
    EXPECT_EQ(screen.currentPage, QStringLiteral("Main"));
    shortcuts.keyDown('G', 0);
    EXPECT_EQ(screen.currentPage, QStringLiteral("Other")) << "a page key opens its page";

    // Page Up and Page Down only move the strip; unbound, the console gets them too.
    screen.openPage(1);
    // A key's section is named by the character of its code, and the code of Page Down is 34.
    // Although it is bound to A now, the key still moves the strip and does not press A; the
    // binding just keeps it from the console.
    bindKey(QString(QChar(34)), "Main", "A", "1");
    shortcuts.keyDown(33, 0);
    shortcuts.keyDown(34, 0);
    EXPECT_EQ(scrolls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(shortcuts.bound(33));
    EXPECT_TRUE(shortcuts.bound(34));
    EXPECT_FALSE(running("A"));
}

TEST_F(KeyboardShortcutsTest, AssigningAndDeletingNotesKeepsBothDirectionsOfTheIndex) {
    QString current;
    // The channel comes before the note here, while the section is written "note,channel". The
    // number after them is stored as Proportional and the flag after that as Trigger, 1 for true.
    shortcuts.midiAssign(current, QStringLiteral("A"), "33", "48", 0, true, false);
    EXPECT_EQ(ini(notes(), "48,33", "Main"), QStringLiteral("A"));
    EXPECT_EQ(ini(notes(), "48,33", "Channel"), QStringLiteral("33"));
    EXPECT_EQ(ini(notes(), "48,33", "TriggerA"), QStringLiteral("1"));
    EXPECT_EQ(ini(notes(), "48,33", "ProportionalA"), QStringLiteral("0"));
    EXPECT_EQ(ini(notes(), "A", "Main"), QStringLiteral("48,33"));

    // The note moves to B: A loses its reverse entry, the note presses B.
    miscGlobalFunctions::writeIniValue(notes(), "A", "Other", "48,33");
    // Left empty, so no earlier note of B is given up. A loses its entry because the note itself
    // still named A on this page.
    current.clear();
    shortcuts.midiAssign(current, QStringLiteral("B"), "33", "48", 1, false, false);
    EXPECT_EQ(ini(notes(), "48,33", "Main"), QStringLiteral("B"));
    EXPECT_EQ(ini(notes(), "A", "Main"), QStringLiteral("<none>"));
    EXPECT_EQ(ini(notes(), "A", "Other"), QStringLiteral("48,33")) << "other pages are untouched";
    EXPECT_EQ(ini(notes(), "48,33", "TriggerB"), QStringLiteral("0"));
    EXPECT_EQ(ini(notes(), "48,33", "ProportionalB"), QStringLiteral("1"));

    // B gets a new note: its old note no longer names it on this page.
    current = QStringLiteral("48,33");
    shortcuts.midiAssign(current, QStringLiteral("B"), "1", "60", 0, true, false);
    EXPECT_EQ(ini(notes(), "48,33", "Main"), QStringLiteral("<none>"));
    EXPECT_EQ(ini(notes(), "60,1", "Main"), QStringLiteral("B"));
    EXPECT_EQ(ini(notes(), "B", "Main"), QStringLiteral("60,1"));

    // A page note: its forward and reverse entries.
    current.clear();
    // An empty button name assigns the note to the current page itself, with PageName in the
    // note's section in place of a button entry.
    shortcuts.midiAssign(current, QString(), "1", "12", 0, true, false);
    EXPECT_EQ(ini(notes(), "12,1", "PageName"), QStringLiteral("Main"));
    EXPECT_EQ(ini(notes(), "12,1", "Channel"), QStringLiteral("1"));
    EXPECT_EQ(ini(notes(), "Main", "Main"), QStringLiteral("12,1"));

    // Without a working name nothing is removed; with the flag whole sections go.
    const QByteArray before = readFile(QStringLiteral("Sequences/Gig/MIDIShortcuts.ini"));
    screen.selectedButtonName.clear();
    shortcuts.deleteOldMidiAssignment("60", "1", true);
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Gig/MIDIShortcuts.ini")), before);
    screen.selectedButtonName = QStringLiteral("B");
    shortcuts.deleteOldMidiAssignment("60", "1", true);
    EXPECT_EQ(ini(notes(), "60,1", "Channel"), QStringLiteral("<none>"));
    EXPECT_EQ(ini(notes(), "B", "Main"), QStringLiteral("<none>"));
    EXPECT_EQ(ini(notes(), "12,1", "PageName"), QStringLiteral("Main"));
}

TEST_F(KeyboardShortcutsTest, DeletingAButtonsKeyDropsItsEntriesAndItsWholeReverseSection) {
    bindKey("K", "Main", "A", "0");
    bindKey("L", "Other", "A", "1");
    shortcuts.deleteKeyboardShortcut(QStringLiteral("A"));
    EXPECT_EQ(ini(keys(), "K", "Main"), QStringLiteral("<none>"));
    EXPECT_EQ(ini(keys(), "K", "TriggerA"), QStringLiteral("<none>"));
    EXPECT_EQ(ini(keys(), "A", "Other"), QStringLiteral("<none>")) << "the reverse section goes whole";
    EXPECT_EQ(ini(keys(), "L", "Other"), QStringLiteral("A")) << "the other page's key still presses it";
    // The lookup goes by the current page, so L has no button while Main is open and gives A once
    // Other is.
    EXPECT_EQ(shortcuts.returnIfShortcutIsAssigned(QStringLiteral("L")), QString());
    screen.openPage(2);
    EXPECT_EQ(shortcuts.returnIfShortcutIsAssigned(QStringLiteral("L")), QStringLiteral("A"));
}

// The labels follow from the note: faders are F::((n - 48) / 5 + 1) on channel 33, so 83 is F::8,
// and keys 0 to 15 are A::(n + 1) on channel 1 and 16 higher on channel 2, so 15 there is A::32.
TEST(WingLabels, TheWingPrints56LabelsAndPlainNotesShowThemselves) {
    struct Row {
        const char* note;
        const char* label;
    };
    const Row rows[] = {{"48,33", "F::1"},  {"83,33", "F::8"},     {"0,1", "A::1"},       {"15,1", "A::16"},
                        {"0,2", "A::17"},   {"15,2", "A::32"},     {"97,1", "P::Prev"},   {"98,1", "P::1"},
                        {"103,1", "P::6"},  {"104,1", "P::Next"},  {"105,1", "FV::Prev"}, {"106,1", "FV::1"},
                        {"111,1", "FV::6"}, {"112,1", "FV::Next"}, {"60,1", ""},          {"49,33", ""},
                        {"16,1", ""}};
    for (const Row& r : rows)
        EXPECT_EQ(wingLabel(QLatin1String(r.note)), QLatin1String(r.label)) << r.note;
    int labelled = 0;
    for (int channel : {1, 2, 33})
        for (int n = 0; n < 128; ++n)
            if (!wingLabel(QStringLiteral("%1,%2").arg(n).arg(channel)).isEmpty()) ++labelled;
    // 8 faders, 32 keys, and 8 each for the P and FV rows. Going through all 128 notes of the
    // three channels also shows that no other note has a label.
    EXPECT_EQ(labelled, 56);
    EXPECT_EQ(returnMidiWingString(QStringLiteral("0,1"), false), QStringLiteral("0,1"));
    EXPECT_EQ(returnMidiWingString(QStringLiteral("0,1"), true), QStringLiteral("A::1"));
    EXPECT_EQ(keyName(32), QStringLiteral("spaceBar"));
    EXPECT_EQ(keyName(97), QStringLiteral("a")) << "the numeric pad's 1, one section with A";
}

// The scheduler hears of a press last, after what the press did, also when
// the press was refused: on, off (after its video is stopped), and a locked
// button that stays on.
TEST_F(PressPathTest, TheScheduleRecordComesLastAlsoForARefusedPress) {
    QStringList order;
    // A local class cannot use the local variables of its function, so the fakes are given a
    // pointer to order. It has to be set before a press can reach them.
    struct Schedule : services::AbsentScheduler {
        QStringList* order;
        void recordEvent(const QString& f, const QString& action) override { *order << action + ": " + f; }
    } schedule;
    schedule.order = &order;
    struct Media : services::AbsentMediaPlayer {
        QStringList* order;
        void checkIfINeedToStopVideo(const QString& s) override {
            *order << QStringLiteral("video off: ") + s;
        }
    } media;
    media.order = &order;
    testsupport::ScopedService<services::Scheduler> s(schedule);
    testsupport::ScopedService<services::MediaPlayer> m(media);
    // Logs the message while it is on the screen. That puts it in the same list as the services'
    // calls, so its place before the schedule record can be checked.
    dialogs().whileShown = [&](const platform::Prompt& p) { order << QStringLiteral("message: ") + p.text; };

    press("A");
    press("A");
    press("B");
    // Raising the priority in the port is enough to lock B: the press looks at the playback, and
    // the lock zone is not needed.
    port.playbacks[playbackOf("B")].priority = 10;
    dialogs().answer(platform::vbOK);
    press("B");
    const QString a = QStringLiteral("Sequence Button: Gig\\Main\\A.ZSQ");
    const QString b = QStringLiteral("Sequence Button: Gig\\Main\\B.ZSQ");
    // Two presses of A and two of B, read in order: A on, A off with its video stopped before the
    // record, B on, then the refusal with its message before the record.
    EXPECT_EQ(order, (QStringList{a, QStringLiteral("video off: A"), a, b,
                                  QStringLiteral("message: Button is Locked Please Unlock to Release"), b}));
    EXPECT_EQ(tag("B"), QStringLiteral("on"));
}

} // namespace
