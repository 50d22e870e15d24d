#pragma once
// Multi buttons: a button list file (.MUL) of member sequence buttons that
// start together and are released together, and the collection of a new
// multi button from the running buttons or from the visible playbacks.
#include "buttons/ButtonFiles.h"

#include <QString>
#include <vector>

namespace buttons {

class ButtonScreenModel;

// A member's sequence file in the show's folder (a member without a page
// lies in the show folder itself). Empty when the member's name or page is
// no safe name, so nothing outside the show is ever loaded.
QString memberSequenceFile(const ButtonListRecord& m);
// The same file as the playback registry names it (show\page\name.ZSQ).
QString memberRelativeFile(const ButtonListRecord& m);
// The first group the name has on any page of the show (0: none).
int groupOnAnyPage(const QString& name);

class MultiButtons {
  public:
    // The members of the multi button most recently loaded or collected.
    std::vector<ButtonListRecord> multiCollection;
    QString currentMultiName;

    // The multi file of the button on the screen's current page. A name
    // that is no safe name raises ErrBadFileName before any file is read.
    void load(const ButtonScreenModel& screen, const QString& button);
    void loadFile(const QString& path, const QString& name);
    // Starts (or releases) every member of the button's file, as the press
    // of a multi button does; the press is recorded for the scheduler.
    void execute(ButtonScreenModel& screen, const QString& button, bool turnOn);
    // A schedule row's multi button: the page's running multis are let go,
    // then the file's members start. A file outside the show's folder is
    // refused (false).
    bool startFromFile(ButtonScreenModel& screen, const QString& path);
    // The members loaded last started or released.
    void executeLoaded(ButtonScreenModel& screen, bool turnOn);

    // The running sequence buttons become the members, in running order.
    void collectRunningButtons(const ButtonScreenModel& screen);
    // Saves the running buttons as a multi button named `name` on the
    // current page; false (and nothing written) when no button runs or the
    // name is refused.
    bool saveRunningButtonsAsMulti(ButtonScreenModel& screen, const QString& name);
    // Saves every visible playback's sequence into the show's folder as
    // "<name> <playback>" and those sequences as a hidden multi button named
    // `name` on the current page; false when the name is refused.
    bool saveVisiblePlaybacksAsMulti(ButtonScreenModel& screen, const QString& name);
    void addToMultiCollection(const ButtonListRecord& member) { multiCollection.push_back(member); }
    // Writes the members as <page folder>/<name>.MUL (hidden: type mark 99
    // in every record) and gives the new button its place; false when the
    // name is refused.
    bool saveMultiButton(ButtonScreenModel& screen, const QString& name, bool hidden);
};

} // namespace buttons
