#pragma once
// The sequence button screen without its widgets: the page strip, the
// buttons of the open page with their state words and places, the running
// buttons, and the press path from a press to a running or released
// playback. The window draws what this holds; the playbacks are reached
// through a PlaybackPort, so the logic runs in tests without a frame.
#include "buttons/ButtonFiles.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace buttons {

// What the screen asks of the frame, by playback number.
class PlaybackPort {
  public:
    virtual ~PlaybackPort() = default;
    virtual int documentCount() = 0;
    // The sequence file of playback p; empty when no playback has that
    // number or while it fades out to clear after a release.
    virtual QString sequenceOf(int p) = 0;
    // GO mode, auto-GO on its current step, or its step timer runs.
    virtual bool isRunning(int p) = 0;
    virtual long triggerType(int p) = 0;
    virtual void setTriggerType(int p, long type) = 0;
    virtual int priority(int p) = 0;
    virtual void setPriority(int p, int priority, bool refresh) = 0;
    // Clears a playback still fading this file out; true when one was.
    virtual bool stopFadeOutByName(const QString& fullFile) = 0;
    // The playback holding the file named below <program>/Sequences (0: none).
    virtual int playbackHolding(const QString& relativeFile) = 0;
    // Loads into the first idle playback (one is added when none is) and
    // starts it; the playback's number.
    virtual int load(const QString& fullFile, bool crossfade, int dimmer, int speed) = 0;
    // Loads into playback p (a sequence already loaded there is reloaded in
    // its own playback), or as load() does when p is 0.
    virtual int loadInto(int p, const QString& fullFile, int dimmer) {
        (void)p;
        return load(fullFile, false, dimmer, 0);
    }
    virtual void fadeOut(int p) = 0;
    virtual void hide(int p) = 0;
    virtual void refreshChannels(int p) = 0;
    virtual void setGrandMaster(int percent) = 0;
    // The playback's dimmer from a MIDI level (0 to 100).
    virtual void setDimmer(int p, int level, bool proportional) { (void)p, (void)level, (void)proportional; }
    // The group submaster page's controls, as MIDI targets.
    virtual void setGroupSubMaster(int group, int level) { (void)group, (void)level; }
    virtual void clickBlackOut() {}
    virtual void groupGo(int group) { (void)group; }
    virtual void groupForward(int group) { (void)group; }
    virtual void groupBack(int group) { (void)group; }
    // One step of playback p's fade time slider.
    virtual void stepFadeTime(int p, bool up) { (void)p, (void)up; }
    virtual void togglePause(int p) { (void)p; }
    // GO on playback p; 0 gives it to the current playback.
    virtual void goLoaded(int p) { (void)p; }
    // The group submaster page's current-sequence box of the group.
    virtual void setGroupsCurrentSequence(int group, const QString& name) { (void)group, (void)name; }
    // Playback p one step back or on, or played on from its loaded step in
    // auto mode.
    // Playback p lets go of its sequence (its file was renamed).
    virtual void clearSequence(int p) { (void)p; }
    // The first playback running the sequence of that bare name takes its
    // channels again.
    virtual void refreshUsingSequence(const QString& name) { (void)name; }
    // Playback p's fade time, in place of its sequence's own.
    virtual void setFadeTime(int p, int time) { (void)p, (void)time; }
    virtual void stepBack(int p) { (void)p; }
    virtual void stepForward(int p) { (void)p; }
    virtual void playAuto(int p) { (void)p; }
};

// The record of one running sequence button.
struct clsSequence {
    QString myMulti;
    int myPlayback = 0;
    QString myButtonGroup = QStringLiteral("0");
    int myIndex = 0;
    QString myPage;
    double currentY = 0;
    double currentX = 0;
    QString theName;
    // When the button started, counted from the screen's creation: the
    // running buttons are collected in the order they started.
    quint64 startOrder = 0;
};

enum class Picture { Off, On, Locked, Audio, LockedAudio, MultiOff, MultiOn };

struct Button {
    QString name;
    ButtonKind kind = ButtonKind::Sequence;
    QString tag = QStringLiteral("off"); // the state word
    double left = 0, top = 0;            // twips
    Picture picture = Picture::Off;
    bool fading = false;   // the "FADING OUT" face
    int fadePercent = 100; // the fade-out bar while below 100
    bool visible = false;
};

struct PageButton {
    QString name;    // the folder's name (the tool tip)
    QString caption; // the name, with "(shortcut)" when one is assigned
    bool running = false;
};

class ButtonScreenModel {
  public:
    explicit ButtonScreenModel(PlaybackPort& port);
    PlaybackPort& port() { return port_; }

    // ---- state ----
    std::vector<PageButton> pages; // the page strip, element 0 unused ("Add New Page")
    int highlightedPage = 0;       // the green page button, 0 for none
    int currentPageIndex = 0;
    QString currentPage;
    std::vector<Button> buttons; // element 0 is the template
    int currentPageButtonCount = 0;
    QMap<QString, clsSequence> shortcutCollection; // by trimmed name
    QStringList runningMultiButtons;
    QString runningAutoPilot; // the auto-pilot button that steps
    QString selectedButtonName;
    int selectedButtonIndex = 0;
    QString pageMode = QStringLiteral("Release");
    double theCurrentY = 0;
    int lastLoadedPlayback = 0;
    int movingButtonIndex = 0;
    bool holdActive = false;
    int holdTicks = 0;
    bool bumpChecked = false;
    bool firstLoad = false;
    bool fadeDonePending = false;
    double windowWidth = 14130, windowHeight = 8000; // twips
    int grandMaster = 100;
    // The page's group faders (0 to 100), read from its settings when it
    // opens and moved from the group submaster page; element 0, no group,
    // is the hidden template at 100.
    std::array<int, 11> groupLevels{100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
    int groupLevel(int group) const;

    // ---- what the window does for it ----
    std::function<void(int)> buttonChanged = [](int) {}; // redraw one face
    std::function<void()> pageChanged = [] {};           // rebuild buttons and strip
    std::function<void()> stripChanged = [] {};          // recolour the page strip
    std::function<void(int)> contextMenu = [](int) {};   // the button menu pops up
    std::function<void(int)> bringToFront = [](int) {};  // a grouped button starts
    std::function<void(bool)> buttonTimer = [](bool) {}; // the 100 ms timer on or off
    std::function<void()> startWizard = [] {};           // the start wizard opens
    std::function<void()> beginButtonMove = [] {};       // hold on a button: its move starts
    std::function<void()> placementPrompt = [] {};       // "Click Screen To ..." shows
    std::function<double()> secondsClock;                // for the fade-end rule
    std::function<QString()> userMode = [] { return QString(); };

    // ---- page strip and pages ----
    void loadPageButtons();
    void openPage(int index);
    void pressActivePageButton();
    void pressPageButton(const QString& text);
    void refreshCurrentPage();
    void buildPageButtons(const QString& page);
    void deleteCurrentPage();
    // The key and MIDI assignments of every button of the current page go,
    // so that a later page of the same name starts without them.
    void deletePageShortcuts();
    void deleteAllPages();
    void markPagesWithRunningButtons();
    // The group faders of the current page from its settings ("SubMaster",
    // or "SubSpeed" for a group in "Speed" mode; 100 when not stored).
    void getGroupSubMaster();
    // A group fader moved to value: the group's running buttons on this page
    // take it as their dimmer, or as their fade time in "Speed" mode, and the
    // page's settings keep it.
    void adjustCurrentPageGroup(int group, int value);
    // The new button awaiting its place joins the group (its group is stored
    // in the page's settings); nothing when no button awaits placement.
    void placeButtonInGroup(int group);
    QString getPageShortcut(const QString& page) const;

    // ---- presses ----
    // interactive: a mouse press on the screen; a press from MIDI, the remote
    // or a timer reports without a modal box.
    void beginButtonPress(int index, int mouseButton, int shift, double x, double y);
    void pressSequenceButton(int index, int mouseButton, int shift, double x, double y,
                             bool interactive = true);
    void toggleSequenceButton(int index, int stack, int crossfade, bool interactive);
    // A schedule's "Sequence Button" row: show folder, page and file name
    // separated by backslashes; the button's page opens and the button toggles.
    void processSequenceButtonFromScheduler(const QString& relative);
    int executecmdSequence(int index, int crossfade, int dimmer, int speed);
    void releaseAllOnPage(int callingIndex);
    // The wing's release-all key also stops the page's running auto-pilot
    // and presses its running timeline buttons off.
    void stopRunningAutoPilot();
    void stopRunningTimelineButtons();
    void releaseAllMultiOnPage(int callingIndex, bool all);
    void releaseAllAndCreateNew(bool release);
    void removeAllButtonCollections();
    bool isButtonLocked(int index);
    // The arrow keys on a focused running button: Left steps its playback
    // back, Right on, Up plays it on in auto mode; other keys do nothing.
    void stepButtonPlayback(int keyCode, int playback);
    // A key on the focused button of the index: its arrows step its playback.
    void buttonKeyDown(int index, int keyCode);
    bool isButtonAudioTriggered(int index);

    // ---- running buttons and faces ----
    int returnButtonPlayback(const QString& buttonName);
    // The playback a press on the button acts on: the one whose running its
    // face shows, else the first that holds its file (0: none).
    int buttonPlayback(const QString& buttonName);
    // What the button's playback does, on the current page: runs it, fades
    // it out to clear after a release, or neither.
    enum class RunState { Off, On, FadingOut };
    RunState playbackStateOf(const QString& buttonName);
    // The one place a sequence button's state is made: its face, its word,
    // the saved states and the remote all follow its playback.
    void showPlaybackState(int index);
    void setButtonPicture(int index);
    void saveButtonState(int index, const QString& word);
    void addRunningButton(const clsSequence& record, const QString& key);
    void refreshPageOnly();
    // Every face of the page re-synced with its playback and its state saved,
    // after the return to playback mode; the running-button records stay.
    void updateCurrentPage();
    void refreshCurrentlyPlaying();
    void updateFadeOutText(const QString& sequenceFile, int percent);
    void doneWithFade(bool bypass);
    void checkDoneWithFadeDelay();
    void runButtonTimerTick();
    // The screen brought back to where the operator left it, on the first
    // tick of a new screen: the start-up button of zlc.ini, or else every
    // button saved as running (locked ones locked again); then the remote's
    // model is rebuilt.
    void startUpSequencesFromIniFile();
    // One button saved as running pressed again by the restore.
    void restorePress(int index);
    bool startupRestoreActive = false;
    int returnNameCount(const QString& text) const;
    int returnButtonIndex(const QString& name) const;

    // ---- assignments, the control wing and the button menu ----
    // The key, else the MIDI note and channel, assigned to the button on the
    // current page (index 0 or less: the name given).
    QString getMyKeyboardShortcut(int index, const QString& name) const;
    void lightWingPageButton(int note);
    // The wing pad of the button's MIDI note lit while it is on, dark otherwise.
    void lightWingPad(int index);
    // The button carries an active timer on this page (buttonTimers.ini).
    bool isButtonTimerActive(const QString& buttonName) const;
    // A note from the MIDI input (sequenceName empty: looked up in the show's
    // MIDI shortcuts); true when a page or a button took it.
    bool recieveMidiNote(QString note, QString channel, const QString& velocity, const QString& sequenceName);
    // The control wing's page keys; true when one took the message.
    bool recieveMidiForWing(QString& note, QString& channel, QString& velocity);
    // The lowest level seen since a hysteresis target last acted.
    int midiTargetLevel = 0;
    void turnOffWingIndicators();
    // "Edit Button Sequence on Playback" / "Edit Multi Button".
    void editButtonSequence();
    QString currentMultiEditing;

    // ---- layout ----
    void saveNewButtonPosition(const QString& name, bool overRide);
    // The button waits for its place: the page's next click puts it there
    // (placeButtonOnPage), and the window shows its prompt until then.
    void promptPlacement(const QString& name);
    QString pendingNewButtonName;
    bool flashButton = false;
    void placeButtonOnPage();
    void followPageMouse(double x, double y);
    void endButtonMove();
    int returnButtonAtSamePosition(int index) const;
    // A button still on the new-button place whose MIDI note is a wing
    // fader goes above that fader's column (true when it was moved). A new
    // button that waited for placement stays there: its wait ends.
    bool autoAssignPosition(const QString& name);
    int moveStartTop = 0, moveStartLeft = 0;

    // Paths of a button of the current page.
    QString fullFileName(const QString& name) const;
    QString relativeFileName(const QString& name) const;

    // The running sequence buttons, in the order they started.
    std::vector<clsSequence> runningInStartOrder() const;

  private:
    quint64 nextStartOrder_ = 0;
    // The toggle itself, without the recording of the press.
    void switchSequenceButton(int index, int stack, int crossfade, bool interactive);
    void report(const QString& text, bool interactive);
    void dropRecord(const QString& key);
    void placeButtonOnGrid(int count, int perRow, double& rowTop);
    void pressListButton(int index);
    void newPage();
    PlaybackPort& port_;
    double lastFadeDoneTime_ = -1e9;
};

} // namespace buttons
