// Undo, the playback blackout, releasing channels and step events.
#include "core/MainState.h"
#include "core/MidiService.h"
#include "core/ZLC1.h"
#include "core/services/PlaybackFrame.h"
#include "playback/engine/SeqFixture.h"
#include "playback/engine/StepEvents.h"
#include "support/ScopedService.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace {

using seqtest::Playback;

class UndoBlackoutTest : public seqtest::SeqTest {
  protected:
    void TearDown() override {
        playback::eventCollection().reset();
        SeqTest::TearDown();
    }
    // Fixture 1 at channel 1: dimmer and shutter (channel 2). Fixture 2 at
    // channel 3 without a shutter: pan, tilt, red, green, strobe rate.
    void patchRig() {
        ZLC1::numberOfFixtures = 2;
        ZLC1::lightClasses(1).ChannelsUsed = 2;
        ZLC1::lightClasses(2).ChannelsUsed = 5;
        ZLC1::fixtureLightClass(1) = 1;
        ZLC1::fixtureStartChannel(1) = 1;
        ZLC1::fixtureShutterChannel(1) = 2;
        ZLC1::fixtureLightClass(2) = 2;
        ZLC1::fixtureStartChannel(2) = 3;
        ZLC1::fixtureShutterChannel(2) = 0;
        ZLC1::fixturePanChannel(2) = 3;
        ZLC1::fixtureTiltChannel(2) = 4;
        const char* names[] = {"Dimmer", "Shutter", "pan", "tilt", "Red", "Green", "Strobe Rate"};
        for (int c = 1; c <= 7; ++c)
            ZLC1::channelProperty(c) = QString::fromLatin1(names[c - 1]);
    }
    // A playback standing at step 1 of {200, 180, 100, 90, 255, 50, 30}, on the output.
    Playback& standingRig(int priority = 5) {
        patchRig();
        Playback& p = add(1, priority);
        cueList(p, {{200, 180, 100, 90, 255, 50, 30}, {0, 0, 0, 0, 0, 0, 0}});
        p.e().currentStep = 1;
        p.e().dimmerFactor = 1;
        p.e().notBlackedOut = true; // as a load leaves it
        for (long c = 1; c <= 7; ++c) {
            ZLC1::dmxValues(c) = p.e().chaserValue(c, 1);
            p.e().setChannelLevel(c, float(ZLC1::dmxValues(c)));
        }
        return p;
    }
    static std::vector<int> output() {
        std::vector<int> v;
        for (long c = 1; c <= 7; ++c)
            v.push_back(ZLC1::dmxValues(c));
        return v;
    }
    static std::vector<bool> held() {
        std::vector<bool> v;
        for (long c = 1; c <= 7; ++c)
            v.push_back(ZLC1::channelSpotlight(c));
        return v;
    }
};

TEST_F(UndoBlackoutTest, UndoCountsDownAndRestoresLevelsAndCommands) {
    Playback& p = add(1);
    EXPECT_EQ(p.o().addUndo(), 0); // no steps: nothing pushed
    cueList(p, {{10}, {20}});
    for (int i = 1; i <= 3; ++i) {
        p.e().setChaserValue(1, 1, i * 10);
        p.e().sceneCommands(2) = QString::number(i);
        EXPECT_EQ(p.o().addUndo(), i);
    }
    int three = 3;
    p.e().setMaxSequenceSteps(three); // a step added after the pushes
    p.e().setChaserValue(1, 1, 99);
    const std::vector<int32_t> counts = {p.o().undo(), p.o().undo(), p.o().undo(), p.o().undo()};
    EXPECT_EQ(counts, (std::vector<int32_t>{2, 1, 0, 0}));
    EXPECT_EQ(p.e().chaserValue(1, 1), 10);
    EXPECT_EQ(p.e().sceneCommands(2), QStringLiteral("1"));
    EXPECT_EQ(p.e().maxSteps, 2);
}

TEST_F(UndoBlackoutTest, UndoKeepsTheNewestSnapshotsOnly) {
    Playback& p = add(1);
    cueList(p, {{0}});
    const int pushes = int(playback::PlaybackOps::maxUndoSnapshots) + 5;
    int count = 0;
    for (int i = 1; i <= pushes; ++i) {
        p.e().setChaserValue(1, 1, i);
        count = p.o().addUndo();
    }
    EXPECT_EQ(count, int(playback::PlaybackOps::maxUndoSnapshots));
    while (p.o().undo() > 0) {
    }
    EXPECT_EQ(p.e().chaserValue(1, 1), 6); // the five oldest were dropped
}

TEST_F(UndoBlackoutTest, FullClearEmptiesUndoAndStepEvents) {
    Playback& p = add(1);
    cueList(p, {{10}});
    p.o().addUndo();
    playback::clsEvent ev;
    ev.eventType = QStringLiteral("Color");
    ev.setEventFixtureNumbers(QStringLiteral("1,"));
    p.o().recieveEvent(ev);
    ASSERT_TRUE(p.o().isEventTypePresent(QStringLiteral("Color")));
    p.e().clearsequence();
    EXPECT_EQ(p.o().undo(), 0);
    EXPECT_FALSE(p.o().returnCollection());
}

TEST_F(UndoBlackoutTest, BlackoutClosesOwnedShuttersAndRestoresThem) {
    Playback& p = standingRig();
    ZLC1::channelFadeOut(5) = true; // red scales with the dimmer
    p.e().dimmerSliderValue = 50;
    p.e().dimmerFactor = 0.5f;
    ZLC1::dmxValues(5) = 128;
    p.o().cmdBlackOut_Click();
    EXPECT_FALSE(p.e().returnMyBlackOutStatus());
    EXPECT_EQ(p.o().blackOutButtonColour, 0xFFFFFF);
    // The shutter closes; without a shutter the colours go dark, position and strobe stay.
    EXPECT_EQ(output(), (std::vector<int>{200, 0, 100, 90, 0, 0, 30}));
    EXPECT_EQ(held(), (std::vector<bool>{false, true, false, false, true, true, false}));
    // No output pass raises a held channel.
    p.e().writeChannelLevels();
    EXPECT_EQ(ZLC1::dmxValues(2), 0);

    p.o().cmdBlackOut_Click();
    EXPECT_TRUE(p.e().returnMyBlackOutStatus());
    EXPECT_EQ(p.o().blackOutButtonColour, 0);
    // Restored as the step's snap shows it: red scaled by the dimmer.
    EXPECT_EQ(output(), (std::vector<int>{200, 180, 100, 90, 128, 50, 30}));
    EXPECT_EQ(held(), std::vector<bool>(7, false));
}

// A blackout in the middle of a fade and released later: the fade goes on
// from where it now stands, neither from its start nor from its end.
TEST_F(UndoBlackoutTest, AFadeReleasedFromABlackoutGoesOnFromWhereItStands) {
    patchRig();
    Playback& p = add(1);
    cueList(p, {{0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 200, 0, 0}}, 2.0f); // red rises in 40 ticks
    p.e().dimmerFactor = 1;
    p.e().notBlackedOut = true;
    auto tick = [&p](int n) {
        for (int i = 0; i < n; ++i)
            p.e().tmrPlayBackEvent_Timer();
    };
    p.e().cmdGo_Click();
    tick(11); // step 1, then 10 of the fade's 40 ticks: red at 50
    ASSERT_EQ(p.e().currentStep, 1);
    ASSERT_EQ(ZLC1::dmxValues(5), 50);
    p.o().cmdBlackOut_Click();
    tick(10);
    EXPECT_EQ(ZLC1::dmxValues(5), 0);
    p.o().cmdBlackOut_Click(); // released halfway through the fade
    EXPECT_EQ(ZLC1::dmxValues(5), 100);
    int last = ZLC1::dmxValues(5), biggestStep = 0;
    while (p.e().currentStep == 1) {
        tick(1);
        biggestStep = std::max(biggestStep, std::abs(ZLC1::dmxValues(5) - last));
        last = ZLC1::dmxValues(5);
    }
    EXPECT_EQ(last, 200);
    EXPECT_LE(biggestStep, 5) << "the fade jumped";
}

// A fixture whose only shutter role comes from "strobe rate" (as the patch
// derives it) is darkened as one without a shutter: at 0 that channel leaves
// a par lit. The strobe rate itself is kept; a dedicated strobe's "strobe
// intensity" is its dimmer and goes dark.
TEST_F(UndoBlackoutTest, AStrobeRateShutterIsDarkenedAsAFixtureWithoutOne) {
    const struct {
        const char* what;
        std::vector<const char*> names;
        std::vector<int> look, dark;
    } cases[] = {
        {"an RGBW par",
         {"dimmer", "red", "green", "blue", "white", "strobe rate"},
         {255, 200, 100, 50, 25, 0},
         {0, 0, 0, 0, 0, 0}},
        {"a strobe", {"strobe intensity", "strobe rate"}, {255, 200}, {0, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeShow(512, 16);
        const long n = long(c.names.size());
        ZLC1::numberOfFixtures = 1;
        ZLC1::lightClasses(1).ChannelsUsed = n;
        ZLC1::fixtureLightClass(1) = 1;
        ZLC1::fixtureStartChannel(1) = 1;
        for (long ch = 1; ch <= n; ++ch)
            ZLC1::channelProperty(ch) = QString::fromLatin1(c.names[ch - 1]);
        MainState::getFixtureDimmersandFoggers();
        ZLC1::fixtureShutterChannel(1) = n;
        Playback& p = add(1, 5);
        cueList(p, {std::vector<int>(c.look)});
        p.e().currentStep = 1;
        p.e().dimmerFactor = 1;
        p.e().notBlackedOut = true;
        const auto out = [n] {
            std::vector<int> v;
            for (long ch = 1; ch <= n; ++ch)
                v.push_back(ZLC1::dmxValues(ch));
            return v;
        };
        for (long ch = 1; ch <= n; ++ch) {
            ZLC1::dmxValues(ch) = p.e().chaserValue(ch, 1);
            p.e().setChannelLevel(ch, float(ZLC1::dmxValues(ch)));
        }
        p.o().cmdBlackOut_Click();
        EXPECT_EQ(out(), c.dark);
        EXPECT_TRUE(ZLC1::channelSpotlight(1)) << "the dimmer is held dark";
        EXPECT_FALSE(ZLC1::channelSpotlight(n)) << "the strobe rate is not a channel the blackout darkens";
        p.o().cmdBlackOut_Click();
        EXPECT_EQ(out(), c.look);
    }
}

TEST_F(UndoBlackoutTest, BlackoutKeepsHoldsItFoundAndLeavesOthersChannels) {
    Playback& p = standingRig();
    ZLC1::channelSpotlight(6) = true; // green held before
    ZLC1::channelOwner(2) = 2;        // the shutter belongs to another playback
    p.o().blackOutMyControlledShutters(true, true, false, false);
    p.o().blackOutMyControlledShutters(true, true, false, false); // forced twice: still out
    EXPECT_FALSE(p.e().returnMyBlackOutStatus());
    EXPECT_EQ(ZLC1::dmxValues(2), 180);
    EXPECT_FALSE(ZLC1::channelSpotlight(2));
    p.o().blackOutMyControlledShutters(true, false, true, false); // release, values left to the pass
    EXPECT_EQ(ZLC1::dmxValues(5), 0);
    EXPECT_EQ(held(), (std::vector<bool>{false, false, false, false, false, true, false}));
}

TEST_F(UndoBlackoutTest, TopPriorityBlackoutDarkensNothing) {
    Playback& p = standingRig(10);
    p.o().cmdBlackOut_Click();
    EXPECT_FALSE(p.e().returnMyBlackOutStatus());
    EXPECT_EQ(output(), (std::vector<int>{200, 180, 100, 90, 255, 50, 30}));
}

TEST_F(UndoBlackoutTest, ReleasingWithoutTrackingCentresPositionAndGivesChannelsBack) {
    Playback& p = standingRig();
    ZLC1::channelSpotlight(1) = true; // held: stays owned and lit
    p.e().releaseMyChannels();
    EXPECT_EQ(output(), (std::vector<int>{200, 0, 128, 128, 0, 0, 0}));
    for (long c = 2; c <= 7; ++c)
        EXPECT_EQ(ZLC1::channelOwner(c), 0) << c;
    EXPECT_EQ(ZLC1::channelOwner(1), 1);
}

TEST_F(UndoBlackoutTest, ReceivedEventsReplaceTheirMatches) {
    struct Frame : services::AbsentPlaybackFrame {
        bool running = false;
        bool getChaserFlag(long) override { return running; }
    } frame;
    bool& running = frame.running;
    testsupport::ScopedService<services::PlaybackFrame> inPlace(frame);
    Playback& p = add(1);
    auto event = [](const char* type, const char* list, int step, bool justDelete = false) {
        playback::clsEvent ev;
        ev.eventType = QString::fromLatin1(type);
        ev.setEventFixtureNumbers(QString::fromLatin1(list));
        ev.eventStepNumber = step;
        ev.justDelete = justDelete;
        return ev;
    };
    auto store = [&] {
        QStringList out;
        for (const auto& ev : *p.o().returnCollection())
            out << QStringLiteral("%1 %2 %3")
                       .arg(ev->eventType, ev->eventFixtureNumbers())
                       .arg(ev->eventStepNumber);
        return out;
    };
    p.o().recieveEvent(event("Color", " 1,2, ", 3));
    p.o().recieveEvent(event("Color", "1,2,", 4));
    p.o().recieveEvent(event("Gobo", "1,2,", 3));
    p.o().recieveEvent(event("Color", "2,1,", 3)); // lists compare as text
    p.o().recieveEvent(event("Color", "1,2,", 3)); // replaces the first
    EXPECT_EQ(store(), (QStringList{"Color 1,2, 4", "Gobo 1,2, 3", "Color 2,1, 3", "Color 1,2, 3"}));
    EXPECT_EQ(playback::eventCollection(), p.o().returnCollection());

    p.o().recieveEvent(event("Gobo", "1,2,", 3, true)); // only deletes
    p.o().recieveEvent(event("Gobo", "0", 3));          // names no fixture
    p.o().recieveEvent(event("Gobo", "x", 3));
    EXPECT_EQ(store(), (QStringList{"Color 1,2, 4", "Color 2,1, 3", "Color 1,2, 3"}));

    running = true; // the current playback runs: every step's match goes, the event moves to step 1
    p.o().recieveEvent(event("Color", "1,2,", 5));
    EXPECT_EQ(store(), (QStringList{"Color 2,1, 3", "Color 1,2, 1"}));
}

TEST_F(UndoBlackoutTest, EventFileRoundTripsAndKeepsStepsWithinTheSequence) {
    Playback& p = add(1);
    cueList(p, {{1}, {2}, {3}, {4}});
    playback::clsEvent ev;
    ev.eventType = QStringLiteral("m-fx");
    ev.eventName = QStringLiteral("Circle");
    ev.setEventFixtureNumbers(QStringLiteral("1,2,3,"));
    ev.eventStepNumber = 6;
    ev.xCenter = 120;
    ev.yCenter = -12;
    ev.shapeOffset = 1;
    ev.shapeDirection = 2;
    ev.shapeSpeed = 3;
    ev.theXSize = 40;
    ev.theYSize = 50;
    ev.shortcutLeft = 2400.5f;
    ev.shortcutTop = 60;
    p.o().recieveEvent(ev);
    ev.eventType = QStringLiteral("Color");
    ev.eventStepNumber = 2;
    p.o().recieveEvent(ev);
    const QString seq = file(QStringLiteral("Sequences/Show/A.ZSQ"));
    writeFile(QStringLiteral("Sequences/Show/A.ZSQ"), QByteArray());
    p.o().saveStepEvents(seq);
    EXPECT_FALSE(playback::eventCollection());
    const QByteArray bytes = readFile(QStringLiteral("Sequences/Show/A.UQF"));
    ASSERT_EQ(bytes.size(), 2 * playback::uqf::recordSize);
    EXPECT_EQ(bytes.mid(1192, 40), QByteArray("120,-12,1,2,3,40,50,2400.5,60,          "));

    int replayed = 0;
    fakes.updatePresetIntoChaser = [&](int n) { replayed = n; };
    Playback& q = add(2);
    q.o().loadStepEvents(seq);
    EXPECT_EQ(replayed, 2);
    ASSERT_TRUE(q.o().returnCollection());
    ASSERT_EQ(q.o().returnCollection()->size(), 2u);
    const playback::clsEvent& back = *q.o().returnCollection()->front();
    EXPECT_EQ(back.eventType, QStringLiteral("m-fx"));
    EXPECT_EQ(back.eventName, QStringLiteral("Circle"));
    EXPECT_EQ(back.eventFixtureNumbers(), QStringLiteral("1,2,3,"));
    EXPECT_EQ(back.eventStepNumber, 4); // beyond the last step: stored at it
    EXPECT_EQ(std::vector<int>({back.xCenter, back.yCenter, back.shapeOffset, back.shapeDirection,
                                back.shapeSpeed, back.theXSize, back.theYSize}),
              std::vector<int>({120, -12, 1, 2, 3, 40, 50}));
    EXPECT_FLOAT_EQ(back.shortcutLeft, 2400.5f);
    EXPECT_FLOAT_EQ(back.shortcutTop, 60);
    EXPECT_EQ(q.o().returnCollection()->back()->eventStepNumber, 2);
    EXPECT_EQ(playback::eventCollection(), q.o().returnCollection());

    // Without an event file the store is empty; records the count announces
    // but the file lacks, or whose flag is not "1", are not events.
    q.o().loadStepEvents(file(QStringLiteral("Sequences/Show/None.ZSQ")));
    EXPECT_TRUE(q.o().returnCollection()->empty());
    QByteArray cut = bytes;
    cut[1320] = '0';
    cut.truncate(playback::uqf::recordSize * 2 - 1);
    EXPECT_TRUE(playback::uqf::decode(cut).empty());

    // An event file the engine refuses leaves the playback with no events at
    // all, says so, and replays nothing.
    QByteArray bad = bytes;
    bad.replace(0, 4, "../x");
    writeFile(QStringLiteral("Sequences/Show/A.UQF"), bad);
    replayed = 0;
    dialogs().answer(platform::vbOK);
    q.o().loadStepEvents(seq);
    ASSERT_TRUE(q.o().returnCollection());
    EXPECT_TRUE(q.o().returnCollection()->empty());
    EXPECT_EQ(playback::eventCollection(), q.o().returnCollection());
    EXPECT_EQ(replayed, 0);
}

// A wing whose lights the test reads.
class WingLights : public services::AbsentMidiService {
  public:
    bool wing = false;
    std::vector<int> offs;
    void initMidi() override {}
    void closeMidi() override {}
    bool quillonControlWing() const override { return wing; }
    void setQuillonControlWing(bool on) override { wing = on; }
    bool midiShiftHeld() const override { return false; }
    void setMidiShiftHeld(bool) override {}
    void sendWingNoteOn(int, int, int) override {}
    void sendWingNoteOff(int channel, int note, int velocity) override {
        if (channel == 1 && velocity == 0) offs.push_back(note);
    }
    bool checkRepeatedValue(long) override { return false; }
};

TEST_F(UndoBlackoutTest, ClearTurnsTheWingsColumnLightsOff) {
    WingLights lights;
    std::optional<testsupport::ScopedService<services::MidiService>> inPlace(std::in_place, lights);
    Playback& p = add(3);
    p.o().cmdClear_Click(); // no wing: nothing sent
    EXPECT_TRUE(lights.offs.empty());
    lights.wing = true;
    p.o().cmdClear_Click();
    inPlace.reset();
    EXPECT_EQ(lights.offs, (std::vector<int>{52, 57, 62, 67, 72, 77, 82, 87}));
}

} // namespace
