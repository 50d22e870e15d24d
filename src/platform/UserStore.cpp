#include "platform/UserStore.h"

#include "platform/IniFile.h"

#include <QDir>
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

} // namespace platform
