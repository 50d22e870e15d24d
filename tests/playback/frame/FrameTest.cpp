// The frame window: the playback registry, the master tick and the frame send.
#include "core/AppLog.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/PlaybackEngine.h"
#include "fixtures/ClsFixture.h"
#include "platform/Error.h"
#include "platform/Numeric.h"
#include "platform/Timer.h"
#include "playback/engine/EngineService.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/FrameEventTargets.h"
#include "playback/frame/OutputSink.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/TickSources.h"
#include "playback/frame/frmPlayBackManager.h"
#include "support/FrameCalls.h"
#include "support/RecordingEventTargets.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Keeps every frame it is given.
class CapturingSink : public OutputSink {
  public:
    // `universe` is what the frame reads back through universeNumber(). `follower` marks a sink
    // that goes along with the interfaces of its universe instead of counting as an interface
    // itself, as ArtNetFollowsTheInterfaces uses it.
    explicit CapturingSink(int universe, bool follower = false) : universe_(universe), follower_(follower) {}
    int universeNumber() const override { return universe_; }
    bool inOutputMode() const override { return outputMode; }
    bool followsInterfaces() const override { return follower_; }
    // Copies the 512 levels instead of keeping the pointer, so a later send cannot change a frame
    // already captured. The raise comes before anything is stored, so a failing sink records
    // neither a frame nor a universe.
    void sendDmxData(const uint8_t* levels512) override {
        if (failWith) platform::raise(failWith);
        frames.emplace_back();
        std::copy(levels512, levels512 + 512, frames.back().begin());
        universes.push_back(universe_);
    }
    // Records the universe the caller names, not universe_, so a test can see which universe a
    // follower was told to carry. failWith has no effect on this path.
    void sendUniverse(int universe, const uint8_t* levels512) override {
        frames.emplace_back();
        std::copy(levels512, levels512 + 512, frames.back().begin());
        universes.push_back(universe);
    }
    QString sinkName() const override { return QStringLiteral("capture"); }
    // Grows in step with `universes`: frames[i] went out for universes[i]. Inside a frame the
    // index starts at 0, so entry 0 is the first channel of that universe and entry 511 the last.
    std::vector<std::array<uint8_t, 512>> frames;
    std::vector<int> universes;
    bool outputMode = true;
    // The error number sendDmxData raises on each call; 0 means that it raises nothing.
    int failWith = 0;

  private:
    int universe_;
    bool follower_;
};

// The frame window is one shared instance that outlives every test, so SetUp brings each piece of
// state the tests read to a known value, and TearDown takes out whatever points into a finished
// test.
class FrameTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Drops playbacks left by an earlier test. EmptyRegistryAnswersEmptyValues needs a
        // DocumentCount of 0, and addPlaybacks derives its numbers from that count.
        frame().reDimAllPlaybackControls();
        // 1024 channels make two universes of 512: channel 513 is the first of universe 2 and
        // channel 1024 its last.
        playbacktest::makeShow(1024, 16);
        frame().clearSinks();
        // sendDmxFrame gives the sinks nothing while this is false, so every test that counts
        // frames depends on it.
        Main::DMXDongle = true;
        // The slow pollers run on every 26th tick. Starting from 0 keeps them out of the tests
        // that run only a few ticks and check the exact list of calls.
        frame().tickCounter = 0;
        // The console caption is renewed when the current playback differs from the last one
        // captioned. With 0 here, the first send for playback 1 counts as a change.
        frame().lastCaptionPlayback = 0;
        // With the timer off, a tick runs only when a test calls runMasterTick or switches the
        // timer on itself and advances the manual clock.
        frame().HiResTimer1.setEnabled(false);
        frame().HiResTimer1.setInterval(50);
        frame().setWindowTitle(QStringLiteral("DMX Lighting Software"));
        // The reader is shared by all playbacks, so it is kept here for TearDown. A test that
        // loads a sequence puts its own lambda in its place.
        savedReader_ = frmPlayBackControl::sequenceReader();
        frmPlayBackControl::sequenceReader() = nullptr;
    }
    void TearDown() override {
        // The timer stops before anything else goes. Sinks and reader lambdas live in the test's
        // body and are already destroyed here, so a tick or a load before the next lines have run
        // would reach dead objects.
        frame().HiResTimer1.setEnabled(false);
        frame().reDimAllPlaybackControls();
        frame().clearSinks();
        frmPlayBackControl::sequenceReader() = savedReader_;
        ProgramFolderTest::TearDown();
    }
    frmPlayBackControl::SequenceReader savedReader_;
    static frmPlayBackManager& frame() { return frmPlayBackManager::instance(); }
    // Playback 1 with two steps at 100 on channel 1, which it owns, after GO.
    frmPlayBackControl* goTwoStepsAt100OnChannel1() {
        // Slot 1 is playback 1 only on an empty registry, so call this before any other playback
        // is added.
        addPlaybacks(1);
        frmPlayBackControl* p = frame().slot(1);
        int two = 2;
        p->setMaxSequenceSteps(two);
        // Both steps hold the same level, so once the first tick has reached step 1 channel 1
        // reads 100, whichever step the playback stands on.
        p->setChaserValue(1, 1, 100);
        p->setChaserValue(1, 2, 100);
        // A playback writes only the channels it owns. Without this line the tick would leave
        // channel 1 at 0.
        ZLC1::channelOwner(1) = 1;
        p->cmdGo_Click();
        return p;
    }
    // Reads DocumentCount again on each pass, because each add raises it: from an empty registry,
    // three passes make the numbers 1, 2 and 3 in the slots 1, 2 and 3.
    void addPlaybacks(int n) {
        // A free-number add would reuse the first hidden one, so force numbers.
        for (int i = 0; i < n; ++i)
            frame().clkAddPlaybackControl(frame().DocumentCount + 1, false, false, false);
    }
    // The windows the frame calls, and the frame as it answers for itself.
    testsupport::PanelCalls panel_;
    // Members of the test object exist from before SetUp until after TearDown, so the calls the
    // frame makes during both already land here.
    testsupport::FrameCalls frameCalls_{testsupport::frameWindowOnly()};
};

// ---- registry ----

TEST_F(FrameTest, EmptyRegistryAnswersEmptyValues) {
    EXPECT_EQ(frame().DocumentCount, 0);
    EXPECT_EQ(frame().returnNumberOfPlaybacksActive(), 0);
    EXPECT_EQ(frame().returnFirstPlayback(), 1);
    EXPECT_FALSE(frame().playBackRunning());
    EXPECT_FALSE(frame().returnIfPlaybackIsBlind(1));
    EXPECT_EQ(frame().getMaxSteps(1), 0);
    EXPECT_EQ(frame().reportPlayBackPriority(0), 0);
    // The call reports through its argument. A start value that no empty registry would produce
    // shows that the argument is left alone when no playback has the number.
    int steps = 17;
    frame().giveMeMaxStepsInDoc(1, steps);
    EXPECT_EQ(steps, 17);
}

TEST_F(FrameTest, ForcedNumberOnEmptyRegistryMakesSlotOne) {
    std::vector<int> faders;
    // Records each fader the frame asks for. The text must be the bare number while the playback
    // has no label of its own.
    frameCalls_.loadAnotherFader = [&](int n, const QString&, const QString& text) {
        faders.push_back(n);
        EXPECT_EQ(text, QString::number(n));
    };
    frame().clkAddPlaybackControl(1, false, false, false);
    ASSERT_EQ(frame().DocumentCount, 1);
    frmPlayBackControl* p = frame().slot(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->myPlaybackNumber, 1);
    EXPECT_EQ(p->Tag, QStringLiteral("1"));
    EXPECT_EQ(p->originalHeading, QStringLiteral("  Playback #: 1"));
    EXPECT_FALSE(p->Visible());
    EXPECT_EQ(frame().slot(0), nullptr); // nothing left orphaned at index 0
    EXPECT_EQ(faders, std::vector<int>{1});
}

TEST_F(FrameTest, FreeNumberReusesTheFirstHiddenPlayback) {
    addPlaybacks(3);
    // With slots 1 and 2 visible, slot 3 is the first hidden one. Number 0 below asks for any free
    // playback, so slot 3 is taken instead of a fourth being made.
    frame().slot(1)->setVisible(true);
    frame().slot(2)->setVisible(true);
    frame().slot(3)->theSequenceFilename = QStringLiteral("old.ZSQ");
    ZLC1::currentPlayback = 1;
    frame().clkAddPlaybackControl(0, false, true, false);
    EXPECT_EQ(frame().DocumentCount, 3);
    EXPECT_TRUE(frame().slot(3)->Visible());
    EXPECT_EQ(ZLC1::currentPlayback, 3);
    // A reused playback must not keep the sequence it had before: the old file name is gone
    // although the slot object stayed.
    EXPECT_TRUE(frame().slot(3)->theSequenceFilename.isEmpty());
}

TEST_F(FrameTest, FromMainWithEveryWindowVisibleMakesNothing) {
    addPlaybacks(2);
    frame().slot(1)->setVisible(true);
    frame().slot(2)->setVisible(true);
    int faders = 0;
    frameCalls_.loadAnotherFader = [&](int, const QString&, const QString&) { ++faders; };
    frame().clkAddPlaybackControl(0, true, false, false);
    EXPECT_EQ(frame().DocumentCount, 2);
    EXPECT_EQ(faders, 1); // the last slot's fader is offered again; the panel keeps it
}

// A forced number is looked up among the playback numbers, not the slots. Numbers 7 and 9 belong
// to nobody here, so they land in the next slots, 4 and 5.
TEST_F(FrameTest, ForcedNumberNoSlotHoldsAddsASlotAndNeverReplacesOne) {
    addPlaybacks(3);
    frmPlayBackControl* third = frame().slot(3);
    third->theSequenceFilename = QStringLiteral("keep.ZSQ");
    frame().clkAddPlaybackControl(7, true, false, false);
    ASSERT_EQ(frame().DocumentCount, 4);
    EXPECT_EQ(frame().slot(3), third);
    EXPECT_EQ(frame().slot(3)->theSequenceFilename, QStringLiteral("keep.ZSQ"));
    EXPECT_EQ(frame().slot(4)->myPlaybackNumber, 7);

    // The last flag makes it a live playback, and the third shows it and makes it current. Slot
    // and number differ from here on: the Tag follows slot 5, while the heading and
    // currentPlayback follow number 9.
    frame().clkAddPlaybackControl(9, false, true, true);
    frmPlayBackControl* nine = frame().slot(5);
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->Tag, QStringLiteral("5"));
    EXPECT_EQ(nine->originalHeading, QStringLiteral("LIVE Playback:9"));
    EXPECT_TRUE(nine->iAmLivePlayback);
    EXPECT_EQ(nine->livePlaybackName, QStringLiteral("Use Presets to Create"));
    EXPECT_EQ(ZLC1::currentPlayback, 9);
}

TEST_F(FrameTest, LookupTakesTheFirstSlotWithTheNumber) {
    addPlaybacks(2);
    // After this no slot answers to number 2, which is why getMaxSteps(2) gives 0 below although
    // slot 2 exists and holds nine steps.
    frame().slot(2)->setMyPlayBackNumber(1); // two slots numbered 1
    int five = 5;
    frame().slot(1)->setMaxSequenceSteps(five);
    int nine = 9;
    frame().slot(2)->setMaxSequenceSteps(nine);
    // Only the second slot numbered 1 is blind. The answer for number 1 stays false, so the blind
    // lookup stops at the first match just as the step count does.
    frame().slot(2)->setBlindMode(true);
    EXPECT_EQ(frame().getMaxSteps(1), 5);
    EXPECT_FALSE(frame().returnIfPlaybackIsBlind(1));
    EXPECT_EQ(frame().getMaxSteps(2), 0); // numbers, never slots
}

TEST_F(FrameTest, PriorityOfAPlaybackNumber) {
    addPlaybacks(2);
    // Playback 1 keeps the priority 5 it was created with, so 10 puts playback 2 above it for the
    // ownership test below.
    frame().slot(2)->setPriority(10);
    EXPECT_EQ(frame().reportPlayBackPriority(1), 5);
    EXPECT_EQ(frame().reportPlayBackPriority(2), 10);
    EXPECT_EQ(frame().reportPlayBackPriority(0), 0); // an unowned channel
    EXPECT_EQ(frame().reportPlayBackPriority(3), 0);
    // Through the ownership test: playback 1 cannot take a channel of 2.
    ZLC1::currentPlayback = 1;
    // checkPriorities asks on behalf of currentPlayback. Channel 3 belongs to playback 2 at
    // priority 10: playback 1 with its 5 is refused, while playback 2 may write its own channel.
    ZLC1::channelOwner(3) = 2;
    auto& engine = playback::engineService();
    EXPECT_FALSE(engine.checkPriorities(3, false));
    ZLC1::currentPlayback = 2;
    EXPECT_TRUE(engine.checkPriorities(3, false));
}

TEST_F(FrameTest, LoadSequenceInDocTakesTheFirstIdlePlaybackAndCaptionsIt) {
    addPlaybacks(1);
    ZLC1::playbackLabels(1) = QStringLiteral("Front");
    QStringList loaded;
    // Takes the place of reading a file: it notes the path and gives the playback two steps, so
    // that it has something to run after the load.
    frmPlayBackControl::sequenceReader() = [&](frmPlayBackControl& p, const QString& file, bool) {
        loaded << file;
        int two = 2;
        p.setMaxSequenceSteps(two);
        p.theSequenceFilename = file;
    };
    int doc = 0;
    const int got = frame().loadSequenceInDoc(doc, folder() + QStringLiteral("/Sequences/Show/Blue Wash.ZSQ"),
                                              false, false, 100, 0);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(doc, 1);
    ASSERT_EQ(loaded.size(), 1);
    // The caption is built from the file name without folder and extension, then the playback
    // number, then the label in quotes. An empty label leaves the empty pair of quotes that
    // playback 2 shows below.
    EXPECT_EQ(frame().slot(1)->Caption(), QStringLiteral("Blue Wash  ( Playback 1)'Front'"));
    EXPECT_TRUE(frame().slot(1)->getTimerStatus());
    // Busy now: the next load makes playback 2, whose caption has no label.
    doc = 0;
    ZLC1::playbackLabels(2) = QString();
    EXPECT_EQ(frame().loadSequenceInDoc(doc, QStringLiteral("/x/Red.ZSQ"), true, false, 100, 0), 2);
    EXPECT_EQ(frame().slot(2)->Caption(), QStringLiteral("Red  ( Playback 2)''"));
}

TEST_F(FrameTest, LoadSequenceInDocAddsAVisiblePlaybackWhenTheOnlyFreeOneIsHiddenAndBusy) {
    addPlaybacks(2);
    frame().slot(1)->setVisible(true);
    // A running timer is what makes a playback busy. Slot 1 is visible and busy, slot 2 hidden and
    // busy, so neither can take the load and a third must be made and shown.
    frame().slot(1)->timerRunning = true;
    frame().slot(2)->timerRunning = true; // busy and hidden
    frmPlayBackControl::sequenceReader() = [](frmPlayBackControl& p, const QString& file, bool) {
        p.theSequenceFilename = file;
    };
    int doc = 0;
    EXPECT_EQ(frame().loadSequenceInDoc(doc, QStringLiteral("/x/A.ZSQ"), true, false, 100, 0), 3);
    EXPECT_TRUE(frame().slot(3)->Visible());
    EXPECT_EQ(frame().slot(3)->theSequenceFilename, QStringLiteral("/x/A.ZSQ"));
}

TEST_F(FrameTest, LoadSequenceInDocReportsOtherErrors) {
    addPlaybacks(1);
    frmPlayBackControl::sequenceReader() = [](frmPlayBackControl&, const QString&, bool) {
        // The raise comes from inside the reader, so it passes through loadSequenceInDoc, which
        // has to catch it, show one message and still return the playback number.
        platform::raise(platform::ErrBadFormat);
    };
    // The answer is queued before the load, because the message is shown and answered inside the
    // call.
    dialogs().answer(platform::vbOK);
    int doc = 0;
    EXPECT_EQ(frame().loadSequenceInDoc(doc, QStringLiteral("/x/A.ZSQ"), false, false, 100, 0), 1);
    ASSERT_EQ(dialogs().prompts().size(), 1u);
    EXPECT_TRUE(dialogs().prompts()[0].text.startsWith(QStringLiteral("error in loadSequenceInDoc: ")));
}

// A failed load whose message the operator answers late times the operator:
// the loads after it are not taken to need that long before a tick.
TEST_F(FrameTest, AFailedLoadAnsweredLateLeavesTheLoadsAfterItTheirOwnCost) {
    addPlaybacks(1);
    frmPlayBackControl::sequenceReader() = [](frmPlayBackControl&, const QString&, bool) {
        platform::raise(platform::ErrBadFormat);
    };
    dialogs().answer(platform::vbOK);
    // The operator answers five seconds later.
    dialogs().whileShown = [](const platform::Prompt&) { platform::ManualTime::advance(5000); };
    const double before = frame().pressLoadCostMs();
    int doc = 0;
    frame().loadSequenceInDoc(doc, QStringLiteral("/x/A.ZSQ"), false, false, 100, 0);
    ASSERT_EQ(dialogs().prompts().size(), 1u);
    EXPECT_LT(frame().pressLoadCostMs(), 5000.0);
    // Equal, not merely smaller: a load that failed must leave the estimate exactly as it was.
    EXPECT_EQ(frame().pressLoadCostMs(), before);
}

// ---- master tick ----

TEST_F(FrameTest, IntervalComesFromTheSettingsWhenItLiesFrom1To99) {
    struct Case {
        const char* stored;
        int interval;
    };
    // The row without a stored value has to come first. Every later row writes the key and none
    // takes it out again, so further down the key would no longer be absent.
    const Case cases[] = {{nullptr, 50}, {"30", 30},  {"1", 1},   {"99", 99},
                          {"0", 50},     {"100", 50}, {"abc", 50}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored ? k.stored : "missing");
        // Put back for each row, so that a refused value is not judged by the interval of the row
        // before: after "99" is accepted, "0" must still end at 50.
        frame().HiResTimer1.setInterval(50);
        if (k.stored)
            miscGlobalFunctions::writeIniValue(file(QStringLiteral("zlc.ini")), QStringLiteral("Main"),
                                               QStringLiteral("DMX Refresh Rate"),
                                               QString::fromLatin1(k.stored));
        frame().setUpMasterTick();
        EXPECT_EQ(frame().HiResTimer1.interval(), k.interval);
    }
}

TEST_F(FrameTest, TickRunsInItsOrder) {
    QStringList calls;
    auto& out = panel_;
    out.updateDMXValueDisplay = [&](bool first) { calls << (first ? "values!" : "values"); };
    out.loadAllSelectedFixturePositions = [&](bool) { calls << "positions"; };
    // Answers no, so nothing is drawn. The question itself is recorded, because its place between
    // the positions and the fade delay belongs to the order being checked.
    out.matrixVisible = [&] {
        calls << "matrix?";
        return false;
    };
    // Recorded only to show their absence: the expected list has neither "clock" nor "timers",
    // because a single tick from a tickCounter of 0 does not reach the slow pollers.
    out.showTime = [&] { calls << "clock"; };
    out.checkTimers = [&] { calls << "timers"; };
    out.checkDoneWithFadeDelay = [&] { calls << "fadeDelay"; };
    CapturingSink sink(1);
    frame().addSink(&sink);
    frmPlayBackControl* p = goTwoStepsAt100OnChannel1();
    frame().runMasterTick();
    EXPECT_EQ(calls, (QStringList{"values", "positions", "matrix?", "fadeDelay"}));
    ASSERT_EQ(sink.frames.size(), 1u);
    EXPECT_EQ(sink.frames[0][0], 100); // the playback wrote before the send
    EXPECT_TRUE(p->Visible());         // a running hidden playback is shown
    EXPECT_EQ(ZLC1::lastSentValues(1), 100);
}

TEST_F(FrameTest, ASourceBetweenTheBuiltInStepsSeesTheFrameAtItsPlace) {
    using namespace playback;
    // The orders of the steps the frame brings itself. A source added with a number between two of
    // these runs between them, which the rest of the test relies on.
    EXPECT_EQ(frame().tickSources.orders(),
              (std::vector<int>{tickorder::playbacks, tickorder::frameSend, tickorder::windows,
                                tickorder::paletteDisplay, tickorder::pollers, tickorder::stepCommands}));
    QStringList calls;
    panel_.updateDMXValueDisplay = [&](bool) { calls << "palette"; };
    CapturingSink sink(1);
    frame().addSink(&sink);
    goTwoStepsAt100OnChannel1();
    // Before the send a source sees what the playbacks wrote but not yet sent;
    // after it, the frame that went out.
    FunctionTickSource before([&](TickBuffers& f) {
        // Before the send the level is already 100 while the copy of the last frame still reads 0,
        // hence "before 100/0". After the send both read 100.
        calls << QStringLiteral("before %1/%2").arg(std::as_const(f.dmxValues)(1)).arg(f.lastSentValues(1));
    });
    FunctionTickSource after([&](TickBuffers& f) {
        calls << QStringLiteral("after %1/%2").arg(std::as_const(f.dmxValues)(1)).arg(f.lastSentValues(1));
    });
    frame().tickSources.add(tickorder::frameSend, before); // ties run after the built-in one...
    // The source has to leave the list before it can take another place, since adding one that is
    // already listed raises an error, as the check with `after` shows.
    frame().tickSources.remove(before);
    frame().tickSources.add(tickorder::frameSend - 1, before); // ...so "before" takes the place below it
    frame().tickSources.add(tickorder::frameSend + 1, after);
    FunctionTickSource shown(
        [&](TickBuffers&) { calls << (frame().slot(1)->Visible() ? "shown" : "hidden"); });
    frame().tickSources.add(tickorder::windows, shown);
    // `after` already stands in the list at another order. The second add is refused all the same,
    // so a source cannot run twice in a tick.
    EXPECT_EQ(platform::ErrInvalidCall,
              testsupport::errorNumberOf([&] { frame().tickSources.add(tickorder::pollers, after); }));
    frame().runMasterTick();
    // The list refers to these local sources, so they must be out before the test returns. Their
    // absence is also what the second tick checks.
    frame().tickSources.remove(before);
    frame().tickSources.remove(after);
    frame().tickSources.remove(shown);
    // The hidden running playback is shown only once its frame is out.
    EXPECT_EQ(calls, (QStringList{"before 100/0", "after 100/100", "shown", "palette"}));
    frame().runMasterTick();
    // Four entries came from the first tick. The second adds only "palette" from the panel, which
    // makes five.
    EXPECT_EQ(calls.size(), 5); // removed sources no longer run
}

// What the engine moves on a window during the tick (the current playback's
// step number) waits for the frame: the press's tick publishes as fast as an
// ordinary one, and the window shows the step once the frame is out.
TEST_F(FrameTest, TheWindowsTheEngineMovesFollowTheFrame) {
    using namespace playback;
    frmPlayBackControl* p = goTwoStepsAt100OnChannel1();
    ZLC1::currentPlayback = 1;
    const QString before = p->lblStepNumber->text();
    QStringList seen;
    // Runs one place below the send, that is, after the playbacks have moved on to the step but
    // before the frame is out, so it catches a label that changes too early.
    FunctionTickSource atSend([&](TickBuffers&) { seen << p->lblStepNumber->text(); });
    frame().tickSources.add(tickorder::frameSend - 1, atSend);
    frame().runMasterTick();
    frame().tickSources.remove(atSend);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0], before) << "not before the send";
    EXPECT_NE(p->lblStepNumber->text(), before) << "shown once the frame is out";
}

// A deadline the tick could not reach is made up by a step of the levels
// alone: the playbacks move on, and nothing is sent, shown or polled; the
// full tick after it does all that.
TEST_F(FrameTest, ACatchUpStepAdvancesThePlaybacksAndNothingElse) {
    using playback::TickKind;
    QStringList calls;
    panel_.updateDMXValueDisplay = [&](bool) { calls << "palette"; };
    panel_.checkDoneWithFadeDelay = [&] { calls << "fadeDelay"; };
    CapturingSink sink(1);
    frame().addSink(&sink);
    addPlaybacks(1);
    frmPlayBackControl* p = frame().slot(1);
    int two = 2;
    p->setMaxSequenceSteps(two);
    p->setChaserValue(1, 1, 0);
    p->setChaserValue(1, 2, 200);
    p->fadeUpTimes(1) = 1.0f;
    p->fadeDownTimes(1) = 1.0f;
    ZLC1::channelOwner(1) = 1;
    p->cmdGo_Click();
    frame().runMasterTick(TickKind::catchUp);
    // The level after one catch-up is the measure for the second: if only the first call moved the
    // fade, the comparison below would fail.
    const qint32 afterOne = std::as_const(ZLC1::dmxValues)(1);
    frame().runMasterTick(TickKind::catchUp);
    EXPECT_GT(std::as_const(ZLC1::dmxValues)(1), afterOne) << "each step moves the fade on";
    EXPECT_TRUE(sink.frames.empty());
    EXPECT_FALSE(p->Visible());
    EXPECT_TRUE(calls.isEmpty());
    frame().runMasterTick();
    // One frame, not three: the two catch-up steps are not sent afterwards. The frame carries the
    // level all three ticks together have reached.
    ASSERT_EQ(sink.frames.size(), 1u);
    EXPECT_EQ(sink.frames[0][0], std::as_const(ZLC1::dmxValues)(1));
    EXPECT_TRUE(p->Visible());
    EXPECT_EQ(calls, (QStringList{"palette", "fadeDelay"}));
}

TEST(TickSourceList, RunsInOrderAndTakesChangesMadeWhileItRuns) {
    using namespace playback;
    // One channel each is enough, as the list only hands the buffers on to its sources.
    platform::Arr<qint32> levels(1, 1), sent(1, 1);
    TickBuffers buffers{levels, sent};
    TickSourceList list;
    std::vector<std::string> ran;
    FunctionTickSource late([&](TickBuffers&) { ran.push_back("late"); });
    FunctionTickSource third([&](TickBuffers&) { ran.push_back("third"); });
    FunctionTickSource first([&](TickBuffers&) {
        ran.push_back("first");
        // Order 0 lies before the source now running, so its place in this pass is already over.
        // The contains() test keeps the second run from adding it again, which the list would
        // refuse.
        if (!list.contains(late)) list.add(0, late); // runs from the next tick
        // On the second run `third` is already gone, so removing a source that is not listed has
        // to be harmless.
        list.remove(third);                          // not run again, not even now
    });
    FunctionTickSource second([&](TickBuffers&) { ran.push_back("second"); });
    // Added out of order on purpose: the list sorts by number, and the two sources at 10 keep the
    // order in which they were added.
    list.add(20, third);
    list.add(10, first);
    list.add(10, second);
    list.run(buffers);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    ran.clear();
    list.run(buffers);
    EXPECT_EQ(ran, (std::vector<std::string>{"late", "first", "second"}));
}

TEST_F(FrameTest, SlowPollersRunOnEvery26thTick) {
    std::vector<int> at;
    int tickNo = 0;
    // Captures tickNo by reference, and the loop sets it before it advances the clock, so the list
    // holds the number of the tick in which the clock was drawn.
    panel_.showTime = [&] { at.push_back(tickNo); };
    frame().HiResTimer1.setEnabled(true);
    // The interval is 50 ms, so each advance fires exactly one tick. 52 ticks cover two full
    // rounds of 26, which shows that the count starts over.
    for (tickNo = 1; tickNo <= 52; ++tickNo)
        platform::ManualTime::advance(50);
    EXPECT_EQ(at, (std::vector<int>{26, 52}));
}

TEST_F(FrameTest, StoppedTickSendsNothing) {
    CapturingSink sink(1);
    frame().addSink(&sink);
    frame().HiResTimer1.setEnabled(true);
    // 100 ms at an interval of 50 gives two ticks and so two frames. The 500 ms after the stop
    // would have been ten more.
    platform::ManualTime::advance(100);
    EXPECT_EQ(sink.frames.size(), 2u);
    // Stops the tick through the service and not on the timer, so the test also shows that both
    // act on the same switch.
    services::playbackFrame().setTickEnabled(false);
    EXPECT_FALSE(services::playbackFrame().tickEnabled());
    platform::ManualTime::advance(500);
    EXPECT_EQ(sink.frames.size(), 2u);
}

TEST_F(FrameTest, StepCommandsRunAfterTheFrameIsSent) {
    QStringList calls;
    CapturingSink sink(1);
    frame().addSink(&sink);
    panel_.checkDoneWithFadeDelay = [&] { calls << "pollers"; };
    struct Targets : testsupport::RecordingEventTargets {
        QStringList* calls;
        CapturingSink* sink;
        // Writes down how many frames the sink holds at the moment the command runs. That number
        // is what proves the order: "after 1 frames" means that the send came first.
        void playLoadedSequence(int16_t n, bool, bool, bool) override {
            *calls << QStringLiteral("start %1 after %2 frames").arg(n).arg(sink->frames.size());
        }
    } targets;
    targets.calls = &calls;
    targets.sink = &sink;
    addPlaybacks(1);
    frmPlayBackControl* p = frame().slot(1);
    int two = 2;
    p->setMaxSequenceSteps(two);
    p->sceneCommands(1) = QStringLiteral("1,Go,2,");
    p->cmdGo_Click(); // queues step 1's command, which runs after the next tick... or now
    // Empties the queue that GO has filled, and calls.clear() drops its trace, so the command seen
    // below can only come from the tick that reaches step 1.
    frame().runPendingStepCommands();
    calls.clear();
    frame().runMasterTick(); // reaches step 1 with the timer running
    EXPECT_EQ(calls, (QStringList{"pollers", "start 2 after 1 frames"}));
}

TEST_F(FrameTest, FadeOutAndClearLeavesCurrentPlaybackOnTheFirstVisiblePlayback) {
    addPlaybacks(3);
    frame().slot(1)->setVisible(true);
    // Slot 2 stays hidden. When slot 1 is cleared and hidden by the tick, slot 3 is the first
    // visible one, so currentPlayback must pass over 2.
    frame().slot(3)->setVisible(true);
    frmPlayBackControl* p = frame().slot(1);
    int two = 2;
    p->setMaxSequenceSteps(two);
    p->advanceStep(false);
    p->timerRunning = true;
    // Far beyond the length of the fade, so the next tick finds it finished and carries out the
    // stop and clear at once.
    p->fadeUpCount = p->fadeDownCount = 10000;
    p->stopAndClearAfterFadeOut = true;
    ZLC1::currentPlayback = 1;
    frame().runMasterTick();
    EXPECT_FALSE(p->Visible());
    EXPECT_EQ(ZLC1::currentPlayback, 3);
}

TEST_F(FrameTest, MatrixPreviewDrawsTheFixturesOfTheShownMatrix) {
    std::vector<std::array<int, 4>> drawn;
    auto& out = panel_;
    out.matrixVisible = [] { return true; };
    out.matrixName = [] { return QStringLiteral("Wall"); };
    out.drawMatrix = [&](int x, int y, int colour, int step) { drawn.push_back({x, y, colour, step}); };
    ZLC1::lightClasses(1).redChannel = 2;
    ZLC1::numberOfFixtures = 3;
    // All three fixtures are marked as matrix fixtures, but the shown matrix is "Wall", so the
    // third one must not be drawn.
    const char* names[] = {"Wall", "Wall", "Floor"};
    for (int j = 1; j <= 3; ++j) {
        ZLC1::fixtureIsMatrix(j) = QStringLiteral("YesMatrix");
        ZLC1::fixtureMatrixName(j) = QString::fromLatin1(names[j - 1]);
        // Columns and rows count from 1 here and from 0 in drawMatrix: column 1, row 4 is drawn at
        // 0, 3.
        ZLC1::fixtureMatrixColumn(j) = j;
        ZLC1::fixtureMatrixRow(j) = 4;
        ZLC1::fixtureLightClass(j) = 1;
        ZLC1::fixtureStartChannel(j) = static_cast<qint16>(10 * j);
    }
    // Fixture 1 starts at 10 and its class has red at 2, so the colour is taken from entry 12.
    // Fixture 2 starts at 20 and reads entry 22, whose black is drawn as well.
    ZLC1::channelDisplayColor(12) = 65280; // start + red channel, no minus one
    ZLC1::channelDisplayColor(22) = 0;
    addPlaybacks(1);
    int three = 3;
    frame().slot(1)->setMaxSequenceSteps(three);
    // Puts the playback on step 1, the number expected as the fourth value of each drawing.
    frame().slot(1)->advanceStep(false);
    ZLC1::currentPlayback = 1;
    frame().runMasterTick();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0], (std::array<int, 4>{0, 3, 65280, 1}));
    EXPECT_EQ(drawn[1], (std::array<int, 4>{1, 3, 0, 1}));
}

TEST_F(FrameTest, AnErrorAfterTheSendEndsTheTickWithOneNotice) {
    int clocks = 0;
    auto& out = panel_;
    out.matrixVisible = [] { return true; };
    // The matrix is drawn after the send and before the fade delay poll, so an error raised here
    // splits the tick: the frame is out, the poll does not run.
    out.drawMatrix = [](int, int, int, int) { platform::raise(platform::ErrSubscript); };
    out.matrixName = [] { return QString(); };
    // Counts the fade delay poll, not the clock. Any count above 0 would mean that the tick went
    // on after the error.
    out.checkDoneWithFadeDelay = [&] { ++clocks; };
    ZLC1::numberOfFixtures = 1;
    ZLC1::fixtureIsMatrix(1) = QStringLiteral("YesMatrix");
    ZLC1::fixtureLightClass(1) = 1;
    ZLC1::fixtureStartChannel(1) = 1;
    CapturingSink sink(1);
    frame().addSink(&sink);
    for (int i = 0; i < 3; ++i)
        frame().runMasterTick();
    EXPECT_EQ(sink.frames.size(), 3u);         // the send came before
    EXPECT_EQ(clocks, 0);                      // the rest of each tick was skipped
    ASSERT_EQ(dialogs().prompts().size(), 1u); // said once while it repeats
    EXPECT_TRUE(dialogs().prompts()[0].text.startsWith(QStringLiteral(" Error Updating Matrix:")));
}

// ---- frame send ----

TEST_F(FrameTest, NoInterfaceSendsNothingButKeepsThePreviousFrame) {
    CapturingSink sink(1);
    frame().addSink(&sink);
    Main::DMXDongle = false;
    ZLC1::dmxValues(5) = 77;
    frame().sendDmxFrame();
    EXPECT_TRUE(sink.frames.empty());
    // The copy of the last frame follows the levels even with no interface, so it cannot be read
    // as proof that something was sent.
    EXPECT_EQ(ZLC1::lastSentValues(5), 77);
}

TEST_F(FrameTest, InvertedAndBlindChannelsGoOutAsTheyShould) {
    addPlaybacks(2);
    // Only playback 2 is blind, so of the owners in the table only 2 makes the blind value replace
    // the level.
    frame().slot(2)->setBlindMode(true);
    CapturingSink sink(1);
    frame().addSink(&sink);
    struct Case {
        int level;
        bool invert;
        int owner, blind, sent;
    };
    // Each row gives level, inversion, owner, blind value and the expected byte. Inversion is 255
    // minus the level: 100 goes out as 155. With the blind owner 2 the 33 goes out as it is,
    // inverted channel or not.
    const Case cases[] = {
        {0, true, 0, 0, 255},     {255, true, 0, 0, 0},   {100, true, 0, 0, 155}, {100, false, 0, 0, 100},
        {100, false, 2, 33, 33},  {100, true, 2, 33, 33}, // blind values go out uninverted
        {100, false, 1, 33, 100},                         // owner not blind
        {100, false, 5, 33, 100},                         // owner no slot holds
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Row i uses channel i + 1, because channels count from 1 and the entries of a frame from
        // 0.
        const long c = static_cast<long>(i + 1);
        ZLC1::dmxValues(c) = cases[i].level;
        ZLC1::channelInvert(c) = cases[i].invert;
        ZLC1::channelOwner(c) = static_cast<qint16>(cases[i].owner);
        ZLC1::blindValues(c) = cases[i].blind;
    }
    frame().sendDmxFrame();
    ASSERT_EQ(sink.frames.size(), 1u);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(sink.frames[0][i], cases[i].sent) << "channel " << i + 1;
}

TEST_F(FrameTest, APlaybackGoingBlindMidFadeGoesOutAtTheLevelsItFedLast) {
    // Playback 2 fades channels 1..3 from 0 to 200 in four ticks and turns
    // blind right after the advance that snapped them to 200; playback 1, in
    // the slot before, holds channel 2 taken at 33 with the same stamp.
    addPlaybacks(2);
    frmPlayBackControl* held = frame().findPlayback(1);
    frmPlayBackControl* fading = frame().findPlayback(2);
    // Puts a playback on step 1 of a two-step list without GO. A GO would begin with a fade from
    // the live look, whereas here the fade from step 1 to step 2 has to start with the first tick.
    auto cueList = [](frmPlayBackControl* p, long first, long last, int32_t step1, int32_t step2, float up,
                      float down) {
        int steps = 2;
        p->setMaxSequenceSteps(steps);
        for (long c = first; c <= last; ++c) {
            p->setChaserValue(c, 1, step1);
            p->setChaserValue(c, 2, step2);
            p->setChannelTaken(c, true);
            p->setChannelLevel(c, static_cast<float>(step1)); // as the snap onto step 1 leaves it
        }
        for (long s = 1; s <= 2; ++s) {
            p->fadeUpTimes(s) = up;
            p->fadeDownTimes(s) = down;
        }
        p->blindTimestamp = 7;
        p->setCurrentStep(1);
        p->nextStep = 2;
        // Works from the current step, the next step and the channel levels, so it comes after all
        // three are set and before the timer runs.
        p->calculateStepFadeValues();
        p->timerRunning = true;
    };
    cueList(held, 2, 2, 33, 33, 1, 1);
    // 0.2 s at 50 ms a tick is four ticks, so the rise to 200 goes by 50 a tick: 50, 100, 150,
    // then the snap to 200.
    cueList(fading, 1, 3, 0, 200, 0.2f, 0.1f);
    for (long c = 1; c <= 3; ++c)
        ZLC1::channelOwner(c) = 2;
    CapturingSink sink(1);
    frame().addSink(&sink);
    for (int t = 1; t <= 4; ++t)
        frame().runMasterTick();
    // The fourth pass wrote the step's 200 and fed the level it had reached, 150.
    ASSERT_EQ(fading->currentStep, 2);
    EXPECT_EQ(sink.frames.back()[0], 200);
    fading->setBlindMode(true);
    struct Case {
        long channel;
        int sent;
    };
    // Channel 2 was fed again by playback 1 after playback 2 went blind.
    const Case cases[] = {{1, 150}, {2, 33}, {3, 150}, {4, 0}};
    // Three ticks let the blind playback go round from step 2 to step 1. The frames must hold
    // still meanwhile, though the levels underneath fall to 0.
    for (int t = 5; t <= 7; ++t) {
        frame().runMasterTick();
        for (const Case& c : cases)
            EXPECT_EQ(sink.frames.back()[static_cast<size_t>(c.channel - 1)], c.sent)
                << "channel " << c.channel << ", tick " << t;
    }
    EXPECT_EQ(ZLC1::dmxValues(1), 0); // the fade itself went on, unseen
}

TEST_F(FrameTest, EachSinkGetsItsOwnUniverseOrNothing) {
    // A show of 1024 channels: universe 2 goes out with its own entries;
    // universes 0 and 3 are skipped.
    CapturingSink u2(2), u3(3), u0(0), u1(1);
    for (CapturingSink* s : {&u2, &u3, &u0, &u1})
        frame().addSink(s);
    // Universe 2 begins at channel 513, so this level belongs in entry 0 of its frame and nowhere
    // in that of universe 1.
    ZLC1::dmxValues(513) = 11;
    // The level stays 0, so the inversion sends 255. Channel 1024 is entry 511, the last one,
    // which checks the far end of the universe.
    ZLC1::channelInvert(1024) = true;
    ZLC1::dmxValues(1) = 22;
    frame().sendDmxFrame();
    ASSERT_EQ(u2.frames.size(), 1u);
    EXPECT_EQ(u2.frames[0][0], 11);
    EXPECT_EQ(u2.frames[0][511], 255);
    EXPECT_TRUE(u3.frames.empty());
    EXPECT_TRUE(u0.frames.empty());
    ASSERT_EQ(u1.frames.size(), 1u);
    EXPECT_EQ(u1.frames[0][0], 22);
}

TEST_F(FrameTest, InputModeInterfaceIsSkipped) {
    CapturingSink in(1);
    // An interface switched to input has nothing to send, even though its universe lies within the
    // show.
    in.outputMode = false;
    frame().addSink(&in);
    frame().sendDmxFrame();
    EXPECT_TRUE(in.frames.empty());
}

TEST_F(FrameTest, ALevelOutOfRangeIsClampedForItsChannelOnly) {
    CapturingSink a(1), b(2);
    frame().addSink(&a);
    frame().addSink(&b);
    // Just above the range of a byte: cut to eight bits it would go out as 0, so the expected 255
    // tells clamping from wrapping. In the same way -4 must give 0 and not 252.
    ZLC1::dmxValues(1) = 256;
    ZLC1::dmxValues(2) = -4;
    ZLC1::dmxValues(3) = 9;
    ZLC1::dmxValues(600) = 70;
    frame().sendDmxFrame();
    ASSERT_EQ(a.frames.size(), 1u);
    EXPECT_EQ(a.frames[0][0], 255);
    EXPECT_EQ(a.frames[0][1], 0);
    EXPECT_EQ(a.frames[0][2], 9);
    ASSERT_EQ(b.frames.size(), 1u); // the send went on
    EXPECT_EQ(ZLC1::lastSentValues(600), 70);
}

TEST_F(FrameTest, ASinkErrorStopsNeitherTheOthersNorTheCopy) {
    CapturingSink bad(1), good(2);
    bad.failWith = platform::ErrPathFileAccess;
    // The failing sink goes first, so the good one is reached only if the send carries on after
    // the error.
    frame().addSink(&bad);
    frame().addSink(&good);
    ZLC1::dmxValues(513) = 5;
    frame().sendDmxFrame();
    EXPECT_EQ(good.frames.size(), 1u);
    EXPECT_EQ(ZLC1::lastSentValues(513), 5);
    // The log entry contains the sinkName() of the sink that failed.
    EXPECT_TRUE(readFile(QStringLiteral("app.log")).contains("capture"));
}

TEST_F(FrameTest, ArtNetFollowsTheInterfaces) {
    CapturingSink usb1(1), usb1b(1), artnet1(1, true), artnet2(2, true);
    // The follower stands between the two interfaces of universe 1 and still gets a frame for each
    // of them, so the order of adding does not decide the count.
    for (CapturingSink* s : {&usb1, &artnet1, &artnet2, &usb1b})
        frame().addSink(s);
    frame().sendDmxFrame();
    EXPECT_EQ(artnet1.universes, (std::vector<int>{1, 1})); // once per interface on universe 1
    EXPECT_TRUE(artnet2.universes.empty());                 // no interface carries universe 2
    Main::DMXDongle = false;
    frame().sendDmxFrame();
    // Still the two from before: with no interface there is nothing to follow.
    EXPECT_EQ(artnet1.universes.size(), 2u);
}

TEST_F(FrameTest, ConsoleCaptionFollowsCurrentPlaybackOnTheNextSend) {
    QStringList captions;
    // Builds the name from currentPlayback at the time of the call, so a caption shows which
    // playback was current when the send asked for it.
    panel_.returnSequenceNameForCurrentChaser = [] {
        return QStringLiteral("P") + QString::number(ZLC1::currentPlayback);
    };
    panel_.setAllPlaybacksCaption = [&](const QString& c) { captions << c; };
    ZLC1::currentPlayback = 1;
    frame().sendDmxFrame();
    frame().sendDmxFrame();
    ZLC1::currentPlayback = 4;
    // Two sends for playback 1 gave one caption, and the change to playback 4 alone gives none:
    // the caption is renewed only within a send.
    EXPECT_EQ(captions, QStringList{"P1"});
    frame().sendDmxFrame();
    EXPECT_EQ(captions, (QStringList{"P1", "P4"}));
}

TEST_F(FrameTest, StopDmxOutputStopsFramesAndSaysSo) {
    CapturingSink sink(1);
    frame().addSink(&sink);
    frame().stopDMXOutput();
    frame().sendDmxFrame();
    EXPECT_TRUE(sink.frames.empty());
    EXPECT_EQ(frame().windowTitle(),
              QStringLiteral("Dmx to USB Interface Disconected, Please Check USB Cable"));
}

} // namespace

// ---- the working set against the plain walk over every channel ----

namespace {

struct Trace {
    // Each tick adds four values for each of 120 channels and the two current steps, 482 in all.
    // The comparison turns an index back into tick and value with this number, so a value added
    // here changes it there.
    std::vector<int> levels; // dmxValues, blindValues and the whole levels, tick after tick
    bool operator==(const Trace&) const = default;
};

// Two playbacks that overlap, change hands, get held, lone, dimmed, blind,
// and fade from the live output, over 90 ticks.
Trace runScenario(bool walkEveryChannel) {
    auto& frame = frmPlayBackManager::instance();
    // The scenario runs twice in one test, so it clears the playbacks and makes the show anew.
    // Anything carried over from the first run would look like a difference between the two walks.
    frame.reDimAllPlaybackControls();
    playbacktest::makeShow(1024, 1024);
    for (long c = 1; c <= 1024; ++c) {
        ZLC1::channelFadeOut(c) = c % 3 == 0;
        ZLC1::channelFade(c) = c % 11 != 0;
    }
    ZLC1::channelProperty(10) = QStringLiteral("pan");
    ZLC1::numberOfFixtures = 1;
    ZLC1::fixturePanChannel(1) = 10;
    // Fine channels outside every cue list; a steady pan level gives a fine
    // value of 0, which writes nothing.
    ZLC1::fixturePanFineChannel(1) = 90;
    ZLC1::fixtureTiltChannel(1) = 12;
    ZLC1::fixtureTiltFineChannel(1) = 91;

    frame.clkAddPlaybackControl(1, false, true, false);
    frame.clkAddPlaybackControl(2, false, true, false);
    frmPlayBackControl* a = frame.findPlayback(1);
    frmPlayBackControl* b = frame.findPlayback(2);
    // The one setting in which the two runs differ: true gives the reference, false lets each
    // playback go through its working set.
    a->walkEveryChannel = walkEveryChannel;
    b->walkEveryChannel = walkEveryChannel;
    int three = 3;
    a->setMaxSequenceSteps(three);
    // Set again so that b's step count does not depend on what the call for a has left in the
    // variable.
    three = 3;
    b->setMaxSequenceSteps(three);
    for (long s = 1; s <= 3; ++s) {
        // The lists overlap on channels 30 to 40. The formula spreads the levels over the whole
        // range, so neighbouring channels and steps differ: channel 1 at step 1 gets 37 + 91 =
        // 128.
        for (long c = 1; c <= 40; ++c)
            a->setChaserValue(c, s, static_cast<int32_t>((c * 37 + s * 91) % 256));
        for (long c = 30; c <= 70; ++c)
            b->setChaserValue(c, s, static_cast<int32_t>((c * 53 + s * 29) % 256));
        // Rise, fall, delay and follow times differ between steps and between the two playbacks,
        // so channels start and finish their fades at different ticks.
        a->fadeUpTimes(s) = 0.3f * s;
        a->fadeDownTimes(s) = 0.45f;
        a->delayUpTimes(s) = 0.1f;
        a->followTimes(s) = 0.05f * s;
        b->fadeUpTimes(s) = 0.5f;
        b->fadeDownTimes(s) = 0.2f * s;
        b->delayDownTimes(s) = 0.15f;
    }
    // Keeps the pan level of a the same on every step, the steady case the fine channel above
    // needs.
    for (long st = 1; st <= 3; ++st)
        a->setChaserValue(10, st, 100);
    // Sends a from step 1 to step 3, so that the order of steps is not simply the next number.
    a->nextScenes(1) = 3;
    for (long c = 1; c <= 40; ++c) {
        ZLC1::channelOwner(c) = 1;
        a->setChannelTaken(c, true);
    }
    // Runs after the loop for a, so the shared channels 30 to 40 end up owned by 2 while both
    // playbacks have them taken. b has cue data up to 70 but owns only up to 60.
    for (long c = 30; c <= 60; ++c) {
        ZLC1::channelOwner(c) = 2;
        b->setChannelTaken(c, true);
    }
    a->blindTimestamp = 5;
    b->blindTimestamp = 6;
    a->cmdGo_Click();
    Trace t;
    for (int tick = 1; tick <= 90; ++tick) {
        switch (tick) {
        case 10:
            b->cmdGo_Click();
            break; // fades from a's live look
        case 15:
            // Hands back channels for which both playbacks have cue data, in the middle of their
            // fades, so the new owner must pick them up and the old one let go.
            for (long c = 35; c <= 38; ++c)
                ZLC1::channelOwner(c) = 1;
            ZLC1::channelOwner(50) = 1; // a has no data there: it writes 0
            break;
        case 20:
            a->dimmerSliderValue = 60;
            break;
        case 25:
            ZLC1::channelLone(5) = true;
            ZLC1::channelSpotlight(6) = true;
            break;
        case 30:
            // Channel 100 is in neither cue list. It is lit from outside and then given to b, so
            // b's working set has to take in a channel for which it has no data.
            ZLC1::dmxValues(100) = 77;
            ZLC1::channelOwner(100) = 2;
            break;
        case 35:
            b->dimmerScalesAll = true;
            break;
        case 40: {
            int step = -1;
            a->fadeFromCurrent(step, true, 0);
            break;
        }
        case 50:
            b->setBlindMode(true);
            break;
        case 60:
            ZLC1::channelSpotlight(6) = false;
            break;
        default:
            break;
        }
        if (tick >= 5 && tick <= 60) {
            // A live edit keeps taking the pan-fine channel from a.
            ZLC1::channelOwner(90) = 2;
            // Written before every tick in this range, so each tick meets the same taken channel
            // again instead of the result of the one before.
            ZLC1::dmxValues(90) = 33;
        }
        frame.runMasterTick();
        // Brings blindValues up to date before they are read below, so both runs are compared at
        // the same point.
        playback::ownership::syncBlindValues();
        for (long c = 1; c <= 120; ++c) {
            t.levels.push_back(ZLC1::dmxValues(c));
            t.levels.push_back(std::as_const(ZLC1::blindValues)(c));
            // Levels are fractional. Times 64 and cut to a whole number, they are compared to a
            // 64th of a step, so a small drift shows before it reaches the output.
            t.levels.push_back(static_cast<int>(a->channelLevel(c) * 64));
            t.levels.push_back(static_cast<int>(b->channelLevel(c) * 64));
        }
        t.levels.push_back(a->currentStep);
        t.levels.push_back(b->currentStep);
    }
    frame.reDimAllPlaybackControls();
    return t;
}

} // namespace

TEST_F(FrameTest, WorkingSetGivesTheOutputOfTheWalkOverEveryChannel) {
    const Trace reference = runScenario(true);
    const Trace working = runScenario(false);
    // The loop reads both lists with one index, so their lengths have to agree first.
    ASSERT_EQ(reference.levels.size(), working.levels.size());
    // An index is split by the 482 values of a tick: 965 gives value 1 of tick 3, the blind value
    // of channel 1.
    for (size_t i = 0; i < reference.levels.size(); ++i)
        ASSERT_EQ(reference.levels[i], working.levels[i])
            << "value " << i % 482 << " of tick " << i / 482 + 1;
}

TEST_F(FrameTest, CommandReachedOutsideATickRunsFromTheEventLoop) {
    testsupport::RecordingEventTargets targets;
    const QStringList& ran = targets.calls;
    addPlaybacks(1);
    frmPlayBackControl* p = frame().slot(1);
    int two = 2;
    p->setMaxSequenceSteps(two);
    p->sceneCommands(1) = QStringLiteral("2,,0,");
    p->cmdGo_Click(); // the fade into step 1 runs step 1's command
    // Nothing may run inside the click itself. No tick follows to pick the command up, so it waits
    // for the event loop, which processEvents turns once.
    EXPECT_TRUE(ran.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, QStringList{"pause 1"});
}

TEST_F(FrameTest, LivePlaybacksListTheVisibleLiveAndAlteredOnes) {
    addPlaybacks(4);
    frame().slot(1)->setVisible(true);
    // The four slots cover the rule: visible and live is listed, live but hidden is not, visible
    // and altered is, and merely visible is not.
    frame().slot(1)->iAmLivePlayback = true;
    frame().slot(1)->livePlaybackName = QStringLiteral("Use Presets to Create");
    frame().slot(2)->iAmLivePlayback = true; // hidden
    frame().slot(3)->setVisible(true);
    frame().slot(3)->alteredPlayback = true;
    frame().slot(3)->livePlaybackName = QStringLiteral("Blue");
    frame().slot(4)->setVisible(true); // neither
    QStringList listed;
    for (const playback::clsLivePlayback& l : playback::returnLivePlaybacks())
        listed << QStringLiteral("%1 %2").arg(l.myPlaybackNumber).arg(l.myPlaybackName);
    EXPECT_EQ(listed, (QStringList{"1 Use Presets to Create", "3 Blue"}));
}

// The RGB heads none of whose channels anyone owns show their mix scaled by
// the dimmer of the last playback the tick ran, as every playback colouring
// them in turn leaves them; a tick in which nothing they follow from changed
// stores no colour at all.
TEST_F(FrameTest, HeadsNobodyOwnsShowTheLastPlaybacksDimmerAndAreStoredOnlyOnAChange) {
    ClsFixture& rgb = ZLC1::lightClasses(1);
    rgb.rgbFixture = true;
    // Counted from 1 within the fixture and added to its start for the colour entries: the head at
    // 11 has its colour in 12, 13 and 14, while its levels lie in 11, 12 and 13.
    rgb.redChannel = 1;
    rgb.greenChannel = 2;
    rgb.blueChannel = 3;
    // Head 1 at channel 1 belongs to playback 1; heads 2 and 3 are nobody's.
    const long starts[] = {1, 11, 21};
    ZLC1::numberOfFixtures = 3;
    for (int f = 1; f <= 3; ++f) {
        ZLC1::fixtureLightClass(f) = 1;
        ZLC1::fixtureStartChannel(f) = static_cast<qint16>(starts[f - 1]);
    }
    addPlaybacks(2);
    frmPlayBackControl* p[2] = {frame().slot(1), frame().slot(2)};
    // Playback 1 owns channels 1 to 3, which is head 1. Playback 2 owns 5 to 7, which belong to no
    // head, so its dimmer can show only on the heads nobody owns.
    const long owned[2] = {1, 5};
    for (int k = 0; k < 2; ++k) {
        int two = 2;
        p[k]->setMaxSequenceSteps(two);
        for (long c = owned[k]; c <= owned[k] + 2; ++c) {
            ZLC1::channelOwner(c) = static_cast<qint16>(k + 1);
            p[k]->setChaserValue(c, 1, 90);
            p[k]->setChaserValue(c, 2, 90);
        }
        ZLC1::channelFadeOut(owned[k]) = true;
        // Different dimmers, so the colour of a head tells which playback's factor was used.
        p[k]->dimmerSliderValue = k == 0 ? 80 : 50;
        p[k]->cmdGo_Click();
    }
    const std::pair<long, int> levels[] = {{11, 200}, {12, 101}, {13, 0}, {21, 255}, {22, 17}, {23, 255}};
    for (auto [c, v] : levels)
        ZLC1::dmxValues(c) = v;
    // A fade-out channel's level went out dimmed already: it shows as it is.
    auto mix = [](long start, float factor) {
        int v[3];
        for (int k = 0; k < 3; ++k) {
            const double f = std::as_const(ZLC1::channelFadeOut)(start + k) ? 1.0 : double(factor);
            // Rounds a half to the even number: at a factor of 0.5, 200 gives 100 and 101 gives 50
            // from 50.5. Another rounding would be off by one step of green.
            v[k] = std::clamp(
                static_cast<int>(platform::roundHalfEven(f * std::as_const(ZLC1::dmxValues)(start + k))), 0,
                255);
        }
        // Red is in the lowest byte, green in the next, blue above it: 100, 50 and 0 give 100 +
        // 256 * 50 = 12900.
        return v[0] + 256 * v[1] + 65536 * v[2];
    };
    // A const view, so the lookups below are const calls and cannot themselves pass for a store
    // when generation() is compared.
    const auto& shown = std::as_const(ZLC1::channelDisplayColor);
    struct Case {
        const char* what;
        std::function<void()> change;
        int last; // the playback the tick runs last
    };
    const std::vector<Case> cases = {
        {"both run", [] {}, 1},
        {"a level written from outside", [] { ZLC1::dmxValues(12) = 40; }, 1},
        {"the last playback's dimmer", [&] { p[1]->dimmerSliderValue = 30; }, 1},
        {"a colour written elsewhere", [] { ZLC1::channelDisplayColor(23) = 7; }, 1},
        {"a colour of the first playback asked for between ticks", [&] { p[0]->updateColorMixers(); }, 1},
        {"the last playback stops", [&] { p[1]->timerRunning = false; }, 0},
        {"head 3 taken by playback 2, which does not run",
         [] { ZLC1::channelOwner(21) = ZLC1::channelOwner(22) = ZLC1::channelOwner(23) = 2; }, 0},
    };
    for (int i = 0; i < 3; ++i)
        frame().runMasterTick();
    // The changes add up, as no case is undone: the dimmer of 30 stays, and playback 2 is still
    // stopped when it takes head 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the change, for the last case: an owner that does not run colours nothing,
        // so all three entries must keep this value.
        const int head3 = shown(24);
        c.change();
        frame().runMasterTick();
        // Read after the tick, so that a slider the case has moved is already in the factor.
        const float factor = p[c.last]->dimmerFactor;
        // At a factor of 0 the scaled channels would all be black, and the comparison could no
        // longer tell the two playbacks apart.
        ASSERT_GT(factor, 0.0f);
        for (long at : {12, 13, 14})
            EXPECT_EQ(shown(at), mix(11, factor)) << at;
        for (long at : {22, 23, 24})
            if (ZLC1::channelOwner(21) == 0)
                EXPECT_EQ(shown(at), mix(21, factor)) << at;
            else
                EXPECT_EQ(shown(at), head3) << "owned by a playback that does not run: left as it was";
        EXPECT_EQ(shown(2), mix(1, p[0]->dimmerFactor)) << "playback 1's own head";
        // generation() changes with a store, even of an equal value, so the three quiet ticks must
        // leave the count as it is. Comparing colours alone would not notice a needless store.
        const uint64_t stored = shown.generation();
        for (int i = 0; i < 3; ++i)
            frame().runMasterTick();
        EXPECT_EQ(shown.generation(), stored) << "nothing changed, yet a colour was stored";
    }
}

// The send keeps its copy of what went out equal to the levels, whoever
// wrote them: the passes of the running playbacks, a write between ticks, a
// tick source after the send, a write to the copy itself.
TEST_F(FrameTest, TheCopyOfWhatWentOutFollowsEveryWriterOfTheLevels) {
    addPlaybacks(2);
    // One playback works in universe 1 and the other in universe 2, so the copy is checked in
    // both.
    const long owned[2] = {2, 600};
    for (int k = 0; k < 2; ++k) {
        frmPlayBackControl* p = frame().slot(k + 1);
        int four = 4;
        p->setMaxSequenceSteps(four);
        for (long c = owned[k]; c <= owned[k] + 2; ++c) {
            ZLC1::channelOwner(c) = static_cast<qint16>(k + 1);
            ZLC1::channelFade(c) = true;
            ZLC1::channelProperty(c) = QStringLiteral("Dimmer");
            // Differs by step and by channel: channel 600 gets 45 at step 1 and 165 at step 4.
            for (long s = 1; s <= 4; ++s)
                p->setChaserValue(c, s, static_cast<int32_t>(40 * s + c % 7));
        }
        // 0.2 s is four ticks, so the levels keep moving through the three ticks of each case.
        for (long s = 1; s <= 4; ++s)
            p->fadeUpTimes(s) = p->fadeDownTimes(s) = 0.2f;
        p->cmdGo_Click();
    }
    int late = 0;
    playback::FunctionTickSource afterSend{[&](playback::TickBuffers& f) {
        // Writes after the send and after the check, so the copy is behind until the next send.
        // The check in the following tick finds out whether the 91 was picked up.
        if (late) f.dmxValues(800) = late;
    }};
    // Checked right after the send, before the late writer.
    int wrong = 0;
    playback::FunctionTickSource check{[&](playback::TickBuffers& f) {
        // Compares every channel, including those no playback owns. All differences are counted,
        // but only the first three are reported, so a broad failure stays readable.
        for (long c = 1; c <= 1024; ++c)
            if (f.lastSentValues(c) != std::as_const(f.dmxValues)(c) && ++wrong < 4)
                ADD_FAILURE() << "channel " << c;
    }};
    frame().tickSources.add(playback::tickorder::frameSend + 1, check);
    frame().tickSources.add(playback::tickorder::paletteDisplay, afterSend);
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"the passes alone", [] {}},
        {"a level written between ticks", [] { ZLC1::dmxValues(700) = 33; }},
        {"a tick source after the send", [&] { late = 91; }},
        {"the copy written elsewhere", [] { ZLC1::lastSentValues(900) = 5; }},
        {"a channel given up between ticks",
         [] {
             // The former owner no longer writes this channel, so the 77 stays as a plain level,
             // and the copy must take it although no pass touches it.
             ZLC1::channelOwner(601) = 0;
             ZLC1::dmxValues(601) = 77;
         }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        change();
        // At least two ticks are needed: the late writer acts in the first, and the check sees its
        // effect in the second.
        for (int t = 0; t < 3; ++t) {
            frame().runMasterTick();
            late = 0; // once
        }
    }
    EXPECT_EQ(wrong, 0);
    frame().tickSources.remove(check);
    frame().tickSources.remove(afterSend);
}

// A GO fades from the live look on every patched channel of the show; the
// playback writes only those it owns, and the advance after it gives the
// borrowed step its own values back and leaves the rest of a lit show alone.
TEST_F(FrameTest, AGoBorrowsTheLiveLookOfEveryPatchedChannelAndTheAdvanceGivesItBack) {
    addPlaybacks(1);
    frmPlayBackControl* p = frame().slot(1);
    for (long c = 1; c <= 1024; ++c) {
        ZLC1::channelProperty(c) = QStringLiteral("Dimmer");
        ZLC1::channelFade(c) = true;
        // Gives the live look a pattern that can be checked: channel 2 stands at 102, channel 700
        // at 100.
        ZLC1::dmxValues(c) = 100 + c % 50;
    }
    // Lit at 100 like the others but not patched, so the borrowed step must hold 0 for it.
    ZLC1::channelProperty(800) = QStringLiteral("none");
    int two = 2;
    p->setMaxSequenceSteps(two);
    for (long c = 1; c <= 3; ++c) {
        ZLC1::channelOwner(c) = 1;
        p->setChaserValue(c, 1, 40);
        p->setChaserValue(c, 2, 60);
    }
    p->cmdGo_Click();
    // The borrowed step holds the live look, on the channels nobody owns too.
    EXPECT_EQ(p->chaserValue(2, 0), 102);
    EXPECT_EQ(p->channelLevel(2), 102.0f);
    EXPECT_EQ(p->chaserValue(700, 0), 100);
    EXPECT_EQ(p->chaserValue(800, 0), 0) << "not patched";
    // No fade times are set, so the first tick already reaches step 1 and gives step 0 its own
    // values back.
    frame().runMasterTick();
    EXPECT_EQ(p->currentStep, 1);
    EXPECT_EQ(p->chaserValue(2, 0), 0);
    EXPECT_EQ(p->chaserValue(700, 0), 0);
    EXPECT_EQ(ZLC1::dmxValues(2), 40);
    EXPECT_EQ(ZLC1::dmxValues(700), 100); // nobody's: left as it was
    // The borrowing went over the whole show, but the channels to be walked in each tick stay the
    // three that are owned.
    EXPECT_EQ(p->workingSet(), (std::vector<int32_t>{1, 2, 3}));
}

// A channel that a fading playback comes to own in the middle of a fade from
// the live look (a generator writes a step value to it) goes on from what
// the stage showed, toward its new value, instead of dropping toward dark.
TEST_F(FrameTest, AChannelTakenDuringAFadeFromTheLiveLookGoesOnFromWhatTheStageShowed) {
    addPlaybacks(1);
    frmPlayBackControl* p = frame().slot(1);
    for (long c = 1; c <= 3; ++c) {
        ZLC1::channelOwner(c) = 1;
        p->setChaserValue(c, 1, 40);
        p->setChaserValue(c, 2, 60);
    }
    int two = 2;
    p->setMaxSequenceSteps(two);
    ZLC1::dmxValues(14) = 150;        // lit, nobody's
    p->fadeFromCurrentFadeUpTime = 1; // 20 ticks
    int one = 1;
    // Fades from the live look into step 1. Until it arrives the playback stands at step 0, which
    // the loop at the end waits on.
    p->fadeFromCurrent(one, true, 0);
    // Five of the 20 ticks, so the channel is taken with most of the fade still ahead.
    for (int t = 0; t < 5; ++t)
        frame().runMasterTick();
    ASSERT_EQ(ZLC1::dmxValues(14), 150) << "nobody's: not written";
    // Stores 50 for channel 14 at step 1 on behalf of playback 1, which becomes its owner by this,
    // as the next line makes sure.
    frame::routes().recieveChaserValueData(14, 1, 50, 1, false);
    ASSERT_EQ(ZLC1::channelOwner(14), 1);
    frame().runMasterTick();
    // A straight fall from 150 to 50 over 20 ticks would stand at 120 after six. The limit of 100
    // leaves room for that, but not for a start from dark.
    EXPECT_GT(ZLC1::dmxValues(14), 100) << "dropped from the live look";
    while (p->currentStep == 0) {
        EXPECT_LE(ZLC1::dmxValues(14), 150);
        frame().runMasterTick();
    }
    EXPECT_EQ(ZLC1::dmxValues(14), 50);
}

// A fading level goes out as its whole part, times the dimmer where the
// dimmer scales it: every tick, also after the dimmer moved in mid-fade, and
// never from a level the fade has not moved into range.
TEST_F(FrameTest, FadingLevelsFollowTheDimmerAsItMovesMidFade) {
    addPlaybacks(1);
    frmPlayBackControl* p = frame().slot(1);
    int two = 2;
    p->setMaxSequenceSteps(two);
    // Channel 3 fades out with the dimmer; 4 goes out as it is; 5 and 6 rise.
    const long channels[] = {3, 4, 5, 6};
    const int from[] = {250, 200, 0, 10};
    const int to[] = {7, 30, 255, 254};
    for (int k = 0; k < 4; ++k) {
        const long c = channels[k];
        ZLC1::channelFade(c) = true;
        // One falling and one rising channel follow the dimmer, and one of each goes out unscaled,
        // so both directions are checked both ways.
        ZLC1::channelFadeOut(c) = c == 3 || c == 5;
        ZLC1::channelOwner(c) = 1;
        p->setChannelTaken(c, true);
        p->setChaserValue(c, 1, from[k]);
        p->setChaserValue(c, 2, to[k]);
    }
    p->fadeUpTimes(1) = p->fadeDownTimes(1) = p->fadeUpTimes(2) = p->fadeDownTimes(2) = 1.0f;
    p->cmdGo_Click();
    // One value for each tick: 15 ticks, fewer than the 20 of a one-second fade, so the dimmer
    // moves while the channels are still fading. It also goes to 0 and back to full, where a level
    // kept from the tick before would show.
    const int dimmers[] = {100, 100, 80, 80, 37, 37, 37, 0, 0, 100, 55, 55, 55, 55, 55};
    int checked = 0;
    for (int dimmer : dimmers) {
        p->dimmerSliderValue = dimmer;
        frame().runMasterTick();
        for (const long c : channels) {
            const float level = p->channelLevel(c);
            // Levels outside the range of output are left out. Those between -1 and 0 count, since
            // cutting off the fraction makes them 0.
            if (!(level > -1 && level < 256)) continue;
            const int whole = static_cast<int>(level);
            const bool scaled = ZLC1::channelFadeOut(c);
            // The product is formed in float and only then rounded, a half going to the even
            // number: 201 at a factor of 0.5 gives 100.5 and goes out as 100.
            const int expected =
                scaled ? static_cast<int>(std::nearbyint(double(static_cast<float>(whole) * p->dimmerFactor)))
                       : whole;
            EXPECT_EQ(ZLC1::dmxValues(c), expected) << "channel " << c << " at dimmer " << dimmer;
            ++checked;
        }
    }
    // 15 ticks with four channels allow 60 checks. The bound makes sure that the range test above
    // has not skipped most of them.
    EXPECT_GT(checked, 40);
}
