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

class Programmer {
  public:
    static constexpr const char* serviceName = "programmer";
    virtual ~Programmer() = default;

    virtual void selectgroup_Click(int index) {
        (void)index;
        absent(serviceName);
    }
    virtual void checkGroupSelected(int index) {
        (void)index;
        absent(serviceName);
    }
    // Main.shiftButton.
    virtual void setShiftButton(int value) {
        (void)value;
        absent(serviceName);
    }
    // Pops the "Groups" menu up and returns when it has closed.
    virtual void popupGroupMenu() { absent(serviceName); }
    // Caption of group menu entry i (added when missing); an empty caption removes it.
    virtual void setGroupMenuEntry(int index, const QString& caption) {
        (void)index;
        (void)caption;
        absent(serviceName);
    }
    // Pops the "Edit Current Fixture" menu up; matrixPixel picks which removal entry shows.
    virtual void popupFixtureMenu(bool matrixPixel) {
        (void)matrixPixel;
        absent(serviceName);
    }
    // Main.matrixToDelete.
    virtual void setMatrixToDelete(const QString& matrix) {
        (void)matrix;
        absent(serviceName);
    }
    virtual void clkDeleteMatrix_Click() { absent(serviceName); }
    // "View/Edit Start Channel".
    virtual void clkeditFixtureproperties_Click() { absent(serviceName); }
    // Locates the fixture; a mode other than 0 only gives the last located
    // one back.
    virtual void highLightFixture(long fixture, int mode) {
        (void)fixture;
        (void)mode;
        absent(serviceName);
    }
    // A channel set by hand leaves the current playback's running chase.
    virtual void makeLoneFixture(long channel) {
        (void)channel;
        absent(serviceName);
    }
    virtual void stepchange(long playback) {
        (void)playback;
        absent(serviceName);
    }
    // Main.play: GO on the current playback in Auto Trigger when fromChaser.
    virtual void play(int chaserToPlay, bool fromChaser) {
        (void)chaserToPlay;
        (void)fromChaser;
        absent(serviceName);
    }
    // Main.stopchase: mode 1 hands the edited channels back (and with
    // fromChase stops the current playback); mode 2 names the pause state.
    virtual void stopchase(int mode, bool fromChase) {
        (void)mode;
        (void)fromChase;
        absent(serviceName);
    }
    // The console's key shortcuts, for keys no window used (console key codes).
    virtual void Keyshortcuts(int keyCode, int shift) {
        (void)keyCode;
        (void)shift;
        absent(serviceName);
    }
    virtual void keyshortcutsup(int keyCode, int shift) {
        (void)keyCode;
        (void)shift;
        absent(serviceName);
    }
    // Main.listselect(listmouse, overrideFixture): the stage plot takes the
    // fixture list's marks (row overrideFixture marked first) as its selection.
    virtual void listselect(bool listMouse, long overrideFixture) {
        (void)listMouse;
        (void)overrideFixture;
        absent(serviceName);
    }
    // Removes the fixtures selected on the stage plot.
    virtual void removefixture_Click() { absent(serviceName); }
    // Removes the fixture of that name; false while the removal is not built.
    virtual bool removeAFixture(const QString& name) {
        (void)name;
        absent(serviceName);
        return false;
    }
    virtual void refreshAfterRemoveAFixture() { absent(serviceName); }
    virtual void renamefixture_Click() { absent(serviceName); }
    // "Edit Fixture Definition": the profile editor on the current fixture's light class.
    virtual void clkEditFixtureDefinition_Click() { absent(serviceName); }
    // The current playback's step on the console's panel; priority 10 locks
    // the panel's transport and recording controls and prints "LOCKED".
    virtual void showPlaybackOnPanel(const PlaybackPanel& panel) {
        (void)panel;
        absent(serviceName);
    }
    // The console's "Clear Current Sequence": asks, then clears the current playback.
    virtual void clearsequence_Click() { absent(serviceName); }
    // The console's two fade-time boxes show the current playback's fade time.
    virtual void showFadeTimeOnConsole(const QString& text) {
        (void)text;
        absent(serviceName);
    }
    // Main.mouseDownOnFade: the console's own fade slider is held.
    virtual bool fadeSliderHeld() {
        absent(serviceName);
        return false;
    }
    virtual QString userMode() {
        absent(serviceName);
        return {};
    }
    // Main.FormIsLoaded(name).
    virtual bool formIsLoaded(const QString& name) {
        (void)name;
        absent(serviceName);
        return false;
    }
    // The console's Stop button pressed and released.
    virtual void stopCurrentPlayback() { absent(serviceName); }
    // The Stop button pressed with this mouse button (1 primary, 2 secondary).
    virtual void pressStopButton(int button) {
        (void)button;
        absent(serviceName);
    }
    // The icons of the fixtures from fromFixture on, laid out on the stage plot.
    virtual void fixtureLayout(int fromFixture) {
        (void)fromFixture;
        absent(serviceName);
    }
    // The group menu from the group table.
    virtual void loadsyncmem() { absent(serviceName); }
    // Group k (1..256) deleted after the operator confirms, the later groups
    // moving down one; renamed through an input box.
    virtual void deleteAGroup(int index) {
        (void)index;
        absent(serviceName);
    }
    virtual void renameAGroup(int index) {
        (void)index;
        absent(serviceName);
    }
    // The fixtures of a list ("2,5,9", from 1) selected on the stage plot.
    virtual void selectFixtures(const QString& fixtures) {
        (void)fixtures;
        absent(serviceName);
    }
    // The current playback written as a sequence file (the console's own writer).
    virtual void saveASequence(const QString& file, const QString& autoStart, bool askMe) {
        (void)file, (void)autoStart, (void)askMe;
        absent(serviceName);
    }
    // Pan/tilt, shutter, colour mixing and light class of a fixture.
    virtual void deriveFixtureRoles(int fixture) {
        (void)fixture;
        absent(serviceName);
    }
    virtual void findSyncChannels() { absent(serviceName); }
    virtual void refreshLoadedFixtureTypes() { absent(serviceName); }
    // The console's "NEW Playback" button.
    virtual void newPlayback() { absent(serviceName); }
    // Selects every fixture with channels in the current playback.
    virtual void selectCurrentChaserActiveFixtures() { absent(serviceName); }
    // A fixture renamed: its stage-plot icon, its fixture-list line and the fixture properties window's alias
    // label follow.
    virtual void fixtureRenamed(int fixture, const QString& name) {
        (void)fixture;
        (void)name;
        absent(serviceName);
    }
    // Main.txtfadeTime(box), box 0..5; nothing without the console window.
    virtual std::optional<QString> consoleTimeBox(int box) {
        (void)box;
        absent(serviceName);
        return std::nullopt;
    }
    // Main.setFadeTimeSlider: the console's fade time from a slider value,
    // with "FADETIME Overide" ticked.
    virtual void setFadeTimeSlider(int value) {
        (void)value;
        absent(serviceName);
    }
    // Main.chkUseFadetime, "FADETIME Overide".
    virtual void setUseFadetime(bool on) {
        (void)on;
        absent(serviceName);
    }
    // Main.cmdCreateNew_Click(index).
    virtual void createNew(int index) {
        (void)index;
        absent(serviceName);
    }
    // Main.sldrDimmer.
    virtual void setConsoleDimmer(int value) {
        (void)value;
        absent(serviceName);
    }
    // The console mirrors the current playback's step times.
    virtual void showFadetimeOnMain() { absent(serviceName); }
    // ---- the console's playback panel ----
    // The name of the current playback's sequence; no answer while the
    // console cannot name it.
    virtual std::optional<QString> returnSequenceNameForCurrentChaser() {
        absent(serviceName);
        return std::nullopt;
    }
    // cmdAllPlaybacks.
    virtual void setAllPlaybacksCaption(const QString& caption) {
        (void)caption;
        absent(serviceName);
    }
    // Progress bar pBar(bar).
    virtual void setProgressValue(int bar, int value) {
        (void)bar;
        (void)value;
        absent(serviceName);
    }
    virtual void setProgressMax(int bar, int maximum) {
        (void)bar;
        (void)maximum;
        absent(serviceName);
    }
    // The stepNumber label, its text in colour (0x00BBGGRR).
    virtual void setStepNumber(const QString& text, int colour) {
        (void)text;
        (void)colour;
        absent(serviceName);
    }
    // cmdPause's colour.
    virtual void setPauseColour(int colour) {
        (void)colour;
        absent(serviceName);
    }
    // Main.closeProgram(click true); false when no console window took it.
    virtual bool closeProgram() {
        absent(serviceName);
        return false;
    }
    // Main.showClearAllState: the clear button reads "Clear Live" while an
    // altered or live playback exists, else "Clear All".
    virtual void showClearAllState() { absent(serviceName); }
    // The grand blackout: Main.lblBlackout_Click toggles it.
    virtual void lblBlackout_Click() { absent(serviceName); }
    // Main.returnGrandBlackoutState: the grand blackout holds.
    virtual bool returnGrandBlackoutState() {
        absent(serviceName);
        return false;
    }
    // Main.recieveMidiNote: the wing and learned notes on the current
    // playback; true when it used the message.
    virtual bool mainRecieveMidiNote(const QString& note, const QString& channel, const QString& velocity) {
        (void)note, (void)channel, (void)velocity;
        absent(serviceName);
        return false;
    }
    // Stores the live look in the current playback's current step when its
    // chase is stopped and it has one step, first removing that step's events
    // of the palette page on show.
    virtual void autoRecord() { absent(serviceName); }
};

inline Programmer& programmer() {
    return get<Programmer>();
}

} // namespace services
