#include "platform/UserStore.h"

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
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll()).trimmed();
}

bool userSecretWrite(const QString& name, const QString& value) {
    QDir().mkpath(userStoreFolder());
    const QFileDevice::Permissions own = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile f(userStoreFolder() + QLatin1Char('/') + name + QLatin1String(".secret"));
    // Created with the owner's rights alone, and narrowed when it was there.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate, own)) return false;
    if (!f.setPermissions(own)) return false;
    const QByteArray bytes = value.toUtf8();
    return f.write(bytes) == bytes.size();
}

} // namespace platform
