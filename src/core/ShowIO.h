#pragma once
// Bringing a show file into the global show state and out of it again: the
// show load, clearing the show, the show save, the backup and the copy of a
// show's folders under a new name. The console window's operations of the
// same names call these.
#include "core/ShowFile.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace showio {

// Installed by the console window: removes its group menu's entries from 1
// up (entry 0 stays) and returns how many there were.
inline std::function<int()> clearGroupMenu;

// The program's version as the status line shows it.
constexpr int versionMajor = 2;
constexpr int versionMinor = 1;
constexpr int versionRevision = 5;
// "2.1.5": major, minor and revision, each after a dot.
QString versionText();
// What a save says when the name typed for the show holds `characters` that
// the show's files cannot keep.
QString showNameRefusedMessage(const QString& name, const QString& characters);

// Full path of the file the loaded show was read from or last saved to; a
// save without a dialog writes there while showFileName is what it was then,
// so a show loaded from outside "Configurations" goes back where it came
// from. Empty for a new show.
QString& showFilePath();
// The file name ("Gig.ZCF") of a show that the start-up was to load and
// refused: the console runs under its name, but a save does not replace that
// file unless the operator chooses it in the save dialog, which every save
// opens until a file is saved or another show loaded. Empty otherwise.
QString& refusedShowFile();

// The show state as the file holds it, and back. apply() expects a cleared
// show sized for data.channels.
showfile::ShowFileData capture();
void apply(const showfile::ShowFileData& data);

// The fixtures of the show that run past channel 512 of their universe into
// the next (a show patched before the patch kept fixtures within one), as
// "name (Universe u channel c, n channels)". A load names them in app.log
// and keeps their addresses: moving them would move the show's levels away
// from its sequences.
QStringList fixturesAcrossUniverses();

// A show file chosen, read and checked, waiting to replace the loaded show.
struct PendingLoad {
    QString path;             // as chosen or given
    QString source;           // the file found for it
    bool barePattern = false; // "*.ZCF": nothing to read
    showfile::ShowFileData data;
};

// The first half of a load, which changes nothing of the loaded show or the
// output, so the tick keeps running through it: action 1 asks with the open
// dialog, 0 takes `file`; the file is read and checked whole (a show whose
// fixtures it does not place, showfile::unplacedFixture, is refused too),
// and a running
// current playback refuses the load. A cancel, a bad file or a refusal is
// reported, leaves showLoaded false and returns nothing; `failure`, when
// given, receives what the report said after its fixed text.
std::optional<PendingLoad> prepareLoad(const QString& file, int action, QString* failure = nullptr);
// Whether a running current playback refuses a load; when it does, the
// operator is told. Anything that replaces the show's files before it loads
// them (a restore) asks this first.
bool playbackRefusesLoad();
// The second half: the loaded show replaced by the prepared one, with the
// master tick stopped until the new show is in place. A failure is reported
// and leaves showLoaded false (`failure` as for prepareLoad).
void replaceShow(const PendingLoad& load, QString* failure = nullptr);
// Main.loadConfiguration: prepareLoad, then replaceShow. Returns false
// always, as the console does; callers read showLoaded.
bool loadConfiguration(const QString& file, int action);
// True while either half of a load runs (its dialogs let other events in).
bool loadInProgress();

// What a load or New begins with: every playback of the earlier show ends
// (its cue list cleared, its channels let go) and its levels leave the
// output, so nothing of it plays on the next show's channels.
void endEarlierShowsOutput();
// Main.clear. Fixtures and channels beyond the arrays are skipped, so the
// clearing never stops half-way.
void clear(long fromHowMany, long toHowMany, bool reDimMe);
// The channel entries Main.clear empties, for channels from..to.
void clearChannels(long fromHowMany, long toHowMany);

// Main.returnLastTakenLightAndRedim: lightClassCount from the highest taken
// slot, the table trimmed to it (never below 25); a change of size marks the
// show changed.
void returnLastTakenLightAndRedim();

// Main.showLoadStatus
void showLoadStatus(const QString& text);

// Main.saveConfiguration. Returns true when the file was written.
bool saveConfiguration(bool askForOverwrite, bool askForFilename, bool renaming);

// Main.backUpConfiguration
void backUpConfiguration(bool silent);

// "Backup/<show>" under the program folder, where the show's backups go;
// a show without a usable name has "Backup/Unnamed show".
QString backupFolder();

// The show as it stands written to `file`, a copy kept aside: the show's
// name, its own file, [StartupConfig] and the changed flags stay as they
// are. Raises the write's errors.
void writeShowCopy(const QString& file);

// Main.resaveShow: copies Sequences\<show> and Palettes\<show> to the new name.
void resaveShow(const QString& newShowName);

// "Configurations" in the program folder (found whatever its letter case).
QString configurationsFolder();

} // namespace showio
