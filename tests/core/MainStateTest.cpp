/*
 * Runs the console's start-up, resizing and patch-reading routines against the global tables of
 * ZLC1 and reads the results back from those tables. Each test begins with the tables emptied and
 * set up as at start-up, then fills in the few entries it needs. The frame is a set of hooks, so a
 * test can count calls, check their order or supply step counts. Errors show up either as a raised
 * platform error or as a prompt in the dialog script, depending on the routine.
 */
#include "core/Main.h"

#include "core/ZLC1.h"
#include "core/services/EffectGenerators.h"
#include "platform/Error.h"
#include "support/FrameCalls.h"
#include "support/ScopedService.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class MainStateTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // The tables are global and outlive a test, so they are emptied before the start-up values
        // go in, and again in TearDown for whichever test runs next.
        ZLC1::resetToEmpty();
        ZLC1::initialiseForStartup();
    }
    void TearDown() override {
        ZLC1::resetToEmpty();
        ProgramFolderTest::TearDown();
    }
    // Sets the global channel count first and hands that same variable to the resize, so count and
    // tables agree afterwards. A test that expects a refusal passes its own variable instead.
    static void resizeTo(qint32 n) {
        ZLC1::numberOfChannels = n;
        Main::redimForMoreUniverses(ZLC1::numberOfChannels);
    }
    // A light class at slot `cls` with the given attribute names, patched as
    // fixture `fixture` from `start`.
    static void patch(int fixture, int cls, int start, const std::vector<const char*>& names) {
        ClsFixture& lc = ZLC1::lightClasses(cls);
        lc.taken = true;
        lc.ChannelsUsed = static_cast<qint16>(names.size());
        int j = start;
        // k counts names from 0, the class counts its channels from 1, and j is the absolute
        // channel. With start 510 and three names, class channels 1 to 3 land on 510 to 512. A
        // profile that runs past the last channel would already fail here.
        for (size_t k = 0; k < names.size(); ++k, ++j) {
            lc.setChannel_prop(static_cast<int>(k) + 1, QString::fromLatin1(names[k]));
            ZLC1::channelProperty(j) = QString::fromLatin1(names[k]);
        }
        ZLC1::fixtureLightClass(fixture) = static_cast<qint16>(cls);
        ZLC1::fixtureStartChannel(fixture) = static_cast<qint16>(start);
        // The count is only ever raised here, so fixtures can be patched in any order.
        if (ZLC1::numberOfFixtures < fixture) ZLC1::numberOfFixtures = static_cast<qint16>(fixture);
    }

    // Starts out as a frame that is absent; a test sets just the hooks it needs.
    testsupport::FrameCalls frame_{testsupport::absentFrame()};
};

} // namespace

// ---- resizing for universes ----

TEST_F(MainStateTest, GrowingKeepsContentsAndNewChannelsAreNone) {
    ZLC1::channelProperty(10) = QStringLiteral("pan");
    ZLC1::dmxValues(10) = 200;
    ZLC1::channelMasterPercent(10) = 40;
    ZLC1::channelInvert(10) = true;
    ZLC1::fixtureName(3) = QStringLiteral("Spot 3");
    ZLC1::viewNames(1) = QStringLiteral("Stage");
    resizeTo(1024);
    EXPECT_EQ(ZLC1::channelProperty(10), QStringLiteral("pan"));
    EXPECT_EQ(ZLC1::dmxValues(10), 200);
    EXPECT_EQ(ZLC1::channelMasterPercent(10), 40);
    EXPECT_TRUE(ZLC1::channelInvert(10));
    EXPECT_EQ(ZLC1::fixtureName(3), QStringLiteral("Spot 3"));
    EXPECT_EQ(ZLC1::viewNames(1), QStringLiteral("Stage"));
    // A universe has 512 channels, so 513 is the first channel that growing to 1024 adds.
    for (long c = 513; c <= 1024; ++c) {
        ASSERT_EQ(ZLC1::channelProperty(c), QStringLiteral("none")) << c;
        ASSERT_EQ(ZLC1::channelMasterPercent(c), 100) << c;
        ASSERT_EQ(ZLC1::channelSubmasterPercent(c), 100) << c;
        ASSERT_EQ(ZLC1::dmxValues(c), 0) << c;
        ASSERT_FALSE(ZLC1::channelInvert(c)) << c;
    }
    EXPECT_EQ(ZLC1::channelSpotlight.ubound(), 1024);
    EXPECT_EQ(ZLC1::fixtureLightClass.ubound(), 1024);
    EXPECT_EQ(ZLC1::areaTiltMin.ubound(), 1024);
    EXPECT_EQ(ZLC1::shortcutSequences.ubound(), 1024);
}

TEST_F(MainStateTest, GrowingByManyUniversesSetsUpEveryNewChannel) {
    // Growing by three universes at once must set up 513 to 2048, not just the last 512.
    resizeTo(512 * 4);
    for (long c = 513; c <= 2048; ++c) {
        ASSERT_EQ(ZLC1::channelProperty(c), QStringLiteral("none")) << c;
        ASSERT_EQ(ZLC1::channelMasterPercent(c), 100) << c;
        ASSERT_EQ(ZLC1::channelSubmasterPercent(c), 100) << c;
    }
}

TEST_F(MainStateTest, ResizingToTheSameCountResetsOnlyTheTopUniverse) {
    resizeTo(1024);
    ZLC1::channelProperty(512) = QStringLiteral("tilt");
    ZLC1::channelMasterPercent(512) = 10;
    ZLC1::channelProperty(513) = QStringLiteral("pan");
    ZLC1::channelMasterPercent(513) = 20;
    ZLC1::dmxValues(513) = 99;
    // With 1024 channels the top universe is 513 to 1024, so 512 and 513 lie on either side of the
    // border. The reset covers property and master percent but not the level, which is why 99
    // survives on channel 513.
    resizeTo(1024);
    EXPECT_EQ(ZLC1::channelProperty(512), QStringLiteral("tilt"));
    EXPECT_EQ(ZLC1::channelMasterPercent(512), 10);
    EXPECT_EQ(ZLC1::channelProperty(513), QStringLiteral("none"));
    EXPECT_EQ(ZLC1::channelMasterPercent(513), 100);
    EXPECT_EQ(ZLC1::dmxValues(513), 99);
}

TEST_F(MainStateTest, ShrinkingDropsTheTop) {
    resizeTo(1024);
    ZLC1::channelProperty(600) = QStringLiteral("pan");
    ZLC1::fixtureName(600) = QStringLiteral("Fixture 600");
    ZLC1::channelProperty(100) = QStringLiteral("dimmer");
    resizeTo(512);
    EXPECT_EQ(ZLC1::channelProperty.ubound(), 512);
    EXPECT_EQ(ZLC1::fixtureName.ubound(), 512);
    EXPECT_EQ(ZLC1::channelSpotlight.ubound(), 512);
    EXPECT_EQ(testsupport::errorNumberOf([] { (void)ZLC1::channelProperty(513); }), platform::ErrSubscript);
    // Channel 100 lies in the top (only) universe, which is set up afresh.
    EXPECT_EQ(ZLC1::channelProperty(100), QStringLiteral("none"));
    // Growing again brings back empty entries, not the ones cut off by the shrink.
    resizeTo(1024);
    EXPECT_EQ(ZLC1::channelProperty(600), QStringLiteral("none"));
    EXPECT_EQ(ZLC1::fixtureName(600), QString());
}

TEST_F(MainStateTest, MoreThanSixtyThreeUniversesIsRefusedAndChangesNothing) {
    // 512 * 63 = 32256 is the largest count accepted. One universe more makes 32768, one above the
    // largest signed 16-bit number.
    resizeTo(512 * 63);
    EXPECT_EQ(ZLC1::channelProperty(32256), QStringLiteral("none"));
    ZLC1::channelProperty(5) = QStringLiteral("pan");
    int rebuilt = 0;
    // The hook is set after the accepted resize, so the counter sees only what the refused one
    // does. It must stay 0: the refusal comes before the frame is asked to rebuild anything.
    frame_.reDimAllPlaybackControls = [&] { ++rebuilt; };
    qint32 n = 512 * 64;
    try {
        Main::redimForMoreUniverses(n);
        // FAIL leaves the test at once, so the checks on unchanged tables run only after a
        // refusal.
        FAIL() << "64 universes were accepted";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::ErrOverflow);
        EXPECT_TRUE(e.description().contains(QStringLiteral("63 universes")))
            << e.description().toStdString();
    }
    EXPECT_EQ(rebuilt, 0);
    EXPECT_EQ(ZLC1::channelProperty.ubound(), 32256);
    EXPECT_EQ(ZLC1::dmxValues.ubound(), 32256);
    EXPECT_EQ(ZLC1::channelProperty(5), QStringLiteral("pan"));
}

TEST_F(MainStateTest, ResizeAsksFrameAndFogControllerWithTheNewCount) {
    // Both hooks write to one list, so their order is checked too: playbacks first, then foggers.
    // The playback entry reads the table's upper bound during the call, and 1536 shows that the
    // tables already have their new size by then.
    std::vector<QString> calls;
    frame_.reDimAllPlaybackControls = [&] {
        calls.push_back(QStringLiteral("playbacks %1").arg(ZLC1::dmxValues.ubound()));
    };
    struct Fog : services::AbsentEffectGenerators {
        std::vector<QString>& calls;
        explicit Fog(std::vector<QString>& c) : calls(c) {}
        void redimFoggers(long n) override { calls.push_back(QStringLiteral("foggers %1").arg(n)); }
    } fog(calls);
    // Declared after fog, so the replacement ends before the object it refers to is destroyed.
    testsupport::ScopedService<services::EffectGenerators> effects(fog);
    resizeTo(1536);
    EXPECT_EQ(calls, (std::vector<QString>{"playbacks 1536", "foggers 1536"}));
}

TEST_F(MainStateTest, ResizeLeavesLightClassesStepTablesAndFixedTablesAlone) {
    ZLC1::lightClasses(3).Name = QStringLiteral("Wash");
    ZLC1::stepFadeUpTimes(2, 30) = 1.5f;
    ZLC1::groupNames(256) = QStringLiteral("All");
    resizeTo(1024);
    resizeTo(512);
    EXPECT_EQ(ZLC1::lightClasses.ubound(), 25);
    EXPECT_EQ(ZLC1::lightClasses(3).Name, QStringLiteral("Wash"));
    EXPECT_EQ(ZLC1::stepFadeUpTimes(2, 30), 1.5f);
    EXPECT_EQ(ZLC1::groupNames(256), QStringLiteral("All"));
    // The frame buffer stays at one universe however many channels there are.
    EXPECT_EQ(ZLC1::frameBuffer.ubound(), 512);
}

// ---- step tables ----

TEST_F(MainStateTest, StepTablesGrowKeepingValuesAndMayShrink) {
    // The first index is the playback, 1 to 8, and the second the step. Only the step bound
    // changes when the tables are resized.
    ZLC1::stepFollowTimes(8, 30) = 2.0f;
    ZLC1::stepWaitForGo(1, 0) = true;
    Main::reDimMyVariables(100);
    EXPECT_EQ(ZLC1::stepFollowTimes(8, 30), 2.0f);
    EXPECT_TRUE(ZLC1::stepWaitForGo(1, 0));
    // The lower step bounds differ and must survive the resize: names begin at step 1, times at
    // step 0. The wait flag set above uses step 0 as well.
    EXPECT_EQ(ZLC1::stepNames.lbound(2), 1);
    EXPECT_EQ(ZLC1::stepNames.ubound(2), 100);
    EXPECT_EQ(ZLC1::stepTimes.lbound(2), 0);
    EXPECT_EQ(ZLC1::stepNextScene.ubound(2), 100);
    EXPECT_EQ(ZLC1::stepNames.ubound(1), 8);
    ZLC1::stepNames(4, 100) = QStringLiteral("Finale");
    Main::reDimMyVariables(10);
    EXPECT_EQ(ZLC1::stepDelayDownTimes.ubound(2), 10);
    EXPECT_TRUE(ZLC1::stepWaitForGo(1, 0));
    // Step 100 was cut off when the tables shrank to 10 steps, so its name is empty after growing
    // back.
    Main::reDimMyVariables(100);
    EXPECT_EQ(ZLC1::stepNames(4, 100), QString());
}

// ---- largest chaser ----

TEST_F(MainStateTest, LargestChaserIsTheMostStepsPlusOne) {
    EXPECT_EQ(Main::checkForLargestChaser(), 0); // no frame

    frame_.documentCount = [] { return 0; };
    // With no document open the 7 must not count, and the result stays 0 without the added one.
    frame_.getMaxSteps = [](int) { return 7; };
    EXPECT_EQ(Main::checkForLargestChaser(), 0);

    frame_.documentCount = [] { return 1; };
    // One open document without steps gives 0 + 1 = 1, which sets it apart from no document at
    // all.
    frame_.getMaxSteps = [](int) { return 0; };
    EXPECT_EQ(Main::checkForLargestChaser(), 1);

    std::vector<int> asked;
    frame_.documentCount = [] { return 3; };
    frame_.getMaxSteps = [&](int p) {
        asked.push_back(p);
        return p == 2 ? 40 : 5;
    };
    EXPECT_EQ(Main::checkForLargestChaser(), 41);
    // Documents are asked by number from 1 up to the count, each once.
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3}));
}

// ---- dimmers and foggers ----

TEST_F(MainStateTest, DimmersFogAndFanPerFixture) {
    struct Case {
        const char* what;
        std::vector<const char*> names;
        int dimmer, fog, fan; // channel inside the profile, 0 for none
    };
    const std::vector<Case> cases = {
        {"plain dimmer", {"pan", "dimmer"}, 2, 0, 0},
        {"prefix counts", {"dimmer fine", "pan"}, 1, 0, 0},
        {"capital does not", {"Dimmer", "pan"}, 0, 0, 0},
        {"later wins", {"dimmer", "pan", "dimmer2"}, 3, 0, 0},
        {"intensity names", {"intensity", "strobe intensity"}, 2, 0, 0},
        {"intensity with blank", {"intensity "}, 0, 0, 0},
        {"fog machine", {"fog", "haze fan"}, 0, 1, 2},
        {"hazer", {"haze fan", "haze", "Fog"}, 0, 2, 1},
        {"none", {"none"}, 0, 0, 0},
    };
    int fixture = 0;
    int start = 1;
    for (const Case& c : cases) {
        ++fixture;
        patch(fixture, fixture, start, c.names);
        // Starts 40 channels apart keep the profiles from overlapping. The ninth begins at 1 + 8 *
        // 40 = 321, well inside the 512 channels.
        start += 40;
    }
    // Stale roles from earlier are cleared.
    ZLC1::fixtureDimmerChannel(9) = 77;
    ZLC1::fixtureFogChannel(9) = 77;
    ZLC1::fixtureFanChannel(9) = 77;

    Main::getFixtureDimmersandFoggers();
    EXPECT_TRUE(dialogs().prompts().empty());
    fixture = 0;
    start = 1;
    for (const Case& c : cases) {
        ++fixture;
        SCOPED_TRACE(c.what);
        // Turns a place in the profile into an absolute channel. "later wins" is the third case
        // and starts at 81, so its role 3 is channel 81 + 3 - 1 = 83. Role 0 stays 0 and means the
        // fixture has no such channel.
        auto abs = [&](int role) { return role ? start + role - 1 : 0; };
        EXPECT_EQ(ZLC1::fixtureDimmerChannel(fixture), abs(c.dimmer));
        EXPECT_EQ(ZLC1::fixtureFogChannel(fixture), abs(c.fog));
        EXPECT_EQ(ZLC1::fixtureFanChannel(fixture), abs(c.fan));
        for (size_t k = 0; k < c.names.size(); ++k) {
            // A channel named "none" gets no owner, even though the profile covers it.
            const bool none = QString::fromLatin1(c.names[k]) == QStringLiteral("none");
            EXPECT_EQ(ZLC1::channelFixture(start + static_cast<int>(k)), none ? 0 : fixture);
        }
        start += 40;
    }
}

TEST_F(MainStateTest, EmptyClassSlotGivesAnEmptyClassAndNoRoles) {
    patch(1, 1, 1, {"dimmer"});
    // Fixture 2 now points to a class slot that holds nothing. Reading the patch must put an empty
    // class with no channels there, clear the old dimmer channel 3 and go on without a message.
    ZLC1::lightClasses.release(5);
    ZLC1::fixtureLightClass(2) = 5;
    ZLC1::fixtureStartChannel(2) = 20;
    ZLC1::channelProperty(20) = QStringLiteral("dimmer");
    ZLC1::fixtureDimmerChannel(2) = 3;
    ZLC1::numberOfFixtures = 2;
    Main::getFixtureDimmersandFoggers();
    EXPECT_TRUE(dialogs().prompts().empty());
    ASSERT_FALSE(ZLC1::lightClasses.isEmpty(5));
    EXPECT_EQ(ZLC1::lightClasses(5).ChannelsUsed, 0);
    EXPECT_EQ(ZLC1::fixtureDimmerChannel(2), 0);
    EXPECT_EQ(ZLC1::channelFixture(20), 0);
    EXPECT_EQ(ZLC1::fixtureDimmerChannel(1), 1);
}

TEST_F(MainStateTest, ChannelsNoLongerCoveredKeepTheirOwner) {
    // Owners are written only for channels a fixture covers; the others are not cleared first, so
    // 300 keeps its 4.
    ZLC1::channelFixture(300) = 4;
    patch(1, 1, 1, {"pan"});
    Main::getFixtureDimmersandFoggers();
    EXPECT_EQ(ZLC1::channelFixture(300), 4);
}

TEST_F(MainStateTest, FixtureRunningPastTheLastChannelIsReportedAndTheRestSkipped) {
    patch(1, 1, 1, {"dimmer"});
    patch(2, 2, 510, {"pan", "tilt", "dimmer"});
    // The class is made longer only after patching, because patch itself would fail on writing
    // channel 513.
    ZLC1::lightClasses(2).ChannelsUsed = 6; // channels 510..515: past 512
    patch(3, 3, 100, {"dimmer"});
    ZLC1::fixtureDimmerChannel(3) = 55;
    dialogs().answer(platform::vbOK);
    Main::getFixtureDimmersandFoggers();
    ASSERT_EQ(dialogs().prompts().size(), 1u);
    EXPECT_EQ(dialogs().prompts()[0].text, QStringLiteral("error in getDimmersandFoggers: ") +
                                               platform::describeError(platform::ErrSubscript));
    // Fixtures are worked through in order and the first error ends the loop. What was done up to
    // then stays, so 1 is complete, 2 has its dimmer and 3 still has its old value.
    EXPECT_EQ(ZLC1::fixtureDimmerChannel(1), 1);
    EXPECT_EQ(ZLC1::fixtureDimmerChannel(2), 512); // set before the error
    EXPECT_EQ(ZLC1::fixtureDimmerChannel(3), 55);  // skipped
}

// ---- remembered positions ----

TEST_F(MainStateTest, OriginalPositionsFollowPanAndTiltLevels) {
    ZLC1::numberOfFixtures = 2;
    ZLC1::fixturePanChannel(1) = 10;
    ZLC1::fixtureTiltChannel(1) = 12;
    // Channel 0 stands for no pan channel, so the remembered pan of fixture 2 keeps its 9 while
    // its tilt is updated.
    ZLC1::fixturePanChannel(2) = 0;
    ZLC1::fixtureTiltChannel(2) = 30;
    ZLC1::originalPan(2) = 9;
    ZLC1::dmxValues(10) = 128;
    ZLC1::dmxValues(12) = 64;
    ZLC1::dmxValues(30) = 255;
    Main::setOriginalPostionForAllFixtures();
    EXPECT_EQ(ZLC1::originalPan(1), 128);
    EXPECT_EQ(ZLC1::originalTilt(1), 64);
    EXPECT_EQ(ZLC1::originalPan(2), 9);
    EXPECT_EQ(ZLC1::originalTilt(2), 255);
}

// ---- files ----

TEST_F(MainStateTest, FileExists) {
    writeFile(QStringLiteral("Configurations/show.ZCF"), "data");
    writeFile(QStringLiteral("empty.txt"), QByteArray());
    EXPECT_TRUE(Main::FileExists(file(QStringLiteral("Configurations/show.ZCF"))));
    EXPECT_TRUE(Main::FileExists(file(QStringLiteral("empty.txt"))));
    EXPECT_FALSE(Main::FileExists(file(QStringLiteral("missing.ZCF"))));
    EXPECT_FALSE(Main::FileExists(file(QStringLiteral("Configurations"))));
    EXPECT_FALSE(Main::FileExists(file(QStringLiteral("nothere/show.ZCF"))));
    EXPECT_FALSE(Main::FileExists(QString()));
    // Names are found whatever their case, as on the disks shows come from.
    EXPECT_TRUE(Main::FileExists(file(QStringLiteral("configurations/SHOW.zcf"))));
    // A name with a null character in it counts as not found and raises no message.
    EXPECT_FALSE(Main::FileExists(QString(QChar(0)) + QStringLiteral("bad")));
    EXPECT_TRUE(dialogs().prompts().empty());
}

TEST_F(MainStateTest, PanTiltWheelsFollowTheWingMode) {
    EXPECT_FALSE(Main::mainHasPanTiltWheels());
    Main::wingFadeTimeAdjust = true;
    EXPECT_TRUE(Main::mainHasPanTiltWheels());
    // The flag is a global of Main, so it is put back for the tests that follow.
    Main::wingFadeTimeAdjust = false;
}
