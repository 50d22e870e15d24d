#pragma once
// User modes and the password that guards a change of them. The password is
// kept in zlc.ini [Status] "theThing" as a salted slow hash; a value there in
// clear (from an older installation) is accepted once and replaced by its hash.
#include <QString>

namespace usermodes {

inline const QString programmerUser = QStringLiteral("Programmer/User");
inline const QString userOnly = QStringLiteral("User Only");
inline const QString playbackOnly = QStringLiteral("Playback Only");

// The installation's default password: zlc.ini [Status] "defaultPassword",
// "vormelta" when missing. It applies while no password has been set.
QString defaultPassword();

// A hash record of the password; never the password itself.
QString hashPassword(const QString& password);
bool isHashRecord(const QString& record);
// Whether typed is the password of record (a hash record, or a value in clear).
bool passwordMatches(const QString& typed, const QString& record);

// [Status] "currentMode", "Programmer/User" when missing.
QString readUserMode();
// The password record of [Status] "theThing". A value in clear is replaced in
// the file by its hash; a missing key gives the hash of the default password
// (nothing is written, so a later change of the default still applies).
QString readPasswordRecord();

// A masked password entry (the script answers it like an input box).
QString askPassword(const QString& prompt, const QString& title);

// The Preferences' mode change: asks "Please Enter Password"; a wrong answer
// shows "Password Incorrect, Please try again" and changes nothing. A right
// one writes [Status] currentMode and the password again as a fresh hash
// record in [Status] theThing, and returns true.
bool confirmModeChange(const QString& newMode, const QString& record);
// The Preferences' password change: the current password, then the new one
// twice. Unless the current one is right and the two agree, nothing changes
// and nothing is said. On success [Status] theThing gets the new hash, which
// is returned; otherwise the empty text.
QString changePassword(const QString& record);

} // namespace usermodes
