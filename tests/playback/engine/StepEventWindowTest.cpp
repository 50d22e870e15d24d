// The step event window: listing a sequence's events, deleting one and the
// question on close.
#include "core/ZLC1.h"
#include "playback/engine/StepEvents.h"
#include "playback/engine/frmShowPresetData.h"
#include "playback/frame/frmPlayBackManager.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The window is a single instance that outlives each test, so every test starts from a freshly
// written three-event file and must leave the window without a file name or pending change.
class StepEventWindowTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        playbacktest::makeShow(512, 16);
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        playback::EventStore store;
        const char* names[] = {"16711680", "Red", "Circle"};
        for (int i = 0; i < 3; ++i) {
            auto e = std::make_shared<playback::clsEvent>();
            e->eventName = QLatin1String(names[i]);
            e->eventType = i == 2 ? QStringLiteral("shapes") : QStringLiteral("color");
            e->eventStepNumber = i + 1;
            e->setEventFixtureNumbers(QStringLiteral("1,2,"));
            store.push_back(e);
        }
        QDir().mkpath(file(QStringLiteral("Sequences/Show")));
        // Tests open this file as "Show/Seq": the window's file name is relative to the Sequences
        // folder and has no extension.
        playback::uqf::writeFile(file(QStringLiteral("Sequences/Show/Seq.UQF")), store, 3);
    }
    void TearDown() override {
        // Hiding sends no close event, so the save question cannot come up here even if a test
        // stopped early with dataChanged still set.
        w().hide();
        w().myFilename.clear();
        w().dataChanged = false;
        playback::eventCollection().reset();
        ProgramFolderTest::TearDown();
    }
    static frmShowPresetData& w() { return frmShowPresetData::instance(); }
    // A cell without an item reads as empty text, so a missing cell fails the comparison instead
    // of dereferencing null.
    static QString text(int r, int c) {
        QTableWidgetItem* it = w().msfgShowStepProperties->item(r, c);
        return it ? it->text() : QString();
    }
};

} // namespace

TEST_F(StepEventWindowTest, ListsTheSequencesEventsAndADeleteAsksToSaveOnClose) {
    w().myFilename = QStringLiteral("Show/Seq");
    ASSERT_TRUE(w().updateGridData(true));
    QTableWidget* g = w().msfgShowStepProperties;
    // Row 0 holds the headings, so three events give four rows and event n stands in row n.
    EXPECT_EQ(g->rowCount(), 4);
    EXPECT_EQ(text(0, 0), QStringLiteral("Event #"));
    EXPECT_EQ(text(0, 11), QStringLiteral("Fixtures Selelected"));
    EXPECT_EQ(text(2, 0), QStringLiteral("Event 2"));
    EXPECT_EQ(text(2, 1), QStringLiteral("Red"));
    EXPECT_EQ(text(3, 3), QStringLiteral("3"));
    EXPECT_EQ(text(3, 11), QStringLiteral("1,2,"));
    // The name 16711680 is 255 * 65536: blue sits in the high byte, red in the low one. Text and
    // background get the same colour, so the digits blend into the cell.
    EXPECT_EQ(g->item(1, 1)->background().color(), QColor(0, 0, 255)) << "a colour number shows its colour";
    EXPECT_EQ(g->item(1, 1)->foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(g->item(2, 1)->background().style(), Qt::NoBrush);
    w().show();
    w().grab().save(testsupport::screenshotFolder() + QStringLiteral("/step_event_window.png"));

    // The current cell picks the event to delete. Removing row 2 moves Circle up from row 3.
    g->setCurrentCell(2, 0);
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_TRUE(w().dataChanged);
    EXPECT_EQ(text(2, 1), QStringLiteral("Circle"));
    EXPECT_EQ(g->rowCount(), 3);

    // The answer has to be set before close(), which asks its question during the call.
    dialogs().answer(platform::vbYes);
    w().close();
    EXPECT_EQ(dialogs().texts().back(),
              QStringLiteral("Would you like to save changes to Sequence Preset Data"));
    const playback::EventStore saved =
        playback::uqf::readFile(file(QStringLiteral("Sequences/Show/Seq.UQF")));
    // Stops the test here on a wrong count, before saved[1] is indexed.
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1]->eventName, QStringLiteral("Circle"));
    EXPECT_EQ(w().myFilename, QString());
    EXPECT_FALSE(w().dataChanged);
}

TEST_F(StepEventWindowTest, AnyKeyMarksTheListChangedAndClosingWithoutAFileAsksNothing) {
    w().myFilename = QStringLiteral("Show/Seq");
    w().updateGridData(true);
    w().show();
    // Cleared so that only the key press below can set it; Down edits no event, yet counts as a
    // change.
    w().dataChanged = false;
    QTest::keyClick(w().msfgShowStepProperties, Qt::Key_Down);
    EXPECT_TRUE(w().dataChanged);
    dialogs().answer(platform::vbNo);
    w().close();
    EXPECT_EQ(playback::uqf::readFile(file(QStringLiteral("Sequences/Show/Seq.UQF"))).size(), 3u);

    w().show();
    w().dataChanged = true; // no file: nothing to save, no question
    w().close();
    // The one prompt came from the first close; the second added none.
    EXPECT_EQ(dialogs().prompts().size(), 1u);
}
