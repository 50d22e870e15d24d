/*
 * Reads a step command's text, runs it against the installed targets and works out which file a
 * name in it stands for. readAndExecuteEventString parses the line; execute then picks the target
 * playback, resolves the file and calls the matching operation, and whatever is thrown on the way
 * ends as a log line. The command form uses the same file helpers, so a name chosen there is
 * resolved by the rules that apply at run time. callEvent is a separate entry for DMX input and
 * reports nothing. The target pointer is shared by all engines, while each engine has its own set
 * of logged keys.
 */
#include "playback/engine/clsEventEngine.h"

#include "core/AppLog.h"
#include "core/ZLC1.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"
#include "playback/engine/PlaybackOps.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace playback {

namespace {

// Returned by reference, so that setEventTargets can assign the one pointer that eventTargets
// reads. It is null until something is installed.
EventTargets*& installedTargets() {
    static EventTargets* t = nullptr;
    return t;
}

QString errorLine(int number) {
    return QStringLiteral("Error ") + QString::number(number) + QStringLiteral(" (") +
           platform::describeError(number) +
           QStringLiteral(") in procedure readAndExecuteEventString of Class Module clsEventEngine");
}

// A target number as the command's 16- or 32-bit field carries it.
int32_t targetAs(double v, double limit) {
    // Written as a negated comparison so that NaN is refused too. With the limit 32767, a target
    // of 32768 raises an overflow, which readAndExecuteEventString logs, instead of wrapping to a
    // negative playback number.
    if (!(std::fabs(v) <= limit)) platform::raise(platform::ErrOverflow);
    return static_cast<int32_t>(v);
}

// Works on tenths: 50.196 becomes 501.96, rounds to 502 and comes back as 50.2.
double roundOneDecimal(double v) {
    return platform::roundHalfEven(v * 10) / 10;
}

} // namespace

// Falls back to an object whose operations do nothing, so callers need no null check.
EventTargets& eventTargets() {
    static EventTargets none;
    EventTargets* t = installedTargets();
    return t ? *t : none;
}

// Only the pointer is kept, and ownership stays with the caller: the targets must outlive their
// use, or be replaced by nullptr first.
void setEventTargets(EventTargets* targets) {
    installedTargets() = targets;
}

// ---------------------------------------------------------------------------
// The text

StepCommandText StepCommandText::parse(const QString& text) {
    // Empty parts are kept, so a field keeps its number when the one before it is blank:
    // "3,Intro,,50" has an empty target and the extra "50".
    const QStringList f = text.split(QLatin1Char(','));
    auto field = [&](int n) { return n <= f.size() ? f[n - 1] : QString(); };
    StepCommandText c;
    c.codeField = field(1).trimmed();
    c.name = field(2);
    c.targetField = field(3);
    c.extra = field(4);
    if (c.extra.isEmpty()) c.extra = QStringLiteral("0");
    // The code stays unset for text that is not a number, which lets the executor tell a broken
    // command from code 0, a stop.
    if (platform::isNumeric(c.codeField)) c.code = platform::val(c.codeField);
    c.targetValue = platform::val(c.targetField);
    return c;
}

// A half goes to the even number: "2.5" means playback 2 and "3.5" playback 4. An empty, zero or
// negative field means the running playback.
double StepCommandText::targetFor(int runningPlayback) const {
    return targetValue > 0 ? platform::roundHalfEven(targetValue) : double(runningPlayback);
}

// ---------------------------------------------------------------------------
// File names

std::optional<QString> clsEventEngine::resolveBareName(const QString& name, const QString& folder,
                                                       const QString& extension) {
    // The colon is tested on its own, so a name with a drive such as "C:Intro" is refused before a
    // path is built from it.
    if (!platform::isSafeName(name) || name.contains(QLatin1Char(':'))) return std::nullopt;
    QString file = name;
    // "Intro" becomes "Intro.ZSQ", while "intro.zsq" stays as written.
    if (!extension.isEmpty() && !file.endsWith(extension, Qt::CaseInsensitive)) file += extension;
    try {
        return platform::resolveInside(folder, file);
    } catch (const platform::Error&) {
        return std::nullopt;
    }
}

QString clsEventEngine::sequenceFolderFor(const QString& fromSequence) {
    const QString root = QDir::cleanPath(platform::inProgramFolder(QStringLiteral("Sequences")));
    if (!fromSequence.isEmpty()) {
        QString own = fromSequence;
        own.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Cleaned before the comparison below, so that ".." parts cannot make a path outside the
        // folder look as if it began with the root.
        own = QDir::cleanPath(own);
        const int cut = own.lastIndexOf(QLatin1Char('/'));
        if (cut > 0) {
            own.truncate(cut);
            // The slash is part of the test: without it a neighbouring folder such as
            // "SequencesOld" would pass as lying inside "Sequences".
            if (own == root || own.startsWith(root + QLatin1Char('/'))) return own;
        }
    }
    return PlaybackOps::showFolder();
}

// A name without separators is searched in folders; one with separators is taken as a path. In
// both cases a file that could exist but does not is still returned, so that execute can name it
// in the log.
std::optional<QString> clsEventEngine::sequenceFileFor(const QString& name, const QString& fromSequence) {
    const QString extension = QStringLiteral(".ZSQ");
    auto withExtension = [&](QString f) {
        if (!f.endsWith(extension, Qt::CaseInsensitive)) f += extension;
        return f;
    };
    // Looks the path up without regard to case and answers with the spelling on disk, or nothing
    // when no regular file is there.
    auto found = [](const QString& f) {
        const QString real = platform::findCaseInsensitive(f);
        return QFileInfo(real).isFile() ? std::optional<QString>(real) : std::nullopt;
    };
    if (!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))) {
        const auto beside = resolveBareName(name, sequenceFolderFor(fromSequence), extension);
        if (!beside) return std::nullopt;
        if (const auto f = found(*beside)) return f;
        try {
            if (const auto inShow = resolveBareName(name, PlaybackOps::showFolder(), extension))
                if (const auto f = found(*inShow)) return f;
        } catch (const platform::Error&) {
            // A show name that cannot be a folder has no sequences of its own.
        }
        // Found in neither folder: the place beside the running sequence is the one reported.
        return beside;
    }
    for (const QChar c : name)
        if (c.unicode() < 0x20) return std::nullopt;
    const bool drive = name.size() >= 2 && name[1] == QLatin1Char(':');
    // A drive must be followed by a separator. "D:Shows\a.ZSQ" would depend on the drive's current
    // folder and is refused; "D:\Shows\a.ZSQ" passes.
    if (drive && (name.size() < 3 || (name[2] != QLatin1Char('\\') && name[2] != QLatin1Char('/'))))
        return std::nullopt;
    const QString root = QDir::cleanPath(platform::inProgramFolder(QStringLiteral("Sequences")));
    const QString path = withExtension(platform::fromStoredPath(name));
    try {
        // A relative path counts from the "Sequences" folder and may not leave it.
        if (!QDir::isAbsolutePath(path)) return platform::resolveInside(root, path);
        if (const auto f = found(QDir::cleanPath(path))) return f;
        // A show made on another machine names its own program folder.
        const QStringList parts = QDir::cleanPath(path).split(QLatin1Char('/'));
        // Searches from the end, so the innermost "Sequences" folder counts, and starts one before
        // the last part, which is the file itself. "D:/Old/Sequences/Club/Intro.ZSQ" is looked for
        // as "Club/Intro.ZSQ" below our own root. Only that one match is tried.
        for (qsizetype i = parts.size() - 2; i >= 0; --i) {
            if (parts[i].compare(QLatin1String("Sequences"), Qt::CaseInsensitive) != 0) continue;
            const QString mapped = platform::resolveInside(root, parts.mid(i + 1).join(QLatin1Char('/')));
            if (const auto f = found(mapped)) return f;
            break;
        }
    } catch (const platform::Error&) {
        return std::nullopt;
    }
    return QDir::cleanPath(path);
}

QString clsEventEngine::sequenceChooserFolder(const QString& page) {
    QString folder;
    try {
        folder = PlaybackOps::showFolder();
    } catch (const platform::Error&) {
        // Without a usable show folder the chooser still opens, at the root of all sequences.
        return platform::inProgramFolder(QStringLiteral("Sequences"));
    }
    // A page that cannot be a folder name, or has no folder yet, leaves the chooser in the show's
    // folder.
    if (!page.isEmpty() && platform::isSafeName(page)) {
        const QString own = platform::findCaseInsensitive(folder + QLatin1Char('/') + page);
        if (QFileInfo(own).isDir()) return own;
    }
    return folder;
}

QString clsEventEngine::scheduleFolder() {
    return platform::inProgramFolder(QStringLiteral("Schedules"));
}

QString clsEventEngine::mediaFolder() {
    return platform::inProgramFolder(QStringLiteral("Media"));
}

QString clsEventEngine::commandFileFolder(int code, const QString& fromSequence) {
    if (code == 3) return sequenceFolderFor(fromSequence);
    if (code == 5) return scheduleFolder();
    if (code == 6 || code == 8) return mediaFolder();
    // Empty means that the code names no file; storableName then refuses.
    return QString();
}

// Drops the folder from the chosen path, resolves the bare name as a running step would and
// accepts it only if that leads to the same file. Choosing "Media/Old/a.mp3" gives "a.mp3", which
// resolves to "Media/a.mp3": another file or none, so nullopt.
std::optional<QString> clsEventEngine::storableName(int code, const QString& chosen,
                                                    const QString& fromSequence) {
    const QString folder = commandFileFolder(code, fromSequence);
    if (folder.isEmpty() || chosen.isEmpty()) return std::nullopt;
    const QString name = QFileInfo(chosen).fileName();
    const QString extension = code == 3   ? QStringLiteral(".ZSQ")
                              : code == 5 ? QStringLiteral(".ZSC")
                                          : QString();
    const auto resolved = resolveBareName(name, folder, extension);
    if (!resolved) return std::nullopt;
    // Canonical paths settle links and spelling before the comparison. They are empty for a file
    // that does not exist, hence the test for empty.
    const QString back = QFileInfo(platform::findCaseInsensitive(*resolved)).canonicalFilePath();
    if (back.isEmpty() || back != QFileInfo(chosen).canonicalFilePath()) return std::nullopt;
    return name;
}

// ---------------------------------------------------------------------------
// Step commands

void clsEventEngine::logOnce(const QString& key, const QString& line) {
    // Keys stay for the life of the engine unless forget() removes them, as execute does once a
    // missing sequence file is back.
    if (logged_.contains(key)) return;
    logged_.insert(key);
    writeAppLog(line);
}

void clsEventEngine::readAndExecuteEventString(const QString& theString, int theplayback,
                                               const QString& fromSequence, int step) {
    // A step that fails once fails the same way every time it is reached.
    const QString key = QString::number(theplayback) + QLatin1Char('|') + fromSequence + QLatin1Char('|') +
                        QString::number(step) + QLatin1Char('|') + theString;
    // Nothing thrown by a command leaves this method, so a bad step cannot stop the playback that
    // runs it.
    try {
        const StepCommandText cmd = StepCommandText::parse(theString);
        if (!cmd.code) {
            logOnce(key, errorLine(platform::ErrTypeMismatch));
            return;
        }
        execute(cmd, theplayback, fromSequence);
    } catch (const platform::Error& e) {
        logOnce(key, errorLine(e.number()));
    } catch (const std::exception&) {
        logOnce(key, errorLine(platform::ErrInvalidCall));
    }
}

// The code is compared as a double, so a fraction below 8 such as 2.5, or a negative code, matches
// no branch and does nothing. Everything above 8 is an audio matrix.
void clsEventEngine::execute(const StepCommandText& cmd, int theplayback, const QString& fromSequence) {
    EventTargets& t = eventTargets();
    const double code = *cmd.code;
    const double target = cmd.targetFor(theplayback);
    // The key holds the name but not the step, so the same bad name in several steps of one
    // sequence is logged once.
    auto refused = [&](const QString& what) {
        logOnce(QStringLiteral("refused|") + QString::number(theplayback) + QLatin1Char('|') + fromSequence +
                    QLatin1Char('|') + cmd.name,
                QStringLiteral("Step command of playback ") + QString::number(theplayback) +
                    QStringLiteral(" refused: ") + what);
    };
    if (code == 0) {
        // Codes 0 and 1 pass a 16-bit playback number, so their limit is lower than that of the
        // other codes.
        t.stopLoadedSequence(static_cast<int16_t>(targetAs(target, 32767)));
        t.refreshPageOnly();
    } else if (code == 1) {
        t.playLoadedSequence(static_cast<int16_t>(targetAs(target, 32767)), true, true, false);
        t.refreshPageOnly();
    } else if (code == 2) {
        t.setTimerStatus(targetAs(target, 2147483647.0));
    } else if (code == 3) {
        // Checked before the file is looked up: a number out of range ends the command before any
        // playback is added.
        const int32_t n = targetAs(target, 2147483647.0);
        const auto file = sequenceFileFor(cmd.name, fromSequence);
        if (!file) {
            refused(QStringLiteral("\"") + cmd.name + QStringLiteral("\" is not the name of a sequence"));
            return;
        }
        // Reached at every pass of the step: one line while the file stays
        // missing, and a new one when it goes missing again.
        const QString missing = QStringLiteral("missing|") + QString::number(theplayback) + QLatin1Char('|') +
                                fromSequence + QLatin1Char('|') + cmd.name;
        if (!QFileInfo(*file).isFile()) {
            logOnce(missing, QStringLiteral("Step command of playback ") + QString::number(theplayback) +
                                 QStringLiteral(": the sequence file ") + QDir::toNativeSeparators(*file) +
                                 QStringLiteral(" has been renamed, deleted, or moved."));
            return;
        }
        forget(missing);
        // Comes before the load, which needs a playback with that number.
        t.addPlayback(n);
        // Started by a command, the sequence comes up at dimmer 0: a show
        // raises it from a submaster or a fader.
        t.loadSequenceInDoc(n, *file, 0);
        t.refreshPageOnly();
    } else if (code == 4) {
        // No command.
    } else if (code == 5) {
        if (cmd.name.isEmpty()) {
            // No file named: the scheduler asks for one.
            t.startSchedule(QString());
            t.refreshPageOnly();
            return;
        }
        // A timeline button's schedule lies beside the page's sequences; a
        // name found there is that one, any other is the Schedules folder's.
        auto file = resolveBareName(cmd.name, sequenceFolderFor(fromSequence), QStringLiteral(".ZSC"));
        if (file) *file = platform::findCaseInsensitive(*file);
        if (!file || !QFileInfo(*file).isFile())
            file = resolveBareName(cmd.name, scheduleFolder(), QStringLiteral(".ZSC"));
        if (!file) {
            refused(QStringLiteral("\"") + cmd.name + QStringLiteral("\" is not the name of a schedule"));
            return;
        }
        t.startSchedule(*file);
        t.refreshPageOnly();
    } else if (code == 6 || code == 7) {
        t.refreshPageOnly();
    } else if (code == 8) {
        // The player is loaded even when the command names no file; only setting the file is
        // skipped then.
        t.loadMediaPlayer();
        if (fromSequence.isEmpty() || cmd.name.isEmpty()) return;
        const auto file = resolveBareName(cmd.name, mediaFolder(), QString());
        if (!file) {
            refused(QStringLiteral("\"") + cmd.name + QStringLiteral("\" is not the name of a media file"));
            return;
        }
        t.setMediaFile(*file, fromSequence, t.dimmerValueOf(theplayback), cmd.extra);
    } else if (code > 8) {
        // The fields have another meaning here: "9,Bars,1,2" starts the matrix "Bars" with front
        // 1, back 2 and the code 9 itself as the mode.
        const int32_t front = targetAs(target, 2147483647.0);
        const int32_t back = platform::toInt32(platform::roundHalfEven(platform::val(cmd.extra)));
        const int32_t mode = targetAs(platform::roundHalfEven(code), 2147483647.0);
        t.startAudioMatrix(cmd.name, front, back, mode, theplayback);
    }
}

// ---------------------------------------------------------------------------
// DMX-input actions

void clsEventEngine::callEvent(const QString& eventName, const QString& chaserToExecuteOn,
                               const QString& theFilename) {
    // What the last two arguments hold depends on the action. The shortcut actions read a sequence
    // file from theFilename; the submaster actions read the fader number from chaserToExecuteOn
    // and the input level from theFilename.
    EventTargets& t = eventTargets();
    const QString name = eventName.trimmed();
    try {
        if (name == QLatin1String("Sequence Shortcut")) {
            const int button = t.masterShortcutFor(theFilename.trimmed());
            if (button <= 0) return;
            ZLC1::currentPlayback = 1;
            t.pressMasterShortcut(button);
        } else if (name == QLatin1String("Stop Sequence Shortcut")) {
            QString relative = theFilename;
            relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
            const QString path =
                platform::inProgramFolder(QStringLiteral("Sequences")) + QLatin1Char('/') + relative;
            if (const int n = t.runningPlaybackWithFile(path); n != 0) t.stopLoadedSequence(int16_t(n));
        } else if (name == QLatin1String("Submaster") || name == QLatin1String("Sub & Go")) {
            const double fader = platform::val(chaserToExecuteOn);
            // Text without a number reads as 0, so it is dropped here along with faders the panel
            // does not have.
            if (fader < 1 || fader > t.highestSubmasterFader()) return;
            const int f = static_cast<int>(fader);
            const double level = platform::val(theFilename);
            double percent = 0;
            if (name == QLatin1String("Submaster")) {
                // Maps 0..255 to percent: 128 gives 50.2 and 255 gives 100.
                percent = roundOneDecimal(level / 2.55);
            } else {
                // Only the very top of the input starts the playback with the fader's number;
                // lower levels just move the fader.
                if (level == 255) {
                    t.playLoadedSequence(static_cast<int16_t>(f), false, false, false);
                    t.setChaseMode(f, 0);
                }
                // Reaches 100 already at 254. A level of 255 gives 100.4, which the clamp below
                // brings back to 100.
                percent = roundOneDecimal(level / 2.54);
            }
            // The fader runs from 0 to 100 %.
            t.setSubmasterFader(f, std::clamp(percent, 0.0, 100.0));
        }
    } catch (const std::exception&) {
        // The input window's next pass tries again; nothing to report.
    }
}

// Created on first use and kept until the program ends.
clsEventEngine& dmxInputEventEngine() {
    static clsEventEngine engine;
    return engine;
}

} // namespace playback
