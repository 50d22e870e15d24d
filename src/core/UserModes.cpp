/*
 * Keeps the console's user mode and its password in the settings file, and asks for the password
 * before either is changed. At the start the caller reads the mode and the password record and
 * holds both itself; the record then comes back in as an argument for each check. A record is
 * normally a hash, but one in clear text is still accepted and is turned into a hash when
 * possible.
 */
#include "core/UserModes.h"

#include "core/AppLog.h"
#include "core/miscGlobalFunctions.h"
#include "platform/Dialogs.h"
#include "platform/PasswordHash.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>

namespace usermodes {

namespace {

QString zlcIni() {
    return miscGlobalFunctions::settingsFile();
}
const QString status = QStringLiteral("Status");
const QString theThing = QStringLiteral("theThing");

} // namespace

QString defaultPassword() {
    return miscGlobalFunctions::readIniValue(zlcIni(), status, QStringLiteral("defaultPassword"),
                                             QStringLiteral("vormelta"));
}

QString hashPassword(const QString& password) {
    return platform::passwordHash(password);
}

bool isHashRecord(const QString& record) {
    return platform::isPasswordHash(record);
}

// The record's own form picks the comparison: text that is not a hash is compared directly, so a
// password still kept in clear goes on working.
bool passwordMatches(const QString& typed, const QString& record) {
    if (!isHashRecord(record)) return platform::sameTextConstantTime(typed, record);
    return platform::passwordHashMatches(typed, record);
}

QString readUserMode() {
    return miscGlobalFunctions::readIniValue(zlcIni(), status, QStringLiteral("currentMode"), programmerUser);
}

QString readPasswordRecord() {
    // A marker no password can be: tells a missing key from an empty value.
    const QString missing = QStringLiteral("\x01missing");
    QString stored = miscGlobalFunctions::readIniValue(zlcIni(), status, theThing, missing);
    // With no key stored, the default password is hashed for the caller and nothing is written to
    // the settings file.
    if (stored == missing) return hashPassword(defaultPassword());
    if (isHashRecord(stored)) return stored;
    QString record = hashPassword(stored);
    // An empty result means the hashing failed: the clear text is returned and stays in the file,
    // and passwordMatches can still check it.
    if (record.isEmpty()) return stored;
    miscGlobalFunctions::writeIniValue(zlcIni(), status, theThing, record);
    writeAppLog(
        QStringLiteral("The user-mode password in zlc.ini was kept in clear; it is now stored as a hash."));
    return record;
}

QString askPassword(const QString& prompt, const QString& title) {
    if (platform::DialogScript::active()) return platform::inputBox(prompt, title);
    bool ok = false;
    QString t = QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Password,
                                      QString(), &ok);
    return ok ? t : QString();
}

// Stores the new mode but does not apply it. Main::changeUserMode does that after true, and
// rereads the record because it may have been replaced here.
bool confirmModeChange(const QString& newMode, const QString& record) {
    QString typed = askPassword(QStringLiteral("Please Enter Password"), QStringLiteral("Password"));
    if (!passwordMatches(typed, record)) {
        platform::msgBox(QStringLiteral("Password Incorrect, Please try again"));
        return false;
    }
    miscGlobalFunctions::writeIniValue(zlcIni(), status, QStringLiteral("currentMode"), newMode);
    // The password goes back as a fresh record (new salt), which also turns
    // a record still in clear into a hash.
    const QString fresh = hashPassword(typed);
    if (!fresh.isEmpty()) miscGlobalFunctions::writeIniValue(zlcIni(), status, theThing, fresh);
    return true;
}

// Returns the new record, or an empty string when nothing was changed; Main::changePassword then
// keeps the record it holds.
QString changePassword(const QString& record) {
    QString current =
        askPassword(QStringLiteral("Please Enter Current Password"), QStringLiteral("Password"));
    if (!passwordMatches(current, record)) return QString();
    QString first = askPassword(QStringLiteral("Please Enter New Password"), QStringLiteral("Password"));
    QString second =
        askPassword(QStringLiteral("Please Enter New Password Again"), QStringLiteral("Password"));
    if (first != second) return QString();
    QString next = hashPassword(first);
    // Leaving before the write keeps the old record in the file when hashing fails.
    if (next.isEmpty()) return QString();
    miscGlobalFunctions::writeIniValue(zlcIni(), status, theThing, next);
    return next;
}

} // namespace usermodes
