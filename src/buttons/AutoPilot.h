#pragma once
// Auto-pilot buttons: a button list file (.ZTO) whose members are pressed one
// after the other, each followed by a wait in minutes or in beats from the
// beat detector; after the last member the first follows again. One
// auto-pilot at a time is loaded; its members are edited in memory and
// written back by "Save Changes".
#include "buttons/ButtonFiles.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace buttons {

class ButtonScreenModel;

class AutoPilot {
  public:
    std::vector<ButtonListRecord> members; // in step order
    QString running;                       // the auto-pilot button pressed on
    // The auto-pilot whose members are loaded: "Save Changes" writes them
    // back to it, also after a Stop has emptied `running`.
    QString loaded;
    int step = 0;             // current member, from 1; 0 before the first
    double stepStartTime = 0; // ms of the clock
    int beatCount = 0;
    bool timeMode = false; // the stepping waits minutes (true) or beats
    double minutes = 1;
    double beats = 32;
    bool stepping = false; // the Start button is lit
    QString startCaption = QStringLiteral("Start");
    int selected = -1; // the list entry selected, from 0

    // The clock in ms and the step timer; the service gives the program's.
    std::function<double()> clock = [] { return 0.0; };
    std::function<void(bool on, int intervalMs)> timer = [](bool, int) {};
    // The step timer's interval alone: on or off, it stays as it is.
    std::function<void(int intervalMs)> interval = [](int) {};
    // The auto-pilot strip redraws what changed.
    std::function<void()> changed = [] {};
    // The Beats button's caption: "Beats", then the beats counted.
    QString beatsCaption = QStringLiteral("Beats");

    // The press of an auto-pilot button that turned it on or off.
    void pressed(ButtonScreenModel& screen, const QString& button, bool on);
    // Everything of the last show gone: no auto-pilot loaded or running, the
    // step timer stopped, no recording or insert pending, the wait and
    // captions as a fresh auto-pilot has them. The hooks stay.
    void reset();
    // The Start/Stop/"Save Changes" button.
    void startStop(ButtonScreenModel& screen);
    // The step timer's tick and one beat of the beat detector.
    void tick(ButtonScreenModel& screen);
    void recieveBeat(ButtonScreenModel& screen);
    // Presses member `position` (0: the next one).
    void nextStep(ButtonScreenModel& screen, int position);
    // A click on list entry `entry` (from 0; -1: none) presses that member.
    void clickEntry(ButtonScreenModel& screen, int entry);
    // "Delete Event": the selected member goes.
    void deleteSelected();
    // An up-down click: the current member's wait, in memory only.
    void setWait(bool inMinutes, double value);
    // The Time and Beats buttons: the stepping swaps between minutes and beats.
    void swapMode();
    // "Insert Event": the next button pressed on the pages goes in before the
    // selected member, as a release-type member.
    void beginInsert();
    bool insertPending() const { return insertPending_; }
    // Writes the members as <page folder>/<name>.ZTO; false when the name
    // is refused. A new button (not `overWrite`, the changes of one already
    // placed) then waits for its place.
    bool save(ButtonScreenModel& screen, const QString& name, bool overWrite = false);
    QStringList listEntries() const;

    // A new auto-pilot: while recording, every sequence button pressed is
    // appended with the wait shown (minutes or beats).
    void setRecording(bool on);
    bool recording() const { return recording_; }
    void record(const QString& page, const QString& button, bool stack);

  private:
    bool recording_ = false;
    bool insertPending_ = false;
    void load(ButtonScreenModel& screen, const QString& button);
    void stop();
};

} // namespace buttons
