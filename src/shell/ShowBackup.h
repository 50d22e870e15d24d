#pragma once
// A show's backup: one zip archive that carries the show file, its sequence
// and palette folders, the settings file and the shared shape, RGB and image
// folders from one console to another. Restoring unpacks it into a private
// staging folder first and takes from there only the files a show backup
// holds.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace showbackup {

// The folder inside the chosen place that holds one archive per show.
inline const QString backupRoot = QStringLiteral("CorvantaDMXBackup");

// The archive's entries for the show: entry path and the program folder's
// file it comes from. Missing folders give no entries; the show file, the
// settings file and the show's sequence and palette folders are reported in
// `missing` when they are not there.
std::vector<std::pair<QString, QString>> backupEntries(const QString& showName,
                                                       QStringList* missing = nullptr);

// Writes <place>/CorvantaDMXBackup/<show>.zip, replacing an earlier backup of
// the show only with a complete one. Tells the operator what was not backed
// up, or that the backup was successful; returns the archive's path, empty
// when no archive was written.
QString backUp(const QString& place);

// Whether an entry path of a backup of `showName` is one a restore takes
// (zlc.ini is not among them; it is asked about).
bool restorable(const QString& entryPath, const QString& showName);

// Restores the show from `archive` (its name without ".zip" is the show's
// name): unpacks it into a staging folder, skipping unsafe entries, asks
// before it takes the backup's settings (this console's [Webserver] and
// [ArtNet] sections are kept in any case), replaces the show's sequence and
// palette folders with the staged ones and the other whitelisted files one
// by one, all in one platform::Replacement (a kill leaves the old show or the
// restored one, and the next start finishes it), and loads the show when its
// file came back. Nothing outside those paths is touched; a link among them
// is replaced as a link, what it points to stays. A failure is reported and
// ends the restore with the show's files as they were. Returns whether the
// restore ran to its end.
bool restore(const QString& archive);

} // namespace showbackup
