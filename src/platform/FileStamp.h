#pragma once
// Knowing, without reading it, whether a file changed since it was read: its
// size, times and inode. Caches of parsed files keep the stamp they read at
// and read again only when it differs, so an edit by another program is seen
// by the next use.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace platform {

struct FileStamp {
    bool exists = false; // a regular file
    qint64 size = 0, mtimeNs = 0, ctimeNs = 0;
    quint64 inode = 0, device = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp fileStampOf(const QString& path);
// The same for a folder: its times change when an entry is added, removed or
// renamed.
FileStamp folderStampOf(const QString& path);
// The wall clock in nanoseconds, as the file system stamps its times.
qint64 fileClockNs();

// The file system's clock is coarse: a file read within a few milliseconds
// of its last change could change again under the same stamp. A copy read at
// readAtNs still holds when the file's stamp is `now` and the copy was taken
// well after the file's last change.
bool copyStillHolds(const FileStamp& readStamp, qint64 readAtNs, const FileStamp& now);

// readWholeFile (Files.h) through a cache of the files read last: a file
// whose stamp has not changed is handed back without being read again.
QByteArray readWholeFileCached(const QString& path, qint64 maxBytes);
// Reads the file into that cache now, so a later read costs only its stamp
// (a page of sequence buttons warms its files when it opens).
void warmFileCache(const QString& path, qint64 maxBytes);

// The names in a folder (files, folders, hidden and system entries), sorted,
// listed again only when the folder changed: looking up a name whatever its
// letter case (findCaseInsensitive) asks for them on every read of a file
// that is not there.
QStringList folderEntriesCached(const QString& folder);
// The same, false when there is no such folder.
bool folderEntriesCached(const QString& folder, QStringList& names);

} // namespace platform
