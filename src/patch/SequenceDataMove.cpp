/*
 * Moves the recorded levels of a channel range to a new place within the same universe, in every
 * sequence file of the current show. moveSequenceData checks the range, takes the list from
 * showSequenceFiles, lets moveLevels build the new content in memory and writes back the files
 * that differ. A file that fails is reported and the others still go ahead. Afterwards the playing
 * sequences are refreshed and the show is saved.
 */
#include "patch/SequenceDataMove.h"
#include "core/services/ButtonScreen.h"

#include "core/ErrorReport.h"
#include "core/ShowIO.h"
#include "core/ZLC1.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>

namespace sequencemove {

namespace {

// No bounds check here: the caller must know that four bytes are there. The read needs no
// alignment and does not depend on the machine's byte order.
qint32 readI32(const QByteArray& b, qint64 at) {
    return qFromLittleEndian<qint32>(b.constData() + at);
}
qint16 readI16(const QByteArray& b, qint64 at) {
    return qFromLittleEndian<qint16>(b.constData() + at);
}

} // namespace

// The old range has no end of its own; its length comes from the new one. Old start 1 with new
// range 11 to 20 gives a span of 10, so channels 1 to 10 move. Both ranges must lie within one
// universe.
void checkRange(long oldStart, long newStart, long newEnd) {
    const long span = newEnd - newStart + 1;
    if (oldStart < 1 || newStart < 1 || span < 1 || oldStart + span - 1 > showlimits::channelsPerUniverse ||
        newEnd > showlimits::channelsPerUniverse)
        platform::raise(platform::ErrSubscript);
}

// Works on a copy and returns it, leaving the input as it was so that the caller can compare the
// two.
QByteArray moveLevels(const QByteArray& file, long oldStart, long newStart, long newEnd, long universe) {
    const qint64 records = file.size() / recordSize;
    // Tested before the header reads, whose offsets count on at least one whole record.
    if (file.size() % recordSize != 0 || records < 1)
        platform::raise(platform::ErrBadFormat,
                        QStringLiteral("the file is not made of whole sequence records"));
    // The universe count comes from the last record, the step count from the first.
    const qint32 universes = readI32(file, (records - 1) * recordSize + 574);
    const qint16 steps = readI16(file, 516);
    // Each universe needs steps + 1 records, and steps + 1 more must follow. For 4 universes and
    // 10 steps that is 44 + 11 = 55 records. The 64-bit product keeps large counts from
    // overflowing.
    if (universes < 0 || steps < 0 || qint64(universes) * (steps + 1) + steps + 1 > records)
        platform::raise(platform::ErrBadFormat,
                        QStringLiteral("the file holds %1 records, too few for %2 steps in %3 universes")
                            .arg(records)
                            .arg(steps)
                            .arg(universes));
    // Checked here too, because the pointer arithmetic below relies on it whoever the caller is.
    checkRange(oldStart, newStart, newEnd);
    const long span = newEnd - newStart + 1;
    QByteArray out = file;
    if (universe < 1 || universe > universes) return out; // the file has no levels there
    // The step value records of the universe and its trailer (the ownership mask).
    for (qint64 s = 1; s <= steps + 1; ++s) {
        // Records are grouped by universe: with 10 steps, universe 2 starts at record index 11.
        // Channel c is byte c - 1 of its record.
        char* levels = out.data() + ((universe - 1) * (steps + 1) + s - 1) * recordSize;
        // Taken whole before the old places are cleared, so where the two
        // ranges overlap the moved levels win.
        const QByteArray taken(levels + oldStart - 1, span);
        // Clearing must come before the copy. Moving 1 to 4 onto 3 to 6 leaves 1 and 2 at zero and
        // the four levels in 3 to 6.
        std::fill(levels + oldStart - 1, levels + oldStart - 1 + span, '\0');
        std::copy(taken.cbegin(), taken.cend(), levels + newStart - 1);
    }
    return out;
}

QStringList showSequenceFiles(const QString& showName) {
    QStringList files;
    // The name becomes part of a path below, so it is tested first. A refused name or a missing
    // show folder gives an empty list, not an error.
    if (!platform::isSafeName(showName)) return files;
    const QString sequences =
        platform::findCaseInsensitive(platform::inProgramFolder(QStringLiteral("Sequences")));
    const QString show = platform::findCaseInsensitive(sequences + QLatin1Char('/') + showName);
    if (!QFileInfo(show).isDir()) return files;
    const QDir showDir(show);
    auto addFolder = [&files](const QDir& dir) {
        // Hidden files are included and the suffix matches in either case; sorting by name keeps
        // the report in a steady order.
        for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
            if (f.suffix().compare(QLatin1String("ZSQ"), Qt::CaseInsensitive) == 0) files << f.filePath();
    };
    for (const QString& page : showDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        addFolder(QDir(showDir.filePath(page)));
    // The members of multi buttons captured from the playbacks lie in the
    // show folder itself; they play the same channels.
    addFolder(showDir);
    return files;
}

// Returns the changed files as paths relative to the show folder; the list is empty if the range
// was rejected.
QStringList moveSequenceData(long oldStart, long newStart, long oldEnd, long newEnd, long universe) {
    (void)oldEnd;
    QStringList changed;
    try {
        // A range that cannot be moved touches no file and saves nothing.
        checkRange(oldStart, newStart, newEnd);
        const QString show = platform::findCaseInsensitive(
            platform::inProgramFolder(QStringLiteral("Sequences/")) + ZLC1::showName);
        QStringList failed;
        for (const QString& path : showSequenceFiles(ZLC1::showName)) {
            const QString shown = QDir(show).relativeFilePath(path);
            // A try block for each file, so one that is unreadable or malformed lands in the
            // failed list and does not end the loop.
            try {
                const QByteArray before = platform::readWholeFile(path);
                const QByteArray moved = moveLevels(before, oldStart, newStart, newEnd, universe);
                // A file without levels in either range, or without that universe, comes back
                // identical and is neither written nor counted.
                if (moved == before) continue;
                platform::writeFileAtomically(path, moved);
                changed << shown;
            } catch (const std::exception& e) {
                failed << shown + QStringLiteral(": ") + errorText(e);
            }
        }
        // Stays silent when no file was changed and none failed.
        if (!changed.isEmpty() || !failed.isEmpty()) {
            const long span = newEnd - newStart + 1;
            QString text =
                QStringLiteral(
                    "Levels of channels %1 to %2 of universe %3 moved to channels %4 to %5 in %6 sequence(s)")
                    .arg(oldStart)
                    .arg(oldStart + span - 1)
                    .arg(universe)
                    .arg(newStart)
                    .arg(newEnd)
                    .arg(changed.size());
            if (!changed.isEmpty()) text += QStringLiteral(":\n") + changed.join(QLatin1Char('\n'));
            if (!failed.isEmpty())
                text += QStringLiteral("\n\nThese sequences were left unchanged and still hold the fixture's "
                                       "levels at its old channels:\n") +
                        failed.join(QLatin1Char('\n'));
            platform::msgBox(text);
        }
        // Playing sequences take their levels from the files again.
        services::buttonScreen().refreshCurrentlyPlaying();
        showio::saveConfiguration(false, false, false);
    } catch (const platform::Error& e) {
        platform::msgBox(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(" (") +
                         errorText(e) +
                         QStringLiteral(") in procedure moveSequenceData of Form frmSequenceShortcuts"));
    }
    return changed;
}

} // namespace sequencemove
