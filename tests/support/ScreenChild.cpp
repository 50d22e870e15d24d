/*
 * Writes a one-screen description to a temporary file, starts this same program with it and waits
 * for the result.
 */
#include "support/ScreenChild.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace testsupport {

ChildRun runOnScreen(QSize size, const QString& gtestFilter, const QString& envName, const QString& envValue,
                     int timeoutMs) {
    ChildRun run;
    QTemporaryDir dir;
    // Early returns leave finished false and exitCode -1.
    if (!dir.isValid()) return run;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) return run;
    f.write(QStringLiteral(R"({"screens": [{"name": "one", "x": 0, "y": 0, "width": %1, "height": %2,
            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                .arg(size.width())
                .arg(size.height())
                .toUtf8());
    // Closing flushes the text to disk before the child starts; dir lives to the end of the
    // function, so the file outlasts the wait.
    f.close();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANTA_TEST_QPA"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(envName, envValue);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + gtestFilter});
    // False after a timeout as well as after a failed start, so finished has to be checked before
    // exitCode means anything.
    run.finished = child.waitForFinished(timeoutMs);
    run.output = child.readAll();
    run.exitCode = child.exitCode();
    return run;
}

} // namespace testsupport
