#include "shell/ShowBackup.h"

#include "core/AppLog.h"
#include "core/ErrorReport.h"
#include "core/Host.h"
#include "core/Main.h"
#include "core/ShowIO.h"
#include "core/ZLC1.h"
#include "core/frmWorkingDialog.h"
#include "core/miscGlobalFunctions.h"
#include "platform/Archive.h"
#include "platform/DurableFile.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/ProgramFolder.h"
#include "platform/Replacement.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace showbackup {

namespace {

// The shared folders, copied whole (their subfolders too).
const QStringList sharedFolders = {QStringLiteral("Shapes"), QStringLiteral("RGB"),
                                   QStringLiteral("Images/RGB"), QStringLiteral("Images/Fixture Icons")};
const QString settingsName = QStringLiteral("zlc.ini");

// The files below `folder` (relative to the program folder), as entries.
void addFolder(std::vector<std::pair<QString, QString>>& out, const QString& folder) {
    const QString root = platform::inProgramFolder(folder);
    QDirIterator it(root, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    files.sort();
    for (const QString& f : files)
        out.emplace_back(folder + QLatin1Char('/') + QDir(root).relativeFilePath(f), f);
    // A folder without files (a page with no button yet) goes in as a folder
    // entry: the files alone would leave it out, and a restore would lose it.
    QDirIterator dirs(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                      QDirIterator::Subdirectories);
    QStringList empty;
    while (dirs.hasNext()) {
        const QString d = dirs.next();
        if (QDir(d).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            empty << d;
    }
    empty.sort();
    for (const QString& d : empty)
        out.emplace_back(folder + QLatin1Char('/') + QDir(root).relativeFilePath(d) + QLatin1Char('/'),
                         QString());
}

bool under(const QString& path, const QString& folder) {
    return path.startsWith(folder + QLatin1Char('/'), Qt::CaseInsensitive) && path.size() > folder.size() + 1;
}

// The lines of an INI text by section; the lines before the first section
// under the empty name.
struct IniSections {
    QList<QByteArray> order;
    QHash<QByteArray, QList<QByteArray>> lines;
    static QByteArray key(const QByteArray& header) { return header.trimmed().toLower(); }
    explicit IniSections(const QByteArray& text) {
        QByteArray current;
        order << current;
        for (const QByteArray& line : text.split('\n')) {
            const QByteArray t = line.trimmed();
            if (t.startsWith('[') && t.endsWith(']')) {
                current = key(t);
                if (!lines.contains(current)) order << current;
            }
            lines[current] << line;
        }
    }
};

// The backup's settings with this console's own [Webserver], [ArtNet],
// [Update] and [Feedback] sections in place of the backup's: what the
// remote listens on, where Art-Net goes and which servers the update check
// and the feedback reach belong to the machine, not to the show; a backup
// from elsewhere must not redirect them.
QByteArray settingsKeepingMachineSections(const QByteArray& backup, const QByteArray& own) {
    const IniSections theirs(backup), mine(own);
    const QList<QByteArray> machine = {QByteArrayLiteral("[webserver]"), QByteArrayLiteral("[artnet]"),
                                       QByteArrayLiteral("[update]"), QByteArrayLiteral("[feedback]")};
    QByteArray out;
    for (const QByteArray& section : theirs.order) {
        if (machine.contains(section)) continue;
        for (const QByteArray& line : theirs.lines.value(section))
            out += line + '\n';
    }
    for (const QByteArray& section : machine)
        for (const QByteArray& line : mine.lines.value(section))
            out += line + '\n';
    while (out.endsWith("\n\n"))
        out.chop(1);
    return out;
}

} // namespace

std::vector<std::pair<QString, QString>> backupEntries(const QString& showName, QStringList* missing) {
    std::vector<std::pair<QString, QString>> out;
    auto need = [&](const QString& relative) {
        if (QFileInfo::exists(platform::inProgramFolder(relative))) return true;
        if (missing) *missing << platform::inProgramFolder(relative);
        return false;
    };
    if (need(settingsName)) out.emplace_back(settingsName, platform::inProgramFolder(settingsName));
    const QString sequences = QStringLiteral("Sequences/") + showName;
    if (need(sequences)) addFolder(out, sequences);
    const QString showFile = QStringLiteral("Configurations/") + showName + QStringLiteral(".ZCF");
    if (need(showFile)) out.emplace_back(showFile, platform::inProgramFolder(showFile));
    const QString palettes = QStringLiteral("Palettes/") + showName;
    if (need(palettes)) addFolder(out, palettes);
    for (const QString& shared : sharedFolders)
        addFolder(out, shared);
    return out;
}

QString backUp(const QString& place) {
    const QString show = ZLC1::showName;
    if (!platform::isSafeName(show)) {
        host::msgBox(QStringLiteral("Backup failed: the show has no name yet. Save it first."));
        return {};
    }
    const QString root = place + QLatin1Char('/') + backupRoot;
    const QString archive = root + QLatin1Char('/') + show + QStringLiteral(".zip");
    QStringList missing;
    WorkingBox working(QStringLiteral("Working....... Please Wait."));
    try {
        if (!QDir().mkpath(root))
            platform::raise(platform::ErrPathFileAccess, QStringLiteral("cannot create %1").arg(root));
        working.setCaption(QStringLiteral("Backing up Sequence files Please Wait..."));
        // A kill while the archive is written leaves its new file beside the
        // backups, outside the data folder: the note lets the next start
        // find and remove it.
        const platform::ForeignWrites note(platform::programFolder(), root);
        platform::packArchive(archive, backupEntries(show, &missing));
    } catch (const std::exception& e) {
        working.done();
        host::msgBox(QStringLiteral("Backup failed, nothing was written: ") + errorText(e));
        return {};
    }
    working.done();
    if (!missing.isEmpty()) {
        host::msgBox(
            QStringLiteral("Not Fully Backed Up: these parts of the show were not found and are not in "
                           "the backup:\n") +
            missing.join(QLatin1Char('\n')) + QStringLiteral("\nBackup: ") + archive);
    } else {
        host::msgBox(QStringLiteral("Backup was successful."));
    }
    return archive;
}

bool restorable(const QString& p, const QString& show) {
    if (p.compare(QStringLiteral("Configurations/") + show + QStringLiteral(".ZCF"), Qt::CaseInsensitive) ==
        0)
        return true;
    if (under(p, QStringLiteral("Sequences/") + show) || under(p, QStringLiteral("Palettes/") + show))
        return true;
    for (const QString& shared : sharedFolders)
        if (under(p, shared)) return true;
    return false;
}

bool restore(const QString& archive) {
    QString show = QFileInfo(archive).fileName();
    if (show.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive)) show.chop(4);
    // The restored show is loaded at the end; a load that a running playback
    // refuses would leave the restored files on disk under the show still in
    // memory, and its next save would write over them. Refuse first.
    if (Main::exists() && showio::playbackRefusesLoad()) return false;
    WorkingBox working(QStringLiteral("Working....... Please Wait."));
    try {
        if (!platform::isSafeName(show))
            platform::raise(platform::ErrBadFileName, QStringLiteral("\"%1\" names no show").arg(show));

        // Everything is unpacked and checked in a private folder first; the
        // show's files are replaced only once all of it is on the disk, and
        // then all together: a kill or a power cut leaves the old show or
        // the restored one, never a mix (the next start finishes it).
        platform::Replacement staging(platform::programFolder());
        const QString staged = staging.staged();
        const platform::UnpackReport unpacked = platform::unpackArchiveSkippingUnsafe(archive, staged);
        QStringList skipped = unpacked.refused;
        QStringList taken;
        bool settings = false;
        for (const QString& p : unpacked.written) {
            if (p.compare(settingsName, Qt::CaseInsensitive) == 0)
                settings = true;
            else if (restorable(p, show))
                taken << p;
            else
                skipped << p + QStringLiteral(": not part of a show backup");
        }
        if (taken.isEmpty() && !settings)
            platform::raise(platform::ErrFileNotFound,
                            QStringLiteral("%1 holds no backup of the show \"%2\"").arg(archive, show));

        // The show's sequence and palette folders are replaced whole; the
        // show file and the shared files one by one, the others kept.
        QStringList replaced;
        const QStringList showFolders = {QStringLiteral("Sequences/") + show,
                                         QStringLiteral("Palettes/") + show};
        for (const QString& folder : showFolders)
            if (QFileInfo(staged + QLatin1Char('/') + folder).isDir()) replaced << folder;
        for (const QString& p : taken)
            if (!under(p, showFolders[0]) && !under(p, showFolders[1])) replaced << p;
        // The staging folder goes with the commit; the settings are asked
        // about after it.
        const QByteArray theirs =
            settings ? platform::readWholeFile(staged + QLatin1Char('/') + settingsName) : QByteArray();
        staging.commit(replaced);
        working.done();
        if (settings &&
            host::msgBox(QStringLiteral("The backup holds the settings file (zlc.ini) of the console it came "
                                        "from. Replace this console's settings with it? The web server and "
                                        "Art-Net settings of this console are kept either way."),
                         host::vbYesNo | host::vbQuestion, QStringLiteral("Restore Show")) == host::vbYes) {
            const QString own = platform::inProgramFolder(settingsName);
            QByteArray mine;
            if (QFileInfo::exists(own)) mine = platform::readWholeFile(own);
            platform::writeFileAtomically(own, settingsKeepingMachineSections(theirs, mine));
        }
        if (!skipped.isEmpty()) {
            writeAppLog(QStringLiteral("Restore of %1 left out: %2")
                            .arg(archive, skipped.join(QStringLiteral("; "))));
            host::msgBox(QStringLiteral("These entries of the backup were not restored:\n") +
                         skipped.join(QLatin1Char('\n')));
        }
    } catch (const std::exception& e) {
        working.done();
        host::msgBox(QStringLiteral("Error Finding Backup Files : Restore : ") + errorText(e));
        return false;
    }
    const QString showFile =
        platform::inProgramFolder(QStringLiteral("Configurations/") + show + QStringLiteral(".ZCF"));
    if (QFileInfo::exists(showFile) && Main::exists()) Main::instance().loadTheConfiguration(false, showFile);
    return true;
}

} // namespace showbackup
