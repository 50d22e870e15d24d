// Turning the selected fixtures on, the channel function stepper and the
// pilot configuration and scene preset files.
#include "palettes/ProgrammingTools.h"

#include "PresetShow.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/PlaybackEngine.h"
#include "platform/Error.h"
#include "support/ScopedService.h"

namespace {

using namespace presettest;

// Two fixtures of the same six-channel profile, at 1 and 11, so a test can select one and check
// that the other stays dark.
class TurnOnLightsTest : public PresetShow {
  protected:
    void SetUp() override {
        PresetShow::SetUp();
        // shutter, dimmer, pan, tilt, red, macro
        ClsFixture& p =
            profile(1, {QStringLiteral("shutter"), QStringLiteral("dimmer"), QStringLiteral("pan"),
                        QStringLiteral("tilt"), QStringLiteral("red"), QStringLiteral("macro")});
        // A near miss for the shutter: its range is 0 to 0, so a level of 30 can only come from
        // "open" below.
        range(p, 1, 1, QStringLiteral("Open Shutter"), 0, 0);
        range(p, 1, 2, QStringLiteral("open"), 20, 30);
        range(p, 2, 1, QStringLiteral("100%"), 200, 250);
        range(p, 6, 1, QStringLiteral("AllOn"), 60, 70);
        range(p, 6, 2, QStringLiteral("init "), 80, 90);
        // These are DMX channels, not channels of the profile: the fixture at 11 has its dimmer on
        // 12 and its tilt on 14.
        for (int start : {1, 11}) {
            const int n = patch(1, start);
            fixtureShutterChannel(n) = start;
            fixtureDimmerChannel(n) = start + 1;
            fixturePanChannel(n) = qint16(start + 2);
            fixtureTiltChannel(n) = qint16(start + 3);
        }
        // Differs from the owners the tests set, so a channel that was taken over can be told from
        // one left alone.
        currentPlayback = 2;
    }
};

TEST_F(TurnOnLightsTest, SelectedFixturesOpenUpOnTheCurrentPlayback) {
    selected = {1};
    channelOwner(15) = 1; // fixture 2's red belongs to another playback, but fixture 2 is not selected
    channelOwner(5) = 3;  // fixture 1's red is held: colour channels with an owner stay
    dmxValues(5) = 9;
    palettes::turnOnLights(false);
    // Shutter and dimmer take the upper end of their range, 30 and 250, while the macro takes the
    // lower end of AllOn, 60. Pan and tilt go to the middle, 128.
    EXPECT_EQ(std::vector<int>(
                  {dmxValues(1), dmxValues(2), dmxValues(3), dmxValues(4), dmxValues(5), dmxValues(6)}),
              std::vector<int>({30, 250, 128, 128, 9, 60}));
    // Each channel that was written now belongs to the current playback; the held red keeps both
    // its level and its owner.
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
    // Forcing also takes the channels over, so the playback that held them no longer owns them.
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
    // Range column c + 1 belongs to channel c, so column 1 would stand for channel 0 of the
    // profile. With the fixture at 1, that would lead to DMX channel 0.
    low.setProperties(1, 1, QStringLiteral("init"));
    const int edge = patch(3, 1);
    selected = {beyond, odd, edge};
    palettes::turnOnLights(false);
    // The fault is logged once and ends the whole call, not just this fixture. Levels already
    // written are not taken back.
    EXPECT_EQ(dmxValues(510), 30) << "written before the fault";
    EXPECT_EQ(readFile(QStringLiteral("app.log")).count("Error in turnOnLights"), 1);
    EXPECT_EQ(dmxValues(100), 0) << "the fixtures after the fault are not visited";
    // The same fixtures without the faulty one, to show that they were skipped only because of it.
    selected = {odd, edge};
    palettes::turnOnLights(false);
    EXPECT_EQ(dmxValues(100), 255) << "no dimmer range, full";
    // Patched at 100, channel 37 lies on 100 + 37 - 1 = 136.
    EXPECT_EQ(dmxValues(136), 255) << "its 37th channel is still its own";
    EXPECT_EQ(dmxValues(137), 0) << "the channel after the profile is not touched";
    EXPECT_EQ(dmxValues(1), 0) << "no channel 0 is looked for";
}

TEST_F(TurnOnLightsTest, TrackingKeepsPanAndTiltUnlessBothAreDark) {
    miscGlobalFunctions::setTrackingEnabled(QStringLiteral("1"));
    selected = {1, 2};
    // Fixture 1 has a pan of 10, which is enough to keep both channels, even the tilt that is 0.
    // Fixture 2 has both at 0 and is centred.
    dmxValues(3) = 10;
    dmxValues(4) = 0;
    std::vector<long> handed;
    // Records the channels passed on to the playback. The pan on 13 gets its level directly, so it
    // must not turn up here.
    frame.adjustPlayBackValuesInRealTime = [&](long, long c, long) { handed.push_back(c); };
    palettes::turnOnLights(false);
    EXPECT_EQ(dmxValues(3), 10);
    EXPECT_EQ(dmxValues(4), 0);
    EXPECT_EQ(dmxValues(13), 128);
    EXPECT_EQ(dmxValues(14), 128);
    EXPECT_EQ(std::count(handed.begin(), handed.end(), 13L), 0) << "not handed to the playback";
}

TEST_F(PresetShow, TheChannelStepperStaysWithinOneFixtureAndItsSetterWritesNoLevel) {
    profile(1, {QStringLiteral("shutter"), QStringLiteral("gobo")});
    patch(1, 1);
    patch(1, 3);
    // Both fixtures carry the same two attributes, so a search by name alone would also find
    // channels 3 and 4.
    for (long c = 1; c <= 4; ++c)
        channelProperty(c) = c % 2 ? QStringLiteral("shutter") : QStringLiteral("gobo");
    currentLightClass = 1;
    // The profile has two channels, so from here the stepper may look at 1 and 2 only.
    currentStartChannel = 1;
    dmxValues(1) = 254;
    dmxValues(3) = 5;
    palettes::ClsControlFunction stepper;
    stepper.setActiveChannel(7);
    EXPECT_EQ(dmxValues(7), 0);
    stepper.stepFunctionUp(QStringLiteral("shutter"));
    // The second step finds the channel at 255 already and must stop there, not wrap round to 0.
    stepper.stepFunctionUp(QStringLiteral("shutter"));
    EXPECT_EQ(dmxValues(1), 255);
    EXPECT_EQ(dmxValues(3), 5) << "the next fixture's shutter";
    stepper.stepFunctionDown(QStringLiteral("Gobo"));
    stepper.stepFunctionDown(QStringLiteral("gobo"));
    // Stepping down from 0 stays at 0 in the same way.
    EXPECT_EQ(dmxValues(2), 0);
}

TEST_F(PresetShow, PilotAndScenePresetFiles) {
    writeFile(QStringLiteral("Configurations/.keep"), "");
    // The answer decides the default playback stored in the file: No stores 0, Yes the current
    // playback, 3.
    for (auto [answer, size, defaultPlayback] :
         {std::tuple{platform::vbNo, 7182, 0}, {platform::vbYes, 7182, 3}}) {
        currentPlayback = 3;
        dmxPilotMin(512) = 17;
        pilotRate = 1;
        // The answers are used up in the order the prompts come, so a new or moved prompt in the
        // save shifts them.
        dialogs()
            .answer(file(QStringLiteral("Configurations/Sweep.DPC")))
            .answer(answer)
            .answer(platform::vbYes);
        palettes::savedmxpilot_Click();
        const QByteArray bytes = readFile(QStringLiteral("Configurations/Sweep.DPC"));
        ASSERT_EQ(bytes.size(), size);
        // The default playback is a little-endian 16-bit number at 14 * 512 = 7168, behind
        // fourteen bytes for each channel. The casts keep a byte above 127 from being
        // sign-extended.
        EXPECT_EQ(qint16(uchar(bytes[14 * 512]) | uchar(bytes[14 * 512 + 1]) << 8), defaultPlayback);
        // Cleared first, so the 17 below must have come out of the file; 512 is the last channel.
        dmxPilotMin(512) = 0;
        palettes::dpc::apply(bytes);
        EXPECT_EQ(dmxPilotMin(512), 17);
    }
    EXPECT_EQ(dmxPilotFiles(1), QStringLiteral("Sweep.DPC"));
    // The second save goes into the next entry, although the file name is the same.
    EXPECT_EQ(dmxPilotFiles(2), QStringLiteral("Sweep.DPC"));
    // The older form without the default playback reads too.
    QByteArray old = palettes::dpc::encode(0);
    // This leaves 7180 bytes and moves what follows the number forward by two, so apply has to
    // tell the two forms apart.
    old.remove(14 * 512, 2);
    EXPECT_NO_THROW(palettes::dpc::apply(old));
    // Another channel count is refused.
    numberOfChannels = 1024;
    EXPECT_EQ(testsupport::errorNumberOf(
                  [&] { palettes::dpc::apply(readFile(QStringLiteral("Configurations/Sweep.DPC"))); }),
              platform::ErrBadFormat);
    numberOfChannels = 512;

    dmxValues(1) = 200;
    dmxValues(2) = 100;
    channelOwner(1) = 1;
    const QByteArray scene = palettes::zpr::encode();
    ASSERT_EQ(scene.size(), 608);
    EXPECT_EQ(uchar(scene[0]), 200);
    // Channel 2 is at 100 but has no owner, so it is stored as dark. Byte 0 is channel 1.
    EXPECT_EQ(uchar(scene[1]), 0) << "lit but owned by no playback";
    EXPECT_EQ(scene[574], 1);
}

} // namespace
