#pragma once
// The show's preset files after a fixture has left the patch.
#include <QString>

namespace palettes {

// A fixture list without the removed fixture and with the fixtures above it,
// up to `fixtures`, one lower; blanks and commas as they were.
QString fixtureListAfterRemoval(const QString& list, long removed, long fixtures);
// One preset file: its entries and its fixture list renumbered, the file replaced whole.
void renumberPresetFile(const QString& path, long removed, long fixtures);
// Every preset file of the show's category folders (the video folder's too);
// a file that cannot be rewritten is reported and ends its folder's pass.
void fixPresetsForFixtureRemove(long startFixture);

} // namespace palettes
