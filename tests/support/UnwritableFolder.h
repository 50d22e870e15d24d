#pragma once
// A folder that cannot be written, as an operator meets one: a read-only
// mount or a full disk. As root (whom file modes do not stop) it is a small
// tmpfs mounted in a mount namespace of this thread's own, so nothing outside
// the test sees it; otherwise a read-only folder is made by its mode and a
// full one cannot be made. Child processes started from this thread see the
// same folder.
#include <QString>

namespace testsupport {

class UnwritableFolder {
  public:
    enum Kind { ReadOnly, Full };
    // Creates the folder (it must not exist yet) and makes it unwritable.
    UnwritableFolder(const QString& path, Kind kind);
    ~UnwritableFolder();
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    // Empty when the folder is unwritable; else why it could not be made so.
    const QString& notMade() const { return notMade_; }
    // The system's words for the failed write ("Read-only file system" ...).
    QString expectedCause() const;

  private:
    QString path_;
    Kind kind_;
    bool mounted_ = false;
    bool chmodded_ = false;
    QString notMade_;
};

} // namespace testsupport
