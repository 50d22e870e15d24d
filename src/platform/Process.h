#pragma once
// What the console asks of the system about other processes: whether one is
// still alive, and whether it is this program.
#include <QString>
#include <QtGlobal>

namespace platform {

// True when a process with this id exists on this machine (also one of
// another user's, which cannot be signalled).
bool processAlive(qint64 pid);

// True when the live process with this id runs the same executable as this
// process (compared by the executable's file name, so that another build or
// an installed copy of the console counts too).
bool processIsThisProgram(qint64 pid);

// The id of this process.
qint64 thisProcessId();

} // namespace platform
