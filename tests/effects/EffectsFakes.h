/*
 * Replaces the services that effect code calls with in-memory fakes. Each fake derives from an
 * Absent base class and overrides a few methods; some answer from containers that a test fills,
 * others log their calls for it to compare. Rig installs them for its own lifetime and sets up an
 * empty show, to which addFixture adds fixtures by writing the global ZLC1 tables.
 */
#pragma once
// A small rig for the effect tests: a stage selection, playback priorities
// and one playback's step table kept in memory.
#include "core/ZLC1.h"
#include "core/services/EffectGenerators.h"
#include "core/services/FixtureList.h"
#include "core/services/PlaybackEngine.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Scheduler.h"
#include "core/services/StagePlot.h"
#include "support/ScopedService.h"
#include "support/ShowState.h"

#include <QStringList>
#include <map>
#include <set>
#include <utility>

namespace effectstest {

struct Stage : services::AbsentStagePlot {
    std::set<int> picked;
    bool isSelected(int f) override { return picked.count(f) > 0; }
};

// Priorities by playback number; one step table for every playback.
struct Frame : services::AbsentPlaybackFrame {
    std::map<int, int> priority;
    std::map<std::pair<long, long>, int> steps; // (channel, step) -> value
    // Grows with the highest step written. Setting it lower through setMaxStepsValue does not
    // remove steps from the table.
    int maxSteps = 0;
    bool running = false;
    QStringList calls;
    // Playbacks without an entry report 5. The count test keeps the lookup from inserting one.
    int reportPlayBackPriority(int n) override { return priority.count(n) ? priority[n] : 5; }
    // A step never written reads as 0, the same as one written with 0; look in steps to tell them
    // apart.
    int sendChaserValueFromPlayback(long c, long s, long) override {
        auto it = steps.find({c, s});
        return it == steps.end() ? 0 : it->second;
    }
    // A value outside 0 to 255 is dropped whole: no step, no owner and no change to maxSteps.
    void recieveChaserValueData(long c, long s, int v, long p, bool) override {
        if (v < 0 || v > 255) return;
        steps[{c, s}] = v;
        ZLC1::channelOwner(c) = qint16(p);
        if (s > maxSteps) maxSteps = int(s);
    }
    // Sums from step first onwards, first included. With 10, 20 and 30 in steps 1 to 3, first = 2
    // gives 50.
    long getChaserValueTotal(long c, long, long first) override {
        long sum = 0;
        for (const auto& [key, v] : steps)
            if (key.first == c && key.second >= first) sum += v;
        return sum;
    }
    bool getChaserFlag(long) override { return running; }
    int getMaxSteps(int) override { return maxSteps; }
    void setMaxStepsValue(int p, int n) override {
        maxSteps = n;
        calls << QStringLiteral("steps %1 %2").arg(p).arg(n);
    }
    void SendMefadeTimeFromMain(int p, bool) override { calls << QStringLiteral("fades %1").arg(p); }
    void playLoadedSequenceWith(int p, bool from, bool autoMode, bool) override {
        calls << QStringLiteral("play %1 %2 %3").arg(p).arg(from).arg(autoMode);
    }
    int value(long c, long s) { return sendChaserValueFromPlayback(c, s, 1); }
};

// Lets every priority check pass, so priorities never block an effect here.
struct Engine : services::AbsentPlaybackEngine {
    bool checkPriorities(long, bool) override { return true; }
};

struct Recorder : services::AbsentScheduler {
    QStringList actions;
    void recordEvent(const QString&, const QString& action) override { actions << action; }
};

struct List : services::AbsentFixtureList {
    std::set<long> rows; // fixture - 1
    bool fixtureListSelected(long row) override { return rows.count(row) > 0; }
};

struct Shapes : services::AbsentEffectGenerators {
    QStringList calls;
    void newShiftShape(const QString& channel, bool random) override {
        calls << QStringLiteral("shift %1 %2").arg(channel).arg(random);
    }
    void setShapeStepRange(long first, long last) override {
        calls << QStringLiteral("range %1 %2").arg(first).arg(last);
    }
};

// n channels, no fixtures; every service above in place.
struct Rig {
    Stage stage;
    Frame frame;
    Engine engine;
    Recorder scheduler;
    List list;
    Shapes shapes;
    // Declared after the fakes, so these scopes end before the fakes they refer to are destroyed.
    testsupport::ScopedService<services::StagePlot> s1{stage};
    testsupport::ScopedService<services::PlaybackFrame> s2{frame};
    testsupport::ScopedService<services::PlaybackEngine> s3{engine};
    testsupport::ScopedService<services::Scheduler> s4{scheduler};
    testsupport::ScopedService<services::FixtureList> s5{list};
    testsupport::ScopedService<services::EffectGenerators> s6{shapes};
    explicit Rig(long channels = 512) { playbacktest::makeShow(channels, 0); }

    // A fixture of `count` channels from `start`, named by `names`, with its
    // own light class.
    ClsFixture& addFixture(long start, const QStringList& names) {
        const int f = ++ZLC1::numberOfFixtures;
        // Classes run one ahead of fixtures: fixture 1 gets light class 2.
        const int lc = f + 1;
        ClsFixture& cls = ZLC1::lightClasses(lc);
        cls.ChannelsUsed = qint16(names.size());
        for (int k = 1; k <= names.size(); ++k) {
            cls.setChannel_prop(k, names[k - 1]);
            // Channel k of the fixture is show channel start + k - 1, so three names from start 10
            // fill 10 to 12.
            ZLC1::channelProperty(start + k - 1) = names[k - 1];
            ZLC1::channelFixture(start + k - 1) = qint16(f);
        }
        // Needs all names in place, and must come before rgbFixture and cmyFixture are read below.
        cls.findColorGoboDimmerChannels();
        ZLC1::fixtureLightClass(f) = qint16(lc);
        ZLC1::fixtureStartChannel(f) = qint16(start);
        ZLC1::fixtureIsColorMixer(f) = cls.rgbFixture || cls.cmyFixture;
        // The caller may adjust the class further, but the colour mixer entry was already copied
        // and will not follow.
        return cls;
    }
};

} // namespace effectstest
