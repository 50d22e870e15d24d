// What the playback window shows and stores, without the window: the cue-list
// grid's rows and formats, its typed edits, the settings section, the console
// panel's view of a step and the drag of a fade's progress slider.
#include "SeqFixture.h"

#include "core/miscGlobalFunctions.h"
#include "playback/engine/CueListModel.h"
#include "playback/engine/PanelMirror.h"
#include "playback/engine/PlaybackWindowSettings.h"
#include "playback/engine/ProgressDrag.h"

#include <QSettings>
#include <gtest/gtest.h>

using namespace seqtest;
using playback::CueListModel;

namespace {

class PlaybackWindowLogicTest : public SeqTest {};

TEST(CueListFormat, TimesShowTwoDigitsBeforeThePointAndOneOrTwoAfter) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{2.5, "02.5"},  {0, "00.0"},     {12.25, "12.25"}, {1, "01.0"},
                 {12.5, "12.5"}, {2.25, "02.25"}, {0.125, "00.12"}, {123.4, "123.4"}};
    for (const auto& c : cases)
        EXPECT_EQ(CueListModel::timeText(c.seconds), QLatin1String(c.text)) << c.seconds;
}

TEST(CueListFormat, CommandTitlesByTheFirstField) {
    const struct {
        const char* command;
        const char* title;
    } cases[] = {{"1,Other,2,0", "Start Sequence"},
                 {" 0 ,x", "Stop Sequence"},
                 {"16", "Level Meter"},
                 {"8,a,b,c", "Start & Load Media"},
                 {"", ""},
                 {"17,x", ""},
                 {"01,x", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CueListModel::stepCommandTitle(QLatin1String(c.command)), QLatin1String(c.title))
            << c.command;
}

TEST_F(PlaybackWindowLogicTest, RowsShowNameTimesNextStepAndCommand) {
    Playback& p = add(12);
    cueList(p, {{1}, {2}, {3}});
    p.e().sceneNames(3) = QStringLiteral("Intro  ");
    p.e().sequenceFadeUpTimes(1) = 2.5f;
    p.e().sequenceFadeDownTimes(1) = 12.25f;
    p.e().followTimes(1) = 1;
    p.e().nextScenes(1) = 3;
    p.e().sceneCommands(1) = QStringLiteral("1,Other,2,0");
    CueListModel grid(p.e());
    EXPECT_EQ(grid.rowCount(), 0);
    grid.displaySequenceData();
    ASSERT_EQ(grid.rowCount(), 3);
    const QStringList row1 = {"1", "1", "02.5", "12.25", "00.0", "00.0", "3", "01.0", "Start Sequence"};
    for (int c = 0; c < CueListModel::columns; ++c)
        EXPECT_EQ(grid.data(grid.index(0, c), Qt::DisplayRole).toString(), row1[c]) << c;
    EXPECT_EQ(grid.cell(3, CueListModel::SceneName), QStringLiteral("[3] Intro  "));
    EXPECT_EQ(grid.headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Next Scene"));
    EXPECT_EQ(CueListModel::columnWidthTwips(CueListModel::SceneName), 1200);
}

TEST_F(PlaybackWindowLogicTest, APlaybackOnTheMasterFadeTimeShowsTheTimesInUse) {
    // Playback 3 has a console slot: on the master fade time its running fades
    // show, with 0 for the delays and the follow; playback 12 always shows its own.
    for (int number : {3, 12}) {
        Playback& p = add(number);
        cueList(p, {{1}}, 0.5f);
        p.e().useSequenceFadeTime = false;
        p.e().sequenceFadeUpTimes(1) = 4;
        p.e().delayUpTimes(1) = 1;
        CueListModel grid(p.e());
        grid.displaySequenceData();
        const bool inUse = number == 3;
        EXPECT_EQ(grid.cell(1, CueListModel::FadeUp),
                  inUse ? QStringLiteral("00.5") : QStringLiteral("04.0"));
        EXPECT_EQ(grid.cell(1, CueListModel::DelayUp), inUse ? QStringLiteral("0") : QStringLiteral("01.0"));
    }
}

// The grid writes back the current step's row, whichever row took the text.
TEST_F(PlaybackWindowLogicTest, ATimeTypedIntoAnotherRowStoresOnlyTheCurrentStepsRow) {
    Playback& p = add(12);
    cueList(p, {{1}, {2}, {3}, {4}, {5}});
    p.e().currentStep = 2;
    CueListModel grid(p.e());
    grid.displaySequenceData();
    const float fifth = p.e().fadeUpTimes(5);
    const float fifthOwn = p.e().sequenceFadeUpTimes(5);
    const int fifthNext = p.e().nextScenes(5);
    ASSERT_TRUE(grid.setData(grid.index(4, CueListModel::FadeUp), QStringLiteral("3"), Qt::EditRole));
    ASSERT_TRUE(grid.setData(grid.index(4, CueListModel::NextScene), QStringLiteral("2.5"), Qt::EditRole));
    EXPECT_FLOAT_EQ(p.e().fadeUpTimes(5), fifth);
    EXPECT_FLOAT_EQ(p.e().sequenceFadeUpTimes(5), fifthOwn);
    EXPECT_EQ(p.e().nextScenes(5), fifthNext);
    EXPECT_EQ(grid.cell(5, CueListModel::FadeUp), QStringLiteral("3"));
    // Step 2 takes its row as shown: the sequence's own times (0).
    EXPECT_FLOAT_EQ(p.e().fadeUpTimes(2), 0);
    EXPECT_FLOAT_EQ(p.e().sequenceFadeUpTimes(2), 0);
    // Typed into the current step's row, the time is stored there.
    ASSERT_TRUE(grid.setData(grid.index(1, CueListModel::FadeUp), QStringLiteral("1.5"), Qt::EditRole));
    EXPECT_FLOAT_EQ(p.e().fadeUpTimes(2), 1.5f);
    EXPECT_EQ(grid.cell(2, CueListModel::FadeUp), QStringLiteral("01.5"));
    // Text that is no number and the name and command columns are not taken.
    EXPECT_FALSE(grid.setData(grid.index(1, CueListModel::FadeUp), QStringLiteral("x"), Qt::EditRole));
    EXPECT_FALSE(grid.setData(grid.index(1, CueListModel::Command), QStringLiteral("1"), Qt::EditRole));
    EXPECT_FLOAT_EQ(p.e().fadeUpTimes(2), 1.5f);
}

TEST_F(PlaybackWindowLogicTest, TheSectionRoundTripsAndReadsItsDefaults) {
    namespace w = playback::window;
    w::WindowSection s;
    s.mode = QStringLiteral("Micro");
    s.top = 1200;
    s.left = 345;
    s.visible = true;
    s.showShortcuts = false;
    s.name = QStringLiteral("Stage left");
    w::saveSection(3, s);
    const w::WindowSection back = w::readSection(3);
    EXPECT_EQ(back.mode, s.mode);
    EXPECT_EQ(back.top, 1200);
    EXPECT_EQ(back.left, 345);
    EXPECT_TRUE(back.visible);
    EXPECT_FALSE(back.showShortcuts);
    EXPECT_EQ(back.name, s.name);
    // X holds the top, Y the left; the priority is never written.
    QSettings ini(miscGlobalFunctions::settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("PlayBack 3/X")).toString(), QStringLiteral("1200"));
    EXPECT_EQ(ini.value(QStringLiteral("PlayBack 3/Y")).toString(), QStringLiteral("345"));
    EXPECT_EQ(ini.value(QStringLiteral("PlayBack 3/test")).toString(), QStringLiteral("1"));
    EXPECT_FALSE(ini.contains(QStringLiteral("PlayBack 3/PlayBack Priority")));

    const w::WindowSection none = w::readSection(7);
    EXPECT_EQ(none.mode, QStringLiteral("Compact"));
    EXPECT_EQ(w::viewFromMode(none.mode, w::DefaultView), w::CompactView);
    EXPECT_EQ(none.name, QStringLiteral("Playback7"));
    EXPECT_FALSE(none.visible);
    EXPECT_TRUE(none.showShortcuts);
    EXPECT_EQ(none.priority, 5);
    // Only the four exact texts name a view.
    EXPECT_EQ(w::viewFromMode(QStringLiteral("micro"), w::SequenceView), w::SequenceView);
}

TEST_F(PlaybackWindowLogicTest, ThePanelShowsTheStepAndOnlyAConsoleSlotShowsTimes) {
    for (int number : {3, 9}) {
        Playback& p = add(number);
        cueList(p, {{1}, {2}}, 1.5f);
        p.e().currentStep = 2;
        p.e().nextScenes(2) = 0;
        p.e().waitForGo(2) = true;
        const services::PlaybackPanel panel = playback::panelOf(p.e(), QStringLiteral("60"), 0);
        EXPECT_EQ(panel.stepText, QStringLiteral("2:2"));
        EXPECT_EQ(panel.showTimes, number == 3) << number;
        if (panel.showTimes) {
            EXPECT_EQ(panel.times[0], QStringLiteral("1.5"));
            EXPECT_EQ(panel.times[5], QStringLiteral("0"));
            EXPECT_TRUE(panel.waitForGo);
        }
        EXPECT_EQ(panel.command, QStringLiteral("Command"));
        EXPECT_EQ(panel.sceneName, QStringLiteral("Scene 2"));
        EXPECT_TRUE(panel.showTempo);
    }
    Playback& p = add(4);
    cueList(p, {{1}});
    p.e().currentStep = 1;
    p.e().recordPending = true;
    p.e().sceneCommands(1) = QStringLiteral("0,x");
    const services::PlaybackPanel pending = playback::panelOf(p.e(), QStringLiteral("60"), 3);
    EXPECT_FALSE(pending.showTimes);
    EXPECT_FALSE(pending.showTempo); // the grid's selection lies beyond the cue list
    EXPECT_EQ(pending.command, QStringLiteral("Stop Sequence"));
}

TEST_F(PlaybackWindowLogicTest, DraggingTheFadeUpSliderMovesTheRisingOwnedFadeChannels) {
    Playback& p = add(1);
    // Channel 1 rises, 2 falls, 3 rises but does not fade, 4 rises but is
    // another playback's.
    cueList(p, {{0, 200, 0, 0}, {100, 0, 100, 100}}, 1); // 20 ticks
    for (long c = 1; c <= 4; ++c)
        ZLC1::channelFade(c) = c != 3;
    ZLC1::channelOwner(4) = 2;
    p.e().currentStep = 1;
    p.e().nextStep = 2;
    p.e().fadeUpTicks = p.e().fadeDownTicks = 20;
    p.e().dimmerFactor = 0.5f;
    p.e().calculateStepFadeValues();
    for (long c = 1; c <= 4; ++c)
        ZLC1::dmxValues(c) = 7;
    ASSERT_TRUE(playback::moveFadeToProgress(p.e(), true, 5));
    EXPECT_FLOAT_EQ(p.e().channelLevel(1), 25);
    EXPECT_EQ(ZLC1::dmxValues(1), 12); // 12.5 halves to even
    for (long c : {2, 3, 4})
        EXPECT_EQ(ZLC1::dmxValues(c), 7) << c;
    EXPECT_EQ(p.e().fadeUpCount, 5);

    ASSERT_TRUE(playback::moveFadeToProgress(p.e(), false, 10));
    EXPECT_FLOAT_EQ(p.e().channelLevel(2), 100);
    EXPECT_EQ(ZLC1::dmxValues(2), 50);
    EXPECT_EQ(p.e().fadeDownCount, 10);

    // A drag that moves no channel keeps the counter.
    ZLC1::channelOwner(1) = 2;
    EXPECT_FALSE(playback::moveFadeToProgress(p.e(), true, 9));
    EXPECT_EQ(p.e().fadeUpCount, 5);
}

} // namespace
