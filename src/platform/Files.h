#pragma once
// File services over the disk: case-insensitive lookup, trash, folder copy,
// atomic replace, safe names and the stored path form of the console's files.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>

namespace platform {

// Resolves each component case-insensitively (an exact match wins); returns
// the existing path, or the input unchanged when some component is missing.
QString findCaseInsensitive(const QString& path);

// Moves a file or folder to the user's trash where the user has one (the
// data home, $XDG_DATA_HOME or ~/.local/share, exists), else, or when it
// cannot go there (another disk), to the folder "Trash" of the data folder,
// laid out as the user's trash is. Never into the working directory. False
// when it is missing or cannot be moved.
bool moveToTrash(const QString& path);

// Copies the normal files of src (no subfolders, no hidden files) into dst,
// replacing existing ones (through a temporary file, so a failed copy keeps
// the old one); onFailure gets the source path of each file that failed.
// Returns the number copied. dst is created when missing.
int copyFolderFiles(const QString& src, const QString& dst,
                    std::function<void(const QString&)> onFailure = {});

// Writes a temporary file beside `path` and renames it over the old one, as
// DurableFile does. On failure raises ErrDiskFull (disk or quota full) or
// ErrPathFileAccess naming the file and the cause; the old file is left whole.
void writeFileAtomically(const QString& path, const QByteArray& bytes);
// The same for a copy of the file `from` (ErrPathFileAccess when it cannot be
// read).
void copyFileAtomically(const QString& from, const QString& to);
// Opens `file` (its name set) for reading when it is a regular file, without
// waiting on a FIFO or a device; false with the cause in `why` otherwise.
bool openRegularFile(QFile& file, QString* why = nullptr);
// ErrFileNotFound when missing, ErrPathFileAccess when unreadable, a folder,
// a FIFO or a device.
// A file longer than maxBytes is refused with ErrBadFormat before anything is
// read; the open file itself is measured and read, so a file that grows or is
// replaced meanwhile cannot slip past the limit.
QByteArray readWholeFile(const QString& path, qint64 maxBytes);
// Largest file readWholeFile takes without a limit of the caller's.
inline constexpr qint64 kDefaultReadLimit = 256ll * 1024 * 1024;
inline QByteArray readWholeFile(const QString& path) {
    return readWholeFile(path, kDefaultReadLimit);
}

// A name that may become one path component: not empty after trimming, no '/'
// or '\\', no "..", no control characters.
bool isSafeName(const QString& name);
// folder + relative, cleaned; raises ErrBadFileName unless the result lies
// inside folder (absolute paths, drives and ".." escapes are refused; so is
// an empty folder). Backslashes in `relative` count as separators. The check
// is on the text: a symbolic link inside the folder is followed as it stands.
QString resolveInside(const QString& folder, const QString& relative);

// Native paths ('/') to the stored form with backslashes, and back. A stored
// absolute path with a drive ("C:\Shows\a.shw") has no drive on Linux: the
// drive is dropped and the rest read from the root ("/Shows/a.shw"); a
// native absolute path is stored with a leading backslash and no drive.
// Relative paths stay relative. A UNC path ("\\server\share") has no meaning
// here either and comes back with forward slashes, reading as an absolute path.
QString toStoredPath(const QString& native);
QString fromStoredPath(const QString& stored);

} // namespace platform
