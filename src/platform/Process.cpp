#include "platform/Process.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <signal.h>
#include <unistd.h>

namespace platform {

namespace {

// The executable's file name: the target of /proc/<pid>/exe where it may be
// read, else the kernel's short command name, which any user may read.
QString executableName(const QString& proc) {
    const QString exe = QFileInfo(proc + QStringLiteral("/exe")).symLinkTarget();
    if (!exe.isEmpty()) {
        QString name = QFileInfo(exe).fileName();
        // An executable replaced on disk while it runs (a rebuild, an update).
        name.remove(QStringLiteral(" (deleted)"));
        return name.left(15);
    }
    QFile comm(proc + QStringLiteral("/comm"));
    if (!comm.open(QIODevice::ReadOnly)) return QString();
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

} // namespace

bool processAlive(qint64 pid) {
    if (pid <= 0 || pid != qint64(pid_t(pid))) return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

bool processIsThisProgram(qint64 pid) {
    if (!processAlive(pid)) return false;
    if (pid == thisProcessId()) return true;
    const QString other = executableName(QStringLiteral("/proc/%1").arg(pid));
    const QString self = executableName(QStringLiteral("/proc/self"));
    return !other.isEmpty() && other == self;
}

qint64 thisProcessId() {
    return qint64(::getpid());
}

} // namespace platform
