#pragma once
// The files of the sequence button screen: the show's page folders and the
// button files in them, the page settings file of each page (pageSetting.ini),
// the show's button states (shortcutsStatus.ini) and the member list of a
// multi button (.MUL). Also the small numeric rules the screen applies to
// them: group speed, hot zones, the automatic grid and the snap grid.
#include <QString>
#include <QStringList>
#include <vector>

namespace buttons {

// ---- folders ----
// <program>/Sequences/<showName>
QString showFolder();
// showFolder()/<page>; raises ErrBadFileName for a page name that is no
// safe folder name.
QString pageFolder(const QString& page);
QString pageSettingFile(const QString& page);
QString statusFile();

// The one check for a page or button name typed by the operator or taken
// from a file: trimmed, not empty, no separators, no "..", no control
// characters. Returns the trimmed name, or an empty text when refused.
QString validName(const QString& name);
// A typed new page name as the page strip stores it: "." becomes "," and
// "/" becomes "&" before the check.
QString newPageName(const QString& typed);

// The page folders of the show in the order of the strip (by name, ignoring
// case). A show folder without any page folder gets "Page 1" holding a copy
// of the show folder's files (shows kept from before pages existed); the
// files also stay in the show folder. Raises ErrPathNotFound when the show
// folder is missing.
QStringList listPages();

enum class ButtonKind { Sequence, AutoPilot, Multi, Timeline };
struct ButtonFile {
    QString name; // the file's base name
    ButtonKind kind = ButtonKind::Sequence;
};
inline constexpr int maxButtons = 300;
// The buttons of a page in building order: every .ZSQ, then .ZTO, .MUL and
// .ZSC (each pass by name, ignoring case; hidden files included). More than
// maxButtons raises ErrSubscript; a missing folder ErrPathNotFound.
std::vector<ButtonFile> listButtons(const QString& page);
// The state word a button of that kind has when it does not run.
QString offWord(ButtonKind kind);
QString onWord(ButtonKind kind);
bool wordIsOn(const QString& word);
QString extensionOf(ButtonKind kind);

// ---- pageSetting.ini ----
// Stored place of a button: "x" holds its top and "y" its left. False when
// both are 0 (no stored place); top and left are then left alone.
bool readButtonPosition(const QString& page, const QString& button, double& top, double& left);
// Writes x = top, y = left and group 0 (the page has no group areas).
void savePosition(const QString& page, const QString& button, double top, double left);
// The stored group (fractions round half to even); 0 or less reads as 0.
// A value that is no number raises ErrTypeMismatch.
int returnButtonGroupByName(const QString& page, const QString& button);
void saveButtonGroup(const QString& page, const QString& button, int group);
bool isBump(const QString& page, const QString& button);
void setBump(const QString& page, const QString& button, bool bump);
struct GroupSettings {
    QString mode = QStringLiteral("Dimmer");
    int subMaster = 100;
    int subSpeed = 0;
};
GroupSettings readGroupSettings(const QString& page, int group);

// The speed a started button of a speed-mode group gets from SubSpeed s:
// |((s - 100) / 100) * (s - 100) * 50| rounded half to even, at least 11.
int subSpeedValue(int s);

// ---- shortcutsStatus.ini ----
void writeButtonState(const QString& button, const QString& page, const QString& word);
QString readButtonState(const QString& button, const QString& page);
void writeLockState(const QString& button, bool locked);
bool readLockState(const QString& button);

// ---- multi buttons (.MUL): one 768-byte record per member ----
struct ButtonListRecord {
    QString name;
    QString page;
    bool beatBool = false;
    bool timeBool = false;
    float theBeat = 0;
    float theTime = 0;
    int type = 0; // 99: hidden multi
    bool releaseActive = false;
};
inline constexpr int buttonListRecordSize = 768;
QByteArray encodeButtonList(const std::vector<ButtonListRecord>& members);
// One member per whole record; a trailing part record is ignored. Names and
// pages come back trimmed.
std::vector<ButtonListRecord> decodeButtonList(const QByteArray& bytes);
void writeButtonList(const QString& path, const std::vector<ButtonListRecord>& members);
// As writeButtonList for a save the operator asked for: a failure is said by
// its error number alone (nothing for a bad file name, which the caller has
// said already) and gives false.
bool writeButtonListOrSay(const QString& path, const std::vector<ButtonListRecord>& members);
std::vector<ButtonListRecord> readButtonList(const QString& path);

// ---- geometry, in twips ----
inline constexpr int buttonWidth = 1125;
inline constexpr int buttonHeight = 1500;
inline constexpr int firstRowTop = 585;
enum class HotZone { None, Audio, Lock };
// Bounds are strict: a point on a bound is outside.
HotZone hotZoneAt(double x, double y);
// Buttons per row of the automatic grid for a window width.
int buttonsPerRow(double windowWidth);
// The grid place of button `count` (1-based) given the previous button's
// left and the row being filled; rowTop is updated when a row starts.
// perRow 0 places every button at the start of the first row.
void gridPlace(int count, int perRow, double previousLeft, double& rowTop, double& top, double& left);
// The nearest multiple of the grid (inches), a remainder of half a step going up.
double snapToGrid(double v, double gridInches);

} // namespace buttons
