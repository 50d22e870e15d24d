/*
 * Creates, edits, empties and deletes fixture groups, whose names and member lists live in
 * numbered slots of the global ZLC1 state. The fixture resets that state around each test and
 * replaces two console calls, so that menu captions land in a map and popups become a count.
 * Dialog answers are queued before the call that asks, and the slots, the map and the recorded
 * prompts are read afterwards. An edit spans two calls sharing groupEditing and groupEditIndex:
 * the first starts it, the index is set in between, and the save ends it.
 */
#include "patch/FixtureGroups.h"

#include "StageShow.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using platform::Prompt;

class FixtureGroupsTest : public testsupport::ProgramFolderTest {
  protected:
    stageshow::SeamsGuard guard;
    std::map<int, QString> menu; // the console's group menu entries
    int popups = 0;
    void SetUp() override {
        ProgramFolderTest::SetUp();
        stageshow::resetState();
        // An empty caption erases the entry, so the map holds just the groups that currently have
        // a menu text and a test can check empty() or count().
        guard.calls.setGroupMenuEntry = [this](int i, const QString& caption) {
            if (caption.isEmpty())
                menu.erase(i);
            else
                menu[i] = caption;
        };
        guard.calls.popupGroupMenu = [this] { ++popups; };
    }
    void TearDown() override {
        stageshow::resetState();
        ProgramFolderTest::TearDown();
    }
    // Fills a slot directly, past the dialog and the menu call, so the menu map knows nothing of
    // groups made this way.
    static void take(int slot, const QString& name, const QString& members) {
        ZLC1::groupNames(slot) = name;
        ZLC1::groupMembers(slot) = members;
    }
};

TEST_F(FixtureGroupsTest, CreateFillsTheFirstFreeSlot) {
    take(1, "Front", "1,2,");
    take(2, "Back", "3,");
    dialogs().answer(QStringLiteral("Wash"));
    fixturegroups::creategroup(QStringLiteral("3,7,12,"));
    EXPECT_EQ(ZLC1::groupNames(3), QStringLiteral("Wash"));
    EXPECT_EQ(ZLC1::groupMembers(3), QStringLiteral("3,7,12,"));
    // operator[] would create an empty caption if entry 3 were absent, so a missing menu call
    // shows up here as a text mismatch.
    EXPECT_EQ(menu[3], QStringLiteral("Wash"));
    EXPECT_TRUE(ZLC1::showChanged);
    ASSERT_EQ(dialogs().prompts().size(), 1u);
    EXPECT_EQ(dialogs().prompts()[0].kind, Prompt::Input);
}

TEST_F(FixtureGroupsTest, CancelledNameLeavesTheSlotFree) {
    dialogs().answer(QString());
    fixturegroups::creategroup(QStringLiteral("4,"));
    EXPECT_EQ(ZLC1::groupNames(1), QString());
    EXPECT_EQ(ZLC1::groupMembers(1), QString());
    EXPECT_TRUE(menu.empty());
    EXPECT_FALSE(ZLC1::showChanged);
}

TEST_F(FixtureGroupsTest, NoSelectionIsRefused) {
    dialogs().answer(platform::vbOK);
    fixturegroups::creategroup(QString());
    ASSERT_EQ(dialogs().texts().size(), 1);
    EXPECT_EQ(
        dialogs().texts()[0],
        QStringLiteral("No Fixtures are Selected, Please Select Fixtures First using the Fixture List"));
    EXPECT_EQ(fixturegroups::firstFreeSlot(), 1);
}

TEST_F(FixtureGroupsTest, SavedEditKeepsItsSlotAndResetsTheIndex) {
    // Filling slots 1 to 6 makes 7 the first free one, which is where a save that created a group
    // instead of updating slot 5 would land.
    for (int s = 1; s <= 6; ++s)
        take(s, QStringLiteral("G%1").arg(s), QStringLiteral("%1,").arg(s));
    fixturegroups::editexistgroup();
    EXPECT_EQ(popups, 1);
    EXPECT_TRUE(ZLC1::groupEditing);
    ZLC1::groupEditIndex = 5; // the console's menu records the pick
    dialogs().answer(QStringLiteral("G5"));
    fixturegroups::savechagestogroup(QStringLiteral("2,9,"));
    EXPECT_EQ(ZLC1::groupNames(5), QStringLiteral("G5"));
    EXPECT_EQ(ZLC1::groupMembers(5), QStringLiteral("2,9,"));
    EXPECT_EQ(ZLC1::groupMembers(7), QString()) << "no new slot taken";
    EXPECT_EQ(ZLC1::groupEditIndex, 1);
    EXPECT_FALSE(ZLC1::groupEditing);

    // An edit whose name is emptied removes the group.
    ZLC1::groupEditing = true;
    ZLC1::groupEditIndex = 2;
    // The caption is put in by hand because take() does not do it; otherwise the count of 0 below
    // would prove nothing.
    menu[2] = "G2";
    dialogs().answer(QString());
    fixturegroups::savechagestogroup(QStringLiteral("1,"));
    EXPECT_EQ(ZLC1::groupNames(2), QString());
    EXPECT_EQ(ZLC1::groupMembers(2), QString());
    EXPECT_EQ(menu.count(2), 0u);
}

TEST_F(FixtureGroupsTest, EditWithoutAChosenGroupDoesNothing) {
    ZLC1::groupEditing = true;
    // Index 0 means that no group was picked; the edit mode stays on, so a pick can still follow.
    ZLC1::groupEditIndex = 0;
    fixturegroups::savechagestogroup(QStringLiteral("1,"));
    EXPECT_TRUE(ZLC1::groupEditing);
    EXPECT_TRUE(dialogs().prompts().empty());
    EXPECT_EQ(ZLC1::groupMembers(1), QString());
}

TEST_F(FixtureGroupsTest, SaveWithoutEditIsExplained) {
    dialogs().answer(platform::vbOK);
    fixturegroups::savechagestogroup(QStringLiteral("1,"));
    ASSERT_EQ(dialogs().texts().size(), 1);
    EXPECT_EQ(dialogs().texts()[0],
              QStringLiteral(
                  "No Group is being edited, Please select (edit existing group) from the (groups) menu"));
}

TEST_F(FixtureGroupsTest, FullStoreIsReportedButAnEditStillSaves) {
    for (int s = 1; s <= fixturegroups::slotCount; ++s)
        take(s, QStringLiteral("G%1").arg(s), QStringLiteral("1,"));
    EXPECT_EQ(fixturegroups::firstFreeSlot(), 0);
    dialogs().answer(platform::vbOK);
    fixturegroups::creategroup(QStringLiteral("4,5,"));
    ASSERT_EQ(dialogs().prompts().size(), 1u);
    // The one prompt is a message, not a name input: a full store is reported before a name is
    // asked for.
    EXPECT_EQ(dialogs().prompts()[0].kind, Prompt::Message);
    EXPECT_FALSE(ZLC1::showChanged);

    // An edit writes back to its own slot, so it needs no free one.
    ZLC1::groupEditing = true;
    ZLC1::groupEditIndex = 256;
    dialogs().answer(QStringLiteral("Last"));
    fixturegroups::savechagestogroup(QStringLiteral("4,5,"));
    EXPECT_EQ(ZLC1::groupNames(256), QStringLiteral("Last"));
    EXPECT_EQ(ZLC1::groupMembers(256), QStringLiteral("4,5,"));
    EXPECT_FALSE(ZLC1::groupEditing);
}

TEST_F(FixtureGroupsTest, DeleteMarksTheNextPick) {
    fixturegroups::deletegroup();
    EXPECT_TRUE(ZLC1::groupDeletePending);
    EXPECT_EQ(popups, 1);
}

} // namespace
