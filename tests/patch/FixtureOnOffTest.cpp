/*
 * Switches a fixture on and off and checks the DMX levels written for its shutter, dimmer and
 * colour cells. Each fixture test starts from a spot patched on channels 1 to 8 and reads the
 * results from the global ZLC1 arrays. The last argument picks the mode: quiet use skips channels
 * that have an owner and reports nothing, while programmer use takes channels over for
 * currentPlayback and reports the levels through a recorded callback. In programmer use the
 * playback engine can refuse single channels.
 */
#include "patch/FixtureOnOff.h"

#include "StageShow.h"
#include "core/services/PlaybackEngine.h"
#include "support/ScopedService.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class FixtureOnOffTest : public testsupport::ProgramFolderTest {
  protected:
    stageshow::SeamsGuard guard;
    struct Adjust {
        long playback, channel, value;
        bool operator==(const Adjust&) const = default;
    };
    // Compared as a whole vector, so the order of the calls counts as well as their values.
    std::vector<Adjust> adjusted;

    void SetUp() override {
        ProgramFolderTest::SetUp();
        stageshow::resetState();
        stageshow::makeSpotClass();
        stageshow::patchSpot(1);
        guard.calls.adjustPlayBackValuesInRealTime = [this](long p, long ch, long v) {
            adjusted.push_back({p, ch, v});
        };
    }
    void TearDown() override {
        stageshow::resetState();
        ProgramFolderTest::TearDown();
    }
    static long level(long ch) { return ZLC1::dmxValues(ch); }
    // Channels of fixture 1: 1 shutter, 2 dimmer, 3 colour, 4 gobo, 5-7 red/green/blue, 8 pan.
    static std::vector<long> levels() {
        std::vector<long> v;
        for (long ch = 1; ch <= 8; ++ch)
            v.push_back(level(ch));
        return v;
    }
};

TEST_F(FixtureOnOffTest, OnOpensTheShutterAndDrivesDimmerAndColourCells) {
    // Values other than 0 on the colour and pan channels tell a channel that was left alone from
    // one that was written with 0.
    ZLC1::dmxValues(3) = 33;
    ZLC1::dmxValues(8) = 44;
    fixtureonoff::turnOnorOffaFixture(1, true, 100, true);
    EXPECT_EQ(levels(), (std::vector<long>{15, 255, 33, 0, 255, 255, 255, 44}));
    fixtureonoff::turnOnorOffaFixture(1, false, 0, true);
    // Off sends the shutter to 7, the level for closed, and not to 0 like the dimmer and the
    // colour cells.
    EXPECT_EQ(levels(), (std::vector<long>{7, 0, 33, 0, 0, 0, 0, 44}));
    EXPECT_TRUE(adjusted.empty()) << "the quiet form tells no playback";
    for (long ch = 1; ch <= 8; ++ch)
        EXPECT_EQ(ZLC1::channelOwner(ch), 0);
}

TEST_F(FixtureOnOffTest, ShutterFallsBackToTheShortRangeName) {
    ClsFixture& c = ZLC1::lightClasses(1);
    c.setToo(2, 2, 0); // "Open Shutter" now ends at 0
    c.setProperties(3, 2, QStringLiteral("open"));
    c.setFrom(3, 2, 200);
    c.setToo(3, 2, 210);
    fixtureonoff::turnOnorOffaFixture(1, true, 50, true);
    // The end of the range is used, 210, and not its start at 200.
    EXPECT_EQ(level(1), 210);
    // Half of 255 is 127.5, and the fraction is cut.
    EXPECT_EQ(level(2), 127);

    c.setProperties(3, 2, QString());
    ZLC1::dmxValues(1) = 99;
    fixtureonoff::turnOnorOffaFixture(1, true, 50, true);
    EXPECT_EQ(level(1), 99) << "no usable range: the shutter is left alone";
    EXPECT_EQ(level(2), 127);
}

TEST_F(FixtureOnOffTest, QuietUseLeavesOwnedChannels) {
    ZLC1::channelOwner(2) = 2;
    ZLC1::dmxValues(2) = 77;
    fixtureonoff::turnOnorOffaFixture(1, true, 100, true);
    EXPECT_EQ(level(2), 77);
    EXPECT_EQ(level(5), 255);
    EXPECT_EQ(ZLC1::channelOwner(2), 2);
}

TEST_F(FixtureOnOffTest, ProgrammerUseTakesTheChannelsOver) {
    ZLC1::channelOwner(2) = 2;
    ZLC1::currentPlayback = 3;
    fixtureonoff::turnOnorOffaFixture(1, true, 90, false);
    EXPECT_EQ(level(2), 229);
    for (long ch : {1, 2, 5, 6, 7})
        EXPECT_EQ(ZLC1::channelOwner(ch), 3) << ch;
    EXPECT_EQ(ZLC1::channelOwner(3), 0);
    // 90 percent of 255 is 229.5, cut to 229. Colour, gobo and pan are absent because they are not
    // driven.
    std::vector<Adjust> want = {{3, 1, 15}, {3, 2, 229}, {3, 5, 229}, {3, 6, 229}, {3, 7, 229}};
    EXPECT_EQ(adjusted, want);
}

TEST_F(FixtureOnOffTest, PriorityDecidesPerChannel) {
    struct Priorities : services::AbsentPlaybackEngine {
        bool checkPriorities(long ch, bool dontSwitch) override {
            EXPECT_TRUE(dontSwitch);
            return ch != 2 && ch != 6;
        }
    } priorities;
    testsupport::ScopedService<services::PlaybackEngine> engine(priorities);
    fixtureonoff::turnOnorOffaFixture(1, true, 100, false);
    // Channels 2 and 6 were refused and keep their 0; channels 3, 4 and 8 are 0 because no on or
    // off call drives them.
    EXPECT_EQ(levels(), (std::vector<long>{15, 0, 0, 0, 255, 0, 255, 0}));
}

TEST_F(FixtureOnOffTest, LevelsAbove100PercentAreHeldAtFull) {
    // 150 percent would be 382, more than a DMX channel can hold.
    fixtureonoff::turnOnorOffaFixture(1, true, 150, false);
    EXPECT_EQ(level(2), 255);
    EXPECT_EQ(level(5), 255);
}

TEST_F(FixtureOnOffTest, FixtureWithoutRolesIsUntouched) {
    ClsFixture& plain = ZLC1::lightClasses(2);
    plain.ChannelsUsed = 2;
    plain.setChannel_prop(1, QStringLiteral("pan"));
    plain.setChannel_prop(2, QStringLiteral("tilt"));
    stageshow::patchSpot(2);
    ZLC1::fixtureLightClass(2) = 2;
    // These follow patchSpot so that the spot's own roles do not apply; 0 means the fixture has no
    // such channel.
    ZLC1::fixtureShutterChannel(2) = 0;
    ZLC1::fixtureDimmerChannel(2) = 0;
    fixtureonoff::turnOnorOffaFixture(2, true, 100, false);
    for (long ch = 9; ch <= 16; ++ch)
        EXPECT_EQ(level(ch), 0);
    EXPECT_TRUE(adjusted.empty());
}

TEST(FixtureOnOffNames, ColourCells) {
    // Spaces around the name and a number after it are accepted, but case matters and the
    // subtractive colours do not count.
    for (const char* a : {"red", "red11", "green", " blue3 ", "amber", "white2"})
        EXPECT_TRUE(fixtureonoff::isColourCell(QString::fromLatin1(a))) << a;
    for (const char* a : {"Red", "cyan", "magenta", "yellow", "dimmer", "color"})
        EXPECT_FALSE(fixtureonoff::isColourCell(QString::fromLatin1(a))) << a;
}

} // namespace
