/*
 * Drives the scene's per-tick push with DMX levels and checks the operations that reach a
 * recording 3D view. A test sets levels, calls push() and compares the returned text; the scene
 * remembers what it sent, so an empty result after a second push is as much a check as a call. The
 * first spot takes channels 1 to 8 in the order pan, pan fine, tilt, tilt fine, dimmer, colour
 * wheel, gobo and gobo rotation, which explains the channel numbers used for it.
 */
#include "RecordingControl.h"
#include "VisTestShow.h"
#include "core/Main.h"
#include "core/ShowScene.h"
#include "core/ZLC1.h"
#include "support/TestEnv.h"
#include "visualizer/VisualizerScene.h"

using namespace ZLC1;
using visualizer::Scene;

class PushTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        vistest::freshShow();
        // Two bytes are enough for these pictures, since the recording view notes a texture's path
        // without opening it. The clear() below drops the calls made while loading.
        writeFile("images/circle.bmp", "BM");
        writeFile("images/star.bmp", "BM");
        vistest::patch(1, 1, 1); // spot on 1..8
        scene.loadTextures();
        scene.fitStores();
        view.clear();
    }
    QStringList push() {
        // Clearing first makes the returned list hold this push alone, so earlier calls must be
        // read from view before the next push().
        view.clear();
        scene.pushFixtureStates();
        return view.calls;
    }
    vistest::RecordingControl view;
    Scene scene{view};
};

TEST_F(PushTest, PanAndTiltAreCoarseTimes255PlusFine) {
    struct Case {
        qint32 coarse, fine;
        bool inverted;
        long sent;
    };
    // Plain pan is 255 x 255 + 255 = 65280. Inverted pan expects (255 - coarse) x 255 with the
    // fine level left out, so 0 with 200 gives 65025 and 255 with 7 gives 0.
    const std::vector<Case> cases = {
        {255, 255, false, 65280}, {128, 0, false, 32640}, {0, 200, true, 65025}, {255, 7, true, 0}};
    for (const Case& c : cases) {
        channelInvert(1) = c.inverted;
        dmxValues(1) = c.coarse;
        dmxValues(2) = c.fine;
        dmxValues(3) = c.coarse;
        dmxValues(4) = c.fine;
        // None of the cases expects 1000, so no value can match the one noted as last sent and be
        // held back.
        scene.sent[1].pan = scene.sent[1].tilt = 1000;
        const QStringList calls = push();
        EXPECT_TRUE(calls.contains(QStringLiteral("setFixturePan(1,%1)").arg(c.sent)))
            << c.coarse << " " << c.fine;
        const long tilt = c.coarse * 255 + c.fine;
        EXPECT_TRUE(calls.contains(QStringLiteral("setFixtureTilt(1,%1)").arg(tilt)))
            << "tilt is not inverted";
    }
}

TEST_F(PushTest, AValueIsResentOnlyWhenItsLevelChanged) {
    dmxValues(1) = 10;
    dmxValues(3) = 20;
    dmxValues(5) = 200;
    EXPECT_EQ(push().filter("setFixturePan").size(), 1);
    EXPECT_EQ(push().filter(QRegularExpression("Pan|Tilt|Intensity")).size(), 0) << "nothing changed";
    dmxValues(2) = 1; // pan fine only
    EXPECT_EQ(push().filter(QRegularExpression("Pan|Tilt")), QStringList({"setFixturePan(1,2551)"}));
    dmxValues(5) = 255;
    EXPECT_EQ(push().filter("Intensity"), QStringList({"setFixtureIntensity(1,115)"}))
        << "0.45 x 255 = 114.75";
    // The level stays at 255, yet the fog changes the factor from 0.45 to 1, so the value to send
    // changes too.
    scene.setFogDensity(1.0f);
    EXPECT_EQ(push().filter("Intensity"), QStringList({"setFixtureIntensity(1,255)"})) << "fog resends";
}

TEST_F(PushTest, FixturesWithOnlyPanOrOnlyTiltGetNeither) {
    // Tilt channel 0 takes the tilt away, so the level of 100 on pan channel 1 has to go unsent.
    fixtureTiltChannel(1) = 0;
    dmxValues(1) = 100;
    EXPECT_TRUE(push().filter(QRegularExpression("Pan|Tilt")).isEmpty());
}

TEST_F(PushTest, FixturesSharingChannelsEachGetTheChange) {
    vistest::patch(2, 1, 1); // a second spot on the same channels
    dmxValues(5) = 100;
    const QStringList calls = push().filter("Intensity");
    EXPECT_EQ(calls, QStringList({"setFixtureIntensity(1,45)", "setFixtureIntensity(2,45)"}));
}

TEST_F(PushTest, AFixtureWithoutDimmerGoesOutOnceAtFull) {
    vistest::patch(2, 3, 20); // LED without dimmer, the last fixture
    vistest::patch(3, 3, 30);
    // With no dimmer channel to read, the level counts as 255, and 0.45 of it rounds to 115.
    EXPECT_EQ(push().filter(QRegularExpression("Intensity\\((2|3),")),
              QStringList({"setFixtureIntensity(2,115)", "setFixtureIntensity(3,115)"}));
    EXPECT_TRUE(push().filter(QRegularExpression("Intensity\\((2|3),")).isEmpty());
}

TEST_F(PushTest, ColourWheelAndGoboFollowTheirRanges) {
    struct Case {
        qint32 level;
        const char* expected; // the colour call, or "" for none
    };
    // The rows build on each other: 60 has set red (255 in 0x00BBGGRR order) when 150 expects no
    // call, so that red stands.
    for (const Case& c :
         std::vector<Case>{{5, "setFixtureColour(1,8421504)"}, // below the first range: mid grey
                           {30, "setFixtureColour(1,16777215)"},
                           {60, "setFixtureColour(1,255)"},
                           {150, ""}}) {
        dmxValues(6) = c.level;
        const QStringList colour = push().filter("setFixtureColour");
        EXPECT_EQ(colour, c.expected[0] ? QStringList({c.expected}) : QStringList()) << c.level;
    }
    dmxValues(7) = 12;
    EXPECT_EQ(push().filter("setFixtureGobo"), QStringList({"setFixtureGobo(1,3)"}));
    dmxValues(7) = 25; // a name outside the pictures folder: the gobo stays
    EXPECT_TRUE(push().filter("setFixtureGobo").isEmpty());
}

TEST_F(PushTest, GoboRotationTurnsEveryTickWhileItsLevelIsUp) {
    dmxValues(8) = 20;
    visualizerChannelState(1) = 359.5f;
    // The angle may pass 360 for one tick: 359.5 + 1 goes out as 360.5, and the next tick restarts
    // at 0 rather than at 1.5.
    EXPECT_EQ(push().filter("setGoboRotation"), QStringList({"setGoboRotation(1,360.5)"}));
    EXPECT_EQ(push().filter("setGoboRotation"), QStringList({"setGoboRotation(1,0)"}));
    EXPECT_EQ(push().filter("setGoboRotation"), QStringList({"setGoboRotation(1,1)"}));
    dmxValues(8) = 0;
    EXPECT_TRUE(push().filter("setGoboRotation").isEmpty());
}

TEST_F(PushTest, TheStoresFollowTheChannelCountWhenAUniverseIsAdded) {
    // fitStores() ran in SetUp, before the count was raised, and is not called again here, so the
    // push itself has to reach channels 1000 to 1002.
    numberOfChannels = 1024;
    Main::redimForMoreUniverses(numberOfChannels);
    vistest::patch(2, 3, 1000); // a colour mixer at the end of the new universe
    dmxValues(1001) = 255;      // green
    const QStringList calls = push();
    EXPECT_TRUE(calls.contains("setFixtureColour(2,65280)")) << calls.join(' ').toStdString();
    dmxValues(1002) = 255; // and blue
    EXPECT_EQ(push().filter("setFixtureColour"), QStringList({"setFixtureColour(2,16776960)"}));
}

TEST_F(PushTest, AutoRotationTurnsOneDegreeATickAndResumesWhereItStopped) {
    scene.autoRotateOn = true;
    scene.autoRotateAngle = 360;
    EXPECT_TRUE(push().contains("setCameraAngleY(361)"));
    EXPECT_TRUE(push().contains("setCameraAngleY(1)"));
    // orient() ends the automatic turn, hence the flag set again below. The angle was kept at 1,
    // so the next one sent is 2.
    scene.orient(0, 90);
    EXPECT_FALSE(push().join(' ').contains("setCameraAngle"));
    scene.autoRotateOn = true;
    EXPECT_TRUE(push().contains("setCameraAngleY(2)"));
}

TEST_F(PushTest, BeamQualityResendsEverything) {
    dmxValues(5) = 100;
    push();
    scene.setBeamQualityAll(18);
    // These calls come from setBeamQualityAll itself and must be checked before push() clears the
    // list. The push then sends 0.45 x 100 = 45 again although the level did not move.
    EXPECT_TRUE(view.calls.contains("setBeamQuality(1,18)"));
    EXPECT_TRUE(view.calls.contains("setFixtureGobo(1,1)"));
    EXPECT_TRUE(push().contains("setFixtureIntensity(1,45)"));
}

namespace {
// An ordinary LED par: dimmer, red, green, blue, white, amber and a strobe
// whose "strobe rate" gives it its only shutter.
void ledPar(int cls, bool alsoShutter) {
    ClsFixture& par = lightClasses(cls);
    par.Name = QStringLiteral("LED Par");
    par.fixtureType = QStringLiteral("LED");
    const char* roles[] = {"dimmer", "red", "green", "blue", "white", "amber", "strobe rate", "shutter"};
    // The roles are in channel order with the shutter last, so using 7 of the 8 leaves a strobe
    // rate with no shutter.
    par.ChannelsUsed = alsoShutter ? 8 : 7;
    for (int c = 1; c <= par.ChannelsUsed; ++c)
        par.setChannel_prop(c, QLatin1String(roles[c - 1]));
    par.taken = true;
    lightClassCount = std::max<qint16>(lightClassCount, qint16(cls));
}
} // namespace

TEST_F(PushTest, AStrobeRateShutterAtZeroIsOpenAndARealShutterIsNot) {
    ledPar(4, false);
    ledPar(5, true);
    vistest::patch(2, 4, 20); // shutter on 26, strobe rate only
    vistest::patch(3, 5, 40); // shutter on 47 ("shutter" itself)
    scene.buildScene();
    EXPECT_TRUE(view.calls.contains("setFixtureShutter(2,255)")) << "strobe 0: open";
    EXPECT_TRUE(view.calls.contains("setFixtureShutter(3,0)")) << "a closed shutter at 0 stays closed";
    EXPECT_TRUE(push().filter("Shutter").isEmpty());
    dmxValues(26) = 120;
    dmxValues(47) = 200;
    const QStringList calls = push().filter("Shutter");
    EXPECT_EQ(calls, QStringList({"setFixtureShutter(2,120)", "setFixtureShutter(3,200)"}));
    dmxValues(26) = 0;
    EXPECT_EQ(push().filter("Shutter"), QStringList({"setFixtureShutter(2,255)"}));
}

TEST_F(PushTest, TheBeamColourComesFromTheMixingChannels) {
    ledPar(4, false);
    vistest::patch(2, 4, 20); // red 21, green 22, blue 23, white 24, amber 25
    struct Case {
        qint32 r, g, b, w, a;
        long colour; // 0x00BBGGRR
    };
    // Amber adds itself to red and three quarters of itself to green: 200 gives red 200 (C8) and
    // green 150 (96). With red at 100 the sum of 300 is capped at 255. Each row's colour differs
    // from the one before, so each push expects exactly one call.
    const std::vector<Case> cases = {{255, 0, 0, 0, 0, 0x0000FF}, {0, 255, 0, 0, 0, 0x00FF00},
                                     {0, 0, 255, 0, 0, 0xFF0000}, {0, 0, 0, 255, 0, 0xFFFFFF},
                                     {0, 0, 0, 0, 200, 0x0096C8}, {100, 0, 0, 0, 200, 0x0096FF},
                                     {0, 0, 0, 0, 0, 0x000000}};
    for (const Case& c : cases) {
        const qint32 v[5] = {c.r, c.g, c.b, c.w, c.a};
        for (int k = 0; k < 5; ++k)
            dmxValues(21 + k) = v[k];
        const QStringList sent = push().filter("setFixtureColour(2,");
        EXPECT_EQ(sent, QStringList({QStringLiteral("setFixtureColour(2,%1)").arg(c.colour)})) << c.colour;
    }
    // A wheel in front of the mix tints it: the spot with a red mixing
    // channel on 9.
    ClsFixture& tinted = lightClasses(6);
    // Copying the spot's class keeps its wheel on the sixth channel and adds red as the ninth;
    // from address 40 these are 45 and 48. Wheel red 255 scaled by 128 of 255 gives 128.
    tinted = *lightClasses.get(1);
    tinted.ChannelsUsed = 9;
    tinted.setChannel_prop(9, QStringLiteral("red"));
    lightClassCount = 6;
    vistest::patch(3, 6, 40);
    dmxValues(45) = 60;  // the wheel's red
    dmxValues(48) = 128; // red mixed at half
    EXPECT_TRUE(push().contains("setFixtureColour(3,128)"));
}

TEST_F(PushTest, OnlyFixturesWhoseLevelsMovedArePushedAndARepatchIsFollowed) {
    vistest::patch(2, 1, 9); // a second spot on 9..16
    dmxValues(5) = 100;
    dmxValues(13) = 100;
    push();
    EXPECT_TRUE(push().isEmpty()) << "nothing moved, nothing sent";
    dmxValues(9) = 40; // the second spot's pan
    const QStringList calls = push();
    EXPECT_FALSE(calls.isEmpty());
    for (const QString& c : calls)
        EXPECT_TRUE(c.contains("(2,")) << c.toStdString();
    // Patched elsewhere: its plan follows the new channels.
    vistest::patch(2, 1, 17);
    // The dimmer is the fifth channel, so address 17 puts it on 21, and 0.45 x 200 = 90.
    dmxValues(21) = 200; // its dimmer now
    EXPECT_TRUE(push().contains("setFixtureIntensity(2,90)"));
}
