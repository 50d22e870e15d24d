// Recording the live output into steps and editing the cue list.
#include "SeqFixture.h"

#include <gtest/gtest.h>

using namespace seqtest;

namespace {

// Runs recording, copy, paste, insert and delete on real playbacks, while the fixture's own
// members stand in for the console's time boxes, the window and the clipboard bookkeeping. SetUp
// hooks callbacks onto those members, so a test steers the engine by changing a member and reads
// back what the engine reported. Levels, owners and the clipboard live in ZLC1, which all
// playbacks share; cue lists and times belong to one playback. The tests set ZLC1 and the current
// step first, call one command, then check both sides.
class RecordingTest : public SeqTest {
  protected:
    void SetUp() override {
        SeqTest::SetUp();
        // The boxes are read when the engine asks, so a test may change one between two calls and
        // the next call sees the new text.
        fakes.consoleTimeBox = [this](int i) { return boxes[i]; };
        window.on.windowVisible = [this] { return visible; };
        window.on.showWindow = [this] { ++shown; };
        // Copy hands over just a playback number and a step. The levels travel in
        // ZLC1::sceneClipboard, and the times are looked up when they are needed, through
        // fadeTimesOf below.
        frameCalls_.setClipboardSource = [this](int p, int s) {
            sourcePlayback = p;
            sourceStep = s;
        };
        frameCalls_.clipboardSource = [this](int& p, int& s) {
            p = sourcePlayback;
            s = sourceStep;
        };
        // Searches the test's playbacks by number. With no match it returns false and leaves t
        // untouched, so the caller has to supply times of its own.
        frameCalls_.fadeTimesOf = [this](int number, long step, float t[5]) {
            for (auto& p : playbacks)
                if (p.e().myPlaybackNumber == number) {
                    p.e().giveMeFadeTimes(step, t[0], t[1], t[2], t[3], t[4]);
                    return true;
                }
            return false;
        };
        // The clipboard is shared through ZLC1 and is no member of this fixture, so it is zeroed
        // here; otherwise levels copied earlier could pass for a paste result.
        for (long c = 1; c <= ZLC1::sceneClipboard.ubound(); ++c)
            ZLC1::sceneClipboard(c) = 0;
    }
    // Five steps, channel 1 at 10 x the step number, each step named and timed.
    Playback& fiveSteps(int number = 1) {
        // Channel 1 and the names carry the step number, so a check can tell where a moved step
        // came from: 30, "S3", "cmd3" and a delay of 0.3 all mean the old step 3.
        Playback& p = add(number);
        cueList(p, {{10}, {20}, {30}, {40}, {50}});
        for (long s = 1; s <= 5; ++s) {
            p.e().sceneNames(s) = QStringLiteral("S%1").arg(s);
            p.e().sceneCommands(s) = QStringLiteral("cmd%1").arg(s);
            p.e().delayUpTimes(s) = 0.1f * s;
            p.e().nextScenes(s) = 0;
        }
        return p;
    }
    // In order: fade up, fade down, delay up, delay down, follow and next scene. A next scene of
    // -1 leaves the step's stored one as it is.
    QString boxes[6] = {QStringLiteral("2"),    QStringLiteral("3"), QStringLiteral("0.5"),
                        QStringLiteral("0.25"), QStringLiteral("1"), QStringLiteral("-1")};
    bool visible = false;
    int shown = 0;
    int sourcePlayback = 0, sourceStep = 0;
};

TEST_F(RecordingTest, RecordAndAddOnAnEmptyPlaybackMakesStepOne) {
    Playback& p = add(1);
    ZLC1::channelOwner(1) = 1;
    ZLC1::channelOwner(2) = 1;
    ZLC1::dmxValues(1) = 77;
    ZLC1::dmxValues(2) = 300; // outside a level: not stored
    ZLC1::dmxValues(3) = 55;  // not owned
    // Cleared first, so that the check after recording proves the record itself set it.
    ZLC1::sequenceChanged = false;
    p.o().recordScene(true);
    EXPECT_EQ(p.e().maxSteps, 1);
    EXPECT_EQ(p.e().currentStep, 1);
    EXPECT_EQ(p.e().chaserValue(1, 1), 77);
    EXPECT_EQ(p.e().chaserValue(2, 1), 0);
    EXPECT_EQ(p.e().chaserValue(3, 1), 0);
    EXPECT_EQ(p.e().sceneNames(1), QStringLiteral("Scene 1"));
    EXPECT_FLOAT_EQ(p.e().fadeUpTimes(1), 2);
    EXPECT_FLOAT_EQ(p.e().sequenceFadeDownTimes(1), 3);
    EXPECT_FLOAT_EQ(p.e().delayUpTimes(1), 0.5f);
    EXPECT_FLOAT_EQ(p.e().delayDownTimes(1), 0.25f);
    EXPECT_FLOAT_EQ(p.e().followTimes(1), 1);
    EXPECT_TRUE(ZLC1::sequenceChanged);
    EXPECT_TRUE(p.e().getRecordPlusLast());
    EXPECT_FALSE(p.e().recordPending);
    // The window reports itself hidden, so recording brings it up, once.
    EXPECT_EQ(shown, 1);

    // In record-and-add mode the live store leaves the cue list alone.
    ZLC1::dmxValues(1) = 5;
    p.o().updateCurrentSceneValues();
    EXPECT_EQ(p.e().chaserValue(1, 1), 77);
}

TEST_F(RecordingTest, RecordStoresTheLiveLevelsAndStepsOn) {
    struct Case {
        const char* name;
        bool add;
        int at;       // current step before
        int stored;   // step that receives the live level
        int after;    // current step after
        int maxSteps; // steps after
    };
    // Record and add writes behind the current step: from 3 it overwrites step 4 and the count
    // stays 5, and only from the last step does the list grow to 6. Plain record writes into the
    // current step and then moves on, wrapping from 5 to 1.
    const Case cases[] = {
        {"record and add inside", true, 3, 4, 4, 5},
        {"record and add at the end", true, 5, 6, 6, 6},
        {"record inside", false, 3, 3, 4, 5},
        {"record at the end", false, 5, 5, 1, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Playback& p = fiveSteps();
        p.e().currentStep = k.at;
        // No step holds 99 beforehand, so finding it in the stored step can only come from the
        // live output.
        ZLC1::dmxValues(1) = 99;
        p.o().recordScene(k.add);
        EXPECT_EQ(p.e().chaserValue(1, k.stored), 99);
        EXPECT_EQ(p.e().currentStep, k.after);
        EXPECT_EQ(p.e().maxSteps, k.maxSteps);
        // Names are kept; a new step gets one.
        EXPECT_EQ(p.e().sceneNames(k.stored),
                  k.stored == 6 ? QStringLiteral("Scene 6") : QStringLiteral("S%1").arg(k.stored));
        // The next case builds playback 1 again. The reference p is dead from here on.
        playbacks.clear();
    }
}

TEST_F(RecordingTest, StoreOfTheLiveLevelsUndoesTheDimmer) {
    Playback& p = add(1);
    cueList(p, {{0, 0}});
    p.e().currentStep = 1;
    ZLC1::channelFadeOut(1) = true;
    ZLC1::dmxValues(1) = 100;
    ZLC1::dmxValues(2) = 100;
    p.o().changeDimmerValue(50);
    p.o().updateCurrentSceneValues();
    // Channel 1 follows the dimmer: an output of 100 at 50 percent is stored as 100 / 0.5 = 200.
    // Channel 2 is no fade-out channel, so its 100 is stored unchanged.
    EXPECT_EQ(p.e().chaserValue(1, 1), 200);
    EXPECT_FLOAT_EQ(p.e().channelLevel(1), 200);
    EXPECT_EQ(p.e().chaserValue(2, 1), 100);
    EXPECT_EQ(p.e().currentStep, 1);
}

TEST_F(RecordingTest, TimeBoxesGoIntoOneStepOrEveryStep) {
    Playback& p = fiveSteps();
    p.e().currentStep = 2;
    p.e().nextScenes(2) = 4;
    boxes[5] = QStringLiteral("3");
    p.e().timerRunning = true; // running: the next scene stays
    p.o().setFadeTimesFromMainDesk(false);
    EXPECT_EQ(p.e().nextScenes(2), 4);
    EXPECT_FLOAT_EQ(p.e().fadeUpTimes(2), 2);
    // The argument false limits the boxes to the current step; step 3 keeps the 0.2 it was built
    // with.
    EXPECT_FLOAT_EQ(p.e().fadeUpTimes(3), 0.2f);
    p.e().timerRunning = false;
    p.o().setFadeTimesFromMainDesk(false);
    EXPECT_EQ(p.e().nextScenes(2), 3);
    boxes[5] = QStringLiteral("-1");
    p.e().nextScenes(2) = 4;
    p.o().setFadeTimesFromMainDesk(true);
    EXPECT_EQ(p.e().nextScenes(2), 4);
    // Starts at 0 because storing into every step fills slot 0 as well.
    for (long s = 0; s <= 5; ++s)
        EXPECT_FLOAT_EQ(p.e().followTimes(s), 1) << s;

    boxes[2] = QStringLiteral("1.5");
    p.o().setAllFadeValues(2);
    // Setting one time for all steps reaches slot 6, one past the cue list, while the earlier
    // store of all boxes ended at step 5. That is why the delay down in slot 6 is still 0.
    for (long s = 1; s <= 6; ++s) {
        EXPECT_FLOAT_EQ(p.e().delayUpTimes(s), 1.5f) << s;
        EXPECT_FLOAT_EQ(p.e().delayDownTimes(s), s <= 5 ? 0.25f : 0.0f) << s;
    }
}

TEST_F(RecordingTest, CopyInOnePlaybackPasteInAnother) {
    Playback& one = fiveSteps(1);
    one.e().setChaserValue(100, 2, 9); // unpatched, not owned
    long two = 2;
    one.e().setMyFadeTimes(two, 1.5f, 2.5f, 0.75f, 0.5f, 4);
    one.e().currentStep = 2;
    one.o().clkCopyScene_Click();
    EXPECT_EQ(sourcePlayback, 1);
    EXPECT_EQ(sourceStep, 2);
    EXPECT_EQ(ZLC1::sceneClipboard(1), 20);

    Playback& three = add(3);
    cueList(three, {{1}, {2}, {3}, {4}, {5}, {6}}, 0.2f);
    ZLC1::channelOwner(1) = 1; // still playback 1's
    three.e().currentStep = 5;
    ZLC1::currentPlayback = 3;
    ZLC1::sceneClipboard(7) = -1; // left alone by the paste
    // Set to a value that is neither 0 nor -1, so a skipped channel can be told from one that was
    // written.
    three.e().setChaserValue(7, 5, 66);
    three.o().clkPasteScene_Click();
    EXPECT_EQ(three.e().chaserValue(1, 5), 20);
    EXPECT_EQ(ZLC1::channelOwner(1), 3);
    EXPECT_EQ(three.e().chaserValue(100, 5), 9);
    EXPECT_EQ(ZLC1::channelOwner(100), 3);
    EXPECT_EQ(three.e().chaserValue(7, 5), 66);
    EXPECT_EQ(three.e().currentStep, 5); // shown again, stopped
    EXPECT_FALSE(three.e().getTimerStatus());
    float t[5];
    // These are the times given to step 2 of playback 1, fetched through fadeTimesOf with the
    // source that the copy reported.
    three.e().giveMeFadeTimes(5, t[0], t[1], t[2], t[3], t[4]);
    EXPECT_FLOAT_EQ(t[0], 1.5f);
    EXPECT_FLOAT_EQ(t[1], 2.5f);
    EXPECT_FLOAT_EQ(t[2], 0.75f);
    EXPECT_FLOAT_EQ(t[3], 0.5f);
    EXPECT_FLOAT_EQ(t[4], 4);

    // A console playback of lower priority may not take the channel.
    three.e().playbackPriority = 4;
    // The first paste moved the channel to playback 3, so it has to be handed back before the
    // refusal can be seen.
    ZLC1::channelOwner(1) = 1;
    three.o().clkPasteScene_Click();
    EXPECT_EQ(ZLC1::channelOwner(1), 1);

    // No source playback: the pasted step's times become 0.
    three.e().playbackPriority = 5;
    // No playback has the number 42, so fadeTimesOf returns false.
    sourcePlayback = 42;
    three.o().clkPasteScene_Click();
    three.e().giveMeFadeTimes(5, t[0], t[1], t[2], t[3], t[4]);
    EXPECT_FLOAT_EQ(t[0], 0);
    EXPECT_FLOAT_EQ(t[4], 0);
}

TEST_F(RecordingTest, InsertAfterPutsTheCopiedSceneBehindTheCurrentStep) {
    Playback& one = add(1);
    cueList(one, {{0, 0}, {170, 180}});
    one.e().currentStep = 2;
    one.o().clkCopyScene_Click();

    Playback& three = add(3);
    int steps = 3;
    three.e().setMaxSequenceSteps(steps);
    three.e().maxSteps = 3;
    for (long s = 1; s <= 3; ++s) {
        // Channel 5 and the fade up time equal the step number, which shows after the insert which
        // step each row came from.
        three.e().setChaserValue(5, s, int(s));
        three.e().sceneNames(s) = QStringLiteral("T%1").arg(s);
        three.e().fadeUpTimes(s) = float(s);
    }
    ZLC1::channelOwner(5) = 3;
    ZLC1::channelOwner(1) = 1;
    ZLC1::channelOwner(2) = 1;
    ZLC1::currentPlayback = 3;
    three.e().currentStep = 2;
    three.e().setChannelLevel(5, 2);
    // The first flag chooses behind (true) or before (false) the current step; the second asks for
    // a blackout scene.
    three.o().insertscene(true, false);
    EXPECT_EQ(three.e().maxSteps, 4);
    EXPECT_EQ(three.e().currentStep, 3);
    EXPECT_EQ(three.e().chaserValue(5, 2), 2); // step 2 keeps its values
    EXPECT_EQ(three.e().chaserValue(1, 3), 170);
    EXPECT_EQ(three.e().chaserValue(2, 3), 180);
    EXPECT_EQ(three.e().chaserValue(5, 3), 2);       // the live level of the console playback's channel
    EXPECT_FLOAT_EQ(three.e().fadeUpTimes(3), 0.2f); // the copied step's times
    EXPECT_EQ(three.e().chaserValue(5, 4), 3);       // the old step 3 moved down
    EXPECT_EQ(three.e().sceneNames(4), QStringLiteral("T3"));
    EXPECT_FLOAT_EQ(three.e().fadeUpTimes(4), 3);
}

TEST_F(RecordingTest, InsertedBlackoutSceneIsDarkInColourAndDimmer) {
    Playback& p = add(1);
    cueList(p, {{200, 150, 90}, {10, 10, 10}});
    ZLC1::channelProperty(1) = QStringLiteral("dimmer");
    ZLC1::channelProperty(2) = QStringLiteral("red");
    ZLC1::channelProperty(3) = QStringLiteral("pan");
    p.e().sceneNames(1) = QStringLiteral("Look");
    p.e().currentStep = 1;
    ZLC1::currentPlayback = 1;
    p.o().insertscene(false, true);
    EXPECT_EQ(p.e().maxSteps, 3);
    EXPECT_EQ(p.e().currentStep, 1);
    EXPECT_EQ(p.e().chaserValue(1, 1), 0);
    EXPECT_EQ(p.e().chaserValue(2, 1), 0);
    // Only the dimmer and colour channels go dark. Pan keeps 90, so the blackout does not change
    // the position.
    EXPECT_EQ(p.e().chaserValue(3, 1), 90);
    EXPECT_EQ(p.e().sceneNames(1), QStringLiteral("Look"));
    EXPECT_EQ(p.e().chaserValue(1, 2), 200); // the old step 1 behind it
    EXPECT_TRUE(p.e().waitForGo(1));
    EXPECT_TRUE(p.e().waitForGo(2));
    EXPECT_EQ(sourcePlayback, 1);
    // The source is the original look, which the insert pushed from step 1 to step 2.
    EXPECT_EQ(sourceStep, 2);
}

TEST_F(RecordingTest, DeleteMovesTheLaterStepsUp) {
    Playback& p = fiveSteps();
    // Slot 5 still holds 50 but lies outside the list. The move ends at the last step in use, so
    // the freed slot 4 reads 0 and not 50.
    p.e().maxSteps = 4;
    p.e().waitForGo(3) = true;
    p.e().nextScenes(4) = 1;
    p.e().currentStep = 2;
    p.o().clkDeleteScene_Click();
    EXPECT_EQ(p.e().maxSteps, 3);
    EXPECT_EQ(p.e().chaserValue(1, 2), 30);
    EXPECT_EQ(p.e().chaserValue(1, 3), 40);
    EXPECT_EQ(p.e().chaserValue(1, 4), 0); // the owned channels of the freed slot
    EXPECT_EQ(p.e().sceneNames(2), QStringLiteral("S3"));
    EXPECT_EQ(p.e().sceneCommands(3), QStringLiteral("cmd4"));
    EXPECT_FLOAT_EQ(p.e().delayUpTimes(2), 0.3f);
    EXPECT_TRUE(p.e().waitForGo(2));
    EXPECT_EQ(p.e().nextScenes(3), 1);
    EXPECT_TRUE(p.e().stepByHand); // Back ran
}

// The grid shows a sequence's own fade times: a deleted or inserted step
// takes them along with its name, so no row shows another step's times.
TEST_F(RecordingTest, DeleteAndInsertMoveTheSequencesOwnFadeTimesWithTheirSteps) {
    const struct {
        const char* what;
        bool insert;
        long checkedStep, fromStep;
    } cases[] = {{"delete at step 2", false, 2, 3}, {"insert before step 2", true, 3, 2}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Playback& p = fiveSteps();
        p.e().maxSteps = 4;
        for (long s = 1; s <= 5; ++s) {
            // Up and down times differ by 10, so swapped columns would show as well: the old step
            // 3 has to read 3 and 13.
            p.e().sequenceFadeUpTimes(s) = float(s);
            p.e().sequenceFadeDownTimes(s) = float(10 + s);
        }
        p.e().currentStep = 2;
        ZLC1::currentPlayback = 1;
        if (k.insert)
            p.o().insertscene(false, false);
        else
            p.o().clkDeleteScene_Click();
        EXPECT_EQ(p.e().sceneNames(k.checkedStep), QStringLiteral("S%1").arg(k.fromStep));
        EXPECT_FLOAT_EQ(p.e().sequenceFadeUpTimes(k.checkedStep), float(k.fromStep));
        EXPECT_FLOAT_EQ(p.e().sequenceFadeDownTimes(k.checkedStep), float(10 + k.fromStep));
        playbacks.clear();
    }
}

TEST_F(RecordingTest, StepCommandStrings) {
    Playback& p = fiveSteps(2);
    p.e().currentStep = 3;
    ZLC1::currentPlayback = 1;
    // Step 0 stands for the current step, here 3. The call also makes this playback the current
    // one, which is why 1 was set before it.
    p.o().setSceneStringLong(QStringLiteral("2,Blue,4,0"), 0);
    EXPECT_EQ(p.e().sceneCommands(3), QStringLiteral("2,Blue,4,0"));
    EXPECT_EQ(ZLC1::currentPlayback, 2);
    EXPECT_EQ(p.o().getSceneStringLong(0), QStringLiteral("2,Blue,4,0"));
    EXPECT_EQ(p.o().getSceneStringLong(1), QStringLiteral("cmd1"));
    p.o().setSceneStringLong(QStringLiteral("x"), 9); // beyond the cue list
    for (long s = 1; s <= 5; ++s)
        EXPECT_NE(p.e().sceneCommands(s), QStringLiteral("x"));
    p.o().setSceneStringLong(QStringLiteral("y"), 5);
    EXPECT_EQ(p.e().sceneCommands(5), QStringLiteral("y"));

    // On an empty playback a step is recorded first.
    Playback& q = add(3);
    q.o().setSceneStringLong(QStringLiteral("z"), 0);
    EXPECT_EQ(q.e().maxSteps, 1);
    EXPECT_EQ(q.e().sceneCommands(1), QStringLiteral("z"));
}

} // namespace
