// The channel effects: the FX chase's pattern and growth, the channel chase
// between two range names, the FX wave on a channel and on all colour
// channels, and the lists of shared attributes and range names.
#include "effects/FxChases.h"
#include "EffectsFakes.h"
#include "core/ZLC1.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace ZLC1;

namespace {

class FxChasesTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        rig = std::make_unique<effectstest::Rig>(512);
        // The effect settings outlive a single test, so each test starts from the defaults.
        effects::fx::state() = {};
    }
    // n fixtures of two channels (dimmer, gobo) from channel 1, all in the
    // list selection.
    void dimmers(int n) {
        for (int f = 0; f < n; ++f) {
            // The dimmer of the fixture at index f is on 1 + 2f and its gobo on 2 + 2f; eight
            // fixtures have dimmers on 1, 3 and so on to 15.
            ClsFixture& c = rig->addFixture(1 + 2 * f, {QStringLiteral("dimmer"), QStringLiteral("gobo")});
            c.setProperties(1, 3, QStringLiteral("Open"));
            c.setFrom(1, 3, 0);
            c.setProperties(2, 3, QStringLiteral("Star"));
            c.setFrom(2, 3, 40);
            // List rows count from 0 and stage picks from 1, so both lines select the same
            // fixture.
            rig->list.rows.insert(f);
            rig->stage.picked.insert(f + 1);
        }
    }
    std::vector<int> steps(long channel, long n) {
        std::vector<int> v;
        for (long s = 1; s <= n; ++s)
            v.push_back(rig->frame.value(channel, s));
        return v;
    }
    std::unique_ptr<effectstest::Rig> rig;
};

TEST_F(FxChasesTest, TheFxChaseGrowsAStoppedChaseAndRepeatsItsPatternEveryNSteps) {
    dimmers(8);
    rig->frame.maxSteps = 5;
    effects::fx::createFxChase(10, 200, QStringLiteral("dimmer"), 1, 1, true);
    EXPECT_EQ(rig->frame.maxSteps, 20);
    std::vector<int> expected(20, 10);
    // The high steps lie 8 apart, one for each selected fixture, and the 20 steps cut the third
    // repeat short.
    for (int s : {2, 10, 18})
        expected[size_t(s - 1)] = 200;
    EXPECT_EQ(steps(1, 20), expected);
    // Channel 15 is the eighth fixture's dimmer. It matches the first because the rig's shapes
    // object only records the shift asked for below and moves no levels.
    EXPECT_EQ(steps(15, 20), expected);
    EXPECT_TRUE(rig->shapes.calls.contains(QStringLiteral("shift dimmer 1")));
    EXPECT_TRUE(rig->frame.calls.contains(QStringLiteral("play 1 1 1")));
}

TEST_F(FxChasesTest, OneSelectedFixtureStaysAtTheLowLevel) {
    dimmers(1);
    rig->frame.maxSteps = 20;
    // With the chase already running, and the last argument false, no play call is expected at the
    // end.
    rig->frame.running = true;
    effects::fx::createFxChase(10, 200, QStringLiteral("dimmer"), 1, 1, false);
    EXPECT_EQ(steps(1, 20), std::vector<int>(20, 10));
    EXPECT_FALSE(rig->frame.calls.contains(QStringLiteral("play 1 1 1")));
}

TEST_F(FxChasesTest, TheChannelChaseTakesRangeNamesOrNumbersAndGrowsForTheSelection) {
    dimmers(3);
    rig->frame.maxSteps = 2;
    // The flag tells a range name from a number: "star" finds the range "Star" despite its case
    // and gives 40, while "7.5" is taken as a number and lands as 8.
    effects::fx::createChannelChase(QStringLiteral("gobo"), {QStringLiteral("star"), true},
                                    {QStringLiteral("7.5"), false});
    // Three selected fixtures need three steps, so the two-step chase grows; the step after the
    // two values holds 0.
    EXPECT_EQ(rig->frame.maxSteps, 3);
    EXPECT_EQ(steps(2, 3), (std::vector<int>{40, 8, 0}));
    EXPECT_EQ(effects::fx::valueForRangeName(1, QStringLiteral("nothing"), QStringLiteral("gobo")), 0);
}

TEST_F(FxChasesTest, TheWaveRunsOnTheNamedChannelOrOnEveryColourChannel) {
    dimmers(1);
    rig->addFixture(11, {QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue"),
                         QStringLiteral("dimmer")});
    // Replaces the picks made by dimmers(). Fixture 2 has its colours on 11 to 13 and its dimmer
    // on 14; fixture 1 has no colour channel, so "RGB" must leave it at 0.
    rig->stage.picked = {1, 2};
    rig->frame.maxSteps = 16;
    effects::fx::state().stepEnd = 16;
    effects::fx::createFX(255, 0, 1, 1, QStringLiteral("RGB"));
    // Cosine from 0 in steps of 22 degrees (22.5 to even), folded by |.|.
    EXPECT_EQ(rig->frame.value(11, 1), 255);
    // Step 5 is four increments after step 1: 4 x 22 = 88 degrees.
    EXPECT_EQ(rig->frame.value(12, 5), 9); // |cos 88| x 255 = 8.9
    EXPECT_EQ(rig->frame.value(14, 1), 0); // the dimmer keeps out
    EXPECT_EQ(rig->frame.value(1, 1), 0);
    EXPECT_EQ(rig->frame.maxSteps, 16);
}

TEST_F(FxChasesTest, TheListsHoldWhatEverySelectedFixtureShares) {
    dimmers(2);
    rig->addFixture(20, {QStringLiteral("red"), QStringLiteral("dimmer")});
    rig->stage.picked = {1, 2, 3};
    // The third fixture has no gobo and the first two have no red, so only the dimmer is common to
    // all three.
    EXPECT_EQ(effects::fx::channelsForSelectedFixtures(), QStringList{QStringLiteral("dimmer")});
    rig->stage.picked = {1};
    EXPECT_EQ(effects::fx::channelsForSelectedFixtures(),
              (QStringList{QStringLiteral("dimmer"), QStringLiteral("gobo")}));
    rig->stage.picked = {1, 2};
    effects::fx::channelsForSelectedFixtures();
    rig->list.rows = {0, 1};
    // The names come back in lower case, although the fixtures store "Open" and "Star".
    EXPECT_EQ(effects::fx::sharedValueNames(QStringLiteral("gobo")),
              (QStringList{QStringLiteral("open"), QStringLiteral("star")}));
}

} // namespace
