#pragma once
// The per-user key-value store (window places): values under an application,
// a section and a key. It is one INI file per application in the user's
// configuration folder; tests point the folder elsewhere.
#include <QString>

namespace platform {

// Empty text when nothing is stored.
QString userStoreRead(const QString& app, const QString& section, const QString& key);
void userStoreWrite(const QString& app, const QString& section, const QString& key, const QString& value);

// The folder that holds the store; empty text restores the user's own.
void setUserStoreFolder(const QString& folder);
QString userStoreFolder();

} // namespace platform
