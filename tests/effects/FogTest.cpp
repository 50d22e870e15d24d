// Fog and haze: a press writes the fog and fan levels and marks the channels
// lone, a release sets them to 0; timed bursts on the monotonic clock, and a
// timer switched off mid-burst releases the machine.
#include "EffectsFakes.h"
#include "core/ZLC1.h"
#include "effects/FogLogic.h"
#include "platform/Timer.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace ZLC1;

namespace {

class FogTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        platform::ManualTime::enable(true);
        // The bursts count whole seconds: start on one, wherever an earlier
        // test left the hand-stepped clock.
        platform::ManualTime::advance((1000 - platform::nowMs() % 1000) % 1000);
        rig = std::make_unique<effectstest::Rig>(512);
        // Two fog machines on channels 20 and 30 (fan on 31); fixture 3 shares
        // the first one's fog channel.
        numberOfFixtures = 3;
        fixtureFogChannel(1) = 20;
        fixtureFogChannel(2) = 30;
        fixtureFanChannel(2) = 31;
        fixtureFogChannel(3) = 20;
        for (long c : {20L, 30L, 31L})
            dmxValues(c) = 9;
        f = std::make_unique<effects::FogLogic>();
        f->redimFoggers(numberOfChannels);
        f->fogValue = 200;
        f->fanValue = 80;
    }
    void TearDown() override {
        f.reset();
        platform::ManualTime::enable(true);
        ProgramFolderTest::TearDown();
    }
    void expectLevels(int fog, int fan, bool lone) {
        EXPECT_EQ(dmxValues(20), fog);
        EXPECT_EQ(dmxValues(30), fog);
        EXPECT_EQ(dmxValues(31), fan);
        for (long c : {20L, 30L, 31L})
            EXPECT_EQ(channelLone(c), lone) << c;
    }
    std::unique_ptr<effectstest::Rig> rig;
    std::unique_ptr<effects::FogLogic> f;
};

TEST_F(FogTest, APressFogsEveryMachineAndTheReleaseSetsThemToZero) {
    f->pressFog();
    expectLevels(200, 80, true);
    EXPECT_EQ(f->fogButtonState, 1);
    f->pressFog(); // a held key repeats the press
    f->releaseFogButton();
    expectLevels(0, 0, false);
    EXPECT_EQ(f->fogButtonState, 2);
    EXPECT_EQ(dmxValues(21), 0);
}

TEST_F(FogTest, TimedFogBurstsForItsDurationAndPausesFromTheBurstsEnd) {
    f->myDuration = 3;
    f->myFrequency = 10;
    f->enableTimedFog(true);
    EXPECT_TRUE(f->fogTimer.enabled());
    platform::ManualTime::advance(1000);
    expectLevels(200, 80, true);
    EXPECT_TRUE(f->isFogging);
    // Times are whole seconds and "later" is strictly later: a burst of 3 s
    // from second 1 ends at the first tick of second 5.
    platform::ManualTime::advance(3500);
    EXPECT_TRUE(f->isFogging);
    platform::ManualTime::advance(500);
    expectLevels(0, 0, false);
    EXPECT_FALSE(f->isFogging);
    platform::ManualTime::advance(10500);
    EXPECT_FALSE(f->isFogging);
    platform::ManualTime::advance(500);
    EXPECT_TRUE(f->isFogging);
}

TEST_F(FogTest, SwitchingTimedFogOffMidBurstReleasesTheMachine) {
    f->myDuration = 30;
    f->myFrequency = 60;
    f->enableTimedFog(true);
    platform::ManualTime::advance(1500);
    ASSERT_TRUE(f->isFogging);
    expectLevels(200, 80, true);
    f->enableTimedFog(false);
    EXPECT_FALSE(f->fogTimer.enabled());
    EXPECT_FALSE(f->isFogging);
    expectLevels(0, 0, false);
}

TEST_F(FogTest, TheTimeOfDayDoesNotMoveTheBursts) {
    f->myDuration = 5;
    f->myFrequency = 100;
    f->enableTimedFog(true);
    platform::ManualTime::advance(1500);
    ASSERT_TRUE(f->isFogging);
    platform::ManualTime::setDateTime(QDateTime(QDate(2026, 1, 2), QTime(0, 0, 1)));
    platform::ManualTime::advance(1000);
    EXPECT_TRUE(f->isFogging);
}

TEST_F(FogTest, SettingsAreWrittenTogetherAndReadBack) {
    f->myDuration = 12;
    f->myFrequency = 300;
    f->writeSettings();
    effects::FogLogic other;
    other.readSettings();
    EXPECT_EQ(other.fogValue, 200);
    EXPECT_EQ(other.fanValue, 80);
    EXPECT_EQ(other.myDuration, 12);
    EXPECT_EQ(other.myFrequency, 300);
}

} // namespace
