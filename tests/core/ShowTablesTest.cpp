// The show state's tables as the console documents them: each table's index
// range and the value its elements take before start-up, at start-up, when
// a resize sets a channel up and when the show is cleared. The rows are
// written here from those tables, not taken from the list in the code, so a
// table missing from the list, a rule given to the wrong table or a rule one
// operation applies and another forgets shows up.
#include "core/Main.h"
#include "core/ShowIO.h"
#include "core/ZLC1.h"
#include "support/FrameCalls.h"
#include "support/TestEnv.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace {

enum Kind { channels, fromZero, fixed256, playbacks, universe, single };

// An absent QVariant: the operation leaves the element alone (or, for a new
// element, it is 0, false or empty).
struct Row {
    Row(const char* name, Kind kind, QVariant fresh = {}, QVariant atStart = {}, QVariant cleared = {},
        QVariant fixtureCleared = {})
        : name(name), kind(kind), fresh(std::move(fresh)), atStart(std::move(atStart)),
          cleared(std::move(cleared)), fixtureCleared(std::move(fixtureCleared)) {}
    const char* name;
    Kind kind;
    QVariant fresh;          // a channel a resize sets up
    QVariant atStart;        // every channel at start-up
    QVariant cleared;        // a cleared channel
    QVariant fixtureCleared; // a cleared fixture
};

const QVariant keep;
const QVariant none = QStringLiteral("none");
const QVariant empty = QString();

const std::vector<Row>& documented() {
    static const std::vector<Row> rows = {
        // output and ownership
        {"dmxValues", channels},
        {"lastSentValues", channels},
        {"channelOwner", channels},
        {"channelSpotlight", fromZero},
        {"channelLone", channels},
        {"channelBlackedOut", channels},
        {"blindValues", channels},
        {"blindValueTimes", channels},
        {"channelMasterPercent", channels, 100},
        {"channelSubmasterPercent", channels, 100},
        {"displayedValues", channels},
        {"stepSnapshot", channels},
        {"sceneClipboard", channels},
        {"visualizerChannelState", channels, keep, keep, keep, 0},
        {"channelLevelF", channels},
        // patch and profile
        {"channelProperty", channels, none, none, none},
        {"channelFixture", channels},
        {"channelFixtureName", channels, keep, keep, empty},
        {"channelFixtureType", channels, keep, keep, none},
        {"channelDisplayColor", channels, keep, 0, 0},
        {"channelSpareText", channels},
        // channel options and the strobe
        {"channelFade", channels, keep, keep, false},
        {"channelFadeOut", channels},
        {"channelInvert", channels, keep, keep, false},
        {"channelSync", channels, keep, keep, false},
        {"channelSyncTo", channels, keep, 1, 1},
        {"channelIsSyncTarget", channels, keep, keep, false},
        {"dmxPilotEnabled", channels, keep, keep, false},
        {"dmxPilotMax", channels, keep, keep, 0},
        {"dmxPilotMin", channels, keep, keep, 0},
        {"dmxPilotStep", channels},
        {"strobeIntensityChannel", channels, keep, keep, false},
        {"strobeRateChannel", channels, keep, keep, false},
        {"strobeRateHigh", channels},
        {"strobeRateLow", channels, keep, keep, 0},
        {"strobePending", channels},
        {"strobeSavedValues", channels},
        // fixtures
        {"fixtureLightClass", channels},
        {"fixtureStartChannel", channels},
        {"fixtureName", channels},
        {"fixtureLayer", channels, keep, keep, empty},
        {"fixtureIconX", channels, keep, keep, 0, 0},
        {"fixtureIconY", channels, keep, keep, 0, 0},
        {"fixtureIconMouseFlag", channels},
        {"fixturePanChannel", channels, keep, keep, keep, 0},
        {"fixturePanFineChannel", channels, keep, keep, keep, 0},
        {"fixtureTiltChannel", channels, keep, keep, keep, 0},
        {"fixtureTiltFineChannel", channels, keep, keep, keep, 0},
        {"fixtureDimmerChannel", channels, keep, keep, keep, 0},
        {"fixtureFogChannel", channels},
        {"fixtureFanChannel", channels},
        {"fixtureShutterChannel", channels, keep, keep, keep, 0},
        {"fixtureGoboRotationChannel", channels, keep, keep, keep, 0},
        {"fixtureIsColorMixer", channels},
        {"fixtureIsMatrix", channels, keep, keep, empty},
        {"fixtureMatrixName", channels, keep, keep, empty},
        {"fixtureMatrixColumn", channels, keep, keep, 0},
        {"fixtureMatrixRow", channels, keep, keep, 0},
        {"fixture3dX", channels, keep, keep, keep, 0},
        {"fixture3dY", channels, keep, keep, keep, 0},
        {"fixture3dZ", channels, keep, keep, keep, 0},
        {"fixture3dRotation", channels, keep, keep, keep, 0},
        {"originalPan", channels},
        {"originalTilt", channels},
        {"areaPanMax", channels, keep, keep, keep, 255},
        {"areaPanMin", channels, keep, keep, keep, 0},
        {"areaTiltMax", channels, keep, keep, keep, 255},
        {"areaTiltMin", channels, keep, keep, keep, 0},
        // lists; clearing a show with no playback running empties 1..512 of
        // the first two (see below)
        {"shortcutSequences", channels},
        {"dmxPilotFiles", channels},
        {"viewNames", channels, keep, keep, empty},
        // fixed tables; the groups are cleared at the channel numbers below 256
        {"groupNames", fixed256, keep, keep, empty},
        {"groupMembers", fixed256, keep, keep, empty},
        {"scheduleShortcutNames", fixed256},
        {"multiChaseNames", fixed256},
        {"playbackLabels", playbacks},
        {"detachedLayoutX", fixed256},
        {"detachedLayoutY", fixed256},
        {"detachedLayoutRotation", fixed256},
        {"frameBuffer", universe},
        // the single values the show file stores
        {"numberOfFixtures", single},
        {"lightClassCount", single},
        {"strobeRateMinimum", single},
        {"strobeIntensityMinimum", single},
        {"roomWidth", single},
        {"roomHeight", single},
        {"roomLength", single},
    };
    return rows;
}

// A table of the state reached by its name, its elements as QVariants.
struct Access {
    std::function<long()> lo, hi;
    std::function<QVariant(long)> get;
    std::function<void(long, const QVariant&)> set;
    QVariant marker; // a value no rule gives
    QVariant zero;   // 0, false or empty
};

template <typename E> QVariant asVariant(const E& v) {
    if constexpr (std::is_same_v<E, bool> || std::is_same_v<E, QString>)
        return QVariant(v);
    else if constexpr (std::is_floating_point_v<E>)
        return QVariant(double(v));
    else
        return QVariant(qlonglong(v));
}

std::map<std::string, Access> accessByName() {
    std::map<std::string, Access> m;
    ZLC1::forEachTable([&](auto t) {
        using E = typename decltype(t)::Element;
        Access a;
        if constexpr (t.index == showtables::Index::single) {
            a.lo = [] { return 1L; };
            a.hi = [] { return 1L; };
            a.get = [t](long) { return asVariant(E(t.table)); };
            a.set = [t](long, const QVariant& v) { t.table = v.value<E>(); };
        } else {
            a.lo = [t] { return t.table.lbound(); };
            a.hi = [t] { return t.table.ubound(); };
            a.get = [t](long i) { return asVariant(E(t.table(i))); };
            a.set = [t](long i, const QVariant& v) { t.table(i) = v.value<E>(); };
        }
        if constexpr (std::is_same_v<E, bool>)
            a.marker = true;
        else if constexpr (std::is_same_v<E, QString>)
            a.marker = QStringLiteral("marked");
        else
            a.marker = asVariant(E(7));
        a.zero = asVariant(E());
        EXPECT_TRUE(m.emplace(t.name, a).second) << t.name << " is listed twice";
    });
    return m;
}

// The value `rule` gives, as the table holds it.
QVariant as(const Access& a, const QVariant& rule) {
    QVariant v = rule;
    v.convert(a.zero.metaType());
    return v;
}

void fill(const Access& a) {
    for (long i = a.lo(); i <= a.hi(); ++i)
        a.set(i, a.marker);
}

// Expects elements from..to of `name` to be `want`; reports the first that is not.
void expectRange(const std::string& name, const Access& a, long from, long to, const QVariant& want,
                 const char* when) {
    for (long i = from; i <= to; ++i)
        if (a.get(i) != want) {
            ADD_FAILURE() << name << "(" << i << ") " << when << " is " << a.get(i).toString().toStdString()
                          << ", not " << want.toString().toStdString();
            return;
        }
}

class ShowTablesTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ZLC1::resetToEmpty();
    }
    void TearDown() override {
        ZLC1::resetToEmpty();
        ProgramFolderTest::TearDown();
    }
    const std::map<std::string, Access> tables = accessByName();

  private:
    testsupport::FrameCalls frame_{testsupport::absentFrame()};
};

long upperFor(Kind k, long n) {
    switch (k) {
    case fixed256:
        return 256;
    case playbacks:
        return 8;
    case universe:
        return 512;
    case single:
        return 1;
    default:
        return n;
    }
}

} // namespace

TEST_F(ShowTablesTest, TheListHoldsEveryDocumentedTableOnce) {
    std::set<std::string> want, got;
    for (const Row& r : documented())
        EXPECT_TRUE(want.insert(r.name).second) << r.name;
    for (const auto& [name, a] : tables)
        got.insert(name);
    for (const auto& name : want)
        EXPECT_TRUE(got.count(name)) << name << " is not in the list of tables";
    for (const auto& name : got)
        EXPECT_TRUE(want.count(name)) << name << " is listed but not documented here";
}

TEST_F(ShowTablesTest, EveryTableFollowsItsRowFromResetThroughStartResizeAndClear) {
    for (const Row& r : documented()) {
        const Access& a = tables.at(r.name);
        const bool sized = r.kind == channels || r.kind == fromZero;
        const long top = upperFor(r.kind, 512);
        // Before start-up: the tables that follow the channels are empty, the
        // others exist at their sizes.
        if (sized) {
            EXPECT_EQ(a.hi() - a.lo() + 1, 0) << r.name << " before start-up";
        } else {
            EXPECT_EQ(a.lo(), 1) << r.name;
            EXPECT_EQ(a.hi(), top) << r.name;
            expectRange(r.name, a, 1, top, a.zero, "before start-up");
        }
    }

    ZLC1::initialiseForStartup();
    for (const Row& r : documented()) {
        const Access& a = tables.at(r.name);
        if (r.kind != channels && r.kind != fromZero) continue;
        EXPECT_EQ(a.lo(), r.kind == fromZero ? 0 : 1) << r.name;
        EXPECT_EQ(a.hi(), 512) << r.name;
        const QVariant& start = r.atStart.isValid() ? r.atStart : r.fresh;
        expectRange(r.name, a, 1, 512, start.isValid() ? as(a, start) : a.zero, "at start-up");
    }

    // Growing to three universes keeps every element and sets up universes 2 and 3.
    for (const auto& [name, a] : tables)
        fill(a);
    ZLC1::numberOfChannels = 1536;
    Main::redimForMoreUniverses(ZLC1::numberOfChannels);
    for (const Row& r : documented()) {
        const Access& a = tables.at(r.name);
        const long top = upperFor(r.kind, 512);
        if (r.kind != channels && r.kind != fromZero) {
            expectRange(r.name, a, 1, top, a.marker, "after a resize");
            continue;
        }
        EXPECT_EQ(a.hi(), 1536) << r.name;
        expectRange(r.name, a, a.lo(), 512, a.marker, "after growing");
        expectRange(r.name, a, 513, 1536, r.fresh.isValid() ? as(a, r.fresh) : a.zero, "after growing");
    }

    // Clearing every fixture and channel.
    for (const auto& [name, a] : tables)
        fill(a);
    ZLC1::numberOfFixtures = 1536;
    showio::clear(1, 1536, false);
    for (const Row& r : documented()) {
        const Access& a = tables.at(r.name);
        const std::string name = r.name;
        if (r.kind == single) continue; // the counts are covered with the load
        const long top = upperFor(r.kind, 1536);
        // The cleared channels of a fixed table are those below its size.
        const long clearedTop = r.kind == channels || r.kind == fromZero ? top : top - 1;
        const QVariant& rule = r.cleared.isValid() ? r.cleared : r.fixtureCleared;
        if (name == "shortcutSequences" || name == "dmxPilotFiles") {
            expectRange(name, a, 1, 512, a.zero, "after clearing");
            expectRange(name, a, 513, top, a.marker, "after clearing");
        } else if (rule.isValid()) {
            expectRange(name, a, 1, clearedTop, as(a, rule), "after clearing");
            expectRange(name, a, clearedTop + 1, top, a.marker, "after clearing");
        } else {
            expectRange(name, a, a.lo(), top, a.marker, "after clearing");
        }
    }

    ZLC1::resetToEmpty();
    for (const Row& r : documented()) {
        const Access& a = tables.at(r.name);
        if (r.kind == channels || r.kind == fromZero)
            EXPECT_EQ(a.hi() - a.lo() + 1, 0) << r.name << " after the reset";
        else
            expectRange(r.name, a, 1, upperFor(r.kind, 512), a.zero, "after the reset");
    }
}
