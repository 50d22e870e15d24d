#pragma once
// Reading zip archives (libarchive). Only plain files are ever unpacked, and
// only into a folder the caller names: an archive that holds an absolute path,
// a ".." component, a link or a file beyond the size limit is refused whole,
// before anything is written.
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

struct UnpackLimits {
    qint64 maxArchiveBytes = 256ll << 20; // the archive file itself
    qint64 maxFileBytes = 64ll << 20;
    qint64 maxTotalBytes = 256ll << 20;
    int maxEntries = 10000;
};

// Whether this build can read archives.
bool archivesSupported();

// Unpacks into `folder` (created when missing) every plain file whose entry
// path `take` accepts; entry paths use '/' (backslashes count as separators)
// and are relative. Returns the entry paths written, in archive order.
// Raises ErrBadFileName for an unsafe entry, ErrOverflow for an archive or
// entry beyond the limits (checked before anything is read and again in the
// pass that writes), ErrBadFormat for an archive that cannot be read or that
// changed while it was read, ErrFileNotFound when it is missing. The archive
// is opened once and read twice from that open file. A refused archive writes
// nothing into `folder`; a damaged one, or one rewritten in place while it is
// read, may leave part of it there, never more than the limits allow.
QStringList unpackArchive(const QString& archive, const QString& folder,
                          const std::function<bool(const QString& entryPath)>& take,
                          const UnpackLimits& limits = UnpackLimits());

// What a lenient unpack did: the entry paths written, in archive order, and
// the entries it refused (as the archive names them) with the reason.
struct UnpackReport {
    QStringList written;
    QStringList refused;
};

// Unpacks the plain files of `archive` into `folder` (created when missing),
// skipping, not refusing, each entry that is a link, a device, an absolute
// path or holds a ".." component, and one whose folder inside `folder` is a
// file or a link; those are listed in `refused`. Each file is written as a
// DurableFile (on the disk when this returns; ErrDiskFull or
// ErrPathFileAccess name the file and the cause). The limits are as in
// unpackArchive (ErrOverflow ends the unpack). Raises ErrFileNotFound and
// ErrBadFormat as unpackArchive does.
UnpackReport unpackArchiveSkippingUnsafe(const QString& archive, const QString& folder,
                                         const UnpackLimits& limits = UnpackLimits());

// Writes a zip archive of the given files: each pair is the entry path ('/'
// separated, relative) and the file it is read from; an entry path ending in
// '/' with an empty source is a folder entry, which the lenient unpack makes
// as an empty folder. The archive is written
// to a temporary file and renamed into place, so an existing archive of that
// name is replaced only by a complete one. Raises ErrPathFileAccess when a
// source cannot be read or the archive cannot be written.
void packArchive(const QString& archive, const std::vector<std::pair<QString, QString>>& entries);

} // namespace platform
