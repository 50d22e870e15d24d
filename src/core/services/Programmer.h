#pragma once
// Services of the programmer: the console window's group, fixture and
// matrix commands and its user mode.
#include "core/Services.h"

#include <QString>
#include <optional>

namespace services {

// What the console's current-playback panel shows of a step of the current playback.
struct PlaybackPanel {
    QString stepText; // "C:M"
    // The time boxes (fade up, fade down, delay up, delay down, follow, next
    // scene) and the auto-follow button, only for a playback with a console slot.
    bool showTimes = false;
    QString times[6];
    bool waitForGo = false;
    int priority = 5; // 10 locks the panel
    QString command;  // the step command's title, "Command" for none
    QString sceneName;
    bool showTempo = false;
    QString tempo; // the playback's tempo label
};

class AbsentProgrammer;

class Programmer {
  public:
    using Absent = AbsentProgrammer;
    static constexpr const char* serviceName = "programmer";
    virtual ~Programmer() = default;

    virtual void selectgroup_Click(int index) = 0;
    virtual void checkGroupSelected(int index) = 0;
    // Main.shiftButton.
    virtual void setShiftButton(int value) = 0;
    // Pops the "Groups" menu up and returns when it has closed.
    virtual void popupGroupMenu() = 0;
    // Caption of group menu entry i (added when missing); an empty caption removes it.
    virtual void setGroupMenuEntry(int index, const QString& caption) = 0;
    // Pops the "Edit Current Fixture" menu up; matrixPixel picks which removal entry shows.
    virtual void popupFixtureMenu(bool matrixPixel) = 0;
    // Main.matrixToDelete.
    virtual void setMatrixToDelete(const QString& matrix) = 0;
    virtual void clkDeleteMatrix_Click() = 0;
    // "View/Edit Start Channel".
    virtual void clkeditFixtureproperties_Click() = 0;
    // Locates the fixture; a mode other than 0 only gives the last located
    // one back.
    virtual void highLightFixture(long fixture, int mode) = 0;
    // A channel set by hand leaves the current playback's running chase.
    virtual void makeLoneFixture(long channel) = 0;
    virtual void stepchange(long playback) = 0;
    // Main.play: GO on the current playback in Auto Trigger when fromChaser.
    virtual void play(int chaserToPlay, bool fromChaser) = 0;
    // Main.stopchase: mode 1 hands the edited channels back (and with
    // fromChase stops the current playback); mode 2 names the pause state.
    virtual void stopchase(int mode, bool fromChase) = 0;
    // The console's key shortcuts, for keys no window used (console key codes).
    virtual void Keyshortcuts(int keyCode, int shift) = 0;
    virtual void keyshortcutsup(int keyCode, int shift) = 0;
    // removepath_Click: the master shortcut of button dialogIndex loses its
    // file (asking whether to delete the file too) and the show is saved.
    virtual void removepath_Click() = 0;
    // Main.listselect(listmouse, overrideFixture): the stage plot takes the
    // fixture list's marks (row overrideFixture marked first) as its selection.
    virtual void listselect(bool listMouse, long overrideFixture) = 0;
    // Removes the fixtures selected on the stage plot.
    virtual void removefixture_Click() = 0;
    // Removes the fixture of that name; false when no fixture has it.
    virtual bool removeAFixture(const QString& name) = 0;
    virtual void refreshAfterRemoveAFixture() = 0;
    virtual void renamefixture_Click() = 0;
    // "Edit Fixture Definition": the profile editor on the current fixture's light class.
    virtual void clkEditFixtureDefinition_Click() = 0;
    // The current playback's step on the console's panel; priority 10 locks
    // the panel's transport and recording controls and prints "LOCKED".
    virtual void showPlaybackOnPanel(const PlaybackPanel& panel) = 0;
    // The console's "Clear Current Sequence": asks, then clears the current playback.
    virtual void clearsequence_Click() = 0;
    // The console's two fade-time boxes show the current playback's fade time.
    virtual void showFadeTimeOnConsole(const QString& text) = 0;
    // Main.mouseDownOnFade: the console's own fade slider is held.
    virtual bool fadeSliderHeld() = 0;
    virtual QString userMode() = 0;
    // Main.FormIsLoaded(name).
    virtual bool formIsLoaded(const QString& name) = 0;
    // The console's Stop button pressed and released.
    virtual void stopCurrentPlayback() = 0;
    // The Stop button pressed with this mouse button (1 primary, 2 secondary).
    virtual void pressStopButton(int button) = 0;
    // The icons of the fixtures from fromFixture on, laid out on the stage plot.
    virtual void fixtureLayout(int fromFixture) = 0;
    // The group menu from the group table.
    virtual void loadsyncmem() = 0;
    // Group k (1..256) deleted after the operator confirms, the later groups
    // moving down one; renamed through an input box.
    virtual void deleteAGroup(int index) = 0;
    virtual void renameAGroup(int index) = 0;
    // The fixtures of a list ("2,5,9", from 1) selected on the stage plot.
    virtual void selectFixtures(const QString& fixtures) = 0;
    // The current playback written as a sequence file (the console's own writer).
    virtual void saveASequence(const QString& file, const QString& autoStart, bool askMe) = 0;
    // Pan/tilt, shutter, colour mixing and light class of fixtures first..last.
    virtual void deriveFixtureRoles(int first, int last) = 0;
    virtual void findSyncChannels() = 0;
    virtual void refreshLoadedFixtureTypes() = 0;
    // The console's "NEW Playback" button.
    virtual void newPlayback() = 0;
    // Selects every fixture with channels in the current playback.
    virtual void selectCurrentChaserActiveFixtures() = 0;
    // A fixture renamed: its stage-plot icon, its fixture-list line and the fixture properties window's alias
    // label follow.
    virtual void fixtureRenamed(int fixture, const QString& name) = 0;
    // Main.txtfadeTime(box), box 0..5; nothing without the console window.
    virtual std::optional<QString> consoleTimeBox(int box) = 0;
    // Main.txtfadeTime(box) shows text; nothing without the console window.
    virtual void setConsoleTimeBox(int box, const QString& text) = 0;
    // Main.setFadeTimeSlider: the console's fade time from a slider value,
    // with "FADETIME Overide" ticked.
    virtual void setFadeTimeSlider(int value) = 0;
    // Main.chkUseFadetime, "FADETIME Overide".
    virtual void setUseFadetime(bool on) = 0;
    // Main.cmdCreateNew_Click(index).
    virtual void createNew(int index) = 0;
    // Main.sldrDimmer.
    virtual void setConsoleDimmer(int value) = 0;
    // The console mirrors the current playback's step times.
    virtual void showFadetimeOnMain() = 0;
    // ---- the console's playback panel ----
    // The name of the current playback's sequence; no answer while the
    // console cannot name it.
    virtual std::optional<QString> returnSequenceNameForCurrentChaser() = 0;
    // cmdAllPlaybacks.
    virtual void setAllPlaybacksCaption(const QString& caption) = 0;
    // Progress bar pBar(bar).
    virtual void setProgressValue(int bar, int value) = 0;
    virtual void setProgressMax(int bar, int maximum) = 0;
    // The stepNumber label, its text in colour (0x00BBGGRR).
    virtual void setStepNumber(const QString& text, int colour) = 0;
    // cmdPause's colour.
    virtual void setPauseColour(int colour) = 0;
    // Main.closeProgram(click true); false when no console window took it.
    virtual bool closeProgram() = 0;
    // Main.showClearAllState: the clear button reads "Clear Live" while an
    // altered or live playback exists, else "Clear All".
    virtual void showClearAllState() = 0;
    // The grand blackout: Main.lblBlackout_Click toggles it.
    virtual void lblBlackout_Click() = 0;
    // Main.returnGrandBlackoutState: the grand blackout holds.
    virtual bool returnGrandBlackoutState() = 0;
    // Main.recieveMidiNote: the wing and learned notes on the current
    // playback; true when it used the message.
    virtual bool mainRecieveMidiNote(const QString& note, const QString& channel,
                                     const QString& velocity) = 0;
    // Stores the live look in the current playback's current step when its
    // chase is stopped and it has one step, first removing that step's events
    // of the palette page on show.
    virtual void autoRecord() = 0;
    // ---- the program's reset (core/ShowReset.h) ----
    // No fixture located (its snapshot of the output dropped), no colour
    // pick pending, no live key held.
    virtual void resetShow() = 0;
};

// The programmer absent: what the console answers before installAllSeams()
// and in tests that start below the windows.
class AbsentProgrammer : public Programmer {
  public:
    void resetShow() override {}
    void selectgroup_Click(int index) override { (void)index; }
    void checkGroupSelected(int index) override { (void)index; }
    void setShiftButton(int value) override { (void)value; }
    void popupGroupMenu() override {}
    void setGroupMenuEntry(int index, const QString& caption) override {
        (void)index;
        (void)caption;
    }
    void popupFixtureMenu(bool matrixPixel) override { (void)matrixPixel; }
    void setMatrixToDelete(const QString& matrix) override { (void)matrix; }
    void clkDeleteMatrix_Click() override {}
    void clkeditFixtureproperties_Click() override {}
    void highLightFixture(long fixture, int mode) override {
        (void)fixture;
        (void)mode;
    }
    void makeLoneFixture(long channel) override { (void)channel; }
    void stepchange(long playback) override { (void)playback; }
    void play(int chaserToPlay, bool fromChaser) override {
        (void)chaserToPlay;
        (void)fromChaser;
    }
    void stopchase(int mode, bool fromChase) override {
        (void)mode;
        (void)fromChase;
    }
    void Keyshortcuts(int keyCode, int shift) override {
        (void)keyCode;
        (void)shift;
    }
    void keyshortcutsup(int keyCode, int shift) override {
        (void)keyCode;
        (void)shift;
    }
    void removepath_Click() override {}
    void listselect(bool listMouse, long overrideFixture) override {
        (void)listMouse;
        (void)overrideFixture;
    }
    void removefixture_Click() override {}
    bool removeAFixture(const QString& name) override {
        (void)name;
        return false;
    }
    void refreshAfterRemoveAFixture() override {}
    void renamefixture_Click() override {}
    void clkEditFixtureDefinition_Click() override {}
    void showPlaybackOnPanel(const PlaybackPanel& panel) override { (void)panel; }
    void clearsequence_Click() override {}
    void showFadeTimeOnConsole(const QString& text) override { (void)text; }
    bool fadeSliderHeld() override { return false; }
    QString userMode() override { return {}; }
    bool formIsLoaded(const QString& name) override {
        (void)name;
        return false;
    }
    void stopCurrentPlayback() override {}
    void pressStopButton(int button) override { (void)button; }
    void fixtureLayout(int fromFixture) override { (void)fromFixture; }
    void loadsyncmem() override {}
    void deleteAGroup(int index) override { (void)index; }
    void renameAGroup(int index) override { (void)index; }
    void selectFixtures(const QString& fixtures) override { (void)fixtures; }
    void saveASequence(const QString& file, const QString& autoStart, bool askMe) override {
        (void)file, (void)autoStart, (void)askMe;
    }
    void deriveFixtureRoles(int first, int last) override {
        (void)first;
        (void)last;
    }
    void findSyncChannels() override {}
    void refreshLoadedFixtureTypes() override {}
    void newPlayback() override {}
    void selectCurrentChaserActiveFixtures() override {}
    void fixtureRenamed(int fixture, const QString& name) override {
        (void)fixture;
        (void)name;
    }
    void setConsoleTimeBox(int box, const QString& text) override { (void)box, (void)text; }
    std::optional<QString> consoleTimeBox(int box) override {
        (void)box;
        return std::nullopt;
    }
    void setFadeTimeSlider(int value) override { (void)value; }
    void setUseFadetime(bool on) override { (void)on; }
    void createNew(int index) override { (void)index; }
    void setConsoleDimmer(int value) override { (void)value; }
    void showFadetimeOnMain() override {}
    std::optional<QString> returnSequenceNameForCurrentChaser() override { return std::nullopt; }
    void setAllPlaybacksCaption(const QString& caption) override { (void)caption; }
    void setProgressValue(int bar, int value) override {
        (void)bar;
        (void)value;
    }
    void setProgressMax(int bar, int maximum) override {
        (void)bar;
        (void)maximum;
    }
    void setStepNumber(const QString& text, int colour) override {
        (void)text;
        (void)colour;
    }
    void setPauseColour(int colour) override { (void)colour; }
    bool closeProgram() override { return false; }
    void showClearAllState() override {}
    void lblBlackout_Click() override {}
    bool returnGrandBlackoutState() override { return false; }
    bool mainRecieveMidiNote(const QString& note, const QString& channel, const QString& velocity) override {
        (void)note, (void)channel, (void)velocity;
        return false;
    }
    void autoRecord() override {}
};

inline Programmer& programmer() {
    return get<Programmer>();
}

} // namespace services
