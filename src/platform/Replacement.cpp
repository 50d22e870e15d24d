#include "platform/Replacement.h"

#include "platform/DurableFile.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Process.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

const QString stagingPrefix = QStringLiteral(".restore-");
const QString journalName = QStringLiteral("journal");
const QByteArray journalHeader = QByteArrayLiteral("corvanta replacement 1");

std::atomic<int> killStep{-1}; // -1: no seam; 0: only counting
std::atomic<int> stepsTaken{0};
std::atomic<unsigned> folderCounter{0};

// The staging folders this process is using now (see DurableFile's live
// temporaries: a folder naming this process's id may be an earlier one's).
std::mutex liveMutex;
QSet<QString>& liveFolders() {
    static QSet<QString> live;
    return live;
}

QByteArray native(const QString& p) {
    return QFile::encodeName(p);
}

bool present(const QString& path) {
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0;
}

bool isRealFolder(const QString& path) {
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Flushes a folder, so that the names made or moved in it survive a power
// cut. A file system that cannot flush folders (EINVAL) offers no more.
void syncFolder(const QString& path) {
    const int fd = ::open(native(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) raiseWriteError(path, errno);
    int e = 0;
    while (::fsync(fd) != 0 && errno != EINVAL) {
        if (errno == EINTR) continue;
        e = errno;
        break;
    }
    ::close(fd);
    if (e) raiseWriteError(path, e);
}

// Flushes `folder` and every real folder below it.
void syncTree(const QString& folder) {
    const QFileInfoList subs =
        QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& s : subs)
        syncTree(s.filePath());
    syncFolder(folder);
}

// Makes the folders of `path` below `root` that are missing, flushing each
// folder a name was added to.
void makeFolders(const QString& root, const QString& relativeFolder) {
    QString at = root;
    for (const QString& part : relativeFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString next = at + QLatin1Char('/') + part;
        if (!present(next)) {
            if (::mkdir(native(next).constData(), 0777) != 0 && errno != EEXIST) raiseWriteError(next, errno);
            syncFolder(at);
        }
        at = next;
    }
}

QString folderOf(const QString& relative) {
    const int slash = relative.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : relative.left(slash);
}

void renameStep(const QString& from, const QString& to) {
    durableStep();
    if (::rename(native(from).constData(), native(to).constData()) != 0)
        raise(errno == ENOSPC || errno == EDQUOT ? ErrDiskFull : ErrPathFileAccess,
              QStringLiteral("%1: cannot move \"%2\" to \"%3\" (%4)")
                  .arg(describeError(ErrPathFileAccess), from, to, qt_error_string(errno)));
}

// Puts every staged path of the journal in place, the old one moved into the
// staging folder first. Each step can be taken again after a kill: a path
// whose new version is no longer staged is done.
QStringList apply(const QString& root, const QString& folder, const QStringList& relative) {
    QStringList conflicts;
    for (const QString& r : relative) {
        const QString target = root + QLatin1Char('/') + r;
        const QString staged = folder + QStringLiteral("/new/") + r;
        const QString old = folder + QStringLiteral("/old/") + r;
        if (!present(staged)) continue;
        if (present(target)) {
            // Something at the target although the old one was moved aside:
            // made after the kill by no one this replacement knows. It stays.
            if (present(old)) {
                conflicts << r;
                continue;
            }
            makeFolders(folder + QStringLiteral("/old"), folderOf(r));
            renameStep(target, old);
        }
        makeFolders(root, folderOf(r));
        renameStep(staged, target);
        syncFolder(QFileInfo(target).absolutePath());
    }
    return conflicts;
}

// Takes back what apply did, last path first: the new version returns to
// the staging folder and the old one to its place. False when a step failed.
bool undo(const QString& root, const QString& folder, const QStringList& relative) {
    bool ok = true;
    for (auto it = relative.rbegin(); it != relative.rend(); ++it) {
        const QString target = root + QLatin1Char('/') + *it;
        const QString staged = folder + QStringLiteral("/new/") + *it;
        const QString old = folder + QStringLiteral("/old/") + *it;
        try {
            if (!present(staged) && present(target)) renameStep(target, staged);
            if (present(old)) renameStep(old, target);
            syncFolder(QFileInfo(target).absolutePath());
        } catch (const Error&) {
            ok = false;
        }
    }
    return ok;
}

// The journal's paths, or none when it is missing or not one of ours.
std::optional<QStringList> readJournal(const QString& folder) {
    const QString path = folder + QLatin1Char('/') + journalName;
    if (!QFileInfo(path).isFile()) return std::nullopt;
    QByteArray text;
    try {
        text = readWholeFile(path, 1 << 20);
    } catch (const Error&) {
        return std::nullopt;
    }
    QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.front() != journalHeader) return std::nullopt;
    lines.removeFirst();
    QStringList out;
    for (const QByteArray& l : lines)
        if (!l.isEmpty()) out << QString::fromUtf8(l);
    return out;
}

// Ends a replacement whose paths are all in place: the old paths go first
// and the journal last, so that a kill meanwhile leaves a journal whose paths
// are in place, which the next start finishes (nothing is left to rename)
// and reports as finished. Old paths that cannot be removed keep the journal
// for the next start to try again.
void finish(const QString& folder) {
    durableStep();
    if (!removeTree(folder + QStringLiteral("/old")) || !removeTree(folder + QStringLiteral("/new"))) return;
    if (::unlink(native(folder + QLatin1Char('/') + journalName).constData()) != 0 && errno != ENOENT)
        raiseWriteError(folder + QLatin1Char('/') + journalName, errno);
    removeTree(folder);
}

// Whether anything but folders lies below `folder`.
bool holdsAFile(const QString& folder) {
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (!it.fileInfo().isDir() || it.fileInfo().isSymLink()) return true;
    }
    return false;
}

bool removeAt(int dirFd, const char* name) {
    struct stat st {};
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return ::unlinkat(dirFd, name, 0) == 0 || errno == ENOENT;
    const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return false;
    }
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    bool ok = true;
    for (const std::string& n : names)
        ok = removeAt(::dirfd(d), n.c_str()) && ok;
    ::closedir(d);
    if (::unlinkat(dirFd, name, AT_REMOVEDIR) != 0 && errno != ENOENT) ok = false;
    return ok;
}

} // namespace

bool removeTree(const QString& path) {
    return removeAt(AT_FDCWD, native(path).constData());
}

Replacement::Replacement(const QString& root) : root_(QDir::cleanPath(QDir(root).absolutePath())) {
    for (int attempt = 0;; ++attempt) {
        folder_ = root_ + QLatin1Char('/') + stagingPrefix +
                  QStringLiteral("%1-%2").arg(thisProcessId()).arg(folderCounter.fetch_add(1));
        if (::mkdir(native(folder_).constData(), 0700) == 0) break;
        if (errno != EEXIST || attempt > 1000) raiseWriteError(folder_, errno);
    }
    {
        std::lock_guard lock(liveMutex);
        liveFolders().insert(folder_);
    }
    new_ = folder_ + QStringLiteral("/new");
    if (::mkdir(native(new_).constData(), 0700) != 0) {
        const int e = errno;
        removeTree(folder_);
        raiseWriteError(new_, e);
    }
}

Replacement::~Replacement() {
    if (!committed_) removeTree(folder_);
    std::lock_guard lock(liveMutex);
    liveFolders().remove(folder_);
}

void Replacement::commit(const QStringList& relative) {
    QStringList paths;
    for (const QString& r : relative) {
        // Checked on the text: the same path, cleaned, inside root.
        const QString clean = QDir(root_).relativeFilePath(resolveInside(root_, r));
        if (!present(new_ + QLatin1Char('/') + clean))
            raise(ErrFileNotFound, QStringLiteral("\"%1\" was not staged").arg(clean));
        paths << clean;
    }
    // Every staged name on the disk before the journal says to use them.
    syncTree(new_);
    if (::mkdir(native(folder_ + QStringLiteral("/old")).constData(), 0700) != 0 && errno != EEXIST)
        raiseWriteError(folder_ + QStringLiteral("/old"), errno);
    syncFolder(folder_);
    syncFolder(root_);
    {
        DurableFile journal(folder_ + QLatin1Char('/') + journalName);
        journal.write(journalHeader + '\n' + paths.join(QLatin1Char('\n')).toUtf8() + '\n');
        journal.commit();
    }
    committed_ = true;
    // From here on a kill leaves the replacement to be finished at the next
    // start. A rename that fails now is taken back while this process can.
    try {
        const QStringList conflicts = apply(root_, folder_, paths);
        if (!conflicts.isEmpty())
            raise(
                ErrPathFileAccess,
                QStringLiteral("%1 changed while it was replaced").arg(conflicts.join(QStringLiteral(", "))));
    } catch (const Error&) {
        if (undo(root_, folder_, paths)) {
            ::unlink(native(folder_ + QLatin1Char('/') + journalName).constData());
            removeTree(folder_);
        }
        throw;
    }
    finish(folder_);
}

QStringList finishInterruptedReplacements(const QString& root) {
    static const QRegularExpression name(QStringLiteral("^\\.restore-(\\d{1,10})-\\d{1,10}$"));
    static const QRegularExpression legacy(QStringLiteral("^\\.restore-[A-Za-z0-9]{6}$"));
    QStringList log;
    const QStringList entries = QDir(root).entryList({stagingPrefix + QLatin1Char('*')},
                                                     QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& entry : entries) {
        const QRegularExpressionMatch m = name.match(entry);
        const QString folder = root + QLatin1Char('/') + entry;
        if (!isRealFolder(folder)) continue;
        if (!m.hasMatch()) {
            // Earlier consoles staged a restore in ".restore-" and six letters
            // and never removed it after a kill. With the data folder's lock
            // held none of them runs; what it holds is in the backup still.
            if (legacy.match(entry).hasMatch() && removeTree(folder))
                log << QStringLiteral("Removed %1, the staging folder of a restore that did not end; the "
                                      "backup it was unpacked from still holds its files.")
                           .arg(entry);
            continue;
        }
        const qint64 pid = m.captured(1).toLongLong();
        bool live;
        if (pid == thisProcessId()) {
            std::lock_guard lock(liveMutex);
            live = liveFolders().contains(folder);
        } else {
            live = processIsThisProgram(pid);
        }
        if (live) continue;
        const std::optional<QStringList> journal = readJournal(folder);
        if (!journal) {
            // Old paths are moved aside only under a journal, and taken back
            // before one is removed unfinished: old paths with no journal are
            // those of a finished replacement (an earlier console removed its
            // journal before them). With neither staged nor old paths, the
            // folder was made or ended without a trace of either.
            const bool finished = holdsAFile(folder + QStringLiteral("/old"));
            const bool empty = !finished && !present(folder + QStringLiteral("/new"));
            removeTree(folder);
            if (finished)
                log << QStringLiteral("Removed %1, the staging folder of a restore that was finished: the "
                                      "show holds the restored files.")
                           .arg(entry);
            else if (empty)
                log << QStringLiteral("Removed %1, an empty staging folder of a restore.").arg(entry);
            else
                log << QStringLiteral("Removed %1, the staging folder of a restore that ended before it "
                                      "replaced any file: the show's files are as they were before it.")
                           .arg(entry);
            continue;
        }
        try {
            const QStringList conflicts = apply(root, folder, *journal);
            if (!conflicts.isEmpty()) {
                log << QStringLiteral("A restore interrupted by a kill or a power cut could not be finished: "
                                      "%1 changed since; the new and the old files are kept in %2.")
                           .arg(conflicts.join(QStringLiteral(", ")), entry);
                continue;
            }
            finish(folder);
            log << QStringLiteral("A restore interrupted by a kill or a power cut was finished: %1 now "
                                  "hold the restored files.")
                       .arg(journal->join(QStringLiteral(", ")));
        } catch (const Error& e) {
            log << QStringLiteral(
                       "A restore interrupted by a kill or a power cut could not be finished (%1); "
                       "its files are kept in %2.")
                       .arg(e.description(), entry);
        }
    }
    return log;
}

KillAtStep::KillAtStep(int step) {
    stepsTaken = 0;
    killStep = step < 0 ? 0 : step;
}

KillAtStep::~KillAtStep() {
    killStep = -1;
}

int KillAtStep::steps() const {
    return stepsTaken.load();
}

void durableStep() {
    const int at = killStep.load(std::memory_order_relaxed);
    if (at < 0) return;
    const int n = ++stepsTaken;
    if (at > 0 && n == at) ::_exit(137);
}

} // namespace platform
