/*
 * Turns the event engine's outgoing calls into a list of text lines that a test can compare as a
 * whole. The constructor makes the object the engine's current target and the destructor puts the
 * earlier one back, so instances must end in the reverse order of their making. Calls that need an
 * answer take it from public fields, which the test sets beforehand.
 */
#pragma once
// Stands in for everything step commands and DMX-input actions reach: each
// call is kept as one line of text, in order. Installed for its lifetime.
#include "playback/engine/clsEventEngine.h"

#include <QStringList>

namespace testsupport {

class RecordingEventTargets : public playback::EventTargets {
  public:
    // The earlier target is already saved at this point: previous_ has a member initialiser, and
    // those run before the constructor's body.
    RecordingEventTargets() { playback::setEventTargets(this); }
    ~RecordingEventTargets() override { playback::setEventTargets(previous_); }
    RecordingEventTargets(const RecordingEventTargets&) = delete;
    RecordingEventTargets& operator=(const RecordingEventTargets&) = delete;

    // Grows until the test clears it; nothing here empties it between steps.
    QStringList calls;
    // Given for whichever playback is asked about, since dimmerValueOf ignores its argument.
    int dimmer = 77;
    int shortcutButton = 0; // the button masterShortcutFor answers
    int runningWithFile = 0;
    int highestFader = 8;

    void stopLoadedSequence(int16_t n) override { calls << QStringLiteral("stop %1").arg(n); }
    // The flags come out as 1 or 0: playback 3 with only fadeFrom set reads "play 3 fade 1 auto 0
    // stack 0".
    void playLoadedSequence(int16_t n, bool fadeFrom, bool autoMode, bool fromStack) override {
        calls << QStringLiteral("play %1 fade %2 auto %3 stack %4")
                     .arg(n)
                     .arg(fadeFrom)
                     .arg(autoMode)
                     .arg(fromStack);
    }
    void setTimerStatus(int32_t n) override { calls << QStringLiteral("pause %1").arg(n); }
    void addPlayback(int32_t n) override { calls << QStringLiteral("add %1").arg(n); }
    void loadSequenceInDoc(int32_t n, const QString& file, int dimmerValue) override {
        calls << QStringLiteral("load %1 %2 dimmer %3").arg(n).arg(file).arg(dimmerValue);
    }
    // Leaves no line in calls, and neither does highestSubmasterFader; the other two queries do,
    // marked with a question mark.
    int dimmerValueOf(int) override { return dimmer; }
    void startAudioMatrix(const QString& matrix, int front, int back, int mode, int n) override {
        calls << QStringLiteral("matrix %1 front %2 back %3 mode %4 on %5")
                     .arg(matrix)
                     .arg(front)
                     .arg(back)
                     .arg(mode)
                     .arg(n);
    }
    void setChaseMode(int n, int mode) override { calls << QStringLiteral("mode %1 %2").arg(n).arg(mode); }
    // The question is noted before it is answered, so its line stands ahead of whatever the engine
    // does with the answer.
    int runningPlaybackWithFile(const QString& path) override {
        calls << QStringLiteral("running? %1").arg(path);
        return runningWithFile;
    }
    void updateTransperancy(const QString& file, int level) override {
        calls << QStringLiteral("transparency %1 %2").arg(file).arg(level);
    }
    void refreshPageOnly() override { calls << QStringLiteral("refresh"); }
    void startSchedule(const QString& file) override { calls << QStringLiteral("schedule %1").arg(file); }
    void loadMediaPlayer() override { calls << QStringLiteral("media player"); }
    void setMediaFile(const QString& media, const QString& sequence, int dimmerValue,
                      const QString& notes) override {
        calls << QStringLiteral("media %1 for %2 dimmer %3 notes %4")
                     .arg(media, sequence)
                     .arg(dimmerValue)
                     .arg(notes);
    }
    int masterShortcutFor(const QString& file) override {
        calls << QStringLiteral("shortcut? %1").arg(file);
        return shortcutButton;
    }
    void pressMasterShortcut(int button) override { calls << QStringLiteral("press %1").arg(button); }
    int highestSubmasterFader() override { return highestFader; }
    // The percentage is written in its short form, so fader 2 at 50.0 reads "fader 2 50" and at
    // 12.5 "fader 2 12.5".
    void setSubmasterFader(int fader, double percent) override {
        calls << QStringLiteral("fader %1 %2").arg(fader).arg(percent);
    }

  private:
    playback::EventTargets* previous_ = &playback::eventTargets();
};

} // namespace testsupport
