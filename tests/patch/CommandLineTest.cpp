/*
 * Runs typed command lines against a plot that only records, and checks which fixtures end up
 * selected, which levels they get and which calls were made in what order. A command normally
 * clears the selection, selects fixtures or groups, switches the layer for a range, publishes and
 * sets levels. The cases pin down where that path is cut short: a level without a selection skips
 * the clearing, a bad level stops before it, and a missing single fixture stops after it.
 */
#include "patch/CommandLine.h"

#include "platform/Error.h"
#include "support/TestEnv.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <vector>

namespace {

// Twenty fixtures; 1 to 4 on the default layer, the rest on "Truss".
class FakePlot : public CommandLineTarget {
  public:
    // Selecting a fixture and setting a level are not logged; they show only in the set and the
    // map. The log holds the clear, group, layer and publish calls.
    std::set<long> selected;
    std::vector<QString> log;
    std::map<long, int> levels;
    QString layer = QStringLiteral("View 1");
    long count = 20;

    long fixtureCount() const override { return count; }
    void clearSelection() override {
        selected.clear();
        log.push_back(QStringLiteral("clear"));
    }
    void selectFixture(long f) override {
        // Raises above the count, as for a missing array element, while 0 is let through. Ranges
        // must therefore stop at the count themselves.
        if (f < 0 || f > count) platform::raise(platform::ErrSubscript);
        selected.insert(f);
    }
    void selectGroup(int g) override { log.push_back(QStringLiteral("group %1").arg(g)); }
    void selectGroupAdding(int g) override { log.push_back(QStringLiteral("add group %1").arg(g)); }
    // The border lies between 4 and 5, so a range ending at 5 needs another layer than one ending
    // at 3.
    QString fixtureLayer(long f) const override {
        return f <= 4 ? QStringLiteral("View 1") : QStringLiteral("Truss");
    }
    QString currentLayer() const override { return layer; }
    void changeLayer(const QString& l) override {
        layer = l;
        log.push_back(QStringLiteral("layer ") + l);
    }
    void publish() override { log.push_back(QStringLiteral("publish")); }
    bool isSelected(long f) const override { return selected.count(f) > 0; }
    void setIntensity(long f, int percent) override { levels[f] = percent; }
};

// Both ends are included; with a greater than b the set is empty.
std::set<long> range(long a, long b) {
    std::set<long> s;
    for (long i = a; i <= b; ++i)
        s.insert(i);
    return s;
}

// The minus becomes the range word and the star the level sign, each with blanks around it. A plus
// stays as typed, without blanks.
TEST(CommandLine, TypingShortcuts) {
    EXPECT_EQ(commandline::expandShortcuts(QStringLiteral("1-5*90")), QStringLiteral("1 thru 5 @ 90"));
    EXPECT_EQ(commandline::expandShortcuts(QStringLiteral("3+7")), QStringLiteral("3+7"));
}

TEST(CommandLine, SelectionForms) {
    struct Case {
        const char* command;
        std::set<long> selected;
        QStringList log;
    } cases[] = {
        {"3", {3}, {"clear", "publish"}},
        {"1 thru 3", range(1, 3), {"clear", "publish"}},
        {"3 + 7 + 9", {3, 7, 9}, {"clear", "publish"}},
        {"2 thru 4 + 8", {2, 3, 4, 8}, {"clear", "publish"}},
        {"1 thru 5", range(1, 5), {"clear", "publish"}},
        // The range word is lower case only.
        {"1 THRU 5", {}, {"clear", "publish"}},
        // A reversed range selects nothing.
        {"6 thru 3", {}, {"clear", "publish"}},
        {"group 2", {}, {"clear", "group 2", "publish"}},
        {"group 1 thru 3", {}, {"clear", "add group 1", "add group 2", "add group 3", "publish"}},
        {"group 2 + 4", {}, {"clear", "add group 2", "add group 4", "publish"}},
    };
    for (const Case& c : cases) {
        FakePlot plot;
        // Fixture 11 is selected beforehand and is in none of the expected sets, so a command that
        // failed to clear would show.
        plot.selected = {11};
        commandline::parseCommand(QString::fromLatin1(c.command), plot);
        EXPECT_EQ(plot.selected, c.selected) << c.command;
        QStringList log(plot.log.begin(), plot.log.end());
        // The layer switch is taken out of the log here, because "1 thru 5" and "6 thru 3" cause
        // one and the other cases need not list it.
        log.removeAll(QStringLiteral("layer Truss")); // layers: RangeSwitchesToTheLayerOfItsLastFixture
        EXPECT_EQ(log, c.log) << c.command;
        EXPECT_TRUE(plot.levels.empty()) << c.command;
    }
}

TEST(CommandLine, RangeSwitchesToTheLayerOfItsLastFixture) {
    FakePlot plot;
    commandline::parseCommand(QStringLiteral("1 thru 5"), plot);
    EXPECT_EQ(plot.layer, QStringLiteral("Truss"));
    FakePlot same;
    commandline::parseCommand(QStringLiteral("1 thru 3"), same);
    EXPECT_EQ(same.log, (std::vector<QString>{QStringLiteral("clear"), QStringLiteral("publish")}))
        << "fixture 3 is on the layer shown";
    // Fixture 7 is on "Truss", yet the layer stays.
    FakePlot list;
    commandline::parseCommand(QStringLiteral("3 + 7"), list);
    EXPECT_EQ(list.layer, QStringLiteral("View 1")) << "only a range end switches layers";
    FakePlot reversed;
    commandline::parseCommand(QStringLiteral("6 thru 3"), reversed);
    EXPECT_EQ(reversed.layer, QStringLiteral("Truss")) << "the layer of fixture 5, one before the start";
}

// A single digit is multiplied by ten, so 5 gives 50 and 0 stays 0; longer numbers are taken as
// they are. Comparing the whole map also proves that no other fixture got a level.
TEST(CommandLine, LevelsInPercent) {
    struct Case {
        const char* command;
        std::set<long> on;
        int percent;
    } cases[] = {
        {"1 thru 5 @ 90", range(1, 5), 90},
        {"1 thru 5 @ 5", range(1, 5), 50}, // one digit means tens
        {"2 @ 100", {2}, 100},
        {"3 + 4 @ 0", {3, 4}, 0},
    };
    for (const Case& c : cases) {
        FakePlot plot;
        commandline::parseCommand(QString::fromLatin1(c.command), plot);
        std::map<long, int> want;
        for (long f : c.on)
            want[f] = c.percent;
        EXPECT_EQ(plot.levels, want) << c.command;
    }
}

// With nothing before the level sign there is no clear in the log: fixtures 4 and 9 stay selected
// and both get 40.
TEST(CommandLine, LevelAloneAppliesToTheSelection) {
    FakePlot plot;
    plot.selected = {4, 9};
    commandline::parseCommand(QStringLiteral(" @ 40"), plot);
    EXPECT_EQ(plot.selected, (std::set<long>{4, 9}));
    EXPECT_EQ(plot.levels, (std::map<long, int>{{4, 40}, {9, 40}}));
    EXPECT_EQ(plot.log, std::vector<QString>{QStringLiteral("publish")});
}

// The level is read before the selection is touched, so fixture 11 is still selected after the
// error and nothing is logged. A missing level fails in the same way as a word.
TEST(CommandLine, LevelThatIsNoNumberStopsBeforeAnything) {
    for (const char* command : {"1 thru 5 @ bright", "1 thru 5 @ "}) {
        FakePlot plot;
        plot.selected = {11};
        EXPECT_THROW(commandline::parseCommand(QString::fromLatin1(command), plot), platform::Error)
            << command;
        EXPECT_EQ(plot.selected, std::set<long>{11}) << command;
        EXPECT_TRUE(plot.log.empty()) << command;
    }
}

TEST(CommandLine, RangePastTheLastFixtureStopsThere) {
    FakePlot plot;
    // With 20 fixtures the range ends at 20, and the layer is that of fixture 20, not of the 30
    // typed.
    commandline::parseCommand(QStringLiteral("1 thru 30 @ 50"), plot);
    EXPECT_EQ(plot.selected, range(1, 20));
    EXPECT_EQ(plot.layer, QStringLiteral("Truss"));
    EXPECT_EQ(plot.levels.size(), 20u) << "published and lit like any other range";

    // Here the start is already past the last fixture: nothing is selected and the layer stays,
    // but the command runs on to publish without an error.
    FakePlot beyond;
    commandline::parseCommand(QStringLiteral("25 thru 30"), beyond);
    EXPECT_TRUE(beyond.selected.empty());
    EXPECT_EQ(beyond.layer, QStringLiteral("View 1"));
    EXPECT_EQ(beyond.log.back(), QStringLiteral("publish"));
}

// Unlike a range, a single number is not cut to the count: 25 of 20 raises an error. By then the
// old selection has been cleared, and neither publish nor the level follows.
TEST(CommandLine, SingleFixtureWithoutIconStopsTheCommand) {
    FakePlot plot;
    EXPECT_THROW(commandline::parseCommand(QStringLiteral("25 @ 50"), plot), platform::Error);
    EXPECT_EQ(plot.log, std::vector<QString>{QStringLiteral("clear")});
    EXPECT_TRUE(plot.levels.empty());
}

} // namespace
