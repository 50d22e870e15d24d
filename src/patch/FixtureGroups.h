#pragma once
// Fixture groups made from the stage plot's selection: create, edit, save
// and delete. The store is the show's 256 slots of names and member lists
// ("3,7,12,"); a slot is free while its member list is empty.
#include <QString>

namespace fixturegroups {

constexpr int slotCount = 256;

// The first free slot, 0 when all are taken.
int firstFreeSlot();

// "Create New Group", and the save step of an edit. memberList is the
// selection as "3,7,12,".
void creategroup(const QString& memberList);
// "Edit Existing Group": the console's group menu picks the group.
void editexistgroup();
// "Save Changes to Group".
void savechagestogroup(const QString& memberList);
// "Delete Group": the next group picked from the group menu is deleted.
void deletegroup();

} // namespace fixturegroups
