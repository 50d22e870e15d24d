/*
 * Runs a schedule from two timers: one scans the rows for a trigger that has come due and executes
 * it, the other refreshes the clock labels. Rows, fired flags and start times lie in three
 * parallel tables, addressed by row numbers that count from 1. start() works out the times and
 * sets the zero they are measured from, executeRow() acts through ScheduleActions and marks rows
 * as fired, and stop() clears the marks. rowSel_ holds the row executed last and is also where the
 * next scan begins.
 */
#include "showcontrol/scheduler/ScheduleRunner.h"

#include "core/Host.h"
#include "core/ZLC1.h"
#include "core/services/ButtonScreen.h"
#include "platform/Error.h"

#include <QFileInfo>
#include <QStringList>
#include <QTime>
#include <limits>

namespace showcontrol {

namespace {
const QString kRelativeTime = QStringLiteral("Relative Time");
const QString kMediaTime = QStringLiteral("Media Time");
constexpr qint64 kDayMs = 86'400'000;
// A Start that does not read as a time never comes due.
constexpr double kNever = std::numeric_limits<double>::infinity();

// Pads but never cuts: 7 gives "07" and 123 gives "123".
QString two(qint64 v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// The first eight characters (hh:mm:ss) as a time of day.
QTime timeOfDay(const QString& text) {
    // A text that does not fit gives an invalid QTime, which scan() tests for before it compares.
    return QTime::fromString(text.left(8).trimmed(), QStringLiteral("hh:mm:ss"));
}

// 1 = Sunday .. 7 = Saturday.
int weekdayNumber(const QDate& d) {
    // Qt counts Monday as 1 and Sunday as 7, so Sunday becomes 7 % 7 + 1 = 1 and Saturday 6 + 1 =
    // 7.
    return d.dayOfWeek() % 7 + 1;
}
} // namespace

// Both timers tick from construction on. scan() and showClock() return early until a run, time
// code or, for scan(), recording is switched on, so those flags and not the timers decide whether
// anything happens.
ScheduleRunner::ScheduleRunner(ScheduleActions& actions) : actions_(actions) {
    engine_.setInterval(33);
    engine_.onTick = [this] { scan(); };
    engine_.setEnabled(true);
    display_.setInterval(71);
    display_.onTick = [this] { showClock(); };
    display_.setEnabled(true);
}

ScheduleRunner::~ScheduleRunner() = default;

// The pointer leads into rows_ and goes stale as soon as rows are inserted, removed or loaded.
const ScheduleRow* ScheduleRunner::row(int r) const {
    if (r < 1 || r > int(rows_.size())) return nullptr;
    return &rows_[size_t(r - 1)];
}

// The flag table may be shorter than rows_ until the next syncTables(); a row without a flag
// counts as not fired.
bool ScheduleRunner::rowFired(int r) const {
    return r >= 1 && r <= int(fired_.size()) && fired_[size_t(r - 1)];
}

void ScheduleRunner::setRowFired(int r, bool fired) {
    // Recorded rows are appended without a flag, so the tables are brought level before the range
    // check.
    syncTables();
    if (r >= 1 && r <= int(fired_.size())) fired_[size_t(r - 1)] = char(fired);
}

void ScheduleRunner::clearFired() {
    syncTables();
    std::fill(fired_.begin(), fired_.end(), char(false));
}

// Growth happens at the end only. Code that inserts or removes in the middle has to do so in all
// three tables itself, or flags and times would slide to other rows.
void ScheduleRunner::syncTables() {
    fired_.resize(rows_.size(), char(false));
    startMs_.resize(rows_.size(), 0.0);
}

void ScheduleRunner::changed() {
    if (onChanged) onChanged();
}

qint64 ScheduleRunner::elapsedMs() const {
    // Without a run or a recording there is no zero to measure from, hence 0.
    return relativeGo_ || recordMode_ ? platform::nowMs() - startTick_ : 0;
}

QString ScheduleRunner::dayNameFromNumber(int day) {
    static const char* names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};
    return day >= 1 && day <= 7 ? QString::fromLatin1(names[day - 1]) : QString();
}

// The comparison is exact, including case. Unknown and empty names give 0, which equals no weekday
// number.
int ScheduleRunner::dayNumberFromName(const QString& name) {
    for (int d = 1; d <= 7; ++d)
        if (name == dayNameFromNumber(d)) return d;
    return 0;
}

// 3723450 ms gives 1 h, 2 min, 3 s and 45 hundredths, so "01:02:03.45". The last digit is cut, not
// rounded.
QString ScheduleRunner::clockText(qint64 e) {
    const qint64 h = e / 3'600'000;
    const qint64 m = (e - h * 3'600'000) / 60'000;
    const qint64 s = (e - m * 60'000 - h * 3'600'000) / 1000;
    const qint64 c = (e % 1000) / 10;
    return two(h) + QLatin1Char(':') + two(m) + QLatin1Char(':') + two(s) + QLatin1Char('.') + two(c);
}

// ---- editing ----

void ScheduleRunner::insertRowAt(int r) {
    // The upper limit of size + 1 means appending. onChanged is left to the callers, so that
    // dropping several files reports only once.
    r = std::clamp(r, 1, int(rows_.size()) + 1);
    // All three tables must have equal length here, otherwise the insert positions below could lie
    // past the end of the shorter ones.
    syncTables();
    rows_.insert(rows_.begin() + (r - 1), ScheduleRow{});
    // A row's fired flag and start time travel with it.
    fired_.insert(fired_.begin() + (r - 1), char(false));
    startMs_.insert(startMs_.begin() + (r - 1), 0.0);
    changed_ = true;
}

void ScheduleRunner::addRow() {
    insertRowAt(int(rows_.size()) + 1);
    changed();
}

void ScheduleRunner::insertRowBelow(int row) {
    // Row 0 or a negative row, as with no selection, inserts at the top.
    insertRowAt(std::max(row, 0) + 1);
    changed();
}

bool ScheduleRunner::removeRow(int row) {
    changed_ = true;
    if (row < 2 || row > int(rows_.size())) {
        host::msgBox(QStringLiteral(" First Row cannot be removed"));
        changed();
        return false;
    }
    syncTables();
    rows_.erase(rows_.begin() + (row - 1));
    fired_.erase(fired_.begin() + (row - 1));
    startMs_.erase(startMs_.begin() + (row - 1));
    // Keeps the next scan from beginning below the last remaining row.
    if (rowSel_ > int(rows_.size())) rowSel_ = int(rows_.size());
    changed();
    return true;
}

int ScheduleRunner::dropFiles(const QStringList& files) {
    int made = 0;
    for (int i = 1; i <= files.size(); ++i) {
        const QString& f = files[i - 1];
        if (!f.toUpper().endsWith(QLatin1String(".MP3"))) continue;
        insertRowAt(i);
        // The reference is taken after insertRowAt(), which can move the rows in memory.
        ScheduleRow& r = rows_[size_t(i - 1)];
        r.eventType = QStringLiteral("Start Media File");
        r.eventToExecute = f;
        // The first file opens the list at time zero of the run; the later ones each wait for a
        // media item to end.
        r.trigger = i == 1 ? kRelativeTime : QStringLiteral("Media Playlist");
        // A playlist row waits for the item before it to end, not for a time;
        // it still needs a Start, since a row without one never fires.
        r.start = QStringLiteral("00:00:00.00");
        ++made;
    }
    changed();
    return made;
}

void ScheduleRunner::setCell(int row, int column, const QString& text) {
    if (row < 1 || row > int(rows_.size())) return;
    ScheduleRow& r = rows_[size_t(row - 1)];
    // The order is that of editing::Column, so index 4 is the Start cell.
    QString* cells[] = {&r.eventType, &r.eventToExecute, &r.trigger, &r.day,
                        &r.start,     &r.length,         &r.playback};
    if (column < 0 || column > 6) return;
    *cells[column] = text;
    // A row given a new Start may fire again. Its time in milliseconds is worked out by start(),
    // not here.
    if (column == 4) setRowFired(row, false);
    changed_ = true;
    changed();
}

// ---- the file ----

bool ScheduleRunner::loadSchedule(const QString& path) {
    const bool wasOn = engine_.enabled();
    // No scan may run while the rows are being replaced. Success switches the engine on even if
    // the schedule stood paused.
    engine_.setEnabled(false);
    ZLC1::currentFilePath = path;
    ZLC1::sequenceChanged = false;
    auto loaded = loadScheduleFile(path);
    if (!loaded) {
        // A failed load leaves the schedule as it ran (or stood paused).
        engine_.setEnabled(wasOn);
        return false;
    }
    // Only the rows change here. The "Load Schedule" event goes on to call stop() and start(),
    // which renew the flags and the start times.
    rows_ = std::move(*loaded);
    currentFile_ = path;
    // Lets the next scan begin at the first row of the new schedule.
    rowSel_ = 0;
    mediaLabel_ = QStringLiteral("00:00");
    mediaFractionLabel_ = QStringLiteral(".00");
    engine_.setEnabled(true);
    changed();
    return true;
}

bool ScheduleRunner::saveSchedule(const QString& path) {
    changed_ = false;
    // Has to be asked before the write, after which the file would exist in either case. Only a
    // new file gets a button position and a page refresh.
    const bool existed = QFileInfo::exists(path);
    ZLC1::currentFilePath = path;
    ZLC1::sequenceChanged = false;
    try {
        saveScheduleFile(path, rows_);
    } catch (const platform::Error& e) {
        host::msgBox(QStringLiteral("Error saving file ") + e.description());
        return false;
    }
    if (!existed) {
        services::buttonScreen().saveNewButtonPosition(QFileInfo(path).completeBaseName());
        services::buttonScreen().refreshPageOnly();
    }
    return true;
}

// ---- run control ----

void ScheduleRunner::start() {
    recordMode_ = false;
    // The "Loop" trigger measures its day from this moment.
    startDateTime_ = platform::currentDateTime();
    scheduleRunning_ = true;
    status_ = QStringLiteral("No Events Active");
    relativeGo_ = true;
    syncTables();
    const int last = int(rows_.size());
    for (int r = 1; r <= last; ++r) {
        const QString s = rows_[size_t(r - 1)].start.trimmed();
        if (s.size() <= 5) continue; // keeps the time it held before
        // An unreadable Start becomes infinity, which no elapsed time reaches, so such a row stays
        // silent without holding up the others.
        startMs_[size_t(r - 1)] = scheduleTimeMs(s).value_or(kNever);
    }
    // Taken after the times are parsed, so that this work does not count as elapsed time.
    startTick_ = platform::nowMs();
    changed();
}

void ScheduleRunner::stop() {
    recordMode_ = false;
    if (timeCodeOn_) useTimeCode(false);
    recordTriggerType_ = kRelativeTime;
    relativeGo_ = false;
    clockLabel_ = QStringLiteral("00:00:00.00");
    mediaLabel_ = QStringLiteral("00:00");
    mediaFractionLabel_ = QStringLiteral(".00");
    status_ = QStringLiteral("All Events Stopped");
    actions_.stopMedia(1);
    actions_.stopMedia(2);
    clearFired();
    // stopCurrentChase() acts on the current playback, so each of the eight is made current in
    // turn and the user's choice is put back afterwards.
    const int saved = actions_.currentPlayback();
    for (int n = 8; n >= 1; --n) {
        actions_.setCurrentPlayback(n);
        actions_.stopCurrentChase();
    }
    actions_.setCurrentPlayback(saved);
    startTick_ = 0;
    scheduleRunning_ = false;
    changed();
}

void ScheduleRunner::pause() {
    const int count = actions_.playbackCount();
    // Index 0 stays unused so that playback n can be found at index n.
    if (int(pausedPlaybacks_.size()) < count + 1) pausedPlaybacks_.resize(size_t(count + 1), false);
    // The engine's own state tells the two directions apart: a running engine is paused, a stopped
    // one resumed.
    if (engine_.enabled()) {
        engine_.setEnabled(false);
        for (int n = 1; n <= count; ++n) {
            // Only playbacks that run are toggled and remembered. Resuming then toggles exactly
            // those back, and one that already stood still stays still.
            if (!actions_.playbackRunning(n)) continue;
            actions_.togglePlaybackTimer(n);
            pausedPlaybacks_[size_t(n)] = true;
        }
        if (actions_.mediaPlaying(1)) {
            actions_.pauseMedia(1);
            player1Paused_ = true;
        }
        if (actions_.mediaPlaying(2)) {
            actions_.pauseMedia(2);
            player2Paused_ = true;
        }
    } else {
        engine_.setEnabled(true);
        for (size_t n = 1; n < pausedPlaybacks_.size(); ++n) {
            if (!pausedPlaybacks_[n]) continue;
            actions_.togglePlaybackTimer(int(n));
            pausedPlaybacks_[n] = false;
        }
        // A player is resumed only if the pause stopped it; one that was idle before is not
        // started.
        if (player1Paused_) actions_.resumeMedia(1);
        if (player2Paused_) actions_.resumeMedia(2);
        player1Paused_ = player2Paused_ = false;
    }
    changed();
}

void ScheduleRunner::step(int direction) {
    int t = rowSel_ + direction;
    // Inside the grid the target and the row after it lose their marks, so they can fire again
    // when stepping back. Past the end, stepping wraps to row 1.
    if (t < gridRows()) {
        if (t > 0) {
            setRowFired(t, false);
            setRowFired(t + 1, false);
        }
    } else {
        t = 1;
    }
    const ScheduleRow* target = row(t);
    // Stepping back above the first row finds no row and changes nothing.
    if (!target) return;
    // A restart row is not executed when stepped on; it sends the step to the first row instead.
    if (target->eventType == QLatin1String("Restart Relative Time")) {
        t = 1;
        target = row(t);
    }
    const QString trigger = target->trigger;
    if (trigger == kRelativeTime) {
        syncTables();
        // During a run the zero is moved so that the row is due now: with a start time of 5000 and
        // a clock at 100000, startTick_ becomes 95000. The following scans then fire the row.
        // Without a run it is executed directly.
        if (relativeGo_)
            startTick_ = platform::nowMs() - qint64(startMs_[size_t(t - 1)]);
        else
            executeRow(t);
    } else if (trigger == QLatin1String("Manual") || trigger == QLatin1String("Media Playlist") ||
               trigger == QLatin1String("System Day/Time")) {
        executeRow(t);
    } else if (trigger == kMediaTime) {
        const auto ms = scheduleTimeMs(target->start);
        // The seek brings the active player to the row's time, converted from milliseconds to
        // seconds; the row itself is not executed here.
        if (ms && (activeMediaPlayer_ == 1 || activeMediaPlayer_ == 2))
            actions_.seekMedia(activeMediaPlayer_, *ms / 1000.0);
    }
    changed();
}

void ScheduleRunner::toggleRecord() {
    if (recordMode_) {
        recordMode_ = false;
    } else {
        recordMode_ = true;
        // Row 1 runs before the zero is taken, so recorded times count from the moment it has been
        // started.
        executeRow(1);
        startTick_ = platform::nowMs();
    }
    changed();
}

void ScheduleRunner::useTimeCode(bool on, std::function<QString()> source) {
    // Marks set under one time source say nothing about another, so every row may fire again after
    // the switch.
    clearFired();
    timeCodeOn_ = on;
    // Switching off drops the source together with what it captured. Without a source, "MIDI Time"
    // rows are compared with the runner's own clock text.
    timeCode_ = on ? std::move(source) : std::function<QString()>();
    changed();
}

// ---- recording ----

void ScheduleRunner::recordEvent(const QString& filename, const QString& state) {
    if (!recordMode_) return;
    // Every action gets a row of its own, also in a grid without data rows.
    rows_.emplace_back();
    // finishRecordedRow() works on rows_.back() as well, so no other row may be appended before it
    // has run.
    ScheduleRow& r = rows_.back();
    static const QStringList withFile{QStringLiteral("Sequence Button"), QStringLiteral("Multi Button"),
                                      QStringLiteral("Stop Playback"), QStringLiteral("Pause Playback")};
    static const QStringList strobes{QStringLiteral("Strobe All"), QStringLiteral("Strobe All Off"),
                                     QStringLiteral("Strobe Chase Off"), QStringLiteral("Strobe Chase On")};
    if (withFile.contains(state)) {
        r.eventType = state;
        r.eventToExecute = filename;
        finishRecordedRow(filename, {});
    } else if (state == QLatin1String("Blackout Playback") || state == QLatin1String("Restore Blackout")) {
        r.eventType = state;
        r.eventToExecute = filename;
        finishRecordedRow({}, QStringLiteral("All Playbacks"));
    } else if (strobes.contains(state)) {
        r.eventType = state;
        finishRecordedRow({}, {});
    } else if (state == QLatin1String("Start Media File")) {
        r.eventType = state;
        r.eventToExecute = filename;
        r.trigger = kRelativeTime;
        r.start = clockLabel_;
        r.playback = QString::number(actions_.currentPlayback());
        // The media row itself is placed by the clock, since its file was not yet playing. Actions
        // recorded after it are placed by the media position, which finishRecordedRow() chooses
        // through this type.
        recordTriggerType_ = kMediaTime;
    }
    changed_ = true;
    changed();
}

void ScheduleRunner::finishRecordedRow(const QString& filename, const QString& playbackText) {
    ScheduleRow& r = rows_.back();
    r.trigger = recordTriggerType_;
    // The media labels carry no hours, so "01:30" and ".25" become "00:01:30.25" to fit the Start
    // format.
    r.start = recordTriggerType_ == kRelativeTime ? clockLabel_
                                                  : QStringLiteral("00:") + mediaLabel_ + mediaFractionLabel_;
    r.playback =
        !playbackText.isEmpty() ? playbackText : QString::number(actions_.playbackWithFile(filename));
}

// ---- the executor ----

void ScheduleRunner::failExecution(const QString& description) {
    host::msgBox(QStringLiteral("Execute Event:  Problem found in schedule") + description);
    // scan() looks at relativeGo_ before each further row, so clearing it also ends a pass that is
    // under way, unless time code is on.
    engine_.setEnabled(false);
    relativeGo_ = false;
    if (onUnload) onUnload();
}

void ScheduleRunner::executeRow(int r) {
    if (r < 1) r = 1;
    const ScheduleRow* cells = row(r);
    // A copy, because "Load Schedule" replaces rows_ and leaves cells pointing at rows that are
    // gone, while the type is still needed at the end.
    const QString type = cells ? cells->eventType.trimmed() : QString();
    if (cells) {
        // Each row names its own playbacks: "All Playbacks", a number, or
        // (empty) the console's current playback.
        const QString pb = cells->playback.trimmed();
        const bool all = pb == QLatin1String("All Playbacks");
        bool numbered = false;
        const int number = pb.toInt(&numbered);
        const int target = numbered ? number : actions_.currentPlayback();
        // Copied for the same reason: loadSchedule() receives this text while it replaces the row
        // it came from.
        const QString what = cells->eventToExecute.trimmed();
        const QString active = QStringLiteral("Event %1 Active").arg(r);
        const auto mark = [&] { setRowFired(r, true); };

        if (type == QLatin1String("Sequence Button") || type == QLatin1String("Multi Button")) {
            if (actions_.sequenceFileExists(what)) {
                if (type == QLatin1String("Sequence Button"))
                    actions_.pressSequenceButton(what);
                else
                    actions_.startMultiButton(what);
                status_ = active;
            }
            // Marked even when the file is missing, otherwise the row would be due again at each
            // scan.
            mark();
        } else if (type == QLatin1String("Start Media File")) {
            const bool p1 = actions_.mediaPlaying(1), p2 = actions_.mediaPlaying(2);
            // With both players busy the row stays unmarked, so later scans can try it again once
            // one is free. In the other cases it is marked, whether or not the file could be
            // played.
            if (!(p1 && p2)) {
                const int player = p1 ? 2 : 1;
                // Only a regular file is handed to a player, never a launcher.
                if (QFileInfo(what).isFile() && actions_.playMedia(player, what)) {
                    // Playlist rows wait for this player to end, and the media clock shows its
                    // position.
                    activeMediaPlayer_ = player;
                    recordTriggerType_ = kMediaTime;
                    if (!(p2 && !p1)) status_ = active;
                }
                mark();
            }
        } else if (type == QLatin1String("Load Schedule")) {
            loadSchedule(what);
            // stop() has to come between loading and starting: it clears the old playbacks and
            // marks before start() computes times for the new rows. If the load failed, the old
            // rows are still there and are started again.
            stop();
            relativeGo_ = false;
            clearFired();
            start();
            status_ = active;
        } else if (type == QLatin1String("Stop Playback")) {
            if (all)
                for (int n = 8; n >= 1; --n)
                    actions_.stopPlayback(n);
            else
                actions_.stopPlayback(target);
            mark();
            status_ = active;
        } else if (type == QLatin1String("Pause Playback")) {
            if (all)
                for (int n = 8; n >= 1; --n)
                    actions_.togglePlaybackTimer(n);
            else
                actions_.togglePlaybackTimer(target);
            mark();
            status_ = active;
        } else if (type == QLatin1String("Blackout Playback") || type == QLatin1String("Restore Blackout")) {
            const bool black = type == QLatin1String("Blackout Playback");
            // For all playbacks the last argument carries the choice and the number passed is 1.
            actions_.blackOutPlaybacks(all ? 1 : target, black, all);
            mark();
            status_ = active;
        } else if (type == QLatin1String("Stop All Playbacks")) {
            for (int n = 1; n <= 8; ++n) {
                actions_.setCurrentPlayback(n);
                actions_.stopCurrentChase();
            }
            mark();
            status_ = active;
        } else if (type == QLatin1String("Pause All Chasers")) {
            actions_.pauseAllChasers();
            mark();
            status_ = active;
        } else if (type == QLatin1String("Restart Relative Time")) {
            relativeGo_ = false;
            // The row is not marked afterwards, so it can come due again once the new zero has
            // been set.
            clearFired();
            start();
            status_ = active;
        } else if (type == QLatin1String("Set Volume Level")) {
            bool ok = false;
            what.toDouble(&ok);
            // A level that is not a number stops the schedule; the row stays unmarked and rowSel_
            // keeps its value.
            if (!ok) {
                failExecution(platform::describeError(13));
                return;
            }
            mark();
        }
    }
    // loadSchedule() has set rowSel_ to 0; writing r over it would make the new schedule begin at
    // row r.
    if (type != QLatin1String("Load Schedule") && type != QLatin1String("Restart Relative Time")) rowSel_ = r;
    changed();
}

// ---- the engine ----

void ScheduleRunner::scan() {
    if (!timeCodeOn_ && !relativeGo_) {
        // While recording without a run or time code only the clock and the media time move on; no
        // row fires.
        if (!recordMode_) return;
        const QString text = clockText(platform::nowMs() - startTick_);
        if (text != clockLabel_ && !timeCodeOn_) clockLabel_ = text;
        showMediaTime();
        changed();
        return;
    }
    syncTables();
    // Rows above the one executed last are not looked at again.
    const int first = rowSel_;
    const int last = gridRows() - 1;
    for (int r = std::max(first, 1); r <= last; ++r) {
        if (!relativeGo_ && !timeCodeOn_) return; // a failed execution stopped it
        if (r > int(rows_.size())) return;        // a row loaded another schedule
        // A row executed earlier in this pass may have changed the rows, so the tables are
        // levelled before they are indexed.
        syncTables();
        // These references hold only until executeRow(), which may replace rows_; no branch reads
        // them after that call.
        const ScheduleRow& cells = rows_[size_t(r - 1)];
        const QString& trigger = cells.trigger;
        if (trigger == QLatin1String("Loop")) {
            // More than 86400 seconds, one day, must have passed since start(). stop() clears the
            // marks and start() sets a new date, so the next round takes another day. The test
            // comes before the Start check because a loop row needs no Start.
            if (startDateTime_.isValid() && startDateTime_.secsTo(platform::currentDateTime()) > 86400) {
                stop();
                start();
            }
            continue;
        }
        const QString start = cells.start.trimmed();
        if (start.isEmpty()) continue;
        const bool unfired = !fired_[size_t(r - 1)];
        if (trigger == kRelativeTime) {
            // A row with a start time of 5000 fires at the first scan at least 5000 ms after the
            // zero. The pass ends there, so two rows due together fire in successive scans.
            if (unfired && double(platform::nowMs() - startTick_) >= startMs_[size_t(r - 1)]) {
                executeRow(r);
                return;
            }
        } else if (trigger == QLatin1String("System Day/Time") || trigger == QLatin1String("System Time")) {
            const QTime at = timeOfDay(start);
            if (!at.isValid()) continue; // an unreadable time holds up no other row
            const QDateTime now = platform::currentDateTime();
            // The test is "not before" and not "equal": a 14:00:00 row that is first looked at
            // around 15:00 fires at once.
            if (!unfired || at.secsTo(now.time()) < 0) continue;
            if (trigger == QLatin1String("System Time")) {
                // The pass goes on after a "System Time" row, whereas a "System Day/Time" row ends
                // it.
                executeRow(r);
                continue;
            }
            // An empty or misspelled day reads as 0 and so matches on no date.
            if (weekdayNumber(now.date()) == dayNumberFromName(cells.day)) {
                executeRow(r);
                return;
            }
        } else if (trigger == QLatin1String("Media Playlist")) {
            if ((activeMediaPlayer_ == 1 || activeMediaPlayer_ == 2) &&
                actions_.mediaEnded(activeMediaPlayer_))
                playlistItemEnded_ = true;
            if (unfired && playlistItemEnded_) {
                // Taken down before the row runs, so one noticed end is used by one row and the
                // next must see an end reported again.
                playlistItemEnded_ = false;
                executeRow(r);
            }
        } else if (trigger == kMediaTime) {
            if (mediaLabel_.isEmpty()) continue;
            const bool p1 = actions_.mediaPlaying(1), p2 = actions_.mediaPlaying(2);
            // Player 1 comes first when both play; with neither playing the position counts as 0.
            const double p = p1 ? actions_.mediaPosition(1) : p2 ? actions_.mediaPosition(2) : 0;
            const QStringList parts = start.split(QLatin1Char(':'));
            if (parts.size() < 3) continue;
            bool okM = false, okS = false;
            // The hour field is passed over: "00:01:30.50" waits for position 1 × 60 + 30.5 = 90.5
            // seconds.
            const int minutes = parts[1].toInt(&okM);
            const double seconds = parts[2].toDouble(&okS);
            if (!okM || !okS) continue;
            // The first row has no row above it to wait for.
            if (r == 1 || !unfired || !fired_[size_t(r - 2)] || p < minutes * 60 + seconds) continue;
            // By now the row above has fired and the position has been reached. A media start
            // needs nothing more, while other events also need exactly one player to be playing.
            if (cells.eventType.trimmed() == QLatin1String("Start Media File") || p1 != p2) {
                executeRow(r);
                return;
            }
        } else if (trigger == QLatin1String("MIDI Time")) {
            const QString code = timeCode_ ? timeCode_() : clockLabel_;
            // timeOfDay() leaves out the fraction, so both values are whole seconds here.
            const QTime at = timeOfDay(start), now = timeOfDay(code);
            if (!at.isValid() || !now.isValid()) continue;
            if (unfired && at.secsTo(now) >= 0 && code.right(2) >= start.right(2)) {
                executeRow(r);
                return;
            }
        }
    }
}

void ScheduleRunner::showMediaTime() {
    if (activeMediaPlayer_ != 1 && activeMediaPlayer_ != 2) return;
    const double p = actions_.mediaPosition(activeMediaPlayer_);
    // Position 75.256 gives 1 minute and 15 seconds, shown as "01:15" and ".25"; further decimals
    // are cut.
    const qint64 minutes = qint64(p / 60);
    const qint64 seconds = qint64(p - double(minutes) * 60);
    const QString written = QString::number(p, 'f', 6);
    QString fraction = written.mid(written.indexOf(QLatin1Char('.')) + 1);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // Below one second both labels keep the text they had.
    if (minutes > 0 || seconds > 0) {
        mediaLabel_ = two(minutes) + QLatin1Char(':') + two(seconds);
        mediaFractionLabel_ = QLatin1Char('.') + fraction.left(2);
    }
}

void ScheduleRunner::showClock() {
    if (!timeCodeOn_ && !relativeGo_) return;
    const qint64 now = platform::nowMs();
    const qint64 elapsed = now - startTick_;
    const QString text = clockText(elapsed);
    // A time code source replaces the runner's own clock in the label, while the elapsed time
    // below still counts from startTick_.
    clockLabel_ = timeCodeOn_ && timeCode_ ? timeCode_() : text;
    showMediaTime();
    // After 24 hours the zero moves to now and the marks are cleared, so the clock begins again
    // and rows can come due anew.
    if (elapsed >= kDayMs) {
        startTick_ = now;
        clearFired();
    }
    const QDateTime dt = platform::currentDateTime();
    systemTimeLabel_ = dt.time().toString(QStringLiteral(" hh:mm:ss.")) + two((now % 1000) / 10);
    weekdayLabel_ = dayNameFromNumber(weekdayNumber(dt.date()));
    changed();
}

} // namespace showcontrol
