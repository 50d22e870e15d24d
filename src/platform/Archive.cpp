/*
 * Reads and writes zip archives through libarchive; built without it, the pack and unpack calls
 * raise ErrInvalidCall. The strict unpack goes over one open file twice: the first pass checks and
 * measures the entries into a plan, the second repeats the checks against that plan and writes.
 * The lenient unpack makes a single pass and reports an unsafe entry instead of raising. Both send
 * entries through checkEntry and charge them to a Budget before writing. Packing runs the other
 * way: libarchive calls packWrite with each block, and the DurableFile is committed only after the
 * archive has closed.
 */
#include "platform/Archive.h"

#include "platform/DurableFile.h"
#include "platform/Error.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef CORVANTA_HAVE_LIBARCHIVE
#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <exception>
#include <memory>
#include <vector>

namespace platform {

#ifdef CORVANTA_HAVE_LIBARCHIVE

namespace {

// Owns its libarchive handle from the moment it is made, so a reader whose
// open fails frees it like any other.
class Reader {
  public:
    // Reads from an open file, from its start; the file stays open.
    Reader(int fd, const QString& path) : a_(archive_read_new(), &archive_read_free) {
        if (!a_) raise(ErrOutOfMemory, QStringLiteral("no memory to read %1").arg(path));
        // Zip is the one format registered, so a file of another format ends in ErrBadFormat.
        archive_read_support_format_zip(a_.get());
        // The rewind is needed because the strict unpack makes two readers on one descriptor, and
        // the first leaves the offset where its reading stopped.
        if (::lseek(fd, 0, SEEK_SET) != 0 || archive_read_open_fd(a_.get(), fd, 64 * 1024) != ARCHIVE_OK)
            raise(ErrBadFormat,
                  QStringLiteral("%1 is not a readable zip archive: %2").arg(path, lastError()));
    }

    // false at the end of the archive.
    bool next(archive_entry*& e) {
        // The entry belongs to the reader and is reused, so `e` and its strings hold only until
        // the next call.
        const int r = archive_read_next_header(a_.get(), &e);
        if (r == ARCHIVE_EOF) return false;
        // A warning still yields a usable entry; every other result ends the read.
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN) fail();
        return true;
    }
    // Reads the entry's data, at most `limit` bytes; ErrOverflow beyond.
    QByteArray data(qint64 limit, const QString& name) {
        QByteArray out;
        char buf[64 * 1024];
        for (;;) {
            const la_ssize_t n = archive_read_data(a_.get(), buf, sizeof buf);
            if (n == 0) break;
            if (n < 0) fail();
            // Tested before appending, so `out` never passes the limit whatever size the header
            // gave. With a limit of 100000, a first block of 65536 is kept and a second full one,
            // making 131072, raises; exactly 100000 bytes pass.
            if (out.size() + n > limit)
                raise(ErrOverflow,
                      QStringLiteral("%1 in the archive is larger than %2 bytes").arg(name).arg(limit));
            out.append(buf, n);
        }
        return out;
    }
    void skip() {
        if (archive_read_data_skip(a_.get()) != ARCHIVE_OK) fail();
    }

  private:
    QString lastError() const {
        const char* s = archive_error_string(a_.get());
        return s ? QString::fromLocal8Bit(s) : QStringLiteral("unknown error");
    }
    [[noreturn]] void fail() const {
        raise(ErrBadFormat, QStringLiteral("the archive is damaged: %1").arg(lastError()));
    }
    // The deleter is a function pointer, so the constructor has to pass it; it is not called for a
    // null handle.
    std::unique_ptr<archive, decltype(&archive_read_free)> a_;
};

// libarchive gives null when it cannot express the name as UTF-8; the raw bytes are then read in
// the local encoding. With neither, the empty result is refused by checkedPath.
QString entryName(archive_entry* e) {
    const char* u = archive_entry_pathname_utf8(e);
    if (u) return QString::fromUtf8(u);
    const char* p = archive_entry_pathname(e);
    return p ? QString::fromLocal8Bit(p) : QString();
}

// The entry's relative path with '/' separators, or raises for a path that
// could reach outside the target folder.
QString checkedPath(const QString& raw) {
    QString p = raw;
    // Done before the checks, so that `a\..\b` is seen as `a/../b` and refused.
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    auto refuse = [&raw](const char* why) {
        raise(ErrBadFileName, QStringLiteral("the archive entry \"%1\" %2").arg(raw, QLatin1String(why)));
    };
    if (p.isEmpty()) refuse("has no name");
    // A colon in second place marks a drive path such as `C:x`; it also refuses a relative name
    // like `a:b`.
    if (p.startsWith(QLatin1Char('/')) || (p.size() >= 2 && p[1] == u':')) refuse("is an absolute path");
    for (QChar c : p)
        if (c.unicode() < 32 || c.unicode() == 127) refuse("holds control characters");
    QStringList parts;
    // Empty and "." parts are dropped, so `./a//b/` becomes `a/b`. A ".." is refused even where it
    // would cancel out, as in `a/../b`.
    for (const QString& part : p.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == u"..") refuse("leads out of its folder");
        if (part != u".") parts << part;
    }
    // Reached by names such as `./`, which were not empty but have no part left.
    if (parts.isEmpty()) refuse("has no name");
    return parts.join(QLatin1Char('/'));
}

// What an entry is, or a refusal of an entry that could reach outside the
// target folder or is not a plain file or folder.
struct Checked {
    QString path;
    bool file = false;
};

// The path is checked first, then the kind; either failure raises ErrBadFileName, which the
// lenient unpack catches to skip the entry.
Checked checkEntry(archive_entry* e) {
    const QString raw = entryName(e);
    Checked c{checkedPath(raw), false};
    const auto type = archive_entry_filetype(e);
    // A hard link can carry the type of a regular file, so the link targets are asked for as well
    // as the type.
    if (archive_entry_hardlink(e) || archive_entry_symlink(e) || type == AE_IFLNK)
        raise(ErrBadFileName, QStringLiteral("the archive entry \"%1\" is a link").arg(raw));
    if (type != AE_IFREG && type != AE_IFDIR)
        raise(ErrBadFileName, QStringLiteral("the archive entry \"%1\" is not a plain file").arg(raw));
    c.file = type == AE_IFREG;
    return c;
}

// One entry as the first pass saw it. The second pass compares by position, and `take` keeps the
// caller's answer so the callback is not asked again.
struct Planned {
    QString path;
    bool take = false;
};

// Counts what a pass takes against the limits.
struct Budget {
    // Held by reference: the limits must outlive the budget.
    const UnpackLimits& limits;
    qint64 total = 0;
    // `n` includes the entry at hand, so with a limit of 10000 the 10000th passes and the next
    // raises.
    void entries(size_t n) const {
        if (n > size_t(limits.maxEntries))
            raise(ErrOverflow,
                  QStringLiteral("the archive holds more than %1 entries").arg(limits.maxEntries));
    }
    // An early refusal that saves unpacking the data. The header may give no size or a wrong one,
    // so Reader::data enforces the same limit on the real bytes.
    void announced(archive_entry* e, const QString& name) const {
        if (archive_entry_size_is_set(e) && archive_entry_size(e) > limits.maxFileBytes)
            raise(ErrOverflow, QStringLiteral("%1 in the archive is larger than %2 bytes")
                                   .arg(name)
                                   .arg(limits.maxFileBytes));
    }
    // Callers add a file's bytes before writing it, so the file that crosses the limit never
    // reaches the disk. With the default limits four files of 64 MiB just fit, and one byte more
    // raises.
    void add(qint64 bytes) {
        total += bytes;
        if (total > limits.maxTotalBytes)
            raise(ErrOverflow,
                  QStringLiteral("the archive unpacks to more than %1 bytes").arg(limits.maxTotalBytes));
    }
};

} // namespace

bool archivesSupported() {
    return true;
}

QStringList unpackArchive(const QString& archive, const QString& folder,
                          const std::function<bool(const QString&)>& take, const UnpackLimits& limits) {
    if (!QFileInfo(archive).isFile()) raise(ErrFileNotFound, archive);
    // Both passes read this one open file, so an archive replaced on disk
    // between them cannot bring in what the first pass did not see.
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        raise(ErrPathFileAccess, QStringLiteral("%1: cannot read \"%2\" (%3)")
                                     .arg(describeError(ErrPathFileAccess), archive, file.errorString()));
    const int fd = file.handle();
    // The size is taken from the open descriptor, not the path, so it belongs to the file that is
    // read below.
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        raise(ErrPathFileAccess, QStringLiteral("%1: \"%2\"").arg(describeError(ErrPathFileAccess), archive));
    if (st.st_size > limits.maxArchiveBytes)
        raise(ErrOverflow,
              QStringLiteral("\"%1\" is larger than %2 bytes, more than an archive of this kind holds")
                  .arg(archive)
                  .arg(limits.maxArchiveBytes));

    // First pass: check every entry and measure what would be written, so a
    // refused archive leaves no file behind.
    std::vector<Planned> plan;
    {
        Budget budget{limits};
        Reader rd(fd, archive);
        archive_entry* e = nullptr;
        while (rd.next(e)) {
            budget.entries(plan.size() + 1);
            const Checked c = checkEntry(e);
            // `take` is asked about plain files only; a folder entry is planned as not taken.
            Planned p{c.path, c.file && take(c.path)};
            if (p.take) {
                budget.announced(e, c.path);
                // The data is unpacked in full just for its size, which also brings damage in a
                // wanted entry to light before anything is written.
                budget.add(rd.data(limits.maxFileBytes, c.path).size());
            } else {
                rd.skip();
            }
            // Entries not taken are planned too, so that position `i` means the same entry in both
            // passes.
            plan.push_back(p);
        }
    }

    // Second pass, the one that writes: the same checks again, so even a file
    // rewritten in place meanwhile cannot write past the limits.
    QStringList written;
    // A fresh budget, or the bytes of the first pass would count twice.
    Budget budget{limits};
    Reader rd(fd, archive);
    archive_entry* e = nullptr;
    size_t i = 0;
    const auto changed = [] { raise(ErrBadFormat, QStringLiteral("the archive changed while it was read")); };
    while (rd.next(e)) {
        budget.entries(i + 1);
        // Must come before plan[i] is read: an archive that has grown would index past the end.
        if (i >= plan.size()) changed();
        const Checked c = checkEntry(e);
        if (c.path != plan[i].path || (plan[i].take && !c.file)) changed();
        if (!plan[i].take) {
            rd.skip();
            ++i;
            continue;
        }
        budget.announced(e, c.path);
        const QString target = resolveInside(folder, plan[i].path);
        const QByteArray bytes = rd.data(limits.maxFileBytes, plan[i].path);
        budget.add(bytes.size());
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            raise(ErrPathFileAccess, QStringLiteral("cannot create the folder of %1").arg(target));
        writeFileAtomically(target, bytes);
        written << plan[i].path;
        ++i;
    }
    // Fewer entries than planned is a change as well; the files written up to here stay.
    if (i != plan.size()) changed();
    return written;
}

UnpackReport unpackArchiveSkippingUnsafe(const QString& archivePath, const QString& folder,
                                         const UnpackLimits& limits) {
    if (!QFileInfo(archivePath).isFile()) raise(ErrFileNotFound, archivePath);
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        raise(ErrPathFileAccess, QStringLiteral("%1: cannot read \"%2\" (%3)")
                                     .arg(describeError(ErrPathFileAccess), archivePath, file.errorString()));
    if (file.size() > limits.maxArchiveBytes)
        raise(ErrOverflow,
              QStringLiteral("\"%1\" is larger than %2 bytes").arg(archivePath).arg(limits.maxArchiveBytes));
    if (!QDir().mkpath(folder)) raise(ErrPathFileAccess, QStringLiteral("cannot create %1").arg(folder));
    // The folder must exist by now, as a missing path has no canonical form. Links leading to the
    // folder itself are resolved here, so the link checks below concern only what lies inside it.
    const QString root = QFileInfo(folder).canonicalFilePath();

    UnpackReport report;
    Budget budget{limits};
    Reader rd(file.handle(), archivePath);
    archive_entry* e = nullptr;
    size_t count = 0;
    while (rd.next(e)) {
        // Refused entries and folders count too.
        budget.entries(++count);
        const QString raw = entryName(e);
        Checked c;
        // Only the entry check is caught: a damaged archive or an exceeded limit still ends the
        // whole unpack.
        try {
            c = checkEntry(e);
        } catch (const Error& err) {
            report.refused << raw + QStringLiteral(": ") + err.description();
            rd.skip();
            continue;
        }
        if (!c.file) {
            // A folder entry keeps a folder that holds nothing (an empty
            // page of buttons): it is made as the folders on a file's way.
            rd.skip();
            QString at = root;
            for (const QString& part : c.path.split(QLatin1Char('/'))) {
                at += QLatin1Char('/') + part;
                const QFileInfo f(at);
                // The link test is needed beside exists(), which is false for a link whose target
                // is missing. Folders made before the refusal stay.
                if (f.isSymLink() || (f.exists() && !f.isDir()) || (!f.exists() && !QDir().mkdir(at))) {
                    report.refused << raw + QStringLiteral(": its folder is a file or a link");
                    break;
                }
            }
            continue;
        }
        budget.announced(e, c.path);
        const QByteArray bytes = rd.data(limits.maxFileBytes, c.path);
        budget.add(bytes.size());
        // Every folder on the way is a real one this unpack made or found
        // made by it: nothing is written through a link.
        QString at = root;
        QString blocked;
        const QStringList parts = c.path.split(QLatin1Char('/'));
        // Stops before the last part, which is the file name: for `a/b/c.txt` it makes `a` and
        // `a/b`.
        for (int i = 0; i + 1 < parts.size() && blocked.isEmpty(); ++i) {
            at += QLatin1Char('/') + parts[i];
            const QFileInfo f(at);
            if (f.isSymLink() || (f.exists() && !f.isDir()))
                blocked = QStringLiteral("its folder is a file or a link");
            else if (!f.exists() && !QDir().mkdir(at))
                blocked = QStringLiteral("its folder cannot be made");
        }
        const QString target = root + QLatin1Char('/') + c.path;
        // A plain file of that name does not block, so an entry path that occurs twice is written
        // twice and listed twice.
        if (blocked.isEmpty() && (QFileInfo(target).isDir() || QFileInfo(target).isSymLink()))
            blocked = QStringLiteral("a folder or a link of that name is there");
        if (!blocked.isEmpty()) {
            report.refused << raw + QStringLiteral(": ") + blocked;
            continue;
        }
        // Written as every kept file is, flushed to the disk, so that the
        // old copy may go once the unpack has ended.
        writeFileAtomically(target, bytes);
        report.written << c.path;
    }
    return report;
}

namespace {
// libarchive hands its output to these, so the archive lands as every kept
// file does; the error raised by a write waits here until libarchive returns.
struct PackTarget {
    DurableFile file;
    std::exception_ptr failure;
};
// No exception may pass through libarchive's C code, so the first one is kept and -1 makes
// libarchive report a failure.
la_ssize_t packWrite(archive*, void* client, const void* buffer, size_t length) {
    auto* t = static_cast<PackTarget*>(client);
    try {
        t->file.write(static_cast<const char*>(buffer), qint64(length));
    } catch (...) {
        if (!t->failure) t->failure = std::current_exception();
        return -1;
    }
    return la_ssize_t(length);
}
} // namespace

void packArchive(const QString& archivePath, const std::vector<std::pair<QString, QString>>& entries) {
    // Declared before the libarchive handle and so destroyed after it: freeing an archive that is
    // still open can call packWrite once more, which needs this object alive.
    PackTarget out{DurableFile(archivePath), nullptr};
    std::unique_ptr<archive, decltype(&archive_write_free)> a(archive_write_new(), &archive_write_free);
    if (!a) raise(ErrOutOfMemory, QStringLiteral("no memory to write %1").arg(archivePath));
    auto failed = [&](const QString& what) {
        // The stored exception goes first, since it holds the real cause and libarchive knows only
        // that the callback failed.
        if (out.failure) std::rethrow_exception(out.failure);
        const char* why = archive_error_string(a.get());
        raise(ErrPathFileAccess,
              what + QStringLiteral(": ") + (why ? QString::fromLocal8Bit(why) : QString()));
    };
    // Every block goes out as it is filled, the last one unpadded.
    if (archive_write_set_format_zip(a.get()) != ARCHIVE_OK ||
        archive_write_set_bytes_in_last_block(a.get(), 1) != ARCHIVE_OK ||
        archive_write_open(a.get(), &out, nullptr, &packWrite, nullptr) != ARCHIVE_OK)
        failed(archivePath);
    for (const auto& [name, source] : entries) {
        if (name.endsWith(QLatin1Char('/')) && source.isEmpty()) {
            std::unique_ptr<archive_entry, decltype(&archive_entry_free)> e(archive_entry_new(),
                                                                            &archive_entry_free);
            const QByteArray path = name.toUtf8();
            archive_entry_set_pathname_utf8(e.get(), path.constData());
            archive_entry_set_filetype(e.get(), AE_IFDIR);
            archive_entry_set_perm(e.get(), 0755);
            archive_entry_set_size(e.get(), 0);
            if (archive_write_header(a.get(), e.get()) != ARCHIVE_OK) failed(name);
            continue;
        }
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            raise(ErrPathFileAccess, QStringLiteral("cannot read %1 (%2)").arg(source, in.errorString()));
        // Read whole because the size goes into the entry header ahead of the data; the largest
        // source must fit in memory.
        const QByteArray bytes = in.readAll();
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> e(archive_entry_new(),
                                                                        &archive_entry_free);
        const QByteArray path = name.toUtf8();
        archive_entry_set_pathname_utf8(e.get(), path.constData());
        archive_entry_set_filetype(e.get(), AE_IFREG);
        archive_entry_set_perm(e.get(), 0644);
        archive_entry_set_size(e.get(), bytes.size());
        archive_entry_set_mtime(e.get(), QFileInfo(source).lastModified().toSecsSinceEpoch(), 0);
        if (archive_write_header(a.get(), e.get()) != ARCHIVE_OK ||
            archive_write_data(a.get(), bytes.constData(), size_t(bytes.size())) != bytes.size())
            failed(name);
    }
    // Closing writes the zip's central directory through packWrite, so it must succeed before the
    // commit.
    if (archive_write_close(a.get()) != ARCHIVE_OK) failed(archivePath);
    if (out.failure) std::rethrow_exception(out.failure);
    out.file.commit();
}

#else

bool archivesSupported() {
    return false;
}

// raise does not return, so no value is needed; archivesSupported lets a caller ask beforehand.
QStringList unpackArchive(const QString&, const QString&, const std::function<bool(const QString&)>&,
                          const UnpackLimits&) {
    raise(ErrInvalidCall, QStringLiteral("this build cannot read zip archives"));
}

UnpackReport unpackArchiveSkippingUnsafe(const QString&, const QString&, const UnpackLimits&) {
    raise(ErrInvalidCall, QStringLiteral("this build cannot read zip archives"));
}

void packArchive(const QString&, const std::vector<std::pair<QString, QString>>&) {
    raise(ErrInvalidCall, QStringLiteral("this build cannot write zip archives"));
}

#endif

} // namespace platform
