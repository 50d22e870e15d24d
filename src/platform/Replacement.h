#pragma once
// Several files and folders of one folder replaced together, so that a kill
// or a power cut at any moment leaves either all of the old ones or all of
// the new ones. The new ones are staged in a private folder inside that
// folder (".restore-<pid>-<n>", made by this process alone); once every
// staged byte and folder is on the disk, a journal naming the paths is
// written there, and only then are the old paths moved into the staging
// folder and the new ones renamed into place. From the journal on, the
// replacement is finished, at the latest by finishInterruptedReplacements at
// the next start; before it, the old paths were never touched and the staging
// folder is only removed. A path that is a symbolic link is moved and removed
// as the link itself: nothing it points to is ever changed.
#include <QString>
#include <QStringList>

namespace platform {

class Replacement {
  public:
    // Makes the staging folder inside `root`; raises ErrPathFileAccess (or
    // ErrDiskFull) when it cannot be made.
    explicit Replacement(const QString& root);
    // Without commit() the staging folder is removed and nothing changes.
    ~Replacement();
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    // Where the new files are put: <staged()>/<relative path> is the new
    // version of <root>/<relative path>. Files written there must be durable
    // (DurableFile); the folders are flushed by commit().
    QString staged() const { return new_; }

    // Puts each of `relative` (paths below root, each staged) in place of the
    // old one, which is removed; a missing old one is simply added. Raises
    // when the replacement cannot begin (nothing changed then); once it has
    // begun, a failing rename is tried again at the next start.
    void commit(const QStringList& relative);

  private:
    QString root_;
    QString folder_;
    QString new_;
    bool committed_ = false;
};

// At start, with the data folder's lock held: finishes every replacement in
// `root` that had begun to put its paths in place, and removes the staging
// folders of those that had not (or had already ended), when the process
// that made them is no longer running; also the staging folders earlier
// consoles named ".restore-" and six letters or digits. Returns one line for
// the log per folder handled, naming what was done.
QStringList finishInterruptedReplacements(const QString& root);

// Removes `path`: a file, a symbolic link (the link, never what it names) or
// a folder with everything below it, never following a link inside it.
// Returns false when something could not be removed.
bool removeTree(const QString& path);

// For tests: while one is alive, the process ends at once (as a kill ends it,
// with nothing cleaned up) on reaching the `step`th step of durable writing:
// each open, write, flush and rename of a DurableFile, each rename of a
// Replacement and the removal of its old paths once they are replaced. With `step` 0 the steps are only
// counted.
class KillAtStep {
  public:
    explicit KillAtStep(int step);
    ~KillAtStep();
    KillAtStep(const KillAtStep&) = delete;
    KillAtStep& operator=(const KillAtStep&) = delete;
    // The steps reached so far.
    int steps() const;
};

// Called by the durable writers at each step (see KillAtStep).
void durableStep();

} // namespace platform
