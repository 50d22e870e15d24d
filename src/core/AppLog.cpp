/*
 * Appends stamped lines to a log in the program folder, opening the file anew for each message so
 * that no handle is held between calls.
 */
#include "core/AppLog.h"

#include "platform/Codec1252.h"
#include "platform/ProgramFolder.h"
#include "platform/Timer.h"

#include <QDateTime>
#include <QFile>

QString appLogTimeText() {
    return platform::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

void writeAppLog(const QString& message) {
    try {
        QFile f(platform::inProgramFolder(QStringLiteral("app.log")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
        // Nothing separates the time from the message; a caller who wants a gap puts it in the
        // message.
        QString line = QStringLiteral("#Time:") + appLogTimeText() + message + QStringLiteral("#");
        f.write(platform::toCp1252(line) + "\r\n");
    } catch (...) {
        // Logging never fails its caller.
    }
}
