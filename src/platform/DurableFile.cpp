#include "platform/DurableFile.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Replacement.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

struct Fault {
    WriteFault::Step step;
    int osError;
    qint64 afterBytes;
    QString fileNamePart;
    int times = 0; // 0: every time
    int hits = 0;
};
std::mutex faultMutex;
std::optional<Fault>& activeFault() {
    static std::optional<Fault> f;
    return f;
}

// The error the test seam makes this step of `path` fail with, or 0. At
// Write, `chunk` is cut to what may still be written before the failure.
int injected(WriteFault::Step step, const QString& path, qint64 written = 0, qint64* chunk = nullptr) {
    std::lock_guard lock(faultMutex);
    auto& f = activeFault();
    if (!f || f->step != step) return 0;
    if (!f->fileNamePart.isEmpty() && !QFileInfo(path).fileName().contains(f->fileNamePart)) return 0;
    if (step == WriteFault::Write && written < f->afterBytes) {
        *chunk = std::min(*chunk, f->afterBytes - written);
        return 0;
    }
    if (f->times > 0 && f->hits >= f->times) return 0;
    ++f->hits;
    return f->osError;
}

std::atomic<unsigned> tempCounter{0};
std::atomic<int> slowDiskMs{0};

// The new files this process is writing now: a temporary that names this
// process and is not among them was left by an earlier process of the same
// id (a restarted container starts its programs with the same ids again).
std::mutex liveMutex;
QSet<QString>& liveTemporaries() {
    static QSet<QString> live;
    return live;
}
void setLive(const QString& temp, bool live) noexcept {
    try {
        std::lock_guard lock(liveMutex);
        if (live)
            liveTemporaries().insert(temp);
        else
            liveTemporaries().remove(temp);
    } catch (...) {
        // Only the sweep at the next start reads it; a miss there keeps a file.
    }
}

QByteArray native(const QString& p) {
    return QFile::encodeName(p);
}

} // namespace

void raiseWriteError(const QString& path, int osError) {
    const int number = (osError == ENOSPC || osError == EDQUOT) ? ErrDiskFull : ErrPathFileAccess;
    raise(number, QStringLiteral("%1: cannot write \"%2\" (%3)")
                      .arg(describeError(number), path, qt_error_string(osError)));
}

DurableFile::DurableFile(const QString& path, bool ownerOnly) : target_(path) {
    const QFileInfo info(path);
    // The link stays a link: its file is the one replaced.
    if (info.isSymLink()) target_ = info.symLinkTarget();
    const QFileInfo target(target_);
    temp_ = QDir::cleanPath(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                            QStringLiteral(".new-%1-%2").arg(::getpid()).arg(tempCounter.fetch_add(1)));
    if (const int e = injected(WriteFault::Open, target_)) raiseWriteError(target_, e);
    setLive(temp_, true);
    durableStep();
    fd_ = ::open(native(temp_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0666);
    if (fd_ < 0) {
        const int e = errno;
        setLive(temp_, false);
        raiseWriteError(target_, e);
    }
    struct stat old {};
    if (!ownerOnly && ::stat(native(target_).constData(), &old) == 0 && S_ISREG(old.st_mode))
        (void)::fchmod(fd_, old.st_mode & 07777);
}

DurableFile::~DurableFile() {
    discard();
}

void DurableFile::discard() noexcept {
    if (temp_.isEmpty()) return;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ::unlink(native(temp_).constData());
    setLive(temp_, false);
    temp_.clear();
}

void DurableFile::fail(int osError) {
    discard();
    raiseWriteError(target_, osError);
}

void DurableFile::write(const char* data, qint64 size) {
    if (fd_ < 0) raise(ErrInvalidCall, QStringLiteral("\"%1\" is not open for writing").arg(target_));
    while (size > 0) {
        qint64 chunk = std::min<qint64>(size, 1 << 30);
        if (const int e = injected(WriteFault::Write, target_, written_, &chunk)) fail(e);
        durableStep();
        const ssize_t n = ::write(fd_, data, size_t(chunk));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        // A regular file that takes nothing is out of room.
        if (n == 0) fail(ENOSPC);
        data += n;
        size -= n;
        written_ += n;
    }
}

void DurableFile::commit() {
    if (fd_ < 0) raise(ErrInvalidCall, QStringLiteral("\"%1\" is not open for writing").arg(target_));
    // A file system that reserves blocks lazily reports a full disk only here.
    if (const int ms = slowDiskMs.load()) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    // A signal may interrupt the flush (a network or FUSE file system): it
    // is asked again, as the writes are.
    int e = 0;
    durableStep();
    for (;;) {
        e = injected(WriteFault::Sync, target_);
        if (!e && ::fsync(fd_) == 0) break;
        if (!e) e = errno;
        if (e != EINTR) fail(e);
    }
    const int fd = fd_;
    fd_ = -1;
    e = injected(WriteFault::Close, target_);
    // After close the descriptor is gone even when it was interrupted.
    if (::close(fd) != 0 && errno != EINTR && !e) e = errno;
    if (e) fail(e);
    e = injected(WriteFault::Rename, target_);
    durableStep();
    if (e || ::rename(native(temp_).constData(), native(target_).constData()) != 0) fail(e ? e : errno);
    setLive(temp_, false);
    temp_.clear();
    // The new name is durable only once its folder is on the disk. Some file
    // systems cannot flush a folder (EINVAL): the rename is all they offer.
    const int dir =
        ::open(native(QFileInfo(target_).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    e = dir < 0 ? errno : 0;
    while (dir >= 0) {
        e = injected(WriteFault::SyncFolder, target_);
        if (!e && ::fsync(dir) != 0 && errno != EINVAL) e = errno;
        if (e != EINTR) break;
    }
    if (dir >= 0) ::close(dir);
    if (e) raiseWriteError(target_, e);
}

QStringList removeLeftTemporaries(const QString& folder) {
    static const QRegularExpression name(QStringLiteral("^\\..+\\.new-(\\d{1,10})-\\d+$"));
    const qint64 self = thisProcessId();
    QStringList removed;
    QDirIterator it(folder, {QStringLiteral(".*.new-*")},
                    QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QRegularExpressionMatch m = name.match(it.fileName());
        if (!m.hasMatch()) continue;
        const qint64 writer = m.captured(1).toLongLong();
        bool stale;
        if (writer == self) {
            std::lock_guard lock(liveMutex);
            stale = !liveTemporaries().contains(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
        } else {
            stale = !processIsThisProgram(writer);
        }
        if (stale && QFile::remove(path)) removed << path;
    }
    removed.sort();
    return removed;
}

namespace {
std::atomic<unsigned> noteCounter{0};
const QString notePrefix = QStringLiteral(".writes-");

// Whether the writer named by a temporary or a note is gone: another id that
// is no live process of this program, or this process's id on a file this
// process does not use now (an earlier process of the same id).
bool writerGone(qint64 writer, const QString& path) {
    if (writer != thisProcessId()) return !processIsThisProgram(writer);
    std::lock_guard lock(liveMutex);
    return !liveTemporaries().contains(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}
} // namespace

ForeignWrites::ForeignWrites(const QString& dataFolder, const QString& folder) {
    const QString note = QDir::cleanPath(QDir(dataFolder).absolutePath()) + QLatin1Char('/') + notePrefix +
                         QStringLiteral("%1-%2").arg(thisProcessId()).arg(noteCounter.fetch_add(1));
    setLive(note, true);
    try {
        DurableFile f(note);
        f.write(QFile::encodeName(QDir(folder).absolutePath()));
        f.commit();
        note_ = note;
    } catch (const Error&) {
        // Without the note a kill leaves the new file to the next backup's
        // own sweep of the folder; the write itself goes on.
        setLive(note, false);
    }
}

ForeignWrites::~ForeignWrites() {
    if (note_.isEmpty()) return;
    ::unlink(native(note_).constData());
    setLive(note_, false);
}

QStringList removeLeftForeignTemporaries(const QString& dataFolder) {
    static const QRegularExpression noteName(QStringLiteral("^\\.writes-(\\d{1,10})-\\d+$"));
    QStringList removed;
    const QFileInfoList notes =
        QDir(dataFolder)
            .entryInfoList({notePrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& n : notes) {
        const QRegularExpressionMatch m = noteName.match(n.fileName());
        if (!m.hasMatch()) continue;
        const qint64 writer = m.captured(1).toLongLong();
        if (!writerGone(writer, n.filePath())) continue;
        QString folder;
        try {
            folder = QFile::decodeName(readWholeFile(n.filePath(), 4096));
        } catch (const Error&) {
            continue;
        }
        if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) {
            QFile::remove(n.filePath());
            continue;
        }
        if (!QFileInfo(folder).isDir()) continue;
        // Only that process's own new files: ".name.new-<its id>-<n>".
        const QRegularExpression mine(QStringLiteral("^\\..+\\.new-%1-\\d+$").arg(writer));
        const QFileInfoList files =
            QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
        for (const QFileInfo& f : files)
            if (mine.match(f.fileName()).hasMatch() && QFile::remove(f.filePath())) removed << f.filePath();
        QFile::remove(n.filePath());
    }
    removed.sort();
    return removed;
}

WriteFault::WriteFault(Step step, int osError, qint64 afterBytes, const QString& fileNamePart, int times) {
    std::lock_guard lock(faultMutex);
    activeFault() = Fault{step, osError, afterBytes, fileNamePart, std::max(0, times)};
}

WriteFault::~WriteFault() {
    std::lock_guard lock(faultMutex);
    activeFault().reset();
}

SlowDisk::SlowDisk(int ms) {
    slowDiskMs = ms;
}

SlowDisk::~SlowDisk() {
    slowDiskMs = 0;
}

int WriteFault::hits() const {
    std::lock_guard lock(faultMutex);
    return activeFault() ? activeFault()->hits : 0;
}

} // namespace platform
