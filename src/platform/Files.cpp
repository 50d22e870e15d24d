/*
 * Finds, reads, replaces, copies and trashes files, and checks or converts the names that lead to
 * them. Reads and copies open their source through openRegularFile; the writes end in a
 * DurableFile, so a target changes only at its commit(). Reading and writing report failure by
 * raising a platform error, while moving to the trash returns false and the folder copy calls back
 * for each failed file. resolveInside, isSafeName and the stored path conversions work on the text
 * alone and do not ask the disk.
 */
#include "platform/Files.h"

#include "platform/DurableFile.h"
#include "platform/Error.h"
#include "platform/FileStamp.h"
#include "platform/ProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QString findCaseInsensitive(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path)) return path;
    // Most often only the last name is missing (a settings file not written
    // yet): its folder's listing is enough.
    const int slash = path.lastIndexOf(u'/');
    // A bare name, an entry directly under the root and a path ending in a slash skip this
    // shortcut and take the walk below.
    if (slash > 0 && slash + 1 < path.size()) {
        const QString folder = path.left(slash), part = path.mid(slash + 1);
        QStringList entries;
        // False here means the folder itself is not found under this spelling, so the walk has to
        // correct the earlier components too. When the folder is found, a name missing from its
        // listing settles the matter and the input goes back.
        if (part != u"." && part != u".." && folderEntriesCached(folder, entries)) {
            auto it = std::find_if(entries.begin(), entries.end(), [&](const QString& e) {
                return e.compare(part, Qt::CaseInsensitive) == 0;
            });
            return it == entries.end() ? path : folder + u'/' + *it;
        }
    }
    const bool absolute = path.startsWith(u'/');
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    // Grows by one corrected component per round: with "/shows/Img" on the disk, "/Shows/img" goes
    // from "/" to "/shows" to "/shows/Img".
    QString built = absolute ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        // The first component of a relative path is looked up in the working directory, but the
        // "." is not added to the result, which stays relative.
        const QString base = built.isEmpty() ? QStringLiteral(".") : built;
        QString name = part;
        if (part != u"." && part != u".." && !QFileInfo::exists(QDir(base).filePath(part))) {
            // Sorted, so that of "images" and "Images" the same one wins every time.
            const QStringList entries = folderEntriesCached(base);
            auto it = std::find_if(entries.begin(), entries.end(), [&](const QString& e) {
                return e.compare(part, Qt::CaseInsensitive) == 0;
            });
            // The input is returned whole, not a half-corrected path.
            if (it == entries.end()) return path;
            name = *it;
        }
        if (built.isEmpty() || built.endsWith(u'/'))
            built += name;
        else
            built += u'/' + name;
    }
    return built;
}

namespace {

// The user's trash, where the user really has one: the data home must exist.
// (Qt's own move to the trash puts "files" and "info" in the working
// directory when it does not.)
QString userTrash() {
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is treated as if it were unset. When HOME is no use either, the
    // empty result sends moveToTrash straight to the program's own trash folder.
    if (home.isEmpty() || !QDir::isAbsolutePath(home)) {
        const QString user = qEnvironmentVariable("HOME");
        if (user.isEmpty() || !QDir::isAbsolutePath(user)) return QString();
        home = user + QStringLiteral("/.local/share");
    }
    const QFileInfo at(home);
    return at.isDir() && at.isWritable() ? QDir::cleanPath(home) + QStringLiteral("/Trash") : QString();
}

// Moves `path` into a trash folder laid out as the desktop's trash is
// ("files" and "info" with a .trashinfo per entry), under a name not taken
// there yet. False when it cannot be moved there (another disk, no rights).
bool moveInto(const QString& trash, const QString& path) {
    const QString files = trash + QStringLiteral("/files"), info = trash + QStringLiteral("/info");
    if (!QDir().mkpath(files) || !QDir().mkpath(info)) return false;
    const QFileInfo source(path);
    const QString base = source.fileName();
    // Tries "a.shw", then "a.shw.2", "a.shw.3" and so on up to 9999.
    for (int n = 1; n < 10000; ++n) {
        const QString name = n == 1 ? base : QStringLiteral("%1.%2").arg(base).arg(n);
        // exists() follows links, so a link whose target is gone would look like a free name
        // without the second test.
        if (QFileInfo::exists(files + u'/' + name) || QFileInfo(files + u'/' + name).isSymLink()) continue;
        QFile note(info + u'/' + name + QStringLiteral(".trashinfo"));
        // Made only when new: the note reserves the name.
        if (!note.open(QIODevice::WriteOnly | QIODevice::NewOnly)) continue;
        // Percent-encoding keeps the path on one line whatever characters it holds; slashes stay
        // readable, so "/my show" is noted as "/my%20show".
        note.write("[Trash Info]\nPath=" + QUrl::toPercentEncoding(source.absoluteFilePath(), "/") +
                   "\nDeletionDate=" +
                   QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
                   "\n");
        note.close();
        if (QDir().rename(path, files + u'/' + name)) return true;
        // The note was written before the move, so a failed move has to take it back, or the trash
        // would list an entry it does not hold.
        note.remove();
        return false;
    }
    return false;
}

} // namespace

bool moveToTrash(const QString& path) {
    const QFileInfo source(path);
    if (!source.exists() && !source.isSymLink()) return false;
    const QString trash = userTrash();
    if (!trash.isEmpty() && moveInto(trash, path)) return true;
    return moveInto(inProgramFolder(QStringLiteral("Trash")), path);
}

void copyFileAtomically(const QString& from, const QString& to) {
    QFile in(from);
    QString why;
    if (!openRegularFile(in, &why))
        raise(ErrPathFileAccess,
              QStringLiteral("%1: cannot read \"%2\" (%3)").arg(describeError(ErrPathFileAccess), from, why));
    // Begun only once the source is open, so an unreadable source fails before any new file is
    // made. If a later read or write raises, `out` is destroyed without commit() and the old
    // target stays.
    DurableFile out(to);
    char buf[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buf, sizeof buf);
        if (n < 0)
            raise(ErrPathFileAccess, QStringLiteral("%1: cannot read \"%2\" (%3)")
                                         .arg(describeError(ErrPathFileAccess), from, in.errorString()));
        if (n == 0) break;
        out.write(buf, n);
    }
    out.commit();
}

int copyFolderFiles(const QString& src, const QString& dst, std::function<void(const QString&)> onFailure) {
    QDir from(src);
    if (!from.exists()) return 0;
    if (!QDir().mkpath(dst)) {
        // Here the callback gets the destination folder, not a source file. A missing source
        // folder, by contrast, returns 0 without any callback.
        if (onFailure) onFailure(dst);
        return 0;
    }
    int count = 0;
    const QFileInfoList files = from.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& f : files) {
        // Caught per file, so one failure does not stop the others. Only platform errors are
        // caught; any other exception ends the copy.
        try {
            copyFileAtomically(f.filePath(), QDir(dst).filePath(f.fileName()));
            ++count;
        } catch (const Error&) {
            if (onFailure) onFailure(f.filePath());
        }
    }
    return count;
}

void writeFileAtomically(const QString& path, const QByteArray& bytes) {
    DurableFile f(path);
    f.write(bytes);
    f.commit();
}

bool openRegularFile(QFile& file, QString* why) {
    // Opened without waiting: a FIFO or a device would hold open() until
    // something wrote to it, and the start with it.
    const int fd =
        ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (why) *why = qt_error_string(errno);
        return false;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the one that will be read
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (why) *why = QStringLiteral("not a file but a FIFO, a socket or a device");
        return false;
    }
    // Not waiting was wanted for the open alone; the flag is taken off again before the descriptor
    // is handed over.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // From a successful open on, `file` owns the descriptor and closes it. Until then each failing
    // path has to close it here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (why) *why = file.errorString();
        return false;
    }
    return true;
}

QByteArray readWholeFile(const QString& path, qint64 maxBytes) {
    const QFileInfo info(path);
    // These two tests give a missing file and a folder their own errors; openRegularFile still
    // decides on what is actually opened.
    if (!info.exists())
        raise(ErrFileNotFound, QStringLiteral("%1: \"%2\"").arg(describeError(ErrFileNotFound), path));
    if (info.isDir())
        raise(ErrPathFileAccess,
              QStringLiteral("%1: \"%2\" is a folder").arg(describeError(ErrPathFileAccess), path));
    QFile f(path);
    QString why;
    if (!openRegularFile(f, &why))
        raise(ErrPathFileAccess,
              QStringLiteral("%1: cannot read \"%2\" (%3)").arg(describeError(ErrPathFileAccess), path, why));
    const auto tooLarge = [&] {
        raise(ErrBadFormat,
              QStringLiteral("\"%1\" is too large to be a file of this kind (more than %2 bytes)")
                  .arg(path)
                  .arg(maxBytes));
    };
    if (f.size() > maxBytes) tooLarge();
    // A read of n bytes reserves n bytes first: ask for what the file holds
    // and a byte more, then in small parts, never for the limit itself.
    QByteArray data;
    qint64 ask = f.size() + 1;
    for (;;) {
        // The cap leaves room for one byte past the limit, which is how growth is noticed. With a
        // limit of 100, a 100-byte file that grows to 150 after being measured yields 101 bytes
        // and is refused. At this point data holds at most maxBytes, so at least one byte is asked
        // for.
        const QByteArray part = f.read(std::min(ask, maxBytes + 1 - data.size()));
        if (part.isEmpty()) break;
        data += part;
        if (data.size() > maxBytes) tooLarge();
        ask = 64 * 1024;
    }
    return data;
}

bool isSafeName(const QString& name) {
    // Trimming serves the empty and "." tests only; the name itself is not changed, and outer
    // spaces do not refuse it.
    const QString t = name.trimmed();
    if (t.isEmpty() || t == u".") return false;
    // ".." is refused anywhere in the name, so "a..b" fails as well.
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral(".."))) return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control) return false;
    return true;
}

namespace {
bool hasDrive(const QString& p) {
    return p.size() >= 2 && p.at(1) == u':' && p.at(0).unicode() < 128 && p.at(0).isLetter();
}
} // namespace

QString resolveInside(const QString& folder, const QString& relative) {
    QString rel = relative;
    rel.replace(u'\\', u'/');
    const QString base = QDir::cleanPath(folder);
    auto refuse = [&] {
        raise(ErrBadFileName, QStringLiteral("%1: \"%2\" does not lie inside \"%3\"")
                                  .arg(describeError(ErrBadFileName), relative, base));
    };
    // refuse() always raises, so the lines below can rely on a non-empty base and a relative path
    // without a drive.
    if (base.isEmpty() || rel.trimmed().isEmpty() || rel.startsWith(u'/') || hasDrive(rel)) refuse();
    for (const QChar c : rel)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) refuse();
    // Cleaning resolves the ".." parts before the comparison: inside "/shows", "a/../b" becomes
    // "/shows/b" and passes, while "../etc" becomes "/etc" and is refused.
    const QString joined = QDir::cleanPath(base + u'/' + rel);
    // The closing slash keeps "/shows-old/x" from counting as inside "/shows". A base of "/"
    // already ends in one.
    const QString prefix = base.endsWith(u'/') ? base : base + u'/';
    // The size test matters for the base "/", where "." cleans to "/" and matches the prefix
    // without naming anything inside.
    if (!joined.startsWith(prefix) || joined.size() <= prefix.size()) refuse();
    return joined;
}

QString toStoredPath(const QString& native) {
    QString s = native;
    return s.replace(u'/', u'\\');
}

QString fromStoredPath(const QString& stored) {
    QString s = stored;
    s.replace(u'\\', u'/');
    // Only the letter and colon go, so "C:a.shw" without a separator becomes the relative "a.shw".
    if (hasDrive(s)) s.remove(0, 2);
    return s;
}

} // namespace platform
