#include "platform/FileStamp.h"

#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <mutex>
#include <sys/stat.h>
#include <time.h>

namespace platform {

namespace {
FileStamp stampOf(const QString& path, bool folder) {
    struct stat st {};
    FileStamp s;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return s;
    if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) return s;
    s.exists = true;
    s.size = qint64(st.st_size);
    s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    s.inode = quint64(st.st_ino);
    s.device = quint64(st.st_dev);
    return s;
}
} // namespace

FileStamp fileStampOf(const QString& path) {
    return stampOf(path, false);
}

FileStamp folderStampOf(const QString& path) {
    return stampOf(path, true);
}

qint64 fileClockNs() {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool copyStillHolds(const FileStamp& readStamp, qint64 readAtNs, const FileStamp& now) {
    constexpr qint64 settleNs = 50'000'000;
    return readStamp.exists && now == readStamp && readAtNs - readStamp.mtimeNs > settleNs &&
           readAtNs - readStamp.ctimeNs > settleNs;
}

namespace {
struct Cached {
    FileStamp stamp;
    qint64 readAtNs = 0;
    qint64 maxBytes = 0;
    QByteArray bytes;
};
// Sequence files are some kilobytes to a few megabytes; a show's pages hold
// a few hundred of them at most.
constexpr qint64 maxCachedBytes = 64LL * 1024 * 1024;
std::mutex cacheMutex;
QHash<QString, Cached>& cache() {
    static QHash<QString, Cached> files;
    return files;
}
qint64& cachedBytes() {
    static qint64 total = 0;
    return total;
}

QByteArray read(const QString& path, qint64 maxBytes) {
    const qint64 readAt = fileClockNs();
    const FileStamp stamp = fileStampOf(path);
    {
        std::lock_guard lock(cacheMutex);
        auto it = cache().constFind(path);
        if (it != cache().constEnd() && it->maxBytes == maxBytes &&
            copyStillHolds(it->stamp, it->readAtNs, stamp))
            return it->bytes;
    }
    QByteArray bytes = readWholeFile(path, maxBytes); // raises on a missing or oversized file
    if (stamp.exists && fileStampOf(path) == stamp) {
        std::lock_guard lock(cacheMutex);
        if (auto old = cache().find(path); old != cache().end()) {
            cachedBytes() -= old->bytes.size();
            cache().erase(old);
        }
        if (cachedBytes() + bytes.size() > maxCachedBytes) {
            cache().clear();
            cachedBytes() = 0;
        }
        if (bytes.size() <= maxCachedBytes) {
            cache().insert(path, Cached{stamp, readAt, maxBytes, bytes});
            cachedBytes() += bytes.size();
        }
    }
    return bytes;
}
} // namespace

QByteArray readWholeFileCached(const QString& path, qint64 maxBytes) {
    return read(path, maxBytes);
}

void warmFileCache(const QString& path, qint64 maxBytes) {
    try {
        (void)read(path, maxBytes);
    } catch (const std::exception&) {
        // A file that cannot be read now is reported when it is used.
    }
}

namespace {
struct Listing {
    FileStamp stamp;
    QStringList names;
};
constexpr int maxCachedFolders = 512;
std::mutex folderMutex;
QHash<QString, Listing>& listings() {
    static QHash<QString, Listing> folders;
    return folders;
}
} // namespace

bool folderEntriesCached(const QString& folder, QStringList& names) {
    const FileStamp stamp = folderStampOf(folder);
    if (!stamp.exists) return false;
    {
        std::lock_guard lock(folderMutex);
        auto it = listings().constFind(folder);
        // Unlike a file's text, a listing is trusted on an equal stamp even
        // right after a change: it only serves names that are not there in
        // the letter case asked for, and a name added within the same tick
        // of the file system's clock is found on the next change.
        if (it != listings().constEnd() && it->stamp == stamp) {
            names = it->names;
            return true;
        }
    }
    names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Name);
    if (folderStampOf(folder) == stamp) {
        std::lock_guard lock(folderMutex);
        if (listings().size() >= maxCachedFolders) listings().clear();
        listings().insert(folder, Listing{stamp, names});
    }
    return true;
}

QStringList folderEntriesCached(const QString& folder) {
    QStringList names;
    folderEntriesCached(folder, names);
    return names;
}

} // namespace platform
