#pragma once
// Services of the sequence button screen frmSequenceShortcuts: its pages,
// the buttons' places, the tap-sync option and its MIDI handlers.
#include "core/Services.h"

#include <QString>
#include <optional>

namespace services {

class ButtonScreen {
  public:
    static constexpr const char* serviceName = "sequence button screen";
    virtual ~ButtonScreen() = default;

    virtual void loadPageButtons() { absent(serviceName); }
    virtual void pressActivePageButton() { absent(serviceName); }
    virtual void setButtonTimer(bool on) {
        (void)on;
        absent(serviceName);
    }
    virtual void deleteAllPages() { absent(serviceName); }
    virtual void refreshCurrentlyPlaying() { absent(serviceName); }
    // A key the console or a page passes on to the button screen.
    virtual void buttonScreenKey(int key, int shift, bool down) {
        (void)key;
        (void)shift;
        (void)down;
        absent(serviceName);
    }

    // frmSequenceShortcuts.currentPage: the page folder's name (empty without the screen).
    virtual QString currentPage() {
        absent(serviceName);
        return {};
    }
    virtual void saveNewButtonPosition(const QString& buttonName) {
        (void)buttonName;
        absent(serviceName);
    }
    // Opens the button's page and presses it; the file is named as show,
    // page and file name below the Sequences folder.
    virtual void processSequenceButtonFromScheduler(const QString& file) {
        (void)file;
        absent(serviceName);
    }
    // Starts every member sequence of the multi button stored in the file.
    virtual void startMultiButton(const QString& file) {
        (void)file;
        absent(serviceName);
    }
    // A press from the web remote: the page (from 1, as the strip) opened
    // when another is shown, then a left click on its button. False when
    // the page or the button is not there.
    virtual bool pressWebButton(int button, int page) {
        (void)button, (void)page;
        absent(serviceName);
        return false;
    }
    // Closes the sequence properties dialog.
    virtual void unloadSequenceProperties() { absent(serviceName); }
    // The sequence button properties dialog, shown (not modal) and top-most.
    virtual void showSequenceProperties() { absent(serviceName); }
    // The same dialog closed and loaded afresh, its default name taken from
    // the sequence of `playback` (the console's "Save Sequence").
    virtual void openSequencePropertiesFor(int playback) {
        (void)playback;
        absent(serviceName);
    }
    // The tap-sync option "Global" (optAll 0) is chosen.
    virtual bool tapSyncGlobal() {
        absent(serviceName);
        return false;
    }
    // Redraws the buttons of the page shown.
    virtual void refreshPageOnly() { absent(serviceName); }
    // Re-syncs every button of the page shown with its playback (the return
    // to playback mode).
    virtual void updateCurrentPage() { absent(serviceName); }
    // The screen's first start-up (the restore of the saved button states)
    // has run; until then its pages hold no state worth writing back.
    virtual bool firstLoadDone() { return false; }
    // The MIDI shortcuts of the buttons (sequence empty: every button);
    // true when a button took the message.
    virtual bool buttonsRecieveMidiNote(const QString& note, const QString& channel, const QString& velocity,
                                        const QString& sequence) {
        (void)note, (void)channel, (void)velocity, (void)sequence;
        absent(serviceName);
        return false;
    }
    // The wing's page buttons and group faders; may change the texts the
    // later handlers see.
    virtual bool buttonsRecieveMidiForWing(QString& note, QString& channel, QString& velocity) {
        (void)note, (void)channel, (void)velocity;
        absent(serviceName);
        return false;
    }
    // ---- polled by the master tick ----
    // The buttons waiting for a fade to end (every tick).
    virtual void checkDoneWithFadeDelay() { absent(serviceName); }
    // ---- a playback's fade out ----
    virtual void doneWithFade(bool byPass) {
        (void)byPass;
        absent(serviceName);
    }
    // The button of this sequence file shows how far its fade out is.
    virtual void updateFadeOutText(const QString& file, int percent) {
        (void)file;
        (void)percent;
        absent(serviceName);
    }
    // ---- button groups, for the group submaster page: groups are numbered
    // from 1 on the current page ----
    virtual void pressGoFromSubmaster(int group, int crossfade, float time, int timeOverride) {
        (void)group;
        (void)crossfade;
        (void)time;
        (void)timeOverride;
        absent(serviceName);
    }
    // The sequence of the group's newly highlighted button; no answer
    // without a button screen (the page keeps what it shows).
    virtual std::optional<QString> highlightNextButtonInGroup(int group) {
        (void)group;
        absent(serviceName);
        return std::nullopt;
    }
    virtual std::optional<QString> highlightPreviousButtonInGroup(int group) {
        (void)group;
        absent(serviceName);
        return std::nullopt;
    }
    virtual void adjustCurrentPageGroup(int group, int value) {
        (void)group;
        (void)value;
        absent(serviceName);
    }
    virtual void placeButtonInGroup(int group) {
        (void)group;
        absent(serviceName);
    }
    virtual int returnButtonIndexForGroup(int group) {
        (void)group;
        absent(serviceName);
        return 0;
    }
    virtual void releaseAllOnPage(int button) {
        (void)button;
        absent(serviceName);
    }
};

inline ButtonScreen& buttonScreen() {
    return get<ButtonScreen>();
}

} // namespace services
