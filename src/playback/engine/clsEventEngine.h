#pragma once
// Step commands and DMX-input actions.
//
// A step command is one line of up to four comma-separated fields: code, name,
// target playback, extra. StepCommandText is the one reading of that text;
// clsEventEngine runs it against EventTargets, the frame's operations and the
// windows the commands reach. Each playback has its own executor (created on
// first use), the DMX input window another one.
#include <QSet>
#include <QString>
#include <cstdint>
#include <optional>

namespace playback {

// The four fields of a step command as the executor reads them. Commas split
// fields wherever they stand; text after a fourth comma is never read.
struct StepCommandText {
    QString codeField;          // field 1, trimmed
    QString name;               // field 2 as written (empty when missing)
    QString targetField;        // field 3 as written
    QString extra;              // field 4; "0" when missing or empty
    std::optional<double> code; // field 1 as a number; none when it is not one
    double targetValue = 0;     // the leading number of field 3 (0 when none)

    static StepCommandText parse(const QString& text);
    // The target playback: field 3's number rounded when it is above 0,
    // else the playback that runs the step.
    double targetFor(int runningPlayback) const;
};

// What step commands and DMX-input actions act on. Every operation does
// nothing by default, so a test fake overrides only what it records.
class EventTargets {
  public:
    virtual ~EventTargets() = default;
    // ---- the frame ----
    // Clears the first playback with the number unless its priority is 10.
    virtual void stopLoadedSequence(int16_t) {}
    virtual void playLoadedSequence(int16_t, bool /*fadeFrom*/, bool /*autoMode*/, bool /*fromStack*/) {}
    // Toggles the step timer of the first playback with the number.
    virtual void setTimerStatus(int32_t) {}
    // Makes sure a playback with the number exists (hidden, not live).
    virtual void addPlayback(int32_t) {}
    // Loads the file into the playback, fades into step 1 and starts it.
    virtual void loadSequenceInDoc(int32_t, const QString& /*file*/, int /*dimmer*/) {}
    virtual int dimmerValueOf(int) { return 0; }
    virtual void startAudioMatrix(const QString& /*matrix*/, int /*front*/, int /*back*/, int /*mode*/,
                                  int /*playback*/) {}
    virtual void setChaseMode(int /*playback*/, int /*mode*/) {}
    // The number of a running playback that loaded the file; 0 for none.
    virtual int runningPlaybackWithFile(const QString&) { return 0; }
    virtual void updateTransperancy(const QString& /*sequenceFile*/, int /*level*/) {}
    // ---- sequence button screen ----
    virtual void refreshPageOnly() {}
    // ---- show control ----
    // Loads the schedule file, starts its clock and shows the scheduler.
    virtual void startSchedule(const QString&) {}
    virtual void loadMediaPlayer() {}
    virtual void setMediaFile(const QString& /*media*/, const QString& /*sequence*/, int /*dimmer*/,
                              const QString& /*notes*/) {}
    // ---- master shortcut window ----
    // The lowest button (1..511) holding the file (relative to "Sequences"); 0 for none.
    virtual int masterShortcutFor(const QString&) { return 0; }
    virtual void pressMasterShortcut(int) {}
    // ---- submaster panel ----
    virtual int highestSubmasterFader() { return 0; }
    // Sets the fader to the percentage and applies it as its scroll does.
    virtual void setSubmasterFader(int /*fader*/, double /*percent*/) {}
};
// The targets the program installs (nullptr: targets that do nothing).
EventTargets& eventTargets();
void setEventTargets(EventTargets* targets);

class clsEventEngine {
  public:
    // Runs one step command of playback `theplayback` whose sequence file is
    // `fromSequence`; `step` is the step that carries it (0 when unknown).
    // Every failure is logged to app.log and ends the command; a command of
    // the same step that fails again is not logged again.
    void readAndExecuteEventString(const QString& theString, int theplayback, const QString& fromSequence,
                                   int step = 0);
    // A DMX-input action: "Sequence Shortcut", "Stop Sequence Shortcut",
    // "Submaster", "Sub & Go"; any other name does nothing.
    void callEvent(const QString& eventName, const QString& chaserToExecuteOn, const QString& theFilename);

    // How deep commands may start commands (a sequence whose first step loads
    // it again) before the chain is cut.
    static constexpr int maxChainDepth = 16;

    // The file a command's bare name stands for: inside the folder, with the
    // extension unless the name ends with it. Refused (nullopt) when the name
    // is empty or holds a separator, "..", a drive or a control character.
    static std::optional<QString> resolveBareName(const QString& name, const QString& folder,
                                                  const QString& extension);
    // The folders names are resolved in: the running sequence's own folder
    // when it lies in the program's "Sequences" folder, else the show's.
    static QString sequenceFolderFor(const QString& fromSequence);
    static QString scheduleFolder(); // <program>/Schedules
    static QString mediaFolder();    // <program>/Media
    // The folder the file of a command with that code (3, 5, 6 or 8) is
    // looked for in, for a step of fromSequence; empty for the other codes.
    static QString commandFileFolder(int code, const QString& fromSequence);
    // The sequence file a load command names, for a step of fromSequence. A
    // path (as the chooser stores it, or from a show made elsewhere, where
    // the part below its "Sequences" folder is looked for in ours) names that
    // file; a bare name is looked for beside the running sequence, then in
    // the show's folder, so a name chosen before "Save Sequence As Button"
    // moved the sequence into its page folder still finds its file. The
    // answer may not exist; nullopt when the name cannot be a file at all.
    static std::optional<QString> sequenceFileFor(const QString& name, const QString& fromSequence);
    // The folder the chooser of a load command starts in: the show's folder
    // of the button screen's page.
    static QString sequenceChooserFolder(const QString& page);
    // The name a chosen file is stored under in such a command: its bare
    // name, when that name leads back to the very file; nullopt otherwise.
    static std::optional<QString> storableName(int code, const QString& chosen, const QString& fromSequence);

  private:
    void execute(const StepCommandText& cmd, int theplayback, const QString& fromSequence);
    void logOnce(const QString& key, const QString& line);
    void forget(const QString& key) { logged_.remove(key); }
    QSet<QString> logged_;
};

// The executor of the DMX input window.
clsEventEngine& dmxInputEventEngine();

} // namespace playback
