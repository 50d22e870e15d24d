/*
 * Creates and edits the fixture groups kept in ZLC1, one slot for a name and its member list, and
 * keeps the group menu's captions in step. An edit takes two calls: editexistgroup opens the menu
 * and turns editing on, then savechagestogroup hands the new members to creategroup, which
 * rewrites the slot in groupEditIndex and turns editing off.
 */
#include "patch/FixtureGroups.h"

#include "core/ZLC1.h"
#include "core/services/Programmer.h"
#include "platform/Dialogs.h"

namespace fixturegroups {

namespace {

void setMenuEntry(int index, const QString& caption) {
    services::programmer().setGroupMenuEntry(index, caption);
}

} // namespace

// A slot counts as free when its member list is empty, whatever its name; 0 means none is left.
int firstFreeSlot() {
    for (int s = 1; s <= slotCount; ++s)
        if (ZLC1::groupMembers(s).isEmpty()) return s;
    return 0;
}

void creategroup(const QString& memberList) {
    if (memberList.isEmpty()) {
        platform::msgBox(
            QStringLiteral("No Fixtures are Selected, Please Select Fixtures First using the Fixture List"));
        // Editing stays as it was, so an edit can be saved again once fixtures are selected.
        return;
    }
    int s = firstFreeSlot();
    bool editing = ZLC1::groupEditing && ZLC1::groupEditIndex > 0;
    if (ZLC1::groupEditing && !editing) return; // no group was ever chosen: editing stays on
    if (s == 0 && !editing) {
        // An edit rewrites its own slot, so only a new group needs a free one.
        platform::msgBox(
            QStringLiteral(
                "All 256 fixture groups are in use. Please delete a group before creating a new one."),
            platform::vbExclamation);
        return;
    }

    if (!editing) {
        QString name = platform::inputBox(
            QStringLiteral("This will create a fixture group for the fixtures currently selected"),
            QStringLiteral("Please Enter Group Name"), QStringLiteral("Group ") + QString::number(s));
        ZLC1::groupNames(s) = name;
        ZLC1::groupMembers(s) = memberList;
        // An empty name abandons the new group: the slot is free again, with no menu entry and no
        // change flagged.
        if (name.isEmpty()) {
            ZLC1::groupNames(s).clear();
            ZLC1::groupMembers(s).clear();
            return;
        }
        setMenuEntry(s, name);
        ZLC1::showChanged = true;
        return;
    }

    int e = ZLC1::groupEditIndex;
    QString name = platform::inputBox(QStringLiteral("Group Name"),
                                      QStringLiteral("Enter edited groups name, or keep group name?"),
                                      ZLC1::groupNames(e));
    ZLC1::groupNames(e) = name;
    ZLC1::groupMembers(e) = memberList;
    // For an edited group an empty name removes it: the slot becomes free and its menu caption is
    // blanked.
    if (name.isEmpty()) {
        ZLC1::groupNames(e).clear();
        ZLC1::groupMembers(e).clear();
        setMenuEntry(e, QString());
    } else {
        setMenuEntry(e, name);
    }
    ZLC1::showChanged = true;
    ZLC1::groupEditIndex = 1;
    ZLC1::groupEditing = false;
}

void editexistgroup() {
    services::programmer().popupGroupMenu();
    ZLC1::groupEditing = true;
}

void savechagestogroup(const QString& memberList) {
    if (ZLC1::groupEditing) {
        creategroup(memberList);
        return;
    }
    platform::msgBox(QStringLiteral(
        "No Group is being edited, Please select (edit existing group) from the (groups) menu"));
}

void deletegroup() {
    // Nothing is deleted here; the flag is set first so that it is already up when the menu opens.
    ZLC1::groupDeletePending = true;
    services::programmer().popupGroupMenu();
}

} // namespace fixturegroups
