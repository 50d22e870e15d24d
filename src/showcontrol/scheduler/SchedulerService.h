#pragma once
// The program's scheduler: one schedule runner acting on the console's
// playbacks, its button screen and its console, offered as the scheduler
// service.
#include "core/services/Scheduler.h"
#include "showcontrol/scheduler/ScheduleRunner.h"

#include <memory>

namespace showcontrol {

// The rows of a schedule as the running console carries them out.
class ProgramScheduleActions : public ScheduleActions {
  public:
    bool sequenceFileExists(const QString& relative) override;
    void pressSequenceButton(const QString& relative) override;
    void startMultiButton(const QString& relative) override;
    void stopPlayback(int playback) override;
    void togglePlaybackTimer(int playback) override;
    void blackOutPlaybacks(int playback, bool blackOut, bool allPlaybacks) override;
    int currentPlayback() override;
    void setCurrentPlayback(int playback) override;
    void stopCurrentChase() override;
    void pauseAllChasers() override;
    int playbackCount() override;
    bool playbackRunning(int playback) override;
    int playbackWithFile(const QString& file) override;
    bool mediaPlaying(int player) override;
    bool mediaEnded(int player) override;
    double mediaPosition(int player) override;
    bool playMedia(int player, const QString& file) override;
    void pauseMedia(int player) override;
    void resumeMedia(int player) override;
    void stopMedia(int player) override;
    void seekMedia(int player, double seconds) override;
    bool measureMedia(int player, const QString& file, std::function<void(double)> known) override;
};

class SchedulerService : public services::Scheduler {
  public:
    static SchedulerService& service();
    void startSchedule(const QString& file) override;
    void recordEvent(const QString& filename, const QString& state) override;
    bool relativeTimeGo() override;
    void stopSchedule() override;
    void listButtonsForCurrentPage() override;
    QString runningScheduleFile() override;
    void stopScheduleFile(const QString& file) override;
    // The program's one schedule, made on first use.
    ScheduleRunner& runner();

  private:
    ProgramScheduleActions actions_;
    std::unique_ptr<ScheduleRunner> runner_;
};

} // namespace showcontrol
