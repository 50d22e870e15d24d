/*
 * Turns exceptions into readable text and brings failures to the operator through a message box,
 * app.log or the status line. errorText() supplies the wording for the handlers that receive an
 * exception.
 */
#include "core/ErrorReport.h"

#include "core/AppLog.h"
#include "core/Host.h"
#include "core/miscGlobalFunctions.h"
#include "platform/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>

QString errorText(const std::exception& e) {
    // A cast of the pointer gives null for other exception types, where a cast of the reference
    // would throw.
    if (auto* pe = dynamic_cast<const platform::Error*>(&e)) {
        if (!pe->description().isEmpty()) return pe->description();
        return platform::describeError(pe->number());
    }
    return QString::fromLocal8Bit(e.what());
}

void reportError(const QString& operation, const std::exception& e) {
    host::msgBox(QStringLiteral("error in ") + operation + QStringLiteral(": ") + errorText(e));
}

void reportErrorToLog(const QString& text, const std::exception& e) {
    writeAppLog(text + errorText(e));
}

void reportBackgroundWritesFailing() {
    platform::setIniWriteFailureSink([](const QString& message) {
        // The log line is written at once on the writer's thread; only the status line waits for
        // the event loop.
        writeAppLog(message);
        // Shown from the event loop: the writer may be the worker thread or
        // a timer handler, and the status line belongs to neither.
        if (auto* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [message] {
                    // An exception must not escape into Qt's event loop, so a failing status line
                    // ends in the log.
                    try {
                        miscGlobalFunctions::showStatusText(message);
                    } catch (const std::exception& e) {
                        writeAppLog(QStringLiteral("The status line could not show it: ") + errorText(e));
                    }
                },
                Qt::QueuedConnection);
    });
}

bool reportUnreadableSettings(const QString& path) {
    const QString why = platform::iniReadProblem(path);
    if (why.isEmpty()) return false;
    // Both values go into one arg() call, so a "%2" within the path is not replaced.
    const QString text =
        QStringLiteral("The settings file %1 cannot be read (%2). The console goes on without the settings "
                       "it holds and does not write over it: give the user the console runs as the right to "
                       "read and write it, then start the console again.")
            .arg(QDir::toNativeSeparators(path), why);
    // Logged first, because the message box waits for an answer.
    writeAppLog(text);
    host::msgBox(text, host::vbOKOnly | host::vbExclamation);
    return true;
}
