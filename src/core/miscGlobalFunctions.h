#pragma once
// Helpers that windows across the whole console share: settings-file access,
// window places, the status line, the preset-embed and tracking settings, the
// field splitter, text replacement and cleaning, file and folder operations,
// the universe/channel label, point rotation, a sequence file's preferred
// playback and the fill-in of unselected fixtures into the current playback.
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>

class QWidget;

namespace miscGlobalFunctions {

// ---- settings files ----
// The console's settings file, zlc.ini in the program folder.
QString settingsFile();
// The key's value (at most 254 characters), or def when the file, section or
// key is missing.
QString readIniValue(const QString& file, const QString& section, const QString& key, const QString& def);
// Stores the value with CR and LF as blanks, creating file, section and key.
void writeIniValue(const QString& file, const QString& section, const QString& key, const QString& value);
// Writing a key without a value: the key goes; without a key: the section goes.
void removeIniKey(const QString& file, const QString& section, const QString& key);
void removeIniSection(const QString& file, const QString& section);

// ---- window places ----
// Application name under which window places are stored.
inline constexpr const char* placeStoreApp = "corvanta";
// mode "GET" (any case) restores the window's place from the per-user store,
// any other mode saves it. An empty section is "Startup". The key is the
// window's objectName(). Places are left,top,width,height in twips.
void saveOrRestoreFormPosition(QWidget& window, const QString& mode, const QString& section = QString());

// A window place in twips.
struct WindowPlace {
    double left = 0, top = 0, width = 0, height = 0;
};
// The stored text of a place ("left,top,width,height"), or empty text when
// the place is not kept (left not above -47, top not above -150, or an empty
// size), so a window parked off screen does not come back there.
QString windowPlaceText(const WindowPlace& place);
// Applies a stored text to place: left and top (then width and height) when
// the first two fields are above -46, else nothing. A text that is empty or
// runs out of numbers ends at left 100, top 100 with the size reached so far.
void restoreWindowPlace(const QString& text, WindowPlace& place);

// ---- status line and owned settings ----
// [Main] "DMX Refresh Rate": the master tick's interval in ms (default 50),
// used only from 1 to 99; outside that the tick keeps its interval.
inline constexpr const char* refreshRateSection = "Main";
inline constexpr const char* refreshRateKey = "DMX Refresh Rate";
inline constexpr const char* refreshRateDefault = "50";
inline bool refreshRateUsable(double ms) {
    return ms >= 1 && ms <= 99;
}
void showStatusText(const QString& text);
// [PresetEmbed] mode of zlc.ini: 0 = position presets only (default), 1 = all.
// A stored text that is not a number raises ErrTypeMismatch.
int getPresetEmbedMode();
void setPresetEmbedMode(int mode);
// [Tracking] Enabled of zlc.ini, "0" when missing.
QString getTrackingEnabled();
void setTrackingEnabled(const QString& value);

// Closes every top-level window and frame child whose objectName() is neither
// keep nor "frmPlayBackControl" nor "frmPlayBackManager".
void unloadOtherForms(const QString& keep);

// ---- strings ----
// Field n (1-based) of text split at delim, or with n = 0 the next field of a
// walk. A delimiter inside a stretch enclosed by quote does not split; the
// quote text is removed from the field. getField2 keeps a walk of its own.
QString getField(const QString& text, int n, const QString& delim, const QString& quote = QString());
QString getField2(const QString& text, int n, const QString& delim, const QString& quote = QString());

// mode 1 (or 0) exact, 2 case-insensitive; -1/-2: every character of search
// is replaced on its own. changed is set when anything was replaced.
QString replaceText(const QString& text, const QString& search, const QString& replacement, int mode,
                    bool& changed);
QString replaceText(const QString& text, const QString& search, const QString& replacement, int mode = 1);

// Replaces the characters a file name cannot hold (< > : / \ | ? *) by
// { } ; + ] ! & @; name receives that text, the result is it trimmed of blanks.
QString sanitizeFileName(QString& name);
QString sanitizedFileName(const QString& name);

// Removes blanks and control characters (code 32 or less) from both ends.
QString trimControlChars(const QString& text);

// Number of positions holding character (the first character of the text).
int16_t countCharacter(const QString& text, const QString& character);

bool collectionHasKey(const QVariantMap& collection, const QString& key);
bool collectionHasKey(const QVariantHash& collection, const QString& key);
template <typename Map> bool collectionHasKey(const Map& collection, const QString& key) {
    return collection.contains(key);
}

// ---- files ----
bool isDirectory(const QString& path);
// Moves path to the trash. Not silent: asks first, as the desktop would.
void deleteToRecycleBin(const QString& path, QWidget* owner, bool silent);
// Copies the normal files of source (no folders, no hidden files) into target,
// replacing files; a failed copy shows "Error copying file <name>" and the
// copy goes on. count is the number of files copied.
void copyFolderFiles(const QString& source, const QString& target, int& count);

// ---- channels and geometry ----
// "U:<universe> CH:<channel in universe>" of an absolute channel.
QString formatUniverseChannel(int channel);
// Rotation of (x, y) about (centre, centre) by angle radians, rounded halves
// to even; a result beyond 16 bits raises ErrOverflow.
int16_t rotateX(int16_t x, int16_t y, int16_t centre, float angle);
int16_t rotateY(int16_t x, int16_t y, int16_t centre, float angle);

// ---- sequences ----
// The playback (1..7) a sequence file was saved from; 1 when it names none
// or another; 0 for an empty path, a missing file or "*.ZSQ". A file shorter
// than one record raises ErrInputPastEnd.
int getSequencePlaybackNumber(const QString& path);
// The file of a path below "Sequences" (stored form, backslashes) when it
// lies inside the show's own sequence folder, "Sequences/<show>"; empty for
// any other path, and when the show's name cannot be a folder.
QString sequenceFileInShowFolder(const QString& belowSequences);

// After a generator has written steps for the selected fixtures: writes, into
// every step of the current playback, the values of this unselected fixture's
// channels that the current playback owns (its step value, or the live level
// where the step has none). Traps its errors with a message box.
void fillInOtherActiveFixturesOnCurrentPlayback(int fixture);

} // namespace miscGlobalFunctions
