// The live strobe: Strobe All over the marked channels with the snapshot put
// back, the priority-10 guard, the selection, the chase walking the strobe
// channels, the buttons' latching and the rate arithmetic.
#include "EffectsFakes.h"
#include "core/ZLC1.h"
#include "effects/StrobeLogic.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace ZLC1;

namespace {

class StrobeTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        rig = std::make_unique<effectstest::Rig>(512);
        s = std::make_unique<effects::StrobeLogic>();
        // Fixture 1: channels 1..3 (dimmer, strobe rate, shutter); fixture 2:
        // channels 11..13.
        rig->addFixture(1, {QStringLiteral("dimmer"), QStringLiteral("strobe"), QStringLiteral("shutter")});
        rig->addFixture(11, {QStringLiteral("dimmer"), QStringLiteral("strobe"), QStringLiteral("shutter")});
        for (long c : {2L, 12L}) {
            strobeRateChannel(c) = true;
            strobeRateLow(c) = 0;
            strobeRateHigh(c) = 255;
        }
        for (long c : {3L, 13L})
            strobeIntensityChannel(c) = true;
        for (long c = 1; c <= 13; ++c)
            dmxValues(c) = qint32(100 + c);
        s->rate = 50;
        s->intensity = 200;
    }
    std::unique_ptr<effectstest::Rig> rig;
    std::unique_ptr<effects::StrobeLogic> s;
};

TEST(StrobeLevels, RateLevelsRoundInDoublePrecisionHalvesToEven) {
    effectstest::Rig rig(512);
    effects::StrobeLogic s;
    strobeRateLow(5) = 0;
    strobeRateHigh(5) = 255;
    strobeRateLow(6) = 0;
    strobeRateHigh(6) = 0;
    struct Case {
        int rate;
        long level, chaseLevel, flat;
    };
    for (const Case& c :
         {Case{50, 127, 127, 0}, Case{10, 26, 26, 0}, Case{100, 255, 255, 0}, Case{1, 3, 3, 0}}) {
        s.rate = c.rate;
        EXPECT_EQ(s.rateLevel(5), c.level) << c.rate;
        EXPECT_EQ(s.chaseRateLevel(), c.chaseLevel) << c.rate;
        EXPECT_EQ(s.rateLevel(6), c.flat) << c.rate;
    }
}

TEST_F(StrobeTest, StrobeAllMarksTheStrobeChannelsAndOffPutsTheSnapshotBack) {
    s->strobeFunction(1, 1);
    EXPECT_EQ(dmxValues(1), 101); // the dimmer is no strobe channel
    EXPECT_EQ(dmxValues(2), 127);
    EXPECT_EQ(dmxValues(3), 200);
    EXPECT_EQ(dmxValues(12), 127);
    EXPECT_EQ(dmxValues(13), 200);
    for (long c : {2L, 3L, 12L, 13L}) {
        EXPECT_TRUE(channelLone(c)) << c;
        EXPECT_TRUE(channelSpotlight(c)) << c;
        EXPECT_EQ(strobeSavedValues(c), 100 + c) << c;
    }
    EXPECT_FALSE(channelLone(1));

    s->strobeFunction(1, 0);
    for (long c = 1; c <= 13; ++c) {
        if (c >= 4 && c <= 10) continue;
        EXPECT_EQ(dmxValues(c), 100 + c) << c;
        EXPECT_FALSE(channelLone(c)) << c;
        EXPECT_FALSE(channelSpotlight(c)) << c;
    }
    EXPECT_EQ(rig->scheduler.actions,
              (QStringList{QStringLiteral("Strobe All"), QStringLiteral("Strobe All Off")}));
}

TEST_F(StrobeTest, APriorityTenPlaybackKeepsItsChannelsThroughStrobeAllAndALatchedFader) {
    rig->frame.priority[3] = 10;
    channelOwner(12) = 3;
    s->pressButton(1, 2); // latched Strobe All
    EXPECT_EQ(dmxValues(12), 112);
    EXPECT_EQ(dmxValues(2), 127);
    s->rate = 100;
    s->fadersChanged();
    EXPECT_EQ(dmxValues(2), 255);
    EXPECT_EQ(dmxValues(12), 112);
    s->strobeFunction(1, 0);
    EXPECT_EQ(dmxValues(12), 112);
    EXPECT_FALSE(channelLone(12));
}

TEST_F(StrobeTest, ASelectionStrobesOnlyItsFixturesButOffRestoresEveryStrobeChannel) {
    rig->stage.picked = {2};
    s->strobeFunction(1, 1);
    EXPECT_EQ(dmxValues(2), 102);
    EXPECT_EQ(dmxValues(12), 127);
    dmxValues(2) = 7; // written meanwhile by something else
    s->strobeFunction(1, 0);
    EXPECT_EQ(dmxValues(2), 102);
    EXPECT_EQ(dmxValues(12), 112);
}

TEST_F(StrobeTest, TheChaseWalksTheStrobeChannelsAndWraps) {
    strobeChaseIntensity = true;
    strobeChaseRate = false;
    s->strobeFunction(0, 1);
    EXPECT_TRUE(s->chaseTimer.enabled());
    EXPECT_EQ(s->chaseTimer.interval(), 500);
    // From channel 1 the chase moves to the first strobe channel above it,
    // holds the rate channels of the span at their rate level and strobes
    // the chase channel at the chase rate level.
    std::vector<long> visited;
    for (int i = 0; i < 5; ++i) {
        s->chaseTick();
        visited.push_back(strobeChaseIndex);
    }
    EXPECT_EQ(visited, (std::vector<long>{2, 3, 12, 13, 2}));
    EXPECT_EQ(dmxValues(2), 127);
    EXPECT_TRUE(channelLone(2));
    // The channel left behind got its snapshot back; the intensity channel is
    // not held in the intensity mode.
    EXPECT_EQ(dmxValues(13), 113);
    EXPECT_EQ(dmxValues(3), 103);
    s->strobeFunction(0, 0);
    EXPECT_FALSE(s->chaseTimer.enabled());
}

TEST_F(StrobeTest, ButtonsLatchAndALeftHeldStrobeAllBringsTheChaseBack) {
    s->pressButton(0, 1); // Chase on
    EXPECT_TRUE(s->latched[0]);
    EXPECT_TRUE(s->chaseTimer.enabled());
    s->pressButton(1, 1); // Strobe All held: the chase stops, all on
    EXPECT_FALSE(s->chaseTimer.enabled());
    EXPECT_FALSE(s->latched[0]);
    EXPECT_EQ(dmxValues(2), 127);
    s->releaseButton(1, 1);
    EXPECT_EQ(dmxValues(2), 102);
    EXPECT_FALSE(s->latched[1]);
    EXPECT_TRUE(s->latched[0]);
    EXPECT_TRUE(s->red[0]);
    EXPECT_TRUE(s->chaseTimer.enabled());

    // A right click latches Strobe All; Chase then ends it and chases.
    s->pressButton(0, 1);
    EXPECT_FALSE(s->latched[0]);
    s->pressButton(1, 2);
    s->releaseButton(1, 2);
    EXPECT_TRUE(s->latched[1]);
    EXPECT_EQ(dmxValues(3), 200);
    s->pressButton(0, 1);
    EXPECT_FALSE(s->latched[1]);
    EXPECT_TRUE(s->latched[0]);
    EXPECT_EQ(dmxValues(3), 103);
}

TEST_F(StrobeTest, ModeButtonsSwapAndStoreTheirHistoricPairing) {
    s->readSettings();
    EXPECT_TRUE(s->rateModeLit);
    EXPECT_FALSE(s->intensityModeLit);
    s->clickChaseMode();
    EXPECT_TRUE(s->intensityModeLit);
    EXPECT_FALSE(s->rateModeLit);
    EXPECT_TRUE(strobeChaseIntensity);
    EXPECT_FALSE(strobeChaseRate);
    const QString ini = QString::fromLatin1(readFile(QStringLiteral("zlc.ini")));
    EXPECT_TRUE(ini.contains(QStringLiteral("Chase Rate=True"))) << qPrintable(ini);
    EXPECT_TRUE(ini.contains(QStringLiteral("Chase Intensity=False"))) << qPrintable(ini);
}

} // namespace
