/*
 * Keeps small per-user texts in one folder, in two ways: keyed values in an INI file per
 * application, and secrets in a file of their own each. Both build their paths from
 * userStoreFolder(), so a folder override moves them together. The writers make the folder before
 * they write.
 */
#include "platform/UserStore.h"

#include "platform/DurableFile.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace platform {
namespace {

QString& folderOverride() {
    static QString f;
    return f;
}

QString storeFile(const QString& app) {
    return userStoreFolder() + QLatin1Char('/') + app + QLatin1String(".places.ini");
}

} // namespace

void setUserStoreFolder(const QString& folder) {
    folderOverride() = folder;
}

QString userStoreFolder() {
    if (!folderOverride().isEmpty()) return folderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString userStoreRead(const QString& app, const QString& section, const QString& key) {
    return iniRead(storeFile(app), section, key, QString());
}

void userStoreWrite(const QString& app, const QString& section, const QString& key, const QString& value) {
    QDir().mkpath(userStoreFolder());
    iniWrite(storeFile(app), section, key, value);
}

QString userSecretRead(const QString& name) {
    QFile f(userStoreFolder() + QLatin1Char('/') + name + QLatin1String(".secret"));
    if (!openRegularFile(f)) return QString();
    // Takes at most 65536 bytes and drops white space at both ends: a file holding "abc" and a
    // line break gives "abc".
    return QString::fromUtf8(f.read(64 * 1024)).trimmed();
}

bool userSecretWrite(const QString& name, const QString& value) {
    QDir().mkpath(userStoreFolder());
    try {
        // Made with the owner's rights alone, whatever the old file had.
        DurableFile f(userStoreFolder() + QLatin1Char('/') + name + QLatin1String(".secret"), true);
        f.write(value.toUtf8());
        f.commit();
    } catch (const Error&) {
        // Only an Error turns into false; any other exception goes on to the caller.
        return false;
    }
    return true;
}

} // namespace platform
