#include "RecordingControl.h"
#include "VisTestShow.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "support/TestEnv.h"
#include "visualizer/ShowScene.h"
#include "visualizer/VisualizerScene.h"

using namespace ZLC1;
using visualizer::Scene;

class PushTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        vistest::freshShow();
        writeFile("images/circle.bmp", "BM");
        writeFile("images/star.bmp", "BM");
        vistest::patch(1, 1, 1); // spot on 1..8
        scene.loadTextures();
        scene.fitStores();
        scene.sentMixedColours.fill(255);
        view.clear();
    }
    QStringList push() {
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
    const std::vector<Case> cases = {
        {255, 255, false, 65280}, {128, 0, false, 32640}, {0, 200, true, 65025}, {255, 7, true, 0}};
    for (const Case& c : cases) {
        channelInvert(1) = c.inverted;
        dmxValues(1) = c.coarse;
        dmxValues(2) = c.fine;
        dmxValues(3) = c.coarse;
        dmxValues(4) = c.fine;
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
    scene.setFogDensity(1.0f);
    EXPECT_EQ(push().filter("Intensity"), QStringList({"setFixtureIntensity(1,255)"})) << "fog resends";
}

TEST_F(PushTest, FixturesWithOnlyPanOrOnlyTiltGetNeither) {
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
    EXPECT_EQ(push().filter(QRegularExpression("Intensity\\((2|3),")),
              QStringList({"setFixtureIntensity(2,115)", "setFixtureIntensity(3,115)"}));
    EXPECT_TRUE(push().filter(QRegularExpression("Intensity\\((2|3),")).isEmpty());
}

TEST_F(PushTest, ColourWheelAndGoboFollowTheirRanges) {
    struct Case {
        qint32 level;
        const char* expected; // the colour call, or "" for none
    };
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
    EXPECT_EQ(push().filter("setGoboRotation"), QStringList({"setGoboRotation(1,360.5)"}));
    EXPECT_EQ(push().filter("setGoboRotation"), QStringList({"setGoboRotation(1,0)"}));
    EXPECT_EQ(push().filter("setGoboRotation"), QStringList({"setGoboRotation(1,1)"}));
    dmxValues(8) = 0;
    EXPECT_TRUE(push().filter("setGoboRotation").isEmpty());
}

TEST_F(PushTest, TheStoresFollowTheChannelCountWhenAUniverseIsAdded) {
    numberOfChannels = 1024;
    Main::redimForMoreUniverses(numberOfChannels);
    vistest::patch(2, 3, 600); // a colour mixer in the new universe
    for (long c = 600; c <= 602; ++c)
        channelDisplayColor(c) = 65280; // the mixed colour of the fixture
    const QStringList calls = push();
    EXPECT_TRUE(calls.contains("setFixtureColour(2,65280)")) << calls.join(' ').toStdString();
    EXPECT_EQ(scene.sentMixedColours.ubound(), 1024);
}

TEST_F(PushTest, AutoRotationTurnsOneDegreeATickAndResumesWhereItStopped) {
    scene.autoRotateOn = true;
    scene.autoRotateAngle = 360;
    EXPECT_TRUE(push().contains("setCameraAngleY(361)"));
    EXPECT_TRUE(push().contains("setCameraAngleY(1)"));
    scene.orient(0, 90);
    EXPECT_FALSE(push().join(' ').contains("setCameraAngle"));
    scene.autoRotateOn = true;
    EXPECT_TRUE(push().contains("setCameraAngleY(2)"));
}

TEST_F(PushTest, BeamQualityResendsEverything) {
    dmxValues(5) = 100;
    push();
    scene.setBeamQualityAll(18);
    EXPECT_TRUE(view.calls.contains("setBeamQuality(1,18)"));
    EXPECT_TRUE(view.calls.contains("setFixtureGobo(1,1)"));
    EXPECT_TRUE(push().contains("setFixtureIntensity(1,45)"));
}
