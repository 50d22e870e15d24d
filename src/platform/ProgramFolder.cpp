/*
 * Holds the one program folder that relative paths are built on.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

namespace {
QString g_folder;
}

QString programFolder() {
    // The first call fixes the folder until setProgramFolder changes it; setting an empty one
    // brings this default back.
    if (g_folder.isEmpty()) {
        g_folder =
            QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    }
    return g_folder;
}

void setProgramFolder(const QString& folder) {
    g_folder = QDir::cleanPath(folder);
}

QString inProgramFolder(const QString& relative) {
    return programFolder() + QLatin1Char('/') + relative;
}

} // namespace platform
