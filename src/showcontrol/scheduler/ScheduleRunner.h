#pragma once
// The schedule in memory and its run: the engine tick that fires due rows,
// the executor that carries a row out, start, stop, pause, manual stepping
// and the clock displays. Everything is measured on platform::nowMs() and
// platform::currentDateTime(), so tests run it on manual time.
#include "platform/Timer.h"
#include "showcontrol/scheduler/ScheduleFile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace showcontrol {

// What the rows of a schedule act on. The program's implementation reaches
// the button screen, the playbacks and the console; a test records calls.
class ScheduleActions {
  public:
    virtual ~ScheduleActions() = default;
    // A file named below the program's Sequences folder.
    virtual bool sequenceFileExists(const QString& relative) = 0;
    virtual void pressSequenceButton(const QString& relative) = 0;
    virtual void startMultiButton(const QString& relative) = 0;
    virtual void stopPlayback(int playback) = 0;
    // Toggles the playback's step timer between running and paused.
    virtual void togglePlaybackTimer(int playback) = 0;
    virtual void blackOutPlaybacks(int playback, bool blackOut, bool allPlaybacks) = 0;
    virtual int currentPlayback() = 0;
    virtual void setCurrentPlayback(int playback) = 0;
    // The console's stop of its current playback.
    virtual void stopCurrentChase() = 0;
    // The console's Stop button pressed with the secondary mouse button.
    virtual void pauseAllChasers() = 0;
    virtual int playbackCount() = 0;
    // The playback in which the sequence file is loaded; 0 when none.
    virtual int playbackWithFile(const QString& file) {
        (void)file;
        return 0;
    }
    virtual bool playbackRunning(int playback) = 0;

    // The audio player (1) and the movie player (2). Without players nothing
    // plays and nothing ends.
    virtual bool mediaPlaying(int player) {
        (void)player;
        return false;
    }
    // The player's item reached its end since it was started.
    virtual bool mediaEnded(int player) {
        (void)player;
        return false;
    }
    virtual double mediaPosition(int player) {
        (void)player;
        return 0;
    }
    // Loads and plays the file; false when the player cannot (no device).
    virtual bool playMedia(int player, const QString& file) {
        (void)player, (void)file;
        return false;
    }
    virtual void pauseMedia(int player) { (void)player; }
    virtual void resumeMedia(int player) { (void)player; }
    virtual void stopMedia(int player) { (void)player; }
    virtual void seekMedia(int player, double seconds) { (void)player, (void)seconds; }
    // Loads the file into the player without playing it, and calls `known`
    // with its length in seconds once the player knows it; false when the
    // player cannot take the file (no media back end, not a show's file).
    virtual bool measureMedia(int player, const QString& file, std::function<void(double)> known) {
        (void)player, (void)file, (void)known;
        return false;
    }
};

class ScheduleRunner {
  public:
    explicit ScheduleRunner(ScheduleActions& actions);
    ScheduleActions& actions() { return actions_; }
    ~ScheduleRunner();

    // ---- the grid ----
    // Data rows; grid row r is rows()[r - 1]; row 0 is the header.
    std::vector<ScheduleRow>& rows() { return rows_; }
    const std::vector<ScheduleRow>& rows() const { return rows_; }
    int gridRows() const { return int(rows_.size()) + 1; }
    int rowSel() const { return rowSel_; }
    void setRowSel(int row) { rowSel_ = row; }
    bool rowFired(int row) const;
    void setRowFired(int row, bool fired);
    void clearFired();

    // ---- editing (row numbers as the grid counts them) ----
    // An empty row at the end.
    void addRow();
    // An empty row below the row.
    void insertRowBelow(int row);
    // False for the first data row and the header, which stay.
    bool removeRow(int row);
    // Audio files dropped on the grid become a playlist at its top: the
    // first starts at once, each next when the one before has ended. Other
    // files are ignored. Returns the rows made.
    int dropFiles(const QStringList& files);
    // A cell edit; a changed Start lets the row fire again.
    void setCell(int row, int column, const QString& text);

    // ---- the file ----
    // Loads the grid; on failure the grid, the file name and the engine's
    // run state stay as they were.
    bool loadSchedule(const QString& path);
    // Reports a failure; a new file gets a timeline button on the button screen.
    bool saveSchedule(const QString& path);
    QString currentScheduleFile() const { return currentFile_; }
    bool scheduleChanged() const { return changed_; }
    void setScheduleChanged(bool on) { changed_ = on; }

    // ---- run control ----
    void start();
    void stop();
    void pause();
    bool paused() const { return !engine_.enabled(); }
    // Manual GO: +1 forward, -1 back.
    void step(int direction);
    void toggleRecord();
    bool recording() const { return recordMode_; }
    bool running() const { return scheduleRunning_; }
    bool relativeTimeGo() const { return relativeGo_; }
    QString recordTriggerType() const { return recordTriggerType_; }
    // A console action while recording is on becomes a new last row,
    // stamped with the relative clock or the media time.
    void recordEvent(const QString& filename, const QString& state);
    // MIDI time code as the clock: the scan runs on it and reads source().
    void useTimeCode(bool on, std::function<QString()> source = {});
    bool timeCodeOn() const { return timeCodeOn_; }

    // ---- the executor and the engine ----
    void executeRow(int row);
    // One engine tick (33 ms) and one display tick (71 ms).
    void scan();
    void showClock();

    // ---- displays ----
    QString relativeClockText() const { return clockLabel_; }
    QString statusText() const { return status_; }
    QString mediaTimeText() const { return mediaLabel_; }
    QString mediaFractionText() const { return mediaFractionLabel_; }
    QString systemTimeText() const { return systemTimeLabel_; }
    QString weekdayText() const { return weekdayLabel_; }
    int activeMediaPlayer() const { return activeMediaPlayer_; }
    // The relative clock's milliseconds (0 when stopped).
    qint64 elapsedMs() const;

    static QString dayNameFromNumber(int day);
    static int dayNumberFromName(const QString& name);
    static QString clockText(qint64 elapsedMs);

    // The window closes itself after a failed execution.
    std::function<void()> onUnload;
    // Called after every change a window shows.
    std::function<void()> onChanged;

  private:
    const ScheduleRow* row(int r) const;
    void showMediaTime();
    // Inserts an empty data row at grid row r; the per-row state moves with the rows.
    void insertRowAt(int r);
    void finishRecordedRow(const QString& filename, const QString& playbackText);
    void failExecution(const QString& description);
    void changed();

    ScheduleActions& actions_;
    std::vector<ScheduleRow> rows_;
    int rowSel_ = 0;
    // Per-row state, as long as the grid (rows() may be replaced whole).
    std::vector<char> fired_;
    std::vector<double> startMs_;
    void syncTables();
    platform::Timer engine_;
    platform::Timer display_;
    QString currentFile_;
    bool changed_ = false;
    bool relativeGo_ = false;
    bool scheduleRunning_ = false;
    bool recordMode_ = false;
    qint64 startTick_ = 0;
    QDateTime startDateTime_;
    QString recordTriggerType_ = QStringLiteral("Relative Time");
    bool timeCodeOn_ = false;
    std::function<QString()> timeCode_;
    int activeMediaPlayer_ = 0;
    bool playlistItemEnded_ = false;
    std::vector<bool> pausedPlaybacks_;
    bool player1Paused_ = false, player2Paused_ = false;
    QString clockLabel_ = QStringLiteral("00:00:00.00");
    QString status_ = QStringLiteral("No Events Active");
    QString mediaLabel_ = QStringLiteral("00:00");
    QString mediaFractionLabel_ = QStringLiteral(".00");
    QString systemTimeLabel_, weekdayLabel_;
};

} // namespace showcontrol
