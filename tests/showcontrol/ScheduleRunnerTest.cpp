// The schedule's run on the hand-stepped clock: which rows fire in which
// tick, what a row does, and what loading, stepping and time code change.
#include "showcontrol/scheduler/ScheduleRunner.h"
#include "platform/DurableFile.h"
#include "showcontrol/scheduler/ScheduleFile.h"
#include "support/TestEnv.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>

using namespace showcontrol;
using platform::ManualTime;

namespace showcontrol {
// Lets a failed comparison print the row's cells instead of raw bytes. The test library finds it
// through the namespace of ScheduleRow, so it cannot move into the unnamed one.
void PrintTo(const ScheduleRow& r, std::ostream* os) {
    const QStringList cells{r.eventType, r.eventToExecute, r.trigger, r.day, r.start, r.length, r.playback};
    *os << cells.join(QLatin1Char('|')).toStdString();
}
} // namespace showcontrol

namespace {

// A mono 16-bit WAV of the given length, as a player would be handed it.
QByteArray silentWav(int seconds, int rate = 11025) {
    // One channel of two-byte samples: 2 seconds at 11025 make 44100 bytes.
    const quint32 data = quint32(rate * 2 * seconds);
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    // WAV numbers are little-endian, while QDataStream writes big-endian unless told otherwise.
    s.setByteOrder(QDataStream::LittleEndian);
    // The tags go out raw because streaming a char pointer with << would put a length in front of
    // the text.
    s.writeRawData("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: the header is 44 long, so 36 plus the
    // samples remain.
    s << quint32(36 + data);
    s.writeRawData("WAVEfmt ", 8);
    // In order: size of the format block, PCM, one channel, sample rate, bytes per second, bytes
    // per frame, bits per sample. Bytes per second lands at offset 28, where playMedia reads it.
    s << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2)
      << quint16(16);
    s.writeRawData("data", 4);
    s << data;
    b.append(QByteArray(int(data), '\0'));
    return b;
}

// Records what the rows do; its players "play" a WAV on the clock for the
// length its header gives.
struct Calls : ScheduleActions {
    QStringList log;
    int current = 5;
    struct Player {
        // Below zero means nothing was started. Such a player counts neither as playing nor as
        // ended, which keeps an idle player from releasing a playlist row.
        qint64 startedAt = -1;
        double length = 0;
    } players[3];

    bool sequenceFileExists(const QString& f) override { return f.startsWith(QLatin1String("there")); }
    void pressSequenceButton(const QString& f) override { log << "press " + f; }
    void startMultiButton(const QString& f) override { log << "multi " + f; }
    void stopPlayback(int n) override { log << QStringLiteral("stop %1").arg(n); }
    void togglePlaybackTimer(int n) override { log << QStringLiteral("timer %1").arg(n); }
    void blackOutPlaybacks(int n, bool black, bool all) override {
        log << QStringLiteral("black %1 %2 %3").arg(n).arg(black).arg(all);
    }
    int currentPlayback() override { return current; }
    void setCurrentPlayback(int n) override { current = n; }
    // Logs the playback that is current at the moment of the call, so the log shows which one the
    // runner had selected first.
    void stopCurrentChase() override { log << QStringLiteral("stopchase %1").arg(current); }
    void pauseAllChasers() override { log << "pause all"; }
    int playbackCount() override { return 3; }
    bool playbackRunning(int) override { return false; }

    double frozenPosition = -1; // when set, the playing item stands there
    int loadedIn = 0;
    int playbackWithFile(const QString&) override { return loadedIn; }

    // The position follows the manual clock and stops at the length. A started item is therefore
    // either playing or ended, and a frozen position replaces the clock only once something was
    // started.
    double position(int p) const {
        if (frozenPosition >= 0 && players[p].startedAt >= 0) return frozenPosition;
        return players[p].startedAt < 0
                   ? 0
                   : std::min(players[p].length, (platform::nowMs() - players[p].startedAt) / 1000.0);
    }
    bool mediaPlaying(int p) override { return players[p].startedAt >= 0 && position(p) < players[p].length; }
    bool mediaEnded(int p) override { return players[p].startedAt >= 0 && position(p) >= players[p].length; }
    double mediaPosition(int p) override { return position(p); }
    bool playMedia(int p, const QString& file) override {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return false;
        // The length is the bytes after the 44-byte header divided by the byte rate from the
        // header: 44100 / 22050 = 2 seconds for silentWav(2). The file's suffix plays no part.
        const QByteArray head = f.read(44);
        QDataStream s(head.mid(28, 4));
        s.setByteOrder(QDataStream::LittleEndian);
        quint32 byteRate = 0;
        s >> byteRate;
        players[p] = {platform::nowMs(), double(f.size() - 44) / byteRate};
        log << QStringLiteral("play %1").arg(p);
        return true;
    }
    // Back to the defaults, so a stopped item does not count as one that reached its end.
    void stopMedia(int p) override { players[p] = {}; }
};

ScheduleRow row(const char* type, const char* trigger, const char* start, const char* playback = "",
                const QString& what = {}) {
    ScheduleRow r;
    r.eventType = QString::fromLatin1(type);
    r.trigger = QString::fromLatin1(trigger);
    r.start = QString::fromLatin1(start);
    r.playback = QString::fromLatin1(playback);
    r.eventToExecute = what;
    return r;
}

class ScheduleRunnerTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // The clock is set before the runner is made. The rows with a system time rely on this
        // start: "20:00:01" is due one second into a test.
        ManualTime::setDateTime(QDateTime(QDate(2026, 12, 18), QTime(20, 0, 0))); // a Friday
        runner = std::make_unique<ScheduleRunner>(calls);
    }
    void TearDown() override {
        // The runner works through calls and the manual clock, so it goes first, before the base
        // class takes the test's surroundings down.
        runner.reset();
        ProgramFolderTest::TearDown();
    }
    // The log from here on.
    QStringList take() {
        // The log is emptied with each look, so an expectation covers only what happened since the
        // one before.
        QStringList l = calls.log;
        calls.log.clear();
        return l;
    }
    Calls calls;
    std::unique_ptr<ScheduleRunner> runner;
};

TEST_F(ScheduleRunnerTest, ASaveOnAFullDiskSaysSoAndKeepsTheOldFile) {
    const QString path = file(QStringLiteral("Sequences/Show/Page 1/Evening.sch"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    runner->rows() = {row("Stop Playback", "Manual", "00:00:00.00", "1")};
    saveScheduleFile(path, runner->rows());
    const QByteArray old = readFile(QStringLiteral("Sequences/Show/Page 1/Evening.sch"));
    // The second row makes the new content differ from the old, so the comparison at the end can
    // tell a kept file from a rewritten one.
    runner->rows().push_back(row("Stop Playback", "Manual", "00:00:00.00", "2"));
    {
        // The write fault is confined to this block. The message waits for an answer, so OK is set
        // before the save is tried.
        platform::WriteFault disk(platform::WriteFault::Write, EDQUOT, 10);
        dialogs().answer(platform::vbOK);
        EXPECT_FALSE(runner->saveSchedule(path));
    }
    EXPECT_EQ(dialogs().prompts().back().text,
              QStringLiteral("Error saving file Disk full: cannot write \"") + path +
                  QStringLiteral("\" (Disk quota exceeded)"));
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Show/Page 1/Evening.sch")), old);
}

TEST_F(ScheduleRunnerTest, RowsFireInOrderOneStoppingRowPerTick) {
    runner->rows() = {
        row("Stop Playback", "Relative Time", "00:00:01.00", "1"),
        row("Stop Playback", "Relative Time", "00:00:01.00", "2"),
        row("Stop Playback", "System Time", "20:00:01", "3"),
        row("Stop Playback", "Relative Time", "00:00:01.00", "4"),
        row("Stop Playback", "Manual", "00:00:00.00", "6"),
        row("Stop Playback", "Relative Time", "00:00:03.00", "7"),
    };
    runner->start();
    // Ticks come every 33 ms. One falls within these 40 ms, and the first at or past one second is
    // the 31st, at 1023 ms.
    ManualTime::advance(40);
    EXPECT_TRUE(take().isEmpty()); // the header row is selected; nothing before 1 s
    ManualTime::advance(1000);
    // The upper due row on one tick, the lower one on the next.
    EXPECT_EQ(take(), (QStringList{"stop 1"}));
    ManualTime::advance(33);
    EXPECT_EQ(take(), (QStringList{"stop 2"}));
    // The System Time row fires on the way down, in the same tick as the
    // Relative Time row below it.
    ManualTime::advance(33);
    EXPECT_EQ(take(), (QStringList{"stop 3", "stop 4"}));
    EXPECT_EQ(runner->statusText(), "Event 4 Active");
    EXPECT_EQ(runner->rowSel(), 4);
    // Elapsed time passes 3 s, so row 6 fires. Row 5, the Manual one for playback 6, is still
    // unfired although it stands above.
    ManualTime::advance(3000);
    // A Manual row waits for GO and holds up no row below it.
    EXPECT_EQ(take(), (QStringList{"stop 7"}));
    EXPECT_FALSE(runner->rowFired(5));
}

TEST_F(ScheduleRunnerTest, AMediaTimeRowFiresFromThePlayingWavAndItsEndReleasesThePlaylistRow) {
    writeFile(QStringLiteral("Sequences/Show/song.wav"), silentWav(2));
    runner->rows() = {
        row("Start Media File", "Relative Time", "00:00:00.50", "",
            file(QStringLiteral("Sequences/Show/song.wav"))),
        row("Stop Playback", "Media Time", "00:00:01.25", "2"),
        row("Stop Playback", "Media Playlist", "00:00:00.00", "3"),
    };
    runner->start();
    // The ticks at 495 and 528 ms fall on either side of the start at 0.50, so the song begins at
    // 528 ms and the media times below count from there.
    ManualTime::advance(540);
    EXPECT_EQ(take(), (QStringList{"play 1"}));
    EXPECT_EQ(runner->activeMediaPlayer(), 1);
    EXPECT_EQ(runner->recordTriggerType(), "Media Time");
    // At 1740 ms in all, the last tick was at 1716, where the song stands at 1.188 s, still short
    // of 1.25.
    ManualTime::advance(1200);
    EXPECT_TRUE(take().isEmpty());
    // The tick at 1782 ms sees the song at 1.254 s, which releases the row.
    ManualTime::advance(100);
    EXPECT_EQ(take(), (QStringList{"stop 2"}));
    EXPECT_EQ(runner->mediaTimeText(), "00:01");
    // The song ends at 528 + 2000 = 2528 ms, and the next tick, at 2541, finds it ended and fires
    // the playlist row.
    ManualTime::advance(800);
    EXPECT_EQ(take(), (QStringList{"stop 3"}));
}

// Two dropped songs play one after the other: the second row is released by
// the end of the first song.
TEST_F(ScheduleRunnerTest, ADroppedPlaylistPlaysItsSongsInTurn) {
    // WAV bytes under an mp3 name: the drop goes by the suffix, while the test's player only reads
    // the header for the length.
    writeFile(QStringLiteral("Media/one.mp3"), silentWav(1));
    writeFile(QStringLiteral("Media/two.mp3"), silentWav(1));
    ASSERT_EQ(
        runner->dropFiles({file(QStringLiteral("Media/one.mp3")), file(QStringLiteral("Media/two.mp3"))}), 2);
    runner->start();
    ManualTime::advance(40);
    EXPECT_EQ(take(), (QStringList{"play 1"}));
    ManualTime::advance(900);
    EXPECT_TRUE(take().isEmpty()); // the first song still plays
    // The first song began at 33 ms and ends at 1033, so the tick at 1056 starts the second. Which
    // of the players takes it is left open.
    ManualTime::advance(200);
    const QStringList after = take();
    ASSERT_EQ(after.size(), 1);
    EXPECT_TRUE(after[0].startsWith("play ")) << after.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(runner->rowFired(2));
}

TEST_F(ScheduleRunnerTest, MidiTimeFiresAtItsFrame) {
    QString code = QStringLiteral("00:00:11.05");
    runner->rows() = {row("Stop Playback", "MIDI Time", "00:00:10.20", "7")};
    // The function is asked again as the clock runs and sees the variable itself, so assigning to
    // code moves the time code. The schedule runs here without start().
    runner->useTimeCode(true, [&] { return code; });
    ManualTime::advance(100);
    EXPECT_TRUE(take().isEmpty()); // the seconds have passed, frame 05 is below 20
    code = QStringLiteral("00:00:11.20");
    ManualTime::advance(33);
    EXPECT_EQ(take(), (QStringList{"stop 7"}));
    // The code still stands at 11.20, yet the row must not fire twice.
    ManualTime::advance(100);
    EXPECT_TRUE(take().isEmpty());
}

TEST_F(ScheduleRunnerTest, EachRowNamesItsOwnPlaybacksAndAnUnreadableStartHoldsUpNothing) {
    runner->rows() = {
        row("Stop Playback", "System Time", "half past", "1"),
        row("Blackout Playback", "Relative Time", "00:00:00.10", "All Playbacks"),
        row("Restore Blackout", "Relative Time", "00:00:00.10", "3"),
        row("Stop Playback", "Relative Time", "00:00:00.10", ""),
        row("Stop Playback", "Relative Time", "not a time", "9"),
        row("Stop Playback", "Relative Time", "00:00:00.10", "4"),
    };
    runner->start();
    // Eight ticks end at 264 ms. The rows are due from the tick at 132, so there is room for all
    // four readable ones even at one row per tick.
    ManualTime::advance(33 * 8);
    // An empty playback cell means the current playback, which is 5 here. In the black entries the
    // numbers are the playback, black or restore, and whether all are meant.
    EXPECT_EQ(take(), (QStringList{"black 1 1 1", "black 3 0 0", "stop 5", "stop 4"}));
}

TEST_F(ScheduleRunnerTest, LoadingReplacesTheGridAndAFailedLoadKeepsTheRunState) {
    writeFile(QStringLiteral("one.ZSC"),
              encodeSchedule({row("Stop Playback", "Relative Time", "00:00:00.10", "2")}));
    runner->rows() = {row("Stop Playback", "Relative Time", "00:00:05.00", "1")};
    runner->start();
    // The failed load is tried twice, once running and once paused, because either state has to
    // survive it.
    EXPECT_FALSE(runner->loadSchedule(file(QStringLiteral("missing.ZSC"))));
    EXPECT_FALSE(runner->paused());
    EXPECT_EQ(runner->rows().size(), 1u);
    runner->pause();
    EXPECT_FALSE(runner->loadSchedule(file(QStringLiteral("missing.ZSC"))));
    EXPECT_TRUE(runner->paused());
    // The same call pauses and resumes, so this one undoes the pause above before the load that
    // succeeds.
    runner->pause();

    ASSERT_TRUE(runner->loadSchedule(file(QStringLiteral("one.ZSC"))));
    EXPECT_EQ(runner->currentScheduleFile(), file(QStringLiteral("one.ZSC")));
    EXPECT_EQ(runner->rowSel(), 0);
    runner->start();
    ManualTime::advance(200);
    // Only the loaded row fires, 0.10 s after the new start. The replaced one was due at 5 s for
    // playback 1.
    EXPECT_EQ(take(), (QStringList{"stop 2"}));
}

TEST_F(ScheduleRunnerTest, SteppingJumpsTheClockOrExecutesAndStopRestoresTheConsole) {
    runner->rows() = {
        row("Stop Playback", "Manual", "00:00:00.00", "1"),
        row("Stop Playback", "Relative Time", "00:01:30.50", "2"),
    };
    runner->step(1);
    EXPECT_EQ(take(), (QStringList{"stop 1"})); // not running: GO executes
    runner->start();
    // While running, stepping to a timed row moves the clock to its start, 90 500 ms, and fires
    // nothing itself. The next tick finds the row due.
    runner->step(1);
    EXPECT_TRUE(take().isEmpty());
    ManualTime::advance(33);
    EXPECT_EQ(take(), (QStringList{"stop 2"}));
    EXPECT_GE(runner->elapsedMs(), 90'500);
    runner->step(1); // past the last row: back to row 1
    EXPECT_EQ(take(), (QStringList{"stop 1"}));

    // Stopping walks through the playbacks from 8 down to 1, making each current in turn. A known
    // value is set here to show that it is put back afterwards.
    calls.current = 5;
    runner->stop();
    QStringList stops;
    for (int n = 8; n >= 1; --n)
        stops << QStringLiteral("stopchase %1").arg(n);
    EXPECT_EQ(take(), stops);
    EXPECT_EQ(calls.current, 5);
    EXPECT_EQ(runner->statusText(), "All Events Stopped");
    EXPECT_FALSE(runner->rowFired(1));
}

TEST_F(ScheduleRunnerTest, RecordingStampsRowsWithTheMediaTimeOrTheClock) {
    writeFile(QStringLiteral("song.wav"), silentWav(1));
    runner->recordEvent(QStringLiteral("Show\\P\\A.ZSQ"), QStringLiteral("Sequence Button"));
    EXPECT_TRUE(runner->rows().empty()); // recording is off

    // Without data rows the first action still gets a row of its own.
    runner->toggleRecord();
    // 38 ticks of 33 ms make 1254 ms, which is written as 00:00:01.25.
    ManualTime::advance(33 * 38); // the clock shows what its last tick saw
    // The recorded row takes its playback from where the sequence is loaded, not from the current
    // playback, which is 5.
    calls.loadedIn = 4;
    runner->recordEvent(QStringLiteral("Show\\P\\A.ZSQ"), QStringLiteral("Sequence Button"));
    ASSERT_EQ(runner->rows().size(), 1u);
    EXPECT_EQ(runner->rows()[0],
              row("Sequence Button", "Relative Time", "00:00:01.25", "4", "Show\\P\\A.ZSQ"));
    runner->toggleRecord();

    // Recording starts the media of row 1; from then on rows take its time.
    runner->rows() = {
        row("Start Media File", "Relative Time", "00:00:00.00", "", file(QStringLiteral("song.wav")))};
    runner->toggleRecord();
    ASSERT_EQ(runner->recordTriggerType(), "Media Time");
    // Holds the song at 90.5 s so that the stamp is exact. It is written as "00:01:30.5", with no
    // second digit added.
    calls.frozenPosition = 90.5;
    ManualTime::advance(40);
    runner->recordEvent(QStringLiteral("Not Apllicable"), QStringLiteral("Blackout Playback"));
    runner->recordEvent({}, QStringLiteral("Strobe All"));
    runner->recordEvent({}, QStringLiteral("Unknown"));
    ASSERT_EQ(runner->rows().size(), 4u);
    EXPECT_EQ(runner->rows()[1],
              row("Blackout Playback", "Media Time", "00:01:30.5", "All Playbacks", "Not Apllicable"));
    EXPECT_EQ(runner->rows()[2], row("Strobe All", "Media Time", "00:01:30.5", "4"));
    // An unknown type still adds its row, but leaves every cell empty.
    EXPECT_EQ(runner->rows()[3], ScheduleRow{});
    EXPECT_TRUE(runner->scheduleChanged());
}

TEST_F(ScheduleRunnerTest, RowsBeyondAThousandFireLikeAnyOther) {
    std::vector<ScheduleRow> rows(1100, row("Stop Playback", "Manual", "00:00:00.00", "1"));
    // Index 1049 is row 1050, since the runner counts its rows from 1 with the header as 0. The
    // Manual rows around it never fire by themselves.
    rows[1049] = row("Stop Playback", "Relative Time", "00:00:00.10", "9");
    runner->rows() = rows;
    runner->setRowSel(1040);
    runner->start();
    ManualTime::advance(140);
    EXPECT_EQ(take(), (QStringList{"stop 9"}));
    EXPECT_TRUE(runner->rowFired(1050));
    EXPECT_EQ(runner->statusText(), "Event 1050 Active");
}

TEST(ScheduleClock, TextsAndDayNames) {
    // Hundredths are cut and not rounded: 57 ms gives .05 and 12 345 ms gives .34.
    EXPECT_EQ(ScheduleRunner::clockText(57), "00:00:00.05");
    EXPECT_EQ(ScheduleRunner::clockText(12'345), "00:00:12.34");
    EXPECT_EQ(ScheduleRunner::clockText(3'723'990), "01:02:03.99");
    EXPECT_EQ(ScheduleRunner::dayNameFromNumber(1), "Sunday");
    // Days run from 1 for Sunday to 7 for Saturday. Beyond that the name is empty, and a name that
    // does not match, letter case included, gives 0.
    EXPECT_EQ(ScheduleRunner::dayNameFromNumber(8), "");
    EXPECT_EQ(ScheduleRunner::dayNumberFromName("Saturday"), 7);
    EXPECT_EQ(ScheduleRunner::dayNumberFromName("saturday"), 0);
}

} // namespace

namespace {

TEST_F(ScheduleRunnerTest, EditingMovesEachRowsStateWithItAndDropsMakeAPlaylist) {
    runner->rows() = {
        row("Stop Playback", "Relative Time", "00:00:00.10", "1"),
        row("Stop Playback", "Relative Time", "00:00:00.10", "2"),
    };
    runner->start();
    // The tick at 132 ms fires the upper row. The lower one would follow at 165, so one row has
    // fired and one has not when the drop comes.
    ManualTime::advance(140);
    ASSERT_EQ(take(), (QStringList{"stop 1"}));
    ASSERT_TRUE(runner->rowFired(1));

    // MP3, WAVE, MP3: rows at 1 and 3, the former first row between them.
    EXPECT_EQ(runner->dropFiles({"/m/a.mp3", "/m/b.wav", "/m/C.MP3"}), 2);
    ASSERT_EQ(runner->rows().size(), 4u);
    // The first dropped song starts at once by the clock; the later one waits as "Media Playlist"
    // for the song before it. The paths do not exist, as dropping looks only at the suffix.
    EXPECT_EQ(runner->rows()[0], row("Start Media File", "Relative Time", "00:00:00.00", "", "/m/a.mp3"));
    EXPECT_EQ(runner->rows()[1].playback, "1");
    EXPECT_EQ(runner->rows()[2], row("Start Media File", "Media Playlist", "00:00:00.00", "", "/m/C.MP3"));
    // The fired row moved down with its cells and does not fire again.
    EXPECT_FALSE(runner->rowFired(1));
    EXPECT_TRUE(runner->rowFired(2));
    // Removing row 3 moves the unfired row 4 up into its place. The fired row 2 stands above it
    // and keeps its mark.
    EXPECT_TRUE(runner->removeRow(3));
    EXPECT_TRUE(runner->rowFired(2));
    EXPECT_FALSE(runner->rowFired(3));

    dialogs().answer(platform::vbOK);
    // The first row is refused and the grid keeps its three rows.
    EXPECT_FALSE(runner->removeRow(1));
    EXPECT_EQ(runner->rows().size(), 3u);

    // Row 2 counted from 1, and column 4 is the start. A new start clears the fired mark, so the
    // row can fire again at its new time.
    runner->setCell(2, 4, QStringLiteral("00:00:00.20"));
    EXPECT_FALSE(runner->rowFired(2));
    EXPECT_TRUE(runner->scheduleChanged());
}

} // namespace
