/*
 * Carries out a schedule's rows on the running console and offers the schedule to the rest of the
 * program. ProgramScheduleActions turns what the runner asks for into calls on the button screen,
 * the playback routing, the programmer and the media players. SchedulerService owns those actions
 * and the one runner built over them. Only runner() makes the runner, and startSchedule goes
 * through it; the service's other schedule calls read runner_ directly, and until it exists they
 * do nothing or answer false or empty.
 */
#include "showcontrol/scheduler/SchedulerService.h"

#include "core/Host.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonScreen.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "platform/Files.h"
#include "platform/ProgramFolder.h"
#include "playback/frame/PlaybackRouting.h"
#include "showcontrol/media/MediaService.h"
#include "showcontrol/scheduler/Scheduler.h"

#include <QFileInfo>
#include <memory>

namespace showcontrol {

namespace {
// A name that resolveInside refuses by throwing becomes an empty string here, which
// sequenceFileExists reads as no such file.
QString belowSequences(const QString& relative) {
    try {
        return platform::resolveInside(platform::inProgramFolder(QStringLiteral("Sequences")), relative);
    } catch (const platform::Error&) {
        return {};
    }
}
} // namespace

bool ProgramScheduleActions::sequenceFileExists(const QString& relative) {
    const QString path = belowSequences(relative);
    // isFile() is false for a folder, so a row that names just a subfolder of Sequences does not
    // count as a sequence.
    return !path.isEmpty() && QFileInfo(platform::findCaseInsensitive(path)).isFile();
}

void ProgramScheduleActions::pressSequenceButton(const QString& relative) {
    services::buttonScreen().processSequenceButtonFromScheduler(relative);
}

void ProgramScheduleActions::startMultiButton(const QString& relative) {
    services::buttonScreen().startMultiButton(platform::findCaseInsensitive(belowSequences(relative)));
}

void ProgramScheduleActions::stopPlayback(int playback) {
    frame::routes().stopLoadedSequence(playback);
}

void ProgramScheduleActions::togglePlaybackTimer(int playback) {
    frame::routes().setTimerStatus(playback, false);
}

void ProgramScheduleActions::blackOutPlaybacks(int playback, bool blackOut, bool allPlaybacks) {
    frame::routes().blackOutPlaybacks(playback, blackOut, allPlaybacks, false, false);
}

int ProgramScheduleActions::currentPlayback() {
    return ZLC1::currentPlayback;
}

void ProgramScheduleActions::setCurrentPlayback(int playback) {
    // The cast takes its type from the variable itself, so this line still fits if the declaration
    // changes.
    ZLC1::currentPlayback = static_cast<decltype(ZLC1::currentPlayback)>(playback);
}

void ProgramScheduleActions::stopCurrentChase() {
    services::programmer().stopchase(1, true);
}

void ProgramScheduleActions::pauseAllChasers() {
    services::programmer().pressStopButton(2);
}

int ProgramScheduleActions::playbackCount() {
    return services::playbackFrame().documentCount();
}

bool ProgramScheduleActions::playbackRunning(int playback) {
    return frame::routes().getChaserFlag(playback);
}

int ProgramScheduleActions::playbackWithFile(const QString& file) {
    int playback = 0;
    // Playback 0 means the file is loaded nowhere; the number filled in by the call is passed on
    // only when the call reports a match.
    return frame::routes().returnIfFilenameIsLoaded(file, playback) ? playback : 0;
}

namespace {
MediaService& media() {
    return MediaService::service();
}
} // namespace

// A player that was never made plays nothing and has nothing to pause.
bool ProgramScheduleActions::mediaPlaying(int player) {
    return media().hasPlayer(player) && media().player(player).playing();
}

bool ProgramScheduleActions::mediaEnded(int player) {
    return media().hasPlayer(player) && media().player(player).ended();
}

double ProgramScheduleActions::mediaPosition(int player) {
    // 0.0 is the answer both for a player at its start and for one never made.
    return media().hasPlayer(player) ? media().player(player).control().position() : 0.0;
}

bool ProgramScheduleActions::playMedia(int player, const QString& file) {
    // The file is checked first, so an unplayable one returns false before any player is asked
    // for. Unlike the calls around it, this one does not need the player to exist already.
    return MediaService::playableFile(file) && media().player(player).start(file);
}

void ProgramScheduleActions::pauseMedia(int player) {
    if (media().hasPlayer(player)) media().player(player).control().pause();
}

void ProgramScheduleActions::resumeMedia(int player) {
    if (media().hasPlayer(player)) media().player(player).control().play();
}

void ProgramScheduleActions::stopMedia(int player) {
    if (media().hasPlayer(player)) media().player(player).control().stop();
}

void ProgramScheduleActions::seekMedia(int player, double seconds) {
    if (media().hasPlayer(player)) media().player(player).control().setPosition(seconds);
}

bool ProgramScheduleActions::measureMedia(int player, const QString& file,
                                          std::function<void(double)> known) {
    // True means the file was opened and `known` will be called if a length turns up; false means
    // `known` is never called.
    if (!MediaService::playableFile(file)) return false;
    platform::MediaControl& control = media().player(player).control();
    if (!control.open(file)) return false;
    // A back end that learns the length while loading answers later, once.
    auto once = std::make_shared<std::function<void(double)>>(std::move(known));
    // The handler goes in after open(), replacing one left by an earlier measurement on this
    // player, whose callback is then no longer reached from here. Copies of the handler share
    // `once`, so together they answer a single time.
    control.onDuration = [once](double seconds) {
        if (!*once) return;
        // Taken out and cleared before the call, so a second report arriving while `call` runs
        // finds nothing left and returns.
        auto call = std::move(*once);
        *once = nullptr;
        call(seconds);
    };
    // A length already known after open() would not be reported again, so it is sent through the
    // same handler, and a later report is then ignored.
    if (const double now = control.duration(); now > 0) control.onDuration(now);
    return true;
}

SchedulerService& SchedulerService::service() {
    static SchedulerService s;
    return s;
}

ScheduleRunner& SchedulerService::runner() {
    // actions_ is declared before runner_ in the class, so it is built first and destroyed last,
    // and the runner never outlives the actions it was given.
    if (!runner_) runner_ = std::make_unique<ScheduleRunner>(actions_);
    return *runner_;
}

void SchedulerService::startSchedule(const QString& file) {
    ScheduleRunner& r = runner();
    // Without a file name the operator picks the schedule; a cancelled
    // choice starts nothing.
    const QString path =
        file.isEmpty() ? host::openFileDialog(QStringLiteral("Open Schedule File"), platform::programFolder(),
                                              QStringLiteral("(*.ZSC)|*.ZSC"))
                       : file;
    // A failed load ends here as well, before the fired rows are cleared or the window is shown.
    if (path.isEmpty() || !r.loadSchedule(path)) return;
    // A new schedule runs from its first row.
    r.clearFired();
    r.start();
    services::appShell().showWindow(win::scheduler);
}

QString SchedulerService::runningScheduleFile() {
    return runner_ && runner_->running() ? runner_->currentScheduleFile() : QString();
}

} // namespace showcontrol

namespace showcontrol {

void SchedulerService::recordEvent(const QString& filename, const QString& state) {
    // Nothing is recorded before the schedule exists.
    if (runner_) runner_->recordEvent(filename, state);
}

} // namespace showcontrol

namespace showcontrol {

void SchedulerService::listButtonsForCurrentPage() {
    // existing() does not make the window, so turning a page never creates it; a hidden window is
    // not refilled either.
    if (showcontrol::Scheduler* w = showcontrol::Scheduler::existing(); w && w->isVisible())
        w->listButtonsForCurrentPage();
}

bool SchedulerService::relativeTimeGo() {
    return runner_ && runner_->relativeTimeGo();
}

void SchedulerService::stopSchedule() {
    if (runner_) runner_->stop();
}

void SchedulerService::stopScheduleFile(const QString& file) {
    if (!runner_ || !runner_->running()) return;
    // The two names may spell one file differently, such as "a/../b.ZSC" and "b.ZSC", so resolved
    // paths are compared. canonicalFilePath() is empty for a missing file, and two missing files
    // would look equal, hence the absolute paths once the running file is gone from disk.
    const QFileInfo running(runner_->currentScheduleFile()), asked(file);
    const bool same = running.exists() ? running.canonicalFilePath() == asked.canonicalFilePath()
                                       : running.absoluteFilePath() == asked.absoluteFilePath();
    if (same) runner_->stop();
}

} // namespace showcontrol
