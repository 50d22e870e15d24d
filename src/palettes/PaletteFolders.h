#pragma once
// Where a show's presets live: the program folder's Palettes, the show's
// folder in it (named after the show file), one folder per palette category.
// Every folder has one spelling here; an existing folder in another letter
// case is found and used as it is.
#include <QString>
#include <QStringList>

namespace palettes {

// The category folders, in the order they are made.
const QStringList& categoryFolders();
// Whether a text names one of categoryFolders() exactly.
bool isCategory(const QString& name);
// The folder fragment of a page's category ("\Color\", "Video" is "\Misc3\",
// "ShapeShortcuts" "\Shapes\", "RGBProfiles" "\RGB\"); empty for any other.
QString categoryFragment(const QString& typeName);

// The program folder's Palettes\<show>; empty without a show file.
QString showPaletteFolder();
// The preset file of a name in a category of the show. Raises ErrBadFileName
// for a category outside the list, a name that is no single safe file-name
// part, or a path that would leave the show's palette folder.
QString presetFile(const QString& category, const QString& presetName);

// Creates Palettes, the show's folder and its category folders (a folder there
// in another letter case counts as there); without a show file nothing.
void makeFolders();
// Deletes the files of every category folder but Misc3 (the video media);
// the folders and what lies in the show's folder itself stay.
void emptyFolders();

// A file below the program folder named in the stored form ("images\RGB\x.bmp"),
// found whatever the letter case of its folders and name; the console's
// spelling when it does not exist. Raises ErrBadFileName for a path leaving
// the program folder.
QString inProgramFolderStored(const QString& storedRelative);
// A picture named by a profile's range or a preset's representation: its
// base name (after the last "\" or "/"), inside the images folder. Empty for
// a name with no base name.
QString pictureFile(const QString& pictureName);

} // namespace palettes
