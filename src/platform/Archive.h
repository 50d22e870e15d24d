#pragma once
// Reading zip archives (libarchive). Only plain files are ever unpacked, and
// only into a folder the caller names: an archive that holds an absolute path,
// a ".." component, a link or a file beyond the size limit is refused whole,
// before anything is written.
#include <QString>
#include <QStringList>
#include <functional>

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

} // namespace platform
