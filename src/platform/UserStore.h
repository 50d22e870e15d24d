#pragma once
// The per-user key-value store (window places): values under an application,
// a section and a key. It is one INI file per application in the user's
// configuration folder; tests point the folder elsewhere.
#include <QString>

namespace platform {

// Empty text when nothing is stored.
QString userStoreRead(const QString& app, const QString& section, const QString& key);
void userStoreWrite(const QString& app, const QString& section, const QString& key, const QString& value);

// A secret of the user's (an access token): one file in the store's folder
// that only the user may read or write. Empty text when there is none.
QString userSecretRead(const QString& name);
// False when it could not be written with those rights.
bool userSecretWrite(const QString& name, const QString& value);

// The folder that holds the store; empty text restores the user's own.
void setUserStoreFolder(const QString& folder);
QString userStoreFolder();

} // namespace platform
