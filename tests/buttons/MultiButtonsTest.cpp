// Multi buttons pressed on a page made here, through the automation that
// installAllSeams() registers: members start in their own or a new playback
// with their group's level, missing and unsafe members are passed over,
// a release fades out even locked members, and a new multi button is
// collected from the running buttons.
#include "buttons/MultiButtons.h"
#include "buttons/AutomationService.h"
#include "buttons/ButtonFileOps.h"
#include "buttons/ButtonFiles.h"
#include "buttons/ButtonScreenModel.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/ButtonScreen.h"
#include "core/services/Scheduler.h"
#include "platform/DurableFile.h"
#include "shell/InstallSeams.h"

#include "FakePlaybacks.h"
#include "support/ScopedService.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace buttons;

// Leaves the record's other fields at their defaults. An empty page stands for the show folder
// itself.
ButtonListRecord member(const char* name, const char* page) {
    ButtonListRecord m;
    m.name = QLatin1String(name);
    m.page = QLatin1String(page);
    return m;
}

// Builds a show "Gig" with the pages Main and Other on disk and opens Main on a screen whose
// playbacks are the fake port, so a test presses buttons by name and then reads port and screen.
// The files have to be there before the page is loaded, because its buttons come from them.
class MultiButtonsTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        installAllSeams();
        ZLC1::showName = QStringLiteral("Gig");
        for (const char* f : {"Main/A", "Main/B", "Main/C", "Other/D", "Secret"})
            writeFile(QStringLiteral("Sequences/Gig/%1.ZSQ").arg(QLatin1String(f)), "zsq");
        writeFile(QStringLiteral("Sequences/Outside.ZSQ"), "zsq");
        // Three members can be played: A, D and Secret. Gone has no file, and two others climb out
        // of the show folder, one through its name and one through its page. The one on page ".."
        // names Sequences/Outside.ZSQ, which exists, so a missing file cannot be the reason it
        // stays silent.
        writeButtonList(file(QStringLiteral("Sequences/Gig/Main/Look.MUL")),
                        {member("A", "Main"), member("Gone", "Main"), member("D", "Other"),
                         member("../../Outside", ""), member("Outside", ".."), member("Secret", "")});
        screen.loadPageButtons();
        screen.openPage(1);
        ASSERT_EQ(screen.currentPage, QStringLiteral("Main"));
        AutomationService::service().useScreen(&screen);
    }
    void TearDown() override {
        // The service is shared by all tests and holds a pointer to this fixture's screen, so it
        // has to let go before the screen is destroyed.
        AutomationService::service().useScreen(nullptr);
        ProgramFolderTest::TearDown();
    }
    // With shift 0 the buttons that run give way to the new one; with shift 1 the press is stacked
    // on them. The button is looked up by name at each press, so a test does not depend on its
    // index after the page is read again.
    void press(const char* name, int shift = 0) {
        screen.pressSequenceButton(screen.returnButtonIndex(QLatin1String(name)), 1, shift, 562, 600);
    }
    // The tag is where the screen keeps a multi's state, "multi on" or "multi off". The name has
    // to be a button of the open page.
    QString tag(const char* name) const {
        return screen.buttons[size_t(screen.returnButtonIndex(QLatin1String(name)))].tag;
    }
    // Declared before the screen, which is built with a reference to it: members are constructed
    // in this order and destroyed in reverse.
    buttonstest::FakePlaybacks port;
    ButtonScreenModel screen{port};
};

TEST_F(MultiButtonsTest, APressStartsTheSafeMembersThatExistAndASecondReleasesThem) {
    press("Look");
    EXPECT_EQ(tag("Look"), QStringLiteral("multi on"));
    EXPECT_GT(port.holding(QStringLiteral("A")), 0);
    EXPECT_GT(port.holding(QStringLiteral("D")), 0);      // on its own page
    EXPECT_GT(port.holding(QStringLiteral("Secret")), 0); // hidden member: the show folder
    EXPECT_EQ(port.holding(QStringLiteral("Outside")), 0);
    // A, D and Secret make three. A refused or missing member does not even leave an empty
    // playback behind.
    EXPECT_EQ(port.playbacks.size(), 3u); // the missing member loads nothing
    EXPECT_TRUE(screen.shortcutCollection.contains(QStringLiteral("A")));
    EXPECT_TRUE(screen.runningMultiButtons.contains(QStringLiteral("Look")));

    const int a = port.holding(QStringLiteral("A"));
    // Priority 10 is the lock that makes a playback stay when other buttons give way; the multi's
    // own button overrides it.
    port.playbacks[a].priority = 10; // locked: the multi still lets it go
    press("Look");
    EXPECT_EQ(tag("Look"), QStringLiteral("multi off"));
    // The fake keeps faded playbacks in its map, so the loop still meets all three members.
    for (auto& [n, pb] : port.playbacks) {
        EXPECT_TRUE(pb.fadingOut) << n;
        EXPECT_TRUE(pb.hidden) << n;
    }
    EXPECT_TRUE(screen.shortcutCollection.isEmpty());
}

// A sequence button of group 2 lets go of the multis of its own group only,
// as other buttons give way: a locked member keeps running, none is hidden.
TEST_F(MultiButtonsTest, AButtonReleasesTheMultisOfItsOwnGroupKeepingLockedMembers) {
    const QString settings = file(QStringLiteral("Sequences/Gig/Main/pageSetting.ini"));
    // Look and C share group 2; Free, made below, gets no group.
    for (const char* b : {"Look", "C"})
        miscGlobalFunctions::writeIniValue(settings, QLatin1String(b), QStringLiteral("group"),
                                           QStringLiteral("2"));
    writeFile(QStringLiteral("Sequences/Gig/Other/E.ZSQ"), "zsq");
    writeButtonList(file(QStringLiteral("Sequences/Gig/Main/Free.MUL")), {member("E", "Other")});
    // Free.MUL and its member were written after the page was opened, so without this there would
    // be no button to press.
    screen.refreshCurrentPage();
    press("Look");
    press("Free", 1); // stacked: both multis run
    ASSERT_EQ(tag("Look"), QStringLiteral("multi on"));
    ASSERT_EQ(tag("Free"), QStringLiteral("multi on"));
    const int a = port.holding(QStringLiteral("A")), d = port.holding(QStringLiteral("D"));
    const int e = port.holding(QStringLiteral("E"));
    // A is locked with 10. D gets 7, which is above the usual 5 but no lock, to show that its
    // release also puts the priority back to 5.
    port.playbacks[a].priority = 10;
    port.playbacks[d].priority = 7;

    // Pressed without shift, so the buttons of its own group give way. Look is released as a multi
    // although its locked member A plays on.
    press("C");
    EXPECT_EQ(tag("Look"), QStringLiteral("multi off"));
    EXPECT_FALSE(screen.runningMultiButtons.contains(QStringLiteral("Look")));
    EXPECT_FALSE(port.playbacks[a].fadingOut) << "a locked member keeps running";
    // The collection of running sequences follows what each member does: A plays on and stays in
    // it, D fades out and leaves it.
    EXPECT_TRUE(screen.shortcutCollection.contains(QStringLiteral("A")));
    EXPECT_TRUE(port.playbacks[d].fadingOut);
    EXPECT_EQ(port.playbacks[d].priority, 5);
    // Giving way to another button fades a member without hiding its playback; a release by the
    // multi's own button does both.
    EXPECT_FALSE(port.playbacks[d].hidden);
    EXPECT_FALSE(screen.shortcutCollection.contains(QStringLiteral("D")));
    EXPECT_EQ(tag("Free"), QStringLiteral("multi on")) << "a multi of no group is another group";
    EXPECT_FALSE(port.playbacks[e].fadingOut);
}

TEST_F(MultiButtonsTest, AMemberAlreadyLoadedIsReloadedInItsOwnPlaybackAtItsGroupsLevel) {
    const QString settings = file(QStringLiteral("Sequences/Gig/Main/pageSetting.ini"));
    miscGlobalFunctions::writeIniValue(settings, QStringLiteral("A"), QStringLiteral("group"),
                                       QStringLiteral("2"));
    miscGlobalFunctions::writeIniValue(settings, QStringLiteral("2"), QStringLiteral("SubMaster"),
                                       QStringLiteral("40"));
    screen.openPage(1); // the page's group faders come from its settings as it opens
    // A starts out in playback 4 at level 100. A search for a free playback would give 1, so
    // finding it in 4 afterwards shows that its own playback was used again. Two loads show that
    // it was really reloaded, and level 40 is that of group 2.
    port.loadInto(4, file(QStringLiteral("Sequences/Gig/Main/A.ZSQ")), 100);
    press("Look");
    EXPECT_EQ(port.holding(QStringLiteral("A")), 4);
    EXPECT_EQ(port.playbacks[4].loads, 2);
    EXPECT_EQ(port.playbacks[4].dimmer, 40);
    EXPECT_EQ(port.playbacks[port.holding(QStringLiteral("D"))].dimmer, 100); // no group
}

TEST_F(MultiButtonsTest, TheRunningButtonsBecomeAMultiOfThreeRecordsThatReadsBack) {
    MultiButtons& multi = AutomationService::service().multi();
    // The answer has to be queued before the call that raises the message. Nothing runs yet, so
    // there is nothing to collect and no file may appear.
    dialogs().answer(platform::vbOK);
    EXPECT_FALSE(multi.saveRunningButtonsAsMulti(screen, QStringLiteral("Empty")));
    EXPECT_TRUE(dialogs().texts().back().startsWith(QStringLiteral("Try Again.")));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Sequences/Gig/Main/Empty.MUL"))));

    press("A");
    // Stacked with shift, as a plain press would make A give way and leave fewer than three
    // running.
    press("B", 1);
    press("C", 1);
    dialogs().answer(platform::vbOK);
    // This name would put the file into the show folder, outside the page, so it is refused
    // although three buttons run.
    EXPECT_FALSE(multi.saveRunningButtonsAsMulti(screen, QStringLiteral("../Escape")));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Sequences/Gig/Escape.MUL"))));

    ASSERT_TRUE(multi.saveRunningButtonsAsMulti(screen, QStringLiteral("Trio")));
    const QString path = file(QStringLiteral("Sequences/Gig/Main/Trio.MUL"));
    // Three records of 768 bytes each.
    EXPECT_EQ(QFileInfo(path).size(), 2304);
    const std::vector<ButtonListRecord> back = readButtonList(path);
    ASSERT_EQ(back.size(), 3u);
    QStringList names;
    for (const ButtonListRecord& m : back) {
        // The names come back without folder or extension; the page is stored beside them.
        names << m.name;
        EXPECT_EQ(m.page, QStringLiteral("Main"));
        EXPECT_EQ(m.type, 0);
    }
    EXPECT_EQ(names, (QStringList{"A", "B", "C"}));
    EXPECT_GT(screen.returnButtonIndex(QStringLiteral("Trio")), 0); // the page shows it

    // Saves the members still collected by the call before, hence three records again. Both places
    // checked below lie within the first 768 bytes, so they belong to the first member.
    ASSERT_TRUE(multi.saveMultiButton(screen, QStringLiteral("Hidden"), true));
    const QByteArray bytes = readFile(QStringLiteral("Sequences/Gig/Main/Hidden.MUL"));
    ASSERT_EQ(bytes.size(), 2304);
    EXPECT_EQ(bytes.mid(552, 128), QByteArray(128, ' '));
    EXPECT_EQ(bytes.mid(712, 4), QByteArray::fromHex("63000000"));
}

// A new multi, a new auto-pilot and a button copied to another page each
// wait for their place, which the page's next click gives them; so two new
// buttons never share the new-button spot. Saving an auto-pilot's changes
// leaves the button where it is.
TEST_F(MultiButtonsTest, NewMultiAutoPilotAndCopiedButtonsWaitForTheirPlace) {
    AutomationService& a = AutomationService::service();
    int prompts = 0;
    screen.placementPrompt = [&] { ++prompts; };
    // New buttons are first put here, 1200 in from the bottom and from the right edge of the
    // window.
    const double spotTop = screen.windowHeight - 1200, spotLeft = screen.windowWidth - 1200;
    // Each case makes one new button in its own way and reports success; page is the page that has
    // to be open afterwards. The third answers No to the question about the old button, so Look is
    // copied and Other opens.
    const struct {
        const char* name;
        const char* page;
        std::function<bool()> make;
    } cases[] = {
        {"Trio", "Main",
         [&] {
             press("A");
             press("B", 1);
             return a.multi().saveRunningButtonsAsMulti(screen, QStringLiteral("Trio"));
         }},
        {"Tour", "Main",
         [&] {
             a.autoPilot().members = {member("C", "Main")};
             return a.autoPilot().save(screen, QStringLiteral("Tour"));
         }},
        {"Look", "Other",
         [&] {
             dialogs().answer(platform::vbNo); // keep the one on Main
             return !moveOrCopyButton(screen, QStringLiteral("Main"), QStringLiteral("Look"),
                                      QStringLiteral("Other"))
                         .isEmpty();
         }},
    };
    std::vector<std::pair<double, double>> places;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The prompts are counted per case: one new button raises exactly one.
        const int before = prompts;
        ASSERT_TRUE(c.make());
        EXPECT_EQ(prompts, before + 1) << "the prompt shows";
        EXPECT_TRUE(screen.flashButton);
        EXPECT_EQ(screen.currentPage, QLatin1String(c.page));
        const QString name = QLatin1String(c.name);
        double top = 0, left = 0;
        // The position is read back from the page's stored settings, so this also shows that the
        // waiting place was saved.
        ASSERT_TRUE(readButtonPosition(screen.currentPage, name, top, left));
        EXPECT_EQ(std::make_pair(top, left), std::make_pair(spotTop, spotLeft)) << "waiting on the spot";

        // After the click the button is off the spot, and the spot is free for the next new
        // button.
        screen.placeButtonOnPage(); // the operator's click on the page
        EXPECT_FALSE(screen.flashButton);
        ASSERT_TRUE(readButtonPosition(screen.currentPage, name, top, left));
        EXPECT_NE(std::make_pair(top, left), std::make_pair(spotTop, spotLeft)) << "placed";
        // Compared with the places of all earlier cases, so no two of the new buttons end up on
        // top of each other.
        for (const auto& p : places)
            EXPECT_NE(p, std::make_pair(top, left));
        places.emplace_back(top, left);
        // Back to Main, since copying Look left Other open and the save after the loop is meant
        // for Main.
        screen.openPage(1);
    }

    // "Save Changes" of the auto-pilot that is placed already.
    const int before = prompts;
    a.autoPilot().members = {member("A", "Main")};
    // The last argument marks a change to an existing button: no prompt is raised and nothing
    // waits for a click.
    ASSERT_TRUE(a.autoPilot().save(screen, QStringLiteral("Tour"), true));
    EXPECT_EQ(prompts, before);
    EXPECT_FALSE(screen.flashButton);
}

TEST_F(MultiButtonsTest, AMultiOrAutoPilotSavedOnAFullDiskSaysSoAndKeepsTheOldFile) {
    AutomationService& a = AutomationService::service();
    // The members are set directly, so that both saves have something to write and can fail on the
    // disk alone.
    a.multi().multiCollection = {member("A", "Main"), member("B", "Main")};
    a.autoPilot().members = {member("C", "Main")};
    // The content need not be a readable auto-pilot, as it is compared byte for byte. Look.MUL is
    // there already from SetUp().
    writeFile(QStringLiteral("Sequences/Gig/Main/Tour.ZTO"), "the old auto-pilot");
    const struct {
        const char* file;
        std::function<bool()> save;
    } cases[] = {
        {"Look.MUL", [&] { return a.multi().saveMultiButton(screen, QStringLiteral("Look"), false); }},
        {"Tour.ZTO", [&] { return a.autoPilot().save(screen, QStringLiteral("Tour")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString relative = QStringLiteral("Sequences/Gig/Main/") + QLatin1String(c.file);
        const QByteArray old = readFile(relative);
        {
            // While this object lives, writes fail with ENOSPC. The braces end it before the file
            // is read back, and the old content was read before it began.
            platform::WriteFault disk(platform::WriteFault::Write, ENOSPC);
            dialogs().answer(platform::vbOK);
            EXPECT_FALSE(c.save());
        }
        EXPECT_EQ(dialogs().texts().back(), QStringLiteral("61")) << "the error's number alone";
        // The old file must come through whole, not emptied or cut short by the attempt that
        // failed.
        EXPECT_EQ(readFile(relative), old);
    }
}

// Notes what the buttons ask of the scheduler, in the order of the calls, and leaves the rest of
// the interface to AbsentScheduler. File and action are joined with a bar so that one string
// comparison covers both.
struct ScheduleCalls : services::AbsentScheduler {
    QStringList started, stopped, recorded;
    void startSchedule(const QString& f) override { started << f; }
    void stopScheduleFile(const QString& f) override { stopped << f; }
    void recordEvent(const QString& f, const QString& action) override {
        recorded << f + QLatin1Char('|') + action;
    }
};

TEST_F(MultiButtonsTest, SchedulesStartMultisInsideTheShowAndTimelineButtonsStartTheirSchedule) {
    ScheduleCalls calls;
    // Declared after calls, so it is destroyed first, while the object it refers to still exists.
    testsupport::ScopedService<services::Scheduler> scheduler(calls);
    press("Look");
    // The event is recorded with a path below Sequences and backslashes. The exact list also shows
    // that one press of a multi makes one entry, not one for each member.
    EXPECT_EQ(calls.recorded, QStringList{QStringLiteral("Gig\\Main\\Look.MUL|Multi Button")});
    press("Look");
    // Emptied so that whatever is found next was loaded by the schedule's start and is not left
    // over from the button.
    port.playbacks.clear();

    AutomationService::service().startMultiButton(file(QStringLiteral("Sequences/Gig/Main/Look.MUL")));
    EXPECT_GT(port.holding(QStringLiteral("A")), 0);
    EXPECT_TRUE(screen.runningMultiButtons.contains(QStringLiteral("Look")));
    port.playbacks.clear();
    // The path used to start it begins with the show's folder but leads out of it through "..".
    // Its member A exists on Main, so an empty map means that the multi itself was refused.
    writeButtonList(file(QStringLiteral("Sequences/Stray.MUL")), {member("A", "Main")});
    AutomationService::service().startMultiButton(file(QStringLiteral("Sequences/Gig/../Stray.MUL")));
    EXPECT_TRUE(port.playbacks.empty());

    writeFile(QStringLiteral("Sequences/Gig/Main/Night.ZSC"), "zsc");
    // The schedule's file is new, so the page has to be read again before it has a button.
    screen.refreshCurrentPage();
    press("Night");
    press("Night"); // off: nothing more starts, its schedule stops
    // Both lists hold a single entry, so the first press did nothing but start and the second
    // nothing but stop. The scheduler is given the full path here, unlike the recorded event
    // above.
    EXPECT_EQ(calls.started, QStringList{file(QStringLiteral("Sequences/Gig/Main/Night.ZSC"))});
    EXPECT_EQ(calls.stopped, QStringList{file(QStringLiteral("Sequences/Gig/Main/Night.ZSC"))});
}

// The group faders, moved from the group submaster page, set their running
// buttons (dimmer, or fade time in "Speed" mode) and are kept with the page;
// multi members then load at their group's level, and a new button awaiting
// its place joins the group whose fader is let go.
TEST_F(MultiButtonsTest, GroupFadersSetTheirRunningButtonsAndTheLevelMembersLoadAt) {
    const QString settings = file(QStringLiteral("Sequences/Gig/Main/pageSetting.ini"));
    const auto ini = [&](const char* section, const char* key) {
        return miscGlobalFunctions::readIniValue(settings, QLatin1String(section), QLatin1String(key),
                                                 QStringLiteral("<none>"));
    };
    miscGlobalFunctions::writeIniValue(settings, QStringLiteral("A"), QStringLiteral("group"),
                                       QStringLiteral("2"));
    miscGlobalFunctions::writeIniValue(settings, QStringLiteral("C"), QStringLiteral("group"),
                                       QStringLiteral("3"));
    miscGlobalFunctions::writeIniValue(settings, QStringLiteral("3"), QStringLiteral("Mode"),
                                       QStringLiteral("Speed"));
    // Groups and modes were written behind the screen's back, so the page is opened again to take
    // them up.
    screen.openPage(1);
    press("A");
    press("C", 1);
    const int a = port.holding(QStringLiteral("A")), c = port.holding(QStringLiteral("C"));
    ASSERT_GT(a, 0);
    ASSERT_GT(c, 0);
    // C's level as loaded, kept so that both fader moves can be shown to leave it alone.
    const int cDimmer = port.playbacks[c].dimmer;

    // A is in group 2 and C in group 3, so this move reaches A alone.
    screen.adjustCurrentPageGroup(2, 30);
    EXPECT_EQ(port.playbacks[a].dimmer, 30);
    EXPECT_EQ(port.playbacks[c].dimmer, cDimmer) << "another group's button keeps its level";
    EXPECT_EQ(ini("2", "SubMaster"), QStringLiteral("30"));
    screen.adjustCurrentPageGroup(3, 50);
    // In this mode 50 on the fader becomes a fade time of 1250, and the value is kept under
    // SubSpeed instead of SubMaster, which stays unwritten.
    EXPECT_EQ(port.playbacks[c].fadeTime, 1250) << "a Speed group sets the fade time";
    EXPECT_EQ(port.playbacks[c].dimmer, cDimmer);
    EXPECT_EQ(ini("3", "SubSpeed"), QStringLiteral("50"));
    EXPECT_EQ(ini("3", "SubMaster"), QStringLiteral("<none>"));

    press("A"); // off
    // The fake's faded entries go, so that Look loads A anew and the level of 30 must come from
    // the load, not from the earlier move.
    port.playbacks.clear();
    press("Look");
    EXPECT_EQ(port.playbacks[port.holding(QStringLiteral("A"))].dimmer, 30) << "A's group's level";
    EXPECT_EQ(port.playbacks[port.holding(QStringLiteral("D"))].dimmer, 100)
        << "no group: the template's 100";

    // The levels are the page's: opened again, its faders stand where they were left.
    screen.groupLevels.fill(100);
    // The levels in memory were just set to 100, so the 30 and 50 found next can come from nowhere
    // but the page's settings. Group 0 stands for no group and stays at 100.
    screen.openPage(1);
    EXPECT_EQ(screen.groupLevel(2), 30);
    EXPECT_EQ(screen.groupLevel(3), 50);
    EXPECT_EQ(screen.groupLevel(0), 100);

    screen.placeButtonInGroup(4); // no button awaits its place
    EXPECT_EQ(returnButtonGroupByName(QStringLiteral("Main"), QStringLiteral("B")), 0);
    // Puts B among the buttons that wait for a place. The same call that did nothing a moment ago
    // now gives it group 4.
    screen.saveNewButtonPosition(QStringLiteral("B"), false);
    screen.placeButtonInGroup(4);
    EXPECT_EQ(returnButtonGroupByName(QStringLiteral("Main"), QStringLiteral("B")), 4);
}

// The running buttons become the members in the order they started.
TEST_F(MultiButtonsTest, CollectedMembersKeepTheOrderTheirButtonsStarted) {
    MultiButtons& multi = AutomationService::service().multi();
    // C starts first, so the order differs from that of the alphabet, in which the three would
    // come out as A, B, C.
    press("C");
    press("A", 1);
    press("B", 1);
    multi.collectRunningButtons(screen);
    QStringList names;
    for (const ButtonListRecord& m : multi.multiCollection)
        names << m.name;
    EXPECT_EQ(names, (QStringList{"C", "A", "B"}));
}

// Without a name the operator names the multi in a save dialog; a cancel
// saves nothing and says nothing. A refused file is still recorded.
TEST_F(MultiButtonsTest, AMultiWithoutANameIsNamedInTheSaveDialogAndAFailedLoadIsRecorded) {
    MultiButtons& multi = AutomationService::service().multi();
    press("A");
    press("B", 1);
    // An empty answer is how the script cancels the save dialog.
    dialogs().answer(QString());
    EXPECT_FALSE(multi.saveRunningButtonsAsMulti(screen, QString()));
    ASSERT_FALSE(dialogs().prompts().empty());
    EXPECT_EQ(dialogs().prompts().back().kind, platform::Prompt::Save);
    EXPECT_EQ(dialogs().prompts().back().text, QStringLiteral("Save Multi Button"));
    // An empty name taken at face value would give a file called just ".MUL".
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Sequences/Gig/Main/.MUL"))));

    // The dialog answers with a full path, and the button takes its name, Pair, from the file.
    dialogs().answer(file(QStringLiteral("Sequences/Gig/Main/Pair.MUL")));
    ASSERT_TRUE(multi.saveRunningButtonsAsMulti(screen, QString()));
    EXPECT_EQ(readButtonList(file(QStringLiteral("Sequences/Gig/Main/Pair.MUL"))).size(), 2u);
    EXPECT_GT(screen.returnButtonIndex(QStringLiteral("Pair")), 0);

    ScheduleCalls calls;
    testsupport::ScopedService<services::Scheduler> scheduler(calls);
    // The refused file may raise prompts that have no answer queued, which would otherwise fail
    // the test.
    allowUnexpectedPrompts = true;
    AutomationService::service().executeMulti(QStringLiteral("Main"), QStringLiteral("../Look"), true);
    // The record keeps the name as it was passed in, dots included, so the log shows what was
    // asked for even though nothing was loaded.
    EXPECT_EQ(calls.recorded, QStringList{QStringLiteral("Gig\\Main\\../Look.MUL|Multi Button")});
}

} // namespace
