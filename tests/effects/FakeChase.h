/*
 * Holds a chase in memory so that the shape generators can run against it and a test can look at
 * the result. Levels live in one map, which a test may fill directly, while a generator's levels
 * go through write(), which filters and counts them. The remaining calls that change something are
 * only noted in counters and vectors. makeRig() fills the ZLC1 globals to match, with fixtures
 * packed from channel 1, so a test can compute a channel from the fixture number. It overwrites
 * patch and DMX values, so a test changes those only after calling it.
 */
#pragma once
// A current playback as a table of step levels, with the two selections, for
// the shape generators' tests; and a small rig of moving heads to go with it.
#include "core/ZLC1.h"
#include "effects/ChaseAccess.h"

#include <QStringList>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace effectstest {

class FakeChase : public effects::ChaseAccess {
  public:
    int steps = 0;
    bool running = false;
    std::map<std::pair<long, long>, int> levels; // (channel, step)
    std::set<int> stage, list;
    std::set<long> refused; // channels the priority rule keeps
    std::vector<int> filledIn;
    std::vector<std::pair<QString, int>> dedications;
    int undos = 0, fadeTimes = 0, gos = 0;
    std::vector<bool> altered;
    std::map<int, std::pair<int, int>> centres;
    // Counts accepted writes only: a refused one, or a level put straight into the map, leaves it
    // alone.
    long writes = 0;

    int maxSteps() override { return steps; }
    void setMaxSteps(int n) override { steps = n; }
    bool chasing() override { return running; }
    int value(long c, long s) override {
        // Looks up with find, not [], so that reading an unset step gives 0 without adding an
        // entry; tests compare whole maps.
        auto it = levels.find({c, s});
        return it == levels.end() ? 0 : it->second;
    }
    void write(long c, long s, int v) override {
        // Dropped silently; 0 and 255 still pass. The step is not checked against the chase
        // length.
        if (refused.count(c) || v < 0 || v > 255) return;
        levels[{c, s}] = v;
        ++writes;
    }
    long total(long c, long from) override {
        long sum = 0;
        // Has no upper step limit, so levels stored beyond the chase length count too. With 10,
        // 20, 30 on steps 1 to 3, from = 2 gives 50.
        for (auto& [key, v] : levels)
            if (key.first == c && key.second >= from) sum += v;
        return sum;
    }
    bool mayWrite(long c) override { return !refused.count(c); }
    bool stageSelected(int f) override { return stage.count(f) > 0; }
    bool listSelected(int f) override { return list.count(f) > 0; }
    void fillInOthers(int f) override { filledIn.push_back(f); }
    void centreOf(int f, int& pan, int& tilt) override {
        auto it = centres.find(f);
        // Without an entry, pan and tilt keep what the caller put in them.
        if (it != centres.end()) std::tie(pan, tilt) = it->second;
    }
    void dedicate(const QString& type, int n) override { dedications.push_back({type, n}); }
    int addUndo() override { return ++undos; }
    void takeMainFadeTimes() override { ++fadeTimes; }
    void setAltered(bool a) override { altered.push_back(a); }
    void go() override { ++gos; }

    std::vector<int> channelSteps(long c) {
        std::vector<int> v;
        // Steps count from 1, so element 0 of the result is step 1.
        for (int s = 1; s <= steps; ++s)
            v.push_back(value(c, s));
        return v;
    }
};

// A rig of fixtures with the given channel names each, patched one after the
// other from channel 1; pan and tilt roles from the names "pan" and "tilt".
inline void makeRig(const std::vector<QStringList>& fixtures) {
    using namespace ZLC1;
    resetToEmpty();
    initialiseForStartup();
    long start = 1;
    for (int f = 1; f <= int(fixtures.size()); ++f) {
        const QStringList& names = fixtures[size_t(f - 1)];
        ClsFixture& c = lightClasses(f);
        c.taken = true;
        c.Name = QStringLiteral("Head %1").arg(f);
        c.ChannelsUsed = qint16(names.size());
        for (int i = 1; i <= names.size(); ++i)
            c.setChannel_prop(i, names[i - 1]);
        fixtureLightClass(f) = qint16(f);
        fixtureStartChannel(f) = qint16(start);
        // Cleared first, because the loop below sets a role only when its name occurs.
        fixturePanChannel(f) = 0;
        fixtureTiltChannel(f) = 0;
        fixturePanFineChannel(f) = 0;
        fixtureTiltFineChannel(f) = 0;
        for (int i = 1; i <= names.size(); ++i) {
            const long ch = start + i - 1;
            channelProperty(ch) = names[i - 1];
            channelOwner(ch) = 0;
            dmxValues(ch) = 0;
            if (names[i - 1] == QLatin1String("pan")) fixturePanChannel(f) = qint16(ch);
            if (names[i - 1] == QLatin1String("tilt")) fixtureTiltChannel(f) = qint16(ch);
            if (names[i - 1] == QLatin1String("pan fine")) fixturePanFineChannel(f) = qint16(ch);
            if (names[i - 1] == QLatin1String("tilt fine")) fixtureTiltFineChannel(f) = qint16(ch);
        }
        start += names.size();
        lightClassCount = f;
    }
    numberOfFixtures = qint16(fixtures.size());
    currentPlayback = 1;
}

// Three channels each, so head f has pan on 3f - 2, tilt on 3f - 1 and dimmer on 3f.
inline QStringList head() {
    return {QStringLiteral("pan"), QStringLiteral("tilt"), QStringLiteral("dimmer")};
}

} // namespace effectstest
