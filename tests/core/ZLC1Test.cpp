/*
 * Follows the module-wide tables of ZLC1 through their life: empty at first, sized and filled by
 * initialiseForStartup, emptied again by resetToEmpty. The tables are shared state that outlives a
 * test, so the fixture resets them both before and after each one. Channel tables are indexed by
 * channel number, with 1 as the first channel.
 */
#include "core/ZLC1.h"

#include "core/Main.h"
#include "platform/Error.h"
#include "support/FrameCalls.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from the module as it is before the console starts, with
// no frame or fog controller installed.
class ZLC1Test : public ::testing::Test {
  protected:
    void SetUp() override { ZLC1::resetToEmpty(); }
    void TearDown() override { ZLC1::resetToEmpty(); }

  private:
    // As a member it is built before SetUp and destroyed after TearDown, so it covers both resets.
    testsupport::FrameCalls absentFrame_{testsupport::absentFrame()};
};

} // namespace

TEST_F(ZLC1Test, EmptyBeforeStartUp) {
    EXPECT_EQ(ZLC1::numberOfChannels, 0);
    EXPECT_TRUE(ZLC1::dmxValues.empty());
    EXPECT_TRUE(ZLC1::channelProperty.empty());
    EXPECT_EQ(ZLC1::lightClasses.ubound(), 0);
    EXPECT_TRUE(ZLC1::stepFadeUpTimes.empty());
    // The fixed tables exist at their sizes from the start.
    EXPECT_EQ(ZLC1::groupNames.ubound(), 256);
    EXPECT_EQ(ZLC1::playbackLabels.ubound(), 8);
    EXPECT_EQ(ZLC1::frameBuffer.ubound(), 512);
    EXPECT_EQ(ZLC1::detachedLayoutRotation.ubound(), 256);
}

TEST_F(ZLC1Test, StartUpSizesOneUniverse) {
    ZLC1::initialiseForStartup();
    EXPECT_EQ(ZLC1::numberOfChannels, 512);
    // ASSERT ends the test at the first wrong channel, and the streamed c names it, instead of
    // reporting up to 512 failures for one cause.
    for (long c = 1; c <= 512; ++c) {
        ASSERT_EQ(ZLC1::channelProperty(c), QStringLiteral("none")) << c;
        ASSERT_EQ(ZLC1::channelMasterPercent(c), 100) << c;
        ASSERT_EQ(ZLC1::channelSubmasterPercent(c), 100) << c;
        ASSERT_EQ(ZLC1::channelDisplayColor(c), 0) << c;
        ASSERT_EQ(ZLC1::channelSyncTo(c), 1) << c;
        ASSERT_EQ(ZLC1::dmxValues(c), 0) << c;
    }
    // This table has an element 0 besides channels 1 to 512, so it holds 513 elements.
    EXPECT_EQ(ZLC1::channelSpotlight.lbound(), 0);
    EXPECT_EQ(ZLC1::channelSpotlight.ubound(), 512);
    EXPECT_EQ(ZLC1::fixtureStartChannel.ubound(), 512);
    EXPECT_EQ(ZLC1::viewNames.ubound(), 512);
    EXPECT_EQ(ZLC1::recordStopChannel, 512);
    EXPECT_TRUE(ZLC1::strobeUseMin);
    EXPECT_EQ(ZLC1::currentEndChannel, 18);
    EXPECT_EQ(ZLC1::pilotRate, 3);

    // The bounds are asserted first because the loop below indexes 1 to 25.
    ASSERT_EQ(ZLC1::lightClasses.lbound(), 1);
    ASSERT_EQ(ZLC1::lightClasses.ubound(), 25);
    for (long i = 1; i <= 25; ++i) {
        ASSERT_FALSE(ZLC1::lightClasses.isEmpty(i)) << i;
        EXPECT_FALSE(ZLC1::lightClasses(i).taken);
    }

    // Step tables from stepFadeUpTimes on: slots 1..8, steps 0..30; names and times wait.
    EXPECT_EQ(ZLC1::stepFadeUpTimes.ubound(1), 8);
    EXPECT_EQ(ZLC1::stepFadeUpTimes.lbound(2), 0);
    EXPECT_EQ(ZLC1::stepFadeUpTimes.ubound(2), 30);
    EXPECT_EQ(ZLC1::stepWaitForGo.ubound(2), 30);
    EXPECT_EQ(ZLC1::stepNextScene.ubound(2), 30);
    EXPECT_TRUE(ZLC1::stepNames.empty());
    EXPECT_TRUE(ZLC1::stepTimes.empty());
}

TEST_F(ZLC1Test, StartUpKeepsALargerChannelCountAndTakenClassesBecomeFree) {
    // Two universes of 512. Start-up turns a count of 0 into 512 but has to keep this larger one
    // and fill the tables up to channel 1024.
    ZLC1::numberOfChannels = 1024;
    Main::redimForMoreUniverses(ZLC1::numberOfChannels);
    // Start-up cuts these 30 classes to 25. Class 20 lies inside both ranges, so its name survives
    // while its taken mark is cleared.
    ZLC1::lightClasses.redim(1, 30);
    ZLC1::lightClasses(20).taken = true;
    ZLC1::lightClasses(20).Name = QStringLiteral("Spot");
    ZLC1::initialiseForStartup();
    EXPECT_EQ(ZLC1::numberOfChannels, 1024);
    EXPECT_EQ(ZLC1::channelProperty(1024), QStringLiteral("none"));
    EXPECT_EQ(ZLC1::lightClasses.ubound(), 25);
    EXPECT_FALSE(ZLC1::lightClasses(20).taken);
    EXPECT_EQ(ZLC1::lightClasses(20).Name, QStringLiteral("Spot"));
}

TEST_F(ZLC1Test, EditorLightClassIsMadeOnFirstUseAndFreshAfterRelease) {
    // Testing the pointer makes nothing; the first editorLightClassRef call does, so this check
    // has to come before it.
    EXPECT_FALSE(ZLC1::editorLightClass);
    ZLC1::editorLightClassRef().setChannel_prop(2, QStringLiteral("tilt"));
    ASSERT_TRUE(ZLC1::editorLightClass);
    EXPECT_EQ(ZLC1::editorLightClassRef().tiltChannel, 2);
    ZLC1::releaseEditorLightClass();
    // This has to be checked before editorLightClassRef is called again, since that call makes a
    // new object. The 0 and the empty text below show that the tilt setting was not carried over.
    EXPECT_FALSE(ZLC1::editorLightClass);
    EXPECT_EQ(ZLC1::editorLightClassRef().tiltChannel, 0);
    EXPECT_EQ(ZLC1::editorLightClassRef().Channel_prop(2), QString());
}

TEST_F(ZLC1Test, ResetEmptiesWhatStartUpFilled) {
    ZLC1::initialiseForStartup();
    // groupNames keeps its upper bound of 256 through a reset, so only a planted element can show
    // that the contents were cleared.
    ZLC1::groupNames(3) = QStringLiteral("Front");
    ZLC1::showLoaded = true;
    ZLC1::resetToEmpty();
    EXPECT_EQ(ZLC1::numberOfChannels, 0);
    EXPECT_TRUE(ZLC1::channelMasterPercent.empty());
    EXPECT_EQ(ZLC1::lightClasses.ubound(), 0);
    EXPECT_EQ(ZLC1::groupNames(3), QString());
    EXPECT_FALSE(ZLC1::showLoaded);
}
