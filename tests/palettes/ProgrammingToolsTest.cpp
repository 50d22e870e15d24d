// Turning the selected fixtures on.
#include "palettes/ProgrammingTools.h"

#include "PresetShow.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/PlaybackEngine.h"
#include "platform/Error.h"
#include "support/ScopedService.h"

namespace {

using namespace presettest;

class TurnOnLightsTest : public PresetShow {
  protected:
    void SetUp() override {
        PresetShow::SetUp();
        // shutter, dimmer, pan, tilt, red, macro
        ClsFixture& p =
            profile(1, {QStringLiteral("shutter"), QStringLiteral("dimmer"), QStringLiteral("pan"),
                        QStringLiteral("tilt"), QStringLiteral("red"), QStringLiteral("macro")});
        range(p, 1, 1, QStringLiteral("Open Shutter"), 0, 0);
        range(p, 1, 2, QStringLiteral("open"), 20, 30);
        range(p, 2, 1, QStringLiteral("100%"), 200, 250);
        range(p, 6, 1, QStringLiteral("AllOn"), 60, 70);
        range(p, 6, 2, QStringLiteral("init "), 80, 90);
        for (int start : {1, 11}) {
            const int n = patch(1, start);
            fixtureShutterChannel(n) = start;
            fixtureDimmerChannel(n) = start + 1;
            fixturePanChannel(n) = qint16(start + 2);
            fixtureTiltChannel(n) = qint16(start + 3);
        }
        currentPlayback = 2;
    }
};

TEST_F(TurnOnLightsTest, SelectedFixturesOpenUpOnTheCurrentPlayback) {
    selected = {1};
    channelOwner(15) = 1; // fixture 2's red belongs to another playback, but fixture 2 is not selected
    channelOwner(5) = 3;  // fixture 1's red is held: colour channels with an owner stay
    dmxValues(5) = 9;
    palettes::turnOnLights(false);
    EXPECT_EQ(std::vector<int>(
                  {dmxValues(1), dmxValues(2), dmxValues(3), dmxValues(4), dmxValues(5), dmxValues(6)}),
              std::vector<int>({30, 250, 128, 128, 9, 60}));
    for (long c : {1, 2, 3, 4, 6})
        EXPECT_EQ(channelOwner(c), 2) << c;
    EXPECT_EQ(channelOwner(5), 3);
    for (long c = 11; c <= 16; ++c)
        EXPECT_EQ(dmxValues(c), 0) << c;

    // Pan and tilt of another playback move only when forced.
    channelOwner(13) = channelOwner(14) = 4;
    dmxValues(13) = 7;
    selected = {2};
    palettes::turnOnLights(false);
    EXPECT_EQ(dmxValues(13), 7);
    EXPECT_EQ(channelOwner(13), 4);
    palettes::turnOnLights(true);
    EXPECT_EQ(dmxValues(13), 128);
    EXPECT_EQ(channelOwner(14), 2);
}

TEST_F(TurnOnLightsTest, TheWalksStayInTheProfileAndAFaultStopsTheWalk) {
    // Patched so that its tilt would lie beyond the last channel.
    const int beyond = patch(1, 510);
    fixtureShutterChannel(beyond) = 510;
    fixtureDimmerChannel(beyond) = 511;
    fixturePanChannel(beyond) = 512;
    fixtureTiltChannel(beyond) = 513;
    // A profile of all 37 channels, and one patched at channel 1 with a name
    // in the range column no channel owns.
    ClsFixture& wide = profile(2, {QStringLiteral("dimmer")});
    for (int c = 2; c <= 37; ++c)
        wide.setChannel_prop(c, QStringLiteral("red"));
    wide.ChannelsUsed = 37;
    const int odd = patch(2, 100);
    fixtureDimmerChannel(odd) = 100;
    ClsFixture& low = profile(3, {QStringLiteral("macro")});
    low.setProperties(1, 1, QStringLiteral("init"));
    const int edge = patch(3, 1);
    selected = {beyond, odd, edge};
    palettes::turnOnLights(false);
    EXPECT_EQ(dmxValues(510), 30) << "written before the fault";
    EXPECT_EQ(readFile(QStringLiteral("app.log")).count("Error in turnOnLights"), 1);
    EXPECT_EQ(dmxValues(100), 0) << "the fixtures after the fault are not visited";
    selected = {odd, edge};
    palettes::turnOnLights(false);
    EXPECT_EQ(dmxValues(100), 255) << "no dimmer range, full";
    EXPECT_EQ(dmxValues(136), 255) << "its 37th channel is still its own";
    EXPECT_EQ(dmxValues(137), 0) << "the channel after the profile is not touched";
    EXPECT_EQ(dmxValues(1), 0) << "no channel 0 is looked for";
}

TEST_F(TurnOnLightsTest, TrackingKeepsPanAndTiltUnlessBothAreDark) {
    miscGlobalFunctions::setTrackingEnabled(QStringLiteral("1"));
    selected = {1, 2};
    dmxValues(3) = 10;
    dmxValues(4) = 0;
    std::vector<long> handed;
    frame.adjustPlayBackValuesInRealTime = [&](long, long c, long) { handed.push_back(c); };
    palettes::turnOnLights(false);
    EXPECT_EQ(dmxValues(3), 10);
    EXPECT_EQ(dmxValues(4), 0);
    EXPECT_EQ(dmxValues(13), 128);
    EXPECT_EQ(dmxValues(14), 128);
    EXPECT_EQ(std::count(handed.begin(), handed.end(), 13L), 0) << "not handed to the playback";
}

} // namespace
