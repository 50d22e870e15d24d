// The frame's routed commands and queries: which slots of the registry take a
// call, what a missing number answers, the numbers that are made on demand,
// the fall-back level and the blind store.
#include "core/ZLC1.h"
#include "platform/Error.h"
#include "platform/ProgramFolder.h"
#include "platform/Timer.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/MastersSeams.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"
#include "support/FrameCalls.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// The tests build a small playback registry on the singleton frame, send calls through
// frame::routes(), and read the playback slots back to see which ones were changed or answered.
// Routed calls address playbacks by number, while the checks look at slot indexes, and the two
// differ on purpose. The fixture empties the registry before and after each test and switches the
// frame's timer off, so a playback changes only through the calls a test makes. Most tests start
// from makeRegistry(), whose duplicate number, hidden slot and priority 10 slot separate the
// routing variants from one another.
class RoutingTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        frame().reDimAllPlaybackControls();
        playbacktest::makeShow(512, 16);
        frame().HiResTimer1.setEnabled(false);
        // The frame outlives a single test, so a preset left by an earlier one would still be
        // here; the live playback test relies on finding it empty.
        frame().currentPreset.clear();
    }
    void TearDown() override {
        // Playbacks belong to the shared frame and not to the fixture, so they are dropped here,
        // before the base class does its own cleanup.
        frame().reDimAllPlaybackControls();
        platform::ManualTime::enable(true);
        ProgramFolderTest::TearDown();
    }
    static frmPlayBackManager& frame() { return frmPlayBackManager::instance(); }
    static frame::PlaybackRoutes& routes() { return frame::routes(); }
    // Dereferences without a check, so the index must name an existing slot. Tests that expect a
    // new slot therefore assert DocumentCount first.
    frmPlayBackControl& slot(int i) { return *frame().slot(i); }

    // Slots 1..4 carry numbers 1, 3 (hidden), 1 again and 7 (priority 10).
    void makeRegistry() {
        // Slot 3 is made as playback 9 and renumbered to 1 just below, which gives the registry
        // its two slots with the same number. Slot 2, playback 3, is left out of the visible ones.
        for (int n : {1, 3, 9, 7})
            frame().clkAddPlaybackControl(n, false, false, false);
        slot(3).setMyPlayBackNumber(1);
        for (int i : {1, 3, 4})
            slot(i).setVisible(true);
        slot(4).setPriority(10);
        for (int i = 1; i <= 4; ++i) {
            // Declared inside the loop so that each slot starts from 3, whatever the call does to
            // its argument.
            int steps = 3;
            slot(i).setMaxSequenceSteps(steps);
            slot(i).maxSteps = 3;
            slot(i).currentStep = 1;
        }
    }
    // Returns slot indexes, not playback numbers: {2} means playback 3 and {4} means playback 7.
    // Empty slots are skipped before the predicate sees them.
    std::set<int> slotsWhere(const std::function<bool(frmPlayBackControl&)>& seen) {
        std::set<int> s;
        for (int i = 1; i <= frame().DocumentCount; ++i)
            if (frame().slot(i) && seen(slot(i))) s.insert(i);
        return s;
    }
    // Holds replaceable callbacks for what the panels answer. As a fixture member it is built
    // before SetUp and destroyed after TearDown, so it is in place during both registry resets.
    testsupport::PanelCalls panel_;
    // The frame as it answers for itself.
    testsupport::FrameCalls frameCalls_{testsupport::frameWindowOnly()};
};

// One routed call and the slots it must mark. The predicate is run on every slot after the call,
// so a slot reached by mistake fails the case just as a missed one does.
struct Case {
    std::string what;
    std::function<void()> call;
    std::function<bool(frmPlayBackControl&)> took;
    std::set<int> expected;
};

TEST_F(RoutingTest, EachVariantReachesItsSlots) {
    // makeRegistry() leaves every slot on step 1, so a 4 here, or the 0 that the clear cases look
    // for, can only come from the routed call.
    auto step4 = [](frmPlayBackControl& p) { return p.currentStep == 4; };
    // A freshly made slot is not running, so a pause call that toggles it shows up as running.
    auto running = [](frmPlayBackControl& p) { return p.timerRunning; };
    auto overridden = [](frmPlayBackControl& p) { return p.overRideCrossFadeTimes; };
    auto cleared = [](frmPlayBackControl& p) { return p.currentStep == 0; };
    auto slider2000 = [](frmPlayBackControl& p) { return playback::opsOf(p).fadeTimeSlider == 2000; };
    auto r = [] { return &frame::routes(); };
    const std::vector<Case> cases = {
        {"plain takes the lower of two slots numbered 1", [&] { r()->setCurrentStep(1, 4); }, step4, {1}},
        {"plain reaches a hidden playback", [&] { r()->setCurrentStep(3, 4); }, step4, {2}},
        {"plain on a missing number does nothing", [&] { r()->setCurrentStep(5, 4); }, step4, {}},
        {"a number is never a slot index", [&] { r()->setCurrentStep(4, 4); }, step4, {}},
        {"every match reaches both slots numbered 1",
         [&] { r()->setoverRideCrossFadeTimes(1, true); },
         overridden,
         {1, 3}},
        {"every match on a missing number does nothing",
         [&] { r()->setoverRideCrossFadeTimes(2, true); },
         overridden,
         {}},
        {"pause of one playback", [&] { r()->setPause(7, false); }, running, {4}},
        {"pause of all toggles every slot", [&] { r()->setPause(0, true); }, running, {1, 2, 3, 4}},
        {"timer status of all does the same", [&] { r()->setTimerStatus(0, true); }, running, {1, 2, 3, 4}},
        {"clear passes over priority 10", [&] { r()->stopLoadedSequence(7); }, cleared, {}},
        {"clear takes the first slot below priority 10", [&] { r()->stopLoadedSequence(1); }, cleared, {1}},
        {"fade time slider of one playback", [&] { r()->setFadeTimeSliderValue(3, 2000); }, slider2000, {2}},
        {"fade time slider of number 0 reaches every slot",
         [&] { r()->setFadeTimeSliderValue(0, 2000); },
         slider2000,
         {1, 2, 3, 4}},
        {"crossfade time reaches every match",
         [&] { r()->setCurrentCrossfadeTime(1, 2.5f); },
         overridden,
         {1, 3}},
    };
    // The registry is rebuilt for each case because the calls leave marks behind: after the first
    // case slot 1 would still stand on step 4 and be counted again in the next ones.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame().reDimAllPlaybackControls();
        makeRegistry();
        c.call();
        EXPECT_EQ(slotsWhere(c.took), c.expected);
        EXPECT_EQ(frame().DocumentCount, 4); // none of these makes a playback
    }
}

TEST_F(RoutingTest, BlackoutTakesTheFirstMatchOrEveryVisiblePlayback) {
    makeRegistry();
    // The status reads false while a playback is blacked out, hence the negation. Visibility is
    // part of the predicate, so hidden slot 2 cannot appear in these sets.
    auto blackedOut = [](frmPlayBackControl& p) { return p.Visible() && !p.returnMyBlackOutStatus(); };
    // Lifts any blackout first, so that the later sets show only what the following calls did.
    routes().blackOutPlaybacks(0, false, true, false, false);
    ASSERT_TRUE(slotsWhere(blackedOut).empty());
    routes().blackOutPlaybacks(1, true, false, false, false);
    EXPECT_EQ(slotsWhere(blackedOut), (std::set<int>{1})); // the first match only
    routes().blackOutPlaybacks(0, true, true, false, false);
    EXPECT_EQ(slotsWhere(blackedOut), (std::set<int>{1, 3, 4}));
    // The console's blackout goes through the same route.
    frmPlayBackManager::service().blackOutPlaybacks(false);
    EXPECT_TRUE(slotsWhere(blackedOut).empty());
}

TEST_F(RoutingTest, EventsGoToTheFirstMatchAndMissingNumbersHaveNoCollection) {
    makeRegistry();
    playback::clsEvent ev;
    ev.eventType = QStringLiteral("color");
    ev.setEventFixtureNumbers(QStringLiteral("1,2,"));
    ev.eventStepNumber = 1;
    routes().sendEventToPlayback(1, ev);
    // Asserted rather than expected, because the next line dereferences the pointer.
    ASSERT_NE(routes().getMyEventCollection(1), nullptr);
    EXPECT_EQ(routes().getMyEventCollection(1)->size(), 1u);
    // Also shows that a collection does not exist until the first event reaches its playback.
    EXPECT_EQ(playback::opsOf(slot(3)).returnCollection(), nullptr); // the second slot numbered 1
    EXPECT_EQ(routes().getMyEventCollection(5), nullptr);
    routes().sendEventToPlayback(5, ev); // nothing there: silent
    routes().movePanAndTilt(10, 0);      // no such channel: silent
}

// The count is traced through: two recordings leave 2 entries, addUndo answers 3, undo answers 2.
// After clearUndo a further undo answers 0 and does not go below it.
TEST_F(RoutingTest, RecordingAddsAnUndoEntryAndUndoCountsDown) {
    makeRegistry();
    EXPECT_EQ(routes().undo(5), 0); // no such playback
    routes().pressRecord(3, false);
    routes().pressRecord(3, true);
    EXPECT_EQ(routes().addUndo(3), 3);
    EXPECT_EQ(routes().undo(3), 2);
    routes().clearUndo(3);
    EXPECT_EQ(routes().undo(3), 0);
}

TEST_F(RoutingTest, BroadcastFadeTimeTimesEveryPlaybackFromTheSlider) {
    makeRegistry();
    // Number 0 addresses every slot, and besides storing the slider value it turns the use of
    // sequence fade times off.
    routes().setFadeTimeSliderValue(0, 2500);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(playback::opsOf(slot(i)).fadeTimeSlider, 2500);
        EXPECT_FALSE(slot(i).getUseSequenceFadetime());
    }
    // A numbered call leaves the use of sequence times alone.
    slot(1).useSequenceFadeTime = true;
    // The flag was put back to true just before, since the broadcast had left it false and the
    // check could not have told the two kinds of call apart.
    routes().setFadeTimeSliderValue(1, 1500);
    EXPECT_TRUE(slot(1).getUseSequenceFadetime());
}

TEST_F(RoutingTest, QueriesAnswerTheFirstOrTheLastMatchAndEmptyValuesForMissingNumbers) {
    makeRegistry();
    // The two slots numbered 1 get different steps so that an answer tells which slot gave it. For
    // the next step, slot 1 holds 3 and slot 3 holds 1, and the answer 1 proves that the last
    // match wins, not the larger value.
    slot(1).currentStep = 2;
    slot(3).currentStep = 3;
    slot(3).nextStep = 1;
    slot(1).nextStep = 3;
    EXPECT_EQ(routes().returnCurrentStep(1), 2); // plain
    EXPECT_EQ(routes().thecurrentStep(1), 3);    // every match: the last
    EXPECT_EQ(routes().theNextStep(1), 1);
    EXPECT_EQ(routes().returnCurrentStep(5), 0);
    EXPECT_FALSE(routes().getChaserFlag(5));
    EXPECT_EQ(routes().getSceneName(5, 1), QString());
    EXPECT_EQ(routes().getDimmerValue(5), 0);
    EXPECT_EQ(routes().getSliderValue(5), 0.0f);
    EXPECT_EQ(routes().returnChaseType(5), 0);
    // A missing playback must leave the caller's variable alone, so it starts from a value the
    // call would not write by chance.
    int out = 42;
    EXPECT_EQ(routes().getCurrentSequence(5, out), QString());
    EXPECT_EQ(out, 42);
    EXPECT_EQ(routes().getPlaybackAlias(5), QString());
    // An existing playback that is not altered answers "No", unlike the empty string for a missing
    // number. Once altered, it answers its live name.
    EXPECT_EQ(routes().getPlaybackAlias(3), QStringLiteral("No"));
    slot(2).alteredPlayback = true;
    slot(2).livePlaybackName = QStringLiteral("Chase");
    EXPECT_EQ(routes().getPlaybackAlias(3), QStringLiteral("Chase"));
    EXPECT_TRUE(routes().isAlteredPlayback());
    // An unknown caption answers 1, not 0, so the result alone does not prove that a caption was
    // found.
    EXPECT_EQ(routes().returnDocNumberWithCaption(QStringLiteral("no such caption")), 1);
    // Step counts: the caller's variable comes back raised by 5.
    int steps = 6;
    routes().setMaxStepsValue(7, steps);
    EXPECT_EQ(steps, 11);
}

// Renumbering slot 2 from 3 to 0 gives two answers: number 0 reports 5 although the slot's own
// priority is 8, and number 3, which nobody holds any more, reports 0.
TEST_F(RoutingTest, PlaybackNumberedZeroReportsDefaultPriority) {
    makeRegistry();
    slot(2).setMyPlayBackNumber(0);
    slot(2).setPriority(8);
    EXPECT_EQ(frame().reportPlayBackPriority(0), 5);
    EXPECT_EQ(frame().reportPlayBackPriority(3), 0);
}

// Two ways of creating on demand are compared. Stepping makes a hidden playback and leaves the
// current one alone, while recording makes a visible one and turns it into the current playback.
TEST_F(RoutingTest, CreateWhenMissingMakesTheNumberThenRuns) {
    makeRegistry();
    ZLC1::currentPlayback = 1;
    routes().StepFoward(5);
    ASSERT_EQ(frame().DocumentCount, 5);
    EXPECT_EQ(slot(5).myPlaybackNumber, 5);
    EXPECT_FALSE(slot(5).Visible());
    EXPECT_EQ(ZLC1::currentPlayback, 1);

    routes().pressRecord(6, false);
    ASSERT_EQ(frame().DocumentCount, 6);
    EXPECT_EQ(slot(6).myPlaybackNumber, 6);
    EXPECT_TRUE(slot(6).Visible());
    EXPECT_EQ(ZLC1::currentPlayback, 6);
    EXPECT_EQ(slot(6).sceneNames(1), QStringLiteral("Scene 1")); // recorded into its step 1

    // Record while no playback is current records into playback 1.
    ZLC1::currentPlayback = 0;
    // Only slot 1 is marked, although slot 3 carries number 1 too, and no playback is added.
    routes().pressRecord(0, true);
    EXPECT_EQ(ZLC1::currentPlayback, 1);
    EXPECT_EQ(slotsWhere([](frmPlayBackControl& p) { return p.getRecordPlusLast(); }), std::set<int>{1});
    EXPECT_EQ(frame().DocumentCount, 6);
}

TEST_F(RoutingTest, StepValuesMakeCurrentPlaybackOnlyInAnEmptyRegistry) {
    ZLC1::currentPlayback = 4;
    // The registry is empty here, so the call makes a playback, but with the current number 4 and
    // not the requested 9.
    EXPECT_EQ(routes().sendChaserValueFromPlayback(1, 1, 9), 0);
    ASSERT_EQ(frame().DocumentCount, 1);
    EXPECT_EQ(slot(1).myPlaybackNumber, 4);
    EXPECT_EQ(routes().recieveChaserValueData(2, 1, 200, 4), 0);
    EXPECT_EQ(routes().sendChaserValueFromPlayback(2, 1, 4), 200);
    // The order of arguments differs from the calls above: here the playback number 4 comes before
    // step 1.
    EXPECT_EQ(routes().getChaserValueTotal(2, 4, 1), 200);
    EXPECT_EQ(routes().recieveChaserValueData(0, 1, 200, 4), 0);
    // 40000 lies beyond 32767, the top of a signed 16-bit integer, and raises the overflow error,
    // whereas channel 0 above simply answers 0.
    EXPECT_EQ(testsupport::errorNumberOf([&] { routes().sendChaserValueFromPlayback(40000, 1, 4); }),
              platform::ErrOverflow);
    routes().sendChaserValueFromPlayback(1, 1, 8); // another number: nothing made now
    EXPECT_EQ(frame().DocumentCount, 1);
}

TEST_F(RoutingTest, FadeTimesFromAMissingPlaybackArriveAsZeros) {
    makeRegistry();
    long step = 1;
    slot(1).setMyFadeTimes(step, 3, 4, 5, 6, 7);
    // The arguments are source playback, step and target playback: step 1 of playback 1 is copied
    // into playback 3, which is slot 2.
    routes().returnFadeTimes(1, 1, 3);
    float up, down, dd, du, follow;
    slot(2).giveMeFadeTimes(1, up, down, dd, du, follow);
    EXPECT_EQ(up, 3);
    EXPECT_EQ(follow, 7);
    // A missing source still writes to the target, so the 3 and 7 copied before are replaced by
    // zeros instead of being kept.
    routes().returnFadeTimes(5, 1, 3);
    slot(2).giveMeFadeTimes(1, up, down, dd, du, follow);
    EXPECT_EQ(up, 0);
    EXPECT_EQ(down, 0);
    EXPECT_EQ(follow, 0);
}

TEST_F(RoutingTest, FallBackLevelComesFromTheHighestOtherVisibleSlot) {
    makeRegistry();
    for (int i = 1; i <= 4; ++i) {
        slot(i).setChannelTaken(5, true);
        // Each slot holds ten times its index, so the returned level names the slot that answered:
        // 40 is slot 4, 30 is slot 3.
        slot(i).setChaserValue(5, 1, 10 * i);
    }
    bool stacked = false;
    int remote = -9;
    // Slot 4 (playback 7) is the highest visible one.
    EXPECT_EQ(routes().returnValueforStep1(5, 1, stacked, remote), 40);
    EXPECT_TRUE(stacked);
    EXPECT_EQ(remote, 7);
    // The caller never answers, nor does the hidden slot 2.
    EXPECT_EQ(routes().returnValueforStep1(5, 7, stacked, remote), 30);
    EXPECT_EQ(remote, 1);
    // A slot that did not take the channel says so and the search goes on.
    slot(4).setChannelTaken(5, false);
    slot(2).setVisible(true);
    // The caller is left out by number, not by slot: with caller 1 both slots 1 and 3 drop out,
    // slot 4 no longer holds the channel, and slot 2 answers with 20.
    EXPECT_EQ(routes().returnValueforStep1(5, 1, stacked, remote), 20);
    EXPECT_EQ(remote, 3);
    // No other visible playback holds it: -1, and the last answer is kept.
    slot(2).setVisible(false);
    remote = -9;
    EXPECT_EQ(routes().returnValueforStep1(5, 1, stacked, remote), -1);
    EXPECT_FALSE(stacked);
    EXPECT_EQ(remote, -9);
}

TEST_F(RoutingTest, CrossfadeByNameMatchesTheExactBaseName) {
    makeRegistry();
    slot(1).theSequenceFilename = platform::inProgramFolder(QStringLiteral("Sequences/Show/Page/Intro.ZSQ"));
    slot(4).theSequenceFilename = platform::inProgramFolder(QStringLiteral("Sequences/Show/Page/I.ZSQ"));
    // The comparison is case-sensitive: "intro" does not reach slot 1, whose file is Intro.ZSQ.
    for (const QString& name : {QStringLiteral("intro"), QStringLiteral("I"), QString()}) {
        SCOPED_TRACE(name.toStdString());
        routes().setCrossFade(0.5f, name);
        EXPECT_FALSE(slot(1).manualCrossfade);
        EXPECT_FALSE(slot(4).manualCrossfade);
    }
    routes().setCrossFade(0.5f, QStringLiteral("Intro"));
    EXPECT_TRUE(slot(1).manualCrossfade);
    // Clears the manual flag and stores the given time as the slot's fade-up time from the current
    // output.
    routes().setLiveCrossFadeFlag(false, QStringLiteral("Intro"), 2.0f);
    EXPECT_FALSE(slot(1).manualCrossfade);
    EXPECT_EQ(slot(1).fadeFromCurrentFadeUpTime, 2.0f);
    int n = 0;
    // This query takes the path below Sequences written with backslashes, although the slot's path
    // was set with forward slashes.
    EXPECT_TRUE(routes().returnIfFilenameIsLoaded(QStringLiteral("Show\\Page\\Intro.ZSQ"), n));
    EXPECT_EQ(n, 1);
    n = 0;
    // Playback 1 has the file loaded but was never started, so the answer is false and n keeps its
    // 0.
    EXPECT_FALSE(routes().returnIfFilenameIsRunning(QStringLiteral("Show\\Page\\Intro.ZSQ"), n));
    EXPECT_EQ(n, 0);
}

TEST_F(RoutingTest, LivePlaybacksListOnlyVisibleLiveOrAlteredOnes) {
    makeRegistry();
    EXPECT_TRUE(routes().returnLivePlaybacks().empty());
    slot(2).iAmLivePlayback = true; // hidden
    slot(4).alteredPlayback = true;
    slot(4).livePlaybackName = QStringLiteral("Warm");
    const auto live = routes().returnLivePlaybacks();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].myPlaybackNumber, 7);
    EXPECT_EQ(live[0].myPlaybackName, QStringLiteral("Warm"));
    // Outside live mode a palette action does nothing.
    int pb = 1;
    routes().setPlaybackAlias(QStringLiteral("Red"), pb, QStringLiteral("color"));
    EXPECT_EQ(frame().currentPreset, QString());
    panel_.palettesLiveMode = [] { return true; };
    routes().setPlaybackAlias(QStringLiteral("Red"), pb, QStringLiteral("color"));
    EXPECT_EQ(pb, 3); // the hidden playback is reused, made live and current
    EXPECT_EQ(slot(2).windowTitle(), QStringLiteral("Live:Red"));
    EXPECT_TRUE(slot(2).Visible());
}

TEST_F(RoutingTest, ALaterBlindStampWinsAcrossMidnight) {
    makeRegistry();
    platform::ManualTime::enable(true);
    // The two stamps are five seconds apart but on different days. Seconds of the day alone would
    // give 86398 and then 3, and the later clear would look older.
    platform::ManualTime::setDateTime(QDateTime(QDate(2026, 3, 1), QTime(23, 59, 58)));
    slot(1).clearLoadedSequence();
    platform::ManualTime::setDateTime(QDateTime(QDate(2026, 3, 2), QTime(0, 0, 3)));
    slot(3).clearLoadedSequence();
    EXPECT_GT(slot(3).blindTimestamp, slot(1).blindTimestamp);
    // The stored stamp decides whether a value is taken: 120 is stored, 30 is refused for its
    // older stamp, and 60 replaces 120 because an equal stamp is enough.
    frame().setBlindVal(9, 120, slot(3).blindTimestamp);
    frame().setBlindVal(9, 30, slot(1).blindTimestamp); // the older stamp loses
    EXPECT_EQ(ZLC1::blindValues(9), 120);
    frame().setBlindVal(9, 60, slot(3).blindTimestamp); // an equal stamp replaces
    EXPECT_EQ(ZLC1::blindValues(9), 60);
}

} // namespace
