#include "programmer/Locate.h"

#include "core/ZLC1.h"
#include "core/services/PlaybackFrame.h"
#include "support/ScopedService.h"
#include "support/TestEnv.h"

#include <QStringList>
#include <vector>

using namespace ZLC1;

namespace {

struct Range {
    int channel; // within the profile, from 1
    const char* name;
    int too;
};

// One profile per fixture, patched from `start`; the role channels a profile
// derives from its names are given directly.
struct Profile {
    QStringList attrs;
    std::vector<Range> ranges;
    int colour = 0, colour1 = 0, colour2 = 0, gobo = 0, pan = 0, tilt = 0;
};

class LocateTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        resetToEmpty();
        initialiseForStartup();
        programmer::locateState() = {};
    }

    static void patch(long f, long start, const Profile& p) {
        ClsFixture& c = lightClasses(f);
        c.taken = true;
        c.Name = QStringLiteral("Class %1").arg(f);
        c.ChannelsUsed = qint16(p.attrs.size());
        for (int ch = 1; ch <= p.attrs.size(); ++ch)
            c.setChannel_prop(ch, p.attrs[ch - 1]);
        for (int r = 1; const Range& range : p.ranges) {
            c.setProperties(r, range.channel + 1, QLatin1String(range.name));
            c.setToo(r++, range.channel + 1, qint16(range.too));
        }
        c.colorChannel = p.colour;
        c.colorChannel1 = p.colour1;
        c.colorChannel2 = p.colour2;
        c.goboChannel = p.gobo;
        c.panChannel = p.pan;
        c.tiltChannel = p.tilt;
        fixtureLightClass(f) = qint16(f);
        fixtureStartChannel(f) = qint16(start);
        fixtureShutterChannel(f) = 0;
        fixtureDimmerChannel(f) = 0;
        for (int ch = 1; ch <= p.attrs.size(); ++ch) {
            if (p.attrs[ch - 1] == QLatin1String("shutter"))
                fixtureShutterChannel(f) = qint32(start + ch - 1);
            if (p.attrs[ch - 1] == QLatin1String("dimmer")) fixtureDimmerChannel(f) = qint16(start + ch - 1);
        }
        lightClassCount = std::max<qint32>(lightClassCount, qint32(f));
        numberOfFixtures = std::max<qint16>(numberOfFixtures, qint16(f));
    }

    static std::vector<qint32> levels(long from, long to) {
        std::vector<qint32> v;
        for (long c = from; c <= to; ++c)
            v.push_back(dmxValues(c));
        return v;
    }
    static std::vector<bool> lone(long from, long to) {
        std::vector<bool> v;
        for (long c = from; c <= to; ++c)
            v.push_back(channelLone(c));
        return v;
    }
};

TEST_F(LocateTest, EachProfileGetsItsOpenLookFromItsRanges) {
    struct Case {
        const char* what;
        Profile profile;
        std::vector<qint32> located; // the fixture's channels after the locate
        std::vector<bool> driven;
    };
    const std::vector<Case> cases{
        {"named ranges give the levels; a wheel without \"open\" goes to 0",
         {{"shutter", "dimmer", "color", "gobo", "pan", "tilt", "panfine", "color"},
          {{1, "Open Shutter", 15}, {2, "full on", 0}, {2, "100%", 200}, {3, "Open", 5}, {8, "Open", 6}},
          3,
          8,
          0,
          4,
          5,
          6},
         {15, 200, 5, 0, 128, 128, 77, 5},
         {true, true, true, true, true, true, false, true}},
        {"no \"Open Shutter\": 255 without asking for \"Open\"; a dimmer without ranges: 255",
         {{"shutter", "dimmer"}, {{1, "Open", 40}, {2, "half", 128}}},
         {255, 255},
         {true, true}},
        {"a range of 0 asks for the next name",
         {{"shutter", "dimmer"},
          {{1, "Open Shutter", 0}, {1, "Open", 30}, {2, "full on", 0}, {2, "100%", 0}, {2, "100", 180}}},
         {30, 180},
         {true, true}},
        {"a one-channel colour wheel is left alone", {{"color"}, {{1, "open", 9}}, 1}, {77}, {false}},
        {"nothing to drive: only the snapshot is taken",
         {{"gobo rotation", "red"}, {}},
         {77, 77},
         {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetToEmpty();
        initialiseForStartup();
        programmer::locateState() = {};
        patch(1, 11, c.profile);
        const long last = 11 + c.profile.attrs.size() - 1;
        for (long ch = 1; ch <= 40; ++ch)
            dmxValues(ch) = 77;
        programmer::highLightFixture(1, false);
        EXPECT_EQ(levels(11, last), c.located);
        EXPECT_EQ(lone(11, last), c.driven);
        EXPECT_EQ(programmer::locateState().snapshot(11), 77);
    }
}

TEST_F(LocateTest, TheNextLocateOrAReleaseGivesTheLevelsOfTheMomentBack) {
    const Profile spot{{"shutter", "dimmer", "pan"}, {}, 0, 0, 0, 0, 3};
    patch(1, 1, spot);
    patch(2, 4, spot);
    for (long ch = 1; ch <= 6; ++ch)
        dmxValues(ch) = qint32(ch * 10);

    programmer::highLightFixture(1, false);
    EXPECT_EQ(levels(1, 6), (std::vector<qint32>{255, 255, 128, 40, 50, 60}));
    dmxValues(2) = 99; // the playbacks keep writing what is not pulled out

    programmer::highLightFixture(2, false);
    EXPECT_EQ(levels(1, 6), (std::vector<qint32>{10, 20, 30, 255, 255, 128}));
    EXPECT_EQ(lone(1, 6), (std::vector<bool>{false, false, false, true, true, true}));
    EXPECT_EQ(programmer::locateState().snapshot(2), 20) << "taken before fixture 1 was given back";

    programmer::highLightFixture(2, true);
    EXPECT_EQ(levels(4, 6), (std::vector<qint32>{40, 50, 60}));
    EXPECT_EQ(lone(4, 6), (std::vector<bool>{false, false, false}));
    // Released, but still the fixture a later call gives back from the same snapshot.
    EXPECT_EQ(programmer::locateState().fixture, 2);
    dmxValues(4) = 1;
    programmer::highLightFixture(2, true);
    EXPECT_EQ(dmxValues(4), 40);
}

// A list row of a show with more fixtures (the list shows it until it is
// rebuilt) names no fixture of this one: the locate only gives back.
TEST_F(LocateTest, AFixtureBeyondThePatchOnlyGivesTheLastLocateBack) {
    const Profile spot{{"shutter", "dimmer", "pan"}, {}, 0, 0, 0, 0, 3};
    patch(1, 1, spot);
    for (long ch = 1; ch <= 3; ++ch)
        dmxValues(ch) = qint32(ch * 10);
    programmer::highLightFixture(1, false);
    for (long f : {2L, 40L, long(fixtureStartChannel.ubound()) + 1, 0L, -1L}) {
        SCOPED_TRACE(f);
        EXPECT_EQ(testsupport::errorNumberOf([&] { programmer::highLightFixture(f, false); }), 0);
        EXPECT_EQ(levels(1, 3), (std::vector<qint32>{10, 20, 30}));
        EXPECT_EQ(lone(1, 3), (std::vector<bool>{false, false, false}));
    }
}

// Records only the step-timer question.
class RunningFrame : public services::AbsentPlaybackFrame {
  public:
    long running = 0;
    bool getChaserFlag(long playback) override { return playback == running; }
};

TEST_F(LocateTest, AHandEditLeavesTheChaseOnlyWhileTheCurrentPlaybackRuns) {
    RunningFrame frame;
    testsupport::ScopedService<services::PlaybackFrame> inPlace(frame);
    currentPlayback = 2;
    channelOwner(5) = 7; // another playback's channel

    frame.running = 0;
    programmer::makeLoneFixture(5);
    EXPECT_FALSE(channelLone(5));

    frame.running = 2;
    programmer::makeLoneFixture(5);
    EXPECT_TRUE(channelLone(5));
}

} // namespace
