#pragma once
// The one way a file the console keeps is written. The bytes go to a new
// file beside the target; every byte is written (short and interrupted writes
// are carried on), flushed to the disk, the file closed with its result
// checked, renamed over the old one, and the folder flushed so the rename
// itself survives a power cut; an interrupted flush (EINTR) is asked again.
// On any failure the new file is removed, the old one is left whole and the
// console's error is raised: ErrDiskFull when the disk or the user's quota is
// full, ErrPathFileAccess otherwise, with a description that names the file
// and the cause. Only a failing flush of the folder, after the rename, raises
// with the new file already in place.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace platform {

class DurableFile {
  public:
    // Starts the new file for `path` (a symbolic link is written through to
    // the file it names). It gets the old file's rights, or the owner's alone
    // when ownerOnly; a new file gets the usual rights.
    explicit DurableFile(const QString& path, bool ownerOnly = false);
    // Without commit() the new file is removed and the old one stays.
    ~DurableFile();
    DurableFile(const DurableFile&) = delete;
    DurableFile& operator=(const DurableFile&) = delete;

    void write(const char* data, qint64 size);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    // Puts the new file in place of the old one.
    void commit();
    // Removes the new file, raising nothing.
    void discard() noexcept;

    const QString& path() const { return target_; }
    qint64 written() const { return written_; }

  private:
    [[noreturn]] void fail(int osError);

    QString target_;
    QString temp_;
    int fd_ = -1;
    qint64 written_ = 0;
};

// Removes, in `folder` and the folders below it, the new files of writes that
// never ended (".name.new-<pid>-<n>", left by a kill or a power cut during a
// save) whose writer is no longer a live process of this program, and returns
// their paths. Only temporaries are touched, never the files beside them. A
// temporary that names this process and is not being written now is an
// earlier process's of the same id.
QStringList removeLeftTemporaries(const QString& folder);

// While one is alive, a note in `dataFolder` names `folder`, a folder outside
// it that this process writes durable files into (a backup on a removable
// drive), so that the next start can remove the new files a kill left there.
// The note goes when it ends.
class ForeignWrites {
  public:
    ForeignWrites(const QString& dataFolder, const QString& folder);
    ~ForeignWrites();
    ForeignWrites(const ForeignWrites&) = delete;
    ForeignWrites& operator=(const ForeignWrites&) = delete;

  private:
    QString note_;
};

// At start: for each note of a ForeignWrites whose process no longer runs,
// removes from the folder it names (not below it) the new files of that
// process's writes, and the note. A note whose folder is not there (a drive
// not plugged in) is kept for a later start. Returns the paths removed.
QStringList removeLeftForeignTemporaries(const QString& dataFolder);

// The error a write of `path` raises for an operating system error number.
[[noreturn]] void raiseWriteError(const QString& path, int osError);

// For tests: makes the writes of DurableFile fail without a full disk. While
// one is alive, every file whose name contains `fileNamePart` (every file when
// it is empty) fails at `step` with the operating system error `osError`; at
// Write, after `afterBytes` bytes of the file have been written. With `times`
// above 0 only that many calls fail (an interrupted call that is retried).
class WriteFault {
  public:
    enum Step { Open, Write, Sync, Close, Rename, SyncFolder };
    WriteFault(Step step, int osError, qint64 afterBytes = 0, const QString& fileNamePart = QString(),
               int times = 0);
    ~WriteFault();
    WriteFault(const WriteFault&) = delete;
    WriteFault& operator=(const WriteFault&) = delete;
    // How many writes it failed so far.
    int hits() const;
};

// For tests: while one is alive, every flush of a DurableFile takes at least
// `ms` milliseconds more, as on a slow memory card.
class SlowDisk {
  public:
    explicit SlowDisk(int ms);
    ~SlowDisk();
    SlowDisk(const SlowDisk&) = delete;
    SlowDisk& operator=(const SlowDisk&) = delete;
};

} // namespace platform
