#include "platform/IniFile.h"

#include "platform/Codec1252.h"
#include "platform/Error.h"
#include "platform/FileStamp.h"
#include "platform/Files.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {
namespace {

QString decode(const QByteArray& b) {
    return fromCp1252(b);
}
QByteArray encode(const QString& s) {
    return toCp1252(s);
}

// One line of the file as stored, without its LF; a CR before the LF stays in
// `raw` so lines the write does not touch are kept byte for byte.
struct Line {
    explicit Line(QByteArray bytes) : raw(std::move(bytes)) {
        QByteArray b = raw;
        if (b.endsWith('\r')) b.chop(1);
        decoded = decode(b);
    }
    QByteArray raw;
    QString decoded;
    const QString& text() const { return decoded; }
};

struct Parsed {
    QList<Line> lines;
    bool endsWithNewline = true;
};

Parsed parse(const QByteArray& bytes) {
    Parsed p;
    if (bytes.isEmpty()) return p;
    QList<QByteArray> parts = bytes.split('\n');
    p.endsWithNewline = bytes.endsWith('\n');
    if (p.endsWithNewline) parts.removeLast();
    for (QByteArray& b : parts)
        p.lines.append(Line(std::move(b)));
    return p;
}

// The section name of a "[name]" line, or a null string for any other line.
QString sectionName(const QString& line) {
    QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('['))) return QString();
    int close = t.lastIndexOf(QLatin1Char(']'));
    QString name = close > 0 ? t.mid(1, close - 1) : t.mid(1);
    name = name.trimmed();
    if (name.isNull()) name = QLatin1String("");
    return name;
}

// Key and value of a line inside a section; false for blank lines.
bool keyValue(const QString& line, QString& key, QString& value) {
    QString t = line.trimmed();
    if (t.isEmpty()) return false;
    int eq = t.indexOf(QLatin1Char('='));
    if (eq < 0) {
        key = t;
        value.clear();
    } else {
        key = t.left(eq).trimmed();
        value = t.mid(eq + 1).trimmed();
    }
    return true;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The file's bytes; a file larger than a settings file can be is not read
// (`usable` false), and neither read nor replaced by a write.
QByteArray readAll(const QString& path, bool& exists, bool& usable) {
    QFile f(path);
    exists = f.exists();
    usable = true;
    if (!exists) return {};
    // One that exists but cannot be read (another user's, a FIFO) is not
    // an empty file: what it holds would be lost to the next write.
    if (!openRegularFile(f)) {
        usable = false;
        return {};
    }
    QByteArray bytes = f.size() > iniMaxFileSize ? QByteArray() : f.read(iniMaxFileSize + 1);
    if (f.size() > iniMaxFileSize || bytes.size() > iniMaxFileSize) {
        usable = false;
        return {};
    }
    return bytes;
}

// The parsed files, each kept with the stamp it was read at. A read asks the
// file system for the stamp only, and parses the file again when it
// changed, so an edit by another program is still seen by the next read.
struct CachedFile {
    FileStamp stamp;
    qint64 readAtNs = 0; // the wall clock when the text was taken
    bool usable = true;
    std::shared_ptr<const Parsed> parsed;
};
constexpr int maxCachedFiles = 256;
std::mutex cacheMutex;
QHash<QString, CachedFile>& cache() {
    static QHash<QString, CachedFile> files;
    return files;
}

// The texts written with iniWriteSoon that the worker has not put on disk
// yet, by path (under cacheMutex). While one is pending it is the file.
struct PendingText {
    std::shared_ptr<const Parsed> parsed;
    uint64_t version = 0;
};
QHash<QString, PendingText>& pendingTexts() {
    static QHash<QString, PendingText> texts;
    return texts;
}

std::shared_ptr<const Parsed> load(const QString& path, bool& exists, bool& usable) {
    const qint64 readAt = fileClockNs();
    {
        std::lock_guard lock(cacheMutex);
        auto pending = pendingTexts().constFind(path);
        if (pending != pendingTexts().constEnd()) {
            exists = true;
            usable = true;
            return pending->parsed;
        }
    }
    const FileStamp stamp = fileStampOf(path);
    {
        std::lock_guard lock(cacheMutex);
        auto it = cache().constFind(path);
        if (stamp.exists && it != cache().constEnd() && copyStillHolds(it->stamp, it->readAtNs, stamp)) {
            exists = true;
            usable = it->usable;
            return it->parsed;
        }
    }
    if (!stamp.exists) {
        // No file (or no regular one): nothing to read, whatever it was.
        static const auto none = std::make_shared<const Parsed>();
        exists = QFileInfo::exists(path);
        usable = true;
        if (!exists) return none;
    }
    auto parsed = std::make_shared<const Parsed>(parse(readAll(path, exists, usable)));
    // Kept only when the file did not change while it was read.
    if (stamp.exists && exists && fileStampOf(path) == stamp) {
        std::lock_guard lock(cacheMutex);
        if (cache().size() >= maxCachedFiles) cache().clear();
        cache().insert(path, CachedFile{stamp, readAt, usable, parsed});
    }
    return parsed;
}

void forget(const QString& path) {
    std::lock_guard lock(cacheMutex);
    cache().remove(path);
}

// Range of the first section called `section`: the header's line index and
// the index one past its last line. Returns false when there is none.
bool findSection(const Parsed& p, const QString& section, int& header, int& end) {
    for (int i = 0; i < p.lines.size(); ++i) {
        QString name = sectionName(p.lines[i].text());
        if (name.isNull() || !sameName(name, section)) continue;
        header = i;
        end = i + 1;
        while (end < p.lines.size() && sectionName(p.lines[end].text()).isNull())
            ++end;
        return true;
    }
    return false;
}

} // namespace

QString iniNativePath(const QString& file) {
    QString p = file;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A settings file copied from another system may be spelled ZLC.INI.
    return findCaseInsensitive(p);
}

QString iniReadProblem(const QString& file) {
    const QString path = iniNativePath(file);
    const QFileInfo info(path);
    if (!info.exists()) return QString();
    if (info.isDir()) return QStringLiteral("it is a folder");
    QFile f(path);
    QString why;
    if (!openRegularFile(f, &why)) return why;
    return QString();
}

bool iniFileTooLarge(const QString& file) {
    const QFileInfo info(iniNativePath(file));
    return info.isFile() && info.size() > iniMaxFileSize;
}

QString iniRead(const QString& file, const QString& section, const QString& key, const QString& def) {
    bool exists = false, usable = true;
    const auto parsed = load(iniNativePath(file), exists, usable);
    const Parsed& p = *parsed;
    QString result = def;
    int header = 0, end = 0;
    if (exists && findSection(p, section, header, end)) {
        for (int i = header + 1; i < end; ++i) {
            QString k, v;
            if (keyValue(p.lines[i].text(), k, v) && sameName(k, key)) {
                // A value enclosed in matching quotes is read without them.
                if (v.size() >= 2 && v.front() == v.back() &&
                    (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')))
                    v = v.mid(1, v.size() - 2);
                result = v;
                break;
            }
        }
    }
    return result.left(iniMaxValueLength);
}

namespace {
QByteArray bytesOf(const Parsed& p) {
    QByteArray out;
    for (int i = 0; i < p.lines.size(); ++i) {
        out += p.lines[i].raw;
        if (i + 1 < p.lines.size() || p.endsWithNewline) out += '\n';
    }
    return out;
}

std::atomic<int> failedWrites{0};
std::mutex reportMutex;
// The error number last reported for each file whose writes fail, so a cause
// that repeats (a full disk under a busy timer) is reported once.
QHash<QString, int>& reportedCauses() {
    static QHash<QString, int> causes;
    return causes;
}
IniWriteFailureSink& failureSink() {
    static IniWriteFailureSink sink;
    return sink;
}

// The text goes to disk whole or not at all; a failure is counted and its
// report (when it is not the one last made for the file) handed back, to be
// made once no lock of this module is held.
std::optional<QString> writeOut(const QString& path, const QByteArray& bytes) {
    try {
        writeFileAtomically(path, bytes);
    } catch (const Error& e) {
        ++failedWrites;
        std::lock_guard lock(reportMutex);
        auto it = reportedCauses().find(path);
        if (it != reportedCauses().end() && *it == e.number()) return std::nullopt;
        reportedCauses().insert(path, e.number());
        return e.description();
    }
    std::lock_guard lock(reportMutex);
    reportedCauses().remove(path);
    return std::nullopt;
}

void report(const std::optional<QString>& failure) {
    if (!failure) return;
    IniWriteFailureSink sink;
    {
        std::lock_guard lock(reportMutex);
        sink = failureSink();
    }
    if (sink) sink(*failure);
}

// One disk write at a time of a file that may be pending, so a later text
// never lands before an earlier one.
std::mutex& diskMutex() {
    static std::mutex m;
    return m;
}

// Writes the pending texts some time after they were first left, on its own
// thread, so the thread that wrote them never waits for the disk.
class SoonWriter {
  public:
    static SoonWriter& instance() {
        // Never destroyed: the exit hook below stops it while every static
        // it uses still stands.
        static SoonWriter* w = [] {
            // The statics the exit hook reads are made before it is
            // registered, so that they are destroyed only after it ran.
            (void)pendingTexts();
            (void)cache();
            (void)diskMutex();
            (void)reportedCauses();
            (void)failureSink();
            auto* made = new SoonWriter;
            std::atexit([] { instance().stop(); });
            return made;
        }();
        return *w;
    }
    void leave(const QString& path, std::shared_ptr<const Parsed> parsed) {
        {
            std::lock_guard lock(cacheMutex);
            PendingText& t = pendingTexts()[path];
            t.parsed = std::move(parsed);
            ++t.version;
            cache().remove(path);
        }
        std::lock_guard lock(m_);
        if (!due_) due_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(iniWriteSoonDelayMs);
        if (!thread_.joinable() && !stopping_) thread_ = std::thread([this] { run(); });
        wake_.notify_all();
    }
    // Every pending text on the disk before it returns.
    void flush() {
        QList<std::optional<QString>> failures;
        {
            std::lock_guard disk(diskMutex());
            QList<QString> paths;
            {
                std::lock_guard lock(cacheMutex);
                paths = pendingTexts().keys();
            }
            for (const QString& p : paths)
                failures << writeNowLocked(p);
        }
        for (const auto& f : failures)
            report(f);
    }
    // The pending text of path (if any) dropped from the list, for a writer
    // that puts the file on disk itself; call with diskMutex held.
    static void dropPending(const QString& path) {
        std::lock_guard lock(cacheMutex);
        pendingTexts().remove(path);
    }

    // Writes what is pending and ends the thread; a later delayed write
    // starts it again.
    void endThread() {
        {
            std::lock_guard lock(m_);
            stopping_ = true;
            wake_.notify_all();
        }
        if (thread_.joinable()) thread_.join();
        flush();
        std::lock_guard lock(m_);
        stopping_ = false;
        due_.reset();
    }

  private:
    SoonWriter() = default;
    void stop() {
        {
            std::lock_guard lock(m_);
            stopping_ = true;
            wake_.notify_all();
        }
        if (thread_.joinable()) thread_.join();
        flush();
    }
    void run() {
        std::unique_lock lock(m_);
        for (;;) {
            if (stopping_) return;
            if (!due_) {
                wake_.wait(lock);
                continue;
            }
            if (wake_.wait_until(lock, *due_) != std::cv_status::timeout && !stopping_) continue;
            if (stopping_) return;
            due_.reset();
            lock.unlock();
            flush();
            lock.lock();
        }
    }
    // Writes path's pending text and drops it unless a newer one came in
    // meanwhile (a text that could not be written is dropped too: the file
    // is what the disk holds); call with diskMutex held.
    static std::optional<QString> writeNowLocked(const QString& path) {
        std::shared_ptr<const Parsed> parsed;
        uint64_t version = 0;
        {
            std::lock_guard lock(cacheMutex);
            auto it = pendingTexts().constFind(path);
            if (it == pendingTexts().constEnd()) return std::nullopt;
            parsed = it->parsed;
            version = it->version;
        }
        auto failure = writeOut(path, bytesOf(*parsed));
        std::lock_guard lock(cacheMutex);
        auto it = pendingTexts().find(path);
        if (it != pendingTexts().end() && it->version == version) pendingTexts().erase(it);
        cache().remove(path);
        return failure;
    }

    std::mutex m_;
    std::condition_variable wake_;
    std::optional<std::chrono::steady_clock::time_point> due_;
    std::thread thread_;
    bool stopping_ = false;
};

void store(const QString& path, const Parsed& p) {
    const QByteArray out = bytesOf(p);
    std::optional<QString> failure;
    {
        std::lock_guard disk(diskMutex());
        // This text holds whatever was pending for the file.
        SoonWriter::dropPending(path);
        forget(path);
        failure = writeOut(path, out);
    }
    report(failure);
}
} // namespace

void iniRemove(const QString& file, const QString& section, const QString& key) {
    const QString path = iniNativePath(file);
    bool exists = false, usable = true;
    Parsed p = *load(path, exists, usable);
    int header = 0, end = 0;
    if (!exists || !usable || !findSection(p, section, header, end)) return;
    if (key.isEmpty()) {
        p.lines.erase(p.lines.begin() + header, p.lines.begin() + end);
    } else {
        bool found = false;
        for (int i = header + 1; i < end && !found; ++i) {
            QString k, v;
            if (keyValue(p.lines[i].text(), k, v) && sameName(k, key)) {
                p.lines.removeAt(i);
                found = true;
            }
        }
        if (!found) return;
    }
    store(path, p);
}

QList<QPair<QString, QString>> iniSectionEntries(const QString& file, const QString& section) {
    bool exists = false, usable = true;
    const auto parsed = load(iniNativePath(file), exists, usable);
    const Parsed& p = *parsed;
    QList<QPair<QString, QString>> entries;
    int header = 0, end = 0;
    if (!exists || !findSection(p, section, header, end)) return entries;
    for (int i = header + 1; i < end; ++i) {
        QString k, v;
        if (keyValue(p.lines[i].text(), k, v) && !k.startsWith(QLatin1Char(';'))) entries.append({k, v});
    }
    return entries;
}

QStringList iniSections(const QString& file) {
    bool exists = false, usable = true;
    const auto parsed = load(iniNativePath(file), exists, usable);
    const Parsed& p = *parsed;
    QStringList names;
    for (const Line& l : p.lines) {
        const QString name = sectionName(l.text());
        if (!name.isNull()) names << name;
    }
    return names;
}

namespace {
// The file's text with key set to value; false when the file is not to be
// written (too large, or the value is already there).
bool withValue(const QString& path, const QString& section, const QString& key, const QString& value,
               Parsed& p) {
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    bool exists = false, usable = true;
    p = *load(path, exists, usable);
    if (!usable) return false;

    int header = 0, end = 0;
    if (findSection(p, section, header, end)) {
        bool replaced = false;
        for (int i = header + 1; i < end; ++i) {
            QString k, old;
            if (!keyValue(p.lines[i].text(), k, old) || !sameName(k, key)) continue;
            bool cr = p.lines[i].raw.endsWith('\r');
            Line line(encode(k + QLatin1Char('=') + v) + (cr ? "\r" : ""));
            // The same value again: the file stays as it is, unwritten.
            if (line.raw == p.lines[i].raw) return false;
            p.lines[i] = std::move(line);
            replaced = true;
            break;
        }
        if (!replaced) {
            // After the section's last non-blank line, so blank separators stay
            // in front of the next section.
            int at = end;
            while (at > header + 1 && p.lines[at - 1].text().trimmed().isEmpty())
                --at;
            if (at == p.lines.size()) p.endsWithNewline = true;
            p.lines.insert(at, Line(encode(key + QLatin1Char('=') + v) + "\r"));
        }
    } else {
        p.lines.append(Line(encode(QLatin1Char('[') + section + QLatin1Char(']')) + "\r"));
        p.lines.append(Line(encode(key + QLatin1Char('=') + v) + "\r"));
        p.endsWithNewline = true;
    }
    return true;
}
} // namespace

void iniWrite(const QString& file, const QString& section, const QString& key, const QString& value) {
    const QString path = iniNativePath(file);
    Parsed p;
    if (withValue(path, section, key, value, p)) store(path, p);
}

void iniWriteSoon(const QString& file, const QString& section, const QString& key, const QString& value) {
    const QString path = iniNativePath(file);
    auto p = std::make_shared<Parsed>();
    if (withValue(path, section, key, value, *p)) SoonWriter::instance().leave(path, std::move(p));
}

void iniFlushPending() {
    SoonWriter::instance().flush();
}

void iniEndBackgroundWrites() {
    SoonWriter::instance().endThread();
}

void setIniWriteFailureSink(IniWriteFailureSink sink) {
    std::lock_guard lock(reportMutex);
    failureSink() = std::move(sink);
    reportedCauses().clear();
}

int iniWriteFailures() {
    return failedWrites.load();
}

} // namespace platform
