#include "platform/Archive.h"

#include "platform/Error.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef CORVANTA_HAVE_LIBARCHIVE
#include <archive.h>
#include <archive_entry.h>
#endif

namespace platform {

#ifdef CORVANTA_HAVE_LIBARCHIVE

namespace {

class Reader {
  public:
    explicit Reader(const QString& path) : a_(archive_read_new()) {
        archive_read_support_format_zip(a_);
        if (archive_read_open_filename(a_, QFile::encodeName(path).constData(), 64 * 1024) != ARCHIVE_OK)
            raise(ErrBadFormat,
                  QStringLiteral("%1 is not a readable zip archive: %2").arg(path, lastError()));
    }
    ~Reader() { archive_read_free(a_); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // false at the end of the archive.
    bool next(archive_entry*& e) {
        const int r = archive_read_next_header(a_, &e);
        if (r == ARCHIVE_EOF) return false;
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN) fail();
        return true;
    }
    // Reads the entry's data, at most `limit` bytes; ErrOverflow beyond.
    QByteArray data(qint64 limit, const QString& name) {
        QByteArray out;
        char buf[64 * 1024];
        for (;;) {
            const la_ssize_t n = archive_read_data(a_, buf, sizeof buf);
            if (n == 0) break;
            if (n < 0) fail();
            if (out.size() + n > limit)
                raise(ErrOverflow,
                      QStringLiteral("%1 in the archive is larger than %2 bytes").arg(name).arg(limit));
            out.append(buf, n);
        }
        return out;
    }
    void skip() {
        if (archive_read_data_skip(a_) != ARCHIVE_OK) fail();
    }

  private:
    QString lastError() const {
        const char* s = archive_error_string(a_);
        return s ? QString::fromLocal8Bit(s) : QStringLiteral("unknown error");
    }
    [[noreturn]] void fail() const {
        raise(ErrBadFormat, QStringLiteral("the archive is damaged: %1").arg(lastError()));
    }
    archive* a_;
};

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
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    auto refuse = [&raw](const char* why) {
        raise(ErrBadFileName, QStringLiteral("the archive entry \"%1\" %2").arg(raw, QLatin1String(why)));
    };
    if (p.isEmpty()) refuse("has no name");
    if (p.startsWith(QLatin1Char('/')) || (p.size() >= 2 && p[1] == u':')) refuse("is an absolute path");
    for (QChar c : p)
        if (c.unicode() < 32 || c.unicode() == 127) refuse("holds control characters");
    QStringList parts;
    for (const QString& part : p.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == u"..") refuse("leads out of its folder");
        if (part != u".") parts << part;
    }
    if (parts.isEmpty()) refuse("has no name");
    return parts.join(QLatin1Char('/'));
}

struct Planned {
    QString path;
    bool take = false;
};

} // namespace

bool archivesSupported() {
    return true;
}

QStringList unpackArchive(const QString& archive, const QString& folder,
                          const std::function<bool(const QString&)>& take, const UnpackLimits& limits) {
    if (!QFileInfo(archive).isFile()) raise(ErrFileNotFound, archive);

    // First pass: check every entry and measure what would be written, so a
    // refused archive leaves no file behind.
    std::vector<Planned> plan;
    qint64 total = 0;
    {
        Reader rd(archive);
        archive_entry* e = nullptr;
        while (rd.next(e)) {
            if (static_cast<int>(plan.size()) >= limits.maxEntries)
                raise(ErrOverflow,
                      QStringLiteral("the archive holds more than %1 entries").arg(limits.maxEntries));
            const QString raw = entryName(e);
            const QString path = checkedPath(raw);
            const auto type = archive_entry_filetype(e);
            if (archive_entry_hardlink(e) || archive_entry_symlink(e) || type == AE_IFLNK)
                raise(ErrBadFileName, QStringLiteral("the archive entry \"%1\" is a link").arg(raw));
            Planned p{path, false};
            if (type == AE_IFREG) {
                p.take = take(path);
                if (p.take) {
                    if (archive_entry_size_is_set(e) && archive_entry_size(e) > limits.maxFileBytes)
                        raise(ErrOverflow, QStringLiteral("%1 in the archive is larger than %2 bytes")
                                               .arg(raw)
                                               .arg(limits.maxFileBytes));
                    total += rd.data(limits.maxFileBytes, raw).size();
                    if (total > limits.maxTotalBytes)
                        raise(ErrOverflow, QStringLiteral("the archive unpacks to more than %1 bytes")
                                               .arg(limits.maxTotalBytes));
                    plan.push_back(p);
                    continue;
                }
            } else if (type != AE_IFDIR) {
                raise(ErrBadFileName,
                      QStringLiteral("the archive entry \"%1\" is not a plain file").arg(raw));
            }
            rd.skip();
            plan.push_back(p);
        }
    }

    QStringList written;
    Reader rd(archive);
    archive_entry* e = nullptr;
    size_t i = 0;
    while (rd.next(e)) {
        if (i >= plan.size() || checkedPath(entryName(e)) != plan[i].path)
            raise(ErrBadFormat, QStringLiteral("the archive changed while it was read"));
        if (!plan[i].take) {
            rd.skip();
            ++i;
            continue;
        }
        const QString target = resolveInside(folder, plan[i].path);
        const QByteArray bytes = rd.data(limits.maxFileBytes, plan[i].path);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            raise(ErrPathFileAccess, QStringLiteral("cannot create the folder of %1").arg(target));
        QFile f(target);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            raise(ErrPathFileAccess, target);
        written << plan[i].path;
        ++i;
    }
    return written;
}

#else

bool archivesSupported() {
    return false;
}

QStringList unpackArchive(const QString&, const QString&, const std::function<bool(const QString&)>&,
                          const UnpackLimits&) {
    raise(ErrInvalidCall, QStringLiteral("this build cannot read zip archives"));
}

#endif

} // namespace platform
