// The frame's load of a sequence file into a playback, with the playback's
// own reader: choosing the playback, taking the channels, starting it.
#include "core/ZLC1.h"
#include "core/services/PlaybackFrame.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/SequenceFile.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/frmPlayBackManager.h"
#include "support/FrameCalls.h"
#include "support/RecordingEventTargets.h"
#include "support/ScopedService.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"
#include "support/TwoStepSequence.h"

#include <gtest/gtest.h>

namespace {

class SequenceInDocTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        frame().reDimAllPlaybackControls();
        playbacktest::makeShow(512, 16);
        frmPlayBackManager::installSeams();
        frmPlayBackControl::sequenceReader() = playback::readSequenceIntoPlayback;
        frame().HiResTimer1.setInterval(50);
    }
    void TearDown() override {
        frame().reDimAllPlaybackControls();
        ProgramFolderTest::TearDown();
    }
    static frmPlayBackManager& frame() { return frmPlayBackManager::instance(); }
    // The look beneath and the clipboard's source are the frame's.
    testsupport::ScopedService<services::PlaybackFrame> frameCalls{frmPlayBackManager::service()};
    QString seq(const QString& name, const QByteArray& bytes) {
        writeFile(QStringLiteral("Sequences/Show/") + name, bytes);
        return file(QStringLiteral("Sequences/Show/") + name);
    }
    static void tick(frmPlayBackControl* p, int n = 1) {
        for (int i = 0; i < n; ++i)
            p->tmrPlayBackEvent_Timer();
    }
    testsupport::PanelCalls panel_;
    // The frame as it answers for itself.
    testsupport::FrameCalls frameCalls_{testsupport::frameWindowOnly()};
};

TEST_F(SequenceInDocTest, LoadedSequenceFadesFromTheLiveOutputAndTheLaterLoadWins) {
    const QString a = seq(QStringLiteral("A.ZSQ"), testsupport::twoSteps(200, 100, true, 0.2f));
    int doc = 0;
    ASSERT_EQ(frame().loadSequenceInDoc(doc, a, false, false, 100, 0), 1);
    frmPlayBackControl* one = frame().slot(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->theSequenceFilename, a);
    EXPECT_EQ(one->maxSteps, 2);
    EXPECT_EQ(ZLC1::channelOwner(10), 1);
    EXPECT_TRUE(one->getTimerStatus());
    const int levels[] = {50, 100, 150, 200};
    for (int t = 0; t < 4; ++t) {
        tick(one);
        EXPECT_EQ(ZLC1::dmxValues(10), levels[t]) << "tick " << t + 1;
    }
    EXPECT_EQ(one->currentStep, 1);

    // Playback 1 is busy, so B goes to a new playback 2, which takes channel
    // 10 at equal priority and reaches its step 1 on the next tick.
    const QString b = seq(QStringLiteral("B.ZSQ"), testsupport::twoSteps(120, 120, false, 0));
    doc = 0;
    ASSERT_EQ(frame().loadSequenceInDoc(doc, b, false, false, 100, 0), 2);
    frmPlayBackControl* two = frame().slot(2);
    EXPECT_EQ(ZLC1::channelOwner(10), 2);
    tick(two);
    tick(one, 3);
    EXPECT_EQ(ZLC1::dmxValues(10), 120);
    EXPECT_EQ(one->chaserValue(10, 1), 200); // playback 1 keeps its cue list

    // A garbage file for playback 2 is refused: it keeps its sequence.
    const QString bad = seq(QStringLiteral("Bad.ZSQ"), QByteArray(608 * 3, char(0x5A)));
    dialogs().answer(platform::vbOK);
    doc = 2;
    frame().loadSequenceInDoc(doc, bad, true, false, 100, 0);
    ASSERT_EQ(dialogs().prompts().size(), 1u);
    EXPECT_TRUE(dialogs().prompts()[0].text.startsWith(QStringLiteral("Sequence Not Recognized ")));
    EXPECT_EQ(two->theSequenceFilename, b);
    EXPECT_EQ(two->chaserValue(10, 1), 120);
}

TEST_F(SequenceInDocTest, FrameAnswersTheLookBeneathAFadeOut) {
    const QString a = seq(QStringLiteral("A.ZSQ"), testsupport::twoSteps(180, 180, false, 0));
    const QString b = seq(QStringLiteral("B.ZSQ"), testsupport::twoSteps(60, 60, false, 0));
    int doc = 0;
    frame().loadSequenceInDoc(doc, a, false, false, 50, 0);
    frmPlayBackControl* under = frame().slot(1);
    under->setVisible(true);
    tick(under);
    ZLC1::channelFadeOut(10) = true;
    doc = 0;
    frame().loadSequenceInDoc(doc, b, false, false, 100, 0);
    frmPlayBackControl* top = frame().slot(2);
    tick(top);
    EXPECT_EQ(ZLC1::dmxValues(10), 60);
    bool real = true;
    playback::opsOf(*top).fadeOutFromCurrent(real, 0);
    // 180 beneath at a dimmer of 50: the fade-out heads for 90.
    EXPECT_EQ(top->chaserValue(10, top->maxSteps + 1), 90);
    EXPECT_TRUE(top->stackedChannel(10));
}

// A playback that loads another sequence lets go of what the old one had
// taken: a later fade-out of another playback heads for the playback that
// still holds the channel, not for the 0 of the new cue list.
TEST_F(SequenceInDocTest, ALoadStartsThePlaybacksChannelsAfresh) {
    const QString under = seq(QStringLiteral("Under.ZSQ"), testsupport::twoSteps(200, 200, false, 0));
    const QString old = seq(QStringLiteral("Old.ZSQ"), testsupport::twoSteps(100, 100, false, 0));
    const QString top = seq(QStringLiteral("Top.ZSQ"), testsupport::twoSteps(150, 150, false, 0));
    const QString other = seq(QStringLiteral("Other.ZSQ"), testsupport::twoSteps(0, 0, false, 0));
    int doc = 0;
    ASSERT_EQ(frame().loadSequenceInDoc(doc, under, false, false, 100, 0), 1);
    tick(frame().slot(1)); // at its step 1
    doc = 0;
    ASSERT_EQ(frame().loadSequenceInDoc(doc, old, false, false, 100, 0), 2);
    doc = 0;
    ASSERT_EQ(frame().loadSequenceInDoc(doc, top, false, false, 100, 0), 3);
    ASSERT_EQ(ZLC1::channelOwner(10), 3);
    doc = 2; // channel 10 is playback 3's now: the new cue list does not take it
    frame().loadSequenceInDoc(doc, other, false, false, 100, 0);
    frmPlayBackControl* two = frame().slot(2);
    EXPECT_FALSE(two->channelTaken(10));
    EXPECT_EQ(two->returnValueOfStep1(10), -1);
    for (int i = 1; i <= 3; ++i)
        frame().slot(i)->setVisible(true);
    frmPlayBackControl* three = frame().slot(3);
    tick(three);
    bool real = true;
    playback::opsOf(*three).fadeOutFromCurrent(real, 0);
    EXPECT_EQ(three->chaserValue(10, three->maxSteps + 1), 200) << "the level of playback 1 beneath";
}

// The dimmer sent with a load goes through the playback's dimmer: limited to
// 0..100 and no longer scaling every channel after a proportional MIDI dimmer.
TEST_F(SequenceInDocTest, TheLoadsDimmerIsLimitedAndScalesOnlyTheFadeOutChannels) {
    frameCalls_.grandMaster = [] { return 50; };
    QByteArray bytes = testsupport::twoSteps(200, 200, false, 0);
    bytes[10] = char(200);       // channel 11, step 1
    bytes[608 + 10] = char(200); // and step 2
    const QString a = seq(QStringLiteral("A.ZSQ"), bytes);
    ZLC1::channelFadeOut(10) = true; // a dimmer; 11 is a colour
    int doc = 0;
    ASSERT_EQ(frame().loadSequenceInDoc(doc, a, false, false, 100, 0), 1);
    frmPlayBackControl* p = frame().slot(1);
    frame().setDimmerValue(80, 1, true); // a proportional MIDI dimmer
    ASSERT_TRUE(p->dimmerScalesAll);
    tick(p, 3);
    EXPECT_EQ(ZLC1::dmxValues(11), 80); // 200 x 0.4

    struct Case {
        int sent, dimmer, dimmerOut;
    };
    for (const Case& k : {Case{150, 100, 100}, Case{-20, 0, 0}, Case{60, 60, 60}}) {
        SCOPED_TRACE(k.sent);
        frame().setDimmerValue(80, 1, true);
        doc = 1;
        frame().loadSequenceInDoc(doc, a, false, false, k.sent, 0);
        EXPECT_EQ(p->getDimmerValue(), k.dimmer);
        EXPECT_FALSE(p->dimmerScalesAll);
        tick(p, 3);
        EXPECT_EQ(ZLC1::dmxValues(10), k.dimmerOut); // 200 x dimmer x grand master 50
        EXPECT_EQ(ZLC1::dmxValues(11), 200);
    }
}

// The speed sent with a load is the playback's master fade time, which the
// running playback puts into the fade times of its steps.
TEST_F(SequenceInDocTest, TheLoadsSpeedBecomesTheFadeTimeOfTheSteps) {
    const QString a = seq(QStringLiteral("A.ZSQ"), testsupport::twoSteps(200, 100, false, 0));
    int doc = 0;
    ASSERT_EQ(frame().loadSequenceInDoc(doc, a, false, false, 100, 1666), 1);
    frmPlayBackControl* p = frame().slot(1);
    ASSERT_TRUE(p->getTimerStatus());
    EXPECT_EQ(p->getFadeTimeSliderValue(), 1666);
    for (long s = 1; s <= 3; ++s) {
        EXPECT_FLOAT_EQ(p->fadeUpTimes(s), 1.0f) << s; // 3 x 1666 / 5000 = 0.9996
        EXPECT_FLOAT_EQ(p->fadeDownTimes(s), 1.0f) << s;
    }
    // Without a speed the file's times stay.
    doc = 0;
    const QString b = seq(QStringLiteral("B.ZSQ"), testsupport::twoSteps(10, 20, false, 0));
    ASSERT_EQ(frame().loadSequenceInDoc(doc, b, false, false, 100, 0), 2);
    EXPECT_FLOAT_EQ(frame().slot(2)->fadeUpTimes(1), 0.2f);
    EXPECT_EQ(frame().slot(2)->getFadeTimeSliderValue(), 1000);
}

// The frame's route rewrites the main records of the playback's file in place.
TEST_F(SequenceInDocTest, SaveUseFadetimeRewritesThePlaybacksFile) {
    const QString a = seq(QStringLiteral("A.ZSQ"), testsupport::twoSteps(200, 100, false, 0));
    const QByteArray before = readFile(QStringLiteral("Sequences/Show/A.ZSQ"));
    int doc = 0;
    ASSERT_EQ(frame().loadSequenceInDoc(doc, a, true, false, 100, 0), 1);
    frmPlayBackControl* p = frame().slot(1);
    p->setChaserValue(10, 2, 42);
    frame().saveUseFadetime(1);
    const QByteArray after = readFile(QStringLiteral("Sequences/Show/A.ZSQ"));
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(quint8(after[608 + 9]), 42);
    EXPECT_EQ(after.mid(608 * 3), before.mid(608 * 3)); // step timing and closing records untouched
    frame().saveUseFadetime(7);                         // no such playback: nothing
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Show/A.ZSQ")), after);
}

TEST_F(SequenceInDocTest, StepCommandsReachTheCommandSeamAfterTheTick) {
    const QString a = seq(QStringLiteral("Cmd.ZSQ"),
                          testsupport::twoSteps(10, 20, false, 0, QStringLiteral("  3,Other,2,0  ")));
    testsupport::RecordingEventTargets targets;
    QStringList& seen = targets.calls;
    writeFile(QStringLiteral("Sequences/Show/Other.ZSQ"), "x");
    const QString other = file(QStringLiteral("Sequences/Show/Other.ZSQ"));
    int doc = 0;
    ASSERT_EQ(frame().loadSequenceInDoc(doc, a, false, false, 100, 0), 1);
    // The fade into step 1 starts with step 1's command, run once the load is done.
    EXPECT_FALSE(seen.empty());
    seen.clear();
    tick(frame().slot(1));
    EXPECT_TRUE(seen.empty()); // nothing runs inside the tick
    frame().runPendingStepCommands();
    // Step 1 reached with the timer running: its command, with the file
    // named beside the running one.
    EXPECT_EQ(seen, (QStringList{"add 2", "load 2 " + other + " dimmer 0", "refresh",
                                 "transparency " + a + " 255"}));
}

// Raised from a submaster or a fader: a show's step command loads at dimmer 0.
TEST_F(SequenceInDocTest, CommandLoadsASequenceIntoItsPlaybackAtDimmerZero) {
    const QString other = seq(QStringLiteral("Other.ZSQ"), testsupport::twoSteps(30, 40, false, 0));
    const QString a = seq(QStringLiteral("Cmd.ZSQ"),
                          testsupport::twoSteps(10, 20, false, 0, QStringLiteral("3,Other,2,0")));
    int doc = 0;
    ASSERT_EQ(frame().loadSequenceInDoc(doc, a, false, false, 60, 0), 1);
    frmPlayBackControl* p2 = frame().findPlayback(2);
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p2->theSequenceFilename, other);
    EXPECT_EQ(p2->getDimmerValue(), 0);
    EXPECT_TRUE(p2->getTimerStatus());
    EXPECT_EQ(frame().findPlayback(1)->getDimmerValue(), 60);
}

TEST_F(SequenceInDocTest, SequencesThatLoadEachOtherStopAtAFixedDepthAndOutputGoesOn) {
    struct Case {
        const char* name;
        QString command;
    };
    const QString self =
        seq(QStringLiteral("Self.ZSQ"), testsupport::twoSteps(10, 20, false, 0, QStringLiteral("3,Self,0")));
    seq(QStringLiteral("Ping.ZSQ"), testsupport::twoSteps(10, 20, false, 0, QStringLiteral("3,Pong,2")));
    const QString ping = file(QStringLiteral("Sequences/Show/Ping.ZSQ"));
    seq(QStringLiteral("Pong.ZSQ"), testsupport::twoSteps(10, 20, false, 0, QStringLiteral("3,Ping,1")));
    for (const QString& start : {self, ping}) {
        frame().reDimAllPlaybackControls();
        writeFile(QStringLiteral("app.log"), QByteArray());
        int doc = 0;
        ASSERT_EQ(frame().loadSequenceInDoc(doc, start, false, false, 100, 0), 1);
        // Output keeps ticking and the chain is said once, however often the
        // step that starts it is reached again.
        for (int i = 0; i < 40; ++i)
            frame().runMasterTick();
        const QByteArray log = readFile(QStringLiteral("app.log"));
        EXPECT_EQ(log.count("#Time:"), 1) << log.constData();
        EXPECT_TRUE(log.contains("keep starting each other")) << log.constData();
        frmPlayBackControl* p = frame().findPlayback(1);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->getTimerStatus());
        EXPECT_GT(ZLC1::lastSentValues(10), 0);
    }
}

} // namespace
