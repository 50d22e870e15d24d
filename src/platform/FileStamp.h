#pragma once
// Knowing, without reading it, whether a file changed since it was read: its
// size, times and inode. Caches of parsed files keep the stamp they read at
// and read again only when it differs, so an edit by another program is seen
// by the next use.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace platform {

struct FileStamp {
    bool exists = false; // a regular file
    qint64 size = 0, mtimeNs = 0, ctimeNs = 0;
    quint64 inode = 0, device = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp fileStampOf(const QString& path);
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

} // namespace platform
