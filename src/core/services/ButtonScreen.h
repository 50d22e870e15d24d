#pragma once
// Services of the sequence button screen frmSequenceShortcuts: its pages,
// the buttons' places, the tap-sync option and its MIDI handlers.
#include "core/Services.h"

#include <QString>
#include <optional>

namespace services {

class AbsentButtonScreen;

class ButtonScreen {
  public:
    using Absent = AbsentButtonScreen;
    static constexpr const char* serviceName = "sequence button screen";
    virtual ~ButtonScreen() = default;

    virtual void loadPageButtons() = 0;
    virtual void pressActivePageButton() = 0;
    // Runs the start-up restore of the buttons' states again (the remote just
    // switched on): it also rebuilds the remote's pages and buttons.
    virtual void startUpSequencesFromIniFile() = 0;
    virtual void setButtonTimer(bool on) = 0;
    virtual void deleteAllPages() = 0;
    virtual void refreshCurrentlyPlaying() = 0;
    // A key the console or a page passes on to the button screen.
    virtual void buttonScreenKey(int key, int shift, bool down) = 0;

    // frmSequenceShortcuts.currentPage: the page folder's name (empty without the screen).
    virtual QString currentPage() = 0;
    virtual void saveNewButtonPosition(const QString& buttonName) = 0;
    // Opens the button's page and presses it; the file is named as show,
    // page and file name below the Sequences folder.
    virtual void processSequenceButtonFromScheduler(const QString& file) = 0;
    // Starts every member sequence of the multi button stored in the file.
    virtual void startMultiButton(const QString& file) = 0;
    // A press from the web remote: the page (from 1, as the strip) opened
    // when another is shown, then a left click on its button. False when
    // the page or the button is not there.
    virtual bool pressWebButton(int button, int page) = 0;
    // Closes the sequence properties dialog.
    virtual void unloadSequenceProperties() = 0;
    // The sequence button properties dialog, shown (not modal) and top-most.
    virtual void showSequenceProperties() = 0;
    // The same dialog closed and loaded afresh, its default name taken from
    // the sequence of `playback` (the console's "Save Sequence").
    virtual void openSequencePropertiesFor(int playback) = 0;
    // The tap-sync option "Global" (optAll 0) is chosen.
    virtual bool tapSyncGlobal() = 0;
    // Redraws the buttons of the page shown.
    virtual void refreshPageOnly() = 0;
    // A sequence saved in place by playback p: its button's picture (the
    // sequence file's path without extension + ".bmp"), when it has one, is
    // composed again from the playback's events.
    virtual void updateButtonPicture(const QString& sequenceWithoutExtension, int playback) = 0;
    // Re-syncs every button of the page shown with its playback (the return
    // to playback mode).
    virtual void updateCurrentPage() = 0;
    // The screen's first start-up (the restore of the saved button states)
    // has run; until then its pages hold no state worth writing back.
    virtual bool firstLoadDone() = 0;
    // The MIDI shortcuts of the buttons (sequence empty: every button);
    // true when a button took the message.
    virtual bool buttonsRecieveMidiNote(const QString& note, const QString& channel, const QString& velocity,
                                        const QString& sequence) = 0;
    // The wing's page buttons and group faders; may change the texts the
    // later handlers see.
    virtual bool buttonsRecieveMidiForWing(QString& note, QString& channel, QString& velocity) = 0;
    // ---- polled by the master tick ----
    // The buttons waiting for a fade to end (every tick).
    virtual void checkDoneWithFadeDelay() = 0;
    // ---- a playback's fade out ----
    virtual void doneWithFade(bool byPass) = 0;
    // The button of this sequence file shows how far its fade out is.
    virtual void updateFadeOutText(const QString& file, int percent) = 0;
    // ---- button groups, for the group submaster page: groups are numbered
    // from 1 on the current page ----
    virtual void pressGoFromSubmaster(int group, int crossfade, float time, int timeOverride) = 0;
    // The sequence of the group's newly highlighted button; no answer
    // without a button screen (the page keeps what it shows).
    virtual std::optional<QString> highlightNextButtonInGroup(int group) = 0;
    virtual std::optional<QString> highlightPreviousButtonInGroup(int group) = 0;
    virtual void adjustCurrentPageGroup(int group, int value) = 0;
    virtual void placeButtonInGroup(int group) = 0;
    virtual int returnButtonIndexForGroup(int group) = 0;
    virtual void releaseAllOnPage(int button) = 0;
};

// The sequence button screen absent: what the console answers before installAllSeams()
// and in tests that start below the windows.
class AbsentButtonScreen : public ButtonScreen {
  public:
    void loadPageButtons() override {}
    void pressActivePageButton() override {}
    void startUpSequencesFromIniFile() override {}
    void setButtonTimer(bool on) override { (void)on; }
    void deleteAllPages() override {}
    void refreshCurrentlyPlaying() override {}
    void buttonScreenKey(int key, int shift, bool down) override {
        (void)key;
        (void)shift;
        (void)down;
    }
    QString currentPage() override { return {}; }
    void saveNewButtonPosition(const QString& buttonName) override { (void)buttonName; }
    void processSequenceButtonFromScheduler(const QString& file) override { (void)file; }
    void startMultiButton(const QString& file) override { (void)file; }
    bool pressWebButton(int button, int page) override {
        (void)button, (void)page;
        return false;
    }
    void unloadSequenceProperties() override {}
    void showSequenceProperties() override {}
    void openSequencePropertiesFor(int playback) override { (void)playback; }
    bool tapSyncGlobal() override { return false; }
    void refreshPageOnly() override {}
    void updateCurrentPage() override {}
    void updateButtonPicture(const QString& sequenceWithoutExtension, int playback) override {
        (void)sequenceWithoutExtension, (void)playback;
    }
    bool firstLoadDone() override { return false; }
    bool buttonsRecieveMidiNote(const QString& note, const QString& channel, const QString& velocity,
                                const QString& sequence) override {
        (void)note, (void)channel, (void)velocity, (void)sequence;
        return false;
    }
    bool buttonsRecieveMidiForWing(QString& note, QString& channel, QString& velocity) override {
        (void)note, (void)channel, (void)velocity;
        return false;
    }
    void checkDoneWithFadeDelay() override {}
    void doneWithFade(bool byPass) override { (void)byPass; }
    void updateFadeOutText(const QString& file, int percent) override {
        (void)file;
        (void)percent;
    }
    void pressGoFromSubmaster(int group, int crossfade, float time, int timeOverride) override {
        (void)group;
        (void)crossfade;
        (void)time;
        (void)timeOverride;
    }
    std::optional<QString> highlightNextButtonInGroup(int group) override {
        (void)group;
        return std::nullopt;
    }
    std::optional<QString> highlightPreviousButtonInGroup(int group) override {
        (void)group;
        return std::nullopt;
    }
    void adjustCurrentPageGroup(int group, int value) override {
        (void)group;
        (void)value;
    }
    void placeButtonInGroup(int group) override { (void)group; }
    int returnButtonIndexForGroup(int group) override {
        (void)group;
        return 0;
    }
    void releaseAllOnPage(int button) override { (void)button; }
};

inline ButtonScreen& buttonScreen() {
    return get<ButtonScreen>();
}

} // namespace services
